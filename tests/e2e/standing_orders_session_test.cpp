// A session of the real program under a virtual X display through the
// standing orders: Vendite > Ordini Clienti > Pianificazione, a customer's
// weekly plan typed with the quick insert and its notes; then the explosion
// of the working date from its own menu item; the plan, its rows and the
// exploded orders read back afterwards.
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;

TEST_F(SessionTest, AWeeklyPlanTypedAndExplodedIntoTheOrdersOfTheDay) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Bar Rossi")},
                               {"INDIRIZ", Value("Via Roma 1")}, {"LOCALIT", Value("Varese")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("PANE")}, {"DESCRIZ", Value("Pane comune")}, {"PREZZOI", Value(2.5)}});
    });
    start("e2e_standing.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    choose("v", {"c", "p"});
    ASSERT_TRUE(window("Pianificazione Ordini Clienti")) << "plan screen not shown: " << titles();
    type("rossi");
    ASSERT_TRUE(press({"Return"})) << "the customer's plan not shown: " << titles();
    screenshot("e2e_standing_plan.png");
    // The suspension dates left empty, a note; then the quick insert of PANE
    // from Monday to Sunday, 3 a day (a full field moves on).
    keys({"Return", "Return"});
    type("consegna ore 7");
    keys({"Return", "alt+c"});
    ASSERT_TRUE(window("Ins. Rapido")) << "quick insert not shown: " << titles();
    type("pane");
    keys({"Return", "Return", "Return"});
    type("3");
    screenshot("e2e_standing_quick.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Ins. Rapido")) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_standing_rows.png");
    ASSERT_TRUE(press({"Escape"})) << titles();  // the plan saved, back on the code
    EXPECT_TRUE(eventually([&] { return fieldOfRecords(data_.path() / "RIPIAORD.DBF", "COD_ART").size() == 7; }, 20s))
        << "the week's rows not stored";
    keys({"Escape"});
    ASSERT_TRUE(gone("Pianificazione Ordini Clienti")) << titles();

    // Vendite > Ordini Clienti > Esplosione: the working date, confirmed.
    choose("v", {"c", "e"});
    ASSERT_TRUE(window("Esplosione Ordini")) << "explosion form not shown: " << titles();
    keys({"Next"});
    // The day's order written, and "Elaborazione Eseguita" told.
    EXPECT_TRUE(eventually([&] { return fieldOfRecords(data_.path() / "ESPRIORD.DBF", "COD_ART").size() == 1; }))
        << "no order exploded: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_standing_exploded.png");
    keys({"Return"});  // "Elaborazione Eseguita"
    ASSERT_TRUE(gone("Esplosione Ordini")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> plans, rows, orders;
    inData([&] {
        plans = readTable("PIAORD", {"TIPO", "CODICE", "NOTE"});
        rows = readTable("RIPIAORD", {"NGIORNO", "CGIORNO", "COD_ART", "DESCRIZ", "QTA"});
        orders = readTable("ESPRIORD", {"CODICE", "COD_ART", "QTA"});
    });
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(base::Trim(plans[0][1]), "ROSSI");
    EXPECT_EQ(base::Trim(plans[0][2]), "CONSEGNA ORE 7");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6][0] + rows[6][1], "7DOM");
    EXPECT_EQ(base::Trim(rows[0][3]), "Pane comune");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(base::Trim(orders[0][0]), "ROSSI");
    // Only the working date's weekday of the seven rows.
    EXPECT_EQ(base::Trim(orders[0][1]), "PANE");
    EXPECT_EQ(base::Trim(orders[0][2]), "3");
}
