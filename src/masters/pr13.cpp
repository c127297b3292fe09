// The payment-terms table Q_TABE02 (pr13) and its list.
#include "masters/tables.hpp"

namespace masters {

// Builds the payment-terms form and its list, each as a profile passed to a shared runner. The
// form's inputs are assembled in screen order: a fixed group first, then runs of numbered fields
// appended by loops. The list is reached through the form profile or directly through pr13_st, and
// prints one bar line per record.
TableProfile paymentProfile() {
    using K = RecordInput::Kind;
    using In = RecordInput;
    TableProfile p = TableProfile::of("pr13", "Q_TABE02", "COD_PAG", "Tabella Tipo Pagamento", 22, 58, "pr13",
                                      "Tabella Tipo Pagamento", "Codice Pagamento", 18, "COD_PAG : ");
    p.listPrint = pr13_st;
    // DATA_FB has no input on this form, so a new record's value comes from here; the list still
    // prints it.
    p.defaults = {{"PART", "D"}, {"DATA_FB", "D"}, {"POSTSN", "N"}};
    p.inputs = {
        In::at(4, "Descrizione", 18, "DES_PAG", "@K").required(),
        In::at(6, "Tipo pagamento", 18, "TIPOP", "!")
            .list({" <TIPO PAGAM> ", "R RICEV. BANC.", "B BONIFICO    ", "D RIM. DIRETTA", "C CONTRASSEGNO"}),
        In::at(8, "Numero di rimesse", 18, "NRIM", "@K 9", K::Spin).under(6).text("(1 - 5)"),
        In::at(10, "Scadenze", 18, "GG1", "@K 9999", K::Number),
    };
    // GG1 already stands last in the vector, and these unlabelled inputs follow it with column 0
    // and a gap of 2. Pushing anything in between would break the row. The five fields match the
    // limit of 5 shown beside NRIM.
    for (const char* f : {"GG2", "GG3", "GG4", "GG5"}) p.inputs.push_back(In::at(10, "", 0, f, "@K 9999", K::Number).next(2));
    p.inputs.push_back(In::at(12, "Aggiunta Giorni", 18, "GV1", "@K 9999", K::Number));
    for (const char* f : {"GV2", "GV3", "GV4", "GV5"}) p.inputs.push_back(In::at(12, "", 0, f, "@K 9999", K::Number).next(2));
    p.inputs.push_back(In::at(14, "Data Fat/Fine Mese", 18, "PART", "!").list({"Data Fatt.", "Fine Mese "}));
    p.inputs.push_back(In::at(16, "Mesi Posticipo", 18, "POSTSN", "!").list({"S", "N"}));
    p.inputs.push_back(In::at(16, "Mesi", 28, "MESEES1", "@K 99", K::Number));
    for (const char* f : {"MESEES2", "MESEES3"}) p.inputs.push_back(In::at(16, "", 0, f, "@K 99", K::Number).next(2));
    return p;
}

bool pr13() { return runMasterTable(paymentProfile()); }

bool pr13_st() {
    ListProfile p = ListProfile::of("pr13_st", "COD_PAG", "Stampa Tabelle Pagamenti", 10, 42, "Dal codice", "Al codice",
                                    std::string(10, ' ') + "Tabella Tipo Pagamento");
    p.helpKey = "Pr13";
    p.info = "Stampa Tabelle Pagamenti";
    p.buttons = {"esci", "ok"};
    p.htmlTitle = "Tabella Pagamenti";
    // Fields and headings pair up by position, so both lists must keep the same length and order.
    p.htmlFields = {"cod_pag", "des_pag"};
    p.htmlHeads = {"Codice", "Descrizione"};
    p.pageBlanks = 51;
    p.rule = 81;
    p.headingOnce = true;
    // The order of the names is the order of the printed columns. The GV fields and POSTSN are
    // edited on the form but not printed.
    p.line = [] {
        std::vector<std::string> v;
        for (const char* f : {"COD_PAG", "DES_PAG", "TIPOP", "PART", "NRIM", "GG1", "GG2", "GG3", "GG4", "GG5",
                              "DATA_FB", "MESEES1", "MESEES2", "MESEES3"})
            v.push_back(listValue(f));
        barLine(v, false);
    };
    return runListPrint(p);
}

} // namespace masters
