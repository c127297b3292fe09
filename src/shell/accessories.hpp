#pragma once
// The desk accessories: the calculator, the viewer of the user's text print
// file and the player of short sounds. Each outside program is a setting of
// the settings store ("SYSTEM" keys "calc", "notepad" and "player"), with a
// Linux default, and starts as an argument vector without waiting.
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The user's text print file: "FILE" + sys_utnr + ".txt" in the data folder.
std::string userPrintFile();

// calcolatrice(): starts the calculator ("gnome-calculator" unless the setting
// names another). Returns true.
bool calcolatrice();
// Notepad(): starts the text viewer ("xdg-open" unless the setting names
// another) on the user's text print file. Returns true.
bool Notepad();
// PlaySnd(cFile): with sys_sound not 0, stops the sound this program is
// playing and plays cFile (".wav" added unless it already ends so, in any
// letter case) in the background ("aplay -q" unless the setting names
// another). Returns true.
bool PlaySnd(std::string_view cFile);

// The argument vector of an accessory: the setting's words (split at blanks),
// else the default's, followed by `args`.
std::vector<std::string> accessoryCommand(std::string_view key, std::string_view fallback,
                                          const std::vector<std::string>& args);

} // namespace shell
