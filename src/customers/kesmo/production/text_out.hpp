#pragma once
// The plain-text prints of the production screens: a text built whole, laid
// out through bracketed templates, written as the user's text print file and
// then, at the user's choice, handed to the printer port as it is or shown.
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::production {

// "\r\n": every line of these texts ends with it.
inline constexpr const char* kCrlf = "\r\n";

// `tmpl` with its bracketed fields filled in turn by `values` through
// `pictures` (an empty picture: none), each cut or padded to its field.
std::string fill(const std::string& tmpl, const std::vector<base::Value>& values,
                 const std::vector<std::string>& pictures = {});

// Writes `text` as the whole user's print file, then asks `question` (title
// "Stampa", Yes/No/Cancel). Yes sets sys_model "printer" and sys_prn "lpt1"
// and, when the port answers (controlla), copies the file to it unchanged,
// straight to the device or queue; No shows the file; Cancel leaves it. A
// file that cannot be written is told and nothing is asked.
void deliver(const std::string& text, const std::string& question);

} // namespace kesmo::production
