#pragma once
// The text channel of text prints: the printer output, a file or a device
// opened by name (an existing file is replaced), fed two ways.
//  - Positioned output: while the device is the printer, say(row, col, text)
//    writes text at a position of the sheet. A later row first emits one line
//    end ("\r\n") per row and starts at column 0; a later column on the same
//    row emits blanks; an earlier column (or an earlier row) returns the head
//    with a carriage return and spaces out again. Row and column counters
//    follow what was written, every byte counting one column (control codes
//    included); setPrc sets them without output. While the device is the
//    screen, positioned output writes nothing.
//  - Streaming output: while the printer is on, write() appends bytes as they
//    are (the console output of the screen has no place in a text channel).
// One process-wide channel, used from the GUI thread.
#include <cstdio>
#include <string>
#include <string_view>

namespace prn {

class TextChannel {
public:
    TextChannel() = default;
    ~TextChannel();
    TextChannel(const TextChannel&) = delete;
    TextChannel& operator=(const TextChannel&) = delete;

    // Opens `path` for writing, emptying the file that has the name (made
    // when missing); closes the previous one first. False, with no channel
    // open, when it cannot be opened or the name is not a plain file of its
    // own (a link, a device: base::openPlainFile). Counters start at 0.
    bool open(const std::string& path);
    // Writes what is pending and closes; nothing when no channel is open.
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Where positioned output goes: true the printer channel, false the screen.
    void setDevicePrinter(bool on) { device_ = on; }
    bool devicePrinter() const { return device_; }
    // Streaming output to the channel on or off.
    void setPrinterOn(bool on) { printerOn_ = on; }
    bool printerOn() const { return printerOn_; }
    // The console output flag (kept for the routines that switch it).
    void setConsole(bool on) { console_ = on; }
    bool console() const { return console_; }

    // Positioned output (see above); nothing unless the device is the printer
    // and a channel is open.
    void say(int row, int col, std::string_view text);
    int prow() const { return row_; }
    int pcol() const { return col_; }
    void setPrc(int row, int col) { row_ = row; col_ = head_ = col; }

    // Streaming output: bytes as they are, when the printer is on.
    void write(std::string_view bytes);

    // Bytes written so far to the open channel (pending ones included).
    std::size_t written() const { return written_; }

private:
    void put(std::string_view bytes);
    void flush();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string buffer_;
    std::size_t written_ = 0;
    int row_ = 0, col_ = 0, head_ = 0;  // head_: the column the head is really at
    bool device_ = false, printerOn_ = false, console_ = true;
};

// The process-wide printer channel.
TextChannel& printer();

} // namespace prn
