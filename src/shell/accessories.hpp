#pragma once
// The desk accessories: the calculator, the viewer of the user's text print
// file and the player of short sounds. The calculator and the player are the
// workstation's own settings ("calc" and "player" of [programmi],
// devices/registry.hpp; never a row of the shared settings store), with a
// Linux default, and start as an argument vector without waiting; the viewer
// is the print engine's (print/viewer.hpp), whose program is the key
// "notepad" (loaded into sys_viewer by Def_load).
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// calcolatrice(): starts the calculator ("gnome-calculator" unless the setting
// names another). Returns true.
bool calcolatrice();
// Notepad(): the user's text print file in the print viewer, or "Non ci sono
// stampe" when there is none (print::pr73). Returns true.
bool Notepad();
// PlaySnd(cFile): with sys_sound not 0, stops the sound this program is
// playing and plays cFile (".wav" added unless it already ends so, in any
// letter case) in the background ("aplay -q" unless the setting names
// another). Returns true.
bool PlaySnd(std::string_view cFile);

// The argument vector of an outside program of the workstation: the words of
// its key in [programmi] (split at blanks), else the default's, followed by
// `args`.
std::vector<std::string> accessoryCommand(std::string_view key, std::string_view fallback,
                                          const std::vector<std::string>& args);

} // namespace shell
