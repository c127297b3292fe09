#pragma once
// InfoProg: the program information box of the menu "~?".
namespace shell {

// Shows "Info Programma" (14 × 60, centred, bottom button bar): the picture
// 16384 in its frame, the product name and version, the company, the brand and
// the contact address; read-only until the user leaves it. Opens no table and
// writes no setting. Returns true.
bool InfoProg();

} // namespace shell
