// The repair of a duplicated movement number end to end: keys into the form,
// over a movement table with a number held three times; the movements, the
// articles' figures and the boxes checked afterwards.
#include <set>

#include "admin/fix_mag.hpp"
#include "platform/base/numbers.hpp"
#include "admin_fixture.hpp"
#include "platform/macro/functions.hpp"
#include "stock/ricagia.hpp"
#include "ui/table_fixture.hpp"

using namespace event;
using base::Value;
using window::Answer;

class FixMagTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        for (const char* t : {"Q_DIBASE", "Q_TABE01"}) makeTable(t);
        makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite M6"}}, {{"COD_ART", "B2"}, {"DESCRIZ", "Dado"}}});
        // 40 movements of 2017 and one of 2018: the 10th, 25th and 40th share
        // 000100, the others are numbered 000301 ... 000337 and 000350.
        std::vector<Row> rows;
        int other = 301;
        for (int rec = 1; rec <= 40; ++rec) {
            std::string num;
            if (rec == 10 || rec == 25 || rec == 40) num = "000100";
            else if (rec == 39) num = "000350";
            else num = base::StrZero(other++, 6);
            rows.push_back({{"ANNOMAG", "2017"}, {"NUM_MAG", num}, {"COD_ART", std::string(rec % 2 ? "A1" : "B2")},
                            {"QUANTIT", rec % 3 ? 4.0 : -1.5}, {"NMAG", "01"}, {"ZZ", "4"},
                            {"NUM_BOL", base::StrZero(rec, 6)}, {"ITEM", static_cast<double>(rec % 5 + 1)}});
        }
        rows.push_back({{"ANNOMAG", "2018"}, {"NUM_MAG", "000001"}, {"COD_ART", "A1"}, {"QUANTIT", 2.0},
                        {"NMAG", "01"}});
        makeTable("Q_MOVMAG", rows);
        // The articles' figures as the stock engine keeps them.
        for (const char* a : {"A1", "B2"}) stock::Ricagia(a, false);
        table::closeAll();
    }
    bool run() {
        const bool ok = macro::callFunction("FixMag").logical();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return ok;
    }
    // Year and number typed into the form, then confirmed (a full year
    // field moves on by itself).
    void repair(const std::string& year, const std::string& num, bool gauge = true) {
        hl.type(year);
        hl.type(num);
        hl.script(K_ENTER);
        // The progress window's closing pause ends on a key.
        if (gauge) hl.script(K_SPACE);
    }
    // In the order the file holds them, so before and after line up record by record.
    std::vector<Row> movements() {
        return rowsInFileOrder("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "COD_ART", "QUANTIT", "ZZ", "NUM_BOL", "ITEM"});
    }
};

TEST_F(FixMagTest, EveryMovementButTheFirstGetsANewNumberFromTheLastBackwards) {
    const std::vector<Row> before = movements();
    repair("2017", "100");
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Dulp.Mov.Mag: Duplicazioni corrette"});

    const std::vector<Row> after = movements();
    ASSERT_EQ(after.size(), before.size());
    // The three holders of 000100 in the order the file holds them: the
    // first keeps it, the last gets 351, the one between 352.
    std::vector<std::size_t> held;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].at("NUM_MAG") == Value("000100")) held.push_back(i);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(after[held[0]].at("NUM_MAG"), Value("000100"));
    EXPECT_EQ(after[held[2]].at("NUM_MAG"), Value("000351"));
    EXPECT_EQ(after[held[1]].at("NUM_MAG"), Value("000352"));
    std::set<std::string> keys;
    for (std::size_t i = 0; i < after.size(); ++i) {
        keys.insert(after[i].at("ANNOMAG").text() + after[i].at("NUM_MAG").text());
        // Only the number changed: the document ties stay.
        Row a = after[i], b = before[i];
        a.erase("NUM_MAG");
        b.erase("NUM_MAG");
        EXPECT_EQ(a, b) << i;
        if (i != held[1] && i != held[2]) {
            EXPECT_EQ(after[i].at("NUM_MAG"), before[i].at("NUM_MAG")) << i;
        }
    }
    EXPECT_EQ(keys.size(), after.size());  // each movement once
    // The articles' figures are those of a recomputation from the movements.
    const std::vector<std::string> figures{"GIACENZ", "CARICHI", "SCARICH", "QTA01"};
    const std::vector<Row> stored = rowsOf("Q_ARTICO", figures);
    for (const char* a : {"A1", "B2"}) stock::Ricagia(a, false);
    table::closeAll();
    EXPECT_EQ(rowsOf("Q_ARTICO", figures), stored);
    EXPECT_NE(stored[0].at("GIACENZ"), Value(0.0));

    // A second run finds nothing left to repair.
    repair("2017", "100");
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(boxTexts().back(), "Dulp.Mov.Mag: Duplicati inesistenti.");
    EXPECT_EQ(movements(), after);
}

TEST_F(FixMagTest, MissingNumbersAndRefusedFields) {
    const std::vector<Row> before = movements();
    repair("2017", "999", false);  // no such movement
    hl.answer(Answer::Ok);
    repair("2019", "1", false);  // no such year
    hl.answer(Answer::Ok);
    hl.type("1990");      // below 1992: refused, the year typed again
    hl.type("2017");
    hl.type("0");         // 0: refused
    hl.script(K_ENTER);
    hl.type("301");       // one movement: nothing to repair
    hl.script(K_ENTER);
    hl.script(K_SPACE);
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Errore: Anno/numero inesistente",
                                                     "Errore: Anno/numero inesistente",
                                                     "Dulp.Mov.Mag: Duplicati inesistenti."}));
    EXPECT_EQ(movements(), before);
}

TEST_F(FixMagTest, ANumberTypedShortIsFilledWithZeros) {
    // 000012 does not exist: the message proves the filled number was sought,
    // and the field shows it.
    appendRows("Q_MOVMAG", {{{"ANNOMAG", "2017"}, {"NUM_MAG", "000012"}, {"COD_ART", "A1"}}});
    repair("2017", "12");
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Dulp.Mov.Mag: Duplicati inesistenti."});
}

TEST_F(FixMagTest, AnotherWorkstationUsingTheMovementsKeepsTheFormShut) {
    LockHolder other("Q_MOVMAG", 1);
    ASSERT_TRUE(other.locked());
    hl.script(K_ESC);        // gives the retries up
    hl.answer(Answer::Ok);   // "L'operazione sul file e' stata interrotta..."
    EXPECT_FALSE(run());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text.rfind("L'operazione sul file e' stata interrotta.", 0), 0u);
}

TEST_F(FixMagTest, TheErrorTestRaisesARunTimeError) {
    EXPECT_THROW(macro::callFunction("ERRORE"), base::RuntimeError);
}
