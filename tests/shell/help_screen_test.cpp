#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/help.hpp"
#include "screen_events.hpp"
#include "help_fixture.hpp"
#include "ui/form_stack.hpp"
#include "ui/memo_rows.hpp"
#include "ui/table_access.hpp"

using screen::kExit;
using screen::kLook;
using screen::kOk;
constexpr int kEdit = screen::kAct;

namespace {

window::Mle* memo() {
    for (const auto& w : window::AppWindow()->children())
        if (w->kind() == window::Kind::Mle) return static_cast<window::Mle*>(w.get());
    return nullptr;
}

} // namespace

class HelpScreenTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        setPublic("sys_prog", std::string("Quivo"));
        makeHelp({{"PR21", "Fatture\r\nInserimento delle fatture."}, {"INDEX", "Indice\r\nCapitoli"}});
        screen::bindButtons();
    }
    void TearDown() override {
        event::boundEvents().clear();
        HelpTest::TearDown();
    }
    // What the help form showed when the kLook event came.
    struct Seen {
        std::string title, text;
        bool editable = false, f1Bound = true;
    };
    void lookAtScreen(Seen& seen) {
        event::boundEvents().bind(kLook, [&seen](const base::Value&, const base::Value&, event::EventTarget*) {
            auto* f = static_cast<window::Form*>(window::AppWindow());
            seen.title = f->title();
            if (window::Mle* m = memo()) {
                seen.text = m->text();
                seen.editable = m->editable();
            }
            seen.f1Bound = event::boundEvents().bound(event::K_F1);
            return base::Value();
        });
    }
    std::vector<std::string> rows(const std::string& key) {
        table::closeAll();
        std::vector<std::string> out;
        EXPECT_EQ(table::use("Z_HELP"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (w.goTop(); !w.eof(); w.skip())
            if (w.fieldGet("FILTRO").text() == base::Padr(key, 10))
                out.push_back(std::to_string(int(w.fieldGet("ITEM").number())) + ":" + base::Trim(w.fieldGet("TEXT").text()));
        table::closeAll();
        return out;
    }
};

TEST_F(HelpScreenTest, F1ShowsTheWindowsChapterElseTheIndexAndPutsBackTheTable) {
    makeTable("Q_CLIENT", {{{"CODICE", std::string("A")}}, {{"CODICE", std::string("B")}}});
    ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
    table::current()->goTo(2);
    const int area = table::currentArea();
    for (const char* key : {"pr21", "pr99"}) {
        ui::GForm(std::string_view("Fatture"), 20, 80, std::string_view("C"));
        ui::GInfo(std::string_view(key));
        Seen seen;
        lookAtScreen(seen);
        hl.script(kLook);
        hl.script(kExit);
        EXPECT_TRUE(shell::z_help());
        EXPECT_EQ(seen.title, base::Upper(key) + " - Help");  // also over the index
        EXPECT_EQ(seen.text, std::string(key) == "pr21" ? "Fatture\r\nInserimento delle fatture." : "Indice\r\nCapitoli");
        EXPECT_FALSE(seen.editable);
        EXPECT_FALSE(seen.f1Bound);  // F1 does nothing inside the help
        EXPECT_TRUE(event::boundEvents().bound(event::K_F1));
        EXPECT_EQ(table::currentArea(), area);
        EXPECT_EQ(table::current()->recNo(), 2u);
        ui::GForm();
    }
}

TEST_F(HelpScreenTest, F1WithNoTextAtAllSaysThereIsNoHelp) {
    makeHelp({{"PR21", "Fatture"}});  // no index chapter either
    ui::GForm(std::string_view("Clienti"), 20, 80, std::string_view("C"));
    ui::GInfo(std::string_view("pr22"));
    Seen seen;
    lookAtScreen(seen);
    hl.script(kLook);
    hl.script(kExit);
    EXPECT_TRUE(shell::z_help());
    EXPECT_EQ(seen.title, "PR22 - Help");
    EXPECT_EQ(seen.text, "Non e' disponibile un aiuto per questa videata.");
    ui::GForm();
}

TEST_F(HelpScreenTest, EditorRewritesAChapterAndTheViewerCannot) {
    const std::string longer = "Fatture\r\n" + std::string(230, 'x');
    Seen seen;
    lookAtScreen(seen);
    std::string edited = longer;
    event::boundEvents().bind(kEdit, [&edited](const base::Value&, const base::Value&, event::EventTarget*) {
        memo()->userEdited(edited);
        event::PostAppEvent(event::K_PGDN);
        return base::Value();
    });
    // the list is sorted by title: "Fatture" comes first
    hl.script(kOk);
    hl.script(kLook);
    hl.script(kEdit);
    hl.script(kExit);
    EXPECT_TRUE(shell::z_help_l(true));
    EXPECT_EQ(seen.title, "HELP Quivo");
    EXPECT_TRUE(seen.editable);
    EXPECT_EQ(rows("PR21"), (std::vector<std::string>{"1:Fatture\r\n" + std::string(91, 'x'),
                                                       "2:" + std::string(100, 'x'), "3:" + std::string(39, 'x')}));
    // shorter again: the rows left over go
    edited = "Fatture";
    hl.script(kOk);
    hl.script(kEdit);
    hl.script(kExit);
    EXPECT_TRUE(shell::z_help_l(true));
    EXPECT_EQ(rows("PR21"), std::vector<std::string>{"1:Fatture"});
    // the viewer: read-only, nothing stored
    edited = "Cambiato";
    hl.script(kOk);
    hl.script(kLook);
    hl.script(kEdit);
    hl.script(kExit);
    EXPECT_TRUE(shell::z_help_l(false));
    EXPECT_FALSE(seen.editable);
    EXPECT_EQ(rows("PR21"), std::vector<std::string>{"1:Fatture"});
}
