// The journal postings of sales invoices over real tables: a worked entry row
// by row (customer, charges, revenue per account and rate class, VAT row,
// currency), variants in a table, the rebuild in place and its
// numbering, and the payment entries of the bank-receipt due rows.
#include <gtest/gtest.h>

#include "documents/journal.hpp"
#include "platform/event/codes.hpp"
#include "accounting/invoice_journal.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/schedule_fixture.hpp"
#include "support/settled_documents.hpp"
#include "support/temp_dir.hpp"
#include "support/books_check.hpp"

namespace {

std::string money(double v) { return base::Alltrim(base::Str(v, 16, 2)); }

} // namespace

class JournalTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "FATTURA VENDITA"}, {"CODICE", "IVAVEN"}},
                               {{"COD_CAU", "40"}, {"DES_CAU", "REGIME MARGINE"}, {"CODICE", "IVA40"}}});
        makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"CAMBIO", 2}}, {{"COD_VAL", "ZER"}, {"CAMBIO", 0}}});
        makeTable("CCPCO", {{{"COD_CCP", "BNK01"}, {"CODICE", "BANCA1"}}});
    }

    // The invoice screen's call: the invoice current, its rows scoped, the
    // first row current; then the schedule, as leaving the invoice goes on;
    // every table closed after. `done`: whether the posting is expected to
    // be carried through (no lock given up).
    base::Date post(const std::string& number = "000001", accounting::Posting done = accounting::Posting::Done) {
        openHeld(true, "2024", number);
        base::Date datac;
        EXPECT_EQ(accounting::pr41_pp2(invoice("2024", number), &datac), done);
        EXPECT_EQ(table::current()->alias(), "Q_RIFATT");
        EXPECT_EQ(table::current()->order(), 1);
        for (const char* t : {"Q_IVA", "Q_MOVIVA"}) {
            if (const table::WorkArea* w = table::area(t)) {
                EXPECT_TRUE(w->lockList().empty()) << t;
            }
        }
        ui::GSelect("Q_RIFATT");
        table::current()->goTop();
        EXPECT_TRUE(sales::pr41_sca(invoice("2024", number)));
        table::closeAll();
        return datac;
    }

    // The entries' headers as "ANN_IVA/NUM_IVA|COD_CAU|CAUSALE|PROTIVA|DAT_IVA|SCADENZ|DATA|ANNOFAT/NDOCUME|NOTE|ITEMSCAD".
    std::vector<std::string> headers() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_IVA", {"ANN_IVA", "NUM_IVA", "COD_CAU", "CAUSALE", "PROTIVA", "DAT_IVA",
                                             "SCADENZ", "DATA", "ANNOFAT", "NDOCUME", "NOTE", "ITEMSCAD"}))
            out.push_back(r.at("ANN_IVA").text() + "/" + r.at("NUM_IVA").text() + "|" + r.at("COD_CAU").text() + "|" +
                          base::Trim(r.at("CAUSALE").text()) + "|" + r.at("PROTIVA").text() + "|" +
                          r.at("DAT_IVA").date().dtos() + "|" + r.at("SCADENZ").date().dtos() + "|" +
                          r.at("DATA").date().dtos() + "|" + r.at("ANNOFAT").text() + "/" + r.at("NDOCUME").text() +
                          "|" + base::Trim(r.at("NOTE").text()) + "|" +
                          base::Alltrim(base::Str(r.at("ITEMSCAD").number(), 3, 0)));
        return out;
    }
    // The rows of entry year + number in record order as
    // "ITEM|TIPO|CODICE|SEGNO|IMPORTO|IMPOSTA|ALIQUOT|RAG_SOC".
    std::vector<std::string> entry(const std::string& key = "2024000001") {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVIVA", {"ANN_IVA", "NUM_IVA", "ITEM", "TIPO", "CODICE", "SEGNO", "IMPORTO",
                                                "IMPOSTA", "ALIQUOT", "RAG_SOC"}))
            if (r.at("ANN_IVA").text() + r.at("NUM_IVA").text() == key)
                out.push_back(base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" + r.at("TIPO").text() + "|" +
                              base::Trim(r.at("CODICE").text()) + "|" + r.at("SEGNO").text() + "|" +
                              money(r.at("IMPORTO").number()) + "|" + money(r.at("IMPOSTA").number()) + "|" +
                              base::Trim(r.at("ALIQUOT").text()) + "|" + base::Trim(r.at("RAG_SOC").text()));
        return out;
    }
    static Row sale(const char* account, double q, double price, const char* code, Row more = {}) {
        Row r{{"CODICEC", account}, {"QUANTIT", q}, {"PREZZO", price}, {"COD_IVA", code}, {"COD_CAU", "01"}};
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    void rows(const std::vector<Row>& rs, const std::string& number = "000001") {
        std::vector<Row> out;
        for (std::size_t i = 0; i < rs.size(); ++i) out.push_back(line("2024", number, static_cast<int>(i + 1), rs[i]));
        makeTable("Q_RIFATT", out);
    }
};

TEST_F(JournalTest, TheWorkedEntryRowByRow) {
    makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"COD_CAU", "01"}, {"CODICE", "RIC00"}}});
    makeTable("Q_FATTUR", {invoiceHeader({{"CODICE", "CLI2"}, {"COD_VEN", "VE"}, {"SPESEBA", 2}, {"SPESETR", 10}, {"CODICESB", "SPBANCA"},
                                          {"CODICEST", "SPTRASP"}, {"COD_VAL", "USD"}, {"RITEPERC", 20},
                                          {"ANTICIPO", 50}, {"CONTRPERC", 4}})});
    rows({sale("RIC01", 2, 100, "22 ", {{"SCONTO", 10}}), sale("RIC01", 1, 50, "10 "), sale("RIC02", 1, 30, "ES "),
          sale("RIC02", 1, 20, "N1 "), sale("RIC02", 1, 2, "E15"), sale("RIC02", 1, 10, "7  "), sale("", 1, 5, "22 "),
          {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}});
    EXPECT_EQ(post(), base::Date::fromYmd(2024, 1, 15));
    EXPECT_EQ(headers(), (std::vector<std::string>{"2024/000001|01|FATTURA VENDITA|000001|20240115|20240115|20240115|"
                                                   "2024/000001|DA FATTURA N. 000001|0"}));
    // The invoice's own amounts, in the home currency: the rows at their own
    // rate (none: 1), the charges at the currency's (2): collection 2 x 3 x 2
    // at 22 %, transport 10 x 2 at 10 %; the contribution 4 % of the 277 at a
    // rate, 11.08, revenue of the first row of the main supply (22 %: the row
    // without an account, which takes the sales causal's), so the 22 % code
    // holds 16.08 + 180 + 12 = 208.08 and its VAT 45.78 in parts that add up
    // to it. Every VAT code posts under its own code, the rate-7 row too; the
    // customer owes the document total 393.56, which the credits make.
    EXPECT_EQ(entry(), (std::vector<std::string>{
                           "1|C|CLI2|D|393.56|0.00||",
                           "2|P|SPBANCA|A|12.00|2.64|22|",
                           "3|P|SPTRASP|A|20.00|2.00|10|",
                           "4|P|RIC00|A|16.08|3.54|22|",
                           "5|P|RIC01|A|180.00|39.60|22|",
                           "6|P|RIC01|A|50.00|5.00|10|",
                           "7|P|RIC02|A|10.00|0.70|7|",
                           "8|P|RIC02|A|30.00|0.00|ES|",
                           "9|P|RIC02|A|20.00|0.00|N1|",
                           "10|P|RIC02|A|2.00|0.00|E15|",
                           "11|P|IVAVEN|A|53.48|0.00||",
                       }));
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(JournalTest, VariantsOfTheEntry) {
    struct Case {
        const char* name;
        Row header;
        std::vector<Row> rows;
        std::vector<std::string> entry;
        std::string causal = "01|FATTURA VENDITA|000001";
    };
    const std::vector<Case> cases = {
        {"kind B: the collection charges as the totals count them", {{"COD_PAG", "B1"}, {"SPESEBA", 2},
                                                                     {"CODICESB", "SPB"}},
         {sale("RIC01", 1, 100, "22 ")},
         {"1|C|CLI1|D|124.44|0.00||", "2|P|SPB|A|2.00|0.44|22|", "3|P|RIC01|A|100.00|22.00|22|",
          "4|P|IVAVEN|A|22.44|0.00||"}},
        {"kind R, three instalments of 2.00 at 22", {{"SPESEBA", 2}, {"CODICESB", "SPB"}},
         {sale("RIC01", 1, 100, "22 ")},
         {"1|C|CLI1|D|129.32|0.00||", "2|P|SPB|A|6.00|1.32|22|", "3|P|RIC01|A|100.00|22.00|22|",
          "4|P|IVAVEN|A|23.32|0.00||"}},
        {"causal 40: no VAT row, its own protocol", {}, {sale("RIC01", 1, 100, "22 ", {{"COD_CAU", "40"}})},
         {"1|C|CLI1|D|122.00|0.00||", "2|P|RIC01|A|100.00|22.00|22|"}, "40|REGIME MARGINE|900001"},
        {"a currency of rate 0 or missing: factor 1", {{"COD_VAL", "ZER"}}, {sale("RIC01", 1, 100, "22 ")},
         {"1|C|CLI1|D|122.00|0.00||", "2|P|RIC01|A|100.00|22.00|22|", "3|P|IVAVEN|A|22.00|0.00||"}},
        {"the rows' own rates convert them", {{"COD_VAL", "XXX"}}, {sale("RIC01", 1, 100, "22 ", {{"CAMBIO", 3}})},
         {"1|C|CLI1|D|366.00|0.00||", "2|P|RIC01|A|300.00|66.00|22|", "3|P|IVAVEN|A|66.00|0.00||"}},
        {"two accounts with two rates each: account, then class order", {},
         {sale("B", 1, 10, "10 "), sale("A", 1, 100, "22 "), sale("B", 1, 200, "22 "), sale("A", 1, 20, "10 ")},
         {"1|C|CLI1|D|399.00|0.00||", "2|P|A|A|100.00|22.00|22|", "3|P|A|A|20.00|2.00|10|",
          "4|P|B|A|200.00|44.00|22|", "5|P|B|A|10.00|1.00|10|", "6|P|IVAVEN|A|69.00|0.00||"}},
        {"quantity 0 counts the price; every discount counts", {},
         {sale("RIC01", 0, 50, "22 "), sale("RIC01", 1, 100, "22 ", {{"SCONTO1", 10}})},
         {"1|C|CLI1|D|170.80|0.00||", "2|P|RIC01|A|140.00|30.80|22|", "3|P|IVAVEN|A|30.80|0.00||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable("Q_FATTUR", {invoiceHeader(c.header)});
        rows(c.rows);
        makeTable("Q_IVA");
        makeTable("Q_MOVIVA");
        post();
        const std::vector<std::string> h = headers();
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(h[0].substr(12, c.causal.size()), c.causal);
        EXPECT_EQ(entry(), c.entry);
    }
}

// An invoice made from transport documents: its rows carry no revenue
// account. Each takes its article's, else the sales causal's; the entry
// balances. With neither, the invoice is refused, the row named, and
// nothing is written.
TEST_F(JournalTest, RowsWithoutAccountTakeTheArticlesOrTheCausalsAndTheEntryBalances) {
    makeTable("Q_ARTICO", {{{"COD_ART", "VITE"}, {"CODICEP", "RICVITI"}}, {{"COD_ART", "DADO"}}});
    makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"COD_CAU", "01"}, {"CODICE", "RICMERCI"}},
                           {{"COD_VEN", "NO"}, {"COD_CAU", "01"}}});
    makeTable("Q_FATTUR", {invoiceHeader({{"COD_VEN", "VE"}, {"COD_PAG", "B1"}})});
    rows({sale("", 10, 40, "22 ", {{"COD_ART", "VITE"}}), sale("", 2, 50, "22B", {{"COD_ART", "DADO"}}),
          sale("", 1, 100, "7  "), {{"TIPOREG", "C"}, {"DESCRIZ", "DDT 12 del 10/01"}}});
    post();
    const std::vector<std::string> e = entry();
    EXPECT_EQ(e, (std::vector<std::string>{"1|C|CLI1|D|717.00|0.00||", "2|P|RICMERCI|A|100.00|22.00|22B|",
                                           "3|P|RICMERCI|A|100.00|7.00|7|", "4|P|RICVITI|A|400.00|88.00|22|",
                                           "5|P|IVAVEN|A|117.00|0.00||"}));
    EXPECT_TRUE(hl.messageBoxes().empty());

    // A causal without an account: the article row still posts, the other
    // priced row has nowhere to go. The refused posting leaves the entry of
    // the invoice as it was, which the clerk was told to mend.
    for (const char* finding : {"registrazione 2024000001: cliente per 717.00", "registrazione 2024000001: IVA ",
                                "registrazione 2024000001: conto IVA per 117.00"})
        testsupport::leavesBrokenBooks("a posting refused keeps the invoice's earlier entry", finding);
    makeTable("Q_FATTUR", {invoiceHeader({{"COD_VEN", "NO"}, {"COD_PAG", "B1"}})});
    rows({sale("", 10, 40, "22 ", {{"COD_ART", "VITE"}}), sale("", 1, 100, "22 ")});
    answerOk();
    post("000001", accounting::Posting::Unposted);
    EXPECT_EQ(entry(), e);  // the earlier entry untouched
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Contabilizzazione Fatture");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Fattura 2024/000001 non contabilizzata.\r\nLa riga 2 non ha un conto ricavi:\r\n"
              "ne' la riga, ne' l'articolo, ne' la causale di vendita ne indicano uno.");
    EXPECT_EQ(headers().size(), 1u);
}

// An invoice of charges alone (no rows) has no entry that rows could make:
// the posting says so, naming the invoice and its amount, writes nothing and
// fails; the check of the books finds the invoice without its entry. One
// without rows or charges has nothing to post.
TEST_F(JournalTest, AnInvoiceOfChargesAloneIsToldAndFoundUnposted) {
    company({{"CONTAB", "S"}});
    makeTable("Q_FATTUR", {invoiceHeader({{"SPESEBA", 2}, {"CODICESB", "SPB"}, {"SPESETR", 7}, {"CODICEST", "SPT"},
                                          {"IMPORTO", 13}, {"IVA", 2.86}}),
                           header("2024", "000002", {{"DAT_FAT", base::Date::fromYmd(2024, 1, 16)}, {"CODICE", "CLI1"},
                                                     {"COD_PAG", "B1"}})});
    makeTable("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                            {"TIPOP", "R"}, {"IMPO", 15.86}}});
    testsupport::leavesBrokenBooks("invoices without rows: one of charges alone, which the posting refuses and the "
                                   "check lists, and one of nothing",
                                   "fattura 2024/000001 (15.86) senza registrazione");
    testsupport::leavesBrokenBooks("as above", "fattura 2024000001: numerata senza righe");
    testsupport::leavesBrokenBooks("as above", "fattura 2024000002: numerata senza righe");
    answerOk();
    post("000001", accounting::Posting::Unposted);
    post("000002", accounting::Posting::Done);
    EXPECT_TRUE(headers().empty());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Fattura 2024/000001 non contabilizzata.\r\nLa fattura non ha righe: le sue spese (15,86) vanno "
              "registrate a mano in prima nota.");
    const std::vector<std::string> found = testsupport::unpostedInvoices();
    EXPECT_EQ(found, (std::vector<std::string>{"fattura 2024/000001 (15.86) senza registrazione in prima nota"}));
}

TEST_F(JournalTest, RepostingRebuildsInPlaceAndKeepsYearNumberAndProtocol) {
    makeTable("Q_IVA", {{{"ANN_IVA", "2023"}, {"NUM_IVA", "000050"}, {"DAT_IVA", base::Date::fromYmd(2023, 12, 1)}},
                        {{"ANN_IVA", "2024"}, {"NUM_IVA", "000007"}, {"COD_CAU", "01"}, {"PROTIVA", "000004"},
                         {"DAT_IVA", base::Date::fromYmd(2024, 1, 2)}}});
    makeTable("Q_FATTUR", {invoiceHeader()});
    rows({sale("RIC01", 1, 100, "22 "), sale("RIC02", 1, 50, "10 ")});
    post();
    EXPECT_EQ(headers()[2], "2024/000008|01|FATTURA VENDITA|000005|20240115|20240115|20240115|2024/000001|"
                            "DA FATTURA N. 000001|0");
    const std::vector<std::string> first = entry("2024000008");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(recordCount("Q_MOVIVA"), 4u);

    // Again, one row fewer and the date moved into the next year: the same
    // entry, number and protocol, the new dates; one old record left deleted.
    makeTable("Q_FATTUR", {invoiceHeader({{"DAT_FAT", base::Date::fromYmd(2025, 1, 10)}})});
    rows({sale("RIC01", 1, 100, "22 ")});
    post();
    EXPECT_EQ(headers()[2], "2024/000008|01|FATTURA VENDITA|000005|20250110|20250110|20250110|2024/000001|"
                            "DA FATTURA N. 000001|0");
    EXPECT_EQ(entry("2024000008"), (std::vector<std::string>{"1|C|CLI1|D|122.00|0.00||",
                                                             "2|P|RIC01|A|100.00|22.00|22|",
                                                             "3|P|IVAVEN|A|22.00|0.00||"}));
    EXPECT_EQ(recordCount("Q_MOVIVA"), 4u);
    EXPECT_EQ(recordCount("Q_IVA"), 3u);

    // The entry of 2024 dated 2025 neither restarts 2024's numbers nor
    // counts in 2025's.
    EXPECT_EQ(accounting::pr41_c01("2024"), "000009");
    EXPECT_EQ(accounting::pr41_c01("2025"), "000001");
    EXPECT_EQ(accounting::pr41_c01("2022"), "000001");

    // Every row gone: the entry keeps its header and loses its rows.
    makeTable("Q_RIFATT");
    post();
    EXPECT_TRUE(entry("2024000008").empty());
    EXPECT_EQ(headers().size(), 3u);

    // Invoice and entry deleted: nothing is written, no number is taken.
    makeTable("Q_FATTUR");
    makeTable("Q_IVA");
    post();
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(JournalTest, APaymentEntryOfTheInvoiceIsNotTakenForItsOwnEntry) {
    makeTable("Q_IVA", {{{"ANN_IVA", "2024"}, {"NUM_IVA", "000001"}, {"COD_CAU", "08"}, {"ANNOFAT", "2024"},
                         {"NDOCUME", "000001"}, {"ITEMSCAD", 1}}});
    makeTable("Q_MOVIVA", {{{"ANN_IVA", "2024"}, {"NUM_IVA", "000001"}, {"ITEM", 1}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                            {"SEGNO", "A"}, {"IMPORTO", 40.67}},
                           {{"ANN_IVA", "2024"}, {"NUM_IVA", "000001"}, {"ITEM", 2}, {"TIPO", "P"},
                            {"CODICE", "BANCA1"}, {"SEGNO", "D"}, {"IMPORTO", 40.67}}});
    makeTable("Q_FATTUR", {invoiceHeader()});
    rows({sale("RIC01", 1, 100, "22 ")});
    post();
    const std::vector<std::string> h = headers();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].substr(0, 14), "2024/000001|08");
    EXPECT_EQ(h[1].substr(0, 14), "2024/000002|01");
    EXPECT_EQ(h[1].substr(h[1].size() - 2), "|0");
}

TEST_F(JournalTest, ALockGivenUpStopsThePostingAndTheNextOneMakesItWhole) {
    makeTable("Q_FATTUR", {invoiceHeader()});
    rows({sale("RIC01", 1, 100, "22 "), sale("RIC02", 1, 50, "10 ")});
    post();
    const std::vector<std::string> before = entry();
    rows({sale("RIC01", 1, 300, "22 ")});
    {
        LockHolder other("Q_MOVIVA", 2);  // a row of the entry, held elsewhere
        ASSERT_TRUE(other.locked());
        hl.script(event::K_ESC);
        answerOk();
        post("000001", accounting::Posting::GivenUp);
    }
    EXPECT_EQ(entry(), before);  // the rows as they were, none half rewritten
    EXPECT_EQ(hl.messageBoxes().size(), 1u);  // the table service's own message
    post();
    EXPECT_EQ(entry(), (std::vector<std::string>{"1|C|CLI1|D|366.00|0.00||", "2|P|RIC01|A|300.00|66.00|22|",
                                                 "3|P|IVAVEN|A|66.00|0.00||"}));
    EXPECT_EQ(recordCount("Q_MOVIVA"), 4u);
}

class PaymentEntryTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        // Due at the month ends the invoice's terms (R3) give from its date.
        const auto due = [](int item, const char* tipop, int month, double impo, Row more = {}) {
            const int end = month == 2 ? 29 : month == 4 ? 30 : 31;
            Row r{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", item}, {"TIPODOC", "FT"}, {"TIPOP", tipop},
                  {"SCAD", base::Date::fromYmd(2024, month, end)}, {"IMPO", impo}, {"COD_CCP", "BNK01"}};
            for (const auto& [k, v] : more) r[k] = v;
            return r;
        };
        makeTable("Q_SCARIG", {due(1, "R", 2, 406.67, {{"PAGATO", "S"}}), due(2, "B", 3, 406.67),
                               due(3, "R", 4, 406.66, {{"EMESSO", "S"}, {"COD_CCP", "NOBNK"}}),
                               due(4, "R", 5, 10, {{"TIPODOC", "FC"}})});
        // The invoice they are due for, 1000 at 22 %, part paid (its row 1),
        // and an accompanying invoice of the same number, 10 exempt.
        makeTable("Q_FATTUR", {invoiceHeader({{"PAGATO", "P"}})});
        rows({sale("RIC01", 1, 1000, "22 ")});
        makeTable("Q_FATACC", {{{"ANNOFAC", "2024"}, {"NUM_FAC", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                                {"DAT_FAC", base::Date::fromYmd(2024, 1, 15)}}});
        makeTable("Q_RIFFAC", {{{"ANNOFAC", "2024"}, {"NUM_FAC", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                                {"QUANTIT", 1}, {"PREZZO", 10}, {"COD_IVA", "ES "}}});
        testsupport::settleDocumentsKeepingDueRows();
    }
    // The rows left out.
    std::vector<std::string> postPayments(base::Date datac = base::Date::fromYmd(2024, 1, 15),
                                          const std::string& bank = "") {
        const std::vector<std::string> left =
            accounting::pr41_scc({"2024", "000001", "CLI1", base::Date::fromYmd(2024, 1, 15), datac, bank});
        EXPECT_EQ(table::current()->alias(), "Q_SCARIG");
        for (const char* t : {"Q_IVA", "Q_MOVIVA"}) {
            if (const table::WorkArea* w = table::area(t)) {
                EXPECT_TRUE(w->lockList().empty()) << t;
            }
        }
        table::closeAll();
        return left;
    }
};

// Row 3's bank has no account: it is left out, named, and no journal row
// stands on a blank account.
TEST_F(PaymentEntryTest, OneEntryPerBankReceiptRowRewrittenUnderItsNumber) {
    const std::vector<std::string> left{"rata 3 del " + base::Dtoc(base::Date::fromYmd(2024, 4, 30)) +
                                        ": la banca NOBNK non ha un conto in archivio"};
    EXPECT_EQ(postPayments(), left);
    const std::vector<std::string> expected{
        "2024/000001|08|PAGAMENTO|000000|20240115|20240229|20240115|2024/000001|PAGAMENTO DA FATT.N. 000001|1"};
    EXPECT_EQ(headers(), expected);
    EXPECT_EQ(entry("2024000001"), (std::vector<std::string>{"1|C|CLI1|A|406.67|0.00||", "2|P|BANCA1|D|406.67|0.00||"}));

    // Again: the same entry and number, its rows rewritten in their records.
    EXPECT_EQ(postPayments(), left);
    EXPECT_EQ(headers(), expected);
    EXPECT_EQ(recordCount("Q_IVA"), 1u);
    EXPECT_EQ(recordCount("Q_MOVIVA"), 2u);
    EXPECT_TRUE(hl.messageBoxes().empty());
}

// A row without a bank takes the invoice's; with neither it is left out.
TEST_F(PaymentEntryTest, ARowWithoutABankTakesTheInvoicesOrIsLeftOut) {
    makeTable("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                            {"TIPOP", "R"}, {"SCAD", base::Date::fromYmd(2024, 2, 29)}, {"IMPO", 1220}}});
    testsupport::settleDocumentsKeepingDueRows();
    EXPECT_EQ(postPayments(), (std::vector<std::string>{"rata 1 del " + base::Dtoc(base::Date::fromYmd(2024, 2, 29)) +
                                                        ": senza banca d'appoggio"}));
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(postPayments(base::Date::fromYmd(2024, 1, 15), "BNK01").empty());
    EXPECT_EQ(entry("2024000001"), (std::vector<std::string>{"1|C|CLI1|A|1220.00|0.00||", "2|P|BANCA1|D|1220.00|0.00||"}));
}

TEST_F(PaymentEntryTest, EntriesAfterAReusedOneTakeItsYearAndProtocol) {
    makeTable("Q_IVA", {{{"ANN_IVA", "2023"}, {"NUM_IVA", "000040"}, {"COD_CAU", "08"}, {"PROTIVA", "000000"},
                         {"ANNOFAT", "2024"}, {"NDOCUME", "000001"}, {"ITEMSCAD", 1}},
                        {{"ANN_IVA", "2024"}, {"NUM_IVA", "000005"}, {"COD_CAU", "05"}}});
    makeTable("Q_MOVIVA", {{{"ANN_IVA", "2024"}, {"NUM_IVA", "000005"}, {"ITEM", 1}, {"TIPO", "P"}, {"CODICE", "BANCA1"},
                            {"SEGNO", "D"}, {"IMPORTO", 10}},
                           {{"ANN_IVA", "2024"}, {"NUM_IVA", "000005"}, {"ITEM", 2}, {"TIPO", "P"}, {"CODICE", "CASSA"},
                            {"SEGNO", "A"}, {"IMPORTO", 10}}});
    appendRows("CCPCO", {{{"COD_CCP", "NOBNK"}, {"CODICE", "BANCA2"}}});
    postPayments(base::Date::fromYmd(2024, 3, 1));
    const std::vector<std::string> h = headers();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].substr(0, 11), "2023/000040");
    EXPECT_EQ(h[1].substr(0, 11), "2023/000041");  // in key order, before 2024/000005
    EXPECT_EQ(h[1].substr(h[1].size() - 2), "|3");
    EXPECT_EQ(h[1].substr(32, 8), "20240301");  // dated datac
}

TEST_F(PaymentEntryTest, NoBankReceiptRowsNoEntry) {
    makeTable("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                            {"TIPOP", "B"}, {"SCAD", base::Date::fromYmd(2024, 2, 29)}, {"IMPO", 1220}},
                           {{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FC"},
                            {"TIPOP", "B"}, {"IMPO", 10}}});
    postPayments();
    EXPECT_TRUE(headers().empty());
}
