// The import of service reports from the reports database, against a real
// server reached through the driver manager: the rows and their
// conversions, a NULL, an id imported before, a date that does not read, the
// log by customer, a second run, a server that is down, and an append
// refused half-way.
#include <cstdio>
#include <map>

#include "platform/devices/odbc_session.hpp"
#include "platform/event/codes.hpp"
#include "report_server.hpp"
#include "service/rappo.hpp"
#include "service/tovq_cli_imp.hpp"
#include "service_fixture.hpp"
#include "support/required_tool.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"

using namespace event;
using window::Answer;
using servicetest::ReportServer;

class ReportImportTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ReportServer& s = ReportServer::instance();
        QUIVO_REQUIRE_TOOL(s.ok(), s.why());
        ASSERT_TRUE(s.sql("DROP TABLE IF EXISTS tovq.rappo; CREATE TABLE tovq.rappo (ID INT PRIMARY KEY, "
                          "CODCLIE VARCHAR(10), DATA VARCHAR(10), HSTART VARCHAR(5), HEND VARCHAR(5), PAUSA INT, "
                          "DESCRIZ VARCHAR(80), ARTICOLO VARCHAR(80), KM INT, HVIAGGIO DECIMAL(3,1), "
                          "SPESE DECIMAL(6,2), TECNICO VARCHAR(3));"));
        // One report of the fixture came from row 7 of the source already
        // (08:00 to 11:00, its 3 hours).
        table::closeAll();
        ASSERT_EQ(table::use("RAPPO"), table::OpenResult::Ok);
        table::current()->goTo(3);
        ASSERT_TRUE(table::current()->rlock());
        table::current()->fieldPut("ID_MYSQL", 7);
        table::current()->fieldPut("ALLE", "11:00");
        table::closeAll();
    }
    void source(const std::string& values) {
        ASSERT_TRUE(ReportServer::instance().sql("INSERT INTO tovq.rappo VALUES " + values + ";"));
    }
    std::vector<Row> imported() {
        std::vector<Row> out;
        for (const Row& r : rowsInFileOrder("RAPPO", {"ID_MYSQL", "TIPO", "CODICE", "DATA", "DALLE", "ALLE", "PAUSA",
                                                      "ORE", "DESCRIZ", "ARTICOLI", "KM", "HVIAGGIO", "SPESE", "AUTO",
                                                      "NRAPPO", "FATTSN", "COD_AGE"}))
            if (r.at("ID_MYSQL").number() > 7) out.push_back(r);
        return out;
    }
};

TEST_F(ReportImportTest, NewRowsBecomeReportsToInvoiceLoggedByCustomer) {
    source("(12, 'VERDI', '04/03/2026', '22:00', '02:00', 0, 'Fermo macchina notturno', NULL, 40, 1.5, 12.30, '002'),"
           "(10, 'ROSSI', '10/03/2026', '08:00', '12:30', 0, 'Installazione rete', 'Switch 24 porte', 15, 0.5, 0, '001'),"
           "(7, 'ROSSI', '03/03/2026', '08:00', '11:00', 0, 'Gia importato', NULL, 0, 0, 0, '001'),"
           "(11, 'ROSSI', '02/03/2026', '09:00', '12:00', 30, 'Aggiornamento', NULL, NULL, NULL, NULL, '001'),"
           "(13, 'ROSSI', '2026-03-11', '09:00', '10:00', 0, 'Data in altro formato', NULL, 0, 0, 0, '001')");
    hl.answer(Answer::Yes);   // "Procedo?"
    keys({K_ESC});            // the gauge's closing pause
    EXPECT_TRUE(macro::callFunction("tovq_cli_imp").logical());
    table::closeAll();
    const std::vector<Row> rows = imported();
    ASSERT_EQ(rows.size(), 3u);
    // In the order the source gives them (its key's); 22:00 to 02:00 runs
    // past midnight, 4.5 hours are stored as 5, a break counts off.
    EXPECT_EQ(rows[0].at("ID_MYSQL").number(), 10);
    EXPECT_EQ(rows[0].at("ORE").number(), 5);
    EXPECT_EQ(rows[0].at("DALLE").text(), "08:00");
    EXPECT_EQ(rows[0].at("ALLE").text(), "12:30");
    EXPECT_EQ(base::Trim(rows[0].at("ARTICOLI").text()), "Switch 24 porte");
    EXPECT_EQ(rows[1].at("ID_MYSQL").number(), 11);
    EXPECT_EQ(rows[1].at("ORE").number(), 3);
    EXPECT_EQ(rows[1].at("PAUSA").number(), 30);
    EXPECT_EQ(rows[1].at("KM").number(), 0);                           // NULL
    EXPECT_EQ(rows[2].at("ID_MYSQL").number(), 12);
    EXPECT_EQ(rows[2].at("CODICE").text(), "VERDI   ");
    EXPECT_EQ(rows[2].at("DATA").date(), day(4, 3));
    EXPECT_EQ(rows[2].at("ORE").number(), 4);
    EXPECT_EQ(rows[2].at("ARTICOLI").text(), std::string(68, ' '));   // NULL
    EXPECT_EQ(rows[2].at("HVIAGGIO").number(), 1.5);
    EXPECT_DOUBLE_EQ(rows[2].at("SPESE").number(), 12.3);
    for (const Row& r : rows) {
        EXPECT_EQ(r.at("TIPO").text(), "C");
        EXPECT_EQ(r.at("NRAPPO").text(), "    ");
        EXPECT_EQ(r.at("AUTO").number(), 0);
        EXPECT_EQ(r.at("FATTSN").text(), " ");
    }
    EXPECT_EQ(recordCount("RAPPO"), 10u);   // id 7 not twice, id 13 refused

    const auto line = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                         const std::string& e) {
        return base::Padr(a, 10) + " | " + base::Padr(b, 5) + " | " + base::Padr(c, 5) + " | " + base::Padr(d, 40) +
               " | " + base::Padr(e, 3) + "\r\n";
    };
    const std::string head = line("Data", "Dalle", "Alle", "Descriz. Intervento", "Da");
    const std::string want = "IMPORTAZIONE RAPPORTINI DEL " + base::Dtoc(day(19, 12)) + "\r\n\r\n" +
                             "\r\nROSSI    - " + base::Padr("Rossi Impianti Srl", 37) + "\r\n" + head +
                             line(base::Dtoc(day(2, 3)), "09:00", "12:00", "Aggiornamento", "001") +
                             line(base::Dtoc(day(10, 3)), "08:00", "12:30", "Installazione rete", "001") +
                             "\r\nVERDI    - " + base::Padr("Verdi Snc", 37) + "\r\n" + head +
                             line(base::Dtoc(day(4, 3)), "22:00", "02:00", "Fermo macchina notturno", "002") +
                             "\r\nRIGHE NON IMPORTATE\r\nID. 13 data non valida: '2026-03-11'\r\n";
    EXPECT_EQ(file("FILE007.TXT"), want);

    // A second run finds nothing new.
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);    // "Nessun Dato Importato."
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("tovq_cli_imp").logical());
    table::closeAll();
    EXPECT_EQ(recordCount("RAPPO"), 10u);
    EXPECT_EQ(hl.messageBoxes().back().text, "Nessun Dato Importato.");
}

TEST_F(ReportImportTest, NotConfirmedOrServerDownWritesNothing) {
    source("(20, 'ROSSI', '10/03/2026', '08:00', '09:00', 0, 'Uno', NULL, 0, 0, 0, '001')");
    hl.answer(Answer::No);
    EXPECT_FALSE(macro::callFunction("tovq_cli_imp").logical());
    ReportServer::Down down(ReportServer::instance());
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);    // "Non mi sono collegato"
    hl.answer(Answer::Ok);    // "Nessun Dato Importato."
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("tovq_cli_imp").logical());
    table::closeAll();
    EXPECT_EQ(recordCount("RAPPO"), 7u);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Importazione Rapportini: Procedo?",
                                                    "Importazione Rapportini: Procedo?", "Errore: Non mi sono collegato",
                                                    "importazione: Nessun Dato Importato."}));
    // Neither the password nor the user reached a box or the log.
    for (const std::string& t : boxTexts()) EXPECT_EQ(t.find(ReportServer::kPassword), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
}

TEST_F(ReportImportTest, AnAppendRefusedStopsTheImportAndSaysHowFarItGot) {
    source("(30, 'ROSSI', '10/03/2026', '08:00', '09:00', 0, 'Uno', NULL, 0, 0, 0, '001'),"
           "(31, 'ROSSI', '11/03/2026', '08:00', '09:00', 0, 'Due', NULL, 0, 0, 0, '001')");
    testsupport::LockHolder other("RAPPO", 0);   // another workstation holds the whole table
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Yes);
    keys({K_ESC});            // the append's retries given up
    hl.answer(Answer::Ok);    // the interruption of the append
    hl.answer(Answer::Ok);    // "Importazione interrotta ..."
    hl.answer(Answer::Ok);    // "Nessun Dato Importato."
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("tovq_cli_imp").logical());
    other.release();
    table::closeAll();
    EXPECT_EQ(recordCount("RAPPO"), 7u);
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[boxes.size() - 2],
              "Importazione Rapportini: Importazione interrotta: il rapportino non si e' potuto aggiungere.\r\n"
              "Righe lette: 1, importate: 0");
}

// The session binds its parameters: a value that would change the statement
// if it were spliced in finds nothing; NULLs come back apart from blanks.
TEST_F(ReportImportTest, TheSessionBindsParametersAndKeepsNullsApart) {
    source("(40, 'ROSSI', '10/03/2026', '08:00', '09:00', 0, '', NULL, 0, 0, 0, '001')");
    devices::OdbcSession s;
    ASSERT_TRUE(s.connect(service::kImportSource)) << s.error();
    int rows = 0;
    ASSERT_TRUE(s.query("SELECT ID FROM rappo WHERE CODCLIE = ?", {"ROSSI' OR '1'='1"}, [&](const devices::OdbcRow&) {
        ++rows;
        return true;
    }));
    EXPECT_EQ(rows, 0);
    ASSERT_TRUE(s.query("SELECT ID, DESCRIZ, ARTICOLO FROM rappo WHERE CODCLIE = ?", {"ROSSI"},
                        [&](const devices::OdbcRow& r) {
                            ++rows;
                            EXPECT_EQ(r.text("id"), "40");
                            EXPECT_FALSE(r.isNull("DESCRIZ"));
                            EXPECT_TRUE(r.isNull("ARTICOLO"));
                            return true;
                        }));
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(s.query("SELECT NOPE FROM rappo", {}, [](const devices::OdbcRow&) { return true; }));
    EXPECT_FALSE(s.error().empty());
}

// What the server sends is checked at the door: a value that does not fit
// its field, a number that does not read whole, an id that is missing or 0
// refuse the row, listed with the field and the value; texts come into the
// tables' code page with their control characters blanked. A refused row
// leaves RAPPO as it was.
TEST_F(ReportImportTest, HostileRowsAreRefusedWithTheirFieldOrConverted) {
    ASSERT_TRUE(ReportServer::instance().sql(
        "ALTER TABLE tovq.rappo DROP PRIMARY KEY, MODIFY ID VARCHAR(20) NULL, MODIFY KM VARCHAR(20), "
        "MODIFY SPESE VARCHAR(20), MODIFY DESCRIZ VARCHAR(200);"));
    const std::string ok = "'10/03/2026', '08:00', '09:00', 0";
    source("(50, 'ROSSI', " + ok + ", 'Uno', NULL, '1500', 0, '0', '001'),"     // KM N3
           "(51, 'ROSSI', " + ok + ", 'Due', NULL, '0', 0, '1234.56', '001'),"  // SPESE N6.2
           "('1e300', 'ROSSI', " + ok + ", 'Tre', NULL, '0', 0, '0', '001'),"   // ID N11
           "(NULL, 'ROSSI', " + ok + ", 'Quattro', NULL, '0', 0, '0', '001'),"
           "('0', 'ROSSI', " + ok + ", 'Cinque', NULL, '0', 0, '0', '001'),"
           "('55x', 'ROSSI', " + ok + ", 'Sei', NULL, '0', 0, '0', '001'),"
           "(56, 'ROSSI', " + ok + ", 'Sette', NULL, '1e1', 0, '12,5', '001'),"
           "(57, 'ROSSI', " + ok + ", 'Riga\\r\\nfalsa\\tcon\\Z controlli e perch\xc3\xa9', NULL, '1.5e2', 0, "
           "'+12.5', '001'),"
           "(58, 'ROSSI', " + ok + ", '" + std::string(60, 'x') + "\xc3\xa0\xc3\xa8\xc3\xac\xc3\xb2\xc3\xb9"
           "\xc3\xa9\xc3\xa0\xc3\xa8\xc3\xac\xc3\xb2', NULL, '0', 0, '0', '001')");
    hl.answer(Answer::Yes);
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("tovq_cli_imp").logical());
    table::closeAll();
    const std::vector<Row> rows = imported();
    ASSERT_EQ(rows.size(), 2u) << file("FILE007.TXT");
    EXPECT_EQ(rows[0].at("ID_MYSQL").number(), 57);
    EXPECT_EQ(rows[0].at("DESCRIZ").text(), base::Padr("Riga  falsa con  controlli e perch\x82", 68));
    EXPECT_EQ(rows[0].at("KM").number(), 150);
    EXPECT_EQ(rows[0].at("SPESE").number(), 12.5);
    // 68 characters of the code page, the last one whole.
    EXPECT_EQ(rows[1].at("DESCRIZ").text(), std::string(60, 'x') + "\x85\x8a\x8d\x95\x97\x82\x85\x8a");
    EXPECT_EQ(recordCount("RAPPO"), 9u);
    const std::string log = file("FILE007.TXT");
    const std::string refused = log.substr(log.find("RIGHE NON IMPORTATE"));
    EXPECT_EQ(refused, "RIGHE NON IMPORTATE\r\n"
                       "ID. 50 KM fuori misura (1500)\r\n"
                       "ID. 51 SPESE fuori misura (1234.56)\r\n"
                       "ID. 1e300 ID_MYSQL fuori misura (1e300)\r\n"
                       "ID. NULL senza id: non importata\r\n"
                       "ID. 0 id non valido: serve un numero intero maggiore di zero\r\n"
                       "ID. 55x ID_MYSQL non numerico: '55x'\r\n"
                       "ID. 56 SPESE non numerico: '12,5'\r\n");
}

// A text past what the reader takes of one value is never read whole: its
// row is refused by its id, the rows around it imported.
TEST_F(ReportImportTest, ATextPastTheReadersBoundRefusesItsRow) {
    ASSERT_TRUE(ReportServer::instance().sql("ALTER TABLE tovq.rappo MODIFY DESCRIZ MEDIUMTEXT;"));
    const std::string ok = "'ROSSI', '10/03/2026', '08:00', '09:00', 0";
    source("(60, " + ok + ", 'Prima', NULL, 0, 0, 0, '001'), (61, " + ok + ", REPEAT('x', " +
           std::to_string(devices::OdbcSession::kTextBound + 1) + "), NULL, 0, 0, 0, '001'), (62, " + ok +
           ", 'Dopo', NULL, 0, 0, 0, '001')");
    hl.answer(Answer::Yes);
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("tovq_cli_imp").logical());
    table::closeAll();
    std::vector<double> ids;
    for (const Row& r : imported()) ids.push_back(r.at("ID_MYSQL").number());
    EXPECT_EQ(ids, (std::vector<double>{60, 62}));
    const std::string log = file("FILE007.TXT");
    EXPECT_EQ(log.substr(log.find("RIGHE NON IMPORTATE")),
              "RIGHE NON IMPORTATE\r\nID. 61 DESCRIZ troppo lungo: oltre 65536 caratteri\r\n");
}

// Two workstations import the same rows at the same time: each row is stored
// once, whichever imports it.
TEST_F(ReportImportTest, TwoWorkstationsImportingTogetherStoreEachRowOnce) {
    std::string values;
    constexpr int kRows = 400;
    for (int i = 0; i < kRows; ++i)
        values += std::string(i ? "," : "") + "(" + std::to_string(100 + i) +
                  ", 'ROSSI', '10/03/2026', '08:00', '09:00', 0, 'Riga', NULL, 0, 0, 0, '001')";
    source(values);
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int) {
        // Each waits for the other's lock as a clerk would: "Ritento?"
        // answered yes whenever the retries run out.
        for (int i = 0; i < 200; ++i) hl.answer(Answer::Retry);
        try {
            if (!ui::GSelect(service::kRappo)) return false;
            devices::OdbcSession session;
            if (!session.connect(service::kImportSource)) return false;
            const service::ImportResult r = service::importReports(session);
            const bool whole = r.error.empty() && !r.stopped && r.refused.empty() && r.read == kRows;
            if (!whole)
                std::fprintf(stderr, "import: read %d, imported %zu, refused %zu, stopped %d, error '%s'\n", r.read,
                             r.imported.size(), r.refused.size(), r.stopped ? 1 : 0, r.error.c_str());
            return whole;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "import: %s\n", e.what());
            return false;
        }
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    std::map<double, int> seen;
    for (const Row& r : imported()) ++seen[r.at("ID_MYSQL").number()];
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kRows));
    for (const auto& [id, n] : seen) EXPECT_EQ(n, 1) << "id " << id;
}
