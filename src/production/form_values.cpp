/*
 * Reads and sets the running program's variables as typed C++ values, and looks up parties and
 * articles by code. A variable that is missing or of another type is no error: the readers fall
 * back to blank text, zero or a default date.
 */
#include "production/form_values.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace production {
namespace {

std::string fieldText(const table::WorkArea& w, const char* name) {
    const base::Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}

} // namespace

std::string textOf(const char* name, int width) {
    const base::Value* v = macro::findVariable(name);
    const std::string t = v && v->isText() ? v->text() : std::string();
    return base::Padr(t, width);
}

double numberOf(const char* name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isNumber() ? v->number() : 0;
}

base::Date dateOf(const char* name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isDate() ? v->date() : base::Date();
}

void setText(const char* name, const std::string& value) {
    macro::assignVariable(name, base::Value(value));
}

std::string partyName(const std::string& tipo, const std::string& codice) {
    // Declared before GSelect changes the current area; `position` then covers the table whose
    // order and record the seek below moves.
    table::KeepArea keep;
    if (!ui::GSelect("Q_CLIENT")) return {};
    table::WorkArea& q = *table::current();
    keep.position(q);
    q.setOrder(1);
    // The key is one character of type and eight of code: "C" and "123" seek "C123" followed by
    // five spaces.
    return q.seek(base::Value(base::Padr(tipo, 1) + base::Padr(codice, 8)), false) ? fieldText(q, "RAG_SOC")
                                                                                  : std::string();
}

ArticleFields articleOf(const std::string& cod_art) {
    table::KeepArea keep;
    ArticleFields a;
    if (!ui::GSelect("Q_ARTICO")) return a;
    table::WorkArea& w = *table::current();
    keep.position(w);
    w.setOrder(1);
    // A failed seek returns the defaults, so `found` tells a missing article from one whose fields
    // are blank.
    if (!w.seek(base::Value(base::Padr(cod_art, 20)), false)) return a;
    a.found = true;
    a.descriz = fieldText(w, "DESCRIZ");
    a.note = fieldText(w, "NOTE");
    a.note1 = fieldText(w, "NOTE1");
    a.primari = fieldText(w, "PRIMARI");
    return a;
}

} // namespace production
