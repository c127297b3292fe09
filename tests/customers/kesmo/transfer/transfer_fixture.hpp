#pragma once
// The order transfer over a fresh data folder against the order ERP's two
// databases in a real engine: a database file of the embedded engine, or a
// database of the throwaway cluster. The run's data sources are written once
// (the driver manager keeps what it read): QKESMO_F and QSIGLAPP_F (files),
// QKESMO_S and QSIGLAPP_S (cluster), the ERP user and password in the company
// source's entry, where the installation keeps them; ADHOC_F and ADHOC_S for
// the accounting ERP, whose database the connection names. The ERP's tables are
// made with the columns the transfer reads, declared text or number as the
// ERP declares them, and filled row by row with bound values (NULL where a row
// leaves a column out).
#include <string>
#include <vector>

#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/transfer/sigla_tables.hpp"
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
            {"UID", testsupport::ClusterServer::kRole}, {"PWD", testsupport::ClusterServer::kPassword}};
        auto with = [](std::vector<std::pair<std::string, std::string>> keys,
                       const std::vector<std::pair<std::string, std::string>>& more) {
            keys.insert(keys.end(), more.begin(), more.end());
            return keys;
        };
        ini.add("QKESMO_F", with({{"Driver", "FileEngine"}, {"Database", (dir / "kesmo.db").string()}}, credentials));
        ini.add("QSIGLAPP_F", {{"Driver", "FileEngine"}, {"Database", (dir / "siglapp.db").string()}});
        ini.add("ADHOC_F", with({{"Driver", "FileEngine"}, {"Database", (dir / "altro.db").string()}}, credentials));
        testsupport::ClusterServer& cluster = testsupport::ClusterServer::instance();
        if (cluster.ok() && cluster.createDatabase("kesmo") && cluster.createDatabase("siglapp") && cluster.createDatabase("adhoc")) {
            ini.add("ADHOC_S", with(cluster.source("postgres"), credentials));
            ini.add("QKESMO_S", with(cluster.source("kesmo"), credentials));
            ini.add("QSIGLAPP_S", cluster.source("siglapp"));
        }
        ini.install();
    }
    static Sources& instance() {
        static Sources s;
        return s;
    }
    testsupport::TempDir dir;
};

using siglatest::SourceRow;

class TransferTest : public KesmoTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        Sources::instance();
        if (GetParam() == Engine::File) {
            QUIVO_REQUIRE_TOOL(testsupport::fileDriverPresent(), "the embedded engine's ODBC driver is not installed");
        } else {
            testsupport::ClusterServer& cluster = testsupport::ClusterServer::instance();
            QUIVO_REQUIRE_TOOL(cluster.ok(), cluster.why());
        }
        const std::string tail = GetParam() == Engine::File ? "_F" : "_S";
        setPublic("sys_siglaDsn", "QKESMO" + tail);
        setPublic("sys_siglaComDsn", "QSIGLAPP" + tail);
        ASSERT_TRUE(company_.connectDsn("QKESMO" + tail, testsupport::ClusterServer::kRole,
                                        testsupport::ClusterServer::kPassword))
            << company_.error();
        ASSERT_TRUE(common_.connectDsn("QSIGLAPP" + tail, testsupport::ClusterServer::kRole,
                                       testsupport::ClusterServer::kPassword))
            << common_.error();
        const std::string made = siglatest::createSourceTables(company_, common_);
        ASSERT_TRUE(made.empty()) << made;
        for (const char* t : {"Q_ORDINI", "Q_RIORD", "Q_CLIENT"}) makeTable(t);
    }
    void source(const std::string& table, const std::vector<SourceRow>& rows) {
        const std::string error = siglatest::insertRows(table == "CPG" ? common_ : company_, table, rows);
        ASSERT_TRUE(error.empty()) << error;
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
