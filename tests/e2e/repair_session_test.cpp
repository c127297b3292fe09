// A session of the real program through the test menu of "~Kesmo S.p.a." >
// "Admin" > "Test": a wrong code refused, an assigned garment unloaded to
// cancelled, another garment's barcode cancelled with its movements, the
// stock check's season asked, a till row's description filled and the
// check-box browse without its work table; the tables and the activity log
// read back.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

class RepairSession : public SessionTest {
protected:
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("Z_INI", {{"CATEG", Value("SYSTEM")}, {"COD", Value("ks_test")}, {"VALORE", Value("K")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("GIACCA TES1BL")}, {"DESCRIZ", Value("Giacca lino")}});
            appendRow("SCONTRI", {{"ANNOSCO", Value(thisYear())}, {"NUM_SCO", Value("000001")}, {"ITEM", Value(1)},
                                  {"COD_ART", Value("GIACCA TES1BL")}, {"COD_VEN", Value("VE")}});
            for (const char* b : {"26PA00000001", "26PA00000002"}) {
                appendRow("KS_R_BAR", {{"STAG", Value("S26")}, {"BARCODE", Value(b)}, {"COD_ART", Value("GIACCA TES1BL")},
                                       {"X_STATUS", Value("ASS")}, {"MOD_ACC", Value("M")}, {"COSTO", Value(40)}});
                appendRow("Q_MOVMAG", {{"ANNOMAG", Value(thisYear())},
                                       {"NUM_MAG", Value(b[11] == '1' ? "000001" : "000002")},
                                       {"NMAG", Value("00")}, {"STAG", Value("S26")}, {"COD_ART", Value("GIACCA TES1BL")},
                                       {"BARCODE", Value(b)}, {"QUANTIT", Value(1)}, {"COD_VEN", Value("CA")},
                                       {"DAT_MAG", Value(dayOfThisYear(1, 1))}});
            }
        });
    }
    // Kesmo S.p.a. > Admin (its last entry) > Test.
    void testMenu() {
        choose("k", {"Up", "Right", "Return"});
        ASSERT_TRUE(window("Prove Oxa", 40s)) << titles();
    }
};

} // namespace

TEST_F(RepairSession, TheToolsFromTheTestMenu) {
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_repair.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // A wrong code: told, and no tool.
    ASSERT_NO_FATAL_FAILURE(testMenu());
    type("kx");
    keys({"Next"});
    ASSERT_TRUE(window("Test Oxa", 40s)) << titles();
    screenshot("e2e_repair_wrong_code.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Test Oxa", 40s)) << titles();

    // The unload to cancelled: the causal once, then the scan.
    ASSERT_NO_FATAL_FAILURE(testMenu());
    type("k");
    keys({"Return"});
    type("6) BARCODE ASS -> ANN.");
    screenshot("e2e_repair_menu.png");
    keys({"Next"});
    ASSERT_TRUE(window("barcode da scaricare", 40s)) << titles();
    type("CAPO DIFETTOSO");
    keys({"Return"});
    type("26PA00000001");
    // The scan unloads the garment: its status is cancelled on file.
    const fs::path garments = data_.path() / "KS_R_BAR.DBF";
    EXPECT_TRUE(eventually([&] {
        const auto s = fieldOfRecords(garments, "X_STATUS");
        return s.size() == 2 && s[0] == "ANN";
    })) << "garment not unloaded: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_repair_unload.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("barcode da scaricare", 40s)) << titles();

    // The cancellation: the question's Yes, then Esc.
    ASSERT_NO_FATAL_FAILURE(testMenu());
    type("K");
    keys({"Return"});
    type("2) DEL BARCODE");
    keys({"Next"});
    ASSERT_TRUE(window("Cancellazione Barcode", 40s)) << titles();
    type("26PA00000002");
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_repair_cancel_ask.png");
    keys({"Left", "Return"});
    EXPECT_TRUE(eventually([&] {
        const auto s = fieldOfRecords(garments, "X_STATUS");
        return s.size() == 2 && s[1] == "ANN";
    })) << "barcode not cancelled: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_repair_cancel_done.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Cancellazione Barcode", 40s)) << titles();

    // The stock check: a season with nothing at head office is told.
    ASSERT_NO_FATAL_FAILURE(testMenu());
    type("k");
    keys({"Return"});
    type("4) ERRORI BARCODE");
    keys({"Next"});
    ASSERT_TRUE(window("BAR_GIAC_ERR", 40s)) << titles();
    type("W24");
    ASSERT_EQ(opened({"Next"}), "BAR_GIAC_ERR") << "the empty season not told: " << titles();
    screenshot("e2e_repair_stock_empty.png");
    ASSERT_TRUE(press({"Return"})) << titles();
    EXPECT_EQ(windows("BAR_GIAC_ERR").size(), 1u) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("BAR_GIAC_ERR", 40s)) << titles();

    // The description refresh: the empty description of a till row filled.
    ASSERT_NO_FATAL_FAILURE(testMenu());
    type("k");
    keys({"Return"});
    type("3) FIX DESCR SCONTRI");
    ASSERT_TRUE(press({"Next"}, 40s)) << titles();
    EXPECT_TRUE(eventually([&] {
        const auto d = fieldOfRecords(data_.path() / "SCONTRI.DBF", "DESCRIZ");
        return d.size() == 1 && base::Trim(d[0]) == "Giacca lino";
    })) << "description not filled: " << titles();
    screenshot("e2e_repair_descriptions.png");
    ASSERT_TRUE(press({"Return"})) << titles();   // "fatto"

    // The check-box browse with no work table of the user: told, nothing more.
    ASSERT_NO_FATAL_FAILURE(testMenu());
    type("k");
    keys({"Return"});
    type("5) CheckBrowse");
    keys({"Next"});
    ASSERT_TRUE(window("Apertura archivio", 40s)) << titles();
    screenshot("e2e_repair_checkbrowse.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Apertura archivio", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    inData([] {
        std::vector<std::string> status;
        for (const auto& g : readTable("KS_R_BAR", {"BARCODE", "X_STATUS"})) status.push_back(g[0] + " " + g[1]);
        EXPECT_EQ(status, (std::vector<std::string>{"26PA00000001 ANN", "26PA00000002 ANN"}));
        std::vector<std::string> movements;
        ASSERT_EQ(table::use("Q_MOVMAG"), table::OpenResult::Ok);
        table::WorkArea& m = *table::current();
        m.setOrder(0);
        for (m.goTop(); !m.eof(); m.skip())
            if (!m.deleted())
                movements.push_back(m.fieldGet("NUM_MAG").text() + " " + m.fieldGet("BARCODE").text() + " " +
                                    m.fieldGet("COD_VEN").text() + " " + base::Trim(m.fieldGet("CAUSALE").text()));
        table::closeAll();
        // The unload took the year's next number; the cancelled garment's load went.
        EXPECT_EQ(movements, (std::vector<std::string>{"000001 26PA00000001 CA ",
                                                       "000003 26PA00000001 AC CAPO DIFETTOSO"}));
        const auto till = readTable("SCONTRI", {"DESCRIZ"});
        ASSERT_EQ(till.size(), 1u);
        EXPECT_EQ(base::Trim(till[0][0]), "Giacca lino");
        std::vector<std::string> log;
        for (const auto& r : readTable("LOGFILE", {"COSA"})) log.push_back(base::Trim(r[0]));
        EXPECT_NE(std::find(log.begin(), log.end(), "DelBarCode 26PA00000002 S26 ANN, righe canc. 1"), log.end());
        const std::string fixed = "fix_barcode 26PA00000001 S26 AC " + thisYear() + "/000003 ANN";
        EXPECT_NE(std::find(log.begin(), log.end(), fixed), log.end());
    });
}
