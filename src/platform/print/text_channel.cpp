#include "platform/print/text_channel.hpp"

#include <unistd.h>

#include "platform/base/whole_file.hpp"

namespace prn {

TextChannel::~TextChannel() { close(); }

bool TextChannel::open(const std::string& path) {
    close();
    // The print file lies in the shared folder: a link planted under its
    // name is never followed into someone's file.
    const int fd = base::openPlainFile(path, base::PlainWrite::Empty);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        return false;
    }
    path_ = path;
    row_ = col_ = head_ = 0;
    written_ = 0;
    return true;
}

void TextChannel::close() {
    if (!file_) return;
    flush();
    std::fclose(file_);
    file_ = nullptr;
    path_.clear();
}

void TextChannel::put(std::string_view bytes) {
    buffer_.append(bytes);
    written_ += bytes.size();
    if (buffer_.size() >= 1 << 16) flush();
}

void TextChannel::flush() {
    if (file_ && !buffer_.empty()) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        std::fflush(file_);
    }
    buffer_.clear();
}

void TextChannel::say(int row, int col, std::string_view text) {
    if (!device_ || !file_) return;
    if (row > row_) {
        for (int i = row_; i < row; ++i) put("\r\n");
        row_ = row;
        head_ = 0;
    }
    col_ = col;
    // A move that writes nothing only changes the position; the head follows
    // when something is written there.
    if (text.empty()) return;
    if (col < head_) {
        put("\r");
        head_ = 0;
    }
    if (col > head_) {
        buffer_.append(static_cast<std::size_t>(col - head_), ' ');
        written_ += static_cast<std::size_t>(col - head_);
    }
    put(text);
    col_ = head_ = col + static_cast<int>(text.size());
}

void TextChannel::write(std::string_view bytes) {
    if (printerOn_ && file_) put(bytes);
}

TextChannel& printer() {
    static TextChannel channel;
    return channel;
}

} // namespace prn
