#pragma once
// The hand-off of a prepared e-mail to the desktop mail client: recipient,
// subject, body and attachment travel as separate arguments of the client's
// command line (xdg-email's form), never through a script or a shell.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The most bytes one argument of a command line takes on this system (its
// terminating zero aside): 128 KB.
inline constexpr std::size_t kMostArgumentBytes = 128 * 1024 - 1;

// The mail client command, program first: the one put in force by
// setMailClient, else the key "mail" of the workstation's own [programmi]
// (devices/registry.hpp), else {"xdg-email"}; a client named there must take
// xdg-email's options.
std::vector<std::string> mailClient();
// Puts `command` in force; an empty one gives the workstation's back.
void setMailClient(std::vector<std::string> command);

// Why `address` (a party's e-mail field, trailing blanks aside) is not one
// e-mail address the client may be handed, "" when it is: a local part and a
// domain of letters, digits and ". _ - + '" joined by one "@", the domain with
// a dot, no dot at either end of a part nor two in a row, no leading "-", at
// most 254 characters. So no second address (",", ";", a blank), no mail
// link or its parameters ("mailto:", "?", "&"), no option of the client.
std::string mailAddressFault(std::string_view address);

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
// user reviews and sends it there. The client is handed the clerk's private
// copy of the attachment's bytes (base::handedCopy), read once now; when it
// cannot be read (a link, a pipe, missing) the clerk is told "L'allegato " +
// the name + ";non si legge: " + why + ";;Il messaggio non e' stato
// preparato." and no client starts (false). Does not wait for the client. An address
// that is not one address (mailAddressFault) is refused before any client
// starts: "Indirizzo e-mail non valido: " + the address + ";" + the fault +
// ";;Il messaggio non e' stato preparato." (title "Posta elettronica", stop
// icon), false. When the client cannot be started, says "Errore accesso file
// BAT" (the same title and icon) and returns false; otherwise true. A
// subject or body longer in UTF-8 than one argument of a command line holds
// (kMostArgumentBytes) is refused before any client starts, told with its
// size: "Il testo del messaggio e' troppo lungo per il programma di posta:;"
// ... ";;Il messaggio non e' stato preparato.", false.
bool UMail(std::string_view cAddress, std::string_view cSubject, std::string_view cBody, std::string_view cAttach);

} // namespace ui
