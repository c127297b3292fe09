#pragma once
// The label tables over a fresh data folder, season S26 chosen, and the
// screens run as the dispatchers of both lines leave their tables: the
// season-bound ones open and scoped to the season; user 007 at level 1.
#include <string>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"
#include "ui/form_stack.hpp"

class LabelsTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        for (const char* t : {"KS_ETI_M", "KS_ETI_D", "NV_ETI_C", "NV_ETI_F", "NV_ETI_D", "KS_TES"}) makeTable(t);
        kesmo::setCurrentSeason("S26");
    }

    // Runs a screen by name with its keys scripted before: every key read,
    // every form closed, the tables closed afterwards.
    void runScreen(const std::string& name) {
        kesmo::applySeasonScope("S26");
        kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
        macro::callFunction(name);
        EXPECT_EQ(hl.scripted(), 0u) << name;
        EXPECT_EQ(ui::formStackDepth(), 0u) << name;
        table::closeAll();
    }
    // "STAG|COD|..." of the visible records of `t`, trimmed, in file order.
    std::vector<std::string> records(const std::string& t, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder(t, fields)) {
            std::string line;
            for (const std::string& f : fields) {
                const base::Value& v = r.at(f);
                line += (line.empty() ? "" : "|") +
                        (v.isText() ? base::Trim(v.text()) : base::Alltrim(base::Str(v.number())));
            }
            out.push_back(line);
        }
        return out;
    }
};
