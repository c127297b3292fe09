#include "ui/msg.hpp"

#include "platform/base/strings.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"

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

std::string& runningEntry() {
    static std::string caption;
    return caption;
}

// A title a clerk would not read as one: none (the window shows the
// program's file name), a marker ("System", "MSG", "ERROR"), a program's name
// ("PR72", "spc_inizio": an underscore and no blank, or capitals with a digit
// or an underscore).
bool internalName(std::string_view t) {
    if (t.empty() || t == "System" || t == "MSG" || t == "ERROR") return true;
    if (t.find('_') != std::string_view::npos && t.find(' ') == std::string_view::npos) return true;
    bool mark = false;
    for (char c : t) {
        if (c == '_' || (c >= '0' && c <= '9')) mark = true;
        else if (c < 'A' || c > 'Z') return false;
    }
    return mark;
}

// A form's title as a clerk reads it: without the blanks and the dash that
// lead it when no season is set (" - Movimenti di magazzino").
std::string readableTitle(const std::string& title) {
    std::string t = base::Alltrim(title);
    if (t.rfind("- ", 0) == 0) t = base::Alltrim(t.substr(2));
    return t;
}

} // namespace

MenuEntryTitle::MenuEntryTitle(std::string_view caption) : before_(runningEntry()) {
    runningEntry() = base::Alltrim(base::Strtran(caption, "~", ""));
}
MenuEntryTitle::~MenuEntryTitle() { runningEntry() = before_; }

std::string clerkTitle(std::string_view title) {
    if (!internalName(title)) return std::string(title);
    if (window::Form* f = topForm())
        if (std::string t = readableTitle(f->title()); !t.empty()) return t;
    if (!runningEntry().empty()) return runningEntry();
    return "Quivo";
}

std::string Msg(std::string_view cTitle, std::string_view cText, std::string_view cButt, std::string_view cIcon,
                int nStart) {
    window::Window* focus = window::AppFocus();
    window::MessageBoxRequest req;
    req.title = clerkTitle(cTitle);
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
