// The structure check: one block per table of a small dictionary, each kind
// of difference, a table missing from the folder; and the table editor's
// information text, byte for byte.
#include "admin/stru_compare.hpp"
#include "dbf_edit_fixture.hpp"

namespace {

class StruCompareTest : public DbfEditTest {};

TEST_F(StruCompareTest, EachTableGetsItsBlockAndAMissingOneIsReported) {
    ASSERT_TRUE(table::create("UNO", {{"CODICE", 'C', 8, 0}, {"NOME", 'C', 30, 0}}));
    ASSERT_TRUE(table::create("DUE", {{"NOME", 'C', 40, 0}, {"CODICE", 'C', 8, 0}, {"NUOVO", 'N', 5, 2}}));
    ASSERT_TRUE(table::create("TRE", {{"CODICE", 'C', 8, 0}, {"QTA", 'N', 12, 3}}));
    ASSERT_EQ(table::use("UNO", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::current()->appendBlank();
    table::closeAll();
    const std::vector<dict::FieldDef> uno{{"CODICE", 'C', 8, 0}, {"NOME", 'C', 30, 0}};
    const dict::FileDictionary files{{"UNO", " Uno", {}, ""}, {"ASSENTE", " Assente", {}, ""},
                                     {"DUE", " Due", {}, ""}, {"TRE", " Tre", {}, ""}};
    const std::vector<dict::StruEntry> structures{
        {"UNO", uno}, {"ASSENTE", uno},
        // Another order, one field wider, one renamed.
        {"DUE", {{"CODICE", 'C', 8, 0}, {"NOME", 'C', 30, 0}, {"VECCHIO", 'N', 5, 2}}},
        {"TRE", {{"QTA", 'N', 12, 3}, {"CODICE", 'C', 8, 0}}}};
    bool matches = true;
    const std::string report = admin::struCompareReport(files, structures, matches);
    EXPECT_FALSE(matches);
    EXPECT_EQ(report,
              "VERIFICA DB UNO      (        1) ..OK\r\n"
              "VERIFICA DB ASSENTE  (         ) ..\r\n"
              "   MANCANTE: archivio non presente nella cartella dati\r\n"
              "VERIFICA DB DUE      (        0) ..\r\n"
              "    MODIFY: NOME       [C,  40,  0] (Orig: C,  30,  0)\r\n"
              "       NEW: NUOVO      [N,   5,  2]\r\n"
              "   DELETED: VECCHIO    [N,   5,  2]\r\n"
              "VERIFICA DB TRE      (        0) ..OK\r\n");
    EXPECT_EQ(table::current(), nullptr) << "every table it opened is closed";
}

TEST_F(StruCompareTest, TheDataFolderMatchesTheProgramsDictionary) {
    ASSERT_TRUE(dict::createMissingTables(dir_.path()).failed.empty());
    EXPECT_TRUE(admin::StruCompare(true));
}

TEST_F(StruCompareTest, InformationText) {
    base::setDeletedHidden(true);
    ASSERT_EQ(table::use("PROVA"), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    ASSERT_TRUE(admin::applyFilter(w, "QTA > 50"));
    w.goTo(3);
    EXPECT_EQ(admin::infoText(w, "PROVA"),
              "Info file PROVA\r\n\r\n"
              "Totale Record  :         5\r\n"
              "Record Visibili:         3\r\n"
              "Record corrente:         3\r\n\r\n"
              "Numero indici  :         1\r\n"
              "  N Tag        Chiave\r\n"
              "  1 CODICE     CODICE\r\n\r\n"
              "Dati record corrente\r\n"
              "  N Campo      Valore\r\n"
              "  1 CODICE     AB1     \r\n"
              "  2 DESCR      ROSSO               \r\n"
              "  3 QTA            100.00\r\n"
              "  4 DATA       01-02-2026\r\n"
              "  5 FLAG       F");
    EXPECT_EQ(w.recNo(), 3u);
}

} // namespace
