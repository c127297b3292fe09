#pragma once
// Bar_ass_scheda: the garment relations card of the garment current in
// KS_R_BAR: the garments of its release ("~Rilascio") and the garments of
// its customer order with the order's situation ("~Ordine"). It only reads,
// takes no lock, and leaves KS_R_BAR on the order and record it found, with
// the season scope on every season-led order.

namespace kesmo::readers {

// Alt+R and Alt+O bring a tab to the front, Alt+PgDn / Alt+PgUp the next or
// previous (wrapping); Esc or the close box leave. True.
bool Bar_ass_scheda();

} // namespace kesmo::readers
