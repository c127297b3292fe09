#pragma once
// The ways a run ends in order: the exit (AppQuit), which clears the user's
// running-entry mark, the same end asked by a stop signal, and the idle
// kick-out (UserAlive), decided by the idle timer between two events of the
// queue (never from another thread); the last two leave every wait by its Esc
// first and end at the event loop's wait.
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
// it four times a second, inside the waits of the queue. At any wait but the
// event loop's own with nothing open (eventLoopWaiting, no menu program, no
// form: a form, a list, a question, a menu program, the login and every other
// step of the start, a form a hot key opened), each look with nothing waiting in the queue hands an Esc to the
// part that has the keyboard: every open form, list and question leaves as
// its own Esc leaves it (a new record taken back, a change not kept), one
// after the other, and boxes and the system's own dialogs answer as leaving
// without doing (the backend's part). At the event loop's wait (or when the
// start stopped, its login left by Esc: Main) the program ends as the exit
// does, without its question: the running-entry mark cleared (Carica; when
// the user's record cannot be locked the mark stays), "logOUT da " +
// computer name logged, the idle timer stopped, every table closed, code 0.
// Before the login it only closes every table and ends, code 0. A second
// signal ends the program at once, as it would without the handler.
void watchStopSignals();

// Whether an end was asked (a stop signal, the idle kick-out) and the waits
// are being left for it.
bool endAsked();
// The end asked, once nothing is open: the stop signal's or the kick-out's.
[[noreturn]] void endAsAsked();

// UserAlive(timer, maxIdle): true for user "000", while the idle time (now
// − timer, seconds since midnight, across midnight) is at most maxIdle hours,
// and while another end is already asked. Beyond it the kick-out is asked,
// false: the idle timer stops and every wait is left by its Esc as for a stop
// signal (the same look, started when no signal is watched); at the event
// loop's wait the kick-out ends the program: it logs "KICKED da " + computer
// name, writes the note file, opens it in an outside viewer, closes every
// table (every lock released; the running-entry mark stays) and ends, code 0.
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
