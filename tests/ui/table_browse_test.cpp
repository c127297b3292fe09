#include "browse_fixture.hpp"

#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/window/menu.hpp"
#include "ui/table_access.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/push_button.hpp"
#include "ui/table_browse.hpp"
#include "dictionary/z_match.hpp"
#include "ui/browse_read.hpp"
#include "platform/macro/compile.hpp"

#include <set>

using window::Answer;

namespace {

std::vector<std::string> buttonCaptions(const ui::TableBrowse& b) {
    std::vector<std::string> out;
    for (auto* p : b.buttons) out.push_back(p->caption());
    return out;
}

} // namespace

// The phone rows of one address-book card: RUBR_R ordered by COD_RUBR + ITEM,
// scoped to the card "A", browsed by the entry "rubr_righe" (edit level 2).
class RowsBrowseTest : public BrowseScreenTest {
protected:
    void SetUp() override {
        BrowseScreenTest::SetUp();
        macro::setPublic("sys_liv", 1);
        macro::registerFunction("rubr_r_ins", [this](std::span<const base::Value>) -> base::Value {
            ++inserted;
            table::current()->fieldPut("COD_RUBR", "A");
            return {};
        });
        macro::registerFunction("LogAdd", [this](std::span<const base::Value> a) -> base::Value {
            logged.push_back(a.empty() ? std::string() : a[0].text());
            return true;
        });
    }
    void TearDown() override {
        macro::registerFunction("LogAdd", {});
        BrowseScreenTest::TearDown();
    }
    // Rows of card "A" numbered as given, named r1, r2 ... in that order, and
    // one row of card "B" that the scope hides.
    void makeRows(std::vector<int> items) {
        makeTable("RUBR_R", [&](table::WorkArea& w) {
            int n = 0;
            for (int item : items) row(w, {{"COD_RUBR", "A"}, {"ITEM", item}, {"DESCRIZ", "r" + std::to_string(++n)}});
            row(w, {{"COD_RUBR", "B"}, {"ITEM", 1}, {"DESCRIZ", "altro"}});
        });
    }
    ui::TableBrowse* open(const char* type = "I") {
        openForm();
        EXPECT_TRUE(ui::GSelect("RUBR_R"));
        table::current()->setOrder(1);
        table::current()->setScope(base::Value("A"), base::Value("A"));
        table::current()->goTop();
        return ui::makeTableBrowse({}, {}, {}, {}, std::string("rubr_righe"), std::string(type));
    }
    table::WorkArea& rows() { return *table::area("RUBR_R"); }
    // The card's rows in order: "item:name" each.
    std::string listing() {
        table::WorkArea& w = rows();
        const std::uint32_t rec = w.recNo();
        std::string s;
        for (w.goTop(); !w.eof(); w.skip(1))
            s += std::to_string(static_cast<int>(w.fieldGet("ITEM").number())) + ":" + base::Trim(w.fieldGet("DESCRIZ").text()) + " ";
        w.goTo(rec);
        return s;
    }

    int inserted = 0;
    std::vector<std::string> logged;
};

TEST_F(RowsBrowseTest, EditTypeButtonsAndColumnsFollowTheDefinitionAndTheUsersLevel) {
    makeRows({1, 2});
    struct Case {
        base::Value type;
        int liv;
        char expected;
        std::vector<std::string> buttons;
    } cases[] = {
        {std::string("c"), 1, 'C', {"Ins.", "Edit", "Canc.", ""}},
        {std::string("R"), 2, 'R', {"Ins.", "Edit", "Canc.", ""}},
        {std::string("X"), 1, 'X', {"Selez. Tutti", "Azzera Tutti"}},
        {std::string("Q"), 1, 'N', {}},
        {std::string("Cx"), 1, 'N', {}},   // the whole text must be among the letters
        {std::string("Rr"), 1, 'R', {"Ins.", "Edit", "Canc.", ""}},
        {std::string(""), 1, 'N', {}},
        {5, 1, 'N', {}},
        {std::string("C"), 3, 'N', {}},   // above the definition's level 2: view only
        {std::string("M"), 3, 'M', {}},   // a lookup list keeps its type
    };
    for (const auto& c : cases) {
        macro::setPublic("sys_liv", c.liv);
        openForm();
        ASSERT_TRUE(ui::GSelect("RUBR_R"));
        auto* b = ui::makeTableBrowse({}, {}, {}, {}, std::string("rubr_righe"), c.type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->editType, c.expected) << c.expected;
        EXPECT_EQ(buttonCaptions(*b), c.buttons);
        // Without buttons the rows fill the rectangle down to row 19 of 24.
        EXPECT_EQ(b->rect().y, (23 - 19) * 16 + (c.expected == 'N' ? 0 : 20));
        ui::GForm();
    }
    macro::setPublic("sys_liv", 1);
    ui::TableBrowse* b = open("C");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->cDBF, "RUBR_R");
    ASSERT_EQ(b->columns().size(), 5u);
    EXPECT_EQ(b->columns()[1].heading, "Ufficio / Referente");
    EXPECT_EQ(b->visibleRows()[0][0], "  1");  // a number in its field's width
    EXPECT_EQ(b->visibleRows()[1][1], "r2" + std::string(23, ' '));
    EXPECT_EQ(b->visibleRows().size(), 2u);    // card B is out of scope
    EXPECT_TRUE(b->cellCursor());
}

TEST_F(RowsBrowseTest, AllFieldsOfTheCurrentAreaWithoutAKeyAndANarrowRectangle) {
    makeRows({1});
    openForm();
    ASSERT_TRUE(ui::GSelect("RUBR_R"));
    for (int liv : {3, 4}) {
        macro::setPublic("sys_liv", liv);
        auto* b = ui::makeTableBrowse(2, 2, 10, 19, {}, std::string("C"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->editType, liv == 3 ? 'C' : 'N');
        ASSERT_EQ(b->columns().size(), 6u);
        EXPECT_EQ(b->columns()[0].heading, "Cod_rubr");
        if (liv == 3) {
            EXPECT_EQ(buttonCaptions(*b), (std::vector<std::string>{"Ins.", "Edit", "Canc."}));
        }
    }
}

TEST_F(RowsBrowseTest, NumberedRowsRenumberAtCreationAppendLastAndMove) {
    makeRows({3, 5, 9});
    ui::TableBrowse* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(listing(), "1:r1 2:r2 3:r3 ");
    EXPECT_EQ(b->frozenLeft(), 1);
    EXPECT_EQ(b->colPos(), 2);
    EXPECT_TRUE(hl.messageBoxes().empty());

    // Append: the insert call fills the card, the row is numbered last and
    // the cursor lands on it in column 2; every lock is gone afterwards.
    hl.script(event::K_ESC);  // the cell editor opened on it, left at once
    EXPECT_TRUE(ui::UserBrowse(event::K_CTRL_INS, *b));
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(listing(), "1:r1 2:r2 3:r3 4: ");
    EXPECT_EQ(rows().fieldGet("ITEM").number(), 4);
    EXPECT_EQ(b->rowPos(), 4);
    EXPECT_EQ(b->colPos(), 2);
    EXPECT_TRUE(rows().lockList().empty());

    // Ctrl+Up on row 3 moves it up; on the first row nothing changes.
    b->navigate(window::NAV_FIRST_ROW);
    b->navigate(window::NAV_NEXT_ROW);
    b->navigate(window::NAV_NEXT_ROW);
    ui::UserBrowse(event::K_CTRL_UP, *b);
    EXPECT_EQ(listing(), "1:r1 2:r3 3:r2 4: ");
    b->navigate(window::NAV_FIRST_ROW);
    ui::UserBrowse(event::K_CTRL_UP, *b);
    EXPECT_EQ(listing(), "1:r1 2:r3 3:r2 4: ");
    ui::UserBrowse(event::K_CTRL_DOWN, *b);
    EXPECT_EQ(listing(), "1:r3 2:r1 3:r2 4: ");
    b->navigate(window::NAV_LAST_ROW);
    ui::UserBrowse(event::K_CTRL_DOWN, *b);
    EXPECT_EQ(listing(), "1:r3 2:r1 3:r2 4: ");
    EXPECT_TRUE(rows().lockList().empty());

    // The cursor never lands on the frozen number column.
    b->handleEvent({event::E_KEYBOARD, event::K_HOME, {}, b});
    EXPECT_EQ(b->colPos(), 2);
    b->handleEvent({event::E_KEYBOARD, event::K_LEFT, {}, b});
    EXPECT_EQ(b->colPos(), 2);
    b->navigate(window::NAV_SKIP_COLS, -1);
    EXPECT_EQ(b->colPos(), 2);
}

TEST_F(RowsBrowseTest, TheFirstRowOfAnEmptyCardIsNumberOne) {
    makeRows({});
    ui::TableBrowse* b = open();
    // Row selection in an empty browse appends.
    hl.script(event::K_ESC);
    ui::UserBrowse(event::K_CTRL_ENTER, *b);
    EXPECT_EQ(listing(), "1: ");
    EXPECT_EQ(inserted, 1);
}

TEST_F(RowsBrowseTest, DeleteAndRestoreAskFirstAndRenumber) {
    makeRows({1, 2, 3, 4});
    ui::TableBrowse* b = open();
    b->navigate(window::NAV_NEXT_ROW);  // r2
    hl.answer(Answer::Cancel);
    ui::UserBrowse(event::K_CTRL_DEL, *b);
    EXPECT_EQ(listing(), "1:r1 2:r2 3:r3 4:r4 ");
    EXPECT_TRUE(rows().lockList().empty());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Cancellazione record");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi la cancellazione della riga?");
    EXPECT_EQ(hl.messageBoxes()[0].buttons, window::Buttons::OkCancel);
    EXPECT_EQ(hl.messageBoxes()[0].defaultButton, 2);

    hl.answer(Answer::Ok);
    ui::UserBrowse(event::K_CTRL_DEL, *b);
    EXPECT_EQ(listing(), "1:r1 2:r3 3:r4 ");
    EXPECT_EQ(base::Trim(rows().fieldGet("DESCRIZ").text()), "r3");  // on the next row
    EXPECT_TRUE(rows().lockList().empty());

    // Deleting the last row leaves the cursor on the new last row.
    b->navigate(window::NAV_LAST_ROW);
    hl.answer(Answer::Ok);
    ui::UserBrowse(event::K_CTRL_DEL, *b);
    EXPECT_EQ(listing(), "1:r1 2:r3 ");
    EXPECT_EQ(base::Trim(rows().fieldGet("DESCRIZ").text()), "r3");
    EXPECT_EQ(b->rowPos(), 2);

    // A deleted row shown (deleted rows not hidden) is restored.
    base::setDeletedHidden(false);
    rows().goTo(2);
    b->refreshAll();
    ASSERT_TRUE(rows().deleted());
    hl.answer(Answer::Ok);
    ui::UserBrowse(event::K_CTRL_DEL, *b);
    EXPECT_EQ(hl.messageBoxes().back().title, "Ripristino record");
    EXPECT_EQ(hl.messageBoxes().back().text, "Confermi il RIPRISTINO?");
    rows().goTo(2);
    EXPECT_FALSE(rows().deleted());
}

TEST_F(RowsBrowseTest, ReorderKeepsTheOrderAndRefusesWhatTheNumberCannotHold) {
    makeRows({1, 2, 4, 7});
    ui::TableBrowse* b = open();
    ui::UserBrowse(event::K_CTRL_R, *b);
    EXPECT_EQ(listing(), "1:r1 2:r2 3:r3 4:r4 ");
    table::closeAll();

    // 1000 rows cannot be numbered in three digits: nothing is changed.
    std::vector<int> many(1000);
    for (int i = 0; i < 1000; ++i) many[i] = std::min(i + 2, 999);  // the last two share 999
    makeRows(many);
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    b = open();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    // ... and the browse asks for the renumbering it could not make.
    EXPECT_EQ(hl.messageBoxes()[1].text.substr(0, 46), "Sei pregato di riordinare le righe della tabel");
    EXPECT_EQ(hl.messageBoxes()[0].title, "Tabella");
    EXPECT_EQ(hl.messageBoxes()[0].text.substr(0, 35), "Impossibile riordinare le righe:\r\nl");
    rows().goTop();
    EXPECT_EQ(rows().fieldGet("ITEM").number(), 2);
    EXPECT_EQ(logged, (std::vector<std::string>{"Riorganizzazione File RUBR_R NON effettuata."}));
    EXPECT_TRUE(rows().lockList().empty());
}

TEST_F(RowsBrowseTest, ARowHeldElsewhereIsWaitedForAndOwnLocksRefuseTheHandler) {
    makeRows({1, 2});
    ui::TableBrowse* b = open();
    table::closeAll();
    {
        LockHolder other("RUBR_R", 1);
        ASSERT_TRUE(other.locked());
        b = open();
        // Given up with Esc: nothing is deleted.
        hl.script(event::K_ESC);
        hl.answer(Answer::Ok);
        ui::UserBrowse(event::K_CTRL_DEL, *b);
        EXPECT_EQ(hl.messageBoxes().back().text.substr(0, 29), "L'operazione sul file e' stat");
        EXPECT_EQ(listing(), "1:r1 2:r2 ");
        // Waited for until the other workstation lets go: then it goes on.
        const int release = event::SetTimer(2.5, [&] { other.release(); });
        hl.answer(Answer::Ok);
        ui::UserBrowse(event::K_CTRL_DEL, *b);
        event::KillTimer(release);
        EXPECT_EQ(hl.messageBoxes().back().title, "Cancellazione record");
        EXPECT_EQ(listing(), "1:r2 ");
    }
    // While this workstation holds a row of the table (an editor is open), the
    // handler does nothing.
    rows().goTop();
    ASSERT_TRUE(rows().rlock());
    EXPECT_FALSE(ui::UserBrowse(event::K_CTRL_INS, *b));
    EXPECT_EQ(inserted, 0);
}

TEST_F(RowsBrowseTest, MarksUnderTheFileLock) {
    // A marking browse of all fields of a table whose first field is the mark.
    ASSERT_TRUE(table::create("MARKS", {{"X", 'C', 1, 0}, {"COD", 'C', 4, 0}}));
    ASSERT_EQ(table::use("MARKS", table::OpenMode::Exclusive), table::OpenResult::Ok);
    for (const char* c : {"A", "B", "C"}) {
        ASSERT_TRUE(table::current()->appendBlank());
        table::current()->fieldPut("COD", c);
        table::current()->fieldPut("X", " ");
    }
    ASSERT_TRUE(table::current()->createTag("COD", "COD"));
    table::closeAll();
    openForm();
    ASSERT_TRUE(ui::GSelect("MARKS"));
    table::current()->goTop();
    auto* b = ui::makeTableBrowse({}, {}, {}, {}, {}, std::string("X"));
    ASSERT_NE(b, nullptr);
    auto marks = [&] {
        table::WorkArea& w = *b->area();
        std::string s;
        const std::uint32_t rec = w.recNo();
        for (w.goTop(); !w.eof(); w.skip(1)) s += w.fieldGet("X").text();
        w.goTo(rec);
        return s;
    };
    struct Step {
        int key;
        std::string after;
    } steps[] = {
        {' ', "X  "}, {' ', "   "}, {'y', "X  "}, {'n', "   "}, {'s', "X  "}, {'f', "   "}, {'t', "X  "},
        {'0', "   "}, {'1', "X  "}, {event::K_ENTER, "X  "}, {event::K_F10, "X  "}, {'q', "X  "},
        {event::K_CTRL_DEL, "   "}, {event::K_CTRL_INS, "XXX"}, {event::K_CTRL_ENTER, " XX"},
    };
    for (const auto& s : steps) {
        ui::UserBrowse(s.key, *b);
        EXPECT_EQ(marks(), s.after) << s.key;
        EXPECT_FALSE(b->area()->fileLocked());
    }
    // Enter from the keyboard is not a row selection in a marking browse.
    b->handleEvent({event::E_KEYBOARD, event::K_ENTER, {}, b});
    EXPECT_EQ(marks(), " XX");
    // Another workstation holds a row: the file lock is waited for, given up.
    table::closeAll();
    {
        LockHolder other("MARKS", 2);
        ASSERT_TRUE(ui::GSelect("MARKS"));
        b->refreshAll();
        hl.script(event::K_ESC);
        hl.answer(Answer::Ok);
        ui::UserBrowse(event::K_CTRL_DEL, *b);
        EXPECT_EQ(marks(), " XX");
    }
}

TEST_F(RowsBrowseTest, TheContextMenuOpensOnlyWhileTheBrowseIsTheActiveField) {
    makeRows({1, 2});
    ui::TableBrowse* b = open();
    bool active = false;
    b->isActiveField = [&] { return active; };
    ui::UserBrowse(event::E_BROWSE_RBDOWN, *b, base::Array{1, 2});
    EXPECT_TRUE(hl.popups().empty());
    active = true;
    ui::UserBrowse(event::K_CTRL_K, *b);
    ASSERT_EQ(hl.popups().size(), 1u);
    window::Menu& m = *hl.popups()[0].menu;
    ASSERT_EQ(m.itemCount(), 5);
    EXPECT_EQ(m.item(1).caption, "~Aggiungi");
    EXPECT_EQ(m.item(5).caption, "~Riorganizza");
}

// Every browse and list of the dictionary opened over its table scoped in an
// order other than its own (a screen showing one user's log lines, one
// document's rows): the rows it reads are the scope's, in every order it
// could switch to. Two records whose keys differ in that order, the scope on
// the first.
TEST_F(BrowseScreenTest, EveryBrowseOfTheDictionaryKeepsTheScopeItIsOpenedIn) {
    macro::setPublic("sys_liv", 0);
    makeTable("Q_TABE01", [](table::WorkArea& w) { row(w, {{"NDECIM", 2}}); });
    int tried = 0;
    std::set<std::string> made{"Q_TABE01"};
    for (const dict::MatchEntry& e : dict::sys_zMatch()) {
        const dict::StruEntry* s = dict::z_stru(e.table);
        if (!s) continue;
        if (made.insert(e.table).second)
            makeTable(e.table, [s](table::WorkArea& w) {
                for (const char* mark : {"A", "B"}) {
                    ASSERT_TRUE(w.appendBlank());
                    for (const table::FieldDef& f : dict::engineFields(*s)) {
                        if (f.type == 'C') w.fieldPut(f.name, base::Value(std::string(mark)));
                        if (f.type == 'N') w.fieldPut(f.name, base::Value(mark[0] == 'A' ? 1.0 : 2.0));
                    }
                }
            });
        openForm();
        ASSERT_TRUE(ui::GSelect("Q_TABE01"));  // the pictures' decimals
        ASSERT_TRUE(ui::GSelect(e.table)) << e.key;
        table::WorkArea& w = *table::current();
        for (int n = 1; n <= w.orderCount(); ++n) {
            if (n == e.browseOrder) continue;
            ASSERT_TRUE(w.setOrder(n));
            w.setScope(std::nullopt, std::nullopt);
            w.goTo(1);
            const base::Value first = macro::evaluate(w.orderKey(n));
            w.goTo(2);
            if (macro::evaluate(w.orderKey(n)) == first) continue;
            w.setScope(first, first);
            get::GetList list;
            ASSERT_NE(ui::GetBrowse(list, {}, {}, {}, {}, base::Value(e.key), base::Value(std::string("N"))), nullptr)
                << e.key;
            ASSERT_TRUE(ui::GSelect(e.table));
            std::vector<std::uint32_t> rows;
            for (w.goTop(); !w.eof(); w.skip(1)) rows.push_back(w.recNo());
            EXPECT_EQ(rows, std::vector<std::uint32_t>{1}) << e.key << " scoped in order " << n;
            w.setScope(std::nullopt, std::nullopt);
            ++tried;
        }
        ui::GForm();
    }
    EXPECT_GT(tried, 20);
}
