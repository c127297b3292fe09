#pragma once
// The wait cue around a text print.
namespace ui {

// StincON: the wait pointer on the current window. Returns true.
bool StincON();
// StincOFF: the arrow pointer back on the current window (one call undoes any
// number of StincON); when the print went into the user's text file (sys_prn
// beginning "FILE", case as written) shows that file through pr73. Returns true.
bool StincOFF();

} // namespace ui
