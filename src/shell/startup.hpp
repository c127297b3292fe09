#pragma once
// The spine of the program: the start-up from the process's first step to the
// desktop ready for the login, the user table's preparation and lock, and the
// event loop, which runs until a quit path ends the program.
#include <functional>
#include <string>

namespace shell {

// What a run may change for tests and measurements; the program uses the
// defaults.
struct StartOptions {
    double splashSeconds = 2;            // how long the splash shows
    std::function<void()> readyForLogin; // called once the menu bar is built, before the login
    // Registers the programs of the modules above the shell (the shell's own
    // are registered first, so a module may replace a stand-in of the shell).
    std::function<void()> registerModules;
};

// The program's end: thrown by endProgram and taken by Main, which closes
// every table and returns the code. Not an error: nothing reports it.
struct ProgramEnd {
    int code = 0;
};
// Ends the program from anywhere on the GUI thread (never from inside a
// native toolkit callback).
[[noreturn]] void endProgram(int code = 0);

// DbeSys and Appsys: the steps before Main. The table engine is part of the
// program and needs no loading; the main window is made later by Desktop.
void DbeSys();
void Appsys();

// Declares every public setting of the process with its initial value, in
// order (CRLF, ECRLF, sys_rdd ... sys_zMenu as a marker of the built trees).
void declarePublicSettings();
// The brand-dependent and common run-time modes and the hot keys of the
// start-up (F2, F10 always; F3 for other brands; F7, F8, F12 for the maker's).
void applyRunTimeSettings();
void bindHotKeys();

// Carica(): closes every table; rebuilds every index when "Z_INI.CDX" is
// missing (see the closing note on what stops the start-up then); before the
// login (sys_utnr blank) fills an empty USER with the users "000" and "001"
// (USER opened exclusively) and closes it; after the login finds the user's
// record, locks it through NetFunz and leaves USER current on it. False when
// the rebuild left a table the start-up needs without index, the exclusive
// open was given up, the user's record is missing or its lock was refused.
bool Carica();

// On a folder's first start, when the company table holds no record yet, the
// box "Avvio" tells the clerk to fill in "Tabella Ditta" (and where the firm's
// name is set), and that prices have no decimals until then. True when it was
// shown. The start-up shows it after every other box of the start.
bool tellFirmMissing();

// Conferma(): the confirm key: PgDn (65570) when an input field is active, else
// the edit key of row browses (10), posted to the queue. Returns true.
bool Conferma();

// Closes every table and makes work area 1 current (every lock released).
void closeEveryTable();

// Fills the program registry as the start-up does: the shell's programs,
// then the modules' (options.registerModules), then a stand-in that says it is
// not available yet for every program the menu tree calls that is still
// missing, so that every menu entry runs something.
void registerEveryProgram(const StartOptions& options);

// The start-up sequence up to the event loop: settings, dictionaries, every
// module's programs, main window and status bar, site constants, run-time
// settings, keys, Carica, Def_load, the log window, the menu bar, Ingresso,
// the recovery of every action a workstation left half-way (recoverIntents),
// z_start, on a folder's first start the notice of an empty company record.
// False when the data folder cannot be written (said in the box
// "Avvio"), or Carica or the login failed (the program then ends).
bool startUp(const StartOptions& options = {});

// The event loop: every event goes to its bound action, else to its window; a
// menu choice and Ctrl+W close every table afterwards. A run-time error of
// any turn goes to MyError, which ends the program. Leaves only by ProgramEnd.
[[noreturn]] void eventLoop();
// Whether the wait under way is the event loop's own: no form, list or
// program of the menu is open, every table was closed after the last turn.
// A wait inside a turn (a form's, a hot key's list, a timed pause) is not.
bool eventLoopWaiting();

// Main: startUp then eventLoop, with the error handler in force; returns the
// program's exit code once a quit path has ended it. A start that stops
// because an end was asked meanwhile (app_quit.hpp: a stop signal, the idle
// kick-out), its forms left by their Esc, ends as that end does.
int Main(const StartOptions& options = {});

// The data folder the program runs in: sys_path (the current folder).
std::string sysPath();

} // namespace shell
