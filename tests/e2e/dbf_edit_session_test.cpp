// The table editor and the structure check in the real program under a
// virtual X display: the administrator opens the agents' table from the file
// dialog, filters it, looks at its structure page and leaves; then runs the
// structure check of the new data folder. The work files are gone afterwards.
#include <filesystem>

#include "e2e/session.hpp"

using namespace e2e;

namespace {

class DbfEditSession : public SessionTest {
protected:
    // Servizi > Admin, then the entry of `letter`.
    void openAdmin(const std::string& letter) {
        keys({"alt+s", "Down", "Down", "Down", "Down", "Down", "Down", "Right"});
        keys({letter});
    }
};

TEST_F(DbfEditSession, TheAdministratorFiltersATableAndChecksTheStructures) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        ASSERT_EQ(table::use("Q_AGENTE", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (const char* code : {"03", "01", "02"}) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("COD_AGE", std::string(code));
            w.fieldPut("DES_AGE", std::string("Agente ") + code);
        }
    });
    start("e2e_dbfedit.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    openAdmin("d");
    ASSERT_TRUE(window("Apri l'archivio..")) << titles();
    type("Q_AGENTE.DBF");
    keys({"Return"});
    ASSERT_TRUE(window("Archivio Q_AGENTE")) << titles();
    screenshot("e2e_dbfedit_table.png");
    // "Ordina per", "Vai a", then the filter.
    keys({"Tab", "Tab"});
    type("COD_AGE >= \"02\"");
    keys({"Tab"});
    screenshot("e2e_dbfedit_filtered.png");
    keys({"alt+s"});
    screenshot("e2e_dbfedit_structure.png");
    keys({"Escape"});
    ASSERT_TRUE(window("Apri l'archivio..")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Apri l'archivio..")) << titles();
    ASSERT_TRUE(window("Quivo.*")) << titles();

    openAdmin("s");
    ASSERT_TRUE(window("Verifica strutture")) << titles();
    screenshot("e2e_dbfedit_strucompare.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Verifica strutture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    for (const auto& e : std::filesystem::directory_iterator(data_.path()))
        EXPECT_NE(e.path().filename().string().rfind("DBU_", 0), 0u) << e.path();
    std::vector<std::vector<std::string>> agents;
    inData([&] { agents = readTable("Q_AGENTE", {"COD_AGE"}); });
    EXPECT_EQ(agents.size(), 3u);
}

} // namespace
