// The retail line's dispatcher: which keys run under which mode and site, the
// season table always shown for "stagione", and the label tables a
// season-bound program sees.
#include <gtest/gtest.h>

#include "customers/labels/fpr_nvr.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/base/stagioni.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"

using base::Value;

namespace {

// What the programs run by the dispatcher saw (the probes stay registered
// after their test: they write here).
struct Seen {
    std::vector<std::string> runs;        // program(argument)
    std::vector<std::string> compositions;   // STAG+COD of NV_ETI_C as the label job walks it
};
Seen seen;

class RetailDispatcherTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        for (const char* t : {"NV_ETI_F", "NV_ETI_C", "NV_ETI_D"}) makeTable(t);
        seen = {};
        macro::registerFunction("stagioni", [](std::span<const Value> a) -> Value {
            seen.runs.push_back("stagioni(" + (a.empty() ? std::string() : a[0].text()) + ")");
            return true;
        });
        macro::registerFunction("etich_nv", [](std::span<const Value>) -> Value {
            seen.runs.push_back("etich_nv()");
            if (table::WorkArea* w = table::area("NV_ETI_C"))
                for (w->goTop(); !w->eof(); w->skip(1))
                    seen.compositions.push_back(w->fieldGet("STAG").text() + w->fieldGet("COD").text());
            return true;
        });
    }
};

TEST_F(RetailDispatcherTest, KeysModesAndSites) {
    struct Case {
        const char* nmag;
        const char* key;
        const char* mode;
        std::vector<std::string> runs;
        const char* box;
    };
    const Case cases[] = {
        {"01", "stagione", "CN", {"stagioni(stagione)"}, nullptr},
        {"  ", "stagione", "", {"stagioni(stagione)"}, nullptr},   // no mode: "CN"
        {"01", "etich_nv", "CN", {}, nullptr},                     // only "stagione" runs under "CN"
        {"01", "etich_nv", "CS", {"etich_nv()"}, nullptr},         // a season is chosen already
        {"01", "ril_imp", "CS", {}, nullptr},                      // another key: the season view only
        {"10", "etich_nv", "CS", {}, "Quivo: Questa funzione e' consentita SOLO in casa madre."},
        {"09", "etich_nv", "SP", {}, "Quivo: Questa funzione e' consentita SOLO dai terminali di vendita."},
        {"10", "etich_nv", "SP", {}, nullptr},                     // no retail program runs at a terminal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nmag) + " " + c.key + " " + c.mode);
        company(c.nmag);
        kesmo::setCurrentSeason("S14");
        seen = {};
        const std::size_t before = hl.messageBoxes().size();
        if (c.box) hl.answer(window::Answer::Ok);
        EXPECT_TRUE(labels::fpr_NVR(c.key, c.mode));
        table::closeAll();
        EXPECT_EQ(seen.runs, c.runs);
        const std::vector<std::string> boxes = boxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(before), boxes.end()),
                  c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

TEST_F(RetailDispatcherTest, TheLabelJobSeesOnlyTheCurrentSeasonsCompositions) {
    makeTable("NV_ETI_C", {{{"STAG", "W14"}, {"COD", "C1"}},
                           {{"STAG", "S14"}, {"COD", "C2"}},
                           {{"STAG", "S15"}, {"COD", "C1"}},
                           {{"STAG", "S14"}, {"COD", "C1"}}});
    kesmo::setCurrentSeason("S14");
    EXPECT_TRUE(labels::fpr_NVR("etich_nv", "CS"));
    table::closeAll();
    EXPECT_EQ(seen.compositions, (std::vector<std::string>{"S14C1  ", "S14C2  "}));   // COD is 4 wide
}

TEST_F(RetailDispatcherTest, TheSeasonEntryOfTheMenuShowsTheSeasonTable) {
    // Both "~Stagione di produzione" entries share a caption and the menu runs
    // the first: the retail line's. It reaches the real season choice.
    macro::registerFunction("stagioni", [](std::span<const Value> a) -> Value {
        return kesmo::stagioni(a.empty() ? std::string() : a[0].text());
    });
    seasons({"S14", "W14"});
    kesmo::setCurrentSeason("S14");   // chosen already: the table shows all the same
    hl.script(screen::kOk);           // on the latest season
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(labels::fpr_NVR("stagione", "CN"));
    table::closeAll();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(kesmo::currentSeason(), "W14");
    EXPECT_EQ(boxTexts().back(), "Stagione di produzione: Stagione CORRENTE selezionata:\r\n\r\nAutunno/Inverno  '14");
}

} // namespace
