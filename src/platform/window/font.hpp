#pragma once
// Fonts by the names screens use ("Verdana", "Courier New", "8.Helv" ...) and
// the installed families that stand in for them.
#include <string>
#include <string_view>

namespace window {

struct Font {
    std::string family;   // as the screen names it; "" = the window's own font
    double height = 0;    // character height in target units (pixels on screen); 0 = from points
    double width = 0;     // fixed character width in target units; 0 = the family's own
    double points = 0;    // size in points, used when height is 0
    bool bold = false;
    bool italic = false;
    bool operator==(const Font&) const = default;

    // Height in pixels at 96 dots per inch when only points are given.
    double pixelHeight() const { return height > 0 ? height : points * 96.0 / 72.0; }
};

// A compound font name: "<points>.<family>[ Bold][ Italic]", e.g. "8.Helv",
// "12.Arial Bold". A name without a size gives points 0.
Font parseCompoundFont(std::string_view name);

// The installed family that stands for a family name (compared without case),
// and whether the face must be condensed (Impact's narrow heavy look). Unknown
// names fall back to the proportional default.
struct InstalledFamily {
    std::string family;
    bool condensed = false;
    bool bold = false;  // the stand-in needs bold to look like the original
};
InstalledFamily installedFamily(std::string_view family);

// The fixed-pitch font of text-cell windows.
inline constexpr const char* kConsoleFont = "Lucida Console";

} // namespace window
