#pragma once
// The order transfer over a fresh data folder against the order ERP's two
// databases in a real engine: a database file of the embedded engine, or a
// database of the throwaway cluster. The run's data sources are written once
// (the driver manager keeps what it read): QKESMO_F and QSIGLAPP_F (files),
// QKESMO_S and QSIGLAPP_S (cluster), the ERP user and password in the company
// source's entry, where the installation keeps them. The ERP's tables are
// made with the columns the transfer reads, declared text or number as the
// ERP declares them, and filled row by row with bound values (NULL where a row
// leaves a column out).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/transfer/work_tables.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/odbc_session.hpp"
#include "support/odbc_sources.hpp"
#include "support/required_tool.hpp"
#include "support/temp_dir.hpp"

namespace transfertest {

enum class Engine { File, Server };

// The run's data sources.
struct Sources {
    Sources() {
        testsupport::OdbcIni ini(dir.path());
        const std::vector<std::pair<std::string, std::string>> credentials = {
            {"UID", testsupport::PostgresServer::kRole}, {"PWD", testsupport::PostgresServer::kPassword}};
        auto with = [](std::vector<std::pair<std::string, std::string>> keys,
                       const std::vector<std::pair<std::string, std::string>>& more) {
            keys.insert(keys.end(), more.begin(), more.end());
            return keys;
        };
        ini.add("QKESMO_F", with({{"Driver", "SQLite3"}, {"Database", (dir / "kesmo.db").string()}}, credentials));
        ini.add("QSIGLAPP_F", {{"Driver", "SQLite3"}, {"Database", (dir / "siglapp.db").string()}});
        testsupport::PostgresServer& pg = testsupport::PostgresServer::instance();
        if (pg.ok() && pg.createDatabase("kesmo") && pg.createDatabase("siglapp")) {
            ini.add("QKESMO_S", with(pg.source("kesmo"), credentials));
            ini.add("QSIGLAPP_S", pg.source("siglapp"));
        }
        ini.install();
    }
    static Sources& instance() {
        static Sources s;
        return s;
    }
    testsupport::TempDir dir;
};

// A row of an ERP table: column and value; a column left out is NULL.
using SourceRow = std::map<std::string, std::optional<std::string>>;

inline bool numericColumn(const std::string& c) {
    static const std::vector<std::string> numbers = {"quantita", "eprlordo",   "eprnetto",   "sconto1",   "sconto2",
                                                     "u_preze_ac", "u_prezv_ac", "pracquisto", "pesokg"};
    for (const std::string& n : numbers)
        if (c == n) return true;
    return c.rfind("qnttag", 0) == 0 || c.rfind("u_qtaann", 0) == 0;
}

class TransferTest : public KesmoTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        Sources::instance();
        if (GetParam() == Engine::File) {
            QUIVO_REQUIRE_TOOL(testsupport::sqliteDriverPresent(), "the embedded engine's ODBC driver is not installed");
        } else {
            testsupport::PostgresServer& pg = testsupport::PostgresServer::instance();
            QUIVO_REQUIRE_TOOL(pg.ok(), pg.why());
        }
        const std::string tail = GetParam() == Engine::File ? "_F" : "_S";
        setPublic("sys_siglaDsn", "QKESMO" + tail);
        setPublic("sys_siglaComDsn", "QSIGLAPP" + tail);
        ASSERT_TRUE(company_.connectDsn("QKESMO" + tail, testsupport::PostgresServer::kRole,
                                        testsupport::PostgresServer::kPassword))
            << company_.error();
        ASSERT_TRUE(common_.connectDsn("QSIGLAPP" + tail, testsupport::PostgresServer::kRole,
                                       testsupport::PostgresServer::kPassword))
            << common_.error();
        for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables()) {
            devices::OdbcSession& s = t.source == "CPG" ? common_ : company_;
            s.execute("DROP TABLE IF EXISTS " + t.source);
            std::string columns;
            for (const table::FieldDef& f : t.fields) {
                const std::string c = kesmo::transfer::sourceColumn(f.name);
                columns += (columns.empty() ? "" : ", ") + c +
                           (numericColumn(c) ? " NUMERIC(13,2)" : " VARCHAR(" + std::to_string(f.length) + ")");
            }
            ASSERT_EQ(s.execute("CREATE TABLE " + t.source + " (" + columns + ")"), 0) << s.error();
        }
        for (const char* t : {"Q_ORDINI", "Q_RIORD", "Q_CLIENT"}) makeTable(t);
    }
    void source(const std::string& table, const std::vector<SourceRow>& rows) {
        devices::OdbcSession& s = table == "CPG" ? common_ : company_;
        for (const SourceRow& r : rows) {
            std::string columns, marks;
            std::vector<std::optional<std::string>> values;
            for (const auto& [c, v] : r) {
                columns += (columns.empty() ? "" : ", ") + c;
                marks += marks.empty() ? "?" : ", ?";
                values.push_back(v);
            }
            ASSERT_EQ(s.execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values), 1)
                << s.error();
        }
    }
    // Runs the transfer from its start form, PgDn and the confirmation.
    bool transfer() {
        keys({event::K_PGDN});
        hl.answer(window::Answer::Ok);   // "Confermi Avvio Trasferimento Ordini?"
        const bool ran = macro::callFunction("sigla2quivo").logical();
        table::closeAll();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        return ran;
    }
    // The fields of the visible records of `t`, "F1|F2|..." each, in the order
    // of tag `order`.
    std::vector<std::string> rows(const std::string& t, int order, const std::vector<std::string>& fields) {
        table::closeAll();
        std::vector<std::string> out;
        if (table::use(t) != table::OpenResult::Ok) return out;
        table::WorkArea& w = *table::current();
        w.setOrder(order);
        for (w.goTop(); !w.eof(); w.skip(1)) {
            std::string line;
            for (const std::string& f : fields) {
                const base::Value v = w.fieldGet(f);
                line += (line.empty() ? "" : "|") +
                        (v.isText() ? base::Trim(v.text())
                         : v.isNumber() ? base::Alltrim(base::Str(v.number(), 12, 3))
                         : v.isDate()   ? v.date().dtos()
                                        : std::string());
            }
            out.push_back(line);
        }
        table::closeAll();
        return out;
    }

    devices::OdbcSession company_, common_;
};

inline std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::File ? "File" : "Server";
}

} // namespace transfertest
