// The table of the firm's bank accounts CCPCO (pr18) and its list.
#include "masters/tables.hpp"
#include "ui/gsay.hpp"

namespace masters {

// Describes the bank table as data: runMasterTable() gets the key field, titles, print function
// and inputs from here, so a field is added to the form by adding an entry.
TableProfile bankProfile() {
    using In = RecordInput;
    TableProfile p = TableProfile::of("pr18", "CCPCO", "COD_CCP", "- Tabella Conti Banche", 20, 70, "pr18",
                                      "Tabella Conti Banche", "Codice Banca", 16, "COD_CCP : ");
    p.listPrint = pr18_st;
    p.partyType = "P";
    p.matchButtonOnRecord = true;
    p.bindF4 = true;
    // Order matters: CAB and CIN have no label and are placed with next() after the input before
    // them, sharing row 6 with ABI. The balance is read-only.
    p.inputs = {
        In::at(4, "Descrizione", 16, "DES_CCP", "@K ").required(),
        In::at(6, "ABI,CAB,CIN", 16, "ABI"),
        In::at(6, "", 0, "CAB").next(2),
        In::at(6, "", 0, "CIN").next(2),
        In::at(8, "Codice IBAN", 16, "IBAN"),
        In::at(10, "Codice BIC ", 16, "BIC"),
        In::at(12, "Codice Contabile", 16, "CODICE", "@K!", RecordInput::Kind::Lookup).then(accountLabel("P")),
        In::at(14, "Saldo", 16, "ASALDO", "@K 999,999,999,999", RecordInput::Kind::ReadOnly),
    };
    // Draws a fixed notice just below the balance and adds no field to the list.
    p.addToRecord = [](get::GetList&) {
        ui::SayStyle red;
        red.clr = 2;
        ui::GSay(15, 16, "SALDO NON FUNZIONANTE!", red);
    };
    return p;
}

bool pr18() { return runMasterTable(bankProfile()); }

bool pr18_st() {
    ListProfile p = ListProfile::of("pr18_st", "COD_CCP", "Stampa CC Banche", 10, 42, "Dal Codice", "Al Codice",
                                    std::string(6, ' ') + "Tabella CC Banche");
    p.help("Pr18", "Stampa CC Banche")
        .html("Tabella CC Banche", {"cod_ccp", "des_ccp"}, {"Codice", "Descrizione"});
    p.rule = 98;
    // Called without arguments, so it takes its values through listValue(). The text line carries
    // eight fields, while the HTML version has only code and description.
    p.line = [] {
        spacedLine({{0, listValue("COD_CCP")}, {0, "|"}, {0, listValue("DES_CCP")}, {0, "|"}, {0, listValue("ABI")},
                    {1, listValue("CAB")}, {1, listValue("CIN")}, {1, listValue("IBAN")}, {1, listValue("BIC")},
                    {1, listValue("CODICE")}});
    };
    return runListPrint(p);
}

} // namespace masters
