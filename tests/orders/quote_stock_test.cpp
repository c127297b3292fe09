// The stock unloading of quotes over real tables: a marked quote keeps one
// movement of kind "6" per article row (bill-of-materials components with the
// quote's date), rebuilt in the same slots on every save; an unmarked or
// deleted quote ends without movements; a company without stock keeping, or a
// user who only views, changes nothing; a run that cannot be carried through
// leaves the movements as they were; one killed half-way is unloaded whole at
// the next start. After each step every article's figures are those of a
// recomputation from its movements.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "orders/quote_fixture.hpp"
#include "stock/ricagia.hpp"

using base::Value;

class QuoteStockTest : public QuoteTest {
protected:
    void SetUp() override {
        QuoteTest::SetUp();
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"PREZZO", 10}},
                               {{"COD_ART", "KIT"}, {"PREZZO", 50}, {"PRIMARI", "S"}},
                               {{"COD_ART", "SCREW"}, {"PREZZO", 1}}});
        makeTable("Q_DIBASE", {{{"COD_ART", "KIT"}, {"COD_ART1", "SCREW"}, {"CONSUM", 4}, {"COMPOSIT", "E"}}});
        // Last year's loads of 100, and a movement of the season after the quote's date.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2025"}, {"NUM_MAG", "000001"}, {"COD_ART", "ART1"}, {"QUANTIT", 100}},
                               {{"ANNOMAG", "2025"}, {"NUM_MAG", "000002"}, {"COD_ART", "KIT"}, {"QUANTIT", 100}},
                               {{"ANNOMAG", "2025"}, {"NUM_MAG", "000003"}, {"COD_ART", "SCREW"}, {"QUANTIT", 100}},
                               {{"ANNOMAG", "2026"}, {"NUM_MAG", "000001"}, {"COD_ART", "SCREW"}, {"QUANTIT", 1},
                                {"DAT_MAG", base::Date::fromYmd(2026, 11, 30)}}});
        for (const char* a : {"ART1", "KIT", "SCREW"}) stock::Ricagia(a, false);
        makeTable("Q_PREV", {quote("000001", {{"TIPO", "C"}, {"CODICE", "CLI1"}, {"MAGASN", "S"}, {"COD_MAG", "02"}})});
        setRows({quoteRow("000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 2}, {"PREZZO", 10}, {"SCONTO", 10}}),
                 quoteRow("000001", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "nota"}}),
                 quoteRow("000001", 3, {{"COD_ART", "KIT"}, {"QUANTIT", 1}, {"PREZZO", 50}})});
        table::closeAll();
    }
    void setRows(const std::vector<Row>& rows) { makeTable("Q_RIPRE", rows); }

    // The screen's leaving of the quote: rows scoped, the header locked, the unloading.
    bool unload() {
        const Value key(std::string("2026000001"));
        ui::GSelect("Q_RIPRE");
        table::current()->setOrder(1);
        table::current()->setScope(key, key);
        ui::GSelect("Q_PREV");
        table::current()->setOrder(1);
        if (table::current()->seek(key, false)) {
            EXPECT_TRUE(table::current()->rlock());
        }
        documents::DocumentContext ctx = contextOf(orders::quoteProfile(), "2026", "000001");
        const bool ok = orders::pr61_mag(ctx);
        EXPECT_EQ(table::current()->alias(), "Q_PREV");
        if (const table::WorkArea* m = table::area("Q_MOVMAG")) {
            EXPECT_TRUE(m->lockList().empty());
        }
        table::closeAll();
        return ok;
    }
    // The quote's movements, one line each.
    std::vector<std::string> quoteMovements() {
        std::vector<std::string> out;
        for (const Row& m : movements()) {
            if (m.at("ZZ").text() != "6") continue;
            out.push_back(m.at("NUM_MAG").text() + " " + m.at("NUM_BOL").text() + " " + base::Dtoc(m.at("DAT_MAG").date()) +
                          " " + base::Trim(m.at("COD_ART").text()) + " " + base::Str(m.at("QUANTIT").number(), 4, 0) +
                          " " + base::Str(m.at("PREZZO").number(), 7, 2) + " " + m.at("NMAG").text() + " " +
                          m.at("COD_VEN").text() + " " + m.at("CAUSALE").text() + " " + m.at("TIPO").text() +
                          m.at("CODICE").text());
        }
        return out;
    }
    // Each article's stock figure, checked against a recomputation.
    std::map<std::string, double> stocks() {
        std::map<std::string, double> out;
        for (const Row& a : rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"})) {
            const std::string code = base::Trim(a.at("COD_ART").text());
            EXPECT_EQ(a.at("GIACENZ").number(), masters::units(stock::articleStock(code).giacenz)) << code;
            out[code] = a.at("GIACENZ").number();
        }
        table::closeAll();
        return out;
    }
};

TEST_F(QuoteStockTest, AMarkedQuoteUnloadsEachArticleRowWithTheQuoteDateAndReusesItsSlots) {
    EXPECT_TRUE(unload());
    const std::vector<std::string> first = quoteMovements();
    const std::string causal = "PREVENTIVO N.000001";
    const std::string tail = " 02 W  " + base::Padr(causal, 20) + " CCLI1    ";
    // KIT's component takes the quote's date, not that of SCREW's later movement.
    EXPECT_EQ(first, (std::vector<std::string>{"000002 000001 02-03-2026 ART1   -2    9.00" + tail,
                                               "000003 000001 02-03-2026 KIT   -1   50.00" + tail,
                                               "000004 000001 02-03-2026 SCREW   -4    1.00" + tail}));
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 98}, {"KIT", 99}, {"SCREW", 97}}));

    EXPECT_TRUE(unload());  // saved again unchanged: the same records and numbers
    EXPECT_EQ(quoteMovements(), first);
    EXPECT_EQ(recordCount("Q_MOVMAG"), 7u);
}

TEST_F(QuoteStockTest, AnUnmarkedOrDeletedQuoteEndsWithoutMovementsAndFewerRowsLeaveTheirSlotsDeleted) {
    EXPECT_TRUE(unload());
    setRows({quoteRow("000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 5}, {"PREZZO", 10}})});
    EXPECT_TRUE(unload());
    EXPECT_EQ(quoteMovements().size(), 1u);
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 95}, {"KIT", 100}, {"SCREW", 101}}));

    makeTable("Q_PREV", {quote("000001", {{"MAGASN", "N"}})});
    EXPECT_TRUE(unload());
    EXPECT_TRUE(quoteMovements().empty());
    EXPECT_EQ(stocks()["ART1"], 100);

    makeTable("Q_PREV", {quote("000001", {{"MAGASN", "S"}})});
    EXPECT_TRUE(unload());
    EXPECT_EQ(quoteMovements().size(), 1u);
    makeTable("Q_PREV");  // deleted
    EXPECT_TRUE(unload());
    EXPECT_TRUE(quoteMovements().empty());
}

TEST_F(QuoteStockTest, WithoutStockKeepingOrForAViewerNothingIsTouched) {
    EXPECT_TRUE(unload());
    for (const char* mode : {" ", "N"}) {
        company({{"MAGAZZ", mode}});
        makeTable("Q_PREV", {quote("000001", {{"MAGASN", "N"}})});
        EXPECT_TRUE(unload()) << mode;
        EXPECT_EQ(quoteMovements().size(), 3u) << mode;
    }
    company({});
    setPublic("sys_liv", 3);
    EXPECT_TRUE(unload());
    EXPECT_EQ(quoteMovements().size(), 3u);
    EXPECT_EQ(stocks()["ART1"], 98);
}

TEST_F(QuoteStockTest, AnUnloadingThatCannotBeCarriedThroughLeavesTheMovementsAsTheyWere) {
    EXPECT_TRUE(unload());
    const std::vector<std::string> before = quoteMovements();
    // One row more than the old slots, and the year's numbers used up.
    appendRows("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "999999"}, {"COD_ART", "ART1"}, {"QUANTIT", 0}}});
    table::closeAll();
    setRows({quoteRow("000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 1}}),
             quoteRow("000001", 2, {{"COD_ART", "KIT"}, {"QUANTIT", 1}}),
             quoteRow("000001", 3, {{"COD_ART", "ART1"}, {"QUANTIT", 7}})});
    answerOk(2);
    EXPECT_FALSE(unload());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_NE(hl.messageBoxes()[1].text.find("I movimenti del documento sono rimasti come prima."), std::string::npos);
    EXPECT_EQ(quoteMovements(), before);
    EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 98}, {"KIT", 99}, {"SCREW", 97}}));
}

// The quote opened, kept with PgDn and the screen left, killed (as kill -9
// does) at each write of its unloading: the save's record, written when the
// quote was opened, makes the next start unload it again, so the movements
// end as a whole unloading leaves them and every figure agrees with them.
TEST_F(QuoteStockTest, AQuoteKilledAtAnyWriteOfItsUnloadingIsUnloadedWholeAtTheNextStart) {
    const std::string tail = " 02 W  " + base::Padr("PREVENTIVO N.000001", 20) + " CCLI1    ";
    const std::vector<std::string> whole{"000002 000001 02-03-2026 ART1   -2    9.00" + tail,
                                         "000003 000001 02-03-2026 KIT   -1   50.00" + tail,
                                         "000004 000001 02-03-2026 SCREW   -4    1.00" + tail};
    int unloaded = 0;
    const int killed = killedAtEachWrite(
        [&](testsupport::KillingFileSystem& files) {
            files.countStores(false);
            openQuote("000001");
            keys({event::K_PGDN, event::K_ESC});
            run();
        },
        [&] {
            // Killed before the save was recorded, nothing of it was written.
            const std::vector<std::string> moved = quoteMovements();
            if (moved.empty()) {
                EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 100}, {"KIT", 100}, {"SCREW", 101}}));
            } else {
                ++unloaded;
                EXPECT_EQ(moved, whole);
                EXPECT_EQ(stocks(), (std::map<std::string, double>{{"ART1", 98}, {"KIT", 99}, {"SCREW", 97}}));
            }
        });
    std::printf("quote unloading killed at %d writes, %d of them unloaded at the next start\n", killed, unloaded);
    EXPECT_GT(unloaded, 5);
}
