#pragma once
// Form painting: Puli wipes the current form and paints its decoration from a
// style string (puli_style.hpp); tipo writes a large mode caption.
#include <optional>
#include <string_view>

namespace ui {

// Destroys every child of the current form, clears its cells (cursor to 0, 0),
// fills it with DEF_CLR_BG and paints what the tokens of `cStyle` name: "UP" /
// "TOP" top band with the theme pictures, a sunken bar and the watermark of
// "EDIT", "NEW" ("NUOVO") or "VIEW"; "DN" bottom band (picture 30 + DEF_BMP_DN,
// or a DEF_CLR_SH box when the theme has none) under a bar; "RT" / "LT" side
// panels; "FR" a frame around the free area. A picture the resources lack is
// left out. Leaves DEF_CLR_FG on DEF_CLR_BG as the colours. Returns true.
bool Puli(std::string_view cStyle = {});

// tipo: 1 "Modifica", 2 "Creazione", 3 "Annullato", 4 "(INS)erisci", right-aligned
// at (r, c) in "IMPACT" 28 over a shadow; unless both r and c are given, at row
// 1.2 of the form's last column. Returns true.
bool tipo(int modo, std::optional<double> r = {}, std::optional<double> c = {});

} // namespace ui
