// The VAT-code table Q_TABE03 (pr12) and its list.
#include "masters/tables.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"

namespace masters {


// Describes the VAT-code table twice, once for its edit form and once for its printed list, and
// hands each description to a shared runner. The form profile carries pr12_st as its list entry,
// which ties the two together. Both profiles are built afresh on every call, so nothing set in one
// run carries over to the next.
TableProfile vatProfile() {
    using K = RecordInput::Kind;
    TableProfile p;
    p.program = "pr12";
    p.table = "Q_TABE03";
    p.keyField = "COD_IVA";
    p.title = "- Tabella Aliquote IVA";
    p.rows = 15;
    p.cols = 56;
    p.helpKey = "pr12";
    p.info = "Aliquote IVA e Esenzioni";
    p.keyLabel = "Codice Aliquota";
    p.keyLabelCol = 16;
    p.listPrint = pr12_st;
    p.logKey = "COD_IVA: ";
    p.deleteLog = "Canc. COD_IVA: ";
    p.defaults = {{"ESENTE", "N"}};
    // The ALI_IVA picture stops at 99.99, while INDETRA has a third integer digit so that 100.00
    // can be typed.
    p.inputs = {
        RecordInput::at(4, "Descrizione", 16, "DES_IVA"),
        RecordInput::at(6, "Aliquota", 16, "ALI_IVA", "@K 99.99", K::Number).positive(),
        RecordInput::at(8, "Indetraibilita' %", 16, "INDETRA", "@K 999.99", K::Number).positive().percentage(),
        RecordInput::at(10, "Esente", 16, "ESENTE", "@!").list({"S", "N"}),
    };
    return p;
}

ListProfile vatListProfile() {
    ListProfile p;
    p.program = "pr12_st";
    p.keyField = "COD_IVA";
    p.var1 = "cod_iva1";
    p.var2 = "cod_iva2";
    p.title = "Stampa Aliquote iva";
    p.helpKey = "Pr12";
    p.info = "Stampa Aliquote Iva";
    p.label1 = "Dall'aliquota";
    p.label2 = "All'aliquota";
    // The text refers to the variables named in var1 and var2, so the names must change together.
    // Both ends are included: 04 to 10 keeps 04 and 10.
    p.filterText = "m->cod_iva1 <= cod_iva .and. m->cod_iva2 >= cod_iva";
    p.htmlTitle = "Tabella Iva";
    p.htmlFields = {"cod_iva", "des_iva", "ali_iva", "indetra", "esente"};
    p.htmlHeads = {"Codice", "Descrizione", "Aliquota", "Indetraibile", "Esente"};
    p.heading = std::string(10, ' ') + "Aliquote i.v.a.";
    // Reads the record that is current when the line is printed, so the table must still be
    // selected then.
    p.line = [] {
        barLine({listValue("COD_IVA"), listValue("DES_IVA"),
                 base::Transform(table::current()->fieldGet("ALI_IVA"), "99.99"), listValue("ALLECLI"),
                 listValue("ALLEFOR"), listValue("INDETRA"), listValue("ESENTE")},
                true);
    };
    return p;
}

bool pr12() { return runMasterTable(vatProfile()); }
bool pr12_st() { return runListPrint(vatListProfile()); }

} // namespace masters
