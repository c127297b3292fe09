// The web stock published to the web-stock database through the data source
// "kesmo_stock", against the embedded engine's driver and the client-server
// engine's: the rows and their types read back, and a row the remote table
// refuses (the 500th) leaving the old rows there with the failure told, the
// password nowhere in what is shown or logged. The data source's name is
// fixed, and the driver manager reads its data sources once a process, so
// each engine's run is a process of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "customers/kesmo/stock/web_stock.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/event/codes.hpp"
#include "shell/settings_store.hpp"
#include "stock_fixture.hpp"
#include "support/odbc_sources.hpp"
#include "support/required_tool.hpp"
#include "support/temp_dir.hpp"

using namespace event;

namespace {

// Publishes a stock table from the screen into a real ODBC database, once per engine, and compares
// what comes back with one expected text. The fixture writes the local table in the parent;
// inChild then forks, and the child installs the data source, scripts the keys and answers, runs
// the screen and reads the remote side. Findings travel back as text over a pipe, because an
// EXPECT failing in the child would not reach the parent's test result. In each child dataSource,
// or the equivalent setup, has to come before the first connection.
enum class Engine { File, Server };
// Braces and the equals sign have a meaning in ODBC connection strings, so this value also
// exercises how they are carried. The refused-connection test gives it to the server as well,
// which lets both engines search the output for the same text.
constexpr const char* kFilePassword = "Wsk-pw{9}=z";

// Runs `body` in a child process and returns what it reported (or why it
// did not end).
std::string inChild(const std::function<std::string()>& body) {
    int fd[2];
    if (pipe(fd) != 0) return "no pipe";
    const pid_t child = fork();
    // The body works on a copy of the fixture: keys and answers it queues stay in the child and
    // leave the parent's script untouched. Files it writes are shared with the parent.
    if (child == 0) {
        close(fd[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("exception: ") + e.what();
        }
        (void)!write(fd[1], report.data(), report.size());
        close(fd[1]);
        // _exit skips the exit handlers and static destructors inherited from the test process,
        // which would otherwise run here as well as in the parent.
        _exit(0);
    }
    // While the parent keeps its own copy of the write end open, the read loop can never meet end
    // of file.
    close(fd[1]);
    std::string out;
    char buf[4096];
    // Read to the end before waiting: a report larger than the pipe's buffer would block the child
    // in write while the parent sat in waitpid.
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) out += "\nthe child did not end normally";
    return out;
}

} // namespace

class WebExportTest : public StockTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        StockTest::SetUp();
        if (GetParam() == Engine::File) {
            QUIVO_REQUIRE_TOOL(testsupport::fileDriverPresent(), "the embedded engine's ODBC driver is not installed");
        } else {
            testsupport::ClusterServer& cluster = testsupport::ClusterServer::instance();
            QUIVO_REQUIRE_TOOL(cluster.ok(), cluster.why());
            ASSERT_TRUE(cluster.createDatabase("webstock"));
        }
        // 600 rows to publish, the 500th refused by the remote table; one
        // held back and one without garments among them.
        std::vector<Row> rows;
        // T01 and T12 add up to TOTCAPI: row 1 has 1 + 1 = 2, row 500 has 1 + 0 = 1. Row 1 is also
        // the one without a note, to show the description on its own.
        for (int i = 1; i <= 602; ++i) {
            const std::string code = (i == 500 ? "BAD" : "ART") + base::StrZero(i, 4) + "TES101";
            // Byte 0x85 is an a with grave accent in DOS code page 850; the remote table has to
            // give it back as UTF-8, bytes C3 A0.
            Row r{{"STAG", std::string("S26")}, {"DROP", std::string("6")}, {"COD_ART", code},
                  {"DESCRIZ", std::string("Giacca \x85 lino")}, {"NOTE", std::string(i == 1 ? "" : "nota")},
                  {"CODICEP", std::string("8002005 ")}, {"COLORE", std::string("Blu")}, {"T01", 1.0},
                  {"T12", static_cast<double>(i % 100)}, {"TOTCAPI", 1.0 + i % 100}};
            if (i == 601) r["XFLAG"] = std::string("X");
            if (i == 602) r["TOTCAPI"] = 0.0, r["T01"] = 0.0, r["T12"] = 0.0;
            rows.push_back(r);
        }
        makeTable("KS_STOCK", rows);
    }
    // The driver manager's files of the child: the data source "kesmo_stock"
    // on this run's engine, with its user and password.
    void dataSource() {
        testsupport::OdbcIni ini(dir_.path());
        if (GetParam() == Engine::File)
            ini.add("kesmo_stock", {{"Driver", "FileEngine"}, {"Database", (dir_ / "web.db").string()},
                                    {"UID", "web"}, {"PWD", kFilePassword}});
        else {
            auto keys = testsupport::ClusterServer::instance().source("webstock");
            keys.emplace_back("UID", testsupport::ClusterServer::kRole);
            keys.emplace_back("PWD", testsupport::ClusterServer::kPassword);
            ini.add("kesmo_stock", keys);
        }
        ini.install();
    }
    std::string password() const {
        return GetParam() == Engine::File ? kFilePassword : testsupport::ClusterServer::kPassword;
    }
    // The remote table with its constraint and two old rows.
    static std::string makeRemote(devices::OdbcSession& s) {
        // Gives an empty string on success, otherwise the driver's message. The columns come from
        // webColumns, so the table follows the list the export uses; the six named here are text
        // and the others integers.
        std::string columns;
        for (const std::string& c : kesmo::stock::webColumns()) {
            const bool text = c == "COD_ART" || c == "COD_MOD" || c == "CODICEP" || c == "DESCRIZ" || c == "STAG" ||
                              c == "COLORE";
            // COD_ART and COLORE fall through to 20, the blank-padded length in which the export
            // sends them.
            const int width = c == "DESCRIZ" ? 81 : c == "COD_MOD" ? 4 : c == "STAG" ? 3 : c == "CODICEP" ? 8 : 20;
            columns += (columns.empty() ? "" : ", ") + c + (text ? " VARCHAR(" + std::to_string(width) + ")" : " INTEGER");
        }
        // The constraint turns down BAD0500TES101 alone; the ART codes and the two old rows pass
        // it.
        if (s.execute("CREATE TABLE stock (" + columns + ", CHECK (COD_ART NOT LIKE 'BAD%'))") < 0) return s.error();
        for (const char* old : {"OLD1", "OLD2"})
            if (s.execute("INSERT INTO stock (COD_ART, TOTCAPI) VALUES (?, ?)", {std::string(old), std::string("9")}) != 1)
                return s.error();
        return {};
    }
    // One line a row, fields joined by a bar. A failed query puts its message in place of the
    // rows, so it shows up in the comparison.
    static std::string remoteRows(devices::OdbcSession& s, const std::string& sql) {
        std::string out;
        const bool ok = s.query(sql, [&](const devices::OdbcRow& r) {
            for (std::size_t i = 0; i < r.size(); ++i) out += (i ? "|" : "") + r.at(i).value_or("NULL");
            out += "\n";
            return true;
        });
        return ok ? out : "query failed: " + s.error();
    }
};

TEST_P(WebExportTest, ARefusedRowKeepsTheOldRowsAndAGoodExportReplacesThem) {
    const std::string report = inChild([this] {
        dataSource();
        devices::OdbcSession remote;
        if (!kesmo::stock::connectWebStock(remote)) return "no connection: " + remote.error();
        if (std::string e = makeRemote(remote); !e.empty()) return "no table: " + e;
        // Two exports from the screen: the first meets the refused row, the
        // second goes through once the row is mended.
        std::string out;
        // boxTexts keeps the boxes of earlier runs, so each run reports from where the last one
        // stopped.
        std::size_t seen = 0;
        for (int run = 0; run < 2; ++run) {
            hl.answer(window::Answer::Yes);
            hl.answer(window::Answer::Ok);
            keys({event::altLetter('E'), K_SPACE, K_ESC});
            macro::callFunction("Stock_web");
            table::closeAll();
            out += "boxes:";
            const std::vector<std::string> boxes = boxTexts();
            // Text after the first blank line of a box is dropped, which keeps the report equal
            // for both engines. Without a blank line find gives npos and the whole box is kept.
            for (std::size_t i = seen; i < boxes.size(); ++i) out += " [" + boxes[i].substr(0, boxes[i].find("\r\n\r\n")) + "]";
            seen = boxes.size();
            out += "\nlast_exp=" + shell::ReadIni("KS_STOCK", "last_exp") + "\n";
            // MIN tells which set is there: OLD1 while the old rows stand, ART0001TES101 once
            // replaced. The count is 602 less the row held back and the one without garments.
            out += remoteRows(remote, "SELECT COUNT(*), MIN(COD_ART) FROM stock");
            if (run == 0) {
                table::use("KS_STOCK", table::OpenMode::Exclusive);
                table::WorkArea& w = *table::current();
                for (w.goTop(); !w.eof(); w.skip(1))
                    if (w.fieldGet("COD_ART").text().rfind("BAD", 0) == 0) w.fieldPut("COD_ART", base::Value(std::string("ART0500TES101")));
                table::closeAll();
            }
        }
        // The codes are padded to 20 characters because VARCHAR keeps trailing blanks and the
        // comparison counts them.
        out += remoteRows(remote, "SELECT COD_ART, COD_MOD, CODICEP, DESCRIZ, STAG, T01, T12, TOTCAPI, COLORE FROM stock "
                                  "WHERE COD_ART IN ('ART0001TES101       ', 'ART0500TES101       ') ORDER BY COD_ART");
        // Only the column descriptions are wanted, so the callback stops at the first row.
        remote.query("SELECT T01, TOTCAPI, COD_ART FROM stock", [](const devices::OdbcRow&) { return false; });
        for (const devices::OdbcColumn& c : remote.columns())
            out += c.name + (c.kind == devices::OdbcKind::Number ? " number" : c.kind == devices::OdbcKind::Text ? " text" : " other") + "\n";
        const std::string pw = password();
        // Searched inside the child, since the log of both runs exists only in its copy of the
        // fixture.
        if (screenLog().find(pw) != std::string::npos) out += "the password is in the log\n";
        return out;
    });
    EXPECT_EQ(report,
              "boxes: [Esportazione: Vuoi ESPORTARE la tabella sul WEB?] [Esportazione: Esportazione NON effettuata:\r\n"
              "la tabella del WEB e' rimasta come prima.]\n"
              "last_exp=\n"
              "2|OLD1\n"
              "boxes: [Esportazione: Vuoi ESPORTARE la tabella sul WEB?] [Esportazione: Esportazione effettuata.]\n"
              "last_exp=19-12-2026\n"
              "600|ART0001TES101       \n"
              "ART0001TES101       |ART0|8002005 |Giacca \xC3\xA0 lino |S26|1|1|2|Blu                 \n"
              "ART0500TES101       |ART0|8002005 |Giacca \xC3\xA0 lino nota|S26|1|0|1|Blu                 \n"
              "T01 number\nTOTCAPI number\nCOD_ART text\n");
}

TEST_P(WebExportTest, AConnectionRefusedSaysSoAndNeverShowsThePassword) {
    const std::string report = inChild([this] {
        testsupport::OdbcIni ini(dir_.path());
        // Each engine fails in its own way: the file cannot be opened in a folder that does not
        // exist, the server rejects the login. The screen must answer both with the same box.
        if (GetParam() == Engine::File)
            ini.add("kesmo_stock", {{"Driver", "FileEngine"}, {"Database", "/nonexistent/folder/web.db"},
                                    {"UID", "web"}, {"PWD", kFilePassword}});
        else {
            auto keys = testsupport::ClusterServer::instance().source("webstock");
            keys.emplace_back("UID", testsupport::ClusterServer::kRole);
            keys.emplace_back("PWD", std::string(kFilePassword));   // the wrong one
            ini.add("kesmo_stock", keys);
        }
        ini.install();
        hl.answer(window::Answer::Yes);
        hl.answer(window::Answer::Ok);
        keys({event::altLetter('E'), K_SPACE, K_ESC});
        macro::callFunction("Stock_web");
        std::string out;
        for (const std::string& b : boxTexts()) out += "[" + b + "]";
        out += "|" + shell::ReadIni("KS_STOCK", "last_exp");
        if ((out + screenLog()).find(kFilePassword) != std::string::npos) out += " the password is shown";
        return out;
    });
    EXPECT_EQ(report, "[Esportazione: Vuoi ESPORTARE la tabella sul WEB?][Esportazione: Database WEB non connesso!]|");
}

// The generator names the runs File and Server in place of the index, so one engine can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Engines, WebExportTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return info.param == Engine::File ? "File" : "Server"; });
