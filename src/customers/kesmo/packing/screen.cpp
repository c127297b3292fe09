/*
 * Gives the packing-list screens tolerant reads of fields and site tables, tests on dates and
 * keys, and guarded calls by name. A value of the wrong type becomes an empty text, a zero or an
 * empty row, so callers need no type checks. The two launchers look the name up first and run the
 * "not available" program when it is missing.
 */
#include "customers/kesmo/packing/screen.hpp"

#include "dictionary/z_menu.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "print/print_job.hpp"
#include "customers/kesmo/packing/packing_list.hpp"

namespace kesmo::packing {

using base::Value;

std::string fieldText(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

double fieldNumber(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

std::vector<std::vector<std::string>> siteRows(const char* name) {
    std::vector<std::vector<std::string>> out;
    const Value* v = macro::findVariable(name);
    if (!v || !v->isArray()) return out;
    for (const Value& r : v->array()) {
        std::vector<std::string> row;
        if (r.isArray())
            for (const Value& c : r.array()) row.push_back(c.isText() ? c.text() : std::string());
        // A row that is not an array still adds an empty one, so positions match the site table.
        out.push_back(std::move(row));
    }
    return out;
}

bool shipmentDue(const table::WorkArea& header, const base::Date& today) {
    if (fieldText(header, "MOV_STATUS") != kOpen) return false;
    const Value d = header.fieldGet("DATA_SPED");
    // The limit is exclusive: with today the 1st, a shipment on the 7th is due and one on the 8th
    // is not.
    return !d.isDate() || d.date().empty() || d.date() < today + 7;
}

bool changedInField(const get::Get& g) { return !(g.varGet() == g.original()); }

bool isEsc(int key) { return key == event::K_ESC || key == event::E_CLOSE; }
bool isConfirm(int key) { return key == event::K_PGDN; }

Value runProgram(const std::string& name, const std::vector<Value>& args) {
    const macro::Function* f = macro::findFunction(name);
    if (f && *f && f->target_type() != dict::notAvailableProgram({}).target_type()) return (*f)(args);
    return dict::notAvailableProgram(name)(args);
}

void print(const std::string& routine, double device, double orientation, double colour, double fill, double size) {
    if (!macro::functionExists(routine)) {
        dict::notAvailableProgram(routine)({});
        return;
    }
    print::GStampa(routine, device, orientation, colour, fill, size);
}

} // namespace kesmo::packing
