#pragma once
// pack_ext_dispo_st, the development report: the memo of the disposition
// the insertion dialog showed last, on the graphic printer, its title in
// the band of every page and the body in the fixed-pitch font.
namespace kesmo::packing {

// Run by GStampa while Pack_ext_dispo is open. False when there is nothing
// to print (told) or the print does not open.
bool pack_ext_dispo_st();

} // namespace kesmo::packing
