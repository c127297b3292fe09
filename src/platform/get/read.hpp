#pragma once
// The modal read and its read status. One read status serves the whole
// process: it keeps the state of the running read, decides from a field's exit
// state where the read goes next, and keeps a stack of saved states so that a
// read started while another runs (a pick list, a row editor, a dialog opened
// from a field's action) leaves the outer read exactly as it was.
// GUI thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/get/get.hpp"

namespace event {
class EventTarget;
}

namespace get {

// Exit states of a field.
enum ExitState {
    GE_NOEXIT = 0,   // still editing, or left without a direction
    GE_UP = 1,
    GE_DOWN = 2,
    GE_TOP = 3,
    GE_BOTTOM = 4,
    GE_ENTER = 5,
    GE_WRITE = 6,    // PgUp, PgDn, Ctrl-W: the read ends
    GE_ESCAPE = 7,   // Esc, close request, killed read
    GE_WHEN = 8,     // the pre-validation refused the field
    GE_JUMP = 9,     // a click moved the read to nextPos
    GE_FOCUS = 10    // another field was made active through GETACTIVE
};

// The read settings, numbered as the screens know them.
enum class ReadSet { Bell = 26, Confirm = 27, Escape = 28, Insert = 29, Exit = 30, HandleEvent = 44 };
// Defaults: bell off, confirm off, escape on, insert off, exit off, events
// handed to their target windows on.
bool readSetting(ReadSet s);
// Sets the setting and returns its value before.
bool setReadSetting(ReadSet s, bool on);

// The bell, when the bell setting is on.
void ringBell();

// A word to the clerk about what a field refused (a digit with no room left in
// a number): the bell, and the text where the program shows such words (the
// status bar; with no handler installed, nowhere).
using NoticeHandler = std::function<void(const std::string&)>;
// Installs `h` and returns the handler it replaces.
NoticeHandler setNoticeHandler(NoticeHandler h);
void notice(const std::string& text);
// Why a full number refuses another character (numberFull()).
std::string numberFullText(const Get& g);
// What a number typed past its whole digits is told when the field is left:
// it is refused as a whole.
std::string overflowText(const Get& g);
// The same for a figure with a sign or none, in `places` places before the point.
std::string overflowText(int places, bool sign);
// What a digit (or point) typed right after a number moved on by itself,
// filled by typing, is told: its decimals, or its lack of them.
std::string decimalsText(int decimals);
// What a decimal point typed into a number with no decimals is told.
extern const char* const kNoDecimals;

// Draws again every field of the running read without the focus whose
// variable no longer holds what it shows (a valid block or an action set it).
void redrawChanged();

class ReadStatus {
public:
    // Class variables (their meaning and values as the read keeps them).
    bool updated = false;
    bool killRead = false;
    bool hitTop = false;
    bool hitBottom = false;
    int lastExitState = 0;
    int lastPos = 0;
    int thisPos = 0;
    int nextPos = 0;
    GetList getList;
    GetPtr activeGet;
    GetPtr lastActiveGet;
    std::string procName;
    int procLine = 0;
    std::string readVar;
    bool useAppEvent = true;

    // One saved state of the stack.
    struct Saved {
        bool lKillRead, lHitTop, lHitBottom;
        GetList aGetList;
        GetPtr oActiveGet, oLastActiveGet;
        int nLastExitState, nThisPos, nLastPos;
        std::string cProcName;
        int nProcLine;
        std::string cReadVar;
    };
    std::vector<Saved> lastStatus;

    // Back to the values after initClass (tests start from here).
    void initClass();
    // Pushes the running state and clears it (getList stays for the read to set).
    void save();
    // Pops the innermost saved state back; nothing with an empty stack.
    void restore();
    // The next position into thisPos from the exit state of field nPos (or of
    // the current position).
    void settle(std::optional<int> nPos = {});
    // Makes the field at thisPos the active field.
    void postActiveGet();
    // A left click on text cell (row, col) whose target window is `obj`.
    void LbClick(int nMouseRow, int nMouseCol, event::EventTarget* obj);
    // A click on a small picker button (the last event's code carries it).
    void UserClick();
};

// Where a click on buffer position p of a focused field puts its caret: there,
// or in a text at the latest just past its last character; in a blank text
// or date (a time "  :  ", a date "  /  /    ") at its start.
int clickedPos(const Get& g, int p);

// ReadStatus(): the one read status of the process.
ReadStatus& readStatus();

// GetVarName: "" for a field without a name, else the name in upper case.
std::string GetVarName(const Get& g);

// The program's field reader, used for every field without a reader of its
// own while useAppEvent is on; without one the platform's key reader reads.
void setEventReader(ReaderBlock reader);

// READMODAL(GetList, nPos): reads the fields of `list` from position nPos;
// returns `updated` of the finished read (false at once for an empty list).
bool READMODAL(const GetList& list, int nPos = 0, std::string procName = {}, int procLine = 0);

// The platform's key reader and one key of it.
void GETREADER(Get& g);
void GETAPPLYKEY(Get& g, int key);
// The moves and edits every reader shares: the keys that end a field, move
// its cursor or edit it, then a typed character (insert or overstrike, with
// the bell and Enter on a full field). True when the key meant something.
bool applyEditKey(Get& g, int key);
// Its two halves: the key table alone, and a typed character (32 to 255).
bool applyMoveKey(Get& g, int key);
bool typeChar(Get& g, int key);

bool GETPREVALIDATE(Get& g);
bool GETPOSTVALIDATE(Get& g);
// A changed field is assigned and post-validated before an action runs: a
// refusal undoes the edit and writes the old value back (with the bell);
// acceptance marks the read updated. The cursor stays where it was.
void validatePendingEdit(Get& g);
// Runs a hot-key action for the field: a changed field is assigned and
// post-validated first; `updated` survives the action.
void GETDOSETKEY(const std::function<void()>& action, Get& g);

// GETACTIVE(): the active field (nullptr when none). GETACTIVE(g): makes g
// active when it has the focus, else moves the read to it (exit state 10).
GetPtr GETACTIVE();
GetPtr GETACTIVE(const GetPtr& g);
void clearActive();

bool UPDATED();
bool READEXIT(std::optional<bool> lNew = {});
bool READINSERT(std::optional<bool> lNew = {});
bool READKILL(std::optional<bool> lNew = {});
bool READUPDATED(std::optional<bool> lNew = {});
std::string READVAR(std::optional<std::string> cNew = {});
// Refreshes the insert indicator: the active field's form shows the insert
// cursor (3) with insert on, the normal one (1) with it off.
void DISPSCOREBOARD();

} // namespace get
