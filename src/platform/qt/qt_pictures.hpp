#pragma once
// The pixels of the program's pictures, decoded from the bytes the picture
// was read as (never from a file's name), once: the image of a picture is
// kept for later paints (the last few pictures, by their bytes), scaled down
// to fit the screen. One whose header gives more than the screen can show
// (see window::pictureRefusal), or that would take more memory than
// kPictureMemoryMb megabytes to decode, is not decoded: a null image. Used on
// the thread of the screens only.
#include <QImage>
#include <QSize>

#include "platform/window/bitmap.hpp"

namespace qtui {

inline constexpr int kPictureMemoryMb = 256;

// The picture's image at most `screen`'s size (proportions kept); a null
// image when it cannot or may not be decoded.
QImage pictureImage(const window::Bitmap& bm, QSize screen);
// The same on the screen the program shows.
QImage pictureImage(const window::Bitmap& bm);
// How many times a picture was decoded (tests).
int picturesDecoded();

} // namespace qtui
