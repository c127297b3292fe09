#include "orders/frame.hpp"

#include <cstdint>
#include <vector>

#include "documents/context.hpp"
#include "documents/profile.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace orders {
namespace {

using base::Value;

double valueOf(get::Get& g) {
    const Value v = g.varGet();
    return base::Val(v.isText() ? v.text() : std::string());
}

} // namespace

std::string textVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

void keyFields(get::GetList& list, const char* yearVar, const char* numberVar) {
    ui::labelTo(1, 18, "Anno,Numero", true);
    get::addGet(list, 1, 19, get::varByName(yearVar), yearVar, "@K 9999");
    ui::cursorPastLast(list);
    ui::GetSet("...", list, [](get::Get& g) { return valueOf(g) >= 1992; });
    window::Form& f = *ui::currentForm();
    get::addGet(list, f.cursorRow(), f.cursorCol() + 2, get::varByName(numberVar), numberVar, "@K 999999",
                [](get::Get& g) {
                    ui::riempi();
                    return valueOf(g) > 0;
                });
}

int readKeyForm(get::GetList& list) {
    ui::Getframe(list);
    int key;
    {
        event::ScopedBinding f9(event::K_F9, ui::endReadAction);
        key = ui::GRead(list, 0);
    }
    return key == event::E_CLOSE ? event::K_ESC : key;
}

void scopeRows(const documents::DocumentProfile& p, const std::string& key) {
    ui::GSelect(p.rows);
    table::WorkArea& r = *table::current();
    r.setOrder(1);
    r.setScope(Value(key), Value(key));
    r.goTop();
    table::select(p.header);
}

bool deleteWithRows(const documents::DocumentProfile& p, const std::string& logLine) {
    ui::GSelect(p.rows);
    table::WorkArea& r = *table::current();
    r.setOrder(1);
    std::vector<std::uint32_t> locked;
    for (r.goTop(); !r.eof(); r.skip(1)) {
        if (!ui::NetFunz("RLOCK")) return false;
        locked.push_back(r.recNo());
    }
    for (std::uint32_t rec : locked) {
        r.goTo(rec);
        r.deleteRecord();
    }
    r.goTop();
    ui::GSelect(p.header);
    table::WorkArea& h = *table::current();
    h.deleteRecord();
    h.skip(1);
    if (h.eof()) h.goBottom();
    shell::LogAdd(logLine);
    return true;
}

void closeDocument(const documents::DocumentProfile& p) {
    ui::GSelect(p.rows);
    table::WorkArea& r = *table::current();
    r.unlock();
    r.setScope(std::nullopt, std::nullopt);
    ui::GSelect(p.header);
    table::current()->unlock();
}

Value partyFinder(const documents::DocumentProfile& p) {
    const get::GetPtr g = get::GETACTIVE();
    const bool party = g && base::Upper(g->name()).find("CODICE") != std::string::npos &&
                       base::Upper(g->name()).find("COD_ART") == std::string::npos;
    if (macro::functionExists("prcomm_F4CliArt")) macro::callFunction("prcomm_F4CliArt");
    table::WorkArea* h = table::area(p.header);
    if (party && h && documents::mayChange()) {
        const std::string tipo = textVar("tipo");
        if (!tipo.empty() && tipo != h->fieldGet("TIPO").text()) {
            h->fieldPut("TIPO", Value(tipo));
            for (const get::GetPtr& f : ui::Getlist())
                if (f) f->updateBuffer();
        }
    }
    return Value(true);
}

Value callByName(const char* name) {
    if (macro::functionExists(name)) macro::callFunction(name);
    return Value(true);
}

} // namespace orders
