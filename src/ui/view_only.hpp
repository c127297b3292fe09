#pragma once
// The one rule of a user who may only look: the level of the running menu
// entry (sys_liv) 3 or more. Such a user sees records and reports and writes
// nothing: the key screens refuse the saves and deletes, the menu refuses the
// actions that write at their start; each refusal tells it with the one box.
//
// Whatever a program does, what it opens for writing decides: while a menu
// program runs for such a user (LookOnlyRun), every table of the data folder
// it opens is read only, so its first write throws (lookOnlyRefusal) before
// anything changes, and an action's record is refused before it is made. The
// menu then tells the box and the program has written nothing. Only the
// session's own notes are written: the user's row already open (the running
// entry, the own password) and the log (SessionNote).
#include <string>

namespace base {
class RuntimeError;
}

namespace ui {

bool viewOnly();
// "Consultazione": "<what>:;l'utente ha solo diritti di consultazione."
// (`what` as "Scheda non salvata").
void tellViewOnly(const std::string& what);

// The reason every refused write of a look-only run gives.
std::string lookOnlyReason();

// While it lives (and `on`), the tables of the data folder open read only
// with lookOnlyReason(); the folder's own read-only reason before it (a share
// whose caches are on) comes back with its end.
class LookOnlyRun {
public:
    explicit LookOnlyRun(bool on);
    ~LookOnlyRun();
    LookOnlyRun(const LookOnlyRun&) = delete;
    LookOnlyRun& operator=(const LookOnlyRun&) = delete;

private:
    bool on_;
    std::string folder_, kept_;
};

// Whether a look-only run is on.
bool lookOnlyRunning();
// Throws the refusal (RuntimeError "Errore di scrittura", lookOnlyReason())
// while a look-only run is on: the step before a write that goes round the
// tables (an action's record).
void requireMayWrite();
// Whether `e` is the refusal of a look-only run.
bool lookOnlyRefusal(const base::RuntimeError& e);

// While it lives, the tables opened are written as outside a look-only run:
// for the session's own notes (the log) alone.
class SessionNote {
public:
    SessionNote();
    ~SessionNote();
    SessionNote(const SessionNote&) = delete;
    SessionNote& operator=(const SessionNote&) = delete;

private:
    bool lifted_;
};

} // namespace ui
