// The batch posting of saved sales invoices run from its form by keys: the
// chosen year and range only, each invoice posted once with one journal
// number, a credit note posted as a credit note, the registration date
// entered on the invoice and collection entries, rows without a price and
// invoices of other journal causals left alone; a second run rewrites the
// same entries in place.
#include <gtest/gtest.h>

#include "accounting/batch_posting.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/workspace.hpp"
#include "sales/schedule_fixture.hpp"
#include "support/interleaved.hpp"
#include "support/settled_documents.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

using namespace event;

namespace {

std::string money(double v) { return base::Alltrim(base::Str(v, 16, 2)); }

class BatchPostingTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // The firm posts its invoices by this run, not at their saves.
        company({{"CONTAB", "N"}, {"CONTAS", "S"}});
        makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "FATTURA VENDITA"}, {"CODICE", "IVAVEN"}},
                               {{"COD_CAU", "02"}, {"DES_CAU", "NOTA CREDITO"}, {"CODICE", "IVAVEN"}},
                               {{"COD_CAU", "08"}, {"DES_CAU", "PAGAMENTO"}}});
        // "NC" leads to the invoice causal, as the Part's credit note does.
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"COD_CAU", "01"}, {"CODICE", "RICAVI01"}},
                               {{"COD_VEN", "NC"}, {"COD_CAU", "01"}, {"CODICE", "RESI01"}},
                               {{"COD_VEN", "DT"}, {"COD_CAU", "  "}, {"CODICE", "RICAVI02"}}});
        makeTable("CCPCO", {{{"COD_CCP", "BNK01"}, {"CODICE", "BANCA1"}}});
        const base::Date jan15 = base::Date::fromYmd(2024, 1, 15);
        const Row h{{"DAT_FAT", jan15}, {"CODICE", "CLI1"}, {"COD_PAG", "B1"}, {"COD_VEN", "VE"}};
        makeTable("Q_FATTUR", {header("2023", "000009", h), header("2024", "000001", h),
                               header("2024", "000002", with(h, {{"COD_VEN", "NC"}})),
                               header("2024", "000003", with(h, {{"COD_VEN", "DT"}})), header("2024", "000004", h),
                               header("2025", "000002", h)});
        const auto sale = [](double q, double price, const char* code) {
            return Row{{"QUANTIT", q}, {"PREZZO", price}, {"COD_IVA", code}, {"CODICEC", "OLD"}};
        };
        makeTable("Q_RIFATT", {line("2023", "000009", 1, sale(1, 100, "22 ")),
                               line("2024", "000001", 1, sale(1, 100, "22 ")),
                               line("2024", "000001", 2, sale(2, 25, "22 ")),
                               line("2024", "000001", 3, {{"DESCRIZ", "COMMENTO"}}),
                               line("2024", "000001", 4, sale(1, 10, "10 ")),
                               line("2024", "000002", 1, sale(1, 20, "22 ")),
                               line("2024", "000003", 1, sale(1, 70, "22 ")),
                               line("2024", "000004", 1, sale(1, 80, "22 ")),
                               line("2025", "000002", 1, sale(1, 90, "22 "))});
        dueRow(194);
        testsupport::settleDocumentsKeepingDueRows();
    }
    // The one due row of 2024/000001, a bank receipt of `impo`.
    void dueRow(double impo) {
        makeTable("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                {"TIPOP", "R"}, {"SCAD", base::Date::fromYmd(2024, 2, 29)}, {"IMPO", impo},
                                {"COD_CCP", "BNK01"}}});
    }

    void run() {
        EXPECT_TRUE(accounting::pr394());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    void field(const std::string& value, int width) {
        keys({K_CTRL_Y});
        type(value);
        if (static_cast<int>(value.size()) < width) keys({K_ENTER});
    }
    void form(const std::string& year, const std::string& from, const std::string& to, const std::string& date) {
        field(year, 4);
        field(from, 6);
        field(to, 6);
        field(date, 8);
        keys({K_PGDN});
    }

    // "ANN_IVA/NUM_IVA|COD_CAU|PROTIVA|DAT_IVA|DATA|ANNOFAT/NDOCUME|ITEMSCAD" per header.
    std::vector<std::string> headers() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_IVA", {"ANN_IVA", "NUM_IVA", "COD_CAU", "PROTIVA", "DAT_IVA", "DATA", "ANNOFAT",
                                             "NDOCUME", "ITEMSCAD"}))
            out.push_back(r.at("ANN_IVA").text() + "/" + r.at("NUM_IVA").text() + "|" + r.at("COD_CAU").text() + "|" +
                          r.at("PROTIVA").text() + "|" + r.at("DAT_IVA").date().dtos() + "|" +
                          r.at("DATA").date().dtos() + "|" + r.at("ANNOFAT").text() + "/" + r.at("NDOCUME").text() +
                          "|" + base::Alltrim(base::Str(r.at("ITEMSCAD").number(), 3, 0)));
        return out;
    }
    // The rows of the entries as "NUM_IVA|ITEM|TIPO|CODICE|SEGNO|IMPORTO|IMPOSTA|ALIQUOT", by entry and row.
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVIVA", {"NUM_IVA", "ITEM", "TIPO", "CODICE", "SEGNO", "IMPORTO", "IMPOSTA",
                                                "ALIQUOT"}))
            out.push_back(r.at("NUM_IVA").text() + "|" + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" +
                          r.at("TIPO").text() + "|" + base::Trim(r.at("CODICE").text()) + "|" + r.at("SEGNO").text() +
                          "|" + money(r.at("IMPORTO").number()) + "|" + money(r.at("IMPOSTA").number()) + "|" +
                          base::Trim(r.at("ALIQUOT").text()));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The posting fields of the invoice rows: "ANNOFAT/NUM_FAT/ITEM|TIPOC|CODICEC|GIACON|COD_CAU".
    std::vector<std::string> stamps() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_RIFATT", {"ANNOFAT", "NUM_FAT", "ITEM", "TIPOC", "CODICEC", "GIACON", "COD_CAU"}))
            out.push_back(r.at("ANNOFAT").text() + "/" + r.at("NUM_FAT").text() + "/" +
                          base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" + r.at("TIPOC").text() + "|" +
                          base::Trim(r.at("CODICEC").text()) + "|" + r.at("GIACON").text() + "|" +
                          r.at("COD_CAU").text());
        return out;
    }
};

TEST_F(BatchPostingTest, PostsEachInvoiceOfTheChosenYearAndRangeOnceDatedByTheRegistrationDateEntered) {
    form("2024", "1", "3", "31012024");
    answerOk();  // what was posted and what was left out
    run();
    const std::vector<std::string> want{
        // the invoice, its collection entry, the credit note (its own causal and the sales protocol series)
        "2024/000001|01|000001|20240131|20240115|2024/000001|0",
        "2024/000002|08|000000|20240131|20240115|2024/000001|1",
        "2024/000003|02|000002|20240131|20240115|2024/000002|0",
    };
    EXPECT_EQ(headers(), want);
    // 100 + 2 x 25 at 22 % and 10 at 10 %: 150 + 33 and 10 + 1, 194 in all.
    // The credit note of 20 at 22 %: every side the other way round.
    EXPECT_EQ(entries(), (std::vector<std::string>{
                             "000001|1|C|CLI1|D|194.00|0.00|", "000001|2|P|RICAVI01|A|150.00|33.00|22",
                             "000001|3|P|RICAVI01|A|10.00|1.00|10", "000001|4|P|IVAVEN|A|34.00|0.00|",
                             "000002|1|C|CLI1|A|194.00|0.00|", "000002|2|P|BANCA1|D|194.00|0.00|",
                             "000003|1|C|CLI1|A|24.40|0.00|", "000003|2|P|RESI01|D|20.00|4.40|22",
                             "000003|3|P|IVAVEN|D|4.40|0.00|"}));
    EXPECT_EQ(stamps(), (std::vector<std::string>{
                            "2023/000009/1| |OLD| |  ",
                            "2024/000001/1|P|RICAVI01|S|01",
                            "2024/000001/2|P|RICAVI01|S|01",
                            "2024/000001/3| || |  ",  // no price: not stamped
                            "2024/000001/4|P|RICAVI01|S|01",
                            "2024/000002/1|P|RESI01|S|02",
                            "2024/000003/1| |OLD| |  ",  // a causal of no journal causal
                            "2024/000004/1| |OLD| |  ",  // past the range
                            "2025/000002/1| |OLD| |  ",  // another year
                        }));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Contabilizzate 2 fatture.\r\n\r\nNon contabilizzata 1 fattura:\r\n2024/000003: la causale di vendita DT "
              "non porta a una causale contabile 01 o 02");

    // A second run over the same range rewrites the same entries in place.
    form("2024", "1", "3", "31012024");
    answerOk();
    run();
    EXPECT_EQ(headers(), want);
    EXPECT_EQ(entries().size(), 9u);
}

// The closing word names every invoice left out and why: no sales causal, a
// causal not on file, one that leads to no journal causal, no priced row.
TEST_F(BatchPostingTest, TheInvoicesLeftOutAreToldWithWhy) {
    const Row h{{"DAT_FAT", base::Date::fromYmd(2024, 1, 15)}, {"CODICE", "CLI1"}, {"COD_PAG", "B1"}};
    makeTable("Q_FATTUR", {header("2024", "000001", with(h, {{"COD_VEN", "VE"}})), header("2024", "000002", h),
                           header("2024", "000003", with(h, {{"COD_VEN", "ZZ"}})),
                           header("2024", "000004", with(h, {{"COD_VEN", "DT"}})),
                           header("2024", "000005", with(h, {{"COD_VEN", "VE"}}))});
    const Row sale{{"QUANTIT", 1.0}, {"PREZZO", 10.0}, {"COD_IVA", "22 "}};
    makeTable("Q_RIFATT", {line("2024", "000001", 1, sale), line("2024", "000002", 1, sale),
                           line("2024", "000003", 1, sale), line("2024", "000004", 1, sale),
                           line("2024", "000005", 1, {{"DESCRIZ", "COMMENTO"}})});
    dueRow(12.2);
    testsupport::settleDocumentsKeepingDueRows();
    form("2024", "1", "5", "31012024");
    answerOk();
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(base::Strtran(hl.messageBoxes()[0].text, "\r\n", ";"),
              "Contabilizzata 1 fattura.;;Non contabilizzate 4 fatture:;2024/000002: senza causale di vendita;"
              "2024/000003: causale di vendita ZZ non in archivio;"
              "2024/000004: la causale di vendita DT non porta a una causale contabile 01 o 02;"
              "2024/000005: nessuna riga con prezzo");
    EXPECT_EQ(headers().size(), 2u);  // the one invoice and its collection
}

// An entry dated before its invoice, or in another month, would move the
// invoice's VAT into another settlement: that invoice is left out, told, and
// nothing of it is written.
TEST_F(BatchPostingTest, ARegistrationDateBeforeTheInvoiceOrInAnotherMonthLeavesItOut) {
    const struct {
        const char* date;
        std::string why;
    } cases[] = {
        {"31122023", "2024/000001: data di registrazione " + base::Dtoc(base::Date::fromYmd(2023, 12, 31)) +
                         " anteriore alla fattura del " + base::Dtoc(base::Date::fromYmd(2024, 1, 15))},
        {"01022024", "2024/000001: data di registrazione " + base::Dtoc(base::Date::fromYmd(2024, 2, 1)) +
                         " in un altro periodo IVA della fattura del " + base::Dtoc(base::Date::fromYmd(2024, 1, 15))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const std::size_t from = hl.messageBoxes().size();
        form("2024", "1", "1", c.date);
        answerOk();
        run();
        ASSERT_EQ(hl.messageBoxes().size(), from + 1);
        EXPECT_EQ(base::Strtran(hl.messageBoxes()[from].text, "\r\n", ";"),
                  std::string("Contabilizzate 0 fatture.;;Non contabilizzata 1 fattura:;") + c.why);
        EXPECT_TRUE(headers().empty());
        for (const std::string& r : stamps()) EXPECT_EQ(r.find("|S|"), std::string::npos) << r;
    }
}

// A collection is posted to the due row's bank, else to the invoice's; a due
// row on no bank is not posted, and the closing word names it.
TEST_F(BatchPostingTest, ACollectionTakesTheInvoicesBankWhereItsRowHasNoneAndIsLeftOutWithoutOne) {
    makeTable("Q_SCARIG", {{{"ANNOFAT", "2024"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                            {"TIPOP", "R"}, {"SCAD", base::Date::fromYmd(2024, 2, 29)}, {"IMPO", 194}}});
    testsupport::settleDocumentsKeepingDueRows();
    form("2024", "1", "1", "31012024");
    answerOk();
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(base::Strtran(hl.messageBoxes()[0].text, "\r\n", ";"),
              "Contabilizzata 1 fattura.;;Incassi non contabilizzati:;2024/000001 rata 1 del " +
                  base::Dtoc(base::Date::fromYmd(2024, 2, 29)) + ": senza banca d'appoggio");
    EXPECT_EQ(headers().size(), 1u);  // the invoice's entry alone

    ASSERT_EQ(table::use("Q_FATTUR"), table::OpenResult::Ok);
    table::WorkArea& h = *table::current();
    ASSERT_TRUE(h.seekIn(1, base::Value(std::string("2024000001")), false));
    ASSERT_TRUE(h.rlock());
    h.fieldPut("COD_CCP", base::Value(std::string("BNK01")));
    h.unlock();
    table::closeAll();
    form("2024", "1", "1", "31012024");
    run();
    EXPECT_EQ(hl.messageBoxes().size(), 1u);  // nothing more to say
    const std::vector<std::string> rows = entries();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "000002|2|P|BANCA1|D|194.00|0.00|"), rows.end());
}

TEST_F(BatchPostingTest, ARowHeldElsewhereStopsThePostingWithThatInvoiceUntouchedAndSaysSo) {
    table::closeAll();
    // The last row of 2024/000001, wherever the fixture stored it.
    testsupport::LockHolder other("Q_RIFATT", testsupport::recordOfKey("Q_RIFATT", 1, "2024000001  4"));
    ASSERT_TRUE(other.locked());
    form("2024", "1", "3", "31012024");
    keys({K_ESC});  // the lock's retries given up
    answerOk(2);    // told so; the posting stopped
    run();
    other.release();
    EXPECT_TRUE(headers().empty());
    for (const std::string& s : stamps()) EXPECT_EQ(s.find("|S|"), std::string::npos) << s;
    EXPECT_NE(hl.messageBoxes().back().text.find("interrotta alla fattura 2024/000001"), std::string::npos);
}

TEST_F(BatchPostingTest, ARangeEndingBeforeItsStartShowsTheFormAgainAndEscPostsNothing) {
    form("2024", "3", "1", "31012024");
    keys({K_ESC});
    run();
    EXPECT_TRUE(headers().empty());
    EXPECT_EQ(stamps()[1], "2024/000001/1| |OLD| |  ");
}

} // namespace
