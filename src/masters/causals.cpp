// The causal tables: accounting causals (pr15) and sales and warehouse causals (pr16), with their lists.
#include "masters/tables.hpp"
#include "platform/macro/variables.hpp"
#include "ui/lookup.hpp"

namespace masters {
namespace {

// The title is copied into the profile so that it can serve again as the info text. The help key
// is chosen from p.program because the parameter itself has already been moved from.
ListProfile causalList(std::string program, std::string key, std::string title, std::string heading) {
    ListProfile p = ListProfile::of(std::move(program), std::move(key), title, 10, 41, "Dal codice", "Al codice",
                                    std::move(heading));
    p.helpKey = p.program == "pr15_st" ? "Pr15" : "Pr16";
    p.info = title;
    p.buttons = {"esci", "ok"};
    return p;
}

} // namespace

// Describes the whole form as data: table, key field, titles, list print and input fields;
// runMasterTable does the work from it. A new field on the form is a new entry in the inputs, and
// the description is the one marked as required.
TableProfile accountingCausalProfile() {
    using In = RecordInput;
    TableProfile p = TableProfile::of("pr15", "Q_CAUCON", "COD_CAU", "- Tabella Causali Contabilita'", 12, 68, "pr15",
                                      "Tabella Causali Contabilita'", "Codice Causale", 16, "COD_CAU : ");
    p.listPrint = pr15_st;
    p.matchButtonOnRecord = true;
    p.inputs = {
        In::at(4, "Descrizione", 16, "DES_CAU", "@K").required(),
        In::at(6, "Codice Iva", 16, "TIPO", "!"),
        In::at(6, "", 0, "CODICE", "@K!", RecordInput::Kind::Lookup).next(2).then(accountLabel("")),
    };
    return p;
}

bool pr15() { return runMasterTable(accountingCausalProfile()); }

bool pr15_st() {
    ListProfile p = causalList("pr15_st", "COD_CAU", "Stampa tabella Causali Contabilita'",
                               std::string(6, ' ') + "Tabella Causali Contabilita'");
    // The field names and the headings are two parallel lists matched by position, so a column is
    // added to or removed from both.
    p.html("Tabella Causali Contabili", {"cod_cau", "des_cau", "tipo", "codice", "tipo1", "codice1"},
           {"Codice", "Descrizione", "tipo", "codice", "tipo1", "codice1"});
    // The function captures nothing: the values are fetched through listValue when a line is
    // printed, not when the profile is built. It ends up in a local profile, so it must not refer
    // to anything that lives only in the caller.
    p.line = [] {
        spacedLine({{0, listValue("COD_CAU")}, {1, "|"}, {1, listValue("DES_CAU")}, {1, "|"}, {1, listValue("TIPO")},
                    {1, listValue("CODICE")}, {1, listValue("TIPO1")}, {1, listValue("CODICE1")}});
    };
    return runListPrint(p);
}

// Built like the accounting causal profile, with three additions: default values for the flags, an
// action before each record and a binding of F4.
TableProfile salesCausalProfile() {
    using In = RecordInput;
    TableProfile p = TableProfile::of("pr16", "Q_CAUVEN", "COD_VEN", "- Tabella Causali Vendite/Magazzino", 20, 74,
                                      "pr16", "Tabella Causali Vendite/Magazzino", "Codice Causale", 20, "COD_VEN : ");
    p.listPrint = pr16_st;
    p.partyType = "P";
    p.matchButtonOnRecord = true;
    p.bindF4 = true;
    // Each default is one of the two answers its field's list accepts further down; changing one
    // of those lists means looking at the default too.
    p.defaults = {{"FATTUR", "S"}, {"RITESN", "N"}, {"MOV_NEG", "N"}};
    // The same letter is given to partyType above and to the account label of CODICE below, so the
    // three are to be kept in agreement.
    p.beforeRecord = [] { macro::assignVariable("tipo", "P"); };
    p.inputs = {
        In::at(4, "Descrizione", 20, "DES_VEN", "@K").required(),
        In::at(6, "Fatturare", 20, "FATTUR", "!").list({"S", "N"}),
        In::at(8, "Ritenuta Acconto", 20, "RITESN", "!").list({"S", "N"}),
        In::at(10, "C.Conto Fatturazione", 20, "CODICE", "@K!", RecordInput::Kind::Lookup).then(accountLabel("P")),
        In::at(12, "Causale Contabile", 20, "COD_CAU", "@K!", RecordInput::Kind::Lookup).then([](get::GetList& list) {
            ui::Descriz(list, "DES_CAU", 30, true, false);
        }),
        In::at(14, "Mov. negativo", 20, "MOV_NEG", "!").list({"S", "N"}),
    };
    return p;
}

bool pr16() { return runMasterTable(salesCausalProfile()); }

bool pr16_st() {
    ListProfile p = causalList("pr16_st", "COD_VEN", "Stampa tabella Causali Vendite/Magazzino",
                               std::string(6, ' ') + "Tabella Causali Vendite/Magazzino");
    // This output has only the code and the description, while the printed line below also carries
    // the invoicing flag, the accounting causal and the withholding flag.
    p.html("Tabella Causali Vendite/Magazzino", {"cod_ven", "des_ven"}, {"Codice", "Descrizione"});
    p.line = [] {
        spacedLine({{0, listValue("COD_VEN")}, {1, "|"}, {1, listValue("DES_VEN")}, {1, "|"}, {1, listValue("FATTUR")},
                    {1, listValue("COD_CAU")}, {1, listValue("RITESN")}});
    };
    return runListPrint(p);
}

} // namespace masters
