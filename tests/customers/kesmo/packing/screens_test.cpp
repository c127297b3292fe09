// Sessions of the packing-list screens with their keys typed as a clerk does:
// the register's filters, a new list and its number, the state changes and
// their refusals, the deletion; the row editor's new rows from each master
// (and the ones refused), the copy, the packaging of a parcel; the report
// choice and the accounting file.
#include "customers/kesmo/packing/pack_ext_scheda.hpp"
#include "customers/kesmo/packing/pack_ext_wrap_st.hpp"
#include "customers/kesmo/packing/pack_ued.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "packing_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/form.hpp"
#include "support/temp_dir.hpp"
#include "support/workstations.hpp"

using namespace event;
using namespace kesmo::packing;
using base::Value;
using window::Answer;

namespace fs = std::filesystem;

class ScreensTest : public PackingTest {
protected:
    // The list `num` of S26 open in its form: its rows current, tags 1 to 3
    // limited to it, on the first row.
    void openList(const std::string& num) {
        openSeason(num);
        ASSERT_TRUE(ui::GSelect(kRows));
        table::WorkArea& rows = *table::current();
        for (int n : {kTagCode, kTagDispo, kTagParcel}) {
            rows.setOrder(n);
            rows.setScope(Value("S26" + num), Value("S26" + num));
        }
        rows.setOrder(kTagCode);
        rows.goTop();
    }
    // Runs the row editor on list `num` with the keys scripted before.
    bool edit(const std::string& num, const char* action) {
        openList(num);
        const bool done = pack_Ued(action);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        EXPECT_TRUE(table::area(kRows)->lockList().empty());
        table::closeAll();
        return done;
    }
};

TEST_F(ScreensTest, InsClearsTheFiltersAndTheNewListTakesTheSeasonsNextNumber) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("W25", "00009", kOpen), header("S26", "00002", kClosed)});
    type("01");
    keys({K_ENTER});
    type("CHIUSO");
    keys({K_SH_TAB});         // back to the plant filter: both filters set
    keys({K_CTRL_INS});       // the new list: plant and date as proposed
    keys({K_PGDN});
    keys({K_ESC});            // its form
    keys({K_ESC});
    runProgram("Pack_ext_lista");
    EXPECT_EQ(headers(), (std::vector<std::string>{"S26|00001|APERTO  ", "W25|00009|APERTO  ", "S26|00002|CHIUSO  ",
                                                   "S26|00003|APERTO  "}));
    EXPECT_EQ(rowsInFileOrder("KS_T_EXT", {"COD_STAB", "DESCRIZ", "DATA_SPED"}).back(),
              (Row{{"COD_STAB", "01"}, {"DESCRIZ", "Bulgaria    "}, {"DATA_SPED", base::Date::fromYmd(2026, 12, 19)}}));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ScreensTest, EscOnTheNewListScreenCreatesNothing) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    keys({K_CTRL_INS, K_ESC, K_ESC});
    runProgram("Pack_ext_lista");
    EXPECT_EQ(headers(), std::vector<std::string>{"S26|00001|APERTO  "});
}

// The status keys on the last list (where the register opens): suspended,
// refused a close, reopened with its date asked again, a close cancelled
// and one confirmed, then refused a reopening.
TEST_F(ScreensTest, TheStatusKeysMoveAListThroughItsStates) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("S26", "00002", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00002", "A", "LIN1-01", 1), row("S26", "00002", "C", "B10", 2)});
    const int altA = altLetter('A'), altC = altLetter('C'), altS = altLetter('S');
    keys({altS});
    hl.answer(Answer::Ok);   // confirmed
    hl.answer(Answer::Ok);   // done
    keys({altC});
    hl.answer(Answer::Ok);   // refused
    keys({altA});
    hl.answer(Answer::Ok);
    type("15012027");        // the shipment date asked again
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({altC});
    hl.answer(Answer::Cancel);
    keys({altC});
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    keys({altA});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("Pack_ext_lista");
    const std::string t = "S26 Cambio status Packing List: ";
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              t + "Confermi il cambio di stato del movimento n. 00002 da APERTO a SOSPESO?",
                              t + "Cambio status effettuato.",
                              t + "Solo un movimento APERTO   puo' essere CHIUSO.",
                              t + "Confermi il cambio di stato del movimento n. 00002 da SOSPESO a APERTO?",
                              t + "Cambio status effettuato.",
                              t + "Confermi il cambio di stato del movimento n. 00002 da APERTO a CHIUSO?",
                              t + "Confermi il cambio di stato del movimento n. 00002 da APERTO a CHIUSO?",
                              t + "Cambio status effettuato.",
                              t + "Solo un movimento SOSPESO  puo' essere riaperto.",
                          }));
    EXPECT_EQ(headers(), (std::vector<std::string>{"S26|00001|APERTO  ", "S26|00002|CHIUSO  "}));
    EXPECT_EQ(rowsInFileOrder("KS_T_EXT", {"DATA_SPED"}).back().at("DATA_SPED"), Value(base::Date::fromYmd(2027, 1, 15)));
}

TEST_F(ScreensTest, AListWithARowOutsideAnyParcelIsNotClosed) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 1), row("S26", "00001", "C", "B10", 0)});
    keys({altLetter('C')});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("Pack_ext_lista");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Validazione Spedizione S26-00001: Presenti Righe senza "
                                                   "l'abbinamento del COLLO.\r\n\r\n"});
    EXPECT_EQ(headers(), std::vector<std::string>{"S26|00001|APERTO  "});
}

// Del on the last list removes it with its rows; on the closed list that is
// then the last it is refused.
TEST_F(ScreensTest, DelRemovesTheLastListAndRefusesAClosedOne) {
    makeTable("KS_T_EXT", {header("S26", "00001", kClosed), header("S26", "00002", kSuspended)});
    makeTable("KS_R_EXT", {row("S26", "00002", "A", "LIN1-01", 1), row("S26", "00001", "A", "LIN1-01", 1)});
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("Pack_ext_lista");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "S26 Cancellazione Movimento Magazzino: Confermi cancellazione movimento n. 00002?",
                              "Cancellazione: Non e' possibile cancellare un movimento gia' CHIUSO."}));
    EXPECT_EQ(headers(), std::vector<std::string>{"S26|00001|CHIUSO  "});
    EXPECT_EQ(listRows("S2600001", {"COD"}), std::vector<std::string>{"LIN1-01"});
    EXPECT_TRUE(listRows("S2600002", {"COD"}).empty());
}

// A new fabric row takes its code, description and details from the fabric
// in the colour asked; alone in parcel 4 and measured in metres it is a roll.
TEST_F(ScreensTest, ANewFabricRowIsBuiltFromItsMaster) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00001", "C", "B10", 2)});
    type("A");
    keys({K_PGDN});
    type("LIN1");
    type("01");
    keys({K_PGDN});
    type("12");
    keys({K_ENTER});
    type("10");
    keys({K_ENTER});
    type("4");
    keys({K_ENTER, K_PGDN});
    EXPECT_TRUE(edit("00001", "NEW"));
    EXPECT_EQ(listRows("S2600001", {"T_COD", "COD", "DESCRIZ", "UM", "CONTROVEN", "PESO_UN", "COSTO_UN", "PREZZO_UN",
                                    "QTA_CALC", "QTA_CONS", "COLLO", "ASPETTO"}),
              (std::vector<std::string>{"A|LIN1-01|Lino naturale|MT|TESS|0.25|4.5|6|12|10|4|ROTOLO",
                                        "C|B10|Riga B10|N.||0|0|0|0|0|2|"}));
}

// The new rows refused: a colour the fabric does not have (another fabric's
// does not help), a component that is not there, an article whose details
// stay incomplete when its details form is left; and Esc on the kind screen.
// None leaves a row, and the row current before stays current.
TEST_F(ScreensTest, ANewRowWhoseMasterIsMissingOrIncompleteIsNotMade) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    const struct {
        const char* kind;
        std::vector<const char*> codes;
        const char* message;
    } cases[] = {
        {"A", {"LIN1", "02"}, "Riga PackList: COLORE Tessuto INESISTENTE."},
        {"A", {"LIN2", "02"}, "Riga PackList: Tessuto INESISTENTE."},
        {"C", {"B99"}, "Riga PackList: Componente INESISTENTE."},
        {"P", {"ETIC01"}, "Riga PackList: Dati incompleti.\r\n Oggetto non importabile."},
        {nullptr, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "Esc");
        makeTable("KS_R_EXT", {row("S26", "00001", "C", "B10", 2), row("S26", "00001", "V", "NASTRO", 1)});
        hl.messageBoxes();
        const std::size_t boxes = hl.messageBoxes().size();
        if (!c.kind) {
            keys({K_ESC});
        } else {
            type(c.kind);
            keys({K_PGDN});
            for (const char* code : c.codes) {
                type(code);
                if (std::string(code).size() < 4) keys({K_ENTER});
            }
            keys({K_PGDN});
            if (std::string(c.kind) == "P") keys({K_ESC});   // the article's details form
            hl.answer(Answer::Ok);
        }
        openList("00001");
        table::current()->skip(1);
        const std::uint32_t current = table::current()->recNo();
        EXPECT_TRUE(pack_Ued("NEW"));
        EXPECT_EQ(table::current()->recNo(), current);
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        EXPECT_EQ(listRows("S2600001", {"COD"}), (std::vector<std::string>{"B10", "NASTRO"}));
        ASSERT_EQ(hl.messageBoxes().size(), boxes + (c.message ? 1 : 0));
        if (c.message) {
            const auto& b = hl.messageBoxes().back();
            EXPECT_EQ(b.title + ": " + b.text, c.message);
        }
    }
}

TEST_F(ScreensTest, AComponentRowsCodeIsTheComponentAndItsMatchingCode) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    makeTable("KS_R_EXT");
    type("C");
    keys({K_PGDN});
    type("B10");
    keys({K_ENTER});
    type("ABC1");
    keys({K_PGDN, K_ESC});    // the detail screen left: the row stays as its master made it
    EXPECT_TRUE(edit("00001", "NEW"));
    EXPECT_EQ(listRows("S2600001", {"COD", "DESCRIZ", "COLLO"}),
              std::vector<std::string>{"B10       ABC1   ---|Bottone 10 mm|0"});
}

// A copy keeps everything but the quantities and the parcel; a row put into
// parcel 2 takes that parcel's packaging, and a packaging changed there goes
// to every row of parcel 2 of this list only.
TEST_F(ScreensTest, ACopyAndTheParcelsPackaging) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("S26", "00002", kOpen)});
    auto bancale = row("S26", "00001", "C", "B10", 2, 5, "  12");
    bancale["ASPETTO"] = "BANCALE";
    auto other = row("S26", "00002", "C", "B10", 2);
    other["ASPETTO"] = "SCATOLA";
    makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 0, 0, "", "MT"), bancale, other});
    // DUPL of the current row (the first by code: the fabric)
    hl.answer(Answer::Yes);
    EXPECT_TRUE(edit("00001", "DUPL"));
    EXPECT_EQ(listRows("S2600001", {"COD", "COLLO", "QTA_CONS", "UM"}),
              (std::vector<std::string>{"LIN1-01|0|0|MT", "LIN1-01|0|0|MT", "B10|2|5|N."}));
    // EDIT the fabric row: into parcel 2, where it takes BANCALE whatever its unit
    keys({K_ENTER, K_ENTER});
    type("2");
    keys({K_ENTER, K_PGDN});
    EXPECT_TRUE(edit("00001", "EDIT"));
    EXPECT_EQ(listRows("S2600001", {"COLLO", "ASPETTO"})[0], "2|BANCALE");
    // EDIT it again: the packaging changed to SFUSO goes to the whole parcel
    keys({K_ENTER, K_ENTER, K_ENTER});
    type("SFUSO");
    keys({K_ENTER, K_PGDN});
    EXPECT_TRUE(edit("00001", "EDIT"));
    EXPECT_EQ(listRows("S2600001", {"COD", "COLLO", "ASPETTO"}),
              (std::vector<std::string>{"LIN1-01|2|SFUSO", "LIN1-01|0|", "B10|2|SFUSO"}));
    EXPECT_EQ(listRows("S2600002", {"ASPETTO"}), std::vector<std::string>{"SCATOLA"});
}

// A disposition typed into a free row that another list already holds is
// refused where it is typed.
TEST_F(ScreensTest, ADispositionOfAnotherListIsRefusedInTheRowEditor) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("S26", "00002", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00002", "A", "LIN1-01", 1, 0, "  12")});
    type("V");
    keys({K_PGDN});
    type("NASTRO");
    keys({K_PGDN});
    type("Nastro rosso");
    keys({K_ENTER});
    type("  12");             // a full field: left as it fills
    hl.answer(Answer::Ok);    // refused: the field stays, to be typed again
    type("  13");
    keys({K_PGDN});
    EXPECT_TRUE(edit("00001", "NEW"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Riga PackList: Disposizione gia' inserita nel packlist n. 00002."});
    EXPECT_EQ(listRows("S2600001", {"COD", "DESCRIZ", "DISP"}), std::vector<std::string>{"NASTRO|Nastro rosso|  13"});
}

// The report choice: nothing on a list without rows; the accounting file
// refused for an open list, proposed as EXT-<season><number>.TXT in the
// exchange folder for a closed one, written and told.
TEST_F(ScreensTest, TheAccountingExportOfAClosedListOnly) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("S26", "00012", kClosed), header("S26", "00013", kClosed)});
    auto r = row("S26", "00012", "A", "LIN1-01", 1, 2.5);
    r["DESCRIZ"] = "Lino|naturale";
    makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 1, 3), r});
    const std::string seven = reportChoices()[6];
    const auto choose = [&] {
        type(seven);
        keys({K_PGDN});
    };
    // an open list
    choose();
    hl.answer(Answer::Ok);
    openList("00001");
    EXPECT_TRUE(Pack_ext_wrap_st());
    table::closeAll();
    // a list without rows
    hl.answer(Answer::Ok);
    openList("00013");
    EXPECT_FALSE(Pack_ext_wrap_st());
    table::closeAll();
    // the closed list, into the file proposed
    const fs::path file = dir_.path() / "EXT-S2600012.TXT";
    choose();
    hl.answerFile(file.string());
    hl.answer(Answer::Ok);
    openList("00012");
    const std::uint32_t here = table::current()->recNo();
    EXPECT_TRUE(Pack_ext_wrap_st());
    EXPECT_EQ(table::current()->alias(), "KS_R_EXT");
    EXPECT_EQ(table::current()->recNo(), here);
    table::closeAll();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Export Contabile: Il Packing list NON e' CHIUSO!",
                              "Fine del File: Operazione non disponibile:\r\nl'archivio in uso e' VUOTO.",
                              "Exp-Contab: Esportazione contabile generata in:\r\n" + file.string()}));
    ASSERT_EQ(hl.fileDialogs().size(), 1u);
    EXPECT_EQ(hl.fileDialogs()[0].title, "Salva file");
    EXPECT_EQ(hl.fileDialogs()[0].fileName, "EXT-S2600012.TXT");
    EXPECT_TRUE(hl.fileDialogs()[0].save);
    EXPECT_EQ(testsupport::readFile(file),
              "  1|A|LIN1-01             |Lino|naturale                 |    2.50|N.|        |   0.000|    0.00|    0.00\r\n");
}

// A row edited at another workstation holds the deletion of its list back:
// the retries given up, nothing is deleted and no lock stays behind.
TEST_F(ScreensTest, ARowInUseElsewhereHoldsTheDeletionOfItsListBack) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("S26", "00002", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00002", "A", "LIN1-01", 1), row("S26", "00001", "A", "LIN1-01", 1)});
    table::closeAll();
    std::uint32_t rec = 0;
    {
        const std::vector<Row> all = rowsInFileOrder("KS_R_EXT", {"MOV_NUM"});
        for (std::size_t i = 0; i < all.size() && !rec; ++i)
            if (all[i].at("MOV_NUM").text() == "00002") rec = static_cast<std::uint32_t>(i + 1);
    }
    testsupport::LockHolder other("KS_R_EXT", rec);
    ASSERT_TRUE(other.locked());
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);    // "Confermi cancellazione movimento n. 00002?"
    keys({K_ESC});            // the retries of the row table's lock given up
    hl.answer(Answer::Ok);    // "L'operazione sul file e' stata interrotta..."
    keys({K_ESC});
    runProgram("Pack_ext_lista");
    other.release();
    EXPECT_EQ(headers(), (std::vector<std::string>{"S26|00001|APERTO  ", "S26|00002|APERTO  "}));
    EXPECT_EQ(listRows("S2600002", {"COD"}), std::vector<std::string>{"LIN1-01"});
    openSeason("00002");
    EXPECT_EQ(deleteList(), Deleted::Removed);   // nothing of the first try is left locked
}

// What a level and a mode allow inside a list: rows, dispositions and the
// parcel check only below level 3 and outside VIEW; the keys are ignored
// without a word otherwise.
TEST_F(ScreensTest, AViewerOrAReadOnlyListIgnoresTheRowKeys) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 1)});
    const struct {
        const char* action;
        int level;
        bool editable;
    } cases[] = {{"EDIT", 1, true}, {"EDIT", 2, true}, {"EDIT", 3, false}, {"VIEW", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " at level " + std::to_string(c.level));
        EXPECT_EQ(rowsEditable(c.action, c.level), c.editable);
        setPublic("sys_liv", c.level);
        const std::size_t boxes = hl.messageBoxes().size();
        keys({altLetter('V')});
        if (c.editable) hl.answer(Answer::Ok);   // "Lista Valida."
        keys({K_CTRL_INS, K_ESC});              // no row editor without rights
        openSeason("00001");
        EXPECT_TRUE(pack_ext_scheda(c.action));
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        EXPECT_EQ(hl.messageBoxes().size(), boxes + (c.editable ? 1 : 0));
    }
    EXPECT_EQ(listRows("S2600001", {"COD"}), std::vector<std::string>{"LIN1-01"});
}

TEST_F(ScreensTest, AnOpenListDueWithinSixDaysIsMarked) {
    const base::Date today = base::Date::fromYmd(2026, 12, 19);
    const struct {
        const char* state;
        base::Date ship;
        bool due;
    } cases[] = {
        {kOpen, today + 6, true}, {kOpen, today + 7, false}, {kOpen, today - 30, true},
        {kOpen, base::Date(), true}, {kSuspended, today, false}, {kClosed, today - 1, false},
    };
    std::vector<Row> lists;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        lists.push_back(header("S26", base::StrZero(static_cast<double>(i + 1), 5).c_str(), cases[i].state, cases[i].ship));
    makeTable("KS_T_EXT", lists);
    openSeason();
    table::WorkArea& h = *table::current();
    h.goTop();
    for (const auto& c : cases) {
        SCOPED_TRACE(fieldText(h, "MOV_NUM"));
        EXPECT_EQ(shipmentDue(h, today), c.due);
        h.skip(1);
    }
}

// A deleted row gives its place to the next row of the list, the last one's
// to the first; answering no deletes nothing.
TEST_F(ScreensTest, ADeletedRowLeavesTheNextOrTheFirstRowCurrent) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 1), row("S26", "00001", "C", "B10", 1),
                           row("S26", "00001", "V", "NASTRO", 1), row("S26", "00002", "V", "ALTRO", 1)});
    const struct {
        int skip;                 // rows down from the first
        Answer answer;
        const char* current;      // the row current afterwards
        std::vector<std::string> left;
    } cases[] = {
        {2, Answer::No, "NASTRO", {"LIN1-01", "B10", "NASTRO"}},
        {2, Answer::Yes, "LIN1-01", {"LIN1-01", "B10"}},
        {0, Answer::Yes, "B10", {"B10"}},
        {0, Answer::Yes, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        hl.answer(c.answer);
        openList("00001");
        table::WorkArea& rows = *table::current();
        rows.skip(c.skip);
        EXPECT_TRUE(pack_Ued("DEL"));
        EXPECT_EQ(base::Trim(fieldText(rows, "COD")), c.current);
        EXPECT_TRUE(rows.lockList().empty());
        table::closeAll();
        EXPECT_EQ(listRows("S2600001", {"COD"}), c.left);
    }
    EXPECT_EQ(listRows("S2600002", {"COD"}), std::vector<std::string>{"ALTRO"});
}

// "5) PACKING LIST" runs the parcel check first: a gap is told and nothing
// is printed; a valid list goes on to the print routine without a box of
// the check.
TEST_F(ScreensTest, ThePrintedPackingListNeedsTheParcelCheck) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    const std::string five = reportChoices()[4];
    for (const bool gap : {true, false}) {
        SCOPED_TRACE(gap ? "gap" : "valid");
        makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 1), row("S26", "00001", "C", "B10", gap ? 3 : 2)});
        const std::size_t before = hl.messageBoxes().size();
        type(five);
        keys({K_PGDN});
        hl.answer(Answer::Ok);   // the check's error, or the print routine's absence
        openList("00001");
        EXPECT_TRUE(Pack_ext_wrap_st());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        ASSERT_EQ(hl.messageBoxes().size(), before + 1);
        const auto& b = hl.messageBoxes().back();
        if (gap) EXPECT_EQ(b.text, "Numerazione colli con salto dal   1 al   3\r\n");
        else EXPECT_EQ(b.title.find("Validazione"), std::string::npos) << b.title;
    }
}

// An article row: code as typed, the description cut to the row's 30
// characters, unit and category from the article's own fields.
TEST_F(ScreensTest, AnArticleRowTakesItsUnitAndCategoryFromTheArticle) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen)});
    makeTable("KS_R_EXT");
    makeTable("Q_ARTICO", {{{"COD_ART", "ETIC02"}, {"DESCRIZ", "Etichetta tessuta con logo ricamato"},
                            {"UNIMIS", "PZ"}, {"CODICEP", "ACCE"}, {"PESO", 0.001}, {"COSTO", 0.054},
                            {"PREZZO", 0.08}}});
    type("P");
    keys({K_PGDN});
    type("ETIC02");
    keys({K_PGDN, K_ESC});
    EXPECT_TRUE(edit("00001", "NEW"));
    EXPECT_EQ(listRows("S2600001", {"T_COD", "COD", "DESCRIZ", "UM", "CONTROVEN", "PESO_UN", "COSTO_UN"}),
              std::vector<std::string>{"P|ETIC02|Etichetta tessuta con logo ric|PZ|ACCE|0.001|0.05"});
}

// The sort choice of the form: by parcel, the rows without one first; the
// browse keeps to this list's rows whichever order it shows.
TEST_F(ScreensTest, SortingByParcelShowsTheRowsWithoutOneFirst) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("S26", "00002", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 2), row("S26", "00002", "A", "ALTRA", 0),
                           row("S26", "00001", "C", "B10", 0), row("S26", "00001", "V", "NASTRO", 1)});
    std::vector<std::vector<std::string>> shown;
    // F11 looks at the browse of the form in front.
    const event::ScopedBinding look(K_F11, [&shown](const Value&, const Value&, event::EventTarget*) {
        std::vector<std::string> codes;
        for (const auto& w : ui::currentForm()->children())
            if (w->kind() == window::Kind::Browse) {
                auto* b = static_cast<window::BrowseSurface*>(w.get());
                b->refreshAll();
                for (const auto& r : b->visibleRows())
                    if (r.size() > 1 && !base::Trim(r[1]).empty()) codes.push_back(base::Trim(r[1]));
            }
        shown.push_back(codes);
        return Value();
    });
    keys({K_F11});
    type("COLLO");
    keys({K_ENTER, K_F11, K_ESC});
    openSeason("00001");
    EXPECT_TRUE(pack_ext_scheda("VIEW"));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"LIN1-01", "B10", "NASTRO"}, {"B10", "NASTRO", "LIN1-01"}}));
}
