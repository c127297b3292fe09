#pragma once
// The invoice print dialog "Stampa fatture": year, first and last number
// (defaults: the highest invoice of the latest year in the company's series),
// the print-form letter (default the company's MODSTA) and the Email box. On
// confirm it frames the run the letter needs and runs its layout over the
// range; the form shows again with what the layout left, until Esc.
//
// Letters and frames: "B", "C", "E", "V", "U", "L" are the text layouts of
// layouts.hpp in the text print frame (sys_model "printer", sys_prn "lpt1",
// sel_prn and controlla, wait pointer; after the layout PrnEject, PrintOff,
// the output closed, StincOFF, which shows the user's print file). "H", "W",
// "G", "2" are the programs pr43hxe, pr43wxe, pr43xxe, pr432xe, called by name
// inside the wait form ("G" with the argument "QuivoPDF" when the Email box
// is ticked); they read the dialog's private variables annofat, num_fat,
// num_faz, modulo, stlogo, serieft and xemail, and sys_oPS is set back to none
// after them. A letter whose program is not there yet is told. Any other
// letter runs the text print frame with nothing printed.
namespace sales::prints {

// The menu entry "Stampa ~Fatture": pr43xe with sfflg false.
void pr43xe_menu();
// The dialog. Run again from within itself (its own print key), it returns at
// once. The caller's annofat and num_fat are as before when it returns.
void pr43xe();

} // namespace sales::prints
