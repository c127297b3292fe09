#pragma once
// The main window of the program: first, small and centred, the splash; then
// the same window sized to the screen with the menu bar, the desktop and the
// status bar of three panels along its bottom edge.
#include <string>

namespace window {
class Form;
class Bitmap;
class PresSpace;
struct Rect;
}

namespace shell {

// The splash picture's resource number for a product name: 1 for "Quivo",
// 2 for "Quivo Lite", 1 for any other.
int splashPicture(std::string_view product);

// Desktop(): the splash window of 24 × 64 cells, centred, without title bar
// or border, shows the splash picture for `splashSeconds`; then it becomes the
// main window: title sys_prog + " v." + sys_version + " - by " + sys_brand,
// R − 1 rows and W / 8 − 1 columns (R = (H − 68) / 16), its lower edge
// H − R·16 − 40 above the screen's bottom; DEFCOLOR, cleared, cursor at 0,0;
// window information {"index", "", ""}; its close request runs AppQuit.
// Returns the main window (current and focused).
window::Form* Desktop(double splashSeconds = 2);

// StatusBar(): a raised bar 18 pixels high along the main window's bottom with
// the user, info and company panels (recessed, 14 high), each holding a label
// " "; the panels become the status bar GInfo writes. Returns the main window.
window::Form* StatusBar();

// The main window once Desktop has made it (nullptr before).
window::Form* mainWindow();

// A picture of the program's resources drawn in `target` of `ps`; a picture
// that is missing leaves an empty frame in its place.
void drawPicture(window::PresSpace& ps, int resourceId, const window::Rect& target);

} // namespace shell
