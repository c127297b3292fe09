/*
 * Reads and assigns the named print variables, with a fallback when one is missing or holds
 * another type, and derives the opener command and the print file names from them. The overloads
 * for plain and for folded names go through the same templates, so both follow the same rules.
 */
#include "print/print_vars.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/macro/variable_in_place.hpp"
#include "platform/print/outside_devices.hpp"
#include "ui/toolkit_settings.hpp"

namespace print {

namespace {

template <class Name>
double numberOf(const Name& name, double fallback) {
    // A variable of another type counts as missing: a text "42" gives the fallback, not 42.
    const base::Value* v = macro::findVariable(name);
    return v && v->isNumber() ? v->number() : fallback;
}

template <class Name>
bool logicalOf(const Name& name, bool fallback) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isLogical() ? v->logical() : fallback;
}

template <class Name>
void putIn(const Name& name, base::Value value) {
    if (base::Value* v = macro::visibleVariable(name)) *v = std::move(value);
    else macro::setPublic(name, std::move(value));
}

} // namespace

double num(std::string_view name, double fallback) { return numberOf(name, fallback); }
double num(const macro::VariableName& name, double fallback) { return numberOf(name, fallback); }

std::string text(std::string_view name, std::string_view fallback) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string(fallback);
}

bool logical(std::string_view name, bool fallback) { return logicalOf(name, fallback); }
bool logical(const macro::VariableName& name, bool fallback) { return logicalOf(name, fallback); }

void put(std::string_view name, base::Value value) { putIn(name, std::move(value)); }
void put(const macro::VariableName& name, base::Value value) { putIn(name, std::move(value)); }

std::vector<std::string> commandSetting(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    if (v && v->isArray()) {
        std::vector<std::string> cmd;
        for (const base::Value& part : v->array())
            if (part.isText()) cmd.push_back(part.text());
        // Elements that are not texts have been dropped; a list with none left goes on to the
        // default opener.
        if (!cmd.empty()) return cmd;
    }
    // The text is one program name and is not split at blanks.
    if (v && v->isText() && !base::Alltrim(v->text()).empty()) return {base::Alltrim(v->text())};
    return prn::defaultOpener();
}

std::string userNumber() { return ui::sysUtnr(); }

// The number is not padded here: "007" gives FILE007.TXT but "7" gives FILE7.TXT, so the caller
// must bring the three digits.
std::string printFileOf(std::string_view number) { return "FILE" + std::string(number) + ".TXT"; }

std::string userPrintFile() { return printFileOf(userNumber()); }

} // namespace print
