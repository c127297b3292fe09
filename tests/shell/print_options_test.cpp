#include "shell/print_options.hpp"
#include "screen_events.hpp"
#include "shell_fixture.hpp"
#include "ui/form_stack.hpp"

using shell::printChoices;

class PrintOptionsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::vector<Row> ini;
        for (const char* c : {"0 Nero", "1 Blu", "2 Rosso"}) ini.push_back({{"CATEG", "PRINTCOLOR"}, {"COD", c}});
        for (const char* s : {"1 Grande", "2 Medio", "3 Normale", "4 Piccolo", "5 Minimo"})
            ini.push_back({{"CATEG", "PRINTSIZE"}, {"COD", s}});
        ini.push_back({{"CATEG", "SYSTEM"}, {"COD", "ditta"}});
        makeTable("Z_INI", ini);
        makeTags("Z_INI", {{"COD", "CATEG + COD"}});
        setPublic("prn_device", 2.0);
        setPublic("prn_orient", 1.0);
        setPublic("prn_size", 3.0);
        setPublic("prn_color", 1.0);
        setPublic("prn_fill", true);
        setPublic("prn_copies", 0.0);
    }
    void printer(double dev, double ori, double siz) {
        table::closeAll();
        makeTable("Z_PRINT", {{{"DEV", dev}, {"ORI", ori}, {"SIZ", siz}}});
    }
};

TEST_F(PrintOptionsTest, ChoicesFollowThePrinterDefinition) {
    using V = std::vector<std::string>;
    struct Case {
        double dev, ori;
        V devices, orients;
    };
    const Case cases[] = {
        {1, 2, {"grafica   "}, {"orizzont. "}},
        {2, 1, {"testo     "}, {"verticale "}},
        {0, 0, {"grafica   ", "testo     "}, {"verticale ", "orizzont. "}},
    };
    for (const Case& c : cases) {
        printer(c.dev, c.ori, 0);
        const shell::PrintChoices got = printChoices();
        EXPECT_EQ(got.devices, c.devices) << c.dev;
        EXPECT_EQ(got.orients, c.orients) << c.ori;
        EXPECT_EQ(got.device, "testo     ");
        EXPECT_EQ(got.orient, "verticale ");
        EXPECT_EQ(got.colors.size(), 3u);
        EXPECT_EQ(base::Trim(got.color), "1 Blu");
        EXPECT_EQ(got.sizes.size(), 5u);
        EXPECT_EQ(base::Trim(got.size), "3 Normale");
        EXPECT_EQ(got.fill, "X");
    }
    printer(0, 0, 1);  // only the current size
    const shell::PrintChoices only = printChoices();
    ASSERT_EQ(only.sizes.size(), 1u);
    EXPECT_EQ(base::Trim(only.sizes[0]), "3 Normale");
}

TEST_F(PrintOptionsTest, AppliedChoicesAndTheirLimits) {
    printer(0, 0, 0);
    shell::PrintChoices c = printChoices();
    c.device = "grafica   ";
    c.orient = "orizzont. ";
    c.size = c.sizes[2];
    c.color = c.colors[2];
    c.fill = " ";
    shell::applyPrintChoices(c);
    const auto num = [](const char* n) { return macro::findPublic(n)->number(); };
    EXPECT_EQ(num("prn_device"), 1);
    EXPECT_EQ(num("prn_orient"), 2);
    EXPECT_EQ(num("prn_size"), 3);
    EXPECT_EQ(num("prn_color"), 2);
    EXPECT_FALSE(macro::findPublic("prn_fill")->logical());
    EXPECT_EQ(num("prn_copies"), 1);  // 0 copies become one
    // texts that are not among the choices keep the old values
    c.device = "altro";
    c.size = "";
    c.color = "";
    shell::applyPrintChoices(c);
    EXPECT_EQ(num("prn_device"), 1);
    EXPECT_EQ(num("prn_size"), 3);
    EXPECT_EQ(num("prn_color"), 2);
}

TEST_F(PrintOptionsTest, DialogByKeys) {
    printer(0, 0, 0);
    screen::bindButtons();
    // Esc: nothing but the copies field changes
    hl.script(screen::kExit);
    EXPECT_FALSE(shell::Stampa_opt());
    EXPECT_EQ(macro::findPublic("prn_device")->number(), 2);
    EXPECT_EQ(macro::findPublic("prn_copies")->number(), 0);
    // the device typed over, then "ok"
    hl.type("grafica");
    hl.script(event::K_ENTER);
    hl.script(screen::kOk);
    EXPECT_TRUE(shell::Stampa_opt());
    EXPECT_EQ(macro::findPublic("prn_device")->number(), 1);
    EXPECT_EQ(macro::findPublic("prn_size")->number(), 3);
    EXPECT_EQ(macro::findPublic("prn_copies")->number(), 1);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    event::boundEvents().clear();
}
