// The ODBC session against real engines through the driver manager: a
// single-file database and a server on a Unix socket reached by data-source
// name with a user and a password that needs quoting, the columns' declared
// types and NULLs, parameters bound (never spliced), NULL parameters, a
// transaction taken back, and a data source that is not there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <tuple>

#include "platform/base/numbers.hpp"
#include "platform/devices/odbc_session.hpp"
#include "support/odbc_sources.hpp"
#include "support/required_tool.hpp"
#include "support/temp_dir.hpp"

namespace {

using devices::OdbcKind;
using devices::OdbcRow;
using devices::OdbcSession;

enum class Engine { File, Server };

// The run's two data sources: PROVA_FILE a database file, PROVA_SERVER a
// database of the cluster (when it could start).
struct Sources {
    Sources() {
        testsupport::OdbcIni ini(dir.path());
        ini.add("PROVA_FILE", {{"Driver", "FileEngine"}, {"Database", (dir / "prova.db").string()}});
        testsupport::ClusterServer& cluster = testsupport::ClusterServer::instance();
        if (cluster.ok() && cluster.createDatabase("prova")) ini.add("PROVA_SERVER", cluster.source("prova"));
        ini.install();
    }
    testsupport::TempDir dir;
};

class OdbcSessionTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        static Sources sources;
        if (GetParam() == Engine::File) {
            QUIVO_REQUIRE_TOOL(testsupport::fileDriverPresent(), "the embedded engine's ODBC driver is not installed");
        } else {
            testsupport::ClusterServer& cluster = testsupport::ClusterServer::instance();
            QUIVO_REQUIRE_TOOL(cluster.ok(), cluster.why());
        }
        ASSERT_TRUE(connect(s_)) << s_.error();
        s_.execute("DROP TABLE IF EXISTS art");
        ASSERT_EQ(s_.execute("CREATE TABLE art (cod VARCHAR(10), descr VARCHAR(30), qta NUMERIC(13,2), pezzi INTEGER, "
                             "dat DATE)"),
                  0)
            << s_.error();
    }
    bool connect(OdbcSession& s) {
        return s.connectDsn(GetParam() == Engine::File ? "PROVA_FILE" : "PROVA_SERVER", testsupport::ClusterServer::kRole, testsupport::ClusterServer::kPassword);
    }
    std::vector<std::string> codes(const std::string& where, const std::vector<std::string>& params) {
        std::vector<std::string> out;
        EXPECT_TRUE(s_.query("SELECT cod FROM art " + where + " ORDER BY cod", params, [&](const OdbcRow& r) {
            out.push_back(r.text("COD"));
            return true;
        })) << s_.error();
        return out;
    }

    OdbcSession s_;
};

TEST_P(OdbcSessionTest, ColumnsTellTheirTypesAndNullsApartFromBlanks) {
    ASSERT_EQ(s_.execute("INSERT INTO art VALUES (?, ?, ?, ?, ?)", {"A1", std::nullopt, "7", "3", std::nullopt}), 1)
        << s_.error();
    ASSERT_EQ(s_.execute("INSERT INTO art VALUES ('A2', '', 1234.5, NULL, '2026-03-01')"), 1) << s_.error();
    std::vector<std::vector<std::optional<std::string>>> rows;
    ASSERT_TRUE(s_.query("SELECT cod, descr, qta, pezzi, dat FROM art ORDER BY cod", [&](const OdbcRow& r) {
        rows.push_back(r.values);
        return true;
    })) << s_.error();
    const std::vector<devices::OdbcColumn>& c = s_.columns();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].name, "COD");
    EXPECT_EQ(c[0].kind, OdbcKind::Text);
    EXPECT_EQ(c[1].kind, OdbcKind::Text);
    EXPECT_EQ(c[2].kind, OdbcKind::Number);
    EXPECT_EQ(c[3].kind, OdbcKind::Number);
    EXPECT_EQ(c[4].kind, OdbcKind::Date);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0][1].has_value());       // NULL
    EXPECT_EQ(rows[1][1], std::string());        // blank, not NULL
    EXPECT_FALSE(rows[0][4].has_value());
    EXPECT_FALSE(rows[1][3].has_value());
    ASSERT_TRUE(rows[0][2].has_value());
    EXPECT_EQ(base::Val(*rows[0][2]), 7.0);
    EXPECT_EQ(base::Val(*rows[1][2]), 1234.5);
}

TEST_P(OdbcSessionTest, ParametersAreBoundNeverSplicedIntoTheStatement) {
    ASSERT_EQ(s_.execute("INSERT INTO art (cod) VALUES ('A1'), ('B''2')"), 2) << s_.error();
    EXPECT_EQ(codes("WHERE cod = ?", {"A1' OR '1'='1"}), std::vector<std::string>{});
    EXPECT_EQ(codes("WHERE cod = ?", {"B'2"}), std::vector<std::string>{"B'2"});
    EXPECT_EQ(codes("", {}), (std::vector<std::string>{"A1", "B'2"}));
}

TEST_P(OdbcSessionTest, AutoCommitOffGathersStatementsUntilCommitOrRollback) {
    ASSERT_TRUE(s_.setProperty(OdbcSession::kAutoCommit, false)) << s_.error();
    ASSERT_EQ(s_.execute("INSERT INTO art (cod) VALUES ('T1')"), 1);
    ASSERT_TRUE(s_.rollback()) << s_.error();
    ASSERT_EQ(s_.execute("INSERT INTO art (cod) VALUES ('T2')"), 1);
    ASSERT_TRUE(s_.commit()) << s_.error();
    ASSERT_TRUE(s_.setProperty(OdbcSession::kAutoCommit, true));
    OdbcSession other;
    ASSERT_TRUE(connect(other)) << other.error();
    int seen = 0;
    ASSERT_TRUE(other.query("SELECT cod FROM art", [&](const OdbcRow& r) {
        EXPECT_EQ(r.text("cod"), "T2");
        ++seen;
        return true;
    }));
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(s_.setProperty(12345, true));
    EXPECT_EQ(s_.execute("INSERT INTO nessuna VALUES (1)"), -1);
    EXPECT_FALSE(s_.error().empty());
}

TEST_P(OdbcSessionTest, AMissingDataSourceIsNotConnectedAndItsErrorNamesNoPassword) {
    OdbcSession s;
    EXPECT_FALSE(s.connectDsn("NESSUNA", "utente", "Segreto-99"));
    EXPECT_FALSE(s.isConnected());
    EXPECT_FALSE(s.error().empty());
    EXPECT_EQ(s.error().find("Segreto-99"), std::string::npos);
    EXPECT_FALSE(s.query("SELECT 1", [](const OdbcRow&) { return true; }));
}

// A text past the session's bound is never read whole: its row comes marked
// with the column, holding the bound's first bytes; the rows around it come
// whole. On the file engine, a value of 300 MB is refused at once (one call of
// the driver, not 300 MB gathered in pieces).
TEST_P(OdbcSessionTest, ATextPastTheBoundMarksItsRowAtOnce) {
    s_.execute("DROP TABLE IF EXISTS note");
    ASSERT_EQ(s_.execute("CREATE TABLE note (id INTEGER, testo TEXT)"), 0) << s_.error();
    ASSERT_EQ(s_.execute("INSERT INTO note VALUES (1, 'breve'), (2, ?), (3, 'ancora breve')", {std::string(40, 'x')}), 3)
        << s_.error();
    const auto read = [&] {
        std::vector<std::tuple<std::string, std::size_t, std::string>> rows;
        EXPECT_TRUE(s_.query("SELECT id, testo FROM note ORDER BY id", [&](const OdbcRow& r) {
            rows.emplace_back(r.text("ID"), r.text("TESTO").size(), r.overlong);
            return true;
        })) << s_.error();
        return rows;
    };
    using Rows = std::vector<std::tuple<std::string, std::size_t, std::string>>;
    EXPECT_EQ(read(), (Rows{{"1", 5, ""}, {"2", 40, ""}, {"3", 12, ""}}));
    s_.setTextBound(16);
    EXPECT_EQ(read(), (Rows{{"1", 5, ""}, {"2", 16, "TESTO"}, {"3", 12, ""}}));
    s_.setTextBound(0);
    EXPECT_EQ(s_.textBound(), OdbcSession::kTextBound);
    if (GetParam() != Engine::File) return;

    const std::size_t huge = 300u << 20;
    ASSERT_EQ(s_.execute("UPDATE note SET testo = replace(hex(zeroblob(" + std::to_string(huge / 2) + ")), '0', 'x') "
                         "WHERE id = 2"),
              1)
        << s_.error();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(read(), (Rows{{"1", 5, ""}, {"2", OdbcSession::kTextBound, "TESTO"}, {"3", 12, ""}}));
    std::printf("a row of %zu MB refused in %.0f ms\n", huge >> 20,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    s_.execute("DROP TABLE note");
}

INSTANTIATE_TEST_SUITE_P(Engines, OdbcSessionTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) { return info.param == Engine::File ? "File" : "Server"; });

TEST(OdbcQuote, ValuesWithSeparatorsGoInBracesWithClosingBracesDoubled) {
    EXPECT_EQ(devices::odbcQuote("plain"), "plain");
    EXPECT_EQ(devices::odbcQuote("a;b"), "{a;b}");
    EXPECT_EQ(devices::odbcQuote("x}y{"), "{x}}y{}");
    EXPECT_EQ(devices::odbcQuote(" lead"), "{ lead}");
}

} // namespace
