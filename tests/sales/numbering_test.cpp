// Invoice numbering: the proposal of pr41_num in a table of cases (year
// change, series, last or next number, the counter shared with accompanying
// invoices), and the append of a new header under the numbering lock (a
// proposal taken meanwhile moves on, a typed number taken meanwhile is
// refused, a read-only user creates nothing).
#include <gtest/gtest.h>

#include "documents/documents_fixture.hpp"
#include "support/books_check.hpp"
#include "documents/numbering.hpp"
#include "sales/pr41.hpp"
#include "shell/computer_time.hpp"

using documents::NewHeader;
using documents::NumberOrigin;

// The documents on file, each of a customer with a comment row.
class NumberingTest : public DocumentTest {
protected:
    // Makes the headers and their rows together, one comment row each. The dates run from 1
    // January 2026 in the order given, whatever the year of the key, so a test can tell by its
    // date which header the table stands on.
    void invoices(const std::vector<std::pair<const char*, const char*>>& keys) {
        std::vector<Row> rows, lines;
        int day = 1;
        for (const auto& [year, num] : keys) {
            rows.push_back(header(year, num, {{"DAT_FAT", base::Date::fromYmd(2026, 1, day++)}, {"CODICE", "CLI1"}}));
            lines.push_back(line(year, num, 1, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}));
        }
        // An empty list still makes the table, so a case without invoices finds an empty file and
        // not the rows of the case before it.
        makeTable("Q_FATTUR", rows);
        makeTable("Q_RIFATT", lines);
    }
    // The same for accompanying invoices, whose key fields are ANNOFAC and NUM_FAC; they count
    // towards the proposal only when CNFATT is "S".
    void accompanying(const std::vector<std::pair<const char*, const char*>>& keys) {
        std::vector<Row> rows, lines;
        for (const auto& [year, num] : keys) {
            rows.push_back({{"ANNOFAC", year}, {"NUM_FAC", num}, {"TIPO", "C"}, {"CODICE", "CLI1"}});
            lines.push_back({{"ANNOFAC", year}, {"NUM_FAC", num}, {"ITEM", 1}, {"TIPOREG", "C"}, {"DESCRIZ", "nota"}});
        }
        makeTable("Q_FATACC", rows);
        makeTable("Q_RIFFAC", lines);
    }
};

TEST_F(NumberingTest, TheProposalFollowsTheYearTheSeriesAndTheSharedCounter) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> invoices, accompanying;
        // A blank means no series. Otherwise it is the number's first character and only numbers
        // that begin with it count: series 2 goes from 200003 to 200004 although 300001 is on
        // file.
        const char* serieft;
        const char* cnfatt;
        // True asks for the next number, false for the last one used: after 41 that is 000042 or
        // 000041. With a shared counter whose accompanying invoices are ahead, false gives the
        // next number too: 41 against 50 gives 000051.
        bool fbflg;
        const char* year;
        const char* expectYear;
        // Six blanks mean that no number is proposed, either because the year has none to repeat
        // or because the series is full: the number after 199999 would be 200000, which belongs to
        // series 2.
        const char* expectNumber;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, {}, " ", " ", true, "2026", "2026", "000001"},
        {"empty file, series 1", {}, {}, "1", " ", true, "2026", "2026", "100001"},
        {"year 1991 is the working date's", {}, {}, " ", " ", true, "1991", "2026", "000001"},
        {"year 0000 is the working date's", {}, {}, " ", " ", true, "0000", "2026", "000001"},
        {"blank year is the working date's", {}, {}, " ", " ", true, "    ", "2026", "000001"},
        {"1992 stays", {}, {}, " ", " ", true, "1992", "1992", "000001"},
        {"after 41 the next", {{"2026", "000040"}, {"2026", "000041"}}, {}, " ", " ", true, "2026", "2026", "000042"},
        {"after 41 the last without a sales operation", {{"2026", "000041"}}, {}, " ", " ", false, "2026", "2026",
         "000041"},
        {"a year without invoices, no sales operation", {{"2025", "000041"}}, {}, " ", " ", false, "2026", "2026",
         "      "},
        {"series 2 follows its own", {{"2026", "100009"}, {"2026", "200003"}, {"2026", "300001"}}, {}, "2", " ",
         true, "2026", "2026", "200004"},
        {"other years do not count", {{"2025", "000099"}, {"2026", "000005"}, {"2027", "000001"}}, {}, " ", " ",
         true, "2026", "2026", "000006"},
        {"no series: the last of the year whatever its first character", {{"2026", "100009"}, {"2026", "200007"}},
         {}, " ", " ", true, "2026", "2026", "200008"},
        {"shared counter: accompanying 50 wins over invoices 41", {{"2026", "000041"}}, {{"2026", "000050"}}, " ",
         "S", true, "2026", "2026", "000051"},
        {"shared counter: invoices 41 win over accompanying 30", {{"2026", "000041"}}, {{"2026", "000030"}}, " ", "S",
         true, "2026", "2026", "000042"},
        {"shared counter without a sales operation", {{"2026", "000041"}}, {{"2026", "000050"}}, " ", "S", false,
         "2026", "2026", "000051"},
        {"shared counter without a sales operation, 30", {{"2026", "000041"}}, {{"2026", "000030"}}, " ", "S", false,
         "2026", "2026", "000041"},
        {"counter not shared: accompanying invoices do not count", {{"2026", "000041"}}, {{"2026", "000050"}}, " ",
         "N", true, "2026", "2026", "000042"},
        {"series used up", {{"2026", "199999"}}, {}, "1", " ", true, "2026", "2026", "      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invoices(c.invoices);
        accompanying(c.accompanying);
        company({{"SERIEFT", c.serieft}, {"CNFATT", c.cnfatt}});
        // 999999 is on file in none of the cases, so pr41_num has to propose instead of reporting
        // an existing document. It writes the year and the number back into ctx.
        documents::DocumentContext ctx = invoice(c.year, "999999");
        ctx.fbflg = c.fbflg;
        const documents::NumberProposal p = sales::pr41_num(ctx);
        EXPECT_FALSE(p.existing);
        EXPECT_EQ(ctx.annofat, c.expectYear);
        EXPECT_EQ(ctx.num_fat, c.expectNumber);
        // The invoices must be the current table on return, also when the shared counter has had
        // the accompanying invoices looked at.
        EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
        table::closeAll();
    }
}

TEST_F(NumberingTest, AnExistingKeyChangesNothingAndTheHeaderStandsOnTheLastInvoiceSought) {
    // Dated 1, 2 and 3 January in this order. The 2 January expected at the end therefore shows
    // the table on the last invoice of 2026, not on the last of the file, which is of 2027.
    invoices({{"2026", "000001"}, {"2026", "000002"}, {"2027", "000001"}});
    documents::DocumentContext ctx = invoice("2026", "000001");
    EXPECT_TRUE(sales::pr41_num(ctx).existing);
    EXPECT_EQ(ctx.num_fat, "000001");
    EXPECT_EQ(table::current()->fieldGet("NUM_FAT").text(), "000001");
    // The proposal leaves the table on the year's last invoice: its date is the previous date.
    ctx.num_fat = "999999";
    sales::pr41_num(ctx);
    EXPECT_EQ(ctx.num_fat, "000003");
    EXPECT_EQ(table::current()->fieldGet("DAT_FAT").date(), base::Date::fromYmd(2026, 1, 2));
}

TEST_F(NumberingTest, ANewHeaderIsAppendedWithItsDefaultsAndStaysLocked) {
    shell::setComputerTime("10:20:30");
    testsupport::documentLeftOnScreen("fattura", "2025000007");
    documents::DocumentContext ctx = invoice("2025", "000007");
    // The callback fills the defaults into the new record during the append; the checks on date,
    // type and store below depend on it.
    EXPECT_EQ(documents::appendHeader(sales::invoiceProfile(), ctx, NumberOrigin::Typed,
                                      [&](table::WorkArea& w) { documents::fillNewHeader(*ctx.profile, ctx, w); }),
              NewHeader::Appended);
    table::WorkArea& w = *table::current();
    EXPECT_EQ(w.alias(), "Q_FATTUR");
    // Exactly one record is locked, the new one, so the header stays reserved for whoever goes on
    // filling it in.
    EXPECT_EQ(w.lockList(), std::vector<std::uint32_t>{w.recNo()});
    table::closeAll();
    shell::setComputerTime("");
    const auto h = rowsOf("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "DAT_FAT", "TIPO", "MAGASN", "NMAG", "TIMESTAMP"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ANNOFAT").text() + h[0].at("NUM_FAT").text(), "2025000007");
    EXPECT_EQ(h[0].at("DAT_FAT").date(), base::Date::fromYmd(2025, 12, 31));  // another year: its last day
    EXPECT_EQ(h[0].at("TIPO").text(), "C");
    EXPECT_EQ(h[0].at("MAGASN").text() + h[0].at("NMAG").text(), "S01");
    // The working date followed by the computer's time, which was fixed above so that the stamp
    // can be compared.
    EXPECT_EQ(h[0].at("TIMESTAMP").text(), "20261219" "10:20:30");
}

TEST_F(NumberingTest, ANumberTakenMeanwhileMovesAProposalOnAndRefusesATypedNumber) {
    invoices({{"2026", "000001"}});
    documents::DocumentContext ctx = invoice("2026", "999999");
    sales::pr41_num(ctx);
    ASSERT_EQ(ctx.num_fat, "000002");
    table::closeAll();
    appendRows("Q_FATTUR", {header("2026", "000002")});  // another workstation, meanwhile
    for (const char* key : {"2026000002", "2026000003"}) testsupport::documentLeftOnScreen("fattura", key);

    // A copy, so that the same taken number 000002 can be tried first as typed and then, with ctx
    // untouched, as proposed.
    documents::DocumentContext typed = ctx;
    answerOk();
    EXPECT_EQ(documents::appendHeader(sales::invoiceProfile(), typed, NumberOrigin::Typed), NewHeader::Taken);
    EXPECT_EQ(typed.num_fat, "000002");  // what the user typed stays
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Il numero 2026/000002 e' stato appena usato\r\nda un'altra postazione.\r\n\r\nIl documento non e' stato "
              "creato: scegliere un altro numero.");
    // A refusal must leave no lock behind, or other workstations would be kept out of a document
    // that was not created.
    EXPECT_TRUE(table::current()->lockList().empty());

    EXPECT_EQ(documents::appendHeader(sales::invoiceProfile(), ctx, NumberOrigin::Proposed), NewHeader::Appended);
    EXPECT_EQ(ctx.num_fat, "000003");
    table::closeAll();
    std::vector<std::string> keys;
    for (const Row& r : rowsOf("Q_FATTUR", {"ANNOFAT", "NUM_FAT"})) keys.push_back(r.at("NUM_FAT").text());
    // Three rows in all: the refused attempt added none, and the proposal moved past the other
    // workstation's 000002.
    EXPECT_EQ(keys, (std::vector<std::string>{"000001", "000002", "000003"}));
}

TEST_F(NumberingTest, AReadOnlyUserAndAKeyWithoutValueCreateNothing) {
    setPublic("sys_liv", 3);
    documents::DocumentContext ctx = invoice("2026", "000001");
    answerOk();
    EXPECT_EQ(documents::appendHeader(sales::invoiceProfile(), ctx, NumberOrigin::Typed), NewHeader::Refused);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Quivo");  // not the program's name
    EXPECT_EQ(hl.messageBoxes()[0].text, "Inserimento nuova voce::\r\nPrivilegi insufficienti.");
    setPublic("sys_liv", 4);
    answerOk();
    EXPECT_EQ(documents::appendHeader(sales::invoiceProfile(), ctx, NumberOrigin::Typed), NewHeader::Refused);
    // Level 1 gets past the check on the user's rights, so the refusals below come from the key
    // alone: a year of 1990, then a number of all zeros.
    setPublic("sys_liv", 1);
    for (const auto& [year, num] : {std::pair{"1990", "000001"}, std::pair{"2026", "000000"}}) {
        documents::DocumentContext bad = invoice(year, num);
        EXPECT_EQ(documents::appendHeader(sales::invoiceProfile(), bad, NumberOrigin::Typed), NewHeader::Refused);
    }
    // The two boxes are those of levels 3 and 4. A key without value is refused silently, which is
    // why no answer is queued for it.
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(recordCount("Q_FATTUR"), 0u);
}

TEST_F(NumberingTest, ATransportDocumentTakenMeanwhileMovesOnInTheYearsOneSequenceWhateverTheInvoiceSeries) {
    // Set to show that it has no effect here: the transport document goes from 000002 to 000003
    // and takes no leading "A".
    company({{"SERIEFT", "A"}});
    std::vector<Row> ddts, lines;
    for (const char* num : {"000001", "000002"}) {
        ddts.push_back({{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"TIPO", "C"}, {"CODICE", "CLI1"}});
        lines.push_back({{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"ITEM", 1}, {"TIPOREG", "C"}, {"DESCRIZ", "nota"}});
    }
    makeTable("Q_BOLLE", ddts);
    makeTable("Q_RIBOLL", lines);
    testsupport::documentLeftOnScreen("DDT", "2026000003");
    // The context starts on a number already on file, which stands for a proposal that another
    // workstation used first.
    documents::DocumentContext ctx = contextOf(sales::transportProfile(), "2026", "000002");
    EXPECT_EQ(documents::appendHeader(sales::transportProfile(), ctx, NumberOrigin::Proposed), NewHeader::Appended);
    EXPECT_EQ(ctx.num_fat, "000003");
    table::closeAll();
}
