#include "ui/mail_client.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/intake.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/devices/registry.hpp"
#include "ui/msg.hpp"

namespace ui {
namespace {

std::vector<std::string>& clientCommand() {
    static std::vector<std::string> command;
    return command;
}

constexpr std::size_t kAddressMax = 254;

bool letterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The fault of one part of an address (`where`: "prima della @", "nel
// dominio"), "" when it is sound.
std::string partFault(std::string_view part, std::string_view where, std::string_view allowed) {
    if (part.empty()) return "manca il testo " + std::string(where);
    if (part.front() == '.' || part.back() == '.' || part.find("..") != std::string_view::npos)
        return "punto fuori posto " + std::string(where);
    for (char c : part)
        if (!letterOrDigit(c) && allowed.find(c) == std::string_view::npos) {
            if (c == ' ' || c == ',' || c == ';') return "un solo indirizzo per volta";
            if (static_cast<unsigned char>(c) < 32 || c == 127) return "carattere di controllo " + std::string(where);
            return std::string("carattere \"") + c + "\" non ammesso " + std::string(where);
        }
    return {};
}

} // namespace

std::vector<std::string> mailClient() {
    if (!clientCommand().empty()) return clientCommand();
    std::vector<std::string> station = devices::stationProgram("mail");
    return station.empty() ? std::vector<std::string>{"xdg-email"} : station;
}

void setMailClient(std::vector<std::string> command) {
    if (!command.empty() && command.front().empty()) command.clear();
    clientCommand() = std::move(command);
}

std::string mailAddressFault(std::string_view address) {
    const std::string a = base::Alltrim(address);
    if (a.empty()) return "indirizzo vuoto";
    if (a.size() > kAddressMax) return "piu' di " + std::to_string(kAddressMax) + " caratteri";
    if (a.front() == '-') return "comincia con \"-\"";
    const std::size_t at = a.find('@');
    if (at == std::string::npos) return "manca la @";
    if (a.find('@', at + 1) != std::string::npos) return "un solo indirizzo per volta";
    const std::string_view local = std::string_view(a).substr(0, at), domain = std::string_view(a).substr(at + 1);
    if (std::string fault = partFault(local, "prima della @", "._-+'"); !fault.empty()) return fault;
    if (std::string fault = partFault(domain, "nel dominio", ".-"); !fault.empty()) return fault;
    if (domain.find('.') == std::string_view::npos) return "il dominio non ha un punto";
    return {};
}

std::vector<std::string> mailClientArgv(const std::vector<std::string>& client, std::string_view address,
                                        std::string_view subject, std::string_view body,
                                        std::string_view attach) {
    std::vector<std::string> argv = client;
    argv.insert(argv.end(), {"--utf8", "--subject", std::string(subject), "--body", std::string(body)});
    const std::string file = base::Alltrim(attach);
    if (!file.empty())
        argv.insert(argv.end(), {"--attach", file});
    argv.push_back(base::Alltrim(address));
    return argv;
}

bool UMail(std::string_view cAddress, std::string_view cSubject, std::string_view cBody, std::string_view cAttach) {
    if (const std::string fault = mailAddressFault(cAddress); !fault.empty()) {
        Msg("Posta elettronica",
            "Indirizzo e-mail non valido: " + base::shownText(base::Alltrim(cAddress)) + ";" + fault +
                ";;Il messaggio non e' stato preparato.",
            "K", "X");
        return false;
    }
    const std::string attach = base::Alltrim(cAttach);
    std::string handed;
    if (!attach.empty()) {
        // The client opens its attachment by name, later, as the clerk: it gets
        // the clerk's own copy of the bytes, never a name of the shared folder.
        const std::optional<std::filesystem::path> copy = base::handedCopy(base::resolveOutsidePath(attach));
        if (!copy) {
            Msg("Posta elettronica",
                "L'allegato " + base::shownText(attach) + ";non si legge: " + base::refusalText(errno) +
                    ";;Il messaggio non e' stato preparato.",
                "K", "X");
            return false;
        }
        handed = copy->string();
    }
    const std::string subject = base::cp858ToUtf8(cSubject), body = base::cp858ToUtf8(cBody);
    if (std::max(subject.size(), body.size()) > kMostArgumentBytes) {
        Msg("Posta elettronica",
            std::string(subject.size() > kMostArgumentBytes ? "L'oggetto" : "Il testo") +
                " del messaggio e' troppo lungo per il programma di posta:;" +
                std::to_string((std::max(subject.size(), body.size()) + 1023) / 1024) + " KB, al massimo " +
                std::to_string((kMostArgumentBytes + 1) / 1024) + " KB.;;Il messaggio non e' stato preparato.",
            "K", "X");
        return false;
    }
    const auto argv = mailClientArgv(mailClient(), base::cp858ToUtf8(cAddress), subject, body, handed);
    if (!devices::runProgram(argv, devices::Wait::No).started) {
        Msg("Posta elettronica", "Errore accesso file BAT", "K", "X");
        return false;
    }
    return true;
}

} // namespace ui
