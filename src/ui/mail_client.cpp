#include "ui/mail_client.hpp"

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/process_launcher.hpp"
#include "ui/msg.hpp"

namespace ui {
namespace {

std::vector<std::string>& clientCommand() {
    static std::vector<std::string> command{"xdg-email"};
    return command;
}

} // namespace

const std::vector<std::string>& mailClient() { return clientCommand(); }

void setMailClient(std::vector<std::string> command) {
    if (command.empty() || command.front().empty())
        command = {"xdg-email"};
    clientCommand() = std::move(command);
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
    const std::string attach = base::Alltrim(cAttach);
    const std::string file = attach.empty() ? std::string() : base::resolveOutsidePath(attach).string();
    const auto argv = mailClientArgv(mailClient(), base::cp858ToUtf8(cAddress), base::cp858ToUtf8(cSubject),
                                     base::cp858ToUtf8(cBody), file);
    if (!devices::runProgram(argv, devices::Wait::No).started) {
        Msg("Posta elettronica", "Errore accesso file BAT", "K", "X");
        return false;
    }
    return true;
}

} // namespace ui
