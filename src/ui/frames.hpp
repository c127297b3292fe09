#pragma once
// Lines around things, in text-cell coordinates (fractions allowed) converted to
// the units of the target. Each routine puts the target's colours back as they
// were before it returns.
#include <optional>

namespace window {
class PresSpace;
}

namespace ui {

// G_Frame: a frame of style `tbordo` around the block of `alt` rows and `larg`
// columns of the current form whose BOTTOM row is r0 and left column c0. With
// xL = c0 fw, xR = (c0 + larg) fw, yB = (M - r0) fh, yT = (M - r0 + alt) fh:
// 0 clears the block's cells (colour 0, filled); 1 a sunken frame of three
// colours just outside the block; 2 an outline in DEF_CLR_FG one unit outside;
// 3 a DEF_CLR_SH shadow 3 units right and down under that outline; 4 an outline
// two units outside; any other style (or none) nothing. Returns true.
bool G_Frame(double r0, double c0, double alt, double larg, std::optional<int> tbordo);

// Ubarra: a sunken bar between cells (r0, c0) and (r1, c1) of the current form:
// a line along one row or one column, else a rectangle, drawn twice, light
// (colour 0) one unit right and below the dark copy (DEF_CLR_FG). lFill fills the
// light copy. Returns true.
bool Ubarra(double r0, double c0, double r1, double c1, bool lFill = false);
// Barra: Ubarra without fill, its arguments given column first.
bool Barra(double c0, double r0, double c1, double r1);

// XBox: a box of shape nType from the top-left corner (r0, c0) to the bottom-right
// corner (r1, c1), on the current form (DEF_FONTWIDTH x DEF_FONTHEIGHT cells) or,
// while sys_oPS is set, on the print page (sys_larg x sys_alt cells). The top
// edge is held at least 1 unit below the target's top, the bottom at least 16
// above its bottom and the right edge within its width. Shapes: 0 erases in
// colour 0, 1 a box, 2 a frame 8 units wide, 3 a box with a 12-unit drop
// shadow, 4 rounded corners of one cell height, 5 a zig-zag mark on the top
// edge; any other nothing. With lFill the shape is first filled in the
// background colour of the call, then outlined in its foreground. Returns true.
bool XBox(double r0, double c0, double r1, double c1, std::optional<int> nType = {}, bool lFill = false);

// XMaxRow / XMaxCol: whole print rows and columns of a page, INT(page height /
// sys_alt) and INT(page width / sys_larg). Require sys_alt and sys_larg above 0.
int XMaxRow(const window::PresSpace& ps);
int XMaxCol(const window::PresSpace& ps);

} // namespace ui
