// A session of the real program under a virtual X display through the
// production menu: the explosion of a finished article printed and posted,
// its posting deleted, the materials tree, the requirements of an order, a
// bill duplicated, the where-used and the serial-number lists, and the
// placeholder entry; each screen opened from the menu and left with Esc.
#include "e2e/session.hpp"

using namespace e2e;

namespace {

// The firm of two decimals and its one warehouse, "00".
void firmAndWarehouse() {
    using base::Value;
    appendRow("Q_TABE01", {{"DES_DIT", Value("Officine Bianchi")}, {"NDECIM", Value(2)}}, true);
    appendRow("MAGAZZ", {{"NMAG", Value("00")}, {"DES_MAG", Value("Sede")}});
}

} // namespace

TEST_F(SessionTest, ProductionMenuFromExplosionToSerialNumbers) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato";
    using base::Value;
    inData([] {
        firmAndWarehouse();
        appendRow("Q_ARTICO", {{"COD_ART", Value("QUADRO")}, {"DESCRIZ", Value("Quadro elettrico")},
                               {"PRIMARI", Value("S")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("MORSETTO")}, {"DESCRIZ", Value("Morsetto 4mm")},
                               {"UNIMIS", Value("PZ")}, {"GIACENZ", Value(100)}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("QUADRO2")}, {"DESCRIZ", Value("Quadro da copiare")}});
        appendRow("Q_DIBASE", {{"COD_ART", Value("QUADRO")}, {"COD_ART1", Value("MORSETTO")},
                               {"CONSUM", Value(2.5)}, {"COMPOSIT", Value("E")}});
        appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")},
                               {"COD_ART", Value("MORSETTO")}, {"QUANTIT", Value(100)}, {"NMAG", Value("00")}});
        appendRow("Q_BOLLE", {{"ANNOBOL", Value("2026")}, {"NUM_BOL", Value("000001")},
                              {"DAT_BOL", Value(base::Date::fromYmd(2026, 3, 2))}, {"TIPO", Value("C")},
                              {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
        appendRow("Q_RIBOLL", {{"ANNOBOL", Value("2026")}, {"NUM_BOL", Value("000001")}, {"ITEM", Value(1)},
                               {"COD_ART", Value("QUADRO")}, {"N_SERIE", Value("SN-4477")}, {"QUANTIT", Value(1)}});
    });
    testsupport::TempDir bin;
    const std::string opened = (bin / "opened.txt").string();
    testsupport::writeFile(bin / "xdg-open", "#!/bin/sh\necho \"$@\" >> '" + opened + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    start("e2e_production.log",
          {"PATH=" + bin.str() + ":" + (path ? path : "/usr/bin:/bin"), "XDG_CURRENT_DESKTOP=GNOME"});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // How many prints the viewer was given.
    const auto printedTimes = [&]() -> long {
        if (!fs::exists(opened)) return 0;
        const std::string s = testsupport::readFile(opened);
        return static_cast<long>(std::count(s.begin(), s.end(), '\n'));
    };
    const auto waitPrinted = [&](long n) { return eventually([&] { return printedTimes() >= n; }); };

    // The explosion of 3 pieces, posted ("Scarico" S).
    choose("p", {"e"});
    ASSERT_TRUE(window("Stampa Esplosione di produzione")) << titles();
    type("quadro");
    keys({"Return"});
    type("3");
    for (int i = 0; i < 13; ++i) keys({"Return"});
    type("S");
    screenshot("e2e_production_explosion.png");
    keys({"Next"});
    ASSERT_TRUE(waitPrinted(1)) << "the sheet was not opened: " << titles();
    const std::string sheet = testsupport::readFile(data_.path() / "FILE000.TXT");
    EXPECT_NE(sheet.find("Stampa Esplosione di produzione N.000001"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("MORSETTO             Morsetto 4mm                       PZ       7,500"), std::string::npos)
        << sheet;
    ASSERT_TRUE(escapeFrom("Stampa Esplosione di produzione")) << titles();
    std::vector<std::vector<std::string>> moves;
    inData([&] { moves = readTable("Q_MOVMAG", {"ZZ", "NUM_BOL", "COD_VEN", "QUANTIT"}); });
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[1], (std::vector<std::string>{"P", "000001", "SP", "-7.5"}));
    EXPECT_EQ(moves[2], (std::vector<std::string>{"P", "000001", "CP", "3"}));

    // Its deletion: the year as proposed, number 1, Yes, "Fatto!".
    choose("p", {"z"});
    ASSERT_TRUE(window("Cancellazione Esplosione di produzione")) << titles();
    keys({"Return"});
    type("1");
    keys({"Next"});
    ASSERT_TRUE(window("Cancellazione")) << "question not shown: " << titles();
    keys({"Left", "space"});  // from No, the default, to Si'
    ASSERT_TRUE(window("Fatto!")) << titles();
    keys({"Return"});
    ASSERT_TRUE(escapeFrom("Cancellazione Esplosione di produzione")) << titles();
    inData([&] { moves = readTable("Q_MOVMAG", {"ZZ"}); });
    EXPECT_EQ(moves.size(), 1u);

    // The tree, then the requirements of 2 pieces (the browse, then the form).
    choose("p", {"p"});
    ASSERT_TRUE(window("Esploso pezzi finito")) << titles();
    type("quadro");
    ASSERT_TRUE(press({"Return"}, 60s)) << "the tree not drawn: " << titles();
    screenshot("e2e_production_tree.png");
    ASSERT_TRUE(escapeFrom("Esploso pezzi finito")) << titles();
    choose("p", {"c"});
    ASSERT_TRUE(window("Commessa di Produzione")) << titles();
    type("quadro");
    keys({"Return"});
    type("2");
    ASSERT_TRUE(press({"Next"}, 60s)) << "the rows not drawn: " << titles();
    screenshot("e2e_production_requirements.png");
    // The rows stay until Esc, which brings back the form: a second Esc leaves it.
    ASSERT_TRUE(window("Commessa di Produzione", 10s)) << "the rows ended by themselves: " << titles();
    ASSERT_TRUE(press({"Escape"})) << "the form not drawn again: " << titles();
    ASSERT_TRUE(window("Commessa di Produzione", 10s)) << titles();
    screenshot("e2e_production_requirements_form.png");
    ASSERT_TRUE(escapeFrom("Commessa di Produzione")) << titles();

    // The bill of QUADRO copied onto QUADRO2.
    choose("p", {"d"});
    ASSERT_TRUE(window("Duplica Schede Tecniche")) << titles();
    type("quadro");
    keys({"Return"});
    type("quadro2");
    // "Duplicazione eseguita", a message under the form's own title.
    keys({"Next"});
    ASSERT_TRUE(eventually([&] { return windows("Duplica Schede Tecniche").size() == 2; })) << "no message: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_production_duplicated.png");
    keys({"Return"});
    ASSERT_TRUE(escapeFrom("Duplica Schede Tecniche")) << titles();
    std::vector<std::vector<std::string>> bills;
    inData([&] { bills = readTable("Q_DIBASE", {"COD_ART", "COD_ART1"}); });
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(base::Trim(bills[1][0]), "QUADRO2");

    // Where MORSETTO is used: QUADRO and now QUADRO2.
    choose("p", {"l"});
    ASSERT_TRUE(window("Lista prodotti finiti per materia prima")) << titles();
    type("morsetto");
    keys({"Next"});
    ASSERT_TRUE(waitPrinted(2)) << titles();
    ASSERT_TRUE(escapeFrom("Lista prodotti finiti per materia prima")) << titles();
    const std::string used = testsupport::readFile(data_.path() / "FILE000.TXT");
    EXPECT_NE(used.find("QUADRO2              Quadro da copiare"), std::string::npos) << used;

    // The serial numbers: the list of 4477, then the register.
    choose("p", {"n"});
    ASSERT_TRUE(window("Lista Numeri di Serie")) << titles();
    type("4477");
    keys({"Next"});
    ASSERT_TRUE(waitPrinted(3)) << titles();
    ASSERT_TRUE(escapeFrom("Lista Numeri di Serie")) << titles();
    EXPECT_NE(testsupport::readFile(data_.path() / "FILE000.TXT").find("000001 2026 000001"), std::string::npos);
    choose("p", {"r"});
    ASSERT_TRUE(window("Registro numeri di Serie")) << titles();
    keys({"Next"});
    ASSERT_TRUE(waitPrinted(4)) << titles();
    ASSERT_TRUE(escapeFrom("Registro numeri di Serie")) << titles();

    // The placeholder of the production load.
    choose("p", {"a"});
    ASSERT_TRUE(window("Carico di Produzione")) << titles();
    keys({"Return"});
    ASSERT_TRUE(gone("Carico di Produzione")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
}

// The explosion of 3 pieces posted while only 5 of the 7.5 clamps it takes
// are in stock: the posting done, then the clerk told of the clamps' stock
// below zero.
TEST_F(SessionTest, AProductionTakingStockBelowZeroSaysSo) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato";
    using base::Value;
    inData([] {
        firmAndWarehouse();
        appendRow("Q_ARTICO", {{"COD_ART", Value("QUADRO")}, {"PRIMARI", Value("S")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("MORSETTO")}, {"GIACENZ", Value(5)}});
        appendRow("Q_DIBASE", {{"COD_ART", Value("QUADRO")}, {"COD_ART1", Value("MORSETTO")},
                               {"CONSUM", Value(2.5)}, {"COMPOSIT", Value("E")}});
        appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")},
                               {"COD_ART", Value("MORSETTO")}, {"QUANTIT", Value(5)}, {"NMAG", Value("00")}});
    });
    // The sheet goes to a viewer that shows nothing.
    testsupport::TempDir bin;
    testsupport::writeFile(bin / "xdg-open", "#!/bin/sh\nexit 0\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    start("e2e_production_negative.log",
          {"PATH=" + bin.str() + ":" + (path ? path : "/usr/bin:/bin"), "XDG_CURRENT_DESKTOP=GNOME"});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    choose("p", {"e"});
    ASSERT_TRUE(window("Stampa Esplosione di produzione")) << titles();
    ASSERT_TRUE(settled());
    type("quadro");
    keys({"Return"});
    type("3");
    for (int i = 0; i < 13; ++i) keys({"Return"});
    type("S");
    keys({"Next"});
    ASSERT_TRUE(window("ATTENZIONE", 60s)) << "no warning: " << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_production_negative.png");
    keys({"Return"});
    ASSERT_TRUE(gone("ATTENZIONE")) << titles();
    ASSERT_TRUE(escapeFrom("Stampa Esplosione di produzione")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> articles;
    inData([&] { articles = readTable("Q_ARTICO", {"COD_ART", "GIACENZ"}); });
    ASSERT_EQ(articles.size(), 2u);
    EXPECT_EQ(base::Trim(articles[1][1]), "-2.5");
}
