#include "orders/frame.hpp"

#include <string>

#include "documents/context.hpp"
#include "documents/profile.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "ui/read_engine.hpp"

namespace orders {

using base::Value;

Value partyFinder(const documents::DocumentProfile& p) {
    const get::GetPtr g = get::GETACTIVE();
    const bool party = g && base::Upper(g->name()).find("CODICE") != std::string::npos &&
                       base::Upper(g->name()).find("COD_ART") == std::string::npos;
    if (macro::functionExists("prcomm_F4CliArt")) macro::callFunction("prcomm_F4CliArt");
    table::WorkArea* h = table::area(p.header);
    if (party && h && documents::mayChange()) {
        const Value* v = macro::findVariable("tipo");
        const std::string tipo = v && v->isText() ? v->text() : std::string();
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
