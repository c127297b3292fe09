#include "print/print_vars.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/macro/variable_in_place.hpp"
#include "platform/print/outside_devices.hpp"
#include "ui/toolkit_settings.hpp"

namespace print {

double num(std::string_view name, double fallback) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isNumber() ? v->number() : fallback;
}

std::string text(std::string_view name, std::string_view fallback) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string(fallback);
}

bool logical(std::string_view name, bool fallback) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isLogical() ? v->logical() : fallback;
}

void put(std::string_view name, base::Value value) {
    if (base::Value* v = macro::visibleVariable(name)) *v = std::move(value);
    else macro::setPublic(name, std::move(value));
}

std::vector<std::string> commandSetting(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    if (v && v->isArray()) {
        std::vector<std::string> cmd;
        for (const base::Value& part : v->array())
            if (part.isText()) cmd.push_back(part.text());
        if (!cmd.empty()) return cmd;
    }
    if (v && v->isText() && !base::Alltrim(v->text()).empty()) return {base::Alltrim(v->text())};
    return prn::defaultOpener();
}

std::string userNumber() { return ui::sysUtnr(); }

std::string printFileOf(std::string_view number) { return "FILE" + std::string(number) + ".TXT"; }

std::string userPrintFile() { return printFileOf(userNumber()); }

} // namespace print
