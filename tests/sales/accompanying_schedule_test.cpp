// The schedule of accompanying invoices over real tables: the worked cases
// row by row (no advance, rate or withholding, amounts to 2 decimals), the
// rebuild into the old records, the sales invoice of the same number left
// alone, a deleted document, and the view's refusals.
#include <gtest/gtest.h>

#include "sales/pr46_sca.hpp"
#include "sales/profiles.hpp"
#include "sales/schedule_fixture.hpp"

// Checks how pr46_sca turns one accompanying invoice into due rows of kind "FC" in Q_SCARIG. A
// test fills Q_FATACC with a header and Q_RIFFAC with rows, save() puts both tables in the state
// the posting expects and calls it, and the due rows are then compared as text. Header, rows,
// context and scope share the key 2024/000001, so a change of that key has to be made in all of
// them. The last test calls pr46_viscad instead, which answers by the open document and the
// current table.
class AccompanyingScheduleTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        makeTable("Q_FATACC");
        makeTable("Q_RIFFAC");
    }
    // The fields in `more` replace the defaults one by one: {"COD_PAG", "B1"} changes the terms
    // and keeps the date, the customer and the key.
    static Row document(Row more = {}) {
        Row h{{"ANNOFAC", "2024"}, {"NUM_FAC", "000001"}, {"DAT_FAC", base::Date::fromYmd(2024, 1, 15)},
              {"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "R3"}};
        for (const auto& [k, v] : more) h[k] = v;
        return h;
    }
    // The key and ITEM are written after the caller's fields, so a case cannot move its row out of
    // the scope that save() sets.
    static Row row(int item, Row more) {
        more["ANNOFAC"] = "2024";
        more["NUM_FAC"] = "000001";
        more["ITEM"] = item;
        return more;
    }
    documents::DocumentContext context() {
        documents::DocumentContext ctx;
        ctx.profile = &sales::accompanyingProfile();
        ctx.annofat = "2024";
        ctx.num_fat = "000001";
        return ctx;
    }
    // The entry screen's save: rows scoped, the header held.
    void save() {
        // An ASSERT that fails here leaves save() only; the calling test goes on. The rows are
        // selected first and the header last, because the posting is called with Q_FATACC current.
        ASSERT_TRUE(ui::GSelect("Q_RIFFAC"));
        table::current()->setOrder(1);
        // Both ends of the scope are year and number joined, "2024" + "000001", which leaves the
        // rows of this one document.
        table::current()->setScope(base::Value("2024000001"), base::Value("2024000001"));
        ASSERT_TRUE(ui::GSelect("Q_FATACC"));
        table::current()->setOrder(1);
        // For a deleted document the seek finds nothing and no lock is taken; the area then stands
        // at its end, which the lock count below relies on.
        if (table::current()->seek(base::Value("2024000001"), false)) {
            ASSERT_TRUE(table::current()->rlock());
        }
        EXPECT_TRUE(sales::pr46_sca(context()));
        EXPECT_EQ(table::current()->alias(), "Q_FATACC");
        // The posting has to hand back the header as it got it: one lock when the record was
        // found, none at the end of the table.
        EXPECT_EQ(table::area("Q_FATACC")->lockList().size(), table::area("Q_FATACC")->eof() ? 0u : 1u);
        table::closeAll();
    }
};

TEST_F(AccompanyingScheduleTest, WorkedSchedulesRowByRow) {
    const Row r100{{"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", "22 "}};
    // Each case gives header changes, rows, taxable amount, VAT and due rows. The last instalment
    // takes the rounding: 122.00 in three is 40.67, 40.67 and 40.66. In the last case the
    // collection charge of 2 counts once for each of three instalments: 100 + 6 at 22% gives
    // 23.32, 0.05 + 10 at 10% gives 1.005, rounded to 1.01, together 24.33.
    const std::vector<ScheduleCase> cases = {
        {"100 and 22 over three instalments", {}, {r100}, 100, 22,
         {"1|R||20240229|40.67", "2|R||20240331|40.67", "3|R||20240430|40.66"}},
        {"terms not found: one instalment, no collection charge", {{"COD_PAG", "ZZ"}, {"SPESEBA", 2}}, {r100}, 100,
         22, {"1|||20240131|122.00"}},
        {"no rows, no charges: rows of 0.00 still", {}, {}, 0, 0,
         {"1|R||20240229|0.00", "2|R||20240331|0.00", "3|R||20240430|0.00"}},
        {"discounts 10 and 10 on 100: 81", {{"COD_PAG", "B1"}}, {with(r100, {{"SCONTO", 10}, {"SCONTO1", 10}})}, 81,
         17.82, {"1|B||20240229|98.82"}},
        {"a second discount counts after a first of 0", {{"COD_PAG", "B1"}}, {with(r100, {{"SCONTO1", 10}})}, 90,
         19.80, {"1|B||20240229|109.80"}},
        {"quantity 0 at 50 counts 50", {{"COD_PAG", "B1"}}, {with(r100, {{"QUANTIT", 0}, {"PREZZO", 50}})}, 50, 11,
         {"1|B||20240229|61.00"}},
        {"a rate of 0: taxable, no VAT", {{"COD_PAG", "B1"}}, {r100, with(r100, {{"COD_IVA", "ES "}})}, 200, 22,
         {"1|B||20240229|222.00"}},
        {"collection at COD_IVA1, transport at COD_IVA, each group's VAT to 2",
         {{"CODICE", "CLI2"}, {"SPESEBA", 2}, {"SPESETR", 10}},
         {with(r100, {{"COD_IVA", "22B"}}), with(r100, {{"PREZZO", 0.05}, {"COD_IVA", "10 "}})}, 116.05, 24.33,
         {"1|R||20240229|46.79", "2|R||20240331|46.79", "3|R||20240430|46.80"}},
    };
    runCases(
        cases,
        [&](const ScheduleCase& c) {
            makeTable("Q_FATACC", {document(c.header)});
            std::vector<Row> rows;
            // Items count from 1, in the order the case lists its rows.
            for (std::size_t i = 0; i < c.rows.size(); ++i) rows.push_back(row(static_cast<int>(i + 1), c.rows[i]));
            makeTable("Q_RIFFAC", rows);
        },
        [&] { save(); }, "FC", "Q_FATACC");
}

TEST_F(AccompanyingScheduleTest, RebuildsIntoTheOldRecordsAndLeavesTheInvoiceOfTheSameNumber) {
    makeTable("Q_FATACC", {document()});
    makeTable("Q_RIFFAC", {row(1, {{"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", "22 "}})});
    // The invoice of the same number, its 10.00 due in one instalment of its terms.
    makeTable("Q_FATTUR", {invoiceHeader({{"IMPORTO", 8.20}, {"IVA", 1.80}, {"COD_PAG", "B1"}})});
    makeTable("Q_RIFATT", {invoiceRow(1, {{"QUANTIT", 1}, {"PREZZO", 8.20}, {"COD_IVA", "22 "}})});
    // The invoice's due row is record 1, so the three "FC" rows of the first save become records 2
    // to 4.
    makeTable("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                            {"TIPOP", "B"}, {"SCAD", base::Date::fromYmd(2024, 2, 29)}, {"IMPO", 10}}});
    save();
    ASSERT_EQ(schedule("FC").size(), 3u);
    // A note on the second instalment stays with its record (a row presented
    // to the bank stays whole: DocumentKindsTest).
    table::closeAll();
    ASSERT_EQ(table::use("Q_SCARIG", table::OpenMode::Exclusive), table::OpenResult::Ok);
    // Record 3 is the second instalment, after the invoice's row and the first one.
    table::current()->goTo(3);
    table::current()->fieldPut("DESCRIZ", base::Value(std::string("nota")));
    table::closeAll();

    makeTable("Q_FATACC", {document({{"COD_PAG", "R4"}})});
    save();
    EXPECT_EQ(schedule("FC"), (std::vector<std::string>{"1|R||20240229|30.50", "2|R|nota|20240331|30.50",
                                                        "3|R||20240430|30.50", "4|R||20240531|30.50"}));
    // One invoice row and four instalments: three old records are used again and one is added.
    EXPECT_EQ(recordCount("Q_SCARIG"), 5u);

    makeTable("Q_FATACC", {document({{"COD_PAG", "D2"}})});
    save();
    EXPECT_EQ(schedule("FC"), (std::vector<std::string>{"1|D||20240219|61.00", "2|D|nota|20240315|61.00"}));
    // Two instalments of 61.00 need two records; the two left over no longer show in the schedule
    // but still count in the table.
    EXPECT_EQ(recordCount("Q_SCARIG"), 5u);

    makeTable("Q_FATACC");  // deleted, with its rows
    makeTable("Q_RIFFAC");
    save();
    EXPECT_TRUE(schedule("FC").empty());
    EXPECT_EQ(schedule("FT"), (std::vector<std::string>{"1|B||20240229|10.00"}));
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(AccompanyingScheduleTest, TheViewWantsTheDocumentsHeader) {
    makeTable("Q_FATACC", {document()});
    makeTable("Q_RIFFAC", {row(1, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}})});
    documents::DocumentContext ctx = context();
    // The same call is tried in three states: no document open, the rows current, the header
    // current. Only the last returns true, and the single message box counted at the end shows
    // that the two refusals opened none.
    EXPECT_FALSE(sales::pr46_viscad());  // no document open
    documents::ActiveDocument active(ctx);
    ASSERT_TRUE(ui::GSelect("Q_RIFFAC"));
    EXPECT_FALSE(sales::pr46_viscad());
    ASSERT_TRUE(ui::GSelect("Q_FATACC"));
    answerOk();
    EXPECT_TRUE(sales::pr46_viscad());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Per questo documento NON sono presenti righe di scadenziario.");
}
