// What leaving a purchase invoice writes, over real tables: its load
// movements of kind "9" (checked with every article's figures against a
// recomputation from the movements), and its supplier schedule with the
// header's IMPORTO and IVA (due dates and amounts as a table of worked cases).
#include <gtest/gtest.h>

#include <map>

#include "masters/stock_recompute.hpp"
#include "purchases/pr59.hpp"
#include "purchases_fixture.hpp"
#include "stock/ricagia.hpp"

using base::Date;

// Runs the two steps that follow leaving a purchase invoice against freshly made tables, then
// reads the tables back. The stock tests call pr59_mag through load() and look at what Q_MOVMAG
// and Q_ARTICO then hold; the schedule tests call pr59_sca through rebuild() and look at Q_SCAFOR
// and the header's totals. Both reach the invoice through scopeRows(), which also copes with a
// header that is gone. The helpers close all work areas when they finish, so a check reopens the
// tables instead of relying on a cursor left behind.
class PurchaseStockTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        makeTable("Q_ARTICO", {{{"COD_ART", "KIT"}, {"COSTO", 50}, {"PRIMARI", "S"}},
                               {{"COD_ART", "SCREW"}, {"PREZZO", 1}, {"PRIMARI", "N"}},
                               {{"COD_ART", "A1"}, {"COSTO", 10}, {"PRIMARI", "N"}}});
        // One KIT takes 3 SCREW, so the fixture's row of 2 KIT has to load 6 SCREW as well.
        makeTable("Q_DIBASE", {{{"COD_ART", "KIT"}, {"COD_ART1", "SCREW"}, {"CONSUM", 3}, {"COMPOSIT", "E"}}});
        makeTable("MAGAZZ", {{{"NMAG", "01"}}, {{"NMAG", "02"}}});
        company({{"NMAG", "02"}});
        // Stock that does not come from the invoice: 4 pieces of A1 in warehouse 01, under number
        // 000001. It explains why A1 totals 9 after a load of 5, why it falls back to 4 and not 0,
        // and why the invoice's own movements start at 000002.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000001"}, {"ZZ", " "}, {"COD_ART", "A1"},
                                {"QUANTIT", 4}, {"NMAG", "01"}}});
        makeTable("Q_FTACQ", {invoice("000001", {{"NUMDOCF", "F-77"}, {"COD_VEN", "AC"}})});
        // Item 1 is a kit, item 2 a text row that must give no movement, item 3 a plain article
        // with two discounts. The three expected movements are therefore KIT, its SCREW component
        // and A1.
        setRows({invoiceRow("000001", 1, {{"COD_ART", "KIT"}, {"QUANTIT", 2}, {"PREZZO", 100}, {"SCONTO", 10}}),
                 invoiceRow("000001", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}),
                 invoiceRow("000001", 3, {{"COD_ART", "A1"}, {"QUANTIT", 5}, {"PREZZO", 10}, {"SCONTO", 10},
                                          {"SCONTO2", 5}})});
        // Brings the stored figures into line with the movement table before any load. A1 starts
        // at 4, and later differences come from the loading alone.
        for (const char* a : {"KIT", "SCREW", "A1"}) stock::Ricagia(a, false);
        table::closeAll();
    }
    void setRows(const std::vector<Row>& rows) { makeTable("Q_RIACQ", rows); }

    // Leaving the invoice: pr59_mag, false when the loading was given up.
    bool load() {
        scopeRows();
        const bool ok = purchases::pr59_mag(purchase());
        EXPECT_EQ(table::current()->alias(), "Q_FTACQ");
        // The movement table may not be open at all after the call; if it is, the loading must
        // have released its record locks.
        if (const table::WorkArea* m = table::area("Q_MOVMAG")) {
            EXPECT_TRUE(m->lockList().empty());
        }
        // Closed only after the alias and lock checks, which need the areas as pr59_mag left them.
        table::closeAll();
        return ok;
    }

    // The invoice's movements as "number article quantity item price" by number.
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "ZZ", "NUM_BOL", "COD_ART", "QUANTIT", "ITEM",
                                                "PREZZO", "CAUSALE", "DAT_MAG", "TIPO", "CODICE", "COD_VEN", "NMAG",
                                                "NUMDOCF"})) {
            // The opening stock and other movements not written by the invoice have a different ZZ
            // and are skipped, so the header checks below apply to invoice movements only.
            if (r.at("ZZ").text() != "9") continue;
            // NUM_BOL carries the invoice number, which together with the year ties a movement to
            // its invoice.
            EXPECT_EQ(r.at("ANNOMAG").text() + r.at("NUM_BOL").text(), "2026000001");
            EXPECT_EQ(base::Trim(r.at("CAUSALE").text()), "FATT. ACQ. N.000001");
            EXPECT_EQ(r.at("DAT_MAG").date(), Date::fromYmd(2026, 3, 10));
            // CODICE comes back padded to its field width, hence the four blanks between FOR1 and
            // AC.
            EXPECT_EQ(r.at("TIPO").text() + r.at("CODICE").text() + r.at("COD_VEN").text(), "FFOR1    AC");
            EXPECT_EQ(r.at("NMAG").text(), "02");  // the company's warehouse
            EXPECT_EQ(base::Trim(r.at("NUMDOCF").text()), "F-77");
            out.push_back(r.at("NUM_MAG").text() + " " + base::Trim(r.at("COD_ART").text()) + " " +
                          amount(r.at("QUANTIT").number(), 0) + " " + amount(r.at("ITEM").number(), 0) + " " +
                          amount(r.at("PREZZO").number(), 4));
        }
        // Each string begins with the six-digit movement number, so sorting as text gives numeric
        // order whatever the record order. Tests rely on this when they take front() and back().
        std::sort(out.begin(), out.end());
        return out;
    }
    // Each article's stock as stored, after checking it against a recomputation.
    std::map<std::string, double> stocks() {
        std::map<std::string, double> out;
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ", "CARICHI", "SCARICH", "QTA02"})) {
            const std::string code = r.at("COD_ART").text();
            // Recomputed for each article on every call, so a loading that wrote right movements
            // but left stale article figures fails here even if the caller expects the stale
            // number.
            const masters::StockFigures f = stock::articleStock(code);
            EXPECT_DOUBLE_EQ(r.at("GIACENZ").number(), masters::units(f.giacenz)) << code;
            EXPECT_DOUBLE_EQ(r.at("CARICHI").number(), masters::units(f.carichi)) << code;
            EXPECT_DOUBLE_EQ(r.at("SCARICH").number(), masters::units(f.scarich)) << code;
            // QTA02 is the quantity in warehouse 02, where the invoice loads; GIACENZ covers the
            // other warehouse too, as A1 shows with 4 + 5 = 9.
            EXPECT_DOUBLE_EQ(r.at("QTA02").number(), masters::units(f.qta[2])) << code;
            out[base::Trim(code)] = r.at("GIACENZ").number();
        }
        table::closeAll();
        return out;
    }
    using Stocks = std::map<std::string, double>;
};

TEST_F(PurchaseStockTest, ArticleRowsLoadTheCompanysWarehouseAndReSavesKeepTheirNumbers) {
    EXPECT_TRUE(load());
    // Positive quantities; the kit's components at their list price less the row's discount.
    EXPECT_EQ(movements(), (std::vector<std::string>{"000002 KIT 2 1 90.0000", "000003 SCREW 6 1 0.9000",
                                                     "000004 A1 5 3 8.5500"}));
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 2}, {"SCREW", 6}, {"A1", 9}}));

    const std::size_t records = recordCount("Q_MOVMAG");
    EXPECT_TRUE(load());
    EXPECT_EQ(movements().size(), 3u);
    // Only the numbers are compared, not the articles beside them, because a re-save may give an
    // article the record another one had.
    EXPECT_EQ(movements().front().substr(0, 6) + movements().back().substr(0, 6), "000002000004");
    EXPECT_EQ(recordCount("Q_MOVMAG"), records);

    // Fewer rows than before leave old records deleted; more rows append the year's next numbers.
    setRows({invoiceRow("000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 3}})});
    EXPECT_TRUE(load());
    EXPECT_EQ(movements().size(), 1u);
    // KIT and SCREW drop to 0 because their movements are gone; A1 is the opening 4 plus 3.
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 0}, {"SCREW", 0}, {"A1", 7}}));
    setRows({invoiceRow("000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 3}}),
             invoiceRow("000001", 2, {{"COD_ART", "A1"}, {"QUANTIT", 0}}),
             invoiceRow("000001", 3, {{"COD_ART", "SCREW"}, {"QUANTIT", 1}}),
             invoiceRow("000001", 4, {{"COD_ART", "A1"}, {"QUANTIT", 2}})});
    EXPECT_TRUE(load());
    const std::vector<std::string> m = movements();
    ASSERT_EQ(m.size(), 4u);
    // The old record first (a re-save hands the records out in article order), then the appended ones.
    EXPECT_EQ(m.front().substr(0, 6) + m.back().substr(0, 6), "000003000006");
    // Deleted records stay in the count and are not taken up again: 4 records before, 7 now.
    EXPECT_EQ(recordCount("Q_MOVMAG"), records + 3);
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 0}, {"SCREW", 1}, {"A1", 9}}));

    // In production mode a kit loads alone.
    company({{"NMAG", "02"}, {"MAGAZZ", "P"}});
    setRows({invoiceRow("000001", 1, {{"COD_ART", "KIT"}, {"QUANTIT", 1}})});
    EXPECT_TRUE(load());
    EXPECT_EQ(movements().size(), 1u);
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 1}, {"SCREW", 0}, {"A1", 4}}));
}

TEST_F(PurchaseStockTest, AnInvoiceThatDoesNotLoadOrIsDeletedEndsWithoutMovements) {
    EXPECT_TRUE(load());
    // MAGASN "N" turns loading off for this invoice. The call still succeeds, and the movements of
    // the earlier save must go, leaving A1 at its opening 4.
    makeTable("Q_FTACQ", {invoice("000001", {{"NUMDOCF", "F-77"}, {"COD_VEN", "AC"}, {"MAGASN", "N"}})});
    EXPECT_TRUE(load());
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 0}, {"SCREW", 0}, {"A1", 4}}));

    makeTable("Q_FTACQ", {invoice("000001", {{"NUMDOCF", "F-77"}, {"COD_VEN", "AC"}})});
    EXPECT_TRUE(load());
    EXPECT_EQ(movements().size(), 3u);
    makeTable("Q_FTACQ");  // deleted, with its rows
    // With header and rows both gone, the year and number can come only from the context passed to
    // pr59_mag.
    setRows({});
    EXPECT_TRUE(load());
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 0}, {"SCREW", 0}, {"A1", 4}}));
}

TEST_F(PurchaseStockTest, ALoadingThatFailsPartWayLeavesTheOldMovements) {
    EXPECT_TRUE(load());
    // Taken before the rows change, to be compared whole at the end: numbers, articles, quantities
    // and prices.
    const std::vector<std::string> before = movements();
    // The year's movement numbers are used up: the fourth movement cannot be numbered.
    appendRows("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "999999"}, {"ZZ", " "}, {"COD_ART", "SCREW"},
                             {"QUANTIT", 1}, {"NMAG", "02"}}});
    // Needed because the record was appended directly; without it the stored figure would stay at
    // 6 and stocks() would report a mismatch unrelated to the loading.
    stock::Ricagia("SCREW", false);
    table::closeAll();
    // Four movements against three old records: the first three can reuse a record, and only the
    // fourth needs a new number. The failure thus comes when the others could already have been
    // overwritten.
    setRows({invoiceRow("000001", 1, {{"COD_ART", "A1"}, {"QUANTIT", 1}}),
             invoiceRow("000001", 2, {{"COD_ART", "A1"}, {"QUANTIT", 1}}),
             invoiceRow("000001", 3, {{"COD_ART", "A1"}, {"QUANTIT", 1}}),
             invoiceRow("000001", 4, {{"COD_ART", "SCREW"}, {"QUANTIT", 1}})});
    answerOk(2);  // the numbering's message, then the loading's
    testsupport::leavesBrokenBooks("the loading is made to fail: the rows changed here keep the old movements",
                                   "fattura d'acquisto 2026000001: riga ");
    testsupport::leavesBrokenBooks("the loading is made to fail: the old movements keep the old rows' figures",
                                   "movimento ");
    EXPECT_FALSE(load());  // told, and a failure
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].title, "Magazzino");
    EXPECT_EQ(movements(), before);
    // The figures of the first load plus the one SCREW added by hand; nothing of the four new rows
    // shows.
    EXPECT_EQ(stocks(), (Stocks{{"KIT", 2}, {"SCREW", 7}, {"A1", 9}}));
}

// The supplier schedule: rows of TIPODOC "FA" with due dates from the terms.
class PurchaseScheduleTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        // GG1 to GG3 give the days of each instalment and NRIM their number. PART "F" runs to the
        // month end and "D" counts plain days. GV1 to GV3 move the date further: to that day of
        // the next month under "F", by that many days under "D". POSTSN "N" moves in every month,
        // "S" only in the month named by MESEES1.
        makeTable("Q_TABE02",
                  {{{"COD_PAG", "M3"}, {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 3}, {"GG1", 30}, {"GG2", 60}, {"GG3", 90}},
                   {{"COD_PAG", "MV"}, {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 3}, {"GG1", 30}, {"GG2", 60}, {"GG3", 90},
                    {"GV1", 10}, {"GV2", 10}, {"GV3", 10}, {"POSTSN", "N"}},
                   {{"COD_PAG", "AG"}, {"TIPOP", "B"}, {"PART", "F"}, {"NRIM", 2}, {"GG1", 30}, {"GG2", 60}, {"GV1", 10},
                    {"GV2", 10}, {"POSTSN", "S"}, {"MESEES1", 8}},
                   {{"COD_PAG", "FM"}, {"TIPOP", "D"}, {"PART", "F"}, {"NRIM", 1}, {"GG1", 0}},
                   {{"COD_PAG", "45"}, {"TIPOP", "D"}, {"PART", "F"}, {"NRIM", 1}, {"GG1", 45}},
                   {{"COD_PAG", "GG"}, {"TIPOP", "C"}, {"PART", "D"}, {"NRIM", 1}, {"GG1", 30}, {"GV1", 5}},
                   {{"COD_PAG", "M2"}, {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 2}, {"GG1", 30}, {"GG2", 60}},
                   {{"COD_PAG", "N0"}, {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 0}}});
    }

    void rebuild(const std::string& num = "000001") {
        scopeRows(num);
        // True is expected for a deleted invoice too, where the rebuild has only rows to remove.
        EXPECT_TRUE(purchases::pr59_sca(purchase(num)));
        EXPECT_EQ(table::current()->alias(), "Q_FTACQ");
        table::closeAll();
    }
    // The "FA" rows in record order as "ITEM|TIPOP|SCAD|IMPO|PAGATO".
    std::vector<std::string> schedule() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_SCAFOR", {"ANNOFAT", "NUM_FAT", "ITEM", "TIPOP", "TIPODOC", "SCAD", "IMPO",
                                                "PAGATO", "TIPO", "CODICE", "RAG_SOC"}))
            if (r.at("TIPODOC").text() == "FA") {
                // The key holds the registration year 2026 even where the invoice date is in 2024;
                // due dates are counted from the date.
                EXPECT_EQ(r.at("ANNOFAT").text() + r.at("NUM_FAT").text(), "2026000001");
                EXPECT_EQ(base::Trim(r.at("TIPO").text() + r.at("CODICE").text() + r.at("RAG_SOC").text()),
                          "FFOR1    Viteria Lombarda");
                out.push_back(amount(r.at("ITEM").number(), 0) + "|" + r.at("TIPOP").text() + "|" +
                              r.at("SCAD").date().dtos() + "|" + amount(r.at("IMPO").number()) + "|" +
                              r.at("PAGATO").text());
            }
        table::closeAll();
        return out;
    }
    std::string figures() {
        // Takes the first header, so it needs one in the table: at(0) throws if the invoice was
        // deleted.
        const Row h = rowsOf("Q_FTACQ", {"IMPORTO", "IVA"}).at(0);
        table::closeAll();
        return amount(h.at("IMPORTO").number()) + " " + amount(h.at("IVA").number());
    }
};

TEST_F(PurchaseScheduleTest, DueDatesAndAmountsOfWorkedInvoices) {
    const Date jan15 = Date::fromYmd(2024, 1, 15), jun20 = Date::fromYmd(2024, 6, 20);
    struct Case {
        const char* name;
        Row header;
        std::vector<Row> rows;
        std::string figures;
        std::vector<std::string> due;
    };
    // Code "ES " has rate 0, so the invoice total is exactly 100 and the date cases need no VAT.
    // In three parts that gives 33.33, 33.33 and 33.34: the last one absorbs the rounding.
    const Row r100{{"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", "ES "}};
    // Less obvious figures. "days": 15 January + 30 + 5 = 19 February. VAT groups: bank charges 2
    // x 2 instalments and transport 10 join the 22% rows, so 114 x 22% = 25.08, plus 50 x 10% = 5,
    // makes 30.08; 194.08 is split in two. Cascade: 3 x 10.005 x 2 = 60.03, less 10%, 5% and 2% =
    // 50.30, plus 7 = 57.30; the unknown code adds no VAT. In the N0 case, quantity 0 is charged
    // as 1.
    const std::vector<Case> cases{
        {"month ends",
         {{"COD_PAG", "M3"}, {"DAT_FAT", jan15}},
         {r100},
         "100.00 0.00",
         {"1|R|20240229|33.33| ", "2|R|20240331|33.33| ", "3|R|20240430|33.34| "}},
        {"month ends moved to day 10 in every month",
         {{"COD_PAG", "MV"}, {"DAT_FAT", jan15}},
         {r100},
         "100.00 0.00",
         {"1|R|20240310|33.33| ", "2|R|20240410|33.33| ", "3|R|20240510|33.34| "}},
        {"moved only in August",
         {{"COD_PAG", "AG"}, {"DAT_FAT", jun20}},
         {r100},
         "100.00 0.00",
         {"1|B|20240731|50.00| ", "2|B|20240910|50.00| "}},
        {"end of the invoice's month", {{"COD_PAG", "FM"}, {"DAT_FAT", jun20}}, {r100}, "100.00 0.00",
         {"1|D|20240630|100.00| "}},
        {"45 days is no whole month", {{"COD_PAG", "45"}, {"DAT_FAT", jun20}}, {r100}, "100.00 0.00",
         {"1|D|20240630|100.00| "}},
        {"days", {{"COD_PAG", "GG"}, {"DAT_FAT", jan15}}, {r100}, "100.00 0.00", {"1|C|20240219|100.00| "}},
        {"VAT groups with the charges joining the rows' rate",
         {{"COD_PAG", "M2"}, {"DAT_FAT", jan15}, {"SPESEBA", 2}, {"SPESETR", 10}},
         {{{"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", "22 "}}, {{"QUANTIT", 1}, {"PREZZO", 50}, {"COD_IVA", "10 "}}},
         "164.00 30.08",
         {"1|R|20240229|97.04| ", "2|R|20240331|97.04| "}},
        {"no terms of that code: one instalment, no bank charges",
         {{"COD_PAG", "XX"}, {"DAT_FAT", jan15}, {"SPESEBA", 5}},
         {},
         "0.00 0.00",
         {"1| |20240131|0.00| "}},
        {"no instalments count as one, without bank charges",
         {{"COD_PAG", "N0"}, {"DAT_FAT", jan15}, {"SPESEBA", 5}},
         {{{"QUANTIT", 0}, {"PREZZO", 20}, {"COD_IVA", "22 "}}},
         "20.00 4.40",
         {"1|R|20240131|24.40| "}},
        {"the row's rate, the discounts in cascade, an unknown VAT code",
         {{"COD_PAG", "FM"}, {"DAT_FAT", jan15}},
         {{{"QUANTIT", 3}, {"PREZZO", 10.005}, {"CAMBIO", 2}, {"SCONTO", 10}, {"SCONTO1", 5}, {"SCONTO2", 2},
           {"COD_IVA", "22 "}},
          {{"QUANTIT", 1}, {"PREZZO", 7}, {"COD_IVA", "ZZ "}}},
         "57.30 11.07",
         {"1|D|20240131|68.37| "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's fields override the defaults of invoice(), including its date of 10 March
        // 2026.
        Row h = invoice("000001", c.header);
        h["ANNOACQ"] = "2026";
        makeTable("Q_FTACQ", {h});
        std::vector<Row> rows;
        int item = 0;
        for (const Row& r : c.rows) rows.push_back(invoiceRow("000001", ++item, r));
        makeTable("Q_RIACQ", rows);
        // Emptied for each case because all use invoice 000001; rows of the case before would
        // otherwise be taken as this invoice's existing schedule.
        makeTable("Q_SCAFOR");
        rebuild();
        EXPECT_EQ(figures(), c.figures);
        EXPECT_EQ(schedule(), c.due);
    }
}

TEST_F(PurchaseScheduleTest, ARebuildKeepsPaidRowsAndOtherKindsAndADeletedInvoiceLosesItsRows) {
    makeTable("Q_FTACQ", {invoice("000001", {{"COD_PAG", "M3"}, {"DAT_FAT", Date::fromYmd(2024, 1, 15)}})});
    makeTable("Q_RIACQ", {invoiceRow("000001", 1, {{"QUANTIT", 1}, {"PREZZO", 300}, {"COD_IVA", "ES "}})});
    // Same invoice and item number as the first instalment, differing in TIPODOC, so a rebuild
    // that matched on the key alone would overwrite or delete it. It is also record 1, which puts
    // the instalments on records 2 to 4.
    appendRows("Q_SCAFOR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "NC"},
                             {"IMPO", 5}}});
    rebuild();
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|R|20240229|100.00| ", "2|R|20240331|100.00| ",
                                                    "3|R|20240430|100.00| "}));
    const std::size_t records = recordCount("Q_SCAFOR");

    // The first instalment is paid and marked issued elsewhere; the second only issued.
    ASSERT_TRUE(ui::GSelect("Q_SCAFOR"));
    table::WorkArea& s = *table::current();
    // Record 2 is the first instalment and record 3 the second, after the "NC" row.
    s.goTo(2);
    ASSERT_TRUE(s.rlock());
    s.fieldPut("PAGATO", base::Value(std::string("S")));
    s.goTo(3);
    ASSERT_TRUE(s.rlock());
    s.fieldPut("EMESSO", base::Value(std::string("S")));
    s.unlock();
    table::closeAll();

    // The invoice grows to 450: the paid 100 and the issued 100 stay as they
    // are (the bank collects what was presented), the last instalment takes the rest.
    makeTable("Q_RIACQ", {invoiceRow("000001", 1, {{"QUANTIT", 1}, {"PREZZO", 450}, {"COD_IVA", "ES "}})});
    rebuild();
    // 450 - 100 - 100 = 250 on the last row. An even split would have given 150 each and changed
    // amounts already settled or presented.
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|R|20240229|100.00|S", "2|R|20240331|100.00| ",
                                                    "3|R|20240430|250.00| "}));
    // The open instalment is rewritten in its own record, so the rebuild appends nothing.
    EXPECT_EQ(recordCount("Q_SCAFOR"), records);
    // Index 2 is record 3, the second instalment: its issued mark must survive along with its
    // amount.
    EXPECT_EQ(rowsOf("Q_SCAFOR", {"EMESSO"}).at(2).at("EMESSO").text(), "S");
    table::closeAll();

    makeTable("Q_FTACQ");  // deleted, with its rows
    makeTable("Q_RIACQ");
    rebuild();
    // Deleting the invoice goes further than a rebuild: the paid and the issued instalments are
    // removed too.
    EXPECT_TRUE(schedule().empty());
    const auto left = rowsOf("Q_SCAFOR", {"TIPODOC", "IMPO"});
    ASSERT_EQ(left.size(), 1u);  // the other kind's row
    EXPECT_EQ(left[0].at("TIPODOC").text(), "NC");
}
