#include <string>

#include "masters/tables.hpp"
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

void registerPrograms() {
    program("pr11", pr11);
    program("pr11_old", pr11_old);
    program("pr11_privacy", pr11_privacy);
    program("pr12", pr12);
    program("pr12_st", pr12_st);
    program("pr13", pr13);
    program("pr13_st", pr13_st);
    program("pr14", pr14);
    program("pr14_st", pr14_st);
    program("pr14_R_valid", pr14_R_valid);
    program("pr14_R_ins", pr14_R_ins);
    program("pr15", pr15);
    program("pr15_st", pr15_st);
    program("pr16", pr16);
    program("pr16_st", pr16_st);
    program("pr18", pr18);
    program("pr18_st", pr18_st);
    program("pr191", pr191);
    program("pr191_st", pr191_st);
    program("pr192", pr192);
    program("stampa192", stampa192);
    program("pr192_st", stampa192);   // the print entry of the carriers runs stampa192
    program("pr193", pr193);
    program("pr193_st", pr193_st);
    program("pr194", pr194);
    program("pr194_st", pr194_st);
    standIn("finecli", "Lista clienti/fornitori per codice");
    standIn("FineArt2", "Lista articoli per codice");
}

} // namespace masters
