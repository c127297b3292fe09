// The extended component code composed on an order row (sizes, colours of
// the category's column, the last code kept, the article made once), and
// the fabric screen: a fabric made, one left with Esc, one deleted with its
// colour rows of the season, a viewer refused.
#include "customers/kesmo/haberdashery/comp_ext.hpp"
#include "haberdashery_fixture.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "ui/gread.hpp"

using namespace event;
using namespace kesmo::haberdashery;
using window::Answer;

class FabricsTest : public HaberdasheryTest {
protected:
    void SetUp() override {
        HaberdasheryTest::SetUp();
        setPublic("sys_catMerc", list({"MRC", "PEL"}));
        appendRows("KS_CAT_C", {{{"STAG", "S26"}, {"COD", "PEL"}, {"NOME", "PELO"}, {"SUP", "P"}, {"TAB_COL_C", "C04"}}});
        appendRows("KS_COMP", {{{"STAG", "S26"}, {"CAT_COD", "PEL"}, {"COD", "BOT01"}, {"UM", "N."}, {"TG", "X"}}});
        appendRows("KS_TAB_C", {{{"STAG", "S26"}, {"TES_COD", "COT1"}, {"COL_COD", "01"}, {"C04", "000456"}},
                                {{"STAG", "W25"}, {"TES_COD", "COT1"}, {"COL_COD", "01"}, {"C04", "999999"}},
                                {{"STAG", "S26"}, {"TES_COD", "COT1"}, {"COL_COD", "02"}, {"C04", "000123"}}});
        makeTable("KS_TAG", {sizes("IT", "2", {"44", "46", "48"}), sizes("FR", "9", {"99"}), sizes("IT", "3", {"50"})});
        makeTable("KS_TES", {fabric("S26", "LIN1", "Lino"), fabric("W25", "LIN1", "Lana"), fabric("S26", "COT1", "Cotone")});
        makeTable("ORDRIG", {{{"ANNOFOR", "2026"}, {"ORDFOR", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"}, {"STAG", "S26"},
                              {"QUANTIT", 9}, {"QTAORD", 2}, {"STATUS", "I"}}});
    }
    static Row sizes(const char* naz, const char* drop, std::initializer_list<const char*> t) {
        Row r{{"NAZ", naz}, {"DROP", drop}, {"DESCRIZ", "NONSIZE"}};
        int i = 1;
        for (const char* s : t) r["T" + base::StrZero(i++, 2)] = std::string(s);
        return r;
    }
    static Row fabric(const char* stag, const char* cod, const char* descr) {
        return {{"STAG", stag}, {"COD", cod}, {"DESCRIZ", descr}, {"UM", "MT"}};
    }
    // The order row's article field read with F6 bound to comp_ext(cQuantit),
    // the keys typed before; the row as it is afterwards.
    Row onOrderRow(const char* cQuantit, const char* field = "COD_ART") {
        openSeason();
        EXPECT_TRUE(ui::GSelect("Q_ARTICO"));
        EXPECT_TRUE(ui::GSelect("KS_TAG"));
        EXPECT_TRUE(ui::GSelect("ORDRIG"));
        table::WorkArea& w = *table::current();
        w.goTop();
        EXPECT_TRUE(w.rlock());
        ui::GForm(std::string_view("Righe"), 10, 40, std::string_view("C"));
        get::GetList list;
        get::addGet(list, 1, 1, get::fieldVar("ORDRIG", field), field, "@K!");
        base::Value result;
        {
            event::ScopedBinding f6(K_F6, [&](const base::Value&, const base::Value&, event::EventTarget*) {
                result = comp_ext(cQuantit);
                return base::Value();
            });
            ui::GRead(list);
        }
        ui::GForm();
        table::closeAll();
        lastResult = result.isLogical() && result.logical();
        return rowsOf("ORDRIG", {"COD_ART", "QUANTIT", "QTAORD", "STATUS", "DESCRIZ"})[0];
    }
    std::string articles() {
        std::string out;
        for (const Row& r : rowsInFileOrder("Q_ARTICO", {"COD_ART", "DESCRIZ", "CATEGOR", "UNIMIS", "STAG"}))
            out += r.at("COD_ART").text() + "|" + base::Trim(r.at("DESCRIZ").text()) + "|" + r.at("CATEGOR").text() +
                   "|" + r.at("UNIMIS").text() + "|" + r.at("STAG").text() + ";";
        return out;
    }
    bool lastResult = false;
};

TEST_F(FabricsTest, AnExtendedCodeIsComposedFromTheSeasonsTablesAndItsArticleMadeOnce) {
    lastExtendedCode() = std::string(20, ' ');
    // Drop and size are one and two characters: full, they go on by themselves.
    keys({K_F6});
    type("BOT01");
    keys({K_ENTER});
    type("000456");
    type("2");
    type("46");
    type("3");
    keys({K_ENTER, K_ESC});
    Row r = onOrderRow("QUANTIT");
    EXPECT_TRUE(lastResult);
    EXPECT_EQ(r.at("COD_ART").text(), "BOT01     000456 246");
    EXPECT_EQ(r.at("QUANTIT").number() * 100 + r.at("QTAORD").number(), 303);
    EXPECT_EQ(r.at("STATUS").text(), " ");
    EXPECT_EQ(articles(), "BOT01     000456 246|Peli|PEL|N.|S26;");

    // Again: the form starts from that code, and the article is not made twice.
    keys({K_F6, K_PGDN, K_ESC});
    r = onOrderRow("QUANTIT");
    EXPECT_EQ(r.at("COD_ART").text(), "BOT01     000456 246");
    EXPECT_EQ(r.at("QUANTIT").number(), 1);
    EXPECT_EQ(articles(), "BOT01     000456 246|Peli|PEL|N.|S26;");

    // A component without sizes: "-" and "--"; a colour its category lacks is
    // cleared; without a quantity the row's quantities stay.
    keys({K_F6});
    type("B10");
    keys({K_ENTER});
    type("NERO");
    keys({K_ENTER, K_ENTER, K_ENTER, K_ESC});
    r = onOrderRow("");
    EXPECT_EQ(r.at("COD_ART").text(), "B10       NERO   ---");
    EXPECT_EQ(r.at("QUANTIT").number(), 1);
    EXPECT_EQ(articles(), "BOT01     000456 246|Peli|PEL|N.|S26;B10       NERO   ---|Accessori|MRC|N.|S26;");

    // Esc leaves everything, the last code too; a field that is no article code gets nothing.
    keys({K_F6, K_ESC, K_ESC});
    EXPECT_EQ(onOrderRow("QUANTIT").at("COD_ART").text(), "B10       NERO   ---");
    EXPECT_EQ(lastExtendedCode(), "B10       NERO   ---");
    keys({K_F6, K_ESC});
    onOrderRow("QUANTIT", "DESCRIZ");
    EXPECT_FALSE(lastResult);
}

TEST_F(FabricsTest, ChangingAPartKeepsOnlyWhatTheNewOneAllows) {
    lastExtendedCode() = "BOT01     000456 246";
    // Drop 3 has no size 46: its first size comes in.
    keys({K_F6, K_ENTER, K_ENTER});
    type("3");
    keys({K_ENTER});  // typed at once: stays in the field reached
    keys({K_ENTER, K_ENTER, K_ESC});
    EXPECT_EQ(onOrderRow("QUANTIT").at("COD_ART").text(), "BOT01     000456 350");
    // Drop 2 has size 46 ...
    lastExtendedCode() = "BOT01     000456 246";
    keys({K_F6, K_ENTER, K_ENTER});
    type("2");
    keys({K_ENTER});  // typed at once: stays in the field reached
    keys({K_ENTER, K_ENTER, K_ESC});
    EXPECT_EQ(onOrderRow("QUANTIT").at("COD_ART").text(), "BOT01     000456 246");
    // ... and a component of another category clears a colour that category lacks.
    keys({K_F6});
    type("B10");
    keys({K_ENTER, K_PGDN, K_ESC});
    EXPECT_EQ(onOrderRow("QUANTIT").at("COD_ART").text(), "B10              ---");
}

TEST_F(FabricsTest, TheSizesOfADropAreItsTwelveSizeColumnsOnly) {
    openSeason();
    std::vector<std::string> two(12, "  ");
    two[0] = "44";
    two[1] = "46";
    two[2] = "48";
    EXPECT_EQ(dropSizes("2"), two);
    EXPECT_EQ(dropSizes("9"), std::vector<std::string>(12, "  "));  // a drop of another nation
    table::closeAll();
}

TEST_F(FabricsTest, FabricsAreMadeLeftAndDeletedWithTheirColourRows) {
    type("NEW1");
    keys({K_PGDN});
    type("Nuovo");
    keys({K_PGDN});            // saved
    type("NEW2");
    keys({K_PGDN, K_ESC});     // a new one left with Esc
    type("COT1");
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);     // "Confermi cancellazione Record?"
    keys({K_ESC});
    runProgram("Tessuti");
    EXPECT_EQ(seasonRows("KS_TES", "S26", {"COD", "DESCRIZ", "UM"}),
              (std::vector<std::string>{"LIN1|Lino|MT", "NEW1|Nuovo|MT"}));
    EXPECT_EQ(seasonRows("KS_TES", "W25", {"COD"}), (std::vector<std::string>{"LIN1"}));
    // The season's colour rows of COT1 are gone; the other season's stay.
    EXPECT_EQ(seasonRows("KS_TAB_C", "S26", {"TES_COD", "COL_COD"}),
              (std::vector<std::string>{"LIN1|01", "LIN1|02"}));
    EXPECT_EQ(seasonRows("KS_TAB_C", "W25", {"TES_COD", "COL_COD"}),
              (std::vector<std::string>{"LAN1|01", "COT1|01"}));
}

TEST_F(FabricsTest, ColourRowsAreAddedToTheOpenFabricAndDeletedWithoutTheirCode) {
    type("LIN1");
    keys({K_PGDN, K_ENTER, K_ENTER, K_ENTER});  // description, unit, height: onto the rows
    keys({K_CTRL_INS});
    type("07");                                // full: the cell is kept
    keys({K_PGUP + kCtrl, K_CTRL_DEL});        // the first row, 01
    hl.answer(Answer::Ok);                     // "Confermi la cancellazione della riga?"
    keys({K_SH_TAB, K_PGDN, K_ESC});
    runProgram("Tessuti");
    EXPECT_EQ(seasonRows("KS_TAB_C", "S26", {"TES_COD", "COL_COD"}),
              (std::vector<std::string>{"LIN1|02", "COT1|01", "COT1|02", "LIN1|07"}));
    // The deleted row: no colour code, its cells as they were.
    EXPECT_EQ(recordCount("KS_TAB_C"), 7u);  // six and the new one
    base::setDeletedHidden(false);
    bool found = false;
    for (const Row& r : rowsInFileOrder("KS_TAB_C", {"STAG", "TES_COD", "COL_COD", "C01"}))
        if (base::Trim(r.at("COL_COD").text()).empty()) {
            found = true;
            EXPECT_EQ(base::Trim(r.at("TES_COD").text()) + "|" + base::Trim(r.at("C01").text()), "LIN1|NERO");
        }
    base::setDeletedHidden(true);
    EXPECT_TRUE(found);
}

TEST_F(FabricsTest, AltDGivesTheOpenFabricItsAccountingDetails) {
    makeTable("KS_CTRV", {{{"CONTROVEN", "TESS"}, {"DESCRIZ", "Tessuti"}}});
    type("LIN1");
    keys({K_PGDN, event::altLetter('D')});
    type("TESS");
    keys({K_ENTER});
    type("0.5");
    keys({K_ENTER});
    type("3");
    keys({K_ENTER});
    type("6");
    keys({K_PGDN});            // the details confirmed
    keys({K_PGDN, K_ESC});     // the fabric saved
    runProgram("Tessuti");
    EXPECT_EQ(seasonRows("KS_TES", "S26", {"COD", "CONTROVEN", "COSTO", "PREZZO"})[0], "LIN1|TESS|3|6");
    EXPECT_EQ(seasonRows("KS_TES", "W25", {"CONTROVEN"}), (std::vector<std::string>{""}));
}

TEST_F(FabricsTest, ASeasonWithoutFabricsOffersABlankCodeAndRefusesIt) {
    makeTable("KS_TES", {fabric("W25", "LIN1", "Lana")});
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("Tessuti");
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("Campo VUOTO non Consentito."), std::string::npos) << boxTexts()[0];
    EXPECT_EQ(seasonRows("KS_TES", "S26", {"COD"}), std::vector<std::string>{});
}

TEST_F(FabricsTest, AfterADeletionTheKeyOffersTheNextFabricOrTheLast) {
    appendRows("KS_TES", {fabric("S26", "PEL1", "Pelliccia")});
    // COT1, LIN1, PEL1: LIN1 deleted offers the next, PEL1; PEL1 deleted,
    // the last, offers the last left, COT1. Each offered code is opened as it stands.
    type("LIN1");
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);
    keys({K_PGDN, K_ESC, K_ESC});
    runProgram("Tessuti");
    EXPECT_EQ(seasonRows("KS_TES", "S26", {"COD"}), (std::vector<std::string>{"COT1"}));
    EXPECT_EQ(screenLog(), "Edit  Tessuto : COT1\r\nCancellazione Articolo n. PEL1\r\nEdit  Tessuto : PEL1\r\n"
                           "Cancellazione Articolo n. LIN1\r\nEdit  Tessuto : LIN1\r\n");
}

// A new code refused offers the fabric that follows it in code order, and a
// blank code when none of the season does.
TEST_F(FabricsTest, ARefusedNewCodeOffersTheNextFabric) {
    setPublic("sys_liv", 3);
    type("KAP1");  // between COT1 and LIN1
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_PGDN, K_ESC});  // the offered code opened as it stands
    type("ZZZ1");  // past the season's last
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_PGDN});  // the blank offered
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("Tessuti");
    EXPECT_EQ(screenLog(), "Edit  Tessuto : LIN1\r\n");
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[2].find("Campo VUOTO non Consentito."), std::string::npos) << boxes[2];
}

TEST_F(FabricsTest, AViewerSeesFabricsButMakesNone) {
    setPublic("sys_liv", 3);
    type("NEW1");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    type("LIN1");
    keys({K_PGDN, K_ESC, K_ESC});
    runProgram("Tessuti");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"TESSUTI: Inserimento non abilitato."}));
    EXPECT_EQ(seasonRows("KS_TES", "S26", {"COD"}), (std::vector<std::string>{"LIN1", "COT1"}));
}
