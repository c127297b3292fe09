// The agents' collections: invoices paid by direct remittance grouped by
// agent, with what the schedule rows that name them collected.
#include "stats/pr48_inca.hpp"
#include "stats/report.hpp"
#include "stats_fixture.hpp"

using namespace event;

namespace {

// Remakes the payment, invoice, VAT, invoice row and schedule tables on top of the StatsTest world
// and checks the printed list of collections per agent. SetUp must call the base first, since the
// agents and the customer come from there, and then put its own rows in place of the base's. The
// tests fill a CollectionFilter and go through printed(), or drive the form by keys, and read the
// same print file afterwards.
class CollectionsTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        makeTable("Q_TABE02", {{{"COD_PAG", "RD "}, {"DES_PAG", "Rimessa diretta"}, {"TIPOP", "D"}},
                               {{"COD_PAG", "RB "}, {"DES_PAG", "Ricevuta bancaria"}, {"TIPOP", "R"}}});
        // The amounts are passed in rather than worked out here, so each IMPORTO and IVA must
        // agree with the invoice's row in Q_RIFATT below: 100 at 22 % gives 22, and 7 under E10
        // gives 0.
        const auto invoice = [](const char* year, const char* num, base::Date d, const char* pag, const char* age,
                                double importo, double iva) {
            return Row{{"ANNOFAT", year}, {"NUM_FAT", num}, {"DAT_FAT", d}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                       {"RAG_SOC", "Rossi Mario Ferramenta e Colori"}, {"COD_PAG", pag}, {"COD_AGE", age},
                       {"IMPORTO", importo}, {"IVA", iva}};
        };
        const base::Date d = day(), later = base::Date::fromYmd(2026, 12, 20);
        makeTable("Q_FATTUR", {invoice("2026", "000001", d, "RD ", "A01", 100, 22),
                               invoice("2026", "000002", d, "RB ", "A01", 500, 110),   // not direct
                               invoice("2025", "000090", d, "RD ", "A02", 50, 11),     // the year before
                               invoice("2026", "000003", d, "RD ", "A09", 10, 2.2),    // a removed agent
                               invoice("2026", "000004", d, "RD ", "", 1000, 220),
                               invoice("2026", "000005", later, "RD ", "A01", 7, 0)});
        // Each invoice's one row giving its amounts, and the due rows its
        // save makes, beside the payments' rows.
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}, {"DES_IVA", "Iva 22%"}},
                               {{"COD_IVA", "E10"}, {"ALI_IVA", 0}, {"DES_IVA", "Esente art. 10"}}});
        const auto row = [](const char* year, const char* num, double amount, const char* iva) {
            return Row{{"ANNOFAT", year}, {"NUM_FAT", num}, {"ITEM", 1}, {"COD_ART", "VITE"}, {"QUANTIT", 1},
                       {"PREZZO", amount}, {"COD_IVA", iva}};
        };
        makeTable("Q_RIFATT", {row("2026", "000001", 100, "22 "), row("2026", "000002", 500, "22 "),
                               row("2025", "000090", 50, "22 "), row("2026", "000003", 10, "22 "),
                               row("2026", "000004", 1000, "22 "), row("2026", "000005", 7, "E10")});
        // The first word is padded to eight characters, so "in FT/" starts at the same place in
        // each row, followed by number and year. Invoice 000001 is named twice, 60 + 40 = 100
        // against its 122. "Rata 1" names no invoice.
        makeTable("Q_SCARIG", {{{"DESCRIZ", "Pagato  in FT/000001/2026"}, {"IMPO", 60}},
                               {{"DESCRIZ", "Acconto in FT/000001/2026"}, {"IMPO", 40}},
                               {{"DESCRIZ", "Saldo   in FT/000090/2025"}, {"IMPO", 100}},
                               {{"DESCRIZ", "Rata 1"}, {"IMPO", 1000}}});
        // Settled again because the invoices and their rows were replaced after the base's own
        // call; it has to follow the last makeTable.
        testsupport::settleDocuments();
    }
    std::string printed(const stats::CollectionFilter& f) {
        // An ASSERT would not compile in a function that returns a value, so a failed choice is
        // recorded and the print still runs.
        EXPECT_TRUE(stats::choosePrinter());
        stats::printCollections(f);
        table::closeAll();
        return printFile();
    }
};

TEST_F(CollectionsTest, EveryAgentThenTheRemovedOnesThenTheInvoicesWithoutAgent) {
    stats::CollectionFilter f;
    // A period of one day leaves out 000005, dated the 20th, and keeps 000090 of 2025, since its
    // date counts and not its year.
    f.data_da = f.data_a = day();
    EXPECT_EQ(printed(f), expectedPrint("pr48_inca.txt"));
}

TEST_F(CollectionsTest, OneAgentByTheFormAndAnUnknownCode) {
    keys({K_PGDN, K_ESC});
    macro::callFunction("pr48_inca");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    std::string out = printFile();
    EXPECT_NE(out.find("A01 - Neri Luca"), std::string::npos);

    stats::CollectionFilter f;
    f.data_da = f.data_a = day();
    f.cod_age = "A02";
    out = printed(f);
    EXPECT_NE(out.find("A02 - Gialli Anna"), std::string::npos);
    // This holds only if each print replaces the previous one, as the form's run above left A01 in
    // the same file.
    EXPECT_EQ(out.find("A01"), std::string::npos);
    // One invoice of 50 + 11 = 61; both figures are 61,00 although the schedule row naming it
    // carries 100.
    EXPECT_NE(out.find("TOT. GENERALE   1" + sp(22) + "         61,00          61,00"), std::string::npos) << out;
    f.cod_age = "ZZZ";
    out = printed(f);
    EXPECT_NE(out.find(std::string(68, '=') + "\r\nTOT. GENERALE   0"), std::string::npos) << out;
}

} // namespace
