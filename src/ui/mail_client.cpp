#include "ui/mail_client.hpp"

#include "platform/base/strings.hpp"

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

} // namespace ui
