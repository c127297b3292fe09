#pragma once
// A picture from a file (BMP, JPEG, PNG) or from the program's picture
// resources. The file is read once, within a bound, as every file of the
// data folder is (never a pipe or a device, never through a link in the
// folder); its size is read from its header here, and one far larger than
// the screen (more than kPictureScreens times its width or its height) is
// refused before a pixel is decoded. Backends decode the pixels from the
// bytes kept, once, scaled down to the screen.
#include <memory>
#include <optional>
#include <string>

#include "platform/window/geometry.hpp"

namespace window {

class Bitmap {
public:
    // Reads the size of a BMP, PNG or JPEG file; nullopt when the file is
    // missing, not one of those formats or far larger than the screen
    // (`refusal` then says why, in Italian, for the clerk).
    static std::optional<Bitmap> load(const std::string& path, std::string* refusal = nullptr);
    // Resource `id` is the file "<id>.bmp", "<id>.png" or "<id>.jpg" of the
    // resource folder; nullopt when none exists (callers treat that as no picture).
    static std::optional<Bitmap> resource(int id);

    const std::string& path() const { return path_; }
    // The file's bytes, as read when the picture was loaded.
    const std::string& bytes() const { return *bytes_; }
    // The same bytes, shared by every copy of the picture.
    const std::shared_ptr<const std::string>& sharedBytes() const { return bytes_; }
    int resourceId() const { return resourceId_; }  // 0 when loaded from a file
    Size size() const { return size_; }

private:
    std::string path_;
    std::shared_ptr<const std::string> bytes_ = std::make_shared<const std::string>();
    int resourceId_ = 0;
    Size size_;
};

// The most a picture file may hold.
inline constexpr std::size_t kPictureBound = std::size_t{64} << 20;
// How many times the screen's width or height a picture may be.
inline constexpr int kPictureScreens = 4;

// Why a picture of `size` is not shown on a screen of `screen`: "" when it
// is, else the clerk's words (its size and the screen's).
std::string pictureRefusal(Size size, Size screen);

// The folder of picture resources (start-up sets it; default "resources/bitmaps"
// under the folder the program runs in).
void setResourceFolder(std::string folder);
const std::string& resourceFolder();

} // namespace window
