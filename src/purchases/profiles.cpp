/*
 * Holds the two fixed descriptions that steer the shared document code for purchase invoices: the
 * profile and the schedule kind. Both are built at the first call and given out by const
 * reference, so their addresses can be kept, as the screen does. The screen and its companion
 * routines read the same objects, so a change here reaches both.
 */
#include "purchases/profiles.hpp"

#include "documents/totals.hpp"

namespace purchases {

const documents::DocumentProfile& purchaseInvoiceProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d;
        d.program = "PR59";
        d.header = "Q_FTACQ";
        d.rows = "Q_RIACQ";
        d.yearField = "ANNOACQ";
        d.numberField = "NUM_ACQ";
        d.dateField = "DAT_FAT";
        d.zz = "9";
        d.numberedInSeries = false;
        d.typedPastEndFollows = true;
        d.screenTotals = &documents::kPurchaseScreenTotals;
        d.band = documents::TotalsBand::Purchase;
        d.completeArticleAfterF2 = false;
        d.pricing = documents::RowPricing::Purchase;
        d.minimumCheck = false;
        // With this set, an invoice whose MAGASN is "N" or blank moves no stock.
        d.postsOnlyWithMagasn = true;
        d.orders = {"ORDFOR", "ORDRIG", "ANNOFOR", "ORDFOR", "DAT_ORD", "F"};
        d.wizard.prefix = "PR59";
        // The two names of a pair are equal except for BANAPPO, which is paired with BANCA.
        d.wizard.customerFields = {{"TIPO", "TIPO"},         {"CODICE", "CODICE"},   {"RAG_SOC", "RAG_SOC"},
                                   {"COD_AGE", "COD_AGE"},   {"COD_VAL", "COD_VAL"}, {"COD_PAG", "COD_PAG"},
                                   {"COD_CCP", "COD_CCP"},   {"BANAPPO", "BANCA"},   {"CODICEST", "CODICEST"},
                                   {"SPESETR", "SPESETR"},   {"ESE", "ESE"},         {"ESE1", "ESE1"},
                                   {"ESE2", "ESE2"},         {"ESE3", "ESE3"}};
        d.wizard.partyLabel = "Fornitore";
        d.wizard.partyStep = "1) Scelta del Fornitore;";
        d.wizard.partyMissing = "Fornitore inesistente.";
        d.wizard.orderComment = "Ord.forn ";
        d.wizard.orderDateSlashed = true;
        d.wizard.rateFromOrder = true;
        d.copy = {"annoacq", "Duplica Fattura", "Vuoi duplicare la fattura n. "};
        return d;
    }();
    return p;
}

const documents::ScheduleKind& purchaseSchedule() {
    // Filled by position, so the values must follow the order of the struct's members.
    static const documents::ScheduleKind k{"Q_SCAFOR", "FA", &documents::kPurchaseScheduleTotals, false, "viscad_a"};
    return k;
}

} // namespace purchases
