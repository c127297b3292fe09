/*
 * Builds the three document profiles the engine works from and hands each out by const reference.
 * The quote sets its fields one by one, while the two order profiles start from a shared builder
 * that holds what they have in common. A field that is not assigned here keeps its default from
 * DocumentProfile, so a changed default there reaches these documents too.
 */
#include "orders/profiles.hpp"

#include "documents/totals.hpp"

namespace orders {

const documents::DocumentProfile& quoteProfile() {
    // Built by the lambda on the first call and never changed afterwards, so callers may keep the
    // reference.
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d;
        d.program = "PR61";
        d.header = "Q_PREV";
        d.rows = "Q_RIPRE";
        d.yearField = "ANNOPRE";
        d.numberField = "NUM_PRE";
        d.dateField = "DAT_PRE";
        d.zz = "6";
        d.warehouseField = "COD_MAG";
        d.numberedInSeries = false;
        d.typedPastEndFollows = true;
        d.screenTotals = &documents::kQuoteScreenTotals;
        d.band = documents::TotalsBand::Transport;
        d.rowPartyType = "C";
        d.rowUnitKept = true;
        d.minimumCheck = false;
        d.rowTypeRefusedOnEsc = true;
        d.postsOnlyWithMagasn = true;
        d.wizard.other = documents::DocumentProfile::Wizard::Other::Invoices;
        d.wizard.sourceComments = false;
        d.wizard.prefix = "PR61";
        d.wizard.customerFields = {{"TIPO", "TIPO"}, {"CODICE", "CODICE"}, {"RAG_SOC", "RAG_SOC"}, {"COD_PAG", "COD_PAG"}};
        d.copy = {"annopre", "Duplica Preventivo", "Vuoi duplicare il preventivo/Proforma n. "};
        return d;
    }();
    return p;
}

namespace {

documents::DocumentProfile orderProfile(const char* program, const char* header, const char* rows,
                                        const char* yearField, const char* numberField) {
    documents::DocumentProfile d;
    d.program = program;
    d.header = header;
    d.rows = rows;
    d.yearField = yearField;
    d.numberField = numberField;
    d.dateField = "DAT_ORD";
    d.zz.clear();
    // Emptied outright, so that the orders name no warehouse field whatever the default is.
    d.warehouseField.clear();
    d.numberedInSeries = false;
    d.rowUnitKept = true;
    d.minimumCheck = false;
    return d;
}

} // namespace

const documents::DocumentProfile& customerOrderProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d = orderProfile("PR63", "Q_ORDINI", "Q_RIORD", "ANNOORD", "ORDINE");
        // Set on this copy after the shared builder, so the supplier order keeps the default.
        d.typedPastEndFollows = true;
        return d;
    }();
    return p;
}

const documents::DocumentProfile& supplierOrderProfile() {
    // ORDFOR is both the header table and the name of its number field.
    static const documents::DocumentProfile p = orderProfile("PR94", "ORDFOR", "ORDRIG", "ANNOFOR", "ORDFOR");
    return p;
}

} // namespace orders
