// A session of the real program through the clothing maker's base data, each
// screen from its entry of "~Kesmo S.p.a.": a line of the season, which
// first asks for a season and gets a new one, a drop with its sizes and the
// ERP categories; the tables are read back afterwards.
#include "e2e/session.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;

TEST_F(SessionTest, TheClothingMakersBaseDataFromItsMenu) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_kesmo.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    const std::string season = "W" + base::Right(thisYear(), 2);

    // A line first: no season is chosen yet, so the table of seasons comes
    // up, empty, and a new season is added and becomes the current one.
    choose("k", {"g", "l"});
    ASSERT_TRUE(window("Stagione di Produzione")) << titles();
    keys({"Return"});
    ASSERT_TRUE(window("Tabella stagioni di produzione")) << titles();
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("Inserimento Nuova Stagione")) << titles();
    keys({"Return"});             // this year
    type("Autunno/Inverno");
    screenshot("e2e_kesmo_new_season.png");
    keys({"F10"});
    ASSERT_TRUE(window("Stagione di produzione")) << titles();
    keys({"Return"});
    ASSERT_TRUE(gone("Tabella stagioni di produzione")) << titles();

    // The line of that season, on drop 6 (not made yet: the drop stays as typed).
    ASSERT_TRUE(window(season + " - Scheda linea produzione")) << titles();
    type("AB");
    ASSERT_TRUE(press({"F10"})) << "the line's page not shown: " << titles();
    type("Linea uomo");
    keys({"Return"});
    type("Marina");
    keys({"Return", "Return"});
    screenshot("e2e_kesmo_line.png");
    keys({"F10"});
    const fs::path lines = data_.path() / "KS_LINEE.DBF";
    const std::vector<std::string> note{base::Padr("Marina", 30)};
    EXPECT_TRUE(eventually([&] { return fieldOfRecords(lines, "NOTE") == note; }))
        << "the line not stored: " << titles();
    ASSERT_TRUE(window(season + " - Scheda linea produzione")) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone(season + " - Scheda linea produzione")) << titles();

    // A drop: its code, then description, size run and two sizes.
    choose("k", {"g", "Down", "Return"});
    ASSERT_TRUE(window("Tabella Drop e Taglie")) << titles();
    type("6");
    ASSERT_TRUE(press({"F10"})) << "the drop's page not shown: " << titles();
    type("Uomo");
    keys({"Return"});
    type("46");
    keys({"Return"});
    type("4648");
    screenshot("e2e_kesmo_drop.png");
    ASSERT_TRUE(press({"F10"})) << "the question not shown: " << titles();
    keys({"Return"});             // "Confermi la modifica dei valori?"
    EXPECT_TRUE(eventually([&] {
        const auto sizes = fieldOfRecords(data_.path() / "KS_TAG.DBF", "T02");
        return !sizes.empty() && sizes[0] == "48";
    })) << "the drop's sizes not stored: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Tabella Drop e Taglie")) << titles();

    // The ERP categories, looked at and left.
    choose("k", {"g", "c"});
    ASSERT_TRUE(window("Categorie Statistiche Sigla/Quivo")) << titles();
    screenshot("e2e_kesmo_categories.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Categorie Statistiche Sigla/Quivo")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_STAG.DBF", "COD"), std::vector<std::string>{season});
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_TAG.DBF", "NAZ"),
              (std::vector<std::string>{"IT", "DE", "FR", "GB", "US"}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_TAG.DBF", "T02")[0], "48");
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_LINEE.DBF", "STAG"), std::vector<std::string>{season});
    EXPECT_EQ(fieldOfRecords(lines, "NOTE"), note);
    EXPECT_TRUE(fs::is_directory(data_.path() / "Q_DOC" / season / "LINEE"));
}
