#pragma once
// bar_ricod: the recoding screen (menu "~Ricodifiche"), and its reading
// session: a garment's old barcode, then the missing barcode it moves onto;
// the old row becomes cancelled, the new one assigned, each change posted as
// a reassignment movement. The view action only shows each garment read.
#include "customers/kesmo/garments/bar_movmag.hpp"
#include "platform/base/value.hpp"

namespace kesmo::readers {

base::Value bar_ricod();

// One session over the screen's privates cScelta, cCheckTaglia, nRiass and
// cMemo; KS_R_BAR current on its barcode-only order. The garments read for
// a pair stay locked until the pair is written, a read fails or the session
// ends: no lock outlives the session.
bool Bar_ricod_lettore(PostingList& aMovMag);

} // namespace kesmo::readers
