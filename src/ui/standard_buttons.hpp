#pragma once
// The standard button set of the forms: where each keyword's button stands, how
// big it is, what it shows and what pressing it does. PBUTT makes the buttons.
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct ButtonContext {
    int maxRow = 0;          // last row and column of the current form
    int maxCol = 0;
    double fontWidth = 8;    // its cell size in pixels
    double fontHeight = 16;
    double cursorRow = 0;    // its text cursor (picker buttons stand there)
    double cursorCol = 0;
    int field = 0;           // picker buttons: number of the field they serve (below 100)
    int pictureSeries = 1;   // DEF_BUTT: picture k is pictureSeries * 100 + k
    bool makerBrand = false; // sys_brand is the maker's name: the print button posts F12
};

struct ButtonPlacement {
    double row = 0;          // text cell of the button's lower-left corner
    double col = 0;
    double width = 0;        // pixels
    double height = 0;
    int picture = 0;         // bitmap resource id, or 0 for a text caption
    std::string text;        // text caption when picture is 0
    int event = 0;           // the event posted when pressed; 0 runs Conferma() instead
    bool picker = false;     // picker buttons: symbol font and a shadow frame
};

// The buttons of a keyword, compared exactly (case matters: "esci" is the bottom
// exit button, "ESCI" the right-hand one, "Esci" nothing): one, two for "spin"
// and "time" (upper and lower half), none for a keyword outside the set.
std::vector<ButtonPlacement> standardButtons(std::string_view keyword, const ButtonContext& c);

// The word and key a standard picture shows (any series: "Conferma F10" for
// 110, 210, …), or a symbol for the small picker pictures; empty for an id
// outside the set.
std::string pictureWords(int resourceId);

} // namespace ui
