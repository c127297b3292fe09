#pragma once
// A picture from a file (BMP, JPEG, PNG) or from the program's picture
// resources. Only the header is read here; backends decode the pixels.
#include <optional>
#include <string>

#include "platform/window/geometry.hpp"

namespace window {

class Bitmap {
public:
    // Reads the size of a BMP, PNG or JPEG file; nullopt when the file is
    // missing or not one of those formats.
    static std::optional<Bitmap> load(const std::string& path);
    // Resource `id` is the file "<id>.bmp", "<id>.png" or "<id>.jpg" of the
    // resource folder; nullopt when none exists (callers treat that as no picture).
    static std::optional<Bitmap> resource(int id);

    const std::string& path() const { return path_; }
    int resourceId() const { return resourceId_; }  // 0 when loaded from a file
    Size size() const { return size_; }

private:
    std::string path_;
    int resourceId_ = 0;
    Size size_;
};

// The folder of picture resources (start-up sets it; default "resources/bitmaps"
// under the folder the program runs in).
void setResourceFolder(std::string folder);
const std::string& resourceFolder();

} // namespace window
