// A session of the real program through the packing lists for the outside
// work centres, from "~Kesmo S.p.a." > "~Ordini e Disposizioni" >
// "~PackingList centri esterni" with season S26 chosen at the start: a new
// list, a fabric row typed into it in the row editor, the parcel check, the
// accounting export refused while the list is open, the list closed from the
// register, and its accounting file written from the report choice and read
// back byte for byte; a second list suspended, reopened and deleted. Then a
// list filled from the dispositions: one refused for its errors with its
// memo printed, one inserted, and the list's work sheet printed. An
// insertion cut short on another workstation is taken back at the start.
#include <algorithm>
#include <fstream>

#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

class PackingSession : public SessionTest {
protected:
    // Season S26 with a fabric in one colour, its details complete.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_TES", {{"STAG", Value("S26")}, {"COD", Value("LIN1")}, {"DESCRIZ", Value("Lino 50|50")},
                                 {"UM", Value("MT")}, {"CONTROVEN", Value("TESS")}, {"PESO", Value(0.25)},
                                 {"COSTO", Value(4.5)}, {"PREZZO", Value(6)}});
            appendRow("KS_TAB_C", {{"STAG", Value("S26")}, {"TES_COD", Value("LIN1")}, {"COL_COD", Value("01")}});
        });
    }
    // Season S26 with the masters of model GIACCA in fabric LIN1 colour 01
    // and two dispositions: "  12" released at plant 01 (three garments, one
    // of them cancelled, with accessory ETIC01), "  15" at plant 03.
    void seedDispositions() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            const auto v = [](auto x) { return Value(x); };
            appendRow("KS_STAG", {{"COD", v("S26")}, {"DESCRIZ", v("Primavera/Estate")}});
            appendRow("KS_TES", {{"STAG", v("S26")}, {"COD", v("LIN1")}, {"DESCRIZ", v("Lino naturale")}, {"UM", v("MT")},
                                 {"CONTROVEN", v("TESS")}, {"PESO", v(0.25)}, {"COSTO", v(4.5)}, {"PREZZO", v(6)}});
            appendRow("KS_TAB_C", {{"STAG", v("S26")}, {"TES_COD", v("LIN1")}, {"COL_COD", v("02")}, {"C01", v("BLU001")}});
            appendRow("KS_CAT_C", {{"STAG", v("S26")}, {"COD", v("BOT")}, {"TAB_COL_C", v("C01")}});
            appendRow("KS_COMP", {{"STAG", v("S26")}, {"CAT_COD", v("BOT")}, {"COD", v("B10")}, {"DESCRIZ", v("Bottone 10 mm")},
                                  {"UM", v("N.")}, {"CONTROVEN", v("MERC")}, {"PESO", v(0.002)}, {"COSTO", v(0.1)},
                                  {"PREZZO", v(0.2)}});
            appendRow("KS_MOD", {{"STAG", v("S26")}, {"COD", v("GIACCA")}, {"DESCRIZ", v("Giacca lino")}});
            appendRow("KS_MOD_R", {{"STAG", v("S26")}, {"MOD_COD", v("GIACCA")}, {"COMP_COD", v("B10")}, {"QTA", v(1.5)}});
            appendRow("Q_ARTICO", {{"COD_ART", v("ETIC01")}, {"DESCRIZ", v("Etichetta tessuta")}, {"UNIMIS", v("N.")},
                                   {"CODICEP", v("ACCE")}, {"PESO", v(0.01)}, {"COSTO", v(0.05)}, {"PREZZO", v(0.08)}});
            appendRow("KS_TAB_C", {{"STAG", v("S26")}, {"TES_COD", v("LIN1")}, {"COL_COD", v("01")}, {"C01", v("BIA001")}});
            for (const auto& [ril, disp, plant] : {std::tuple{"R15-01", "  15", "03"}, {"R12-01", "  12", "01"}})
                appendRow("KS_T_BAR", {{"STAG", v("S26")}, {"COD_RIL", v(ril)}, {"DISP", v(disp)}, {"COD_STAB", v(plant)}});
            for (const auto& [ril, bar, state] : {std::tuple{"R12-01", "000002", "ASS"}, {"R15-01", "000101", "ASS"},
                                                  {"R12-01", "000001", "   "}, {"R12-01", "000003", "ANN"}})
                appendRow("KS_R_BAR", {{"STAG", v("S26")}, {"COD_RIL", v(ril)}, {"BARCODE", v(bar)}, {"MOD_ACC", v("M")},
                                       {"COD_ART", v("GIACCA LIN101")}, {"COD_ACC", v("ETIC01")}, {"X_STATUS", v(state)}});
        });
    }
    // The PDF file the print titled `title` writes, once it is there whole.
    fs::path pdfOf(const std::string& title) {
        const fs::path pdf = data_.path() / "PDF" / (title + ".pdf");
        eventually([&] { return wholePdf(pdf); });
        return pdf;
    }
    // Return on the print dialog ("Stampa"), once it shows at rest.
    void printDialog() {
        ASSERT_TRUE(window("Stampa", 40s)) << "no print dialog: " << titles();
        EXPECT_TRUE(settled(40s)) << titles();
        keys({"Return"});
    }
    // Return on the box titled `title` (shot first when named), which then goes.
    void dismiss(const std::string& title, const std::string& shot = {}) {
        ASSERT_TRUE(window(title, 40s)) << titles();
        if (!shot.empty()) screenshot(shot);
        keys({"Return"});
        ASSERT_TRUE(gone(title, 40s)) << titles();
    }
    // Esc on the screen titled `title`, which then goes.
    void leave(const std::string& title) {
        ASSERT_TRUE(window(title, 40s)) << titles();
        keys({"Escape"});
        ASSERT_TRUE(gone(title, 40s)) << titles();
    }
    // The report choice of the list in front (F9) with the accounting export chosen.
    void chooseExport(const std::string& shot) {
        keys({"F9"});
        ASSERT_TRUE(window("Stampa packList", 40s)) << titles();
        type("7) EXPORT CONTABILE");
        screenshot(shot);
        keys({"Next"});
    }
};

} // namespace

TEST_F(PackingSession, APackingListFromItsMenuToItsAccountingFile) {
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_packing.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // The register: no season yet, S26 picked from the table.
    choose("k", {"o", "p"});
    ASSERT_TRUE(seasonThen("S26 - Packing List centri esterni")) << titles();
    screenshot("e2e_packing_register_empty.png");

    // A new list: plant and planned shipment as proposed.
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("S26 - Scheda PackList Ext", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_new_list.png");
    keys({"Next"});
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_form_empty.png");

    // A fabric row: kind, fabric and colour, then its loading data in parcel 1.
    keys({"Tab", "ctrl+Insert"});
    ASSERT_TRUE(window("NEW Riga PackList", 40s)) << titles();
    type("A");
    keys({"Next"});
    ASSERT_TRUE(settled());
    type("LIN101");
    screenshot("e2e_packing_row_code.png");
    keys({"Next"});
    ASSERT_TRUE(settled());
    type("12");
    keys({"Return"});
    type("10");
    keys({"Return"});
    type("1");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_row_details.png");
    keys({"Next"});
    ASSERT_TRUE(gone("NEW Riga PackList", 40s)) << titles();
    ASSERT_TRUE(window("S26 - Scheda PackList Ext", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_form_row.png");

    // "Valida Lista": the parcels run from 1.
    keys({"alt+v"});
    ASSERT_NO_FATAL_FAILURE(dismiss("Validazione Spedizione S26-00001", "e2e_packing_valid.png"));

    // The accounting export of a list still open is refused.
    ASSERT_TRUE(window("S26 - Scheda PackList Ext", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(chooseExport("e2e_packing_report_choice.png"));
    ASSERT_NO_FATAL_FAILURE(dismiss("Export Contabile"));
    ASSERT_TRUE(gone("Stampa packList", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(leave("S26 - Scheda PackList Ext"));

    // Closed from the register (Alt+C), after the confirmation.
    ASSERT_TRUE(window("S26 - Packing List centri esterni", 40s)) << titles();
    keys({"alt+c"});
    ASSERT_TRUE(window("S26 Cambio status Packing List", 40s)) << titles();
    screenshot("e2e_packing_close_question.png");
    confirmOverCancel();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(window("S26 Cambio status Packing List", 40s)) << titles();   // "Cambio status effettuato."
    keys({"Return"});
    ASSERT_TRUE(gone("S26 Cambio status Packing List", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_register_closed.png");

    // The closed list opens read-only; its accounting file into the file proposed.
    ASSERT_TRUE(window("S26 - Packing List centri esterni", 40s)) << titles();
    keys({"Next"});
    ASSERT_TRUE(window("S26 - Scheda PackList Ext", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_form_view.png");
    ASSERT_NO_FATAL_FAILURE(chooseExport("e2e_packing_report_choice_closed.png"));
    ASSERT_TRUE(window("Salva file", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_save_dialog.png");
    keys({"Return"});
    ASSERT_NO_FATAL_FAILURE(dismiss("Exp-Contab", "e2e_packing_exported.png"));
    ASSERT_TRUE(gone("Stampa packList", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(leave("S26 - Scheda PackList Ext"));

    // A second list, suspended, reopened with a new planned shipment, then
    // deleted: being the season's last, it goes.
    ASSERT_TRUE(window("S26 - Packing List centri esterni", 40s)) << titles();
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("S26 - Scheda PackList Ext", 40s)) << titles();
    ASSERT_TRUE(settled());
    keys({"Next"});
    ASSERT_TRUE(settled());
    ASSERT_NO_FATAL_FAILURE(leave("S26 - Scheda PackList Ext"));
    for (const char* key : {"alt+s", "alt+a"}) {
        ASSERT_TRUE(window("S26 - Packing List centri esterni", 40s)) << titles();
        keys({key});
        ASSERT_TRUE(window("S26 Cambio status Packing List", 40s)) << titles();
        confirmOverCancel();
        if (std::string(key) == "alt+a") {
            ASSERT_TRUE(window("Riapertura PackList", 40s)) << titles();
            type("15012027");
            screenshot("e2e_packing_reopening.png");
            keys({"Next"});
            ASSERT_TRUE(gone("Riapertura PackList", 40s)) << titles();
        }
        ASSERT_TRUE(settled());
        ASSERT_NO_FATAL_FAILURE(dismiss("S26 Cambio status Packing List"));   // "Cambio status effettuato."
    }
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_register_two.png");
    keys({"ctrl+Delete"});
    ASSERT_TRUE(window("S26 Cancellazione Movimento Magazzino", 40s)) << titles();
    confirmOverCancel();
    ASSERT_TRUE(gone("S26 Cancellazione Movimento Magazzino", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_register_deleted.png");
    ASSERT_NO_FATAL_FAILURE(leave("S26 - Packing List centri esterni"));
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_T_EXT.DBF", "MOV_NUM"), std::vector<std::string>{"00001"});
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_T_EXT.DBF", "MOV_STATUS"), std::vector<std::string>{"CHIUSO  "});
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_R_EXT.DBF", "COD"), std::vector<std::string>{base::Padr("LIN1-01", 20)});
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_R_EXT.DBF", "ASPETTO"), std::vector<std::string>{base::Padr("ROTOLO", 15)});
    EXPECT_EQ(testsupport::readFile(data_.path() / "EXT-S2600001.TXT"),
              "  1|A|LIN1-01             |Lino 50|50                    |   10.00|MT|TESS    |   0.250|    4.50|    6.00\r\n");
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

TEST_F(PackingSession, AListFilledFromItsDispositions) {
    QUIVO_REQUIRE_TOOL(onPath("pdftoppm") && onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seedDispositions());
    start("e2e_packing_dispositions.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    choose("k", {"o", "p"});
    ASSERT_TRUE(seasonThen("S26 - Packing List centri esterni")) << titles();

    // A new list for plant 01, then its dispositions (Alt+D).
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("S26 - Scheda PackList Ext", 40s)) << titles();
    ASSERT_TRUE(settled());
    keys({"Next"});
    ASSERT_TRUE(settled());
    keys({"alt+d"});
    const std::string dialog = "Ins. Disposizioni PackList n. 00001";
    ASSERT_TRUE(window(dialog, 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_dispo_prompt.png");

    // "  15" is released at another plant: its errors told, its memo printed.
    type("15");
    keys({"Next"});
    ASSERT_TRUE(window("Dispo PackList", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_dispo_errors.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Dispo PackList", 40s)) << titles();
    ASSERT_TRUE(window(dialog, 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_dispo_memo_errors.png");
    keys({"F9"});
    ASSERT_NO_FATAL_FAILURE(printDialog());
    const fs::path memo = pdfOf("Stampa Dispo");
    ASSERT_TRUE(fs::exists(memo)) << titles();
    ASSERT_TRUE(window(dialog, 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(settled());

    // "  12": its memo, confirmed, inserted; the panel shows it.
    type("12");
    keys({"Next"});
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_dispo_memo.png");
    keys({"Next"});
    ASSERT_TRUE(window("Dispo PackList", 40s)) << titles();
    screenshot("e2e_packing_dispo_confirm.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Dispo PackList", 40s)) << titles();
    ASSERT_TRUE(window(dialog, 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_dispo_inserted.png");
    keys({"Escape"});
    ASSERT_TRUE(gone(dialog, 40s)) << titles();
    ASSERT_TRUE(window("S26 - Scheda PackList Ext", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_packing_dispo_rows.png");

    // The work sheet of the list from the report choice.
    keys({"F9"});
    ASSERT_TRUE(window("Stampa packList", 40s)) << titles();
    type("4) F0GLIO DI LAVORO");
    keys({"Next"});
    ASSERT_NO_FATAL_FAILURE(printDialog());
    const fs::path sheet = pdfOf("SP_EXT F0GLIO DI LAVORO");
    ASSERT_TRUE(fs::exists(sheet)) << titles();
    ASSERT_TRUE(window("S26 - Scheda PackList Ext", 40s)) << titles();
    ASSERT_TRUE(settled());
    const std::vector<std::string> inserted = fieldOfRecords(data_.path() / "KS_R_EXT.DBF", "COD");

    // "  12" typed again: the list holds it, and it is taken out (Yes over
    // the preselected No).
    keys({"alt+d"});
    ASSERT_TRUE(window(dialog, 40s)) << titles();
    ASSERT_TRUE(settled());
    type("12");
    keys({"Next"});
    ASSERT_TRUE(window("Dispo PackList", 40s)) << titles();
    screenshot("e2e_packing_dispo_remove.png");
    confirmOverCancel();
    ASSERT_TRUE(settled());
    ASSERT_NO_FATAL_FAILURE(dismiss("Dispo PackList", "e2e_packing_dispo_removed.png"));   // "... cancellata."
    ASSERT_TRUE(window(dialog, 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone(dialog, 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(leave("S26 - Scheda PackList Ext"));
    ASSERT_NO_FATAL_FAILURE(leave("S26 - Packing List centri esterni"));
    ASSERT_NO_FATAL_FAILURE(quit());

    // The memo of "  15" and the work sheet read back, and rendered among the
    // artefacts to be looked at.
    const auto [rc, memoText] = capture({"pdftotext", "-layout", memo.string(), "-"}, {});
    ASSERT_EQ(rc, 0);
    for (const char* s : {"SVILUPPO DISPOSIZIONE N. S26/", "R15-01", "***ERRORE Cod. Stab.***", "= Modelli: =", "Stampato il"})
        EXPECT_NE(memoText.find(s), std::string::npos) << s << "\n" << memoText;
    const auto [rc2, sheetText] = capture({"pdftotext", "-layout", sheet.string(), "-"}, {});
    ASSERT_EQ(rc2, 0);
    for (const char* s : {"KESMO Spa", "Assegnazione colli: prox n.", "LIN1-01", "B10", "BIA001 ---", "ETIC01", "3.000",
                          "2.000", "Stampa del"})
        EXPECT_NE(sheetText.find(s), std::string::npos) << s << "\n" << sheetText;
    for (const auto& [pdf, name] : {std::pair{memo, "e2e_packing_dispo_memo_print"}, {sheet, "e2e_packing_work_sheet"}})
        EXPECT_EQ(run({"pdftoppm", "-png", "-r", "60", "-singlefile", pdf.string(),
                       std::string(QUIVO_ARTEFACTS) + "/" + name}),
                  0);

    std::vector<std::string> codes = inserted;
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{base::Padr("B10       BIA001 ---", 20), base::Padr("ETIC01", 20),
                                               base::Padr("LIN1-01", 20)}));
    EXPECT_TRUE(fieldOfRecords(data_.path() / "KS_R_EXT.DBF", "DISP").empty());
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

// A disposition's insertion cut short on another workstation (a kill after
// two of its rows and a blank one): the next start takes its rows back and
// says so, and the list holds none of them.
TEST_F(PackingSession, AnInsertionCutShortIsTakenBackAtTheStart) {
    ASSERT_NO_FATAL_FAILURE(seedDispositions());
    inData([] {
        const auto v = [](auto x) { return Value(x); };
        appendRow("KS_T_EXT", {{"STAG", v("S26")}, {"MOV_NUM", v("00001")}, {"MOV_STATUS", v("APERTO  ")},
                               {"COD_STAB", v("01")}});
        appendRow("KS_R_EXT", {{"STAG", v("S26")}, {"MOV_NUM", v("00001")}, {"DISP", v("  30")}, {"T_COD", v("V")},
                               {"COD", v("SCATOLA")}});
        for (const char* cod : {"LIN1-01", "B10       BIA001 ---"})
            appendRow("KS_R_EXT", {{"STAG", v("S26")}, {"MOV_NUM", v("00001")}, {"DISP", v("  12")}, {"T_COD", v("A")},
                                   {"COD", v(cod)}});
        appendRow("KS_R_EXT", {});
    });
    std::ofstream(data_.path() / "QSAVE_PC2_0A1B2C3D.TXT", std::ios::binary)
        << "programma=Pack_ext_dispo\npostazione=PC2\nSTAG=S26\nMOV_NUM=00001\nDISP=  12\nRIGHE=1\nVOCI=3\n";
    start("e2e_packing_insertion_recovered.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1", false));
    ASSERT_NO_FATAL_FAILURE(dismiss("Ripristino", "e2e_packing_insertion_recovered.png"));
    ASSERT_NO_FATAL_FAILURE(dismissFirmNotice());
    ASSERT_TRUE(window("Quivo.*", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(fieldOfRecords(data_.path() / "KS_R_EXT.DBF", "COD"), std::vector<std::string>{base::Padr("SCATOLA", 20)});
    EXPECT_FALSE(fs::exists(data_.path() / "QSAVE_PC2_0A1B2C3D.TXT"));
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
