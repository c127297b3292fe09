// A session of the real program through the packing lists for the outside
// work centres, from "~Kesmo S.p.a." > "~Ordini e Disposizioni" >
// "~PackingList centri esterni" with season S26 chosen at the start: a new
// list, a fabric row typed into it in the row editor, the parcel check, the
// accounting export refused while the list is open, the list closed from the
// register, and its accounting file written from the report choice and read
// back byte for byte; a second list suspended, reopened and deleted.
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
    // Confirms a question whose preselected button is Cancel.
    void confirmOverCancel() {
        std::this_thread::sleep_for(800ms);
        keys({"shift+Tab", "space"});
    }
};

} // namespace

TEST_F(PackingSession, APackingListFromItsMenuToItsAccountingFile) {
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_packing.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // The register: no season yet, S26 picked from the table.
    choose("k", {"o", "p"});
    ASSERT_TRUE(window("Stagione di Produzione")) << titles();
    keys({"Return"});
    ASSERT_TRUE(window("Tabella stagioni di produzione")) << titles();
    keys({"Return"});
    ASSERT_TRUE(window("Stagione di produzione", 40s)) << titles();
    keys({"Return"});
    ASSERT_TRUE(window("S26 - Packing List centri esterni", 40s)) << titles();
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
              "  1|A|LIN1-01             |Lino 50/50                    |   10.00|MT|TESS    |   0.250|    4.50|    6.00\r\n");
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
