#include "masters/programs.hpp"

#include <string>

#include "masters/art_excel.hpp"
#include "masters/fine_art.hpp"
#include "masters/new_code.hpp"
#include "masters/pr17.hpp"
#include "masters/pr195.hpp"
#include "masters/pr23.hpp"
#include "masters/pr23_tech.hpp"
#include "masters/tables.hpp"
#include "platform/macro/functions.hpp"
#include "ui/msg.hpp"

namespace masters {
namespace {

using base::Value;
using macro::noArgs;

// A lookup of a subsystem not built yet: says so and changes nothing. Left
// alone when that subsystem has registered its own.
void standIn(const char* name, const char* what) {
    if (macro::functionExists(name)) return;
    const std::string text = std::string(what) + " non ancora disponibile.";
    // The message is captured by value, since the registered function runs long after standIn()
    // has returned.
    macro::registerFunction(name, [text](std::span<const Value>) -> Value {
        ui::Msg("System", text, "K", "I");
        return true;
    });
}

} // namespace

void registerPrograms() {
    registerNewCodeRecovery();
    macro::registerFunctions({
        {"pr11", noArgs(pr11)},
        {"pr11_old", noArgs(pr11_old)},
        {"pr11_privacy", noArgs(pr11_privacy)},
        {"pr12", noArgs(pr12)},
        {"pr12_st", noArgs(pr12_st)},
        {"pr13", noArgs(pr13)},
        {"pr13_st", noArgs(pr13_st)},
        {"pr14", noArgs(pr14)},
        {"pr14_st", noArgs(pr14_st)},
        {"pr14_R_valid", noArgs(pr14_R_valid)},
        {"pr14_R_ins", noArgs(pr14_R_ins)},
        {"pr15", noArgs(pr15)},
        {"pr15_st", noArgs(pr15_st)},
        {"pr16", noArgs(pr16)},
        {"pr16_st", noArgs(pr16_st)},
        {"pr18", noArgs(pr18)},
        {"pr18_st", noArgs(pr18_st)},
        {"pr191", noArgs(pr191)},
        {"pr191_st", noArgs(pr191_st)},
        {"pr192", noArgs(pr192)},
        {"stampa192", noArgs(stampa192)},
        {"pr192_st", noArgs(stampa192)},   // the print entry of the carriers runs stampa192
        {"pr193", noArgs(pr193)},
        {"pr193_st", noArgs(pr193_st)},
        {"pr194", noArgs(pr194)},
        {"pr194_st", noArgs(pr194_st)},
        {"pr23", noArgs(pr23)},
        {"puli23", macro::noArgsTrue(puli23)},
        {"pr23_tech", noArgs(pr23_tech)},
        {"pr23_tech_st", noArgs(pr23_tech_st)},
        {"pr17", noArgs(pr17)},
        {"pr19", noArgs(pr19)},
        {"pr195", noArgs(pr195)},
        {"art_excel", noArgs(art_excel)},
        {"FineArt2", noArgs(FineArt2)},
        {"Fineart", noArgs(Fineart)},
    });
    // The test for an existing "finecli" is made at this moment, so a real lookup registered
    // earlier is kept.
    standIn("finecli", "Lista clienti/fornitori per codice");
}

} // namespace masters
