#pragma once
// The system dialogs screens use: message box, file open/save, printer choice;
// the text clipboard, a tone and the bell. Texts are in the table code page.
// Each blocks until the user answers (headless: answers the next scripted reply).
#include <optional>
#include <string>
#include <vector>

namespace window {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Stop, Question, Exclamation, Information };
// The pressed button, numbered as the screens compare them.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string title;
    std::string text;            // lines separated by "\r\n" or "\n"
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1;       // 1-based position in the button set
};
// The buttons of a set, in order.
std::vector<Answer> buttonsOf(Buttons b);
// Esc or the close box: Cancel where the set has it, OK for the OK box,
// otherwise the last button of the set.
Answer escapeAnswer(Buttons b);
// The answer that leaves without doing: No where the set has it, otherwise
// the Esc answer. A stop asked of the process (event/stop.hpp) answers every
// box so, without showing it (and the file and printer dialogs as cancelled):
// a question on the way out of a form (keep the changes?) lets it go.
Answer stopAnswer(Buttons b);
Answer MessageBox(const MessageBoxRequest& req);

struct FileFilter {
    std::string name;                    // "Tabelle"
    std::vector<std::string> patterns;   // "*.dbf"
};
struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::vector<FileFilter> filters;
    std::string folder;                  // "" = current folder
    std::string fileName;                // proposed name
};
// The chosen full path, nullopt when cancelled. The current folder is unchanged.
std::optional<std::string> FileDialog(const FileDialogRequest& req);

struct PrinterDialogRequest {
    std::vector<std::string> printers;   // names offered
    std::string printer;                 // preselected ("" = the first)
    int copies = 1;
};
struct PrinterChoice {
    std::string printer;
    int copies = 1;
    bool operator==(const PrinterChoice&) const = default;
};
std::optional<PrinterChoice> PrinterDialog(const PrinterDialogRequest& req);

std::string ClipboardText();
void SetClipboardText(const std::string& text);

// A tone of `hz` for `ticks` eighteenths of a second; the bell.
void Tone(double hz, double ticks);
void Bell();

} // namespace window
