// Browses read in their form through the event queue: the cell editor and its
// exit keys, the row editor (with its delete), an append that opens the cell
// editor on the new row.
#include "browse_fixture.hpp"

#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/color.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/toolkit.hpp"
#include "platform/get/read.hpp"
#include "ui/gread.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/browse_read.hpp"
#include "support/read_settings.hpp"
#include "ui/table_browse.hpp"

using window::Answer;

class BrowseReadTest : public BrowseScreenTest {
protected:
    void SetUp() override {
        BrowseScreenTest::SetUp();
        macro::setPublic("sys_liv", 1);
        macro::registerFunction("rubr_r_ins", [](std::span<const base::Value>) -> base::Value {
            table::current()->fieldPut("COD_RUBR", "A");
            return {};
        });
        makeTable("RUBR_R", [](table::WorkArea& w) {
            row(w, {{"COD_RUBR", "A"}, {"ITEM", 1}, {"DESCRIZ", "uno"}});
            row(w, {{"COD_RUBR", "A"}, {"ITEM", 2}, {"DESCRIZ", "due"}});
        });
        openForm();
        ASSERT_TRUE(ui::GSelect("RUBR_R"));
        table::current()->setOrder(1);
        table::current()->setScope(base::Value("A"), base::Value("A"));
    }
    void TearDown() override {
        event::boundEvents().unbind(kProbe);
        BrowseScreenTest::TearDown();
    }
    ui::TableBrowse* browse(const char* type) {
        b = ui::GetBrowse(list, {}, {}, {}, {}, std::string("rubr_righe"), std::string(type));
        return b;
    }
    void probe(std::function<void()> f) {
        probes.push_back(std::move(f));
        event::boundEvents().bind(kProbe, [this](const base::Value&, const base::Value&, event::EventTarget*) {
            auto f = std::move(probes.front());
            probes.erase(probes.begin());
            f();
            return base::Value();
        });
        hl.script(kProbe);
    }
    table::WorkArea& rows() { return *table::area("RUBR_R"); }
    std::string cell(std::uint32_t rec, const char* f) {
        table::WorkArea& w = rows();
        const std::uint32_t at = w.recNo();
        w.goTo(rec);
        std::string v = base::Alltrim(base::Transform(w.fieldGet(f), ""));
        w.goTo(at);
        return v;
    }

    static constexpr int kProbe = event::E_FIRST + 901;
    std::vector<std::function<void()>> probes;
    get::GetList list;
    ui::TableBrowse* b = nullptr;
};

// Left for the field after it, the browse gives the keyboard back to the
// form: the keys typed are the field's, the browse stays on its row.
TEST_F(BrowseReadTest, TheFieldAfterTheBrowseTakesTheKeys) {
    ASSERT_NE(browse("C"), nullptr);
    base::Value total(0.0);
    get::addGet(list, 0, 60, get::varOf(total), "TOTAL", "999");
    const std::uint32_t rec = rows().recNo();
    hl.script(event::K_TAB);
    probe([&] { EXPECT_NE(window::AppFocus(), static_cast<window::Window*>(b)); });
    hl.type("7");
    hl.script(event::K_DOWN);
    hl.script(event::K_PGDN);
    ui::GRead(list);
    EXPECT_EQ(total, base::Value(7.0));
    EXPECT_EQ(rows().recNo(), rec);
}

// "Ins." pressed while another field of the form has the focus: the new
// row's cell takes the keys and only it is drawn selected. Once the cell is
// left the read is the browse's: its current cell is drawn, the field without
// the focus; the first click on another cell of the new row goes there, the
// digits typed are that cell's, and a click on the field gives it the keys.
TEST_F(BrowseReadTest, TheCellThatTakesTheKeysIsTheOnlyOneDrawnSelected) {
    ASSERT_NE(browse("C"), nullptr);
    base::Value total(0.0);
    get::addGet(list, 0, 60, get::varOf(total), "TOTAL", "@K 999");
    window::Form* form = ui::topForm();
    const auto slots = window::parseColorSet(form->colorSet());
    ASSERT_FALSE(b->buttons.empty());
    probe([&] { EXPECT_EQ(form->cellColors(0, 60), slots[1]) << "the total, selected, has the keys"; });
    ASSERT_TRUE(hl.click(*b->buttons.front()));  // Ins.
    probe([&] {
        EXPECT_NE(window::AppWindow(), form) << "the new row's cell editor is open";
        EXPECT_EQ(form->cellColors(0, 60), slots[4]) << "the total is drawn without the focus";
        EXPECT_FALSE(b->hilite());
    });
    hl.type("9");
    hl.script(event::K_ENTER);
    probe([&] {
        EXPECT_EQ(window::AppWindow(), form);
        EXPECT_EQ(window::AppFocus(), static_cast<window::Window*>(b)) << "the browse has the keys";
        EXPECT_EQ(ui::GetListPos(), 1) << "and the read is on it";
        EXPECT_TRUE(b->hilite()) << "its current cell is drawn";
        EXPECT_EQ(form->cellColors(0, 60), slots[4]) << "the total is not drawn selected";
        EXPECT_EQ(cell(3, "ITEM"), "9");
        EXPECT_EQ(b->colPos(), 2);
    });
    int newRow = 0;
    probe([&] {
        newRow = b->rowPos();
        event::PostAppEvent(event::E_LBCLICK, base::Array{base::Value(newRow), base::Value(3)}, {}, b);
    });
    probe([&] {
        EXPECT_EQ(b->rowPos(), newRow);
        EXPECT_EQ(rows().recNo(), 3u);
        EXPECT_EQ(b->colPos(), 3) << "the first click reaches the cell it aims at";
    });
    hl.type("06");
    hl.script(event::K_ENTER);
    probe([&] {
        EXPECT_EQ(cell(3, "TEL"), "06");
        EXPECT_EQ(cell(3, "DESCRIZ"), "");
    });
    ASSERT_TRUE(hl.clickCell(*form, 0, 61));
    hl.type("5");
    hl.script(event::K_ENTER);
    ui::GRead(list, 0, 2);
    EXPECT_EQ(total, base::Value(5.0)) << "the clicked total took the digits";
    EXPECT_EQ(cell(3, "TEL"), "06");
    EXPECT_TRUE(rows().lockList().empty());
}

// A click on a cell of the rows while another field of the form reads moves
// the read to the browse and its cursor to the cell clicked, at once.
TEST_F(BrowseReadTest, AClickOnTheRowsFromAnotherFieldGoesToTheCellClicked) {
    ASSERT_NE(browse("C"), nullptr);
    base::Value total(0.0);
    get::addGet(list, 0, 60, get::varOf(total), "TOTAL", "@K 999");
    hl.script(event::E_LBCLICK, base::Value(base::Array{base::Value(2), base::Value(3)}), {}, b);
    probe([&] {
        EXPECT_EQ(ui::GetListPos(), 1);
        EXPECT_EQ(b->rowPos(), 2);
        EXPECT_EQ(b->colPos(), 3);
        EXPECT_TRUE(b->hilite());
    });
    hl.type("7");
    hl.script(event::K_ENTER);
    hl.script(event::K_ESC);
    ui::GRead(list, 0, 2);
    EXPECT_EQ(cell(2, "TEL"), "7");
    EXPECT_EQ(cell(2, "DESCRIZ"), "due");
    EXPECT_EQ(total, base::Value(0.0));
}

// A click on another cell while a cell is being typed into ends it as
// Return does (what was typed is stored) and moves the browse there at once;
// a click on a button of the form meanwhile does nothing.
TEST_F(BrowseReadTest, AClickOnAnotherCellEndsTheCellTypedAndMovesThere) {
    ASSERT_NE(browse("C"), nullptr);
    hl.script(event::K_RIGHT);  // to DESCRIZ
    hl.type("Vite");
    hl.script(event::E_LBCLICK, base::Value(base::Array{base::Value(2), base::Value(3)}), {}, b);
    probe([&] {
        EXPECT_EQ(cell(1, "DESCRIZ"), "Vite");
        EXPECT_EQ(b->rowPos(), 2);
        EXPECT_EQ(b->colPos(), 3);
        EXPECT_EQ(window::AppWindow(), ui::topForm());
        EXPECT_EQ(rows().recCount(), 2u) << "no row appended";
    });
    hl.script(event::K_ESC);
    ui::GRead(list);
    EXPECT_TRUE(rows().lockList().empty());
}

// A figure its cell refuses (wider than the cell) and a click on another
// cell: the figure goes back to its value before the edit, with the word,
// and the browse moves where the click aimed, so the figure typed next is
// never the refused cell's.
TEST_F(BrowseReadTest, AClickOnAnotherCellWhileAFigureIsRefusedPutsItBackAndMovesThere) {
    ASSERT_NE(browse("C"), nullptr);
    std::vector<std::string> words;
    ui::ReadStatus();  // the program's word handler installed first
    const testsupport::NoticesTo notices(words);
    hl.type("123456789012345");
    hl.script(event::K_ENTER);  // held
    hl.script(event::E_LBCLICK, base::Value(base::Array{base::Value(2), base::Value(3)}), {}, b);
    probe([&] {
        EXPECT_EQ(cell(1, "ITEM"), "1");
        EXPECT_EQ(b->rowPos(), 2);
        EXPECT_EQ(b->colPos(), 3);
        EXPECT_EQ(window::AppWindow(), ui::topForm()) << "the cell editor closed";
        EXPECT_EQ(words.empty() ? std::string() : words.back(), ui::kFigurePutBack + "1");
    });
    hl.script(event::K_ESC);
    ui::GRead(list);
    EXPECT_TRUE(rows().lockList().empty());
}

// A button of the form pressed while a cell is edited (the mouse reaches the
// form beneath the editor): the cell is left as Return leaves it, its value
// checked, and then the button acts: "Ins." appends a row whose first cell
// takes the keys typed next.
TEST_F(BrowseReadTest, AButtonPressedWhileACellIsEditedClosesTheCellAndActs) {
    ASSERT_NE(browse("C"), nullptr);
    hl.script(event::K_RIGHT);  // to DESCRIZ
    hl.type("Vite");
    probe([&] { ASSERT_FALSE(hl.click(*b->buttons.front())) << "the form takes no click of its own meanwhile"; });
    hl.script(event::E_ACTIVATE, {}, {}, b->buttons.front());  // Ins.
    probe([&] {
        EXPECT_EQ(cell(1, "DESCRIZ"), "Vite");
        EXPECT_EQ(rows().recCount(), 3u) << "the row appended";
        EXPECT_NE(window::AppWindow(), ui::topForm()) << "its first cell open";
    });
    hl.type("7");
    hl.script(event::K_ENTER);
    probe([&] {
        EXPECT_EQ(cell(3, "ITEM"), "7");
        EXPECT_EQ(cell(2, "ITEM"), "2") << "nothing typed into another row";
    });
    hl.script(event::K_ESC);
    ui::GRead(list);
    EXPECT_TRUE(rows().lockList().empty());
}

TEST_F(BrowseReadTest, TheCellEditorStoresOnEnterUpAndDownAndNotOnEsc) {
    ASSERT_NE(browse("C"), nullptr);
    window::Form* form = ui::topForm();
    hl.script(event::K_RIGHT);  // to DESCRIZ
    hl.script(event::K_ENTER);  // the cell editor
    probe([&] {
        // One text row over the cell, current and modal, the form beneath it.
        window::Window* ed = window::AppWindow();
        ASSERT_NE(ed, form);
        EXPECT_EQ(static_cast<window::Form*>(ed)->rows(), 1);
        EXPECT_EQ(ed->desktopPos().y, b->desktopPos().y + b->cellRect(1, 2).y);
        EXPECT_EQ(rows().lockList(), (std::vector<std::uint32_t>{1}));
    });
    hl.type("Primo");
    hl.script(event::K_ENTER);  // stored; one column to the right
    probe([&] {
        EXPECT_EQ(cell(1, "DESCRIZ"), "Primo");
        EXPECT_EQ(b->colPos(), 3);
        EXPECT_EQ(b->rowPos(), 1);
        EXPECT_TRUE(rows().lockList().empty());
        EXPECT_EQ(window::AppWindow(), form);
    });
    hl.script(event::K_ENTER);
    hl.type("0123");
    hl.script(event::K_DOWN);  // stored; one row down
    probe([&] {
        EXPECT_EQ(cell(1, "TEL"), "0123");
        EXPECT_EQ(b->rowPos(), 2);
        EXPECT_EQ(b->colPos(), 3);
    });
    hl.script(event::K_ENTER);
    hl.type("999");
    hl.script(event::K_UP);  // stored; one row up
    probe([&] {
        EXPECT_EQ(cell(2, "TEL"), "999");
        EXPECT_EQ(b->rowPos(), 1);
    });
    hl.script(event::K_ENTER);
    hl.type("xxx");
    hl.script(event::K_ESC);  // not stored; the cursor stays
    probe([&] {
        EXPECT_EQ(cell(1, "TEL"), "0123");
        EXPECT_EQ(b->rowPos(), 1);
        EXPECT_EQ(b->colPos(), 3);
    });
    hl.script(event::K_ESC);  // leaves the form's read
    EXPECT_EQ(ui::GRead(list), event::K_ESC);
    EXPECT_TRUE(rows().lockList().empty());
}

TEST_F(BrowseReadTest, TheKeyThatOpensTheCellEditorIsItsFirstCharacterAndTheCellStaysDrawn) {
    ASSERT_NE(browse("C"), nullptr);
    hl.script(event::K_RIGHT);  // to DESCRIZ
    // A character on the cell opens the editor and is the cell's first.
    hl.type("Vite");
    hl.script(event::K_ENTER);
    probe([&] {
        EXPECT_EQ(cell(1, "DESCRIZ"), "Vite");
        EXPECT_EQ(b->colPos(), 3);
        EXPECT_TRUE(b->hilite());  // the current cell is drawn again
    });
    // Keys that reached the browse while the editor was opening are its own.
    probe([&] {
        event::PostAppEvent(event::E_KEYBOARD, event::K_ENTER, {}, b);
        event::PostAppEvent(event::E_KEYBOARD, '0', {}, b);
        event::PostAppEvent(event::E_KEYBOARD, '6', {}, b);
        event::PostAppEvent(event::E_KEYBOARD, event::K_ENTER, {}, b);
    });
    probe([&] {
        EXPECT_EQ(cell(1, "TEL"), "06");
        EXPECT_TRUE(b->hilite());
    });
    hl.script(event::K_ESC);
    ui::GRead(list);
    EXPECT_TRUE(rows().lockList().empty());
}

// Keys typed ahead past the end of a cell, which the window system handed
// to the editor while it was still open, go on to the browse.
TEST_F(BrowseReadTest, KeysTypedPastTheEndOfACellGoOnToTheBrowse) {
    ASSERT_NE(browse("C"), nullptr);
    hl.script(event::K_RIGHT);  // to DESCRIZ
    hl.script(event::K_ENTER);  // the cell editor
    probe([&] {
        for (int k : {int('V'), int('i'), int('t'), int('e'), event::K_ENTER, int('0'), int('6'), event::K_ENTER}) {
            const event::Event e = window::KeyEvent(k);
            event::PostAppEvent(e.code, e.mp1, e.mp2, e.target);
        }
    });
    probe([&] {
        EXPECT_EQ(cell(1, "DESCRIZ"), "Vite");
        EXPECT_EQ(cell(1, "TEL"), "06");
    });
    hl.script(event::K_ESC);
    ui::GRead(list);
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(BrowseReadTest, AppendLocksNumbersNothingAndEditsTheFirstCell) {
    ASSERT_NE(browse("C"), nullptr);
    hl.script(event::K_CTRL_INS);
    probe([&] {
        EXPECT_EQ(rows().recNo(), 3u);
        EXPECT_EQ(rows().lockList(), (std::vector<std::uint32_t>{3}));  // held by the open editor
        EXPECT_EQ(cell(3, "COD_RUBR"), "A");                             // the insert call ran
        EXPECT_EQ(b->colPos(), 1);
    });
    hl.type("7");
    hl.script(event::K_ENTER);
    hl.script(event::K_ESC);
    ui::GRead(list);
    EXPECT_EQ(cell(3, "ITEM"), "7");
    EXPECT_TRUE(rows().lockList().empty());
}

TEST_F(BrowseReadTest, TheRowEditorSavesAndItsConfirmedDeleteDeletes) {
    ASSERT_NE(browse("R"), nullptr);
    hl.script(event::K_ENTER);  // the row form
    probe([&] {
        ASSERT_EQ(ui::formStackDepth(), 2u);
        EXPECT_EQ(ui::topForm()->title(), "Editing RUBR_R");
        EXPECT_EQ(ui::topForm()->rows(), 10);  // five columns + 5
    });
    hl.script(event::K_ENTER);  // past ITEM
    hl.type("Prima riga");
    hl.script(event::K_PGDN);   // confirm
    probe([&] {
        EXPECT_EQ(cell(1, "DESCRIZ"), "Prima riga");
        EXPECT_EQ(ui::formStackDepth(), 1u);
        EXPECT_TRUE(rows().lockList().empty());
    });
    hl.script(event::K_DOWN);
    hl.script(event::K_ENTER);  // the row form of row 2
    hl.script(event::K_PGUP);   // delete
    hl.answer(Answer::Ok);      // "Confermi cancellazione Record?"
    probe([&] {
        rows().goTo(2);
        EXPECT_TRUE(rows().deleted());
        EXPECT_EQ(cell(2, "DESCRIZ"), "due");  // deleted as it stood
        EXPECT_TRUE(rows().lockList().empty());
    });
    hl.script(event::K_ESC);
    ui::GRead(list);
    ASSERT_FALSE(hl.messageBoxes().empty());
}

TEST_F(BrowseReadTest, TheValidCallKeepsTheUserInTheCell) {
    // The agents' commissions: valid call pr14_R_valid() on every edited cell,
    // here refusing a commission above 50.
    makeTable("PROVVI", [](table::WorkArea& w) { row(w, {{"COD_AGE", "001"}, {"CODICE", "C1"}, {"PROVVIX", 5}}); });
    std::vector<std::string> checked;
    macro::registerFunction("pr14_R_valid", [&](std::span<const base::Value>) -> base::Value {
        get::GetPtr g = get::GETACTIVE();
        checked.push_back(g ? g->name() : std::string());
        return !(g && g->name() == "PROVVIX" && g->varGet().number() > 50);
    });
    ASSERT_TRUE(ui::GSelect("PROVVI"));
    b = ui::GetBrowse(list, {}, {}, {}, {}, std::string("pr14_righe"), std::string("C"));
    ASSERT_NE(b, nullptr);
    hl.script(event::K_END);    // to the commission
    hl.script(event::K_ENTER);
    hl.type("70");
    hl.script(event::K_ENTER);  // refused: still in the cell
    probe([&] {
        EXPECT_EQ(ui::GetListPos(), 1);
        ASSERT_NE(window::AppWindow(), b->form);  // the cell editor is still open
        // The number (5 wide) ends at the right edge of the 6-column editor.
        EXPECT_EQ(static_cast<window::Form*>(window::AppWindow())->cols(), 6);
        EXPECT_EQ(get::GETACTIVE()->col(), 1);
    });
    hl.type("12");
    hl.script(event::K_ENTER);  // accepted
    hl.script(event::K_ESC);
    ui::GRead(list);
    macro::registerFunction("pr14_R_valid", {});
    EXPECT_EQ(checked, (std::vector<std::string>{"PROVVIX", "PROVVIX"}));
    table::WorkArea& w = *table::area("PROVVI");
    w.goTop();
    EXPECT_EQ(w.fieldGet("PROVVIX").number(), 12);
}
