#pragma once
// The clothing maker's programs over a fresh data folder: the site constants
// of the start-up (seasons, season-bound tables, readers, EAN prefixes), the
// company record of a head-office workstation, the user 007 on the record of
// USER that the menu leaves open, and every season-bound table, empty.
#include <string>
#include <vector>

#include "admin/admin_fixture.hpp"
#include "customers/kesmo/base/season.hpp"
#include "dictionary/z_load.hpp"
#include "platform/macro/functions.hpp"
#include "shell/screen_events.hpp"

class KesmoTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        dict::z_load("");
        screen::bindButtons();
        kesmo::setCurrentSeason("");
        company("01");
        user("GIALLA");
        for (const std::string& t : kesmo::seasonTables()) makeTable(t);
        makeTable("KS_STAG");
        makeTable("KS_TAG");
        makeTable("KS_CTRV");
        makeTable("Q_EAN13");
        makeTable("Q_ARTICO");
    }
    void TearDown() override {
        kesmo::setCurrentSeason("");
        AdminTest::TearDown();
    }
    // USER holding the logged-in user with reader `pen`.
    void user(const std::string& pen) {
        table::closeAll();
        ASSERT_TRUE(table::create("USER", dict::engineFields("USER")));
        appendRows("USER", {{{"UTNR", "007"}, {"PENNA", pen}}});
    }
    void company(const std::string& nmag) { makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"NMAG", nmag}}}); }
    // USER open on the logged-in user's record, as the menu leaves it.
    void openUser() {
        ASSERT_EQ(table::use("USER"), table::OpenResult::Ok);
        table::current()->goTop();
    }
    void seasons(const std::vector<std::string>& codes) {
        std::vector<Row> rows;
        for (const std::string& c : codes)
            rows.push_back({{"COD", c},
                            {"DESCRIZ", (c[0] == 'S' ? "Primavera/Estate '" : "Autunno/Inverno  '") + c.substr(1)}});
        makeTable("KS_STAG", rows);
    }
    static base::Value text(const std::string& s) { return base::Value(s); }
};
