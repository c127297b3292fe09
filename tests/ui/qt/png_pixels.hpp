#pragma once
// The pixels of a PNG file as grey levels, read with Qt in a file of its own
// (Qt's headers declare a global get(), which the field namespace would meet).
#include <string>
#include <vector>

struct PngPixels {
    int width = 0, height = 0;
    std::vector<int> grey;  // row by row from the top, 0 black … 255 white
    int at(int x, int yFromTop) const { return grey.at(static_cast<std::size_t>(yFromTop) * width + x); }
};
PngPixels readPng(const std::string& path);
