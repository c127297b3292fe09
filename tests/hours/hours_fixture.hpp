#pragma once
// The ledger over a fresh data folder: the settings store, the activity log
// and a CONT_DIP of three employees stored out of code order, the programs
// registered as the start-up registers them.
#include <string>
#include <vector>

#include "admin/admin_fixture.hpp"
#include "hours/hours.hpp"
#include "platform/macro/functions.hpp"

class HoursTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        makeTable("Z_INI");
        makeTable("CONT_DIP", {{{"COD_DIP", "B20"}, {"DIPENDENTE", "VERDI ANNA"}, {"CONTRATTO", "IMPIEGATA"},
                                {"RES_PR_ORE", 5.0}, {"TOT_ORE", -12.5}, {"FERIE_MAT", 6.0}, {"OFRU03", 8.0},
                                {"ACV1_NOT", "       Patrono"}},
                               {{"COD_DIP", "A1"}, {"DIPENDENTE", "ROSSI MARIO"}, {"CONTRATTO", "OPERAIO 3 LIV."},
                                {"RES_PR_ORE", 7.0}, {"TOT_ORE", 64.81}, {"PR_PROD", 2080.0}, {"SALDO_PR", 710.0},
                                {"NOTE1", "maternita'"}},
                               {{"COD_DIP", "B1"}, {"DIPENDENTE", "BIANCHI LUCA"}, {"TOT_ORE", 0.0},
                                {"ACV1_NOT", "  Santo Stefano"}}});
        table::closeAll();
    }
    void settings(const std::string& anno, const std::string& lordizz) {
        std::vector<Row> rows;
        if (!anno.empty()) rows.push_back({{"CATEG", "CONT_DIP"}, {"COD", "anno"}, {"VALORE", anno}});
        if (!lordizz.empty()) rows.push_back({{"CATEG", "CONT_DIP"}, {"COD", "lordizz"}, {"VALORE", lordizz}});
        makeTable("Z_INI", rows);
    }
    std::vector<Row> cards(const std::vector<std::string>& fields) {
        return rowsInFileOrder("CONT_DIP", fields);
    }
    // The access form passed with the password `pwd`.
    void access(const std::string& pwd) {
        hl.type(pwd);
        hl.script(event::K_PGDN);
    }
    // The form of a new password filled with `pwd` twice and confirmed.
    void chooseNew(const std::string& pwd) {
        hl.type(pwd);
        hl.script(event::K_ENTER);
        hl.type(pwd);
        hl.script(event::K_PGDN);
    }
};
