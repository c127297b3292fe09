// The import of a disposition's label report: its columns and dropped lines
// as a table, and the import into the job: rows completed from the models
// and their components, the disposition and total set, the rows numbered, a
// second import replacing the first, and a report of another season.
#include <filesystem>

#include "admin/dbf_edit_table.hpp"
#include "customers/labels/label_import.hpp"
#include "platform/base/whole_file.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/full_disk.hpp"
#include "support/workstations.hpp"
#include "production_fixture.hpp"

using base::Value;

namespace {

// A report line: the fields at their columns, blanks between.
std::string line(const std::string& mod, const std::string& tag, const std::string& grp, const std::string& comp,
                 const std::string& qta, const std::string& fur) {
    std::string l(120, ' ');
    l.replace(0, mod.size(), mod);
    l.replace(10, tag.size(), tag);
    l.replace(20, grp.size(), grp);
    l.replace(21, comp.size(), comp);
    l.replace(40, qta.size(), qta);
    l.replace(63, fur.size(), fur);
    return base::Trim(l) + "\r\n";
}

// The heading lines of a report of season letter `s` and disposition D123.
std::string head(char s) {
    return "Stampa etichette disposizione\r\n" + std::string(39, ' ').replace(0, 7, "MODELLO") + s + "D123  \r\n" +
           std::string(60, '-') + "\r\n";
}

} // namespace

class LabelImportTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        makeTable("KS_MOD",
                  {{{"STAG", text("W26")}, {"COD", text("GIACCA")}, {"ETI_I", text("XX")}},
                   {{"STAG", text("S26")}, {"COD", text("GIACCA")}, {"ETI_I", text("I1")}, {"ETI_D1", text("D1")}},
                   {{"STAG", text("S26")}, {"COD", text("GONNA")}}});
        makeTable("KS_MOD_R", {{{"STAG", text("S26")}, {"MOD_COD", text("GIACCA")}, {"COMP_COD", text("BOTTONE")}},
                               {{"STAG", text("S26")}, {"MOD_COD", text("GIACCA")}, {"COMP_COD", text("CORNO")}},
                               {{"STAG", text("S26")}, {"MOD_COD", text("GONNA")}, {"COMP_COD", text("BOTTONE")}},
                               {{"STAG", text("S26")}, {"MOD_COD", text("ABITO")}, {"COMP_COD", text("CORNO")}}});
        makeTable("KS_COMP", {{{"STAG", text("S26")}, {"COD", text("BOTTONE")}},
                              {{"STAG", text("W26")}, {"COD", text("CORNO")}},
                              {{"STAG", text("S26")}, {"COD", text("CORNO")}, {"X_ANIM", text("X")}}});
        declareJob();
    }
    void report(const std::string& text) { testsupport::writeFile(dir_.path() / "report.txt", text); }
    bool import() {
        hl.answerFile((dir_.path() / "report.txt").string());
        hl.answer(window::Answer::Ok);
        kesmo::applySeasonScope("S26");
        EXPECT_EQ(table::use("KS_ETI_R", table::OpenMode::Exclusive), table::OpenResult::Ok);
        const bool ok = labels::etich_import();
        // No lock of the import left on the list, whose keys would do nothing.
        EXPECT_TRUE(table::area("KS_ETI_R")->lockList().empty());
        table::closeAll();
        return ok;
    }
    std::vector<std::string> job() {
        return records("KS_ETI_R",
                       {"MOD", "TAG", "ETI_G", "ETI_C", "ETI_I", "ETI_P", "ETI_D1", "X1", "QTA", "PROGRESS"});
    }
};

TEST_F(LabelImportTest, TheColumnsOfTheReport) {
    const std::string text = head('S') + line("GIACCA", "44", "A", "C1", "  3", "VOLPE") +
                             " GONNA    46        AC1                 2\r\n" + // begins with a blank
                             line("MODELLO", "", "", "", "", "") + line("Modello", "48", "B", "C2", " 1x", "") + "-" +
                             line("TRATTINO", "", "", "", "", "") + "\r\n" +
                             line("ABITOLUNGO", "5", "C", "C3", "abc", "LUPOGRIGIOCHIAROSCURO");
    const labels::Report r = labels::parseReport(text);
    EXPECT_EQ(r.season, 'S');
    EXPECT_EQ(r.dispo, "D123");
    using R = labels::ReportRow;
    EXPECT_EQ(r.rows, (std::vector<R>{
                          R{"GIACCA ", "44", "A", "C1", "VOLPE        ", 3},
                          R{"Modello", "48", "B", "C2", "             ", 1},
                          R{"ABITOLU", "5 ", "C", "C3", "LUPOGRIGIOCHI", 0},
                      }));
    // A line longer than 120 is cut at its last blank and goes on as a line
    // of its own, whose first characters are read as a model.
    const labels::Report wide =
        labels::parseReport(head('S') + std::string(118, 'Z').replace(0, 6, "GIACCA") + " CODA\r\n");
    ASSERT_EQ(wide.rows.size(), 2u);
    EXPECT_EQ(wide.rows[1].mod, "CODA   ");
}

TEST_F(LabelImportTest, ARowPerLineCompletedFromItsModel) {
    makeTable("KS_ETI_R", {jobRow("VECCHIO", "40", "A", "C1", "", "", "", "", "", 9, 1)});
    report(head('S') + line("GIACCA", "44", "A", "C1", "  3", "VOLPE") + line("GONNA", "46", "B", "C1", "  2", "") +
           line("NUOVO", "48", "C", "C1", " 1", ""));
    EXPECT_TRUE(import());
    // GIACCA of the season (not of W26) with its inserts and descriptive
    // label, marked by CORNO of the season; GONNA's BOTTONE is not of animal
    // origin; NUOVO is no model.
    EXPECT_EQ(job(), (std::vector<std::string>{"GIACCA|44|A|C1|I1|VOLPE|D1|X|3|1", "GONNA|46|B|C1|||||2|4",
                                               "NUOVO|48|C|C1|||||1|6"}));
    EXPECT_EQ(macro::variable("cDispo").text(), "D123");
    EXPECT_EQ(macro::variable("nEtichMax").number(), 6);
    EXPECT_EQ(macro::variable("nEtichLeft").number(), 0);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Importazione");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Importati n. 6 capi.");
    EXPECT_EQ(hl.fileDialogs()[0].title, "Importa..");

    // A second report, headings only: the list emptied, a total of 0.
    report(head('S') + "\r\n" + std::string(40, '-') + "\r\n");
    EXPECT_TRUE(import());
    EXPECT_TRUE(job().empty());
    EXPECT_EQ(hl.messageBoxes()[1].text, "Importati n. 0 capi.");
}

TEST_F(LabelImportTest, AnotherSeasonOrNoFileChangesNothing) {
    makeTable("KS_ETI_R", {jobRow("VECCHIO", "40", "A", "C1", "", "", "", "", "", 9, 1)});
    // W: the letter decides, the year is not compared.
    report(head('W') + line("GIACCA", "44", "A", "C1", "  3", ""));
    EXPECT_FALSE(import());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Stagione non corrispondente.");
    // One line only: no season letter on a line 2.
    report("GIACCA     44\r\n");
    EXPECT_FALSE(import());
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
    hl.answerFile(std::nullopt);
    EXPECT_FALSE(labels::etich_import());
    EXPECT_EQ(job(), (std::vector<std::string>{"VECCHIO|40|A|C1|||||9|1"}));
    EXPECT_EQ(macro::variable("cDispo").text(), "D123");
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
}

// The import killed at each of its writes, or refused by a full disk: the
// list is the old one or the new one, whole, once the next start has run;
// the refusal is said.
TEST_F(LabelImportTest, AnImportKilledOrRefusedLeavesTheOldListOrTheNewWhole) {
    admin::registerTableChangeRecovery();
    const std::vector<std::string> old{"VECCHIO|40|A|C1|||||9|1"};
    const std::vector<std::string> fresh{"GIACCA|44|A|C1|I1|VOLPE|D1|X|3|1", "GONNA|46|B|C1|||||2|4"};
    const auto start = [this] {
        makeTable("KS_ETI_R", {jobRow("VECCHIO", "40", "A", "C1", "", "", "", "", "", 9, 1)});
        report(head('S') + line("GIACCA", "44", "A", "C1", "  3", "VOLPE") + line("GONNA", "46", "B", "C1", "  2", ""));
        table::closeAll();
    };
    int kills = 0;
    bool ended = false;
    for (long n = 1; n < 2000 && !ended; ++n) {
        SCOPED_TRACE("killed at step " + std::to_string(n));
        start();
        const bool killed = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            base::setWholeFileSteps(fs.wholeFileSteps());
            fs.arm(n);
            import();
        });
        table::closeAll();
        // The next start, at a workstation of its own.
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [this](int) {
                                                   for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);
                                                   shell::recoverIntents({}, {}, false);
                                                   table::closeAll();
                                                   return testsupport::recordsLeft("QSAVE_") == 0;
                                               }),
                  std::vector<bool>{true});
        const std::vector<std::string> now = job();
        ended = !killed;
        kills += killed;
        if (killed) {
            EXPECT_TRUE(now == old || now == fresh) << testing::PrintToString(now);
        } else {
            EXPECT_EQ(now, fresh);
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(kills, 10);
    // A full disk: the old list stands, and the clerk is told.
    start();
    auto disk = std::make_shared<testsupport::FullDisk>();
    table::setFileSystem(disk);
    disk->fill();
    EXPECT_FALSE(import());
    table::setFileSystem(nullptr);
    table::closeAll();
    EXPECT_EQ(job(), old);
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text,
              "Importazione non riuscita:\r\nimpossibile scrivere nella cartella dei dati.\r\nLa lista di prima e' rimasta com'era.");
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}
