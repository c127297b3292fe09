#include "platform/qt/qt_pictures.hpp"

#include <QBuffer>
#include <QImageReader>

#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "platform/window/toolkit.hpp"

namespace qtui {
namespace {

struct Decoded {
    std::shared_ptr<const std::string> bytes;
    QSize screen;
    QImage image;
};

// The last pictures decoded, the newest first.
constexpr std::size_t kKept = 8;
std::list<Decoded> kept;
int decodings = 0;

bool sameBytes(const std::shared_ptr<const std::string>& a, const std::shared_ptr<const std::string>& b) {
    return a == b || (a && b && a->size() == b->size() && std::memcmp(a->data(), b->data(), a->size()) == 0);
}

QImage decode(const std::string& bytes, QSize screen) {
    ++decodings;
    QImageReader::setAllocationLimit(kPictureMemoryMb);
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    if (!window::pictureRefusal({double(size.width()), double(size.height())},
                                {double(screen.width()), double(screen.height())})
             .empty())
        return {};
    if (size.width() > screen.width() || size.height() > screen.height())
        reader.setScaledSize(size.scaled(screen, Qt::KeepAspectRatio));
    QImage image = reader.read();
    return image;
}

} // namespace

QImage pictureImage(const window::Bitmap& bm, QSize screen) {
    if (bm.bytes().empty() || screen.isEmpty()) return {};
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->screen == screen && sameBytes(it->bytes, bm.sharedBytes())) {
            kept.splice(kept.begin(), kept, it);
            return kept.front().image;
        }
    kept.push_front({bm.sharedBytes(), screen, decode(bm.bytes(), screen)});
    if (kept.size() > kKept) kept.pop_back();
    return kept.front().image;
}

QImage pictureImage(const window::Bitmap& bm) {
    const window::Size s = window::DesktopSize();
    return pictureImage(bm, QSize(static_cast<int>(s.w), static_cast<int>(s.h)));
}

int picturesDecoded() { return decodings; }

} // namespace qtui
