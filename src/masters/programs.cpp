#include <string>

#include "masters/tables.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "ui/msg.hpp"

namespace masters {
namespace {

using base::Value;

void program(const char* name, bool (*fn)()) {
    macro::registerFunction(name, [fn](std::span<const Value>) -> Value { return fn(); });
}

// A lookup of a subsystem not built yet: says so and changes nothing. Left
// alone when that subsystem has registered its own.
void standIn(const char* name, const char* what) {
    if (macro::functionExists(name)) return;
    const std::string text = std::string(what) + " non ancora disponibile.";
    macro::registerFunction(name, [text](std::span<const Value>) -> Value {
        ui::Msg("System", text, "K", "I");
        return true;
    });
}

} // namespace

// The F4 handler of the document and table forms: the article list on an
// article code, the list of parties on a party code.
bool prcomm_F4CliArt() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const std::string name = base::Upper(g->name());
    if (name.find("COD_ART") != std::string::npos) macro::callFunction("FineArt2");
    else if (name.find("CODICE") != std::string::npos) macro::callFunction("finecli");
    return true;
}

void registerPrograms() {
    program("pr12", pr12);
    program("pr12_st", pr12_st);
    standIn("finecli", "Lista clienti/fornitori per codice");
    standIn("FineArt2", "Lista articoli per codice");
    if (!macro::functionExists("prcomm_F4CliArt")) program("prcomm_F4CliArt", prcomm_F4CliArt);
}

} // namespace masters
