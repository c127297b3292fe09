#include "platform/event/codes.hpp"
#include "platform/window/static_text.hpp"
#include "shell/gauge.hpp"
#include "shell_fixture.hpp"
#include "ui/form_stack.hpp"

using shell::Gauge2;

namespace {

std::string centred(const std::string& text) { return base::Padc(text, 58); }

// The 58 columns of a gauge line at a row.
std::string lineAt(window::Form& f, int row) { return f.cellRow(row).substr(1, 58); }

window::StaticText* progressOf(window::Form& f) {
    for (const auto& c : f.children())
        if (c->kind() == window::Kind::Static) return static_cast<window::StaticText*>(c.get());
    return nullptr;
}

} // namespace

class GaugeTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        setPublic("DEF_FONTHEIGHT", 16);
    }
    window::Form& gauge() { return *ui::topForm(); }
};

TEST_F(GaugeTest, WindowNoteLogAndProgressFollowTheArgumentCount) {
    Gauge2("Ricostruzione");
    ASSERT_EQ(ui::formStackDepth(), 1u);
    window::Form& f = gauge();
    EXPECT_EQ(f.title(), "Ricostruzione");
    EXPECT_EQ(f.rows(), 22);
    EXPECT_EQ(f.cols(), 61);
    EXPECT_EQ(f.pointer(), window::Pointer::Wait);
    EXPECT_EQ(lineAt(f, 1), base::Padr("Attivita'...", 58));
    EXPECT_EQ(lineAt(f, 2), std::string(58, '-'));
    EXPECT_EQ(base::Trim(lineAt(f, 19)), "");  // the title is not a log line here
    ASSERT_NE(progressOf(f), nullptr);
    EXPECT_FALSE(progressOf(f)->visible());

    Gauge2("uno", std::string_view("Nota"));
    EXPECT_EQ(lineAt(f, 19), centred("uno"));
    EXPECT_EQ(lineAt(f, 1), base::Padr("Nota", 58));
    Gauge2("due", std::nullopt);
    EXPECT_EQ(lineAt(f, 1), base::Padr("Attivita'...", 58));
    Gauge2("tre", std::string_view(""));
    EXPECT_EQ(lineAt(f, 1), std::string(58, ' '));
    Gauge2("quattro", std::string_view("non scritta"), "Progress... (5/97)");
    EXPECT_EQ(lineAt(f, 1), std::string(58, ' '));
    EXPECT_EQ(lineAt(f, 18), centred("tre"));
    EXPECT_EQ(lineAt(f, 19), centred("quattro"));
    EXPECT_TRUE(progressOf(f)->visible());
    EXPECT_EQ(progressOf(f)->caption(), "Progress... (5/97)");
    EXPECT_EQ(progressOf(f)->rect(), (window::Rect{16, 8, 58 * 8, 1.2 * 16}));
    EXPECT_EQ(ui::formStackDepth(), 1u);  // never a second gauge
}

TEST_F(GaugeTest, LogCutsCentresAndScrollsSeventeenRows) {
    Gauge2("Titolo");
    window::Form& f = gauge();
    Gauge2("abc");
    EXPECT_EQ(lineAt(f, 19), std::string(27, ' ') + "abc" + std::string(28, ' '));
    Gauge2(std::string(70, 'z'));
    EXPECT_EQ(lineAt(f, 19), std::string(58, 'z'));
    EXPECT_EQ(f.cellRow(19)[59], ' ');
    for (int i = 1; i <= 20; ++i) Gauge2("L" + std::to_string(i));
    EXPECT_EQ(lineAt(f, 3), centred("L4"));
    EXPECT_EQ(lineAt(f, 19), centred("L20"));
    EXPECT_EQ(lineAt(f, 2), std::string(58, '-'));  // the rule does not scroll
}

TEST_F(GaugeTest, ClosingLogsPausesAndGivesTheWindowBack) {
    Gauge2();  // closed: nothing at all
    EXPECT_EQ(clock.now(), 0);
    EXPECT_EQ(ui::formStackDepth(), 0u);

    Gauge2("Titolo");
    std::vector<std::string> seen;
    const int t = event::SetTimer(0.5, [&] {
        if (seen.empty()) seen = {lineAt(gauge(), 18), lineAt(gauge(), 19)};
    });
    Gauge2();
    event::KillTimer(t);
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(58, '='), centred("Caricamento...")}));
    EXPECT_EQ(clock.now(), 1.0);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(window::AppWindow(), main);
    EXPECT_FALSE(shell::gaugeOpen());

    Gauge2("Di nuovo");
    hl.script(event::K_ENTER);  // a key ends the pause at once and is used up
    Gauge2();
    EXPECT_EQ(clock.now(), 1.0);
    EXPECT_EQ(event::QueueSize(), 0u);
}

TEST_F(GaugeTest, TextCellsBeforeThePresentationSettings) {
    setPublic("DEF_FONTHEIGHT", {});
    main->writeAt(10, 5, "vecchio");
    const std::string colours = main->colorSet();
    Gauge2("Ricostruzione Files", std::string_view("nota"), "Progress... (1/1)");
    EXPECT_EQ(ui::formStackDepth(), 0u);  // in the current window
    EXPECT_EQ(main->colorSet(), "W/N*");
    EXPECT_EQ(lineAt(*main, 36), centred("Ricostruzione Files"));
    EXPECT_EQ(lineAt(*main, 37), std::string(58, '='));
    EXPECT_EQ(base::Trim(main->cellRow(10)), "");  // cleared at opening
    EXPECT_EQ(base::Trim(main->cellRow(1)), "");   // no note line
    Gauge2("riga");
    EXPECT_EQ(lineAt(*main, 36), std::string(58, '='));
    EXPECT_EQ(lineAt(*main, 37), centred("riga"));
    Gauge2();
    EXPECT_EQ(main->colorSet(), colours);
    for (int r = 0; r < main->rows(); ++r) EXPECT_EQ(base::Trim(main->cellRow(r)), "") << r;
    EXPECT_EQ(main->cursorRow(), 0);
}

TEST_F(GaugeTest, AGuardClosesTheGaugeItOpenedOnEveryPath) {
    try {
        shell::GaugeGuard gauge("Errore a meta'");
        Gauge2("passo");
        throw std::runtime_error("guasto");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(shell::gaugeOpen());
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(clock.now(), 0);  // no closing pause before the error is shown

    { shell::GaugeGuard gauge("Normale"); }
    EXPECT_FALSE(shell::gaugeOpen());
    EXPECT_EQ(clock.now(), 1.0);

    // Opened by the first step a watching guard covers.
    {
        shell::GaugeGuard watch;
        EXPECT_FALSE(shell::gaugeOpen());
        Gauge2("  Indice A");
        EXPECT_TRUE(shell::gaugeOpen());
    }
    EXPECT_FALSE(shell::gaugeOpen());

    // A gauge open before the guard stays its opener's.
    Gauge2("Esterno");
    {
        shell::GaugeGuard inner("Interno");
        EXPECT_EQ(lineAt(gauge(), 19), centred("Interno"));
    }
    EXPECT_TRUE(shell::gaugeOpen());
    EXPECT_EQ(ui::formStackDepth(), 1u);
    Gauge2();
    EXPECT_FALSE(shell::gaugeOpen());
}

TEST_F(GaugeTest, AGaugeWhoseWindowWentCountsAsClosed) {
    Gauge2("Finestra");
    ASSERT_EQ(ui::formStackDepth(), 1u);
    ui::GForm();  // closed by someone else's form handling
    EXPECT_FALSE(shell::gaugeOpen());

    // Text cells of a window that goes: a later window is never written as
    // if it were the gauge's.
    setPublic("DEF_FONTHEIGHT", {});
    window::FormSetup setup;
    setup.rows = 40;
    setup.cols = 120;
    window::Form* first = window::CreateForm(setup);
    window::SetAppWindow(first);
    Gauge2("Prima");
    EXPECT_TRUE(shell::gaugeOpen());
    first->destroy();
    EXPECT_FALSE(shell::gaugeOpen());
    window::Form* later = window::CreateForm(setup);
    window::SetAppWindow(later);
    Gauge2("Dopo");  // a gauge of its own, opened in the later window
    EXPECT_EQ(lineAt(*later, 36), centred("Dopo"));
    EXPECT_EQ(lineAt(*later, 37), std::string(58, '='));
    Gauge2();
    window::SetAppWindow(main);
    later->destroy();
}
