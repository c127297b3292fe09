#pragma once
// Outside programs (text viewer, mail client, PDF reader, browser ...) are started
// from an argument vector, never from a command line that a shell would read: no
// value handed to a program can become another command or another argument.
//
// Everything goes through one process-wide launcher so that tests can put a
// recording one in its place and check the argument vector without starting
// anything.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

enum class Wait {
    No,    // start it and return at once (viewers, mail client)
    Yes    // return when the program has ended
};

struct LaunchResult {
    bool started = false;   // false: the program could not be started (not found, not executable)
    int exitCode = -1;      // with Wait::Yes, the program's exit status (-1 when killed or not waited)
    int id = 0;             // with Wait::No, what stop() needs to end the program (0: none)
    int error = 0;          // not started: the system's error number (ENOENT for an empty argv)
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Runs argv[0], looked up on PATH when it holds no '/', with argv[1..] as its
    // arguments, in the current folder and environment of the process.
    // Requires a non-empty argv; an empty one gives started == false. With
    // `input` the program reads exactly those bytes on its standard input
    // (from a file of no name, so neither side waits on the other), else
    // it inherits the process's.
    virtual LaunchResult launch(const std::vector<std::string>& argv, Wait wait,
                                std::optional<std::string_view> input) = 0;
    // Ends a program started without waiting, by the id its launch gave; an id
    // of a program that has ended already, or 0, is ignored.
    virtual void stop(int id) = 0;
};

// The launcher in force: the real one (posix_spawn) unless a test replaced it.
ProcessLauncher& processLauncher();

// Puts `launcher` in force and returns the one it replaces; nullptr gives the real
// launcher back. The caller keeps ownership and must restore before it goes.
ProcessLauncher* setProcessLauncher(ProcessLauncher* launcher);

// Shorthand for processLauncher().launch(argv, wait, input).
LaunchResult runProgram(const std::vector<std::string>& argv, Wait wait,
                        std::optional<std::string_view> input = std::nullopt);

// The operating system's message text for error number `code` (an exit code
// judged as one, or LaunchResult::error), in the table code page: in Italian
// when the system holds the Italian locale and its messages, else in the
// system's own language; "Errore sconosciuto" and the number for a number the
// system does not know.
std::string systemMessage(int code);

// A launcher that starts nothing: it keeps every argument vector it is given and
// answers with `result`. For tests and for batch runs that must not open windows.
class RecordingLauncher : public ProcessLauncher {
public:
    struct Call {
        std::vector<std::string> argv;
        Wait wait;
        std::optional<std::string> input;  // the bytes given on standard input
    };
    LaunchResult result{true, 0};
    std::vector<Call> calls;
    std::vector<int> stopped;

    // Each program started without waiting gets the number of its call (1, 2 ...).
    LaunchResult launch(const std::vector<std::string>& argv, Wait wait,
                        std::optional<std::string_view> input) override {
        calls.push_back({argv, wait, input ? std::optional<std::string>(std::string(*input)) : std::nullopt});
        LaunchResult r = result;
        if (wait == Wait::No && r.started) r.id = static_cast<int>(calls.size());
        return r;
    }
    void stop(int id) override {
        if (id > 0) stopped.push_back(id);
    }
};

// Puts a launcher in force for the lifetime of the object.
class ScopedLauncher {
public:
    explicit ScopedLauncher(ProcessLauncher& l) : previous_(setProcessLauncher(&l)) {}
    ~ScopedLauncher() { setProcessLauncher(previous_); }
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    ProcessLauncher* previous_;
};

} // namespace devices
