#include "sales/profiles.hpp"

#include "documents/totals.hpp"

namespace sales {

const documents::DocumentProfile& invoiceProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d;
        d.program = "pr41_new";
        d.header = "Q_FATTUR";
        d.rows = "Q_RIFATT";
        d.yearField = "ANNOFAT";
        d.numberField = "NUM_FAT";
        d.dateField = "DAT_FAT";
        d.zz = "4";
        d.sharedCounter = "Q_FATACC";
        d.sharedYearField = "ANNOFAC";
        d.sharedNumberField = "NUM_FAC";
        d.screenTotals = &documents::kInvoiceScreenTotals;
        d.band = documents::TotalsBand::Invoice;
        d.rowAccounting = true;
        d.completeArticleAfterF2 = false;
        d.commentRowVat = true;
        d.postsOnlyWithMagasn = true;
        return d;
    }();
    return p;
}

const documents::DocumentProfile& transportProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d;
        d.program = "pr42";
        d.header = "Q_BOLLE";
        d.rows = "Q_RIBOLL";
        d.yearField = "ANNOBOL";
        d.numberField = "NUM_BOL";
        d.dateField = "DAT_BOL";
        d.zz = "1";
        d.screenTotals = &documents::kTransportScreenTotals;
        d.band = documents::TotalsBand::Transport;
        return d;
    }();
    return p;
}

const documents::DocumentProfile& tillReceiptProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d;
        d.program = "pr49s";
        d.header = "SCONTRI";
        d.rows = "SCONTRI";
        d.yearField = "ANNOSCO";
        d.numberField = "NUM_SCO";
        d.dateField = "DAT_SCO";
        d.zz = "5";
        d.headerless = true;
        d.numberedInSeries = false;
        d.movesAtListPrice = true;
        return d;
    }();
    return p;
}

} // namespace sales
