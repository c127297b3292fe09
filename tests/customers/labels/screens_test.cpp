// Sessions of the label master screens, keys typed as a clerk does: cloning
// and leaving new codes on every season-bound screen, the level rule on all
// of them, the care-symbol legend inside a composition, materials made,
// saved and deleted, the descriptive labels' two pages, and two
// workstations creating one code at once.
#include <filesystem>

#include "customers/labels/care_symbols.hpp"
#include "dictionary/z_stru_install.hpp"
#include "labels_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/window/tab_page.hpp"
#include "ui/form_stack.hpp"
#include "support/workstations.hpp"

using namespace event;
using base::Value;
using window::Answer;
using labels::kAltS;

namespace {

class ScreensTest : public LabelsTest {
protected:
    // A record of `t` with every field but STAG and COD filled from its own
    // name (the numbers with `n`).
    Row filled(const std::string& t, const std::string& stag, const std::string& cod, const std::string& tag, int n) {
        Row r{{"COD", Value(cod)}};
        for (const table::FieldDef& f : dict::engineFields(t)) {
            if (f.name == "STAG") r["STAG"] = Value(stag);
            if (f.name == "STAG" || f.name == "COD") continue;
            if (f.type == 'N') r[f.name] = Value(double(n));
            else r[f.name] = Value((tag + f.name).substr(0, static_cast<std::size_t>(f.length)));
        }
        return r;
    }
    // A code typed into its field; a code shorter than the field is ended
    // with `next`, a full one moves on to the next field by itself.
    void entry(const std::string& text, int width, int next) {
        type(text);
        if (static_cast<int>(text.size()) < width) keys({next});
    }
    // The "~Simboli" button of a form as shown, nullptr when it has none.
    static const headless::PartView* symbolsButton(const headless::FormView& v) {
        for (const headless::PartView& p : v.parts())
            if (p.kind == window::Kind::PushButton && p.text == "~Simboli") return &p;
        return nullptr;
    }
    // Every field of the table, STAG and COD first.
    static std::vector<std::string> allFields(const std::string& t) {
        std::vector<std::string> out;
        for (const table::FieldDef& f : dict::engineFields(t)) out.push_back(f.name);
        return out;
    }
};

struct Screen {
    const char* program;
    const char* table;
    const char* keyVar;
    const char* source;   // a code of the season
    const char* fresh;    // a new code
    int width;
};
const Screen seasonScreens[] = {
    {"etich_gruppi", "KS_ETI_G", "eti_g", "A", "B", 1},
    {"etich_peli", "KS_ETI_P", "eti_p", "VOLPE", "LUPO", 13},
    {"etich_comp", "KS_ETI_C", "eti_c", "C1", "N1", 2},
    {"nv_etich_comp", "NV_ETI_C", "etinv_c", "C100", "N100", 4},
    {"etich_fod", "KS_ETI_F", "eti_f", "F1", "N1", 3},
    {"nv_etich_fod", "NV_ETI_F", "etinv_f", "FOD1", "NEW1", 15},
};

TEST_F(ScreensTest, ANewCodeClonesACodeOfTheSeasonAndEscTakesANewOneAway) {
    for (const Screen& s : seasonScreens) {
        SCOPED_TRACE(s.program);
        // The same code of another season comes first in the file and differs.
        makeTable(s.table, {filled(s.table, "W25", s.source, "w", 9), filled(s.table, "S26", s.source, "s", 7)});
        entry(s.fresh, s.width, K_TAB);
        type(s.source);
        keys({K_PGDN, K_PGDN});   // the clone kept as it came
        type("Z");
        keys({K_PGDN, K_ESC});    // a new code left at once
        keys({K_ESC});
        runScreen(s.program);
        std::vector<std::string> rows = records(s.table, allFields(s.table));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2], "S26|" + rows[1].substr(4 + std::string(s.source).size()).insert(0, s.fresh));
        EXPECT_EQ(rows[0].substr(0, 4), "W25|");
        const std::vector<std::string> log = logLines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], std::string("CANC ") + s.keyVar + ": " + base::Padr("Z", s.width));
        EXPECT_EQ(log.size(), std::size_t(&s - seasonScreens) + 1) << "a clone saved untouched writes no line";
    }
}

TEST_F(ScreensTest, AboveLevelOneNoCodeIsMadeAndRecordsOpenViewOnly) {
    setPublic("sys_liv", 2);
    struct Case {
        const char* program;
        const char* table;
        const char* code;
        const char* title;
    };
    // The refusal is titled with the screen's routine, which the clerk sees
    // as the screen's title (the program-wide rule for internal names).
    const Case cases[] = {{"etich_mat", "KS_ETI_M", "LANA", "Materiali in lingua per Etichette"},
                          {"etich_gruppi", "KS_ETI_G", "A", "S26 - Scheda Gruppi per Etichette"},
                          {"etich_peli", "KS_ETI_P", "VOLPE", "S26 - Scheda Peli per Etichette"},
                          {"etich_comp", "KS_ETI_C", "C1", "S26 - Scheda Composiz. per Etichette"},
                          {"nv_etich_comp", "NV_ETI_C", "C100", "S26 - Scheda Composiz. per Etichette"},
                          {"etich_fod", "KS_ETI_F", "F1", "S26 - Scheda Fodere per Etichette"},
                          {"nv_etich_fod", "NV_ETI_F", "FOD1", "S26 - Scheda Fodere per Etichette"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        makeTable(c.table, {filled(c.table, "S26", c.code, "s", 5)});
        const std::vector<std::string> before = records(c.table, allFields(c.table));
        const std::size_t boxes = hl.messageBoxes().size();
        std::vector<headless::FormView> seen;   // the key screen and the record as shown
        event::hotKeys().bind(K_F11, [&seen](const Value&, const Value&, event::EventTarget*) {
            seen.emplace_back(*ui::topForm());
            return Value();
        });
        keys({K_F11});
        type("Z");
        keys({K_PGDN});
        hl.answer(Answer::Ok);
        type(c.code);
        // View only: typing changes nothing, Alt+S opens no legend.
        keys({K_PGDN, K_F11, 'X', kAltS, K_ESC, K_ESC});
        runScreen(c.program);
        event::hotKeys().bind(K_F11, {});
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].dump().find("Clona da:"), std::string::npos);
        EXPECT_NE(seen[1].dump().find("VIEW"), std::string::npos);
        EXPECT_EQ(symbolsButton(seen[1]), nullptr);
        EXPECT_EQ(records(c.table, allFields(c.table)), before);
        ASSERT_EQ(hl.messageBoxes().size(), boxes + 1);
        EXPECT_EQ(hl.messageBoxes().back().title, c.title);
        EXPECT_EQ(hl.messageBoxes().back().text, "Inserimento nuova voce:\r\nPrivilegi insufficienti.");
    }
}

TEST_F(ScreensTest, ABlankCodeIsRefused) {
    makeTable("KS_ETI_F", {filled("KS_ETI_F", "S26", "F1", "s", 5)});
    type(" ");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runScreen("etich_fod");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Cod.: Campo VUOTO non Consentito."}));
    EXPECT_EQ(records("KS_ETI_F", {"COD"}), (std::vector<std::string>{"F1"}));
}

TEST_F(ScreensTest, OnlyANewCodeTakesACloneSource) {
    // C3 is there: the clone field is passed over, so the next code typed
    // goes into the code field again and C1 is the one opened.
    makeTable("KS_ETI_C", {filled("KS_ETI_C", "S26", "C1", "a", 1), filled("KS_ETI_C", "S26", "C3", "b", 2)});
    type("C3");
    type("C1");
    keys({K_PGDN});
    type("T9");
    keys({K_PGDN, K_ESC});
    runScreen("etich_comp");
    EXPECT_EQ(records("KS_ETI_C", {"COD", "TES_COD"}), (std::vector<std::string>{"C1|T9", "C3|bTES"}));
    // A fur code of 13 characters is new even when its first seven are
    // another's: the whole code is looked for.
    makeTable("KS_ETI_P", {filled("KS_ETI_P", "S26", "VOLPEROSSA", "r", 1)});
    type("VOLPEROBIANCA");
    type("VOLPEROSSA");
    keys({K_PGDN, K_PGDN, K_ESC});
    runScreen("etich_peli");
    EXPECT_EQ(records("KS_ETI_P", {"COD", "DESCRIZ"}),
              (std::vector<std::string>{"VOLPEROSSA|rDESCRIZ", "VOLPEROBIANCA|rDESCRIZ"}));
}

TEST_F(ScreensTest, TheLegendHandsItsCodeToTheRecordOnlyOnOk) {
    struct Case {
        const char* program;
        const char* table;
        const char* code;
    };
    const Case cases[] = {{"etich_comp", "KS_ETI_C", "C1"},
                          {"nv_etich_comp", "NV_ETI_C", "C100"},
                          {"etich_peli", "KS_ETI_P", "VOLPE"},
                          {"nv_etich_fod", "NV_ETI_F", "FOD1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        makeTable(c.table, {filled(c.table, "S26", c.code, "s", 5)});
        const std::size_t lines = logLines().size();
        // F11 stands for the mouse: the "~Simboli" button of the record is
        // pressed, and the clerk goes on in the legend it opens.
        bool pressed = false;
        event::hotKeys().bind(K_F11, [&](const Value&, const Value&, event::EventTarget*) {
            const headless::FormView record(*ui::topForm());
            const headless::PartView* button = symbolsButton(record);
            pressed = button && hl.click(*button->window);
            type("m0 1x");              // into the legend's field, in capitals
            keys({K_PGDN, K_PGDN});     // the legend's ok, then the record saved
            type(c.code);
            keys({K_PGDN, kAltS});      // the button's key opens it too
            type("ZZ");
            keys({K_ESC, K_PGDN});      // the legend left: nothing taken
            keys({K_ESC});
            return Value();
        });
        type(c.code);
        keys({K_PGDN, K_F11});
        runScreen(c.program);
        event::hotKeys().bind(K_F11, {});
        EXPECT_TRUE(pressed) << "the edit screen has its \"~Simboli\" button";
        EXPECT_EQ(records(c.table, {"COD", "SIMBOLI"}), (std::vector<std::string>{std::string(c.code) + "|M0 1X"}));
        EXPECT_EQ(logLines().size(), lines) << "the legend's code is not a change typed";
    }
}

TEST_F(ScreensTest, ACompositionStoresItsComponentsAsTyped) {
    // Nothing checks that the percentages add up.
    makeTable("KS_ETI_M", {{{"COD", "COTONE"}}, {{"COD", "LINO"}}});
    type("N5");
    keys({K_PGDN, K_TAB, K_TAB});
    type("60");
    keys({K_TAB});
    type("cotone");
    keys({K_TAB});
    type("60");
    keys({K_TAB});
    type("lino");
    keys({K_PGDN, K_ESC});
    runScreen("etich_comp");
    EXPECT_EQ(records("KS_ETI_C", {"STAG", "COD", "PRC1", "ETI_M1", "PRC2", "ETI_M2", "PRC3"}),
              (std::vector<std::string>{"S26|N5|60|COTONE|60|LINO|0"}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"NEW  eti_c : N5"}));
}

TEST_F(ScreensTest, AMaterialOnNoFileIsRefusedAndOnePickedFromTheListIsStored) {
    makeTable("KS_ETI_M", {{{"COD", "COTONE"}}, {{"COD", "SETA"}}});
    type("N5");
    keys({K_PGDN, K_TAB, K_TAB});
    type("60");
    keys({K_TAB});
    type("lana");
    keys({K_TAB});        // no LANA: the list of the materials, on SETA
    keys({K_ESC});        // nothing picked: the field is not left
    keys({K_TAB});        // the list again
    keys({K_ENTER});      // SETA picked
    type("40");
    keys({K_TAB});
    type("lana");
    keys({K_PGDN});       // the save takes the refusal as well: the list
    keys({K_ESC});
    keys({K_HOME, K_CTRL_Y});  // the material emptied, then the record saved
    keys({K_PGDN});
    hl.answer(Answer::Ok);     // its share without a material is told
    keys({K_ESC});
    runScreen("etich_comp");
    EXPECT_EQ(records("KS_ETI_C", {"COD", "PRC1", "ETI_M1", "PRC2", "ETI_M2"}),
              (std::vector<std::string>{"N5|60|SETA|40|"}));
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().title, "Composiz. 2");
    EXPECT_EQ(hl.messageBoxes().back().text,
              "Percentuale 40 senza materiale:\r\nla riga non comparira' in etichetta.");
}

// A material on no file, typed and refused, is never stored whatever way
// the clerk leaves: a save asked by Esc is refused with a word and the
// screen read again, then left as the record was opened; a record stored so
// elsewhere cannot be saved until mended.
TEST_F(ScreensTest, AnUnknownMaterialIsNeverStoredByAnyWayOut) {
    struct Case {
        const char* what;
        const char* stored;          // ETI_M1 of C1 on file before
        bool typed;                  // "lana" typed and refused first
        std::vector<int> out;
        std::vector<Answer> answers;
        std::vector<std::string> boxes;
        const char* after;           // ETI_M1 of C1 afterwards
    } cases[] = {
        // Esc in the list put the earlier material back: saving stores that one.
        {"Esc answered yes", "COTONE", true, {K_ESC}, {Answer::Yes}, {"Salvo i dati modificati?"}, "COTONE"},
        {"the material typed again and PgDn", "COTONE", true, {'s', 'e', 't', 'a', K_PGDN}, {}, {}, "SETA"},
        {"Esc answered no", "COTONE", true, {K_ESC}, {Answer::No}, {"Salvo i dati modificati?"}, "COTONE"},
        // What the record held when opened is not the clerk's typing: it stands.
        {"PgDn on a record stored so elsewhere", "LANA", false, {K_PGDN}, {}, {}, "LANA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("KS_ETI_M", {{{"COD", "COTONE"}}, {{"COD", "SETA"}}});
        makeTable("KS_ETI_C", {{{"STAG", "S26"}, {"COD", "C1"}, {"PRC1", 100}, {"ETI_M1", c.stored}}});
        const std::size_t from = hl.messageBoxes().size();
        type("C1");
        keys({K_PGDN});
        if (c.typed) {
            keys({K_TAB, K_TAB, K_TAB});   // to the first material
            type("lana");
            keys({K_TAB, K_ESC});          // not on file: the list, left without a pick
        }
        for (int k : c.out) hl.script(k);
        for (Answer a : c.answers) hl.answer(a);
        keys({K_ESC});
        runScreen("etich_comp");
        EXPECT_EQ(records("KS_ETI_C", {"COD", "PRC1", "ETI_M1"}), std::vector<std::string>{"C1|100|" + std::string(c.after)});
        std::vector<std::string> boxes;
        for (std::size_t i = from; i < hl.messageBoxes().size(); ++i) boxes.push_back(hl.messageBoxes()[i].text);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(ScreensTest, AMaterialMadeFromTheListIsTheOneTheFieldTakes) {
    makeTable("KS_ETI_M", {{{"COD", "COTONE"}}, {{"COD", "SETA"}}});
    type("N6");
    keys({K_PGDN, K_TAB, K_TAB});
    type("100");
    keys({K_ENTER});      // the percentage full: on to the material at its Return
    type("lana");
    keys({K_TAB});        // no LANA: the list of the materials
    keys({K_INS});        // the material screen from the list
    type("lana");
    keys({K_PGDN, K_PGDN, K_ESC});
    keys({K_ENTER});      // back in the list: the new material picked
    keys({K_PGDN, K_ESC});
    runScreen("etich_comp");
    EXPECT_EQ(records("KS_ETI_M", {"COD"}), (std::vector<std::string>{"COTONE", "SETA", "LANA"}));
    EXPECT_EQ(records("KS_ETI_C", {"COD", "PRC1", "ETI_M1"}), (std::vector<std::string>{"N6|100|LANA"}));
}

TEST_F(ScreensTest, MaterialsAreMadeSavedAndDeleted) {
    makeTable("KS_ETI_M", {{{"COD", "COTONE"}}, {{"COD", "SETA"}}});
    type("lana");
    keys({K_PGDN, K_ESC});            // a new material left: no record, no line
    type("lino");
    keys({K_PGDN});
    type("L");                        // the picture code
    keys({K_TAB});
    type("Linen");
    keys({K_PGDN});
    type("SETA");
    keys({K_PGDN, K_F3});             // the last in code order deleted
    hl.answer(Answer::Ok);
    keys({K_PGDN});                   // the key screen proposes LINO, now the last
    keys({K_TAB, K_TAB});
    type("Leinen");
    keys({K_PGDN, K_ESC});
    runScreen("etich_mat");
    EXPECT_EQ(records("KS_ETI_M", {"COD", "BMP", "DESLING1", "DESLING2"}),
              (std::vector<std::string>{"COTONE|||", "LINO|L|Linen|Leinen"}));
    const std::string lino = base::Padr("LINO", 20);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"EDIT eti_m : " + lino, "CANC eti_m: " + base::Padr("SETA", 20),
                                                    "NEW  eti_m : " + lino}));
}

TEST_F(ScreensTest, DescriptiveLabelsKeepTheirPageAndUndoBothOnNo) {
    makeTable("KS_ETI_D", {{{"COD", "D1"}, {"ITA01", "Lavare a mano"}, {"ENG01", "Hand wash"}},
                           {{"COD", "D2"}, {"ITA01", "Non stirare"}, {"ENG01", "Do not iron"}}});
    type("D1");
    keys({K_PGDN, K_TAB});            // from the description to line 1
    type("Lavare a freddo");
    keys({altLetter('E')});
    keys({K_TAB});
    type("Cold wash");
    keys({K_ESC});
    hl.answer(Answer::No);            // "Salvare le modifiche?": both pages back
    type("D2");
    keys({K_PGDN, K_TAB});            // the English page in front now
    type("Iron at low heat");
    keys({K_PGDN});
    type("D3");
    keys({K_PGDN, K_PGDN});           // a new one, kept
    type("D2");
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);            // "Convermi cancellazione Scheda?"
    keys({K_ESC});
    runScreen("etich_descr");
    EXPECT_EQ(records("KS_ETI_D", {"COD", "ITA01", "ENG01"}),
              (std::vector<std::string>{"D1|Lavare a mano|Hand wash", "D3||"}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Edit  COD: D2", "Nuovo COD: D3", "Edit  COD: D2", "Edit  COD: D1"}));
    ASSERT_GE(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "ProveTab");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Alcuni campi sono stati modificati.\r\nSalvare le modifiche?");
}

TEST_F(ScreensTest, AClickOnTheEnglishTabShowsItsLines) {
    makeTable("KS_ETI_D", {{{"COD", "D1"}, {"ITA01", "Lavare a mano"}, {"ENG01", "Hand wash"}}});
    // F11 stands for the mouse: once the edit form is up, its "~ENG" tab is
    // clicked and the clerk goes on typing there.
    event::hotKeys().bind(K_F11, [this](const Value&, const Value&, event::EventTarget*) {
        for (const auto& c : ui::topForm()->children())
            if (c->kind() == window::Kind::TabPage && static_cast<window::TabPage&>(*c).caption() == "~ENG")
                hl.click(*c);
        keys({K_TAB});
        type("Cold wash");
        keys({K_PGDN, K_ESC});
        return Value();
    });
    type("D1");
    keys({K_PGDN, K_F11});
    runScreen("etich_descr");
    EXPECT_EQ(records("KS_ETI_D", {"COD", "ITA01", "ENG01"}),
              (std::vector<std::string>{"D1|Lavare a mano|Cold wash"}));
}

TEST_F(ScreensTest, ADescriptiveLabelIsNotMadeAboveLevelOne) {
    setPublic("sys_liv", 2);
    makeTable("KS_ETI_D", {{{"COD", "D1"}, {"ITA01", "Lavare a mano"}, {"ENG01", "Hand wash"}}});
    type("D9");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    type("  ");
    keys({K_PGDN});                   // a blank code: refused without a word
    type("D1");
    keys({K_PGDN, 'X', altLetter('E'), 'X', K_PGUP, K_ESC});   // both pages shown, nothing changed
    keys({K_ESC});
    runScreen("etich_descr");
    EXPECT_EQ(records("KS_ETI_D", {"COD", "ITA01", "ENG01"}), (std::vector<std::string>{"D1|Lavare a mano|Hand wash"}));
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "Scheda Etichetta descrittiva: Inserimento non abilitato.");
}

TEST_F(ScreensTest, TwoWorkstationsCreatingOneCodeAtOnceStoreItOnce) {
    // Both type the same new composition while a third holds the file lock
    // for a moment, so both have looked for the code before either can store
    // it; the second finds it under the lock and is told.
    type("N1");
    keys({K_PGDN, K_PGDN, K_ESC});
    hl.answer(Answer::Ok);
    hl.setTimedWaitsScripted(false);
    table::closeAll();
    testsupport::LockHolder holder("KS_ETI_C", 0);
    ASSERT_TRUE(holder.locked());
    holder.releaseLater(400);
    const std::vector<bool> ok = testsupport::runWorkstations(2, [](int) {
        try {
            kesmo::applySeasonScope("S26");
            macro::callFunction("etich_comp");
        } catch (const std::exception&) {
        }
        table::closeAll();
        return true;
    });
    holder.release();
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    EXPECT_EQ(records("KS_ETI_C", {"STAG", "COD"}), (std::vector<std::string>{"S26|N1"}));
}

TEST_F(ScreensTest, AScreenWhoseTableIsMissingSaysSoAndEnds) {
    table::closeAll();
    std::filesystem::remove(std::filesystem::current_path() / "KS_ETI_M.DBF");
    std::filesystem::remove(std::filesystem::current_path() / "KS_ETI_M.CDX");
    hl.answer(Answer::Ok);
    EXPECT_EQ(macro::callFunction("etich_mat"), Value(false));
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Apertura archivio: L'archivio KS_ETI_M non esiste."}));
}

} // namespace
