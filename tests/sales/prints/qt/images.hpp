#pragma once
// Pictures for the graphic print tests, kept apart from the tests themselves
// because Qt's headers cannot stand beside the field layer's in one file.
#include <filesystem>
#include <string>

namespace imagetest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A JPEG of one colour.
bool writeJpeg(const std::filesystem::path& path, int width, int height, Rgb colour);

// A PNG page read at print cells of `larg` x `alt` units, rendered at `dpi`
// (a unit is a tenth of a millimetre).
class Page {
public:
    Page(const std::filesystem::path& png, double larg, double alt, int dpi);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    bool ok() const;
    Rgb at(double row, double col) const;
    // Something dark within a few dots of the cell point: a line or a text.
    bool inkNear(double row, double col) const;

private:
    struct Image;
    Image* img_;
    double larg_, alt_;
    int dpi_;
};

} // namespace imagetest
