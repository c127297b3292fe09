#include "sales/profiles.hpp"

#include "documents/totals.hpp"

namespace sales {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The customer's shipping and payment data, as the transport documents and
// the accompanying invoices take it.
Fields shippingFields(bool currency) {
    Fields f{{"CODICE", "CODICE"},   {"RAG_SOC", "RAG_SOC"}, {"CODICEST", "CODICEST"}, {"SPESETR", "SPESETR"},
             {"DESTINA", "DESTINA"}, {"DESINDI", "DESINDI"}, {"COD_AGE", "COD_AGE"},   {"DESLOCA", "DESLOCA"},
             {"DESPROV", "DESPROV"}, {"COD_VET", "COD_VET"}, {"VETTORE", "VETTORE"},   {"VETTOR2", "VETTOR2"},
             {"VETTOR3", "VETTOR3"}, {"RESA", "RESA"}};
    if (currency) f.emplace_back("COD_VAL", "COD_VAL");
    f.emplace_back("COD_PAG", "COD_PAG");
    return f;
}

const Fields kExemption{{"ESE", "ESE"}, {"ESE1", "ESE1"}, {"ESE2", "ESE2"}, {"ESE3", "ESE3"}};

Fields withExemption(Fields f) {
    f.insert(f.end(), kExemption.begin(), kExemption.end());
    return f;
}

// A kind's tables, key and date fields and movement kind.
documents::DocumentProfile kind(const char* program, const char* header, const char* rows, const char* year,
                                const char* number, const char* date, const char* zz) {
    documents::DocumentProfile d;
    d.program = program;
    d.header = header;
    d.rows = rows;
    d.yearField = year;
    d.numberField = number;
    d.dateField = date;
    d.zz = zz;
    return d;
}

} // namespace

const documents::DocumentProfile& invoiceProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d = kind("pr41_new", "Q_FATTUR", "Q_RIFATT", "ANNOFAT", "NUM_FAT", "DAT_FAT", "4");
        d.sharedCounter = "Q_FATACC";
        d.sharedYearField = "ANNOFAC";
        d.sharedNumberField = "NUM_FAC";
        d.screenTotals = &documents::kDocumentAmounts;
        d.band = documents::TotalsBand::Invoice;
        d.rowAccounting = true;
        d.completeArticleAfterF2 = false;
        d.commentRowVat = true;
        d.postsOnlyWithMagasn = true;
        d.wizard.prefix = "PR41";
        d.wizard.customerFields = withExemption({{"TIPO", "TIPO"},
                                                 {"CODICE", "CODICE"},
                                                 {"RAG_SOC", "RAG_SOC"},
                                                 {"CODICEST", "CODICEST"},
                                                 {"SPESETR", "SPESETR"},
                                                 {"COD_AGE", "COD_AGE"},
                                                 {"COD_VAL", "COD_VAL"},
                                                 {"COD_PAG", "COD_PAG"},
                                                 {"COD_CCP", "COD_CCP"},
                                                 {"BANAPPO", "BANCA"}});
        d.copy = {"annofat", "Duplica Fattura", "Vuoi duplicare la fattura n. "};
        return d;
    }();
    return p;
}

const documents::DocumentProfile& transportProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d = kind("pr42", "Q_BOLLE", "Q_RIBOLL", "ANNOBOL", "NUM_BOL", "DAT_BOL", "1");
        d.screenTotals = &documents::kTransportScreenTotals;
        d.band = documents::TotalsBand::Transport;
        d.wizard.prefix = "PR42";
        d.wizard.customerFields = shippingFields(true);
        d.wizard.sourceTrimmed = false;
        d.numberedInSeries = false;  // one sequence a year, whatever the invoices' series
        return d;
    }();
    return p;
}

const documents::DocumentProfile& accompanyingProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d = kind("PR46", "Q_FATACC", "Q_RIFFAC", "ANNOFAC", "NUM_FAC", "DAT_FAC", "2");
        d.sharedCounter = "Q_FATTUR";
        d.sharedYearField = "ANNOFAT";
        d.sharedNumberField = "NUM_FAT";
        // The strip rounds as the stored IMPORTO and IVA do (the schedule's
        // totals), so what the screen shows is what is stored.
        d.screenTotals = &documents::kDocumentAmounts;
        d.band = documents::TotalsBand::Purchase;
        d.causalTextField = "CAUSALE";
        d.shippingBlock = true;
        d.wizard.prefix = "PR46";
        d.wizard.customerFields = shippingFields(false);
        d.copy = {"annofac", "Duplica Fattura", "Vuoi duplicare la fattura n. "};
        return d;
    }();
    return p;
}

const documents::DocumentProfile& receiptProfile() {
    static const documents::DocumentProfile p = [] {
        documents::DocumentProfile d = kind("PR49", "Q_RICEVU", "Q_RIRICE", "ANNORIC", "NUM_RIC", "DAT_RIC", "3");
        d.screenTotals = &documents::kReceiptTotals;  // the stored IMPORTO's rounding
        d.band = documents::TotalsBand::Receipt;
        d.numberedInSeries = false;     // one sequence a year, no series
        d.typedPastEndFollows = true;   // a number past every key becomes the year's next
        d.rowPricesWithVat = true;
        d.minimumCheck = false;
        d.wizard.prefix = "PR49";
        d.wizard.customerFields = withExemption({{"CODICE", "CODICE"},
                                                 {"RAG_SOC", "RAG_SOC"},
                                                 {"COD_AGE", "COD_AGE"},
                                                 {"COD_PAG", "COD_PAG"},
                                                 {"COD_CCP", "COD_CCP"},
                                                 {"BANAPPO", "BANCA"}});
        d.wizard.pricesWithVat = true;
        d.copy = {"annoric", "Duplica Ricevuta", "Vuoi duplicare la Ricevuta n. "};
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
