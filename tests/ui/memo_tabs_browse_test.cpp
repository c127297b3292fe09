// Memo fields, tab pages, the array browse and the directory browser in reads.
#include <filesystem>
#include <fstream>

#include "platform/headless/form_view.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/tab_page.hpp"
#include "platform/window/toolkit.hpp"
#include "read_fixture.hpp"
#include "support/temp_dir.hpp"
#include "ui/array_browse.hpp"
#include "ui/memo_tabs.hpp"

namespace {

using base::Array;
using base::Value;
using namespace event;

TEST_F(ReadTest, MemoTakesPartInTheRead) {
    field(Value("ab"), 1, 2);
    window::Mle* m = ui::GetMemo(list, 3, 2, 8, 40, "riga", "X");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->editable());
    EXPECT_TRUE(m->wordWrap());
    EXPECT_EQ(list.back()->name(), "GETMEMO");
    hl.script(K_DOWN);       // into the memo: keys go to the edit window
    hl.type("!");
    hl.script(E_LBCLICK, Value(Array{Value(1), Value(2)}), {}, &form());  // back to the field
    hl.script(K_PGDN);
    ui::READMODAL(list);
    EXPECT_TRUE(m->changedFlag());
    EXPECT_EQ(m->text(), "riga!");
    EXPECT_EQ(window::AppFocus(), &form());
}

TEST_F(ReadTest, MemoEditTypesAndDefaults) {
    for (const char* t : {"N", "F", " ", ""}) EXPECT_FALSE(ui::GetMemo(list, 1, 1, 3, 10, "", t)->editable()) << t;
    EXPECT_TRUE(ui::GetMemo(list, 1, 1, 3, 10, "", "Y")->editable());
    window::Mle* whole = ui::GetMemo(list);
    EXPECT_EQ(whole->size().w, 80 * ui::defFontWidth());
    EXPECT_EQ(whole->size().h, 20 * ui::defFontHeight());
    EXPECT_TRUE(whole->editable());
}

TEST_F(ReadTest, ClickOnAMemoGoesToTheBrowseFirst) {
    field(Value("ab"), 1, 2);
    window::Mle* m = ui::GetMemo(list, 10, 2, 12, 40);
    ui::GetABrowse(list, 3, 2, 8, 40, Value(Array{Value(Array{Value("x")})}), Value(Array{Value(Array{Value(5), Value("H")})}));
    get::ReadStatus& s = get::readStatus();
    s.getList = list;
    s.activeGet = list[0];
    s.LbClick(11, 5, m);
    EXPECT_EQ(s.nextPos, 3);  // GETABROWSE comes before GETMEMO
    EXPECT_EQ(list[0]->exitState, get::GE_JUMP);
    s.initClass();
}

TEST_F(ReadTest, TabPagesSwitch) {
    auto pages = ui::Creatab(2, 1, 15, 60, {"Uno", "Due", "Tre"}, 2, &list);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FALSE(pages[1]->minimized());
    EXPECT_TRUE(pages[0]->minimized());
    EXPECT_EQ(pages[0]->backgroundColor(), ui::defClrBg());
    EXPECT_NE(pages[1]->backgroundColor(), ui::defClrBg());
    EXPECT_DOUBLE_EQ(pages[0]->preOffset(), 0);
    EXPECT_DOUBLE_EQ(pages[0]->postOffset(), 74);
    EXPECT_DOUBLE_EQ(pages[2]->preOffset(), 50);
    EXPECT_DOUBLE_EQ(pages[2]->postOffset(), 24);

    // SwitchTab with a page: no read ends.
    ui::SwitchTab(pages, 3);
    EXPECT_FALSE(pages[2]->minimized());
    EXPECT_FALSE(get::READKILL());

    // A click on a tab during a read keeps the pending edit and ends the read.
    field(Value("abc"), 4, 2);
    field(Value("def"), 5, 2);
    get::GetList reading = list;
    hl.type("Z");
    ASSERT_TRUE(hl.click(*pages[0]));
    EXPECT_TRUE(ui::READMODAL(reading));
    EXPECT_EQ(vars[0], Value("Zbc"));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(pages[0]->minimized());
    EXPECT_TRUE(pages[2]->minimized());
}

TEST_F(ReadTest, ArrayBrowseEmptyAndFull) {
    window::BrowseSurface* empty = ui::GetABrowse(list, 2, 2, 8, 30, Value(Array{}), Value(Array{}));
    const Value c = empty->cargo();
    ASSERT_EQ(c.array()[0].array().size(), 1u);
    EXPECT_EQ(c.array()[0].array()[0].array()[0], Value(" "));
    ASSERT_EQ(empty->columns().size(), 1u);
    EXPECT_EQ(empty->columns()[0].heading, "Lista vuota");
    EXPECT_EQ(empty->columns()[0].width, 29 * form().cellWidth());

    Array rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back(Value(Array{Value("R" + std::to_string(i)), Value(i * 1.5), Value(base::Date::fromYmd(2024, 1, i))}));
    Array heads{Value(Array{Value(4), Value("Cod")}), Value(Array{Value(8), Value("Importo"), Value("999.99")}),
                Value(Array{Value(10), Value("Data")})};
    list.clear();
    window::BrowseSurface* b = ui::GetABrowse(list, {}, {}, {}, {}, Value(rows), Value(heads));
    EXPECT_EQ(list.back()->name(), "GETABROWSE");
    EXPECT_EQ(b->rect().x, 1 * form().cellWidth());
    EXPECT_EQ(b->columns()[1].data(), "  1.50");
    EXPECT_EQ(b->columns()[2].data(), "01/01/2024");
    b->onItemSelected([] { PostAppEvent(K_ENTER); });
    // the read enters the browse, six rows down, Enter selects
    for (int i = 0; i < 6; ++i) hl.script(K_DOWN);
    hl.script(K_ENTER);
    ui::READMODAL(list);
    EXPECT_EQ(b->cargo().array()[1], Value(7));
    EXPECT_FALSE(b->hilite());
    // Esc typed in the browse leaves the read, as it leaves any field.
    hl.script(K_DOWN);
    hl.script(K_ESC);
    EXPECT_NO_THROW(ui::READMODAL(list));
    EXPECT_EQ(b->cargo().array()[1], Value(8));
    EXPECT_EQ(list.back()->exitState, get::GE_ESCAPE);
}

TEST(ArrayBrowse, SkipArrayStaysInsideTheRows) {
    Value cargo(Array{Value(Array{Value(1), Value(2), Value(3), Value(4)}), Value(3), Value(Array{}), Value(1), Value(Array{})});
    EXPECT_EQ(ui::SkipArray(5, cargo), 1);
    EXPECT_EQ(cargo.array()[1], Value(4));
    cargo.array()[1] = Value(3);
    EXPECT_EQ(ui::SkipArray(-10, cargo), -2);
    EXPECT_EQ(cargo.array()[1], Value(1));
    EXPECT_EQ(ui::SkipArray(2, cargo), 2);
}

TEST_F(ReadTest, DirectoryBrowser) {
    testsupport::TempDir dir;
    testsupport::CurrentDir here(dir.path());
    std::filesystem::create_directories(dir.path() / "sub" / "deep");
    std::ofstream(dir.path() / "b.txt") << "12345";
    std::ofstream(dir.path() / "a.txt") << "1";
    const Value cargo = ui::DirArray();
    EXPECT_EQ(cargo.array()[4].text(), ui::FullPath());
    EXPECT_EQ(ui::FullPath().back(), '/');
    window::BrowseSurface* b = ui::GuiArrayBrowse(&form(), 0, 0, 400, 200, cargo);
    for (auto data : {ui::IconBlock(cargo), ui::DirBlock(cargo, 2)}) {
        window::BrowseColumn column;
        column.data = data;
        b->addColumn(std::move(column));
    }
    auto names = [&] {
        std::vector<std::string> n;
        const Array& entries = cargo.array()[0].array();
        for (const Value& i : cargo.array()[2].array()) n.push_back(entries[static_cast<int>(i.number()) - 1].array()[0].text());
        return n;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "a.txt", "b.txt", "sub"}));
    ui::SortFiles(b, 2);  // by size: the folders (size 0) first
    EXPECT_EQ(names().back(), "b.txt");
    ui::SortFiles(b, 1);
    // a file row and "." change nothing
    cargo.array()[1] = Value(3);
    ui::ChangeDirectory(b);
    EXPECT_EQ(ui::FullPath(), cargo.array()[4].text());
    cargo.array()[1] = Value(5);  // sub
    ui::ChangeDirectory(b);
    EXPECT_EQ(ui::FullPath(), (std::filesystem::canonical(dir.path()) / "sub").string() + "/");
    EXPECT_EQ(cargo.array()[1], Value(1));
    EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "deep"}));
    cargo.array()[1] = Value(2);  // ..
    ui::ChangeDirectory(b);
    EXPECT_EQ(ui::FullPath(), std::filesystem::canonical(dir.path()).string() + "/");
    window::Menu* m = ui::ContextMenu(b);
    EXPECT_EQ(m->itemCount(), 4);
    EXPECT_EQ(m->item(2).caption, " ~Size ");
    window::Form* d = ui::GuiStdDialog();
    EXPECT_EQ(d->title(), "Standard Dialog Window");
    EXPECT_FALSE(d->visible());
    d->destroy();
}

} // namespace

namespace {

// The demonstration screen of the array browse, end to end: the text field,
// into the browse, down two rows, out by the exit button.
TEST_F(ScreenTest, ProvaBrowseScreen) {
    get::readStatus().initClass();
    std::vector<headless::FormView> seen;
    event::hotKeys().bind(event::K_F11, [&](const base::Value&, const base::Value&, event::EventTarget*) {
        window::Form* f = ui::topForm();
        seen.emplace_back(*f);
        for (const auto& c : f->children())
            if (c->kind() == window::Kind::PushButton) hl.click(*c);
        return base::Value();
    });
    hl.type("it");
    hl.script(event::K_F11);
    hl.script(event::K_TAB);
    hl.script(event::K_DOWN);
    hl.script(event::K_DOWN);
    ui::provabrowse();
    event::hotKeys().unbind(event::K_F11);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].line(1), "Get Standard IT");  // "@K!": upper case
    const headless::PartView* browse = nullptr;
    for (const auto& p : seen[0].parts())
        if (p.kind == window::Kind::Browse) browse = &p;
    ASSERT_NE(browse, nullptr);
    EXPECT_NE(browse->text.find("Descr."), std::string::npos);
}

} // namespace
