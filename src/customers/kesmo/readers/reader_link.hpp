#pragma once
// The reader link every reader session stands on: the operator's reader
// device (nComPen, a row of sys_aComPort), its serial port opened, set up and
// flushed, the session window "BarCode", the wait for the next code from the
// keyboard or from the reader, the action cycled from the reader with ">"
// and "<", the messages of the reader's display and the feedback in the
// session window, and the port closed again at the end.
//
// A workstation maps its port numbers to devices in its own settings
// ([percorsi] com1 ... com9, e.g. "com1 = /dev/ttyUSB0"); a row "SYSTEM",
// key "com1" ... "com9" of the settings store may pick one of them; without
// either, port N is /dev/ttyS(N-1).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devices {
class ReaderTerminal;
}
namespace get {
class Get;
}
namespace window {
class Form;
class Window;
}

namespace kesmo::readers {

// The device path of port number `port`: the workstation's place
// "com<port>" that the settings store's row picks (devices/places.hpp),
// else /dev/ttyS<port - 1>; "" with `refusal` set when the row names a path
// the workstation does not list.
std::string portDevice(int port, std::string* refusal = nullptr);

// The length of every code the reader sessions read (a garment's barcode).
// A reader's scan of another length, or holding a character that is not
// printable, is dropped with a line in the log ("BarCode: Lettura
// scartata ..."); a line longer than any code is cut off at the reader.
inline constexpr std::size_t kCodeLength = 12;

// One row of sys_aComPort: name, port number, speed and display prefix.
struct ReaderDevice {
    std::string name;
    int port = 1;
    int baud = 9600;
    std::string prefix;
};
// Row `n` (from 1) of sys_aComPort; row 1 when there is no such row.
ReaderDevice readerDevice(int n);
// The row of the running session's operator: nComPen, 1 when not declared.
int readerRowInForce();

// The shape of the session window: its rows, the code areas (one per code a
// session reads in turn, each with its label; the first at index 0), and
// where the message panel, the success mark and the refusal lines go.
struct LinkShape {
    struct CodeArea {
        double row;
        double col;
        std::string label;    // "" none; else right-aligned to end at col - 2
    };
    int rows = 10;
    std::vector<CodeArea> areas{{3, 7, ""}};
    double panelTop = 4.5, panelBottom = 7;
    double okRow = 6;
    double refusalRow1 = 5, refusalRow2 = 6;
    double hintRow = 8;   // "(Premi Esc per uscire)"
    // Esc (or the close box) inside the keyboard field ends the session, not
    // only that input.
    bool escLeaves = false;
    // What waited on the port before the open is discarded (the movement
    // document session takes it as its first scans).
    bool flushOnOpen = true;
    // Error signals before a refusal on the reader's display.
    int errorSignals = 2;
};
// The window of the assignment and movement sessions, and the recoding
// session's (two code areas "Dal BarCode" / "Al BarCode", or one
// "Vedi BarCode").
LinkShape standardShape();
LinkShape recodingShape(bool recode);

// The action list a session cycles from the reader: the texts, the caller's
// private variable holding the current one, and the caller's field showing it.
struct ActionList {
    std::vector<std::string> items;
    std::string variable = "cScelta";
    get::Get* field = nullptr;
};

// What one reading cycle gave.
struct Cycle {
    bool leave = false;       // Esc or the close of the window: the session ends
    std::string code;         // "" when no code came (nothing, or an action cycled)
    bool fromReader = false;  // lComUse: the code came from the reader
};

class ReaderLink {
public:
    // `actions` null: no cycling (">" and "<" are codes like any other).
    ReaderLink(LinkShape shape, const ActionList* actions);
    ~ReaderLink();
    ReaderLink(const ReaderLink&) = delete;
    ReaderLink& operator=(const ReaderLink&) = delete;

    // Opens the device of row nComPen and the session window; a port that
    // cannot be opened is told (naming the port and its device) and the
    // session works from the keyboard alone. The ready message goes to the
    // first device row only.
    void open();
    // One cycle: waits at most half a second for an event. `area` is the code
    // area (index into the shape) where the keyboard field opens.
    Cycle cycle(std::size_t area = 0);
    // Closes: the end message (first device row), the session window, the
    // port. Scans the reader sent that no cycle took are told in a box rather
    // than lost. Done by the destructor when not called.
    void close();

    bool portReady() const;
    int deviceRow() const { return row_; }

    // Feedback in the session window.
    void showCode(std::size_t area, const std::string& code);
    void clearPanel();
    void showOk(const std::string& text = "OK!");
    void showRefusal(const std::string& l1, const std::string& l2);
    // Reader display messages (sent only when the port is usable).
    void sendOk(const std::string& l1, const std::string& l2, const std::string& l3, bool twice);
    void sendError(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4);

    // The window that was current when the session opened (the screen).
    window::Window* callerWindow() const { return caller_; }
    window::Form* sessionForm() const { return form_; }

private:
    std::string keyboardCode(std::size_t area, int firstKey, bool& leave);
    // The reader's refusals (a scan not printable, a line cut off) into the log.
    void logRefusals();
    void cycleAction(bool forward);

    LinkShape shape_;
    const ActionList* actions_;
    ReaderDevice device_;
    int row_ = 1;
    std::unique_ptr<devices::ReaderTerminal> terminal_;
    window::Window* caller_ = nullptr;
    window::Form* form_ = nullptr;
    bool open_ = false;
};

} // namespace kesmo::readers
