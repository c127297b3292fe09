// The menu dispatcher: which workstation runs which mode, the season scope a
// season-bound program sees, and the switches and keys put back afterwards,
// also when the program fails.
#include <gtest/gtest.h>

#include <stdexcept>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "dictionary/z_menu.hpp"
#include "kesmo_fixture.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"

using base::Value;
using namespace event;

namespace {

// What a program run by the dispatcher saw (the probes stay registered after
// their test: they write here, never into a test object).
struct Seen {
        int runs = 0;
        base::TextEquality equality{};
        base::SeekMiss seek{};
        bool f7 = false;
        double reader = 0;
        std::vector<std::string> lines, notes;
};
Seen seen;

} // namespace

class DispatcherTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        seen = {};
    }

    // Registers a probe under `program` that records what it sees.
    void probe(const std::string& program, bool fail = false) {
        macro::registerFunction(program, [fail](std::span<const Value>) -> Value {
            ++seen.runs;
            seen.equality = base::textEquality();
            seen.seek = base::seekMiss();
            seen.f7 = event::boundEvents().bound(K_F7);
            seen.reader = macro::variable("nComPen").number();
            if (table::WorkArea* w = table::area("KS_LINEE")) {
                for (int tag = 1; tag <= 2; ++tag) {
                    w->setOrder(tag);
                    for (w->goTop(); !w->eof(); w->skip(1))
                        seen.lines.push_back(w->fieldGet("STAG").text() + w->fieldGet("COD").text());
                }
            }
            if (table::WorkArea* w = table::area("KS_NOTE"))
                for (w->goTop(); !w->eof(); w->skip(1)) seen.notes.push_back(w->fieldGet("FILTRO").text());
            if (fail) throw std::runtime_error("guasto");
            return true;
        });
    }
    bool dispatch(const std::string& key, const std::string& mode = {}) {
        const bool r = kesmo::fpr_Kesmo(key, mode);
        table::closeAll();
        return r;
    }
};

TEST_F(DispatcherTest, TheWorkstationKindDecidesWhichModesRun) {
    struct Case {
        const char* nmag;
        const char* key;
        const char* mode;
        int runs;
        const char* box;
    };
    const Case cases[] = {
        {"09", "spc_fine", "SP", 0, "Quivo: Questa funzione e' consentita SOLO dai terminali di vendita."},
        {"  ", "spc_fine", "SP", 0, "Quivo: Questa funzione e' consentita SOLO dai terminali di vendita."},
        {"10", "spc_fine", "SP", 1, nullptr},
        {"10", "drop_taglie", "CN", 0, "Quivo: Questa funzione e' consentita SOLO in casa madre."},
        {"10", "linee_prod", "CS", 0, "Quivo: Questa funzione e' consentita SOLO in casa madre."},
        {"12", "drop_taglie", "XX", 0, "Quivo: Questa funzione e' consentita SOLO in casa madre."},
        {"01", "drop_taglie", "", 1, nullptr},   // no mode: "CN"
        {"01", "drop_taglie", "XX", 0, nullptr},
        {"01", "spc_fine", "CN", 0, nullptr},    // no row of that key under the mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nmag) + " " + c.key + " " + c.mode);
        company(c.nmag);
        probe("spc_fine_giorn");
        probe("Drop_Taglie");
        probe("Linee_prod");
        seen = {};
        const std::size_t before = hl.messageBoxes().size();
        if (c.box) hl.answer(window::Answer::Ok);
        EXPECT_TRUE(dispatch(c.key, c.mode));
        EXPECT_EQ(seen.runs, c.runs);
        const std::vector<std::string> boxes = boxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(before), boxes.end()),
                  c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

TEST_F(DispatcherTest, AProgramSeesTheSwitchesAndTheReaderAndTheRestDoesNot) {
    base::setTextEquality(base::TextEquality::WholeText);
    base::setSeekMiss(base::SeekMiss::EndOfFile);
    event::boundEvents().unbind(K_F7);
    setPublic("sys_help", "Z_HELP");
    openUser();
    probe("Drop_Taglie");
    EXPECT_TRUE(dispatch("drop_taglie", "CN"));
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.equality, base::TextEquality::Prefix);
    EXPECT_EQ(seen.seek, base::SeekMiss::NextGreater);
    EXPECT_TRUE(seen.f7);
    EXPECT_EQ(seen.reader, 2);   // "GIALLA    " is the second reader
    EXPECT_EQ(base::textEquality(), base::TextEquality::WholeText);
    EXPECT_EQ(base::seekMiss(), base::SeekMiss::EndOfFile);
    EXPECT_FALSE(event::boundEvents().bound(K_F7));
    EXPECT_FALSE(macro::variableExists("nComPen"));

    // A failing program: the error goes on to the menu's handler, the
    // switches come back all the same; a user without a known reader gets 1.
    probe("Drop_Taglie", true);
    user("ROSSA");
    openUser();
    EXPECT_THROW(kesmo::fpr_Kesmo("drop_taglie", "CN"), std::runtime_error);
    table::closeAll();
    EXPECT_EQ(seen.reader, 1);
    EXPECT_EQ(base::textEquality(), base::TextEquality::WholeText);
    EXPECT_EQ(base::seekMiss(), base::SeekMiss::EndOfFile);
    EXPECT_FALSE(event::boundEvents().bound(K_F7));
    EXPECT_EQ(macro::findPublic("sys_help")->text(), "Z_HELP");
}

TEST_F(DispatcherTest, ASeasonBoundProgramSeesOnlyItsSeasonOnTheSeasonTags) {
    makeTable("KS_LINEE", {{{"STAG", "W14"}, {"COD", "AA"}, {"DESCRIZ", "A"}},
                           {{"STAG", "S14"}, {"COD", "BB"}, {"DESCRIZ", "B"}},
                           {{"STAG", "S15"}, {"COD", "AA"}, {"DESCRIZ", "C"}},
                           {{"STAG", "S14"}, {"COD", "AA"}, {"DESCRIZ", "D"}}});
    makeTable("KS_NOTE", {{{"FILTRO", "S14"}}, {{"FILTRO", "W14"}}});
    kesmo::setCurrentSeason("S14");
    probe("Linee_prod");
    EXPECT_TRUE(dispatch("linee_prod", "CS"));
    ASSERT_EQ(seen.runs, 1);
    EXPECT_TRUE(hl.messageBoxes().empty());   // a season was chosen: no table of seasons
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"S14AA", "S14BB", "S14BB", "S14AA"}));
    EXPECT_EQ(seen.notes.size(), 2u);         // FILTRO + STR(ITEM,3,0) is not scoped

    // The same program under "CN" sees every season.
    seen = {};
    probe("Drop_Taglie");
    EXPECT_TRUE(kesmo::fpr_Kesmo("drop_taglie", "CN"));
    EXPECT_EQ(table::area("KS_LINEE"), nullptr);
    table::closeAll();
}

TEST_F(DispatcherTest, OnlyTheLeadingSeasonFieldMakesAnOrderSeasonBound) {
    EXPECT_TRUE(kesmo::seasonBoundKey("STAG+COD"));
    EXPECT_TRUE(kesmo::seasonBoundKey("stag+mod_acc+codice"));
    EXPECT_FALSE(kesmo::seasonBoundKey("FILTRO + STR(ITEM,3,0)"));
    EXPECT_FALSE(kesmo::seasonBoundKey("BARCODE"));
    EXPECT_FALSE(kesmo::seasonBoundKey(" STAG+COD"));
}

TEST_F(DispatcherTest, WithoutASeasonNothingRunsAndAProgramNotBuiltSaysSo) {
    seasons({"S14"});
    probe("Linee_prod");
    hl.answer(window::Answer::Ok);
    hl.script(K_ESC);   // leaves the table of seasons
    EXPECT_TRUE(dispatch("linee_prod", "CS"));
    EXPECT_EQ(seen.runs, 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Stagione di Produzione: Non hai ancora scelto la stagione di produzione:\r\nVerra' "
                              "aperta la tabella di scelta."}));

    std::vector<std::string> notices;
    dict::setNotAvailableNotice([&](const std::string& t) { notices.push_back(t); });
    // A program and a print routine standing for ones not built (each
    // test's set-up registers the real ones again).
    macro::registerFunction("ks_test", dict::notAvailableProgram("ks_test"));
    macro::registerFunction("spc_stat", dict::notAvailableProgram("spc_stat"));
    EXPECT_TRUE(dispatch("test", "CN"));
    EXPECT_TRUE(dispatch("spc_stat", "CN"));
    dict::setNotAvailableNotice({});
    EXPECT_EQ(notices, (std::vector<std::string>{dict::notAvailableText(), dict::notAvailableText()}));
}
