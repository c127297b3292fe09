#pragma once
// The packing lists over a fresh data folder: season S26 chosen, its lists
// and rows stored among those of season W25 (the rows interleaved), the
// masters a row is built from (a fabric in two colours, a component, an
// article), and every season-bound table scoped to S26 as the dispatcher
// leaves them before it runs a program.
#include <string>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/packing/packing_list.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

class PackingTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        kesmo::setCurrentSeason("S26");
        makeTable("KS_TES", {{{"STAG", "S26"}, {"COD", "LIN1"}, {"DESCRIZ", "Lino naturale"}, {"UM", "MT"},
                              {"CONTROVEN", "TESS"}, {"PESO", 0.25}, {"COSTO", 4.5}, {"PREZZO", 6}},
                             {{"STAG", "W25"}, {"COD", "LAN1"}, {"DESCRIZ", "Lana cotta"}, {"UM", "MT"}}});
        makeTable("KS_TAB_C", {{{"STAG", "S26"}, {"TES_COD", "LIN1"}, {"COL_COD", "01"}},
                               {{"STAG", "W25"}, {"TES_COD", "LAN1"}, {"COL_COD", "02"}},
                               {{"STAG", "S26"}, {"TES_COD", "LIN2"}, {"COL_COD", "02"}}});
        makeTable("KS_COMP", {{{"STAG", "S26"}, {"CAT_COD", "BOT"}, {"COD", "B10"}, {"DESCRIZ", "Bottone 10 mm"},
                               {"UM", "N."}, {"CONTROVEN", "MERC"}, {"PESO", 0.002}, {"COSTO", 0.1}, {"PREZZO", 0.2}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "ETIC01"}, {"DESCRIZ", "Etichetta tessuta con logo ricamato"},
                                {"UNIMIS", "N."}, {"CODICEP", "ACCE"}, {"PESO", 0}, {"COSTO", 0.05},
                                {"PREZZO", 0.08}}});
    }

    static Row header(const char* stag, const char* num, const char* state, base::Date ship = {}) {
        Row r{{"STAG", stag}, {"MOV_NUM", num}, {"MOV_STATUS", state}, {"COD_STAB", "01"},
              {"DESCRIZ", "Bulgaria    "}, {"DATA_APER", base::Date::fromYmd(2026, 12, 1)}};
        if (!ship.empty()) r["DATA_SPED"] = ship;
        return r;
    }
    static Row row(const char* stag, const char* num, const char* kind, const char* cod, int parcel, double delivered = 0,
                   const char* disp = "", const char* um = "N.") {
        return {{"STAG", stag}, {"MOV_NUM", num}, {"T_COD", kind}, {"COD", cod}, {"COLLO", parcel},
                {"QTA_CONS", delivered}, {"DISP", disp}, {"UM", um}, {"DESCRIZ", std::string("Riga ") + cod}};
    }

    // The season's tables scoped as the dispatcher leaves them, KS_T_EXT on
    // list `num` of S26 when given.
    void openSeason(const std::string& num = {}) {
        kesmo::applySeasonScope("S26");
        ASSERT_TRUE(ui::GSelect(kesmo::packing::kHeaders));
        table::WorkArea& h = *table::current();
        h.setOrder(1);
        if (!num.empty()) {
            ASSERT_TRUE(h.seekIn(1, base::Value("S26" + num), false)) << num;
        }
    }
    // Runs a program by name with its keys scripted before: every key read,
    // every form closed.
    void runProgram(const char* name, std::vector<base::Value> args = {}) {
        openSeason();
        macro::callFunction(name, args);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // "STAG|MOV_NUM|MOV_STATUS" of every visible header, in record order.
    std::vector<std::string> headers() {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder("KS_T_EXT", {"STAG", "MOV_NUM", "MOV_STATUS"}))
            out.push_back(r.at("STAG").text() + "|" + r.at("MOV_NUM").text() + "|" + r.at("MOV_STATUS").text());
        return out;
    }
    // Field texts of the visible rows of list stag+num, "|" between them, by
    // their first tag.
    std::vector<std::string> listRows(const std::string& key, const std::vector<std::string>& fields) {
        std::vector<std::string> all = fields;
        all.insert(all.begin(), {"STAG", "MOV_NUM"});
        std::vector<std::string> out;
        for (const Row& r : rowsOf("KS_R_EXT", all)) {
            if (r.at("STAG").text() + r.at("MOV_NUM").text() != key) continue;
            std::string line;
            for (const std::string& f : fields) {
                const base::Value& v = r.at(f);
                line += (line.empty() ? "" : "|") +
                        (v.isText() ? base::Trim(v.text()) : base::NumberText(v.number()));
            }
            out.push_back(line);
        }
        return out;
    }
};
