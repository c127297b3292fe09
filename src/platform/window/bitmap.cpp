#include "platform/window/bitmap.hpp"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/base/folder_open.hpp"
#include "platform/window/toolkit.hpp"

namespace window {

namespace {

std::string folder = "resources/bitmaps";

uint32_t be(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}
uint32_t le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::optional<Size> headerSize(const std::string& bytes) {
    const std::vector<unsigned char> b(bytes.begin(), bytes.end());
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        // A negative height stands for rows stored top-down; the most negative
        // one has no positive counterpart and is no picture.
        int32_t h = static_cast<int32_t>(le(&b[22], 4));
        if (h == INT32_MIN) return std::nullopt;
        return Size{double(le(&b[18], 4)), double(h < 0 ? -h : h)};
    }
    if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return Size{double(be(&b[16], 4)), double(be(&b[20], 4))};
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (b[i] != 0xFF) { ++i; continue; }
            unsigned char m = b[i + 1];
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
                return Size{double(be(&b[i + 7], 2)), double(be(&b[i + 5], 2))};
            i += 2 + be(&b[i + 2], 2);
        }
    }
    return std::nullopt;
}

} // namespace

std::string pictureRefusal(Size size, Size screen) {
    const auto points = [](Size s) { return std::to_string(static_cast<long long>(s.w)) + " x " + std::to_string(static_cast<long long>(s.h)); };
    if (size.w <= kPictureScreens * screen.w && size.h <= kPictureScreens * screen.h) return {};
    return "l'immagine e' troppo grande: " + points(size) + " punti, lo schermo ne mostra " + points(screen);
}

std::optional<Bitmap> Bitmap::load(const std::string& path, std::string* refusal) {
    std::optional<std::string> bytes = base::readFile(path, kPictureBound);
    if (!bytes) {
        if (refusal) *refusal = "l'immagine non si legge: " + base::refusalText(errno);
        return std::nullopt;
    }
    auto size = headerSize(*bytes);
    if (!size) {
        if (refusal) *refusal = "il file non e' un'immagine BMP, PNG o JPEG";
        return std::nullopt;
    }
    if (std::string why = pictureRefusal(*size, DesktopSize()); !why.empty()) {
        if (refusal) *refusal = std::move(why);
        return std::nullopt;
    }
    Bitmap bm;
    bm.path_ = path;
    bm.bytes_ = std::make_shared<const std::string>(std::move(*bytes));
    bm.size_ = *size;
    return bm;
}

std::optional<Bitmap> Bitmap::resource(int id) {
    for (const char* ext : {".bmp", ".png", ".jpg"}) {
        std::string p = folder + "/" + std::to_string(id) + ext;
        if (base::fileExists(p))
            if (auto bm = load(p)) {
                bm->resourceId_ = id;
                return bm;
            }
    }
    return std::nullopt;
}

void setResourceFolder(std::string f) { folder = std::move(f); }
const std::string& resourceFolder() { return folder; }

} // namespace window
