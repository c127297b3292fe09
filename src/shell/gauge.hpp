#pragma once
// Gauge2: the progress display of every long operation. A caller opens it with a
// title, adds one log line per step and closes it; the gauge keeps its state
// between calls (one per process), so callers need no handle. It draws no bar
// and computes nothing: the progress line shows the text the caller passes.
//
// Window mode (the presentation settings are loaded): a form of 22 x 61 cells
// at the bottom left of the screen with a framed note line, a rule, a log of 17
// scrolling rows and a progress line below the frame. Text-cell mode (before
// the settings are loaded, as the index rebuild at start-up): the title and the
// log lines are written into the current window's cells. The mode is chosen
// when the gauge opens and kept until it closes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace shell {

// Width of every line the gauge writes (the gauge is 60 columns wide).
inline constexpr int kGaugeLine = 58;

// Gauge2(): closes an open gauge: logs a line of "=" and "Caricamento...",
// waits one second (a key ends the wait and is consumed), clears the current
// window, closes the gauge window and puts the text colours back. Does nothing
// when no gauge is open.
bool Gauge2();
// Gauge2(cTesto): opens the gauge titled cTesto with the note "Attivita'...", or
// adds cTesto to the log of the open one. Log lines are cut to 58 columns or
// centred in them.
bool Gauge2(std::string_view cTesto);
// Gauge2(cTesto, cNote): as above; cNote (nullopt: "Attivita'...", an empty
// text stays empty) becomes the note line, also on an open gauge.
bool Gauge2(std::string_view cTesto, std::optional<std::string_view> cNote);
// Gauge2(cTesto, cNote, cProgress): opens or adds as above, and shows cProgress
// on the progress line; the note of an open gauge is not rewritten.
bool Gauge2(std::string_view cTesto, std::optional<std::string_view> cNote, std::string_view cProgress);

// Whether a gauge is open.
bool gaugeOpen();

// Holds the gauge for a scope, the way every long operation opens it: made
// with a title, it opens the gauge as Gauge2(title[, note[, progress]]) does
// (or adds the title to the log of a gauge already open, which stays its
// opener's); made with nothing, it only watches. Gone, it closes as Gauge2()
// does a gauge opened while it stood (by it, or by the first Gauge2(text) of
// the steps it covers), on every path. When an exception leaves the scope the
// gauge closes without its closing lines and pause, so the error reaches the
// user at once. The log lines between go through Gauge2(text) as before.
class GaugeGuard {
public:
    GaugeGuard();
    explicit GaugeGuard(std::string_view title, std::optional<std::string_view> note = std::nullopt);
    GaugeGuard(std::string_view title, std::optional<std::string_view> note, std::string_view progress);
    ~GaugeGuard();
    GaugeGuard(const GaugeGuard&) = delete;
    GaugeGuard& operator=(const GaugeGuard&) = delete;

    // Closes now, as the end of the scope would (the normal end, before what
    // follows it).
    void close();

private:
    bool openedHere() const;

    std::uint64_t before_;  // the last opening when the guard was made
    int exceptions_;
};

} // namespace shell
