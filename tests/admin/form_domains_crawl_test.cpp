// Every form the menu reaches, chosen by a user who may only look (so that
// nothing is written) and answered as eagerly as a user could, each read as it starts: every numeric field a
// clerk can type in has its domain (its table field's, its own, else its
// picture's), and a figure out of it put into a field of the form's own (no
// table's, whose domains the dictionary's rules test) is refused with a word
// by the one check every way a value comes in goes through.
#include <map>
#include <set>

#include "customers/kesmo/base/season.hpp"
#include "modules/modules.hpp"
#include "shell/startup_fixture.hpp"
#include "shell/yes_to_everything.hpp"
#include "ui/form_stack.hpp"
#include "ui/read_engine.hpp"
#include "ui/view_only.hpp"

namespace {

using base::Value;

class FormDomainsCrawl : public StartupTest {};

TEST_F(FormDomainsCrawl, EveryNumericFieldOfEveryFormTheMenuReachesHasADomainThatRefusesWithAWord) {
    // Something for the screens to show: an article, a customer, a season.
    appendRows("Q_ARTICO", {{{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite M6")}}});
    appendRows("Q_CLIENT", {{{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}}});
    appendRows("KS_STAG", {{{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate '26")}}});
    ASSERT_TRUE(start());
    modules::registerPrograms();
    kesmo::setCurrentSeason("S26");
    ASSERT_NO_FATAL_FAILURE(userOneLooksOnly());

    YesToEverything yes(hl);
    std::optional<YesToEverythingInstalled> answering(std::in_place, yes, hl);
    std::string entry;
    std::map<std::string, std::set<std::string>> without, notRefused;
    std::set<std::string> forms;
    std::size_t own = 0;
    ui::setReadWatch([&](const get::GetList& list) {
        forms.insert(entry + " / " + (ui::currentForm() ? ui::currentForm()->title() : std::string()));
        for (const get::GetPtr& g : list) {
            if (!g || g->type() != 'N' || get::hasTag(*g, "_false")) continue;
            if (!get::hasTag(*g, "_domain")) {
                without[entry].insert(g->name());
                continue;
            }
            if (!g->tableAlias().empty()) continue;  // a table's field: its dictionary domain
            // A figure no field holds, as typed or pasted: refused, told.
            ++own;
            const Value held = g->varGet();
            const int boxes = yes.boxes();
            g->varPut(Value(-1e15));
            if (g->postBlock(*g) || yes.boxes() != boxes + 1) notRefused[entry].insert(g->name());
            yes.takeBack(yes.boxes() - boxes);
            g->varPut(held);
        }
    });
    struct Unwatch {
        ~Unwatch() { ui::setReadWatch({}); }
    } unwatch;
    const std::size_t items =
        chooseEveryEntryEagerly(hl, yes, [&](const dict::MenuEntry& e) { entry = base::Strtran(e.caption, "~"); });
    answering.reset();
    EXPECT_FALSE(ui::lookOnlyRunning());
    EXPECT_EQ(table::folderReadOnly(base::dataFolder().string()), "");
    EXPECT_EQ(table::folderReadOnly(std::filesystem::current_path().string()), "");
    EXPECT_GT(items, 200u);
    EXPECT_GT(forms.size(), 150u);
    EXPECT_GT(own, 50u);
    for (const auto& [caption, names] : without)
        for (const std::string& n : names) ADD_FAILURE() << caption << ": " << n << " has no domain";
    for (const auto& [caption, names] : notRefused)
        for (const std::string& n : names) ADD_FAILURE() << caption << ": " << n << " takes a figure out of its domain";
}

} // namespace
