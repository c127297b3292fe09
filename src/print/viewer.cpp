#include "print/viewer.hpp"

#include <filesystem>
#include <sstream>

#include "platform/base/whole_file.hpp"
#include "platform/macro/variables.hpp"
#include "platform/print/outside_devices.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace print {
namespace {

// The command of the setting sys_viewer; empty when it names none.
std::vector<std::string> viewerSetting() {
    std::vector<std::string> cmd;
    const base::Value* v = macro::findVariable("sys_viewer");
    if (v && v->isArray()) {
        for (const base::Value& part : v->array())
            if (part.isText() && !part.text().empty()) cmd.push_back(part.text());
    } else if (v && v->isText()) {
        std::istringstream words(v->text());
        for (std::string w; words >> w;) cmd.push_back(w);
    }
    return cmd;
}

// Starts `command` + path; true when it ran (and, waited for, ended well).
bool run(const std::vector<std::string>& command, const std::string& path, bool wait) {
    return !command.empty() && prn::openWith(command, path, wait);
}

std::string readAll(const std::string& path) {
    return base::readWholeFile(path).value_or(std::string());
}

} // namespace

bool startViewer(const std::string& path, bool wait) {
    return run(viewerSetting(), path, wait) || run(prn::desktopOpener(), path, wait);
}

void viewTextFile(const std::string& path, bool wait) {
    if (!startViewer(path, wait)) showTextWindow(path);
}

void showTextWindow(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    ui::GForm(name + " - Visualizza stampe", std::nullopt, 100, std::string_view("C"));
    ui::GInfo(std::string_view("notepad"), std::string_view("Visualizzazione del file di stampa: Esc per uscire"));
    ui::Puli("DN");
    window::Form* form = ui::currentForm();
    get::GetList list;
    window::Mle* text = ui::GetMemo(list, 1, 1, form->MaxRow() - 4, form->MaxCol() - 2, readAll(path), "N");
    if (text) {
        // A print keeps its columns: no wrapping, a fixed pitch, a scroll bar.
        text->setOptions(false, false, false, true, true);
        text->setFont(window::Font{window::kConsoleFont, ui::defFontHeight() - 2});
    }
    ui::PBUTT("exit");
    ui::GRead(list);
    ui::GForm();
}

} // namespace print
