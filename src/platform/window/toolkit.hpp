#pragma once
// Process-wide state of the toolkit: the desktop, the current (application)
// window that drawing and fields work on, and the window with the input focus.
// GUI thread only.
#include "platform/window/window.hpp"

namespace window {

// The desktop: root of the tree, as large as the backend's screen.
Window& Desktop();
Size DesktopSize();

// The window numbered `serial` (Window::serial) in the desktop's tree, nullptr
// when it has been destroyed.
Window* FindWindow(std::uint64_t serial);

// The current window; returns the one it replaces. nullptr is allowed.
Window* SetAppWindow(Window* w);
Window* AppWindow();
// The focused window; returns the one it replaces.
Window* SetAppFocus(Window* w);
Window* AppFocus();

// Current window and focus, saved and put back together (forms stack on this).
struct FocusState {
    Window* window = nullptr;
    Window* focus = nullptr;
};
FocusState SaveFocus();
void RestoreFocus(const FocusState& s);

// Last row and column of the current window when it is a text-cell form, else 0.
int MaxRow();
int MaxCol();

// Used by Window's destructor: a going window stops being current or focused
// (they become nullptr until someone sets them).
void forgetWindow(Window* w);

} // namespace window

namespace window {

// The event a typed key becomes, addressed as the keyboard addresses it: to the
// focused part when it handles keys itself (multi-line edit, browse: as
// E_KEYBOARD with the key in mp1), otherwise as the key itself to the form
// that holds the focus (or the current window when nothing has it).
event::Event KeyEvent(int key);

} // namespace window
