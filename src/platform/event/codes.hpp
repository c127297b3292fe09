#pragma once
// Event and key codes of the application queue. Characters and control keys are
// their character codes; other keys are 65536 + the virtual-key code, with Shift
// adding 131072, Alt 262144 and Ctrl 524288. Non-key events start at 1048576.
// Screens compare with these numbers, so they are part of the interface.
namespace event {

// Modifier offsets and the start of the virtual-key range.
constexpr int kVirtual = 65536;
constexpr int kShift = 131072;
constexpr int kAlt = 262144;
constexpr int kCtrl = 524288;

// Characters and control keys.
constexpr int K_CTRL_A = 1;   // Ctrl+A ... Ctrl+Z are 1 ... 26
constexpr int K_CTRL_B = 2;
constexpr int K_CTRL_C = 3;
constexpr int K_BS = 8;       // Backspace
constexpr int K_TAB = 9;
constexpr int K_CTRL_J = 10;  // also Ctrl+Enter, and the edit request of row browses
constexpr int K_CTRL_ENTER = 10;
constexpr int K_CTRL_K = 11;
constexpr int K_ENTER = 13;
constexpr int K_CTRL_P = 16;
constexpr int K_CTRL_R = 18;
constexpr int K_CTRL_T = 20;
constexpr int K_CTRL_U = 21;
constexpr int K_CTRL_V = 22;
constexpr int K_CTRL_W = 23;
constexpr int K_CTRL_X = 24;
constexpr int K_CTRL_Y = 25;
constexpr int K_CTRL_Z = 26;
constexpr int K_ESC = 27;
constexpr int K_SPACE = 32;
constexpr int K_CTRL_BS = 524415;  // Ctrl + the DEL character 127

constexpr int ctrlLetter(char upper) { return upper - 'A' + 1; }

// Virtual keys.
constexpr int K_PGUP = 65569;
constexpr int K_PGDN = 65570;
constexpr int K_END = 65571;
constexpr int K_HOME = 65572;
constexpr int K_LEFT = 65573;
constexpr int K_UP = 65574;
constexpr int K_RIGHT = 65575;
constexpr int K_DOWN = 65576;
constexpr int K_INS = 65581;
constexpr int K_DEL = 65582;
constexpr int K_F1 = 65648;
constexpr int K_F2 = 65649;
constexpr int K_F3 = 65650;
constexpr int K_F4 = 65651;
constexpr int K_F5 = 65652;
constexpr int K_F6 = 65653;
constexpr int K_F7 = 65654;
constexpr int K_F8 = 65655;
constexpr int K_F9 = 65656;
constexpr int K_F10 = 65657;
constexpr int K_F11 = 65658;
constexpr int K_F12 = 65659;
constexpr int fKey(int n) { return K_F1 + n - 1; }  // F1 ... F12

// With modifiers.
constexpr int K_SH_TAB = 131081;   // Shift + the Tab character
constexpr int K_SH_F12 = 196731;
constexpr int K_ALT_ENTER = 327693;
constexpr int K_ALT_PGUP = 327713;
constexpr int K_ALT_PGDN = 327714;
constexpr int K_ALT_DOWN = 327720;
constexpr int K_ALT_F9 = 327800;
constexpr int altLetter(char upper) { return kVirtual + kAlt + upper; }  // Alt+A 327745
constexpr int K_ALT_P = 327760;
constexpr int K_ALT_X = 327768;
constexpr int K_CTRL_END = 589859;
constexpr int K_CTRL_HOME = 589860;
constexpr int K_CTRL_LEFT = 589861;
constexpr int K_CTRL_UP = 589862;
constexpr int K_CTRL_RIGHT = 589863;
constexpr int K_CTRL_DOWN = 589864;
constexpr int K_CTRL_INS = 589869;  // some screens call this "Ins": the INS button posts it
constexpr int K_CTRL_DEL = 589870;  // some screens call this "Del" / "Canc"
constexpr int K_CTRL_F4 = 589939;
constexpr int K_CTRL_F6 = 589941;

// Non-key events. mp1/mp2 as noted.
constexpr int E_FIRST = 1048576;        // lowest non-key code
constexpr int E_KEYBOARD = 1048580;     // a key for a part that handles keys itself; mp1 the key code
constexpr int E_BROWSE_RBDOWN = 1048585;  // right button over a browse, as browses pass it on
constexpr int E_LBCLICK = 1048589;      // mp1 {row, col} of the cell
constexpr int E_RBCLICK = 1048591;      // mp1 {row, col}
constexpr int E_MOTION = 1048598;       // mp1 {row, col}
constexpr int E_WHEEL = 1048599;        // mp2 {0, delta}: delta > 0 away from the user
constexpr int E_MENU_SELECT = 1048610;  // mp1 the 1-based item position; target the menu
constexpr int E_CLOSE = 1048632;        // close request of a window
constexpr int E_ACTIVATE = 1048640;     // a push button pressed, a tab clicked; target the part
constexpr int E_ITEM_SELECTED = 1048641;  // a browse row chosen (Enter, double click); target the browse

// Picker-button events: base + field number (field numbers stay below 100).
constexpr int E_PICK_LIST = 134217728;    // list or date picker of field n
constexpr int E_PICK_LOOKUP = 134217828;  // lookup of field n
constexpr int E_PICK_SPIN_UP = 134217928;
constexpr int E_PICK_SPIN_DOWN = 134218028;
constexpr int E_PICK_END = 134218128;     // first code above the picker range

constexpr bool isKey(int code) { return code > 0 && code < E_FIRST; }

} // namespace event
