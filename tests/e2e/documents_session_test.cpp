// A session of the real program through the movement documents and the
// outlet synchronisation, from "~Kesmo S.p.a." > "Maga~Zzino KS", with a
// barcode reader played on a pseudo-terminal named as COM1: a new shipment
// for an outlet, its card, a garment loaded at the reader, the shipment
// closed (the outlet's file written), its read-only card printed into a PDF
// read back, then an outlet's day file loaded into the stock movements.
#include <fstream>
#include <map>

#include "customers/kesmo/garments/exchange_lines.hpp"
#include "e2e/session.hpp"
#include "platform/base/whole_file.hpp"
#include "shell/settings_store.hpp"
#include "support/reader_pty.hpp"
#include "support/station_ini.hpp"

using namespace e2e;
using base::Value;

namespace {

// Window titles are matched as patterns.
const std::string kReadOnlyCard = "S26 - Scheda Movimento Magazzino Barcode \\(Sola Lettura\\)";

// Fixture that prepares the data folder before the program starts and walks the warehouse submenu
// by key presses. One garment, barcode 26PA00000001, ties the whole test together: it is seeded as
// a table row, scanned into the shipment, and named again in the outlet's day file.
class DocumentsSession : public SessionTest {
protected:
    testsupport::StationIni station;
    // Must run before start(), and the port must already be open, since its path is written into
    // the settings here. An ASSERT failing inside the inData lambda leaves only that lambda, so
    // the caller wraps seed in ASSERT_NO_FATAL_FAILURE to stop the test.
    void seed(const std::string& port) {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([&] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            // Status ASS is the starting point: the check at the end expects SPE on this same row.
            // CODICE matches the customer typed into the new shipment, and PREZZO 129 is the price
            // expected in the shipment file.
            appendRow("KS_R_BAR", {{"STAG", Value("S26")}, {"COD_RIL", Value("PA00000042")},
                                   {"BARCODE", Value("26PA00000001")}, {"X_STATUS", Value("ASS")},
                                   {"CODICE", Value("C0001234")}, {"MOD_ACC", Value("M")},
                                   {"COD_ART", Value("GIACCA TES1BL")}, {"DROP", Value("6")}, {"TAGLIA", Value("46")},
                                   {"SGL_ORDEXT", Value("2026-PA6-000042-0001")}, {"PREZZO", Value(129)},
                                   {"COSTO", Value(40)}});
            // SPC and 10 must agree with the paths used below: the folder KSM/SPC, the shipment
            // file's extension .10 and the day file's .10R.
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("C0001234")},
                                   {"RAG_SOC", Value("Spaccio Centro")}, {"CATST1", Value("SPC")},
                                   {"CATST2", Value("10")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("GIACCA TES1BL")}, {"DESCRIZ", Value("Giacca lino")}});
            station.set("percorsi", "com1", port);  // the workstation's own port
            ASSERT_TRUE(shell::SaveIni("SYSTEM", "com1", port));
        });
        // An ofstream does not create folders, so without this the day file below would silently
        // not be written.
        fs::create_directories(data_.path() / "KSM" / "SPC");
        kesmo::DayLine l;
        l.year = "2026";
        l.number = "000007";
        l.date = base::Date::fromYmd(2026, 12, 30);
        l.article = "GIACCA TES1BL";
        // Built from year and number, so both must be set first. The stock movement loaded from
        // this line is expected to read "SPC 2026/000007".
        l.causal = kesmo::dayCausal(l.year, l.number);
        l.quantity = -1;
        l.price = 129;
        l.takings = 99;
        l.outlet = "10";
        l.movementCode = "VE";
        l.barcode = "26PA00000001";
        l.season = "S26";
        // The name carries the line's date and outlet: 30 December 2026 and 10 give 20261230.10R.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the program runs.
        std::ofstream(data_.path() / "KSM" / "SPC" / "20261230.10R", std::ios::binary) << kesmo::formatDayLine(l);
    }
    // Opens the submenu with "z", moves down n entries and confirms, so 0 is the first entry and 5
    // sends five Downs. A new menu entry above the wanted one shifts n. It must not be negative:
    // the cast would turn it into a huge count.
    void warehouse(int n) {
        std::vector<std::string> k{"z"};
        k.insert(k.end(), static_cast<std::size_t>(n), "Down");
        k.push_back("Return");
        choose("k", k);
    }
};

} // namespace

TEST_F(DocumentsSession, AShipmentForAnOutletReadClosedAndItsDayFileLoaded) {
    testsupport::ReaderPty pty;
    QUIVO_REQUIRE_TOOL(pty.ready(), pty.why());
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed(pty.path()));
    start("e2e_documents.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    warehouse(5);
    ASSERT_TRUE(seasonThen("S26 - Movimenti Barcode Magazzino")) << titles();
    screenshot("e2e_documents_list_empty.png");

    // A new shipment for the outlet, then its card.
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("S26 - Nuovo Movimento Magazzino Barcode", 40s)) << titles();
    keys({"Tab"});
    type("C0001234");
    screenshot("e2e_documents_new.png");
    keys({"Next"});
    ASSERT_TRUE(window("S26 - Scheda Movimento Magazzino Barcode ", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_documents_card.png");

    // The reader session: a garment loaded from the reader.
    keys({"F10"});
    ASSERT_TRUE(window("BarCode", 40s)) << titles();
    // The carriage return ends the barcode.
    scan(pty, "26PA00000001\r");
    expectShown(pty, "      OK!");
    screenshot("e2e_documents_session.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("BarCode", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_documents_card_loaded.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Scheda Movimento Magazzino Barcode ", 40s)) << titles();

    // Closed: the outlet's shipment file is written.
    ASSERT_TRUE(window("S26 - Movimenti Barcode Magazzino", 40s)) << titles();
    keys({"alt+c"});
    ASSERT_TRUE(window("S26 Cambio status Spedizione", 40s)) << titles();
    confirmOverCancel();
    // The question and its outcome carry the same title, so the screen must come to rest first;
    // otherwise the question box could satisfy the next check.
    ASSERT_TRUE(settled());
    ASSERT_TRUE(window("S26 Cambio status Spedizione", 40s)) << titles();   // "Cambio status effettuato."
    keys({"Return"});
    ASSERT_TRUE(gone("S26 Cambio status Spedizione", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_documents_list_closed.png");

    // The closed card opens read-only.
    keys({"Next"});
    ASSERT_TRUE(window(kReadOnlyCard, 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_documents_card_readonly.png");
    // Its print, into a PDF file, read back.
    keys({"F9"});
    ASSERT_TRUE(window("Stampa", 40s)) << titles();   // the print dialog, on its PDF file
    ASSERT_TRUE(press({"Return"}, 40s, "Stampa")) << titles();
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(window(kReadOnlyCard, 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    // With an error_code a failed copy does not throw, and the result is not checked: the artefact
    // is only kept for viewing, while the checks read the original PDF.
    std::error_code copied;
    fs::copy_file(pdf, fs::path(QUIVO_ARTEFACTS) / "e2e_documents_print.pdf", fs::copy_options::overwrite_existing,
                  copied);
    const auto [printed, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    EXPECT_EQ(printed, 0);
    // Each text is sought by itself because the layout decides the spacing between them. The
    // article GIACCA TES1BL is expected in its printed form, GIACCA -TES1-BL.
    for (const char* t : {"KESMO", "CLIENTE:", "C0001234", "Spaccio Centro", "ANNO:", "2026", "Pag.", "1/1", "Drop:",
                          "GIACCA -TES1-BL", "46", "Totale:", "TOTALE GENERALE:", "Stampato il"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    keys({"Escape"});
    ASSERT_TRUE(gone(kReadOnlyCard, 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("S26 - Movimenti Barcode Magazzino", 40s)) << titles();

    // The outlets' day files.
    warehouse(7);
    ASSERT_TRUE(window("Sync Magazzino - Spacci", 40s)) << titles();
    screenshot("e2e_documents_sync_question.png");
    confirmOverCancel();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(window("Sync Magazzino - Spacci", 40s)) << titles();   // "Sincronizzazione Finale effettuata."
    keys({"Return"});
    ASSERT_TRUE(gone("Sync Magazzino - Spacci", 40s)) << titles();
    // Files and tables are read only after the program has ended.
    ASSERT_NO_FATAL_FAILURE(quit());

    // Season S26, the last five digits of document 00000001 and outlet 10 make up S2600001.10.
    const auto shipment = base::readWholeFile(data_.path() / "KSM" / "SPC" / "S2600001.10");
    ASSERT_TRUE(shipment);
    const auto line = kesmo::parseShipmentLine(kesmo::exchangeLines(*shipment).at(0));
    ASSERT_TRUE(line) << line.error;
    EXPECT_EQ(line.line->movementCode, "CA");
    EXPECT_EQ(line.line->barcode, "26PA00000001");
    EXPECT_DOUBLE_EQ(line.line->price, 129);
    // Both checks are needed to tell a move into OLD from a copy.
    EXPECT_TRUE(fs::exists(data_.path() / "KSM" / "SPC" / "OLD" / "20261230.10R"));
    EXPECT_FALSE(fs::exists(data_.path() / "KSM" / "SPC" / "20261230.10R"));
    inData([] {
        std::map<std::string, std::string> status;
        for (const auto& g : readTable("KS_R_BAR", {"BARCODE", "X_STATUS"})) status[g[0]] = g[1];
        EXPECT_EQ(status["26PA00000001"], "SPE");
        std::vector<std::string> docs;
        for (const auto& d : readTable("KS_T_MAG", {"MOV_NUM", "MOV_STATUS", "CODICE"}))
            docs.push_back(d[0] + " " + d[1] + " " + d[2]);
        // The status comes back padded to eight characters: CHIUSO, two blanks of padding and the
        // joining space make the three spaces here.
        EXPECT_EQ(docs, (std::vector<std::string>{"00000001 CHIUSO   C0001234"}));
        std::vector<std::string> moved;
        for (const auto& m : readTable("Q_MOVMAG", {"COD_VEN", "NMAG", "BARCODE", "CAUSALE"}))
            moved.push_back(m[0] + " " + m[1] + " " + m[2] + " " + base::Trim(m[3]));
        // Comparing whole lists also fixes the count and order: first the shipment's movement in
        // warehouse 00, then the day file's in 10. A day file loaded twice would fail here.
        EXPECT_EQ(moved, (std::vector<std::string>{"VE 00 26PA00000001 MOV. S26-00000001",
                                                   "VE 10 26PA00000001 SPC 2026/000007"}));
    });
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
