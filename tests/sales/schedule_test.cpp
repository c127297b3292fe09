// The customer schedule of sales invoices over real tables: worked schedules
// row by row (month ends, advance, charges, rates, withholding,
// contribution, discounts, days), the re-save that takes its records back and
// keeps the payment history, a deleted invoice, a lock given up, and the view
// of Ctrl+F4 driven by keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "documents/schedule.hpp"
#include "platform/event/codes.hpp"
#include "platform/window/browse_surface.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/schedule_fixture.hpp"
#include "ui/form_stack.hpp"

using event::K_DOWN;
using event::K_ESC;

namespace {

// Compared character for character with the second message box of the given-up save, so the CRLF
// and the apostrophes written for accents are part of what is checked.
const char* kFailed = "L'aggiornamento dello scadenziario NON e' riuscito.\r\nSi prega di riprovare piu' avanti.";

} // namespace

// The tests here follow one cycle: write the tables, call save(), then read the records back. Each
// helper closes the tables it opened, because setRow, setMark and setPrice open theirs exclusively
// and expect OpenResult::Ok. An ASSERT that fails inside a helper leaves that helper alone, not
// the test, so look at the first failure reported.
class InvoiceScheduleTest : public PostingTest {
protected:
    // The accompanying invoice of the same year and number, 55.00 due.
    void accompanyingOfTheSameNumber() {
        makeTable("Q_FATACC", {{{"ANNOFAC", "2024"}, {"NUM_FAC", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                                {"IMPORTO", 55}}});
        makeTable("Q_RIFFAC", {{{"ANNOFAC", "2024"}, {"NUM_FAC", "000001"}, {"ITEM", 1}, {"QUANTIT", 1},
                                {"PREZZO", 55}}});
    }
    // The invoice screen's save with the header held: the schedule rebuilt,
    // what the call leaves checked, every table closed.
    void save(bool headerHeld = true, bool done = true) {
        openHeld(headerHeld);
        table::WorkArea& rows = *table::area("Q_RIFATT");
        // Moves the invoice rows off the position openHeld left them in, so that the recNo check
        // after the call shows whether pr41_sca puts the pointer back when it has finished reading
        // them.
        rows.skip(1);
        const std::uint32_t rowRec = rows.recNo();
        // done is the result expected of the rebuild: true for a schedule written, false for one
        // given up. The checks that follow hold for both, so a failed save too must leave Q_FATTUR
        // current, the row position restored and no lock on the schedule.
        EXPECT_EQ(sales::pr41_sca(invoice("2024", "000001")), done);
        EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
        EXPECT_EQ(rows.recNo(), rowRec);
        const table::WorkArea& h = *table::area("Q_FATTUR");
        EXPECT_EQ(h.lockList().size(), headerHeld && !h.eof() ? 1u : 0u);  // the screen's lock stays, no other is left
        // The schedule is checked when it is open in a work area; area() gives null otherwise. A
        // lock or scope left on it would hinder or narrow whatever uses the table next.
        if (const table::WorkArea* s = table::area("Q_SCARIG")) {
            EXPECT_TRUE(s->lockList().empty());
            EXPECT_FALSE(s->scopeTop().has_value());
        }
        table::closeAll();
    }
    // rec is the physical record number, counted from 1, and not the ITEM. The two part ways once
    // a payment splits a row: in the partial payment test record 4 carries ITEM 3.
    void setRow(int rec, const Row& values) {
        ASSERT_EQ(table::use("Q_SCARIG", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(static_cast<std::uint32_t>(rec));
        for (const auto& [f, v] : values) table::current()->fieldPut(f, v);
        table::closeAll();
    }
    // The invoice's paid mark, as the payment leaves it.
    void setMark(const char* pagato) {
        ASSERT_EQ(table::use("Q_FATTUR", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(1);
        table::current()->fieldPut("PAGATO", base::Value(std::string(pagato)));
        table::closeAll();
    }
    // Reads the first header, so it suits tests with a single invoice; on an empty Q_FATTUR the
    // at(0) throws.
    std::string mark() { return rowsOf("Q_FATTUR", {"PAGATO"}).at(0).at("PAGATO").text(); }
    void setPrice(double price) {
        ASSERT_EQ(table::use("Q_RIFATT", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(1);
        table::current()->fieldPut("PREZZO", price);
        table::closeAll();
    }
};

// Each case builds its own header and rows, runs the save and is compared on taxable, VAT and
// schedule. An expected row reads number|payment type|description|due date|amount. Rounding falls
// on the last instalment: 1220 in three gives 406.67 twice, then 1220 - 813.34 = 406.66.
TEST_F(InvoiceScheduleTest, WorkedSchedulesRowByRow) {
    // The base row: 1 x 1000 at 22 gives 1000 taxable and 220 VAT. Cases change it through with(),
    // so an expected total can be worked out from the fields they override.
    const Row r1000{{"QUANTIT", 1}, {"PREZZO", 1000}, {"COD_IVA", "22 "}};
    // A case holds its name, the header fields overridden, the rows, taxable, VAT and the expected
    // schedule. Withholding leaves the two totals alone and lowers the instalments: 1220 - 20% of
    // 1000 = 1020. Contribution enters both: 1000 + 40 = 1040, VAT 228.80, due 1268.80. With an
    // advance of -100 the instalments are (1220 + 100) / 3 = 440, and the last is 1220 - 880 =
    // 340.
    const std::vector<ScheduleCase> cases = {
        {"three month ends", {}, {r1000}, 1000, 220,
         {"1|R||20240229|406.67", "2|R||20240331|406.67", "3|R||20240430|406.66"}},
        {"the advance row first", {{"ANTICIPO", 220}}, {r1000}, 1000, 220,
         {"1|A|ANTICIPO|20240115|220.00", "2|R||20240229|333.33", "3|R||20240331|333.33", "4|R||20240430|333.34"}},
        {"terms not found: one instalment at the month end, no collection charges",
         {{"COD_PAG", "ZZ"}, {"SPESEBA", 2}}, {r1000}, 1000, 220, {"1|||20240131|1220.00"}},
        {"terms of 0 instalments: one, no collection charges", {{"COD_PAG", "N0"}, {"SPESEBA", 2}}, {r1000}, 1000,
         220, {"1|C||20240131|1220.00"}},
        {"codes not found or of rate 0: taxable without VAT", {{"COD_PAG", "B1"}},
         {r1000, with(r1000, {{"PREZZO", 100}, {"COD_IVA", "XX "}}), with(r1000, {{"PREZZO", 50}, {"COD_IVA", "ES "}})},
         1150, 220, {"1|B||20240229|1370.00"}},
        {"collection charges per instalment at COD_IVA1, transport at COD_IVA",
         {{"CODICE", "CLI2"}, {"SPESEBA", 2}, {"SPESETR", 10}}, {r1000}, 1016, 222.32,
         {"1|R||20240229|412.77", "2|R||20240331|412.77", "3|R||20240430|412.78"}},
        {"a negative advance: no row, the last instalment balances", {{"ANTICIPO", -100}}, {r1000}, 1000, 220,
         {"1|R||20240229|440.00", "2|R||20240331|440.00", "3|R||20240430|340.00"}},
        {"contribution: stored and scheduled with its VAT", {{"COD_PAG", "B1"}, {"CONTRPERC", 4}},
         {r1000}, 1040, 228.80, {"1|B||20240229|1268.80"}},
        {"the row's rate converts the rows, not the charges", {{"COD_PAG", "B1"}, {"SPESETR", 10}},
         {with(r1000, {{"CAMBIO", 2}})}, 2010, 442.20, {"1|B||20240229|2452.20"}},
        {"withholding lowers what is due", {{"COD_PAG", "B1"}, {"RITEPERC", 20}}, {r1000}, 1000, 220,
         {"1|B||20240229|1020.00"}},
        {"every discount counts, a second after a first of 0", {{"COD_PAG", "B1"}},
         {with(r1000, {{"SCONTO1", 10}})}, 900, 198, {"1|B||20240229|1098.00"}},
        {"quantity 0 counts the price; a comment row adds nothing", {{"COD_PAG", "B1"}},
         {with(r1000, {{"QUANTIT", 0}, {"PREZZO", 50}}), {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}}, 50, 11,
         {"1|B||20240229|61.00"}},
        {"days from the date with added days", {{"COD_PAG", "D2"}}, {r1000}, 1000, 220,
         {"1|D||20240219|610.00", "2|D||20240315|610.00"}},
    };
    runCases(
        cases,
        [&](const ScheduleCase& c) {
            makeTable("Q_FATTUR", {invoiceHeader(c.header)});
            std::vector<Row> rows;
            // Items are numbered from 1 in the order of the case, while the vector counts from 0.
            for (std::size_t i = 0; i < c.rows.size(); ++i) rows.push_back(invoiceRow(static_cast<int>(i + 1), c.rows[i]));
            makeTable("Q_RIFATT", rows);
        },
        [&] {
            // The save comes first, since it writes the rows read below. The party is then taken
            // from the header and not fixed, because one case bills CLI2 instead of CLI1.
            save();
            // Every row carries the invoice's key, date and party.
            const std::string party = rowsOf("Q_FATTUR", {"CODICE"})[0].at("CODICE").text();
            for (const Row& r : rowsOf("Q_SCARIG", {"ANNOFAT", "NUM_FAT", "DAT_FAT", "TIPO", "CODICE", "RAG_SOC"}))
                EXPECT_EQ(r.at("ANNOFAT").text() + r.at("NUM_FAT").text() + r.at("DAT_FAT").date().dtos() +
                              r.at("TIPO").text() + r.at("CODICE").text() + base::Trim(r.at("RAG_SOC").text()),
                          "202400000120240115C" + party + "Rossi Mario");
        },
        "FT", "Q_FATTUR");
}

// Follows physical record numbers through growing, shrinking and deletion. Deleted records still
// count in recordCount but no longer show in schedule() or ft(), which is how the test tells a
// record reused from one appended.
TEST_F(InvoiceScheduleTest, ReSavesTakeTheRecordsBackInOrderAndOtherKindsAreNeverTouched) {
    makeTable("Q_FATTUR", {invoiceHeader()});
    makeTable("Q_RIFATT", {invoiceRow(1, {{"QUANTIT", 1}, {"PREZZO", 1000}, {"COD_IVA", "22 "}})});
    // The accompanying invoice of the same year and number owns record 1.
    accompanyingOfTheSameNumber();
    // Written before the first save so that it takes record 1 and the invoice's instalments start
    // at 2. It shares year, number and ITEM 1 with the invoice's first row; TIPODOC is what
    // separates them.
    makeTable("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FC"},
                            {"IMPO", 55}, {"PAGATO", "S"}}});
    // Saved without the header lock, so the helper expects no lock on Q_FATTUR afterwards: the
    // rebuild must not leave one of its own.
    save(false);
    EXPECT_EQ(recordCount("Q_SCARIG"), 4u);
    EXPECT_EQ(schedule("FC"), (std::vector<std::string>{"1|||        |55.00"}));

    // Lists the record numbers of the visible FT rows in physical order, as no index order is set.
    // It closes every table before and after, so it can be called between saves.
    const auto ft = [&] {
        std::vector<std::uint32_t> recs;
        table::closeAll();
        EXPECT_EQ(table::use("Q_SCARIG"), table::OpenResult::Ok);
        for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1))
            if (table::current()->fieldGet("TIPODOC").text() == "FT") recs.push_back(table::current()->recNo());
        table::closeAll();
        return recs;
    };
    EXPECT_EQ(ft(), (std::vector<std::uint32_t>{2, 3, 4}));

    // More instalments: the three records again, then one appended.
    makeTable("Q_FATTUR", {invoiceHeader({{"COD_PAG", "R4"}})});
    // 1220 / 4 = 305.00 exactly. Records 2, 3 and 4 are taken back and 5 is appended, so the due
    // dates still rise with the record number.
    save(false);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|R||20240229|305.00", "2|R||20240331|305.00",
                                                    "3|R||20240430|305.00", "4|R||20240531|305.00"}));
    EXPECT_EQ(ft(), (std::vector<std::uint32_t>{2, 3, 4, 5}));

    // Fewer: the first record taken again, the others left deleted.
    makeTable("Q_FATTUR", {invoiceHeader({{"COD_PAG", "B1"}})});
    save(false);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20240229|1220.00"}));
    EXPECT_EQ(ft(), (std::vector<std::uint32_t>{2}));
    // Still five records: the accompanying invoice's, the one reused and three deleted. A rebuild
    // that appended instead of reusing would make this count grow.
    EXPECT_EQ(recordCount("Q_SCARIG"), 5u);

    // The invoice deleted: its rows go, the accompanying invoice's stays.
    makeTable("Q_FATTUR");
    makeTable("Q_RIFATT");
    // With no header left the save finds Q_FATTUR at its end, and must still succeed and clear the
    // instalments.
    save(false);
    EXPECT_TRUE(schedule().empty());
    EXPECT_EQ(schedule("FC"), (std::vector<std::string>{"1|||        |55.00"}));
    EXPECT_EQ(ft(), std::vector<std::uint32_t>{});
    EXPECT_EQ(recordCount("Q_SCARIG"), 5u);
    EXPECT_TRUE(hl.messageBoxes().empty());
}

// The rule checked: rows a payment has touched keep their amounts and dates, and the untouched
// instalment takes whatever remains of the new total. When no such instalment is left, a new row
// takes the difference.
TEST_F(InvoiceScheduleTest, ReSavingAfterAPartialPaymentKeepsThePaidRowAndItsSplit) {
    makeTable("Q_FATTUR", {invoiceHeader()});
    makeTable("Q_RIFATT", {invoiceRow(1, {{"QUANTIT", 1}, {"PREZZO", 1000}, {"COD_IVA", "22 "}})});
    save();
    ASSERT_EQ(schedule(), (std::vector<std::string>{"1|R||20240229|406.67", "2|R||20240331|406.67",
                                                    "3|R||20240430|406.66"}));
    // A payment of 500 from the menu: row 1 paid, row 2 split into its paid
    // part and an open rest numbered 3; row 3 has its bank.
    const base::Date paidOn = base::Date::fromYmd(2026, 12, 19);
    setRow(1, {{"PAGATO", "S"}, {"SCAD", paidOn}, {"DESCRIZ", "Saldo   in FT/cash/"}});
    // The payment of 500 covers 406.67 and leaves 93.33 for row 2; the unpaid 406.67 - 93.33 =
    // 313.34 becomes the row appended below.
    setRow(2, {{"PAGATO", "S"}, {"SCAD", paidOn}, {"IMPO", 93.33}, {"DESCRIZ", "Acconto in FT/cash/"}});
    setRow(3, {{"COD_CCP", "BNK01"}});
    appendRows("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 3}, {"TIPODOC", "FT"},
                             {"TIPOP", "R"}, {"TIPO", "C"}, {"CODICE", "CLI1"}, {"SCAD", paidOn}, {"IMPO", 313.34},
                             {"DESCRIZ", "Sospeso su tot. di 1220"}}});
    setMark("P");

    // The invoice raised to 1342: the paid row and the split stay, the open
    // instalment takes the new amount, its bank kept.
    setPrice(1100);
    save();
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|R|Saldo   in FT/cash/|20261219|406.67",
                                                    "2|R|Acconto in FT/cash/|20261219|93.33", "3|R||20240430|528.66",
                                                    "3|R|Sospeso su tot. di 1220|20261219|313.34"}));
    // Read in record order: two paid rows, then the open instalment, whose PAGATO and EMESSO must
    // stay blank while its bank survives the new amount.
    const auto marks = rowsOf("Q_SCARIG", {"PAGATO", "EMESSO", "COD_CCP"});
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].at("PAGATO").text() + marks[1].at("PAGATO").text(), "SS");
    EXPECT_EQ(marks[2].at("PAGATO").text() + marks[2].at("EMESSO").text() + marks[2].at("COD_CCP").text(), "  BNK01");
    EXPECT_EQ(recordCount("Q_SCARIG"), 4u);

    // Saved unchanged: the same rows.
    setPrice(1000);
    save();
    // Back at 1220, 1220 - 813.34 gives 406.66 again: repeated saves do not drift.
    EXPECT_EQ(schedule()[2], "3|R||20240430|406.66");

    // Everything paid, then the invoice raised: one more row for the difference.
    EXPECT_EQ(mark(), "P");
    // Both rows numbered 3 are paid here, the instalment as record 3 and the open rest as record
    // 4. The header mark is set by hand, as these edits bypass the payment code.
    setRow(3, {{"PAGATO", "S"}});
    setRow(4, {{"PAGATO", "S"}});
    setMark("S");
    setPrice(1100);
    save();
    const std::vector<std::string> after = schedule();
    ASSERT_EQ(after.size(), 5u);
    // The paid rows add up to 1220, so 1342 - 1220 = 122.00 is scheduled under the next number, 4,
    // with the due date of the last instalment.
    EXPECT_EQ(after[4], "4|R||20240430|122.00");
    // The row for the difference is open: the invoice is part paid again.
    EXPECT_EQ(mark(), "P");
    EXPECT_TRUE(hl.messageBoxes().empty());
}

// The rebuild is all or nothing: when one record cannot be locked, neither the schedule rows nor
// the header totals may change, and the caller gets false.
TEST_F(InvoiceScheduleTest, ALockGivenUpChangesNothingAndSaysSo) {
    makeTable("Q_FATTUR", {invoiceHeader()});
    makeTable("Q_RIFATT", {invoiceRow(1, {{"QUANTIT", 1}, {"PREZZO", 1000}, {"COD_IVA", "22 "}})});
    save();
    const std::vector<std::string> before = schedule();
    setPrice(2000);
    {
        // Holds record 2, the second of three instalments, so an attempt that wrote as it went
        // would already have changed the first. The lock lasts to the end of the block, which lets
        // the later save through.
        LockHolder other("Q_SCARIG", 2);
        ASSERT_TRUE(other.locked());
        // The key and both answers are queued before the save, because the retry prompt and the
        // messages come up inside the call.
        hl.script(K_ESC);  // the user gives the retries up
        answerOk(2);
        save(true, false);
    }
    EXPECT_EQ(schedule(), before);
    // The price is already 2000, so totals still at 1000 and 220 show that the header was not
    // rewritten ahead of the schedule.
    EXPECT_EQ(headerTotals(), (std::pair{1000.0, 220.0}));
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].title, "Scadenziario");
    EXPECT_EQ(hl.messageBoxes()[1].text, kFailed);
    // The next save makes it whole.
    save();
    // 2440 / 3 rounds to 813.33, and the last row takes 2440 - 1626.66 = 813.34.
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|R||20240229|813.33", "2|R||20240331|813.33",
                                                    "3|R||20240430|813.34"}));
}

// The view takes no arguments: it works on the active document and needs Q_FATTUR current. It runs
// until Esc, so keys and probe are queued first and the results judged after it returns.
TEST_F(InvoiceScheduleTest, CtrlF4ShowsTheInvoicesRowsReadOnly) {
    accompanyingOfTheSameNumber();
    makeTable("Q_FATTUR", {invoiceHeader()});
    makeTable("Q_RIFATT", {invoiceRow(1, {{"QUANTIT", 1}, {"PREZZO", 1000}, {"COD_IVA", "22 "}})});
    makeTable("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FC"},
                            {"TIPOP", "B"}, {"IMPO", 55}}});
    save();
    documents::DocumentContext ctx = invoice("2024", "000001");
    // Refers to ctx itself, which is why changing ctx.num_fat further down is enough to ask for
    // another invoice.
    documents::ActiveDocument active(ctx);
    openInvoice("2024", "000001");

    std::vector<std::string> shown;
    std::vector<std::string> headings;
    double itemAtCursor = 0;
    int cursorRow = 0;
    keys({K_DOWN, K_DOWN});
    // Runs between the two Down keys and the Esc, while the form is still open. It copies what is
    // shown into locals, since the form and its browse are gone once the call returns.
    probe([&] {
        EXPECT_EQ(ui::topForm()->title(), "Scadenziario");
        for (const auto& c : ui::topForm()->children())
            if (auto* b = dynamic_cast<window::BrowseSurface*>(c.get())) {
                for (const auto& col : b->columns()) headings.push_back(col.heading);
                for (const auto& r : b->visibleRows()) {
                    std::string l;
                    for (const std::string& cell : r) l += base::Alltrim(cell) + "|";
                    shown.push_back(l);
                }
                cursorRow = b->rowPos();
            }
        itemAtCursor = table::area("Q_SCARIG")->fieldGet("ITEM").number();
    });
    keys({K_ESC});
    EXPECT_TRUE(sales::pr41_viscad());
    // Zero keys left means that the view consumed the whole script and closed on the Esc.
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(headings, (std::vector<std::string>{"Tipo Pag.", "Documento", "Scadenza", "Importo"}));
    // Formats the expected dates with the same Dtoc, so the check does not depend on the date
    // format in force.
    const auto on = [](int d, int m) { return base::Dtoc(base::Date::fromYmd(2024, m, d)); };
    EXPECT_EQ(shown, (std::vector<std::string>{"R|FT|" + on(29, 2) + "|406.67|", "R|FT|" + on(31, 3) + "|406.67|",
                                               "R|FT|" + on(30, 4) + "|406.66|"}));  // not the FC row
    // Two Downs from the first row reach row 3, and the table's record pointer has followed the
    // cursor to ITEM 3.
    EXPECT_EQ(cursorRow, 3);
    EXPECT_EQ(itemAtCursor, 3);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
    // A filter or scope left behind would hide other invoices' rows from the next user of the open
    // table.
    EXPECT_EQ(table::area("Q_SCARIG")->filter(), nullptr);
    EXPECT_FALSE(table::area("Q_SCARIG")->scopeTop().has_value());

    // Not on the header: nothing. No rows: the message, no form.
    ui::GSelect("Q_RIFATT");
    // False means that the key was not taken here; an invoice without rows returns true, because
    // the message was its answer.
    EXPECT_FALSE(sales::pr41_viscad());
    ui::GSelect("Q_FATTUR");
    ctx.num_fat = "000002";
    answerOk();
    EXPECT_TRUE(sales::pr41_viscad());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Scadenziario");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Per questo documento NON sono presenti righe di scadenziario.");
    EXPECT_EQ(ui::formStackDepth(), 0u);
}
