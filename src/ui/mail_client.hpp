#pragma once
// The hand-off of a prepared e-mail to the desktop mail client: recipient,
// subject, body and attachment travel as separate arguments of the client's
// command line (xdg-email's form), never through a script or a shell.
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The mail client command, program first (default {"xdg-email"}); a client named
// in the settings must take xdg-email's options.
const std::vector<std::string>& mailClient();
// Requires a non-empty command; an empty one gives the default back.
void setMailClient(std::vector<std::string> command);

// The argument vector that opens a new message: the client command, "--utf8",
// "--subject" S, "--body" B, "--attach" A (left out when A is empty) and the
// address last. Address and attachment lose surrounding blanks (they come from
// fixed-width fields); subject and body are passed as they are. All four texts
// must already be UTF-8.
std::vector<std::string> mailClientArgv(const std::vector<std::string>& client, std::string_view address,
                                        std::string_view subject, std::string_view body,
                                        std::string_view attach);

// UMail: opens a new message in the desktop mail client to cAddress with the
// subject, body and attached file (a path as the program writes it), all handed
// over as arguments (texts converted from the table code page to UTF-8); the
// user reviews and sends it there. Does not wait for the client. When the client
// cannot be started, says "Errore accesso file BAT" (title "UMAIL", stop icon)
// and returns false; otherwise true.
bool UMail(std::string_view cAddress, std::string_view cSubject, std::string_view cBody, std::string_view cAttach);

} // namespace ui
