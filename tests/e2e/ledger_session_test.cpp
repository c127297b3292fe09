// Sessions of the real program through the employees' hours ledger: the
// menu entry, the access with the shipped password and its change, the list,
// a new card typed and saved, the print dialog, and the way out; the list's
// sort order and search, each proved by the card they open. The table and
// the settings are read back afterwards.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, TheLedgerFromItsMenuEntry) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_ledger.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    const std::vector<std::string> way = menuKeys("~Contab. Dipendenti");
    ASSERT_FALSE(way.empty());
    screen_->keys({way[0]});
    for (std::size_t k = 1; k < way.size(); ++k) {
        ASSERT_TRUE(settled());  // the menu opened by the key before
        screen_->keys({way[k]}, 40);
    }
    // The shipped password, then a new one chosen twice.
    ASSERT_TRUE(window("Contab. Dipendenti")) << "access form not shown: " << titles();
    screenshot("e2e_ledger_access.png");
    type("gelsomarti");
    // The same window asks for the new password: its form drawn at rest.
    ASSERT_TRUE(press({"F10"})) << titles();
    ASSERT_TRUE(window("Contab. Dipendenti")) << titles();
    type("Libro2026");
    keys({"Return"});
    type("Libro2026");
    keys({"F10"});
    ASSERT_TRUE(window("Contabilita' dipendenti")) << "list not shown: " << titles();
    screenshot("e2e_ledger_list.png");

    // A new card: its code, then name, contract and the holidays accrued.
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("Scheda Contabilita' Dipendente")) << "card not shown: " << titles();
    type("e1");
    ASSERT_TRUE(press({"F10"})) << "the card's page not shown: " << titles();
    type("neri paola");
    keys({"Return"});
    type("operaia");
    keys({"Return"});
    type("6");
    keys({"Return"});
    type("160");
    keys({"Return"});
    screenshot("e2e_ledger_card.png");
    keys({"F10"});
    ASSERT_TRUE(gone("Scheda Contabilita' Dipendente")) << titles();

    // The print dialog, left again.
    keys({"F9"});
    ASSERT_TRUE(window("Stampa Schede dipendenti")) << "print dialog not shown: " << titles();
    screenshot("e2e_ledger_print.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa Schede dipendenti")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Contabilita' dipendenti")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const fs::path dbf = data_.path() / "CONT_DIP.DBF";
    EXPECT_EQ(fieldOfRecords(dbf, "COD_DIP"), std::vector<std::string>{"E1      "});
    EXPECT_EQ(fieldOfRecords(dbf, "DIPENDENTE"), std::vector<std::string>{base::Padr("NERI PAOLA", 30)});
    EXPECT_EQ(fieldOfRecords(dbf, "ORE_MAT"), std::vector<std::string>{"  80.00"});
    std::string stored;
    inData([&] {
        for (const auto& r : readTable("Z_INI", {"CATEG", "COD", "VALORE"}))
            if (base::Trim(r[0]) == "CONT_DIP" && base::Trim(r[1]) == "password") stored = r[2];
    });
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
}

// The password chosen, then its row blanked with another DBF program while
// the program is closed: the next access does not take the shipped password
// again; the administrator is asked for a new one at once, under the
// heading that says why, and that one opens the list.
TEST_F(SessionTest, TheLedgerWhosePasswordRowWasBlanked) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_ledger_blanked.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    const std::vector<std::string> way = menuKeys("~Contab. Dipendenti");
    ASSERT_FALSE(way.empty());
    const auto open = [&] {
        screen_->keys({way[0]});
        for (std::size_t k = 1; k < way.size(); ++k) {
            ASSERT_TRUE(settled());
            screen_->keys({way[k]}, 40);
        }
        ASSERT_TRUE(window("Contab. Dipendenti")) << titles();
    };
    ASSERT_NO_FATAL_FAILURE(open());
    type("gelsomarti");
    ASSERT_TRUE(press({"F10"})) << titles();
    type("Libro2026");
    keys({"Return"});
    type("Libro2026");
    keys({"F10"});
    ASSERT_TRUE(window("Contabilita' dipendenti")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Contabilita' dipendenti")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const auto password = [&] {
        std::string stored;
        inData([&] {
            for (const auto& r : readTable("Z_INI", {"CATEG", "COD", "VALORE"}))
                if (base::Trim(r[0]) == "CONT_DIP" && base::Trim(r[1]) == "password") stored = base::Trim(r[2]);
        });
        return stored;
    };
    const std::string first = password();
    inData([] {
        ASSERT_EQ(table::use("Z_INI"), table::OpenResult::Ok);
        for (table::WorkArea& w = *table::current(); !w.eof(); w.skip())
            if (base::Trim(w.fieldGet("CATEG").text()) == "CONT_DIP" && base::Trim(w.fieldGet("COD").text()) == "password") {
                ASSERT_TRUE(w.rlock());
                w.fieldPut("VALORE", std::string());
            }
    });
    ASSERT_EQ(password(), "");

    start("e2e_ledger_blanked2.log");
    ASSERT_NO_FATAL_FAILURE(login("0", "Segreto1"));
    ASSERT_NO_FATAL_FAILURE(open());
    screenshot("e2e_ledger_blanked.png");
    type("Nuovo2027");
    keys({"Return"});
    type("Nuovo2027");
    keys({"F10"});
    ASSERT_TRUE(window("Contabilita' dipendenti")) << "list not shown: " << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Contabilita' dipendenti")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string second = password();
    EXPECT_EQ(second.rfind("$argon2id$", 0), 0u) << second;
    EXPECT_NE(second, first);
    EXPECT_TRUE(fs::exists(data_.path() / "PASSWORD.LST"));
}

// Three employees stored out of code and name order. The list by code,
// searched for "E3", stands on BIANCHI (by name it would stand on ROSSI);
// sorted by name and searched for "V" it stands on VERDI (by code it would
// end on the last code, BIANCHI's). Each time the card opened from there
// gets a contract.
TEST_F(SessionTest, TheLedgerListSortsAndSearches) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        using base::Value;
        appendRow("CONT_DIP", {{"COD_DIP", Value("E2")}, {"DIPENDENTE", Value("VERDI ANNA")}});
        appendRow("CONT_DIP", {{"COD_DIP", Value("E3")}, {"DIPENDENTE", Value("BIANCHI LUCA")}});
        appendRow("CONT_DIP", {{"COD_DIP", Value("E1")}, {"DIPENDENTE", Value("ROSSI MARIO")}});
        ledgerSettings("Libro2026");
    });
    start("e2e_ledger_sort.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openLedgerList("Libro2026"));
    // The sort field has the focus whenever the list is read again: Return
    // leaves the order as it is, a tag's whole name fills the field.
    const std::vector<std::pair<std::string, std::string>> rounds{{"", "E3"}, {"DIPENDENTE", "V"}};
    const std::vector<std::string> contracts{"primo", "secondo"};
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        std::string look = picture();
        if (rounds[r].first.empty()) keys({"Return"});
        else type(rounds[r].first);
        ASSERT_TRUE(changedFrom(look)) << "the sort field not left";
        screenshot("e2e_ledger_sorted_" + std::to_string(r + 1) + ".png");
        look = picture();
        type(rounds[r].second);
        keys({"Return"});
        ASSERT_TRUE(changedFrom(look)) << "no search for " << rounds[r].second;
        screenshot("e2e_ledger_found_" + std::to_string(r + 1) + ".png");
        keys({"Return"});
        ASSERT_TRUE(window("Scheda Contabilita' Dipendente")) << "card not shown: " << titles();
        ASSERT_TRUE(settled());
        look = picture();
        keys({"Return"});   // past the name, to the contract
        ASSERT_TRUE(changedFrom(look));
        type(contracts[r]);
        keys({"F10"});
        ASSERT_TRUE(gone("Scheda Contabilita' Dipendente")) << titles();
        ASSERT_TRUE(window("Contabilita' dipendenti")) << titles();
        ASSERT_TRUE(settled());
    }
    keys({"Escape"});
    ASSERT_TRUE(gone("Contabilita' dipendenti")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const fs::path dbf = data_.path() / "CONT_DIP.DBF";
    EXPECT_EQ(fieldOfRecords(dbf, "COD_DIP"), (std::vector<std::string>{"E2      ", "E3      ", "E1      "}));
    EXPECT_EQ(fieldOfRecords(dbf, "CONTRATTO"), (std::vector<std::string>{base::Padr("SECONDO", 30),
                                                                          base::Padr("PRIMO", 30),
                                                                          std::string(30, ' ')}));
}
