// The firm's identity form on the company record, and the folder of the
// general archive, end to end.
#include <filesystem>

#include "admin/company_form.hpp"
#include "desk_fixture.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/macro/functions.hpp"
#include "shell/settings_store.hpp"
#include "support/workstations.hpp"

using namespace event;
using base::Value;
using window::Answer;

// Runs the company form and the archive folder command from scripted input, then compares what
// reaches the tables, the settings and the message boxes. Keystrokes, typed text and dialog
// answers are queued first, and the run call that follows consumes them, so their order must match
// the order in which the form asks. Every test starts from one company row and two towns, and the
// company row is read back through one shared helper.
class CompanyFormTest : public DeskTest {
protected:
    void SetUp() override {
        DeskTest::SetUp();
        makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Ferramenta Rossi"}, {"VIA", "Via Legale 1"}}});
        // Two towns, so the lookup has to pick the right row: ROMA must give RM and 00100, not
        // LODI's LO and 26900.
        makeTable("COMUNI", {{{"COMUNE", "ROMA"}, {"PR", "RM"}, {"CAP", "00100"}, {"N_FC", "H501"}},
                             {{"COMUNE", "LODI"}, {"PR", "LO"}, {"CAP", "26900"}, {"N_FC", "E648"}}});
        makeTable("Z_INI");
        table::closeAll();
    }
    // Reads the first row only, and at() throws if the table is empty. VIA is included although no
    // test types into it, so a form that overwrote it would show up in the comparison.
    Row company() {
        return rowsOf("Q_TABE01", {"DES_DIT", "DESCRIZ", "INDIR", "CITTA", "PR", "CAP", "TEL", "FAX", "EMAIL", "VIA"})
            .at(0);
    }
};

TEST_F(CompanyFormTest, TheIdentityIsEditedAndTheTownFillsProvinceAndPostcode) {
    std::vector<std::string> buttons;
    buttonsWhenShown(buttons);
    type("Utensili e ferramenta");
    keys({K_ENTER});
    type("Via Po 3");
    keys({K_ENTER});
    type("roma");  // capitals by the picture
    keys({K_ENTER});
    // The province is skipped; the postcode the town gave is kept.
    keys({K_ENTER});
    type("06 1234567");
    keys({K_ENTER});
    type("06 7654321");
    keys({K_ENTER});
    type("info@rossi.it");
    keys({K_PGDN});
    EXPECT_TRUE(run("config_ditta"));
    EXPECT_EQ(buttons.size(), 3u);  // the town's lookup, "exit" and "ok"
    // Text comes back padded to the column width, hence pad. DES_DIT and VIA keep their starting
    // values, while PR and CAP were never typed and come from the ROMA row.
    EXPECT_EQ(company(), (Row{{"DES_DIT", pad("Ferramenta Rossi", 35)},
                              {"DESCRIZ", pad("Utensili e ferramenta", 35)},
                              {"INDIR", pad("Via Po 3", 40)},
                              {"CITTA", pad("ROMA", 25)},
                              {"PR", "RM"},
                              {"CAP", "00100"},
                              {"TEL", pad("06 1234567", 15)},
                              {"FAX", pad("06 7654321", 15)},
                              {"EMAIL", pad("info@rossi.it", 45)},
                              {"VIA", pad("Via Legale 1", 40)}}));

    // Esc after a change, "N": the record as it was.
    type("Altro");
    keys({K_ESC});
    // Answers the question that Esc raises once a field has changed.
    hl.answer(Answer::No);
    EXPECT_TRUE(run("config_ditta"));
    EXPECT_EQ(company().at("DESCRIZ"), Value(pad("Utensili e ferramenta", 35)));
}

TEST_F(CompanyFormTest, ReadOnlyUsersAndABusyRecord) {
    const Row before = company();
    // At this level the typed text must not stick, and Esc leaves without a question, so no answer
    // is queued.
    setPublic("sys_liv", 3);
    std::vector<std::string> buttons;
    buttonsWhenShown(buttons);
    type("Cambiato");
    keys({K_ESC});
    EXPECT_TRUE(run("config_ditta"));
    EXPECT_EQ(company(), before);
    EXPECT_EQ(buttons.size(), 2u);  // the town's lookup and "exit": no "ok"
    // Back to level 1, so that the refusal below comes from the lock and not from the user's
    // level.
    setPublic("sys_liv", 1);

    testsupport::LockHolder other("Q_TABE01", 1);
    ASSERT_TRUE(other.locked());
    keys({K_ESC});          // the retries given up: no form
    hl.answer(Answer::Ok);  // the record is busy
    EXPECT_FALSE(run("config_ditta"));
    other.release();
    EXPECT_EQ(company(), before);
}

TEST_F(CompanyFormTest, AnOlderCompanyTableShowsTheFieldsItHas) {
    std::filesystem::remove(dir_.path() / "Q_TABE01.DBF");
    std::filesystem::remove(dir_.path() / "Q_TABE01.CDX");
    std::vector<table::FieldDef> older = dict::engineFields("Q_TABE01");
    // Drops the last eight columns but keeps COD_DIT and DES_DIT, which the row below fills. The
    // subtraction is unsigned, so the list must hold at least eight fields.
    older.resize(older.size() - 8);
    ASSERT_TRUE(table::create("Q_TABE01", older));
    appendRows("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Ferramenta Rossi"}}});
    table::closeAll();
    EXPECT_TRUE(run("config_ditta"));  // nothing to edit: the read ends at once
}

TEST_F(CompanyFormTest, TheGeneralArchiveFolderIsKeptUpToEightyCharacters) {
    // 10 characters of "/archivio/", 69 letters and the closing slash make 80, the longest folder
    // accepted. The slash is stored too; only the file name is cut off.
    const std::string folder80 = "/archivio/" + std::string(69, 'a') + "/";
    ASSERT_EQ(folder80.size(), 80u);
    hl.answerFile(folder80 + "elenco.txt");
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("gen_setfolder"));
    EXPECT_EQ(shell::ReadIni("GEN", "genfolder"), folder80);
    EXPECT_EQ(boxText(hl.messageBoxes().back().text), "Cartella File collegata all'Archivio Generale:;;" + folder80);

    // One letter more gives 10 + 70 + 1 = 81: the command still returns true, but the setting
    // keeps the earlier folder.
    const std::string folder81 = "/archivio/" + std::string(70, 'a') + "/";
    hl.answerFile(folder81 + "elenco.txt");
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("gen_setfolder"));
    EXPECT_EQ(shell::ReadIni("GEN", "genfolder"), folder80);
    EXPECT_EQ(boxText(hl.messageBoxes().back().text),
              "Il percorso della cartella e' troppo lungo e mi sono perso:;;devi necessariamente mettere la "
              "cartella altrove.");

    // Boxes accumulate over the runs, so the count is taken before the cancelled one and must not
    // grow.
    const std::size_t boxes = hl.messageBoxes().size();
    hl.answerFile(std::nullopt);  // cancelled: no message
    EXPECT_TRUE(run("gen_setfolder"));
    EXPECT_EQ(hl.messageBoxes().size(), boxes);
    // One dialog for each of the three runs, the refused and the cancelled ones included.
    ASSERT_EQ(hl.fileDialogs().size(), 3u);
    EXPECT_EQ(hl.fileDialogs().back().title, "Scegli File");
    EXPECT_EQ(hl.fileDialogs().back().folder, folder80);  // it opens at the stored folder
    table::closeAll();
}
