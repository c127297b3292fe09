#include <map>
#include <set>

#include "dictionary/z_menu.hpp"
#include "platform/window/form.hpp"
#include "shell/menu_rights.hpp"
#include "shell_fixture.hpp"
#include "ui/toolkit_settings.hpp"

// A small bar: "~Vendite" with "~Fatture" and the submenu "~Stampe" holding
// "Stampa ~Fatture Differite e Riepilogative" (a caption over 30 characters);
// "~Archivi" with "~Clienti".
class MenuRightsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeTable("Z_GRUPPI");
        bar = &main->menuBar();
        vendite = sub(*bar, "~Vendite ");
        vendite->addItem("~Fatture");
        stampe = sub(*vendite, "~Stampe ");
        stampe->addItem(kLong);
        archivi = sub(*bar, "~Archivi ");
        archivi->addItem("~Clienti");
        bar->addSubmenu(vendite);
        bar->addSubmenu(archivi);
        setPublic("sys_group", 2.0);
    }
    window::Menu* sub(window::Menu& parent, const std::string& title) {
        auto* m = parent.add<window::Menu>();
        m->setTitle(title);
        if (&parent != bar) parent.addSubmenu(m);
        return m;
    }
    void rows(const std::vector<std::pair<std::string, double>>& r) {
        std::vector<Row> out;
        for (const auto& [valore, g2] : r) out.push_back({{"VALORE", valore}, {"G1", 1.0}, {"G2", g2}});
        appendRows("Z_GRUPPI", out);
        makeTags("Z_GRUPPI", {{"COD", "VALORE"}});
    }
    double liv(std::string_view caption) {
        shell::MenuLiv(caption, *bar);
        return ui::sysLiv();
    }
    static constexpr const char* kLong = "Stampa ~Fatture Differite e Riepilogative";
    window::Menu *bar = nullptr, *vendite = nullptr, *stampe = nullptr, *archivi = nullptr;
};

TEST_F(MenuRightsTest, LevelsComeFromTheItemsRowElseTheNearestEnclosingTitleElseOne) {
    struct Case {
        std::vector<std::pair<std::string, double>> rows;
        std::string caption;
        double level;
    };
    const std::vector<Case> cases = {
        {{}, "~Fatture", 1},                                          // no rows at all
        {{{"VENDITE", 0}}, "~Fatture", 0},                            // inherited from the top menu
        {{{"VENDITE", 0}, {"FATTURE", 3}}, "~Fatture", 3},            // its own row wins
        {{{"VENDITE", 2}, {"STAMPE", 3}}, kLong, 3},                  // nearest title
        {{{"VENDITE", 0}}, "~Clienti", 1},                            // another menu's row does not count
        {{{"STAMPA FATTURE DIFFERITE E RIE", 0}}, kLong, 0},           // the first 30 characters
        {{{"fatture", 3}}, "~fatture", 3},                            // letter case does not count
        {{{"FATTURE", 2}}, "Non esiste", 1},                          // not in the bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        makeTable("Z_GRUPPI");
        rows(c.rows);
        EXPECT_EQ(liv(c.caption), c.level);
        table::closeAll();
    }
    // Not found: false and level 1.
    EXPECT_FALSE(shell::MenuLiv("Non esiste", *bar));
    EXPECT_TRUE(shell::MenuLiv("~FATTURE", *bar));
}

TEST_F(MenuRightsTest, TheLoginPassAndMenuLivAgreeOnEveryRow) {
    // A row in lower case and a long caption's row: the pass switches by them
    // and MenuLiv gives their levels, never the inherited 1.
    rows({{"vendite", 2}, {"fatture", 0}, {"STAMPA FATTURE DIFFERITE E RIE", 3}, {"ARCHIVI", 0}});
    shell::menuRightsPass(2, *bar);
    table::closeAll();
    EXPECT_TRUE(bar->item(1).enabled);
    EXPECT_FALSE(vendite->item(1).enabled);   // ~Fatture
    EXPECT_TRUE(stampe->item(1).enabled);
    EXPECT_FALSE(bar->item(2).enabled);       // the whole ~Archivi menu
    EXPECT_TRUE(archivi->item(1).enabled);    // not looked into
    EXPECT_EQ(liv("~Fatture"), 0);
    EXPECT_EQ(liv(kLong), 3);
    EXPECT_EQ(liv("~Clienti"), 0);

    // MenuActivate switches every match, "~" and case aside.
    shell::MenuActivate("fATTURE", true, *bar);
    EXPECT_TRUE(vendite->item(1).enabled);
    EXPECT_FALSE(shell::MenuActivate("nessuna voce", false, *bar));
}

// Every program of the menu tree has a row key of its own, which no caption
// or title of the tree takes: a program row never meets another entry.
TEST(MenuRightsKeys, EachProgramOfTheTreeHasAKeyNoOtherEntryShares) {
    std::map<std::string, std::string> byKey;  // key -> the call it stands for
    std::set<std::string> captions;
    for (const dict::MenuEntry& e : dict::sys_zMenu()) {
        if (e.isSeparator()) continue;
        captions.insert(shell::rightsKey(e.caption));
        if (!e.isItem()) continue;
        const std::string key = shell::programRightsKey(*e.action);
        const auto [it, added] = byKey.emplace(key, base::Upper(e.action->text));
        EXPECT_TRUE(added || it->second == base::Upper(e.action->text)) << key << ": " << e.action->text;
    }
    for (const auto& [key, call] : byKey) EXPECT_EQ(captions.count(key), 0u) << key;
    EXPECT_EQ(byKey.count("PR54()"), 1u);
    EXPECT_EQ(byKey.count("FPR_KESMO(SCHEDA_ART,CS)"), 1u);
}
