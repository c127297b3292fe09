#pragma once
// The ways a run ends in order: the exit (AppQuit), which clears the user's
// running-entry mark, the same end asked by a stop signal, and the idle
// kick-out (UserAlive), run by the idle timer between two events of the queue
// (never from another thread).
#include <string>
#include <vector>

namespace shell {

// AppQuit(): locks the user's record again (Carica; nothing at all happens
// when that fails), asks "Confermi l'uscita dal programma?" and on Yes clears
// LAST_POSIZ, logs "logOUT da " + computer name, stops the idle timer and ends
// the program. Returns only when the user says No or the lock failed.
void AppQuit();

// The end a stop signal asks for: SIGINT (Ctrl-C in the terminal that
// started the program) or SIGTERM. watchStopSignals() installs their handler,
// which only notes the request (event/stop.hpp), and a timer that looks for
// it four times a second, inside the waits of the queue. While a menu
// program runs, each look with nothing waiting in the queue hands an Esc to
// the part that has the keyboard: every open form, list and question leaves
// as its own Esc leaves it (a new record taken back, a change not kept), one
// after the other, and the system's own dialogs close as by Esc (the
// backend's part). Once no menu program runs, the next wait for the user
// ends the program as the exit does, without its question: the running-entry
// mark cleared (Carica; when the user's record cannot be locked the mark
// stays), "logOUT da " + computer name logged, the idle timer stopped, every
// table closed, code 0. Before the login it only closes every table and ends.
// A second signal ends the program at once, as it would without the handler.
void watchStopSignals();

// UserAlive(timer, maxIdle): true for user "000" and while the idle time (now
// − timer, seconds since midnight, across midnight) is at most maxIdle hours.
// Beyond it: logs "KICKED da " + computer name, writes the note file, opens it
// in the viewer, stops the idle timer, closes every table (every lock
// released) and ends the program.
bool UserAlive(double timer, double maxIdle);

// Seconds from `then` to `now`, both seconds since midnight, in [0, 86400).
double idleSeconds(double now, double then);

// The six lines of the note a kicked-out user finds; `date` and `time` as the
// program writes them.
std::vector<std::string> idleNote(const std::string& prog, const std::string& utnr, const std::string& date,
                                  const std::string& time);
// The note file of user `utnr`: the user's text print file, which the note
// replaces (print::printFileOf).
std::string idleNoteFile(const std::string& utnr);

// The idle timer: every 600 seconds it calls UserAlive with the values
// sys_timer and sys_maxIdle hold at that moment. Starting replaces a running
// timer; stopping when none runs does nothing.
void startIdleTimer();
void stopIdleTimer();
bool idleTimerRunning();

} // namespace shell
