#include "dictionary/z_menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"

namespace {

using dict::MenuEntry;
using dict::MenuKind;
using dict::MenuNode;

const std::vector<MenuEntry>& tree() { return dict::sys_zMenu(); }

std::size_t indexOf(std::string_view caption)
{
    const MenuEntry* e = dict::findMenuEntry(tree(), caption);
    EXPECT_NE(e, nullptr) << caption;
    return e ? static_cast<std::size_t>(e - tree().data()) : 0;
}

std::vector<std::string> captions(const std::vector<MenuNode>& nodes, const std::vector<MenuEntry>& entries)
{
    std::vector<std::string> out;
    for (const MenuNode& n : nodes) out.push_back(entries[n.index].caption);
    return out;
}

void flatten(const std::vector<MenuNode>& nodes, std::vector<std::size_t>& out)
{
    for (const MenuNode& n : nodes) {
        out.push_back(n.index);
        flatten(n.children, out);
    }
}

MenuEntry entry(std::string level, std::string caption, bool item)
{
    MenuEntry e;
    e.level = std::move(level);
    e.caption = std::move(caption);
    if (item) e.action = dict::MenuCall{"pr1", {}, "pr1()"};
    return e;
}

TEST(ZMenu, SizeAndSplitByLevelAndKind)
{
    ASSERT_EQ(tree().size(), 262u);
    std::map<std::string, int> byLevel;
    std::map<MenuKind, int> byKind;
    std::map<std::string, int> separatorsByLevel;
    for (const MenuEntry& e : tree()) {
        ++byLevel[e.level];
        ++byKind[e.kind()];
        if (e.isSeparator()) {
            ++separatorsByLevel[e.level];
            EXPECT_FALSE(e.action.has_value());
            EXPECT_TRUE(e.barText.empty());
        }
        if (e.isPopup()) {
            EXPECT_FALSE(e.barText.empty()) << e.caption;
        }
    }
    EXPECT_EQ(byLevel, (std::map<std::string, int>{{"-", 10}, {"--", 112}, {"---", 140}}));
    EXPECT_EQ(byKind[MenuKind::Item], 206);
    EXPECT_EQ(byKind[MenuKind::Popup], 29);
    EXPECT_EQ(byKind[MenuKind::Separator], 27);
    EXPECT_EQ(separatorsByLevel, (std::map<std::string, int>{{"--", 12}, {"---", 15}}));

    EXPECT_EQ(&dict::sys_zMenu(), &tree());  // built once
    EXPECT_EQ(dict::z_menu().size(), 262u);
}

TEST(ZMenu, TopMenusInOrderWithTheirSizes)
{
    struct Top { const char* caption; const char* bar; std::size_t entries; };
    const Top tops[] = {
        {"~Archivi/Tabelle", "Archivi / Tabelle", 29}, {"~Contabilita'/Primanota", "Contabilita'", 19},
        {"~Vendite", "Vendite", 61},                   {"~Magazzino", "Magazzino", 10},
        {"~Produzione", "Produzione", 14},             {"~Gestione Clienti", "Gest. Clienti", 12},
        {"Nuvela ~Retail", "Nuvela Retail", 3},        {"~Kesmo S.p.a.", "Kesmo S.p.a.", 82},
        {"~Servizi", "Servizi", 29},                   {"~?", "Info", 3},
    };
    const std::vector<MenuNode> bar = dict::menuTree(tree());
    ASSERT_EQ(bar.size(), std::size(tops));
    std::size_t pos = 0;
    for (std::size_t i = 0; i < bar.size(); ++i) {
        const MenuEntry& e = tree()[bar[i].index];
        SCOPED_TRACE(tops[i].caption);
        EXPECT_EQ(bar[i].index, pos);
        EXPECT_EQ(e.caption, tops[i].caption);
        EXPECT_EQ(e.barText, tops[i].bar);
        EXPECT_EQ(e.level, "-");
        EXPECT_EQ(dict::popupEnd(tree(), pos) - pos, tops[i].entries);
        pos += tops[i].entries;
    }
    EXPECT_EQ(pos, tree().size());  // "~?" closes at the end of the list
    EXPECT_EQ(tree()[0].title(), "~Archivi/Tabelle ");
    // the three groups join in this order
    EXPECT_EQ(indexOf("Nuvela ~Retail"), 145u);
    EXPECT_EQ(indexOf("~Servizi"), 230u);
}

TEST(ZMenu, TreeWalkPlacesEveryEntryOnceInListOrder)
{
    const std::vector<MenuNode> bar = dict::menuTree(tree());
    std::vector<std::size_t> order;
    flatten(bar, order);
    ASSERT_EQ(order.size(), tree().size());
    for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], i);

    // popupEnd agrees with what the walk put inside each pop-up
    std::function<std::size_t(const MenuNode&)> size = [&](const MenuNode& n) {
        std::size_t s = 1;
        for (const MenuNode& c : n.children) s += size(c);
        return s;
    };
    std::function<void(const std::vector<MenuNode>&)> check = [&](const std::vector<MenuNode>& nodes) {
        for (const MenuNode& n : nodes) {
            EXPECT_EQ(dict::popupEnd(tree(), n.index), n.index + size(n)) << tree()[n.index].caption;
            if (!tree()[n.index].isPopup()) {
                EXPECT_TRUE(n.children.empty());
            }
            check(n.children);
        }
    };
    check(bar);
}

TEST(ZMenu, DeeperItemsSitDirectlyInTopPullDowns)
{
    const std::vector<MenuNode> bar = dict::menuTree(tree());
    auto top = [&](std::string_view caption) -> const MenuNode& {
        for (const MenuNode& n : bar)
            if (tree()[n.index].caption == caption) return n;
        ADD_FAILURE() << caption;
        return bar.front();
    };
    const MenuNode& magazzino = top("~Magazzino");
    ASSERT_EQ(magazzino.children.size(), 9u);
    EXPECT_EQ(tree()[magazzino.children[0].index].caption, "~Movimenti di magazzino");
    EXPECT_EQ(tree()[magazzino.children[0].index].level, "---");
    EXPECT_EQ(tree()[magazzino.children[1].index].caption, "~Inserimento fatture di acquisto");

    EXPECT_EQ(captions(top("Nuvela ~Retail").children, tree()),
              (std::vector<std::string>{"~Stagione di produzione", "~Etichette Retail"}));
    EXPECT_EQ(captions(top("~?").children, tree()),
              (std::vector<std::string>{"~Help", "~Informazioni su.."}));

    // a submenu holds its deeper entries; the next entry of its own level ends it
    const MenuNode& servizi = top("~Servizi");
    const auto admin = std::find_if(servizi.children.begin(), servizi.children.end(),
                                    [&](const MenuNode& n) { return tree()[n.index].caption == "Admin"; });
    ASSERT_NE(admin, servizi.children.end());
    EXPECT_EQ(admin->children.size(), 16u);
    EXPECT_EQ(tree()[admin->children.back().index].caption, "FixMag");
    EXPECT_EQ(tree()[std::next(admin)->index].caption, "-");
    EXPECT_EQ(tree()[servizi.children.back().index].caption, "~Esci");
}

TEST(ZMenu, TreeRuleOnSmallLists)
{
    // A top menu followed by a top menu stays empty; a pop-up deeper than its
    // parent's items takes nothing, and what follows goes back to the parent.
    const std::vector<MenuEntry> list = {
        entry("-", "A", false), entry("-", "B", false), entry("---", "P", false),
        entry("---", "x", true), entry("--", "-", false), entry("--", "y", true),
    };
    const std::vector<MenuNode> bar = dict::menuTree(list);
    ASSERT_EQ(captions(bar, list), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(bar[0].children.empty());
    EXPECT_EQ(captions(bar[1].children, list), (std::vector<std::string>{"P", "x", "-", "y"}));
    EXPECT_TRUE(bar[1].children[0].children.empty());
    EXPECT_EQ(dict::popupEnd(list, 0), 1u);
    EXPECT_EQ(dict::popupEnd(list, 1), 6u);
    EXPECT_EQ(dict::popupEnd(list, 2), 3u);
    EXPECT_EQ(dict::popupEnd(list, 3), 4u);  // an item holds nothing
    EXPECT_TRUE(dict::menuTree({}).empty());
}

TEST(ZMenu, LookupByCaptionFindsTheFirstEqualCaption)
{
    struct Case { const char* caption; const char* call; };
    const Case cases[] = {
        // the first occurrence wins for every repetition
        {"~Stagione di produzione", "fpr_NVR(\"stagione\",\"CN\")"},
        {"~Trasferim. Sigla >> Quivo", "fpr_Kesmo(\"ord S2Q\",\"CN\")"},
        {"~Importa Rilasci", "fpr_Kesmo(\"ril_imp\",\"CS\")"},
        {"Gestione ~Rilasci", "fpr_Kesmo(\"ril_gest\",\"CS\")"},
        // a trailing ".", the letter case or the "~" make different keys
        {"scheda ~Articolo", "pr54()"},
        {"Scheda ~Articolo.", "fpr_Kesmo(\"scheda_art\",\"CS\")"},
        {"scheda ~Articolo.", "pr54()"},
        {"~Stampa movimenti di magazzino", "pr52()"},
        {"~Stampa movimenti di magazzino.", "pr52()"},
        {"stampa ~Giacenze magazzino.", "pr57()"},
        {"Anagrafica Articoli", "pr23()"},
        {"Anagrafica ~Articoli", "pr23()"},
        {"Stampa  Mov.~Stock", "fpr_Kesmo(\"stock_mov\",\"CN\")"},
        {"~Help Editor", "z_help_l(.T.)"},
        {"~Help", "z_help_l(.F.)"},
        {"~Calendario Interventi", "Agenda(.T.)"},
        {"~Agenda", "Agenda()"},
        {"~Riorganizzazione", "Pr72()"},
    };
    for (const Case& c : cases) {
        const MenuEntry* e = dict::findMenuEntry(tree(), c.caption);
        ASSERT_NE(e, nullptr) << c.caption;
        ASSERT_TRUE(e->isItem()) << c.caption;
        EXPECT_EQ(e->action->text, c.call) << c.caption;
    }
    // twins with a trailing "." are entries of their own
    EXPECT_NE(indexOf("~Stampa movimenti di magazzino"), indexOf("~Stampa movimenti di magazzino."));
    EXPECT_EQ(tree()[indexOf("stampa ~Giacenze magazzino")].action->text, "pr57()");
    EXPECT_LT(indexOf("stampa ~Giacenze magazzino"), indexOf("stampa ~Giacenze magazzino."));

    for (const char* missing : {"Stagione di produzione", "~stagione di produzione", "~Stagione di produzione ",
                                "Stampa Mov.~Stock", "Anagrafica articoli", ""})
        EXPECT_EQ(dict::findMenuEntry(tree(), missing), nullptr) << missing;
    EXPECT_TRUE(dict::findMenuEntry(tree(), "Admin")->isPopup());
}

TEST(ZMenu, RepeatedCaptionsAreExactlyTheKnownOnes)
{
    std::map<std::string, std::vector<const MenuEntry*>> items;
    std::map<std::string, int> popups;
    for (const MenuEntry& e : tree()) {
        if (e.isItem()) items[e.caption].push_back(&e);
        if (e.isPopup()) ++popups[e.caption];
    }
    std::map<std::string, std::size_t> repeated;
    for (const auto& [caption, list] : items)
        if (list.size() > 1) repeated[caption] = list.size();
    EXPECT_EQ(repeated, (std::map<std::string, std::size_t>{{"~Stagione di produzione", 3},
                                                            {"~Trasferim. Sigla >> Quivo", 2},
                                                            {"~Importa Rilasci", 2},
                                                            {"Gestione ~Rilasci", 2}}));
    // every repetition but the season choice makes the same call
    for (const auto& [caption, list] : items)
        for (const MenuEntry* e : list)
            if (caption != "~Stagione di produzione") {
                EXPECT_EQ(e->action->text, list.front()->action->text);
            }
    EXPECT_EQ(items["~Stagione di produzione"][1]->action->text, "fpr_Kesmo(\"stagione\",\"CN\")");
    EXPECT_EQ(items["~Stagione di produzione"][2]->action->text, "fpr_Kesmo(\"stagione\",\"CN\")");

    EXPECT_EQ(popups["Admin"], 3);
    for (const auto& [caption, n] : popups) {
        EXPECT_FALSE(items.count(caption)) << caption;  // lookup never meets a pop-up first
        if (caption != "Admin") {
            EXPECT_EQ(n, 1) << caption;
        }
    }
    std::vector<std::string> adminBars;
    for (const MenuEntry& e : tree())
        if (e.isPopup() && e.caption == "Admin") adminBars.push_back(e.barText);
    EXPECT_EQ(adminBars, (std::vector<std::string>{"...", "...", "Admin"}));
}

TEST(ZMenu, ActionsKeepProgramArgumentsAndCallText)
{
    const dict::MenuCall& plain = *tree()[indexOf("Anagrafica Clienti/Fornitori")].action;
    EXPECT_EQ(plain.program, "pr21");
    EXPECT_TRUE(plain.args.empty());
    EXPECT_EQ(plain.text, "pr21()");

    const dict::MenuCall& two = *tree()[indexOf("~Importa Rilasci")].action;
    EXPECT_EQ(two.program, "fpr_Kesmo");
    EXPECT_EQ(two.args, (std::vector<base::Value>{"ril_imp", "CS"}));

    const dict::MenuCall& logical = *tree()[indexOf("~Help Editor")].action;
    ASSERT_EQ(logical.args.size(), 1u);
    EXPECT_TRUE(logical.args[0].isLogical());
    EXPECT_TRUE(logical.args[0].logical());

    int underConstruction = 0;
    std::map<std::string, std::string> modeOfKey;
    std::set<std::string> modes;
    for (const MenuEntry& e : tree()) {
        if (!e.isItem()) continue;
        const dict::MenuCall& c = *e.action;
        if (e.caption.rfind("* ", 0) == 0) {
            ++underConstruction;
            EXPECT_EQ(c.text, "cacca(\"In costruzione\")");
        }
        if (c.program == "fpr_Kesmo" || c.program == "fpr_NVR") {
            ASSERT_EQ(c.args.size(), 2u) << e.caption;
            auto [it, fresh] = modeOfKey.emplace(c.args[0].text(), c.args[1].text());
            EXPECT_EQ(it->second, c.args[1].text()) << "one mode per key: " << c.args[0].text();
            modes.insert(c.args[1].text());
        }
    }
    EXPECT_EQ(underConstruction, 4);
    EXPECT_EQ(modeOfKey.size(), 52u);
    EXPECT_EQ(modes, (std::set<std::string>{"CN", "CS", "SP"}));
}

TEST(ZMenu, ImageNumbers)
{
    const std::map<std::string, int> images = {
        {"~Esci", 901},          {"~Informazioni su..", 904}, {"~Help Editor", 905},
        {"~Help", 905},          {"~Utenti", 906},            {"~Gruppi", 906},
        {"~Impostazione", 907},  {"cambio ~Utente", 908},     {"~Manutenzione", 909},
        {"~Calcolatrice", 910},  {"~Notepad (Visualizza Stampe)", 911}, {"~Agenda", 913},
    };
    for (const MenuEntry& e : tree()) {
        const auto it = images.find(e.caption);
        EXPECT_EQ(e.image, it == images.end() ? 0 : it->second) << e.caption;
    }
    std::set<int> used;
    for (const auto& [caption, image] : images) {
        EXPECT_GE(indexOf(caption), 230u) << caption;  // only the service and help menus
        used.insert(image);
    }
    EXPECT_EQ(used, (std::set<int>{901, 904, 905, 906, 907, 908, 909, 910, 911, 913}));
}

TEST(ZMenu, ProgramNamesAreUniqueWithoutLetterCase)
{
    const std::vector<std::string> names = dict::menuProgramNames(tree());
    EXPECT_EQ(names.size(), 140u);
    EXPECT_EQ(names.front(), "pr11");
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_FALSE(base::iequals(names[i], names[j]));
    for (const MenuEntry& e : tree()) {
        if (e.isItem()) {
            EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                    [&](const std::string& n) { return n == e.action->program; }))
                << e.action->program;
        }
    }

    // a second spelling of a name already seen is the same program
    std::vector<MenuEntry> list = {entry("-", "A", false), entry("--", "a", true), entry("--", "b", true)};
    list[1].action->program = "Pr72";
    list[2].action->program = "pr72";
    EXPECT_EQ(dict::menuProgramNames(list), (std::vector<std::string>{"Pr72"}));
}

TEST(ZMenu, StandInsFillTheProgramsNotYetRegistered)
{
    // a registry that already knows two programs, one under another spelling
    std::map<std::string, dict::MenuProgram> registry;
    auto key = [](const std::string& n) { return base::Lower(n); };
    registry[key("pr21")] = [](std::span<const base::Value>) { return base::Value(true); };
    registry[key("PR72")] = [](std::span<const base::Value>) { return base::Value(true); };

    const std::size_t added = dict::registerMenuStandIns(
        tree(), [&](const std::string& n) { return registry.count(key(n)) > 0; },
        [&](const std::string& n, dict::MenuProgram p) { registry[key(n)] = std::move(p); });
    EXPECT_EQ(added, 138u);
    EXPECT_EQ(registry.size(), 140u);
    EXPECT_EQ(dict::registerMenuStandIns(
                  tree(), [&](const std::string& n) { return registry.count(key(n)) > 0; },
                  [&](const std::string&, dict::MenuProgram) { ADD_FAILURE(); }),
              0u);

    std::vector<std::string> shown;
    dict::setNotAvailableNotice([&](const std::string& text) { shown.push_back(text); });
    const dict::MenuCall& call = *tree()[indexOf("~Importa Rilasci")].action;
    const base::Value result = registry.at(key(call.program))(call.args);
    dict::setNotAvailableNotice({});
    EXPECT_TRUE(result.isNil());
    EXPECT_EQ(shown, (std::vector<std::string>{dict::notAvailableText()}));
    EXPECT_EQ(shown[0].find("fpr_Kesmo"), std::string::npos);  // no internal name for a clerk
    EXPECT_TRUE(registry.at(key("pr21"))({}).logical());  // the real program was kept
}

} // namespace

TEST(MenuStandIns, RegisteredInTheProgramRegistry) {
    const auto& entries = dict::sys_zMenu();
    dict::registerMenuStandIns(entries);
    for (const std::string& name : dict::menuProgramNames(entries))
        EXPECT_TRUE(macro::functionExists(name)) << name;
    EXPECT_EQ(dict::registerMenuStandIns(entries), 0u);  // nothing new the second time
}
