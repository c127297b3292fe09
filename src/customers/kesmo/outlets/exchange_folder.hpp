#pragma once
// The outlet exchange folder as an outlet terminal reaches it (the site
// constant sys_v_spc): the link marker "VPN.TXT", the shipment files waiting
// for the outlet (extension the outlet's code), its day files (extension the
// code and "R") and the sub-folder "OLD" of the files processed.
#include <filesystem>
#include <string>
#include <vector>

namespace kesmo::outlets {

// sys_v_spc as the program writes it ("V:\").
std::string exchangeName();
// A name in the exchange folder (exchangeName() + name) on this system.
std::filesystem::path exchangePath(const std::string& name);
// Whether the link marker is there.
bool linkUp();
// The outlet's code: NMAG of the company record (2 characters).
std::string outletCode();

// The files of the exchange folder whose extension is exactly `extension`
// (letter case aside), by name.
std::vector<std::filesystem::path> filesWithExtension(const std::string& extension);

} // namespace kesmo::outlets
