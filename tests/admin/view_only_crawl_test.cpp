// Every entry of the menu tree, chosen through the menu's dispatcher by a
// user whose group may only look at every menu, answered as eagerly as a
// user could be: Yes (or OK, Retry) to every question, every form confirmed,
// then Esc. Every table file of the data folder is the same afterwards.
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "dictionary/z_menu.hpp"
#include "modules/modules.hpp"
#include "shell/programs.hpp"
#include "shell/startup_fixture.hpp"
#include "shell/yes_to_everything.hpp"
#include "support/temp_dir.hpp"

namespace {

class ViewOnlyCrawl : public StartupTest {
protected:
    // The bytes of every table file of the folder (tables, indexes, memos)
    // but the users' table, where the menu notes the entry that runs (the
    // prints' work tables are the workstation's, never the folder's).
    std::map<std::string, std::string> tableFiles() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            const std::string name = base::Upper(e.path().filename().string());
            const std::string ext = e.path().extension().string().size() > 1
                                        ? base::Upper(e.path().extension().string().substr(1))
                                        : std::string();
            const std::string stem = name.substr(0, name.size() - std::min(name.size(), ext.size() + 1));
            if (stem == "USER" || (ext != "DBF" && ext != "CDX" && ext != "FPT"))
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }
};

} // namespace

TEST_F(ViewOnlyCrawl, EveryMenuEntryOfAUserWhoMayOnlyLookWritesNothing) {
    using base::Value;
    // Something for each writer to work on: an article with a movement, a
    // note of an order confirmation of the season in use.
    // The article's figures are left short of its movement, so that the
    // stock recomputation has something to write.
    appendRows("Q_ARTICO", {{{"COD_ART", Value("VITE")}, {"DESCRIZ", Value("Vite M6")}, {"GIACENZ", Value(5)}}});
    testsupport::leavesBrokenBooks("a stock recomputation must find figures to mend and leave them", "articolo VITE: ");
    appendRows("KS_STAG", {{{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate '26")}}});
    appendRows("KS_NOTE", {{{"FILTRO", Value("S26CONF_IT")}, {"ITEM", Value(1)}, {"TEXT", Value("Franco fabbrica.")}}});
    appendRows("Q_MOVMAG", {{{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("VITE")},
                             {"QUANTIT", Value(100)}, {"NMAG", Value("01")}}});
    ASSERT_TRUE(start());
    modules::registerPrograms();
    kesmo::setCurrentSeason("S26");
    ASSERT_NO_FATAL_FAILURE(userOneLooksOnly());

    const std::map<std::string, std::string> before = tableFiles();
    ASSERT_GT(before.size(), 90u);
    YesToEverything yes(hl);
    std::optional<YesToEverythingInstalled> answering(std::in_place, yes, hl);
    const std::size_t items = chooseEveryEntryEagerly(hl, yes, [](const dict::MenuEntry&) {});
    answering.reset();
    EXPECT_GT(items, 200u);
    const std::map<std::string, std::string> after = tableFiles();
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        ASSERT_NE(it, after.end()) << name << " removed";
        EXPECT_TRUE(it->second == bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " made";
}
