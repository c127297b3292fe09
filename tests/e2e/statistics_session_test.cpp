// Sessions of the real program under a virtual X display through the sales
// statistics, one per menu entry: documents of the day put in the tables
// first, then Vendite > Statistiche > the entry, the print with the form's
// defaults into the user's print file (handed to the opener), Esc.
#include "e2e/session.hpp"
#include "support/books_check.hpp"

using namespace e2e;

namespace {

// Each test calls install() first, then run(), which fills the tables before the program starts,
// drives one menu entry and returns the printed text. Each test gets its own fixture rows, so a
// total in the print comes from the single document of its kind.
class StatisticsSession : public SessionTest {
protected:
    // The fixture: a customer, a supplier, an article and one document of
    // each kind that the entries list, dated on the working date.
    void fill() {
        using base::Value;
        // Taken once, so that all the documents of one fill() bear the same date.
        const Value today(base::Date::today());
        inData([&] {
            appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}}, true);
            appendRow("Q_TABE03", {{"COD_IVA", Value("22 ")}, {"ALI_IVA", Value(22)}});
            // Customers and suppliers share this table and are told apart by TIPO. The kind and
            // code passed to document() below must match one of these two rows, since the tests
            // look for the name beside the code.
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
            appendRow("Q_CLIENT", {{"TIPO", Value("F")}, {"CODICE", Value("FERRO")}, {"RAG_SOC", Value("Ferro Spa")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite")}, {"PROVVI", Value(5)}});
            // y, n and d are the names of the year, number and date fields, which differ from
            // table to table. The head and its row get the same year and number, and that pair
            // ties them together.
            const auto document = [&](const char* head, const char* rows, const char* y, const char* n, const char* d,
                                      const char* tipo, const char* codice) {
                Fields h{{y, Value("2026")}, {n, Value("000007")}, {d, today}, {"TIPO", Value(tipo)},
                         {"CODICE", Value(codice)}};
                // Only the two invoice heads carry a payment code and totals. They agree with the
                // row: 4 pieces at 25 make 100, and 22% of that is 22.
                if (std::string(head) == "Q_FATTUR" || std::string(head) == "Q_FTACQ")
                    h.insert(h.end(), {{"COD_PAG", Value("RD ")}, {"IMPORTO", Value(100)}, {"IVA", Value(22)}});
                appendRow(head, h);
                Fields r{{y, Value("2026")}, {n, Value("000007")}, {"ITEM", Value(1)}, {"TIPOREG", Value("A")},
                         {"COD_ART", Value("VITE")}, {"QUANTIT", Value(4)}, {"PREZZO", Value(25)},
                         {"COD_IVA", Value("22 ")}};
                // An order's row as typed in: all of it still to deliver.
                if (std::string(rows) == "Q_RIORD" || std::string(rows) == "ORDRIG")
                    r.emplace_back("QTAORD", Value(4));
                appendRow(rows, r);
            };
            document("Q_FATTUR", "Q_RIFATT", "ANNOFAT", "NUM_FAT", "DAT_FAT", "C", "ROSSI");
            document("Q_FTACQ", "Q_RIACQ", "ANNOACQ", "NUM_ACQ", "DAT_FAT", "F", "FERRO");
            document("Q_BOLLE", "Q_RIBOLL", "ANNOBOL", "NUM_BOL", "DAT_BOL", "C", "ROSSI");
            document("Q_PREV", "Q_RIPRE", "ANNOPRE", "NUM_PRE", "DAT_PRE", "C", "ROSSI");
            document("Q_ORDINI", "Q_RIORD", "ANNOORD", "ORDINE", "DAT_ORD", "C", "ROSSI");
            // ORDFOR is both the table and its number field, so the name stands here twice on
            // purpose.
            document("ORDFOR", "ORDRIG", "ANNOFOR", "ORDFOR", "DAT_ORD", "F", "FERRO");
            appendRow("Q_TABE02", {{"COD_PAG", Value("RD ")}, {"DES_PAG", Value("Rimessa diretta")},
                                   {"TIPOP", Value("D")}});
            // The invoices' due rows, as their saves make them.
            indexTables();
            testsupport::settleDocuments();
        });
    }

    // The entry at `index` of Vendite > Statistiche opened.
    void open(int index, const std::string& title, const std::string& shot) {
        keys({"alt+v", "t"});
        // The index is the number of Down presses: 0 takes the entry selected when the menu opens,
        // 11 goes down eleven times. An entry added to the menu above shifts the indexes the tests
        // pass. It must not be negative, as the cast would turn it into a huge count.
        std::vector<std::string> k(static_cast<std::size_t>(index), "Down");
        k.push_back("Return");
        keys(k);
        EXPECT_TRUE(window(title)) << title << " not shown: " << titles();
        screenshot("e2e_" + shot + ".png");
    }

    // The entry at `index` of Vendite > Statistiche printed with the form's
    // defaults; the print file as written.
    std::string run(int index, const std::string& title, const std::string& shot) {
        fill();
        // Declared here so that the folder lasts until quit() has ended the program, which may
        // call the script in it at any time before.
        testsupport::TempDir bin;
        const std::string opened = (bin / "opened.txt").string();
        // The script appends its arguments to opened.txt, so that file does not exist until the
        // program calls the opener.
        testsupport::writeFile(bin / "xdg-open", "#!/bin/sh\necho \"$@\" >> '" + opened + "'\n");
        // Without the execute permission the search along PATH would pass over the script.
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // The script's folder goes first in PATH, so it is found ahead of an installed xdg-open;
        // the rest is kept for the other commands.
        start("e2e_" + shot + ".log",
              {"PATH=" + bin.str() + ":" + (path ? path : "/usr/bin:/bin"), "XDG_CURRENT_DESKTOP=GNOME"});
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string. After a failure the steps below still run.
        EXPECT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
        open(index, title, shot);
        keys({"Next"});
        // The print runs in another process, so the call of the opener is the sign that it has got
        // that far; Esc is sent only after it.
        EXPECT_TRUE(eventually([&] { return fs::exists(opened); })) << "the print file was not opened: " << titles();
        EXPECT_TRUE(window(title)) << titles();
        keys({"Escape"});
        EXPECT_TRUE(gone(title)) << titles();
        EXPECT_NO_FATAL_FAILURE(quit());
        return testsupport::readFile(data_.path() / "FILE000.TXT");
    }
};

// The start of a document's line in the prints, with the year and number written by fill(). Change
// them there and here together.
const std::string kLine = "2026 000007 " + base::Dtoc(base::Date::today()) + " ";

} // namespace

TEST_F(StatisticsSession, SalesStatisticsOfInvoices) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(0, "Statistica Venduto", "stats_pr48");
    // ROSSI takes 5 of the code's 8 columns; three blanks fill it and one more parts it from the
    // name, hence the four spaces.
    EXPECT_NE(file.find("FT    " + kLine + "C ROSSI    Rossi Srl"), std::string::npos) << file;
    EXPECT_NE(file.find("Imponibile :        100,00    Iva :         22,00    Fatturato :        122,00"),
              std::string::npos) << file;
}

TEST_F(StatisticsSession, PurchaseStatistics) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(1, "Statistica Acquisti", "stats_pr480");
    EXPECT_NE(file.find("FT    " + kLine + "F FERRO    Ferro Spa"), std::string::npos) << file;
    // The purchase total includes the tax: 100 plus 22.
    EXPECT_NE(file.find("Acquistato :        122,00"), std::string::npos) << file;
}

TEST_F(StatisticsSession, TransportDocumentStatistics) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(2, "Statistica Venduto per Bolle", "stats_pr481");
    EXPECT_NE(file.find("BL " + kLine + "C ROSSI    Rossi Srl"), std::string::npos) << file;
}

TEST_F(StatisticsSession, QuoteStatistics) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(11, "Statistica Preventivi/Proforma", "stats_pr482");
    // Quotes are printed with the same BL mark as transport documents, so the mark alone does not
    // tell which statistic was printed; the window title checked in run() does.
    EXPECT_NE(file.find("BL " + kLine + "C ROSSI    Rossi Srl"), std::string::npos) << file;
}

TEST_F(StatisticsSession, AgentSalesOfInvoices) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(7, "Statistica Venduto per Agente su Fatture", "stats_pr493");
    EXPECT_NE(file.find(kLine + "C ROSSI    Rossi Srl"), std::string::npos) << file;
}

TEST_F(StatisticsSession, AgentCollections) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(8, "Statistica Incasso Agente", "stats_pr48_inca");
    // fill() names no agent on any row, so the collection is expected under this heading.
    EXPECT_NE(file.find("    - (Non Def.)"), std::string::npos) << file;
    EXPECT_NE(file.find("TOT. GENERALE   1"), std::string::npos) << file;
}

TEST_F(StatisticsSession, AgentSalesOfCustomerOrders) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(9, "Statistica Venduto per Agente su Ordini Clienti", "stats_pr4931");
    EXPECT_NE(file.find(kLine + "C ROSSI    Rossi Srl"), std::string::npos) << file;
}

TEST_F(StatisticsSession, InterventionQuoteStatistics) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(10, "Statistica Preventivi Brendmoor", "stats_pr483");
    EXPECT_NE(file.find("BL " + kLine + "C ROSSI    Rossi Srl"), std::string::npos) << file;
    // Only the label is looked for, not an amount.
    EXPECT_NE(file.find("Manodopera:"), std::string::npos) << file;
}

// The graphic print asks for a printer: here the form is opened and left.
TEST_F(StatisticsSession, CustomerOrderStatisticsFormOpensAndCloses) {
    ASSERT_NO_FATAL_FAILURE(install());
    // The steps of run() are spelled out here because run() waits for the opener to be called, and
    // no print is made in this test.
    fill();
    start("e2e_stats_pr498.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    open(12, "Statistica Ordini Clienti", "stats_pr498");
    keys({"Escape"});
    EXPECT_TRUE(gone("Statistica Ordini Clienti")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(StatisticsSession, SupplierOrderStatistics) {
    ASSERT_NO_FATAL_FAILURE(install());
    const std::string file = run(13, "Statistica Ordini Fornitori", "stats_pr499");
    // The supplier's order is the one expected here, so the line bears F and FERRO where the
    // customer order statistic has C and ROSSI.
    EXPECT_NE(file.find(kLine + "F FERRO    Ferro Spa"), std::string::npos) << file;
}
