/*
 * Supplies the calculations and field access that the service programs share. Times become
 * minutes, minutes become worked hours, and reportTotals adds up the hours, kilometres and
 * expenses of the records a work area shows. The readers of fields and screen variables check the
 * type first and fall back to an empty text, an empty date or 0, so callers need no check of their
 * own.
 */
#include "service/rappo.hpp"

#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"

namespace service {

int minutesOf(std::string_view hhmm) {
    // Substr counts from 1, so position 4 is the first digit after the colon: "08:30" gives 30 +
    // 60 * 8 = 510.
    const std::string s(hhmm);
    return static_cast<int>(base::Val(base::Substr(s, 4, 2)) + 60 * base::Val(base::Left(s, 2)));
}

int workedMinutes(std::string_view dalle, std::string_view alle, double pausa) {
    // In C++ the remainder keeps the sign, so a span past midnight is still negative here and
    // needs the day added. From 22:30 to 01:15 gives -1275, then 165; a break of 15 leaves 150
    // minutes.
    int span = (minutesOf(alle) - minutesOf(dalle)) % 1440;
    if (span < 0) span += 1440;
    const int worked = span - static_cast<int>(pausa);
    return worked < 0 ? 0 : worked;
}

double oreLavoro(std::string_view dalle, std::string_view alle, double pausa) {
    return base::Round(workedMinutes(dalle, alle, pausa) / 60.0, 0);
}

std::string reportFilterText(std::string_view tipo, std::string_view codice, std::string_view dafatt) {
    std::string f;
    // Joins the conditions by name, not by value: a type and "X" give "TIPO = m->tipo .AND. FATTSN
    // == ' '".
    const auto add = [&f](const char* cond) {
        if (!f.empty()) f += " .AND. ";
        f += cond;
    };
    if (!base::Trim(tipo).empty()) add("TIPO = m->tipo");
    if (!base::Trim(codice).empty()) add("CODICE == m->codice");
    if (dafatt == "X") add("FATTSN == ' '");
    return base::Trim(f);
}

std::string screenText(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

base::Date screenDate(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isDate() ? v->date() : base::Date();
}

std::string centuryDate(base::Date d) {
    if (d.empty()) return "  /  /    ";
    return base::StrZero(d.day(), 2) + "/" + base::StrZero(d.month(), 2) + "/" + base::StrZero(d.year(), 4);
}

std::string textField(const table::WorkArea& w, std::string_view name) {
    const base::Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}

double numberField(const table::WorkArea& w, std::string_view name) {
    const base::Value v = w.fieldGet(name);
    return v.isNumber() ? v.number() : 0.0;
}

ReportTotals reportTotals(table::WorkArea& w) {
    ReportTotals t;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        if (textField(w, "FATTSN") == kAnnullato) {
            ++t.annullate;
            continue;
        }
        ++t.righe;
        t.oreLavoro += numberField(w, "ORE");
        t.oreViaggio += numberField(w, "HVIAGGIO");
        t.km += numberField(w, "KM");
        // Expenses are the sum of two fields, SPESE and AUTO.
        t.spese += numberField(w, "SPESE") + numberField(w, "AUTO");
    }
    return t;
}

} // namespace service
