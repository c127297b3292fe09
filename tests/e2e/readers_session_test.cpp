// A session of the real program through the reader screens, each from its
// entry of "~Kesmo S.p.a." > "Maga~Zzino KS", with a barcode reader played
// by the test on a pseudo-terminal that the settings store names as COM1:
// the assignment screen (a garment's relations card, an action chosen at the
// reader, a garment loaded from the reader, one refused from the keyboard)
// and the recoding screen (a pair read at the reader).
#include <map>

#include "e2e/session.hpp"
#include "shell/settings_store.hpp"
#include "support/reader_pty.hpp"
#include "support/station_ini.hpp"

using namespace e2e;
using base::Value;

namespace {

class ReadersSession : public SessionTest {
protected:
    testsupport::StationIni station;
    void seed(const std::string& port) {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([&] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            const auto garment = [](const char* barcode, const char* status, const char* customer, const char* size) {
                appendRow("KS_R_BAR", {{"STAG", Value("S26")}, {"COD_RIL", Value("PA00000042")},
                                       {"BARCODE", Value(barcode)}, {"X_STATUS", Value(status)},
                                       {"CODICE", Value(customer)}, {"MOD_ACC", Value("M")},
                                       {"COD_ART", Value("GIACCA TES1BL")}, {"DROP", Value("6")},
                                       {"TAGLIA", Value(size)}, {"SGL_ORDEXT", Value("2026-PA6-000042-0001")},
                                       {"PREZZO", Value(129)}, {"COSTO", Value(40)}});
            };
            garment("26PA00000001", "   ", "C0000000", "46");
            garment("26PA00000002", "ASS", "C0001234", "46");
            garment("26PA00000003", "   ", "C0000000", "46");
            appendRow("Q_RIORD", {{"STAG", Value("S26")}, {"SGL_ORDEXT", Value("2026-PA6-000042-0001")},
                                  {"QTAORD", Value(2)}});
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("C0001234")},
                                   {"RAG_SOC", Value("Boutique Rossi")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("GIACCA TES1BL")}, {"DESCRIZ", Value("Giacca lino")}});
            station.set("percorsi", "com1", port);  // the workstation's own port
            ASSERT_TRUE(shell::SaveIni("SYSTEM", "com1", port));
        });
    }
    // Kesmo S.p.a. > Magazzino KS > its entry `n` (0 the first).
    void warehouse(int n) {
        std::vector<std::string> k{"z"};
        k.insert(k.end(), static_cast<std::size_t>(n), "Down");
        k.push_back("Return");
        choose("k", k);
    }
};

} // namespace

TEST_F(ReadersSession, TheAssignmentAndRecodingScreensWithAReader) {
    testsupport::ReaderPty pty;
    QUIVO_REQUIRE_TOOL(pty.ready(), pty.why());
    ASSERT_NO_FATAL_FAILURE(seed(pty.path()));
    start("e2e_readers.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // The assignment screen, after the season.
    warehouse(2);
    ASSERT_TRUE(seasonThen("S26 - Assegnazione Barcode")) << titles();
    screenshot("e2e_readers_assignment.png");
    keys({"F10"});
    ASSERT_TRUE(window("BarCode", 40s)) << titles();
    expectShown(pty, "R E A D Y !");
    screenshot("e2e_readers_session.png");

    // Action 1 from the reader: the relations card of the garment.
    scan(pty, "26PA00000002\r");
    ASSERT_TRUE(window("S26 - Scheda Relazioni Barcode", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_readers_card_release.png");
    ASSERT_TRUE(press({"alt+o"})) << "the order page not shown: " << titles();
    screenshot("e2e_readers_card_order.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scheda Relazioni Barcode", 40s)) << titles();

    // ">" chooses action 2, then a garment is loaded from the reader and one
    // already assigned is refused from the keyboard.
    ASSERT_TRUE(window("BarCode", 40s)) << titles();
    scan(pty, ">\r");
    expectShown(pty, "2) CARICA  DISPO");
    scan(pty, "26PA00000001\r");
    expectShown(pty, "      OK!");
    screenshot("e2e_readers_loaded.png");
    type("26PA00000002");
    ASSERT_TRUE(press({"Return"})) << "the assigned garment not refused: " << titles();
    screenshot("e2e_readers_refused.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("BarCode", 40s)) << titles();
    expectShown(pty, "FINE LETTURA");
    ASSERT_TRUE(window("S26 - Assegnazione Barcode", 40s)) << titles();
    screenshot("e2e_readers_memo.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Assegnazione Barcode", 40s)) << titles();

    // The recoding screen: the recode action, then a pair at the reader.
    warehouse(3);
    ASSERT_TRUE(window("RiCodifica Barcode", 40s)) << titles();
    type("2) RICODIFICA CAPO   ");
    keys({"F10"});
    ASSERT_TRUE(window("BarCode", 40s)) << titles();
    scan(pty, "26PA00000001\r");
    scan(pty, "26PA00000003\r");
    // The pair recoded: the old garment cancelled on file.
    EXPECT_TRUE(eventually([&] {
        const auto s = fieldOfRecords(data_.path() / "KS_R_BAR.DBF", "X_STATUS");
        return !s.empty() && s[0] == "ANN";
    })) << "the pair not recoded: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_readers_recoded.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("BarCode", 40s)) << titles();
    ASSERT_TRUE(window("RiCodifica Barcode", 40s)) << titles();
    screenshot("e2e_readers_recoding_memo.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("RiCodifica Barcode", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    inData([] {
        std::map<std::string, std::string> status;
        for (const auto& g : readTable("KS_R_BAR", {"BARCODE", "X_STATUS"})) status[g[0]] = g[1];
        EXPECT_EQ(status["26PA00000001"], "ANN");
        EXPECT_EQ(status["26PA00000002"], "ASS");
        EXPECT_EQ(status["26PA00000003"], "ASS");
        std::vector<std::string> moved;
        for (const auto& m : readTable("Q_MOVMAG", {"COD_VEN", "BARCODE", "CAUSALE"}))
            moved.push_back(m[0] + " " + m[1] + " " + base::Trim(m[2]));
        EXPECT_EQ(moved, (std::vector<std::string>{"CA 26PA00000001 RIL. S26-PA00000042",
                                                   "SR 26PA00000001 RI- S26-26PA00000003",
                                                   "CR 26PA00000003 RI+ S26-26PA00000001"}));
    });
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
