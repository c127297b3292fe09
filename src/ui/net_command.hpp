#pragma once
// The pieces of NetFunz that do not touch a table: reading its command text and
// counting the failed attempts of its retry loop.
#include <string>
#include <string_view>

namespace ui {

enum class NetCommand { Use, ExclusiveUse, Append, FileLock, RecordLock, Delete, Unknown };

struct ParsedNetCommand {
    NetCommand kind = NetCommand::Unknown;
    std::string file;   // Use / ExclusiveUse: the file name, trailing blanks removed
    std::string word;   // the first word of the command, shown in the wait window
};

// The command is told by its first three letters in any case ("APP", "APPEND" and
// "APPEND BLANK" are one command, "RLO" and "RLOCK" another). The file name of
// "USE " / "XUSE " is everything after the 4th / 5th character with only the
// trailing blanks removed, so a leading blank stays part of the name.
ParsedNetCommand parseNetCommand(std::string_view comando);

// The count of failed attempts and what each failure calls for: the wait window
// from the 6th, the question to the user at the 90th, and after Retry the count
// starting again at 7 (so the question comes back after 83 more failures).
class LockRetryCount {
public:
    static constexpr int kVolteMin = 5;
    static constexpr int kVolteMax = 90;

    struct Step {
        bool ask = false;           // ask the user whether to retry
        bool openWindow = false;    // open the wait window now
        bool updateWindow = false;  // redraw the sign and the scrolling text
    };

    // Counts one failed attempt.
    Step failed();
    // The user chose Retry at the question.
    void retry() { volte_ = kVolteMin + 2; }
    int count() const { return volte_; }
    // Whether the wait window has been opened by this count.
    bool windowOpen() const { return volte_ > kVolteMin; }

    // The rotating sign and the 30 characters of scrolling text for the count.
    static std::string sign(int volte);
    static std::string scrollText(int volte);

private:
    int volte_ = 0;
};

} // namespace ui
