// The from/to pair of a range form and the stop that confirms a form.
#include <vector>

#include "read_fixture.hpp"
#include "ui/form_fields.hpp"
#include "ui/gread.hpp"

namespace {

using base::Value;
using namespace event;

TEST_F(ReadTest, RangeFieldsPutThePairUnderItsLabelsEachWithItsPicker) {
    ui::GForm("Intervallo", 10, 40, "C");
    Value from("AAA"), to("ZZZ");
    ui::rangeFields(list, 2, 12, {"Dal codice", get::varOf(from), "cod1"}, {"al codice", get::varOf(to), "cod2"}, 3);
    ASSERT_EQ(list.size(), 2u);
    const struct {
        int row;
        const char* name;
    } ends[] = {{2, "cod1"}, {5, "cod2"}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(ends[i].name);
        EXPECT_EQ(list[i]->row(), ends[i].row);
        EXPECT_EQ(list[i]->col(), 13); // just past the label's end
        EXPECT_EQ(list[i]->name(), ends[i].name);
        EXPECT_EQ(list[i]->picture(), "@K!");
        EXPECT_EQ(list[i]->cargo, Value("_..."));
    }
    hl.type("B");
    hl.script(K_ENTER);
    hl.type("C");
    hl.script(K_PGDN);
    EXPECT_EQ(ui::GRead(list, 0), K_PGDN);
    EXPECT_EQ(from, Value("B  "));
    EXPECT_EQ(to, Value("C  "));
}

// Tab and Shift+Tab pass the stop in their own direction; Enter onto it ends
// the read as PgDn does.
TEST_F(ReadTest, TheConfirmingStopPassesTabsAndConfirmsOnEnter) {
    const struct {
        const char* what;
        std::vector<int> keys; // then "x" and PgDn, unless the read ended
        const char* a;
        const char* b;
    } cases[] = {
        {"Tab onto the field after it", {K_TAB}, "aaa", "x  "},
        {"Shift+Tab back over it", {K_TAB, K_SH_TAB}, "x  ", "bbb"},
        {"Enter confirms", {K_ENTER}, "aaa", "bbb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.clear();
        vars.clear();
        field(Value("aaa"), 2, 10, "@K");
        ui::addConfirmingStop(list);
        field(Value("bbb"), 4, 10, "@K");
        for (const int k : c.keys) hl.script(k);
        if (c.keys.back() != K_ENTER) {
            hl.type("x");
            hl.script(K_PGDN);
        }
        EXPECT_EQ(ui::GRead(list, 0), K_PGDN);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(vars[0], Value(c.a));
        EXPECT_EQ(vars[1], Value(c.b));
        ClearQueue();
    }
}

} // namespace
