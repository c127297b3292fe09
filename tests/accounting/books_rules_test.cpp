// Two rules of the check of the books over folders that keep them and
// folders that break them: the VAT the registers list on the VAT account,
// the deductible part alone under causal "05"; and an electronic invoice's
// total, an invoice changed after its export told apart from a file that
// does not add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "documents/books_folder_fixture.hpp"
#include "support/books_check.hpp"

namespace {

using base::Date;

class BooksRuleFoldersTest : public BooksFolderTest {
protected:
    // What the check finds, in order.
    static std::vector<std::string> found() {
        std::vector<std::string> f = testsupport::allFindings();
        std::sort(f.begin(), f.end());
        return f;
    }

    // An entry keyed by hand, 2026/000001 of protocol 000001 and causal
    // `causal`: the supplier credited 146.40 for goods of 100.00 at 22 %
    // (22.00) and of 20.00 at code N50 (22 %, half of it not deductible:
    // 4.40); the VAT account debited `onVatAccount`, a cost account the rest.
    void keyedEntry(const char* causal, double onVatAccount) {
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "N50"}, {"ALI_IVA", 22}, {"INDETRA", 50}}});
        makeTable("Q_CAUCON", {{{"COD_CAU", causal}, {"TIPO", "P"}, {"CODICE", "IVAACQ"}}});
        makeTable("Q_IVA", {{{"ANN_IVA", "2026"}, {"NUM_IVA", "000001"}, {"COD_CAU", causal}, {"PROTIVA", "000001"},
                             {"DAT_IVA", Date::fromYmd(2026, 11, 30)}}});
        const auto row = [](int item, const char* tipo, const char* codice, double importo, double imposta = 0,
                            const char* aliquot = "") {
            return Row{{"ANN_IVA", "2026"},  {"NUM_IVA", "000001"},          {"ITEM", item},
                       {"TIPO", tipo},       {"CODICE", codice},             {"SEGNO", item == 1 ? "A" : "D"},
                       {"IMPORTO", importo}, {"IMPOSTA", imposta},           {"ALIQUOT", aliquot}};
        };
        makeTable("Q_MOVIVA", {row(1, "F", "FOR1", 146.40), row(2, "P", "MERCI", 100, 22, "22 "),
                               row(3, "P", "MERCI", 20, 4.40, "N50"), row(4, "P", "IVAACQ", onVatAccount),
                               row(5, "P", "IVAINDET", 26.40 - onVatAccount)});
    }

    // Invoice 2026/000001 of progressive 00001 storing `taxable` + 22 %, its
    // file in FATT_PA stating `total` of one summary at 22 % (100.00 and
    // 22.00).
    void exportedInvoice(double taxable, const std::string& total) {
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}});
        const double vat = base::Round(taxable * 0.22, 2);
        makeTable("Q_FATTUR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"DAT_FAT", Date::fromYmd(2026, 11, 30)},
                                {"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_VEN", "VE"}, {"IMPORTO", taxable},
                                {"IVA", vat}, {"PA_NUM", "00001"}}});
        makeTable("Q_RIFATT", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                                {"QUANTIT", 1}, {"PREZZO", taxable}, {"COD_IVA", "22 "}}});
        makeTable("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                {"CODICE", "CLI1"}, {"IMPO", taxable + vat}}});
        std::filesystem::create_directory("FATT_PA");
        std::ofstream("FATT_PA/IT01234567890_00001.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?><p:FatturaElettronica><FatturaElettronicaBody><DatiGenerali>"
               "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Data>2026-11-30</Data>"
               "<Numero>2026000001</Numero><ImportoTotaleDocumento>"
            << total
            << "</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi><DatiRiepilogo>"
               "<AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>100.00</ImponibileImporto><Imposta>22.00"
               "</Imposta></DatiRiepilogo></DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>";
    }
};

// Under causal "05" the entry screen neither computes the VAT of a code with
// a non-deductible share nor carries it to the VAT account: the clerk posts
// it as a cost. Any other causal carries all the registers' VAT there.
TEST_F(BooksRuleFoldersTest, TheVatAccountHoldsTheDeductibleVatOfACausal05Entry) {
    const struct Case {
        const char* name;
        const char* causal;
        double onVatAccount;
        std::vector<std::string> found;
    } cases[] = {
        {"causal 05, the non-deductible VAT posted as a cost", "05", 22, {}},
        {"causal 05, the non-deductible VAT on the VAT account", "05", 26.40,
         {"registrazione 2026000001: registro IVA per -26.40 (22 -22.00, N50 -4.40), detraibile -22.00, ma il conto "
          "IVA IVAACQ per -26.40"}},
        {"causal 03, the VAT of code N50 kept off the VAT account", "03", 22,
         {"registrazione 2026000001: registro IVA per -26.40 (22 -22.00, N50 -4.40) ma il conto IVA IVAACQ per "
          "-22.00"}},
        {"causal 03, all the VAT on the VAT account", "03", 26.40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        keyedEntry(c.causal, c.onVatAccount);
        EXPECT_EQ(found(), c.found);
    }
    emptyFolder();
}

// The export writes the invoice as it stands and marks it with its PA_NUM;
// the invoice screen lets the clerk change it afterwards. A file that adds up
// to another total than the invoice's is that change, found as such unless
// the test's clerk chose it; one that does not add up is found in every test.
TEST_F(BooksRuleFoldersTest, AnInvoiceChangedAfterItsExportIsToldApartFromAFileThatDoesNotAddUp) {
    emptyFolder();
    exportedInvoice(100, "122.00");
    EXPECT_EQ(found(), std::vector<std::string>{});

    // Raised to 200.00 after the export.
    emptyFolder();
    exportedInvoice(200, "122.00");
    EXPECT_EQ(found(), std::vector<std::string>{"fattura elettronica IT01234567890_00001.xml: la fattura 2026000001 "
                                                "e' stata cambiata dopo l'esportazione (il file da' 122.00, la "
                                                "fattura 244.00)"});
    testsupport::allowChangesAfterExport();
    EXPECT_EQ(found(), std::vector<std::string>{});

    // A file whose summaries give 122.00 stating 120.00: the export's own
    // fault, not a change.
    emptyFolder();
    exportedInvoice(100, "120.00");
    EXPECT_EQ(found(), std::vector<std::string>{"fattura elettronica IT01234567890_00001.xml: totale 120.00 ma la "
                                                "fattura 2026000001 da' 122.00"});
    emptyFolder();
}

} // namespace
