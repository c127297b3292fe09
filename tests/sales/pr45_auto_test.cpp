// The automatic invoicing of transport documents end to end: the form typed
// through the event queue over real tables, then the invoices, their rows,
// links, schedules and log checked; the selection's rules, the row limit
// with its continuation invoice, the form's refusals.
#include "sales/pr45_auto.hpp"

#include "platform/window/mle.hpp"
#include "schedule_fixture.hpp"
#include "shell/computer_time.hpp"
#include "ui/form_stack.hpp"

using base::Date;
using base::Value;
using window::Answer;

namespace {

// The tests never call the invoicing step by step: SetUp rebuilds the master tables and two
// earlier invoices, ddts adds the transport documents, runForm queues the keystrokes and answers
// and runs the form until it closes. The helpers invoices and invoiceRows then turn the written
// tables into plain strings, leaving out the two earlier invoices, so a test compares whole lines.
// Input must be queued before sales::pr45_auto is called, since the call returns only once the
// form is left.
class Pr45AutoTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // The clock is pinned because the invoice TIMESTAMP is compared whole: date 20261219
        // followed by 10:42:17.
        shell::setComputerTime("10:42:17");
        // With series 2 the next number follows 200004, giving 200005. The header 000050 lies
        // outside the series and must not influence the numbering.
        company({{"SERIEFT", "2"}});
        // FATTUR decides whether a causal can be invoiced: NF is on file but refused, VE and NC
        // are accepted. A document with causal XX, used below, matches none of these rows.
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"FATTUR", "S"}},
                               {{"COD_VEN", "NF"}, {"DES_VEN", "Omaggio"}, {"FATTUR", "N"}},
                               {{"COD_VEN", "NC"}, {"DES_VEN", "Nota di credito"}, {"FATTUR", "S"}}});
        // The two customers differ on purpose. CLI1 has a bank and a CODICEST that must reach the
        // invoice header; CLI2 has neither, but bears a charge of 2.00 through SPESE and SPESEBA.
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1"},
                                {"COD_IVA1", "22 "}, {"BANCA", "Banca Uno"}, {"CODICEST", "TRASP"}},
                               {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Bianchi Srl"}, {"COD_PAG", "B1"},
                                {"COD_IVA1", "22 "}, {"SPESE", "S"}, {"SPESEBA", 2.0}},
                               {{"TIPO", "F"}, {"CODICE", "FOR1"}, {"RAG_SOC", "Fornitore"}}});
        // This link marks document 000006 as invoiced already. It stays in the table, so each
        // expected list of links begins with it.
        makeTable("Q_FATBOL", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "200004"}, {"NUM_BOL", "000006"},
                                {"DAT_BOL", Date::fromYmd(2026, 12, 10)}}});
        // The series' last invoice, and a higher one outside the series.
        makeTable("Q_FATTUR", {header("2026", "200004", {{"CODICE", "CLI1"}}), header("2026", "000050", {{"CODICE", "CLI2"}})});
        makeTable("Q_RIFATT", {line("2026", "200004", 1, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}),
                               line("2026", "000050", 1, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}})});
        makeTable("Q_FATACC");
        setPublic("CRLF", std::string("\r\n"));
    }
    void TearDown() override {
        // The time is set through a free function, not held by the fixture, so it has to be undone
        // here or it would carry over into later tests of the same process.
        shell::setComputerTime("");
        PostingTest::TearDown();
    }

    // Only the last two members have defaults, so a test can stop after the causal for a document
    // without charges: {..., "VE"} means SPESETR 0 and SPESE "N".
    struct Ddt {
        const char* year;
        const char* num;
        Date date;
        const char* tipo;
        const char* code;
        const char* causal;
        double spesetr = 0;
        const char* spese = "N";
    };
    // Replaces both tables on each call, so one test's documents must all be passed together.
    // Headers and rows are not matched here: the year and number in the rows must agree with those
    // in docs.
    void ddts(const std::vector<Ddt>& docs, const std::vector<Row>& rows) {
        std::vector<Row> out;
        for (const Ddt& d : docs)
            out.push_back({{"ANNOBOL", d.year}, {"NUM_BOL", d.num}, {"DAT_BOL", d.date}, {"TIPO", d.tipo},
                           {"CODICE", d.code}, {"COD_VEN", d.causal}, {"SPESETR", d.spesetr}, {"SPESE", d.spese}});
        makeTable("Q_BOLLE", out);
        makeTable("Q_RIBOLL", rows);
    }
    // Every row, comment rows included, gets VAT code 22, an order number and the description
    // "Riga " plus the article. An empty article therefore leaves a row described just "Riga".
    static Row ddtRow(const char* year, const char* num, int item, const char* reg, const char* art, double q,
                      double price) {
        return {{"ANNOBOL", year},  {"NUM_BOL", num},     {"ITEM", item},       {"TIPOREG", reg},
                {"COD_ART", art},   {"DESCRIZ", std::string("Riga ") + art}, {"QUANTIT", q},
                {"PREZZO", price},  {"COD_IVA", "22 "},   {"UNIMIS", "PZ"},    {"ANNOORD", "2026"},
                {"ORDINE", "000009"}};
    }

    // The form as the menu runs it: Enter through the dates, the causal
    // typed, Enter (which confirms), Yes, the closing message, Esc.
    std::string runForm(const std::string& causal, int boxes = 2) {
        keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
        type(causal);
        keys({event::K_ENTER});
        // The first box is the confirmation, answered Yes; the remaining boxes - 1 get OK. With
        // the default of 2 that is the closing message alone.
        hl.answer(Answer::Yes);
        answerOk(boxes - 1);
        std::string log;
        // The log exists only in the form's Mle control, so it is copied while the form is still
        // on top. The probe has to be queued before the Esc that closes the form.
        probe([&] {
            for (const auto& c : ui::topForm()->children())
                if (c->kind() == window::Kind::Mle) log = static_cast<window::Mle&>(*c).text();
        });
        keys({event::K_ESC});
        EXPECT_TRUE(sales::pr45_auto());
        // An answer left over would mean that fewer boxes appeared than the test expected.
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return log;
    }

    // One line per header, fields joined by "|": numbers with two decimals, dates as yyyymmdd,
    // text trimmed. An empty field still shows as "||", like the bank of CLI2, but the first field
    // must not be empty, because the separator is left out while the line is empty.
    std::vector<std::string> invoices() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "DAT_FAT", "CODICE", "COD_PAG", "BANAPPO",
                                                "COD_VEN", "TRASPOR", "MAGASN", "SPESE", "SPESEBA", "SPESETR",
                                                "CODICEST", "IMPORTO", "IVA", "TIMESTAMP"})) {
            if (r.at("NUM_FAT").text() == "200004" || r.at("NUM_FAT").text() == "000050") continue;
            std::string l;
            // Same names as in the rowsOf call above, and this list sets the order within the
            // line. A field added to one list has to be added to the other.
            for (const char* f : {"ANNOFAT", "NUM_FAT", "DAT_FAT", "CODICE", "COD_PAG", "BANAPPO", "COD_VEN",
                                  "TRASPOR", "MAGASN", "SPESE", "SPESEBA", "SPESETR", "CODICEST", "IMPORTO", "IVA",
                                  "TIMESTAMP"}) {
                const Value& v = r.at(f);
                l += (l.empty() ? "" : "|") +
                     (v.isNumber() ? base::Alltrim(base::Str(v.number(), 12, 2))
                      : v.isDate() ? v.date().dtos()
                                   : base::Trim(v.text()));
            }
            out.push_back(l);
        }
        table::closeAll();
        return out;
    }
    // ORDINE is joined to the quantity without a space. The documents' rows carry order 000009, so
    // a result ending in "4" and not "4000009" shows that the order is not copied to the invoice.
    std::vector<std::string> invoiceRows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIFATT", {"NUM_FAT", "ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "QUANTIT",
                                                "ORDINE"}))
            if (r.at("NUM_FAT").text() != "200004" && r.at("NUM_FAT").text() != "000050")
                out.push_back(r.at("NUM_FAT").text() + " " + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + " " +
                          r.at("TIPOREG").text() + " " + base::Trim(r.at("COD_ART").text()) + " " +
                          base::Trim(r.at("DESCRIZ").text()) + " " +
                          base::Alltrim(base::Str(r.at("QUANTIT").number(), 11, 0)) + base::Trim(r.at("ORDINE").text()));
        table::closeAll();
        return out;
    }
};

// Eight documents, of which three qualify. CLI2: 4 x 5 goods + 5.50 transport + 2.00 charge =
// 27.50, VAT 6.05. CLI1: 20 + 100 goods + 10 + 1.50 transport = 131.50, VAT 28.93. Documents
// 000003 and 000007 have transport charges of their own, so including either by mistake would also
// change SPESETR.
TEST_F(Pr45AutoTest, EachCustomerGetsOneInvoiceOfItsInvoiceableDocuments) {
    const Date d5 = Date::fromYmd(2026, 12, 5);
    ddts({{"2026", "000001", d5, "C", "CLI1", "VE", 10},
          {"2026", "000002", Date::fromYmd(2026, 12, 6), "C", "CLI2", "VE", 5.5, "S"},
          {"2026", "000003", Date::fromYmd(2026, 12, 7), "C", "CLI1", "NF", 3},      // causal not invoiceable
          {"2026", "000004", Date::fromYmd(2026, 12, 7), "F", "FOR1", "VE"},         // a supplier
          {"2026", "000005", Date::fromYmd(2026, 11, 30), "C", "CLI1", "VE"},        // before the range
          {"2026", "000006", Date::fromYmd(2026, 12, 10), "C", "CLI1", "VE"},        // invoiced already
          {"2026", "000007", Date::fromYmd(2026, 12, 19), "C", "CLI1", "XX", 1.5},   // unknown causal
          {"2026", "000008", Date::fromYmd(2026, 12, 19), "C", "CLI1", "VE", 1.5}},  // the range's last day
         {ddtRow("2026", "000001", 1, "A", "VITE", 2, 10), ddtRow("2026", "000001", 2, "C", "", 0, 0),
          ddtRow("2026", "000002", 1, "A", "DADO", 4, 5), ddtRow("2026", "000003", 1, "A", "VITE", 1, 10),
          ddtRow("2026", "000004", 1, "C", "", 0, 0), ddtRow("2026", "000005", 1, "C", "", 0, 0),
          ddtRow("2026", "000006", 1, "C", "", 0, 0), ddtRow("2026", "000007", 1, "C", "", 0, 0),
          ddtRow("2026", "000008", 1, "A", "BULLONE", 1, 100)});
    const std::string log = runForm("VE");
    // Bianchi before Rossi; the series' next numbers; no journal, no stock.
    // The customers have no VAT codes of their own: the charges take the 22 %
    // of the main supply.
    EXPECT_EQ(invoices(), (std::vector<std::string>{
                              "2026|200005|20261219|CLI2|B1||VE|Vendita|N|S|2.00|5.50||27.50|6.05|2026121910:42:17",
                              "2026|200006|20261219|CLI1|B1|Banca Uno|VE|Vendita|N|N|0.00|11.50|TRASP|131.50|"
                              "28.93|2026121910:42:17"}));
    // Each document is preceded by a comment row naming it, so items are renumbered: rows 1 and 2
    // of document 000001 become 2 and 3, and the next document's heading takes 4.
    EXPECT_EQ(invoiceRows(), (std::vector<std::string>{
                                 "200005 1 C ==================== D.D.T. 2026/000002 Del 06-12-2026 0",
                                 "200005 2 A DADO Riga DADO 4",
                                 "200006 1 C ==================== D.D.T. 2026/000001 Del 05-12-2026 0",
                                 "200006 2 A VITE Riga VITE 2", "200006 3 C  Riga 0",
                                 "200006 4 C ==================== D.D.T. 2026/000008 Del 19-12-2026 0",
                                 "200006 5 A BULLONE Riga BULLONE 1"}));
    EXPECT_EQ(links(), (std::vector<std::string>{"200004 000006 20261210", "200005 000002 20261206",
                                                 "200006 000001 20261205", "200006 000008 20261219"}));
    // One instalment per invoice, for taxable amount plus VAT: 27.50 + 6.05 = 33.55 and 131.50 +
    // 28.93 = 160.43.
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|33.55", "1|B||20270131|160.43"}));
    EXPECT_EQ(recordCount("Q_MOVMAG"), 0u);
    EXPECT_EQ(recordCount("Q_IVA"), 0u);
    EXPECT_EQ(log, "Cliente: C CLI2     Bianchi Srl                          \r\n"
                   "Bolla: 2026000002\r\nFattura n. 2026/200005\r\n============\r\n\r\n"
                   "Cliente: C CLI1     Rossi Mario                          \r\n"
                   "Bolla: 2026000001\r\nBolla: 2026000008\r\nFattura n. 2026/200006\r\n============\r\n\r\n");
    // A second run finds nothing left to invoice.
    EXPECT_EQ(runForm("VE"), "");
    // The empty run also shows a question and a closing message, so runForm's default of two boxes
    // fits it too.
    EXPECT_EQ(hl.messageBoxes().back().text, "Nessun documento fatturabile per le date selezionate.");
}

// Both refusals come before the confirmation, so each script holds a single OK and no Yes. The
// same document is then invoiced with NC, which shows that the refusals left it available.
TEST_F(Pr45AutoTest, ACreditNoteHasNoScheduleAndTheFormRefusesWhatCannotRun) {
    ddts({{"2026", "000001", Date::fromYmd(2026, 12, 5), "C", "CLI1", "VE", 10}},
         {ddtRow("2026", "000001", 1, "A", "VITE", 2, 10)});
    // A causal that may not be invoiced.
    keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
    type("NF");
    keys({event::K_ENTER});
    answerOk();
    keys({event::K_ESC});
    EXPECT_TRUE(sales::pr45_auto());
    table::closeAll();
    EXPECT_EQ(hl.messageBoxes().back().text, "Causale non ammessa.");
    // An invoice date before the end of the range.
    keys({event::K_ENTER, event::K_ENTER});
    // One day before the range's end, 19-12-2026. An invoice date equal to the end is accepted, as
    // the other runs show.
    type("18122026");
    keys({event::K_ENTER});
    type("NC");
    keys({event::K_ENTER});
    answerOk();
    keys({event::K_ESC});
    EXPECT_TRUE(sales::pr45_auto());
    table::closeAll();
    EXPECT_EQ(hl.messageBoxes().back().text, "Data fattura inferiore al range considerato.");
    EXPECT_EQ(invoices().size(), 0u);

    runForm("NC");
    // The number is still 200005, so the refused attempts used none up. Amounts stay positive on a
    // credit note: 2 x 10 + 10 transport = 30.00, VAT 6.60.
    EXPECT_EQ(invoices(), (std::vector<std::string>{"2026|200005|20261219|CLI1|B1|Banca Uno|NC|Nota di credito|N|N|"
                                                    "0.00|10.00|TRASP|30.00|6.60|2026121910:42:17"}));
    // CLI1 has the same payment code B1 that yields an instalment under VE, so the empty schedule
    // comes from the causal.
    EXPECT_TRUE(schedule().empty());
}

// A document is never split here: 600 + 390 = 990 rows fit, the third would bring 993, so it moves
// whole to a second invoice.
TEST_F(Pr45AutoTest, RowsPastTheLimitGoOnAContinuationInvoiceOfTheSeries) {
    // Rossi: documents of 599 + comment (600 rows), 389 + comment (390: 990 in all),
    // then one of 2 rows that passes the limit.
    std::vector<Row> rows;
    // Quantity and price are both 1, so the goods total equals the number of rows: 599 + 389 =
    // 988, plus transport 1 + 2 gives the 991.00 checked below.
    auto fill = [&](const char* num, int n) {
        for (int i = 1; i <= n; ++i) rows.push_back(ddtRow("2026", num, i, "A", "VITE", 1, 1));
    };
    fill("000001", 599);
    fill("000002", 389);
    fill("000003", 2);
    ddts({{"2026", "000001", Date::fromYmd(2026, 12, 1), "C", "CLI1", "VE", 1},
          {"2026", "000002", Date::fromYmd(2026, 12, 2), "C", "CLI1", "VE", 2},
          {"2026", "000003", Date::fromYmd(2026, 12, 3), "C", "CLI1", "VE", 4}},
         rows);
    runForm("VE");
    const auto inv = invoices();
    // Stops the test here if an invoice is missing, since the checks below index both.
    ASSERT_EQ(inv.size(), 2u);
    EXPECT_EQ(inv[0].substr(0, 12), "2026|200005|");
    EXPECT_NE(inv[0].find("|N|0.00|3.00|TRASP|991.00|218.02|"), std::string::npos) << inv[0];
    EXPECT_EQ(inv[1].substr(0, 12), "2026|200006|");  // the series' next number, not 000051
    EXPECT_NE(inv[1].find("|Banca Uno|VE|Vendita|N|N|0.00|4.00|TRASP|6.00|1.32|"), std::string::npos) << inv[1];
    const auto r = invoiceRows();
    // The second invoice has 3 rows: the heading and the document's two. Index 989 is thus the
    // last row of the first invoice and 990 the first of the next.
    ASSERT_EQ(r.size(), 990u + 3u);
    EXPECT_EQ(r[989], "200005 990 A VITE Riga VITE 1");
    EXPECT_EQ(r[990], "200006 1 C ==================== D.D.T. 2026/000003 Del 03-12-2026 0");
    EXPECT_EQ(links(), (std::vector<std::string>{"200004 000006 20261210", "200005 000001 20261201",
                                                 "200005 000002 20261202", "200006 000003 20261203"}));
    EXPECT_EQ(schedule().size(), 2u);  // both invoices scheduled
}

// The document has just two rows, so their count would fit; it is the item number 999 that leaves
// it out.
TEST_F(Pr45AutoTest, EveryDocumentLeftOutInvoicesNothingAndSaysSo) {
    // The customer's only document has a row past what an invoice holds: no
    // invoice is opened for it, and the run does not tell of invoices made.
    ddts({{"2026", "000001", Date::fromYmd(2026, 12, 1), "C", "CLI1", "VE", 1}},
         {ddtRow("2026", "000001", 1, "A", "VITE", 1, 1), ddtRow("2026", "000001", 999, "A", "VITE", 1, 1)});
    const std::string log = runForm("VE");
    EXPECT_TRUE(invoices().empty());
    EXPECT_TRUE(schedule().empty());
    // The log names the document and the reason, with no "Fattura n." line, as no invoice number
    // was assigned.
    EXPECT_EQ(log, "Cliente: C CLI1     Rossi Mario                          \r\n"
                   "Bolla: 2026000001 non fatturata: troppe righe\r\n");
    EXPECT_EQ(hl.messageBoxes().back().text, "Nessun documento fatturabile per le date selezionate.");
}

} // namespace
