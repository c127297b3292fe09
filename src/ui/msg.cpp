#include "ui/msg.hpp"

#include "platform/base/strings.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/toolkit.hpp"

namespace ui {
namespace {

window::Buttons buttonSet(std::string_view b) {
    using window::Buttons;
    if (b == "KA") return Buttons::OkCancel;
    if (b == "ARI") return Buttons::AbortRetryIgnore;
    if (b == "RA") return Buttons::RetryCancel;
    if (b == "SN") return Buttons::YesNo;
    if (b == "SNA") return Buttons::YesNoCancel;
    return Buttons::Ok;
}

window::Icon icon(std::string_view i) {
    using window::Icon;
    if (i == "?") return Icon::Question;
    if (i == "!") return Icon::Exclamation;
    if (i == "I") return Icon::Information;
    if (i == "X") return Icon::Stop;
    return Icon::None;
}

std::string letter(window::Answer a) {
    using window::Answer;
    switch (a) {
    case Answer::Ok: return "K";
    case Answer::Cancel:
    case Answer::Abort: return "A";
    case Answer::Retry: return "R";
    case Answer::Ignore: return "I";
    case Answer::Yes: return "S";
    case Answer::No: return "N";
    }
    return "";
}

} // namespace

std::string Msg(std::string_view cTitle, std::string_view cText, std::string_view cButt, std::string_view cIcon,
                int nStart) {
    window::Window* focus = window::AppFocus();
    window::MessageBoxRequest req;
    req.title = std::string(cTitle);
    req.text = base::Strtran(cText, ";", "\r\n");
    req.buttons = buttonSet(cButt);
    req.icon = icon(cIcon);
    req.defaultButton = nStart;
    const std::string answer = letter(window::MessageBox(req));
    window::SetAppFocus(focus);
    return answer;
}

bool CACCA(std::string_view text) {
    Msg("System", text, "K", "I");
    return true;
}

} // namespace ui
