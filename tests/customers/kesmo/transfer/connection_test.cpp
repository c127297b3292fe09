// The connections by setting: the order ERP's data source with the
// installation's user and password, and the accounting ERP's with its
// database named by the connection (not by the data source's entry).
#include "customers/kesmo/transfer/connection.hpp"
#include "transfer_fixture.hpp"

using namespace transfertest;

namespace {

class ConnectionTest : public TransferTest {};

TEST_P(ConnectionTest, TheAccountingErpOpensTheDatabaseItsSettingNames) {
    const bool file = GetParam() == Engine::File;
    setPublic("sys_adhocDsn", file ? "ADHOC_F" : "ADHOC_S");
    setPublic("sys_adhocDb", file ? (Sources::instance().dir / "adhoc.db").string() : std::string("adhoc"));
    devices::OdbcSession s;
    ASSERT_TRUE(kesmo::transfer::openAdhoc(s)) << s.error();
    ASSERT_EQ(s.execute("CREATE TABLE provapre_vart (cod VARCHAR(20))"), 0) << s.error();
    s.disconnect();
    // The table is in the database the setting named, not in the entry's.
    devices::OdbcSession other;
    ASSERT_TRUE(other.connectDsn(file ? "ADHOC_F" : "ADHOC_S", testsupport::ClusterServer::kRole,
                                 testsupport::ClusterServer::kPassword))
        << other.error();
    EXPECT_FALSE(other.query("SELECT cod FROM provapre_vart", [](const devices::OdbcRow&) { return true; }));
    ASSERT_TRUE(kesmo::transfer::openAdhoc(s)) << s.error();
    EXPECT_TRUE(s.query("SELECT cod FROM provapre_vart", [](const devices::OdbcRow&) { return true; })) << s.error();
    EXPECT_EQ(s.execute("DROP TABLE provapre_vart"), 0) << s.error();
}

TEST_P(ConnectionTest, TheOrderErpConnectsWithTheInstallationsCredentialsAndNotWithout) {
    devices::OdbcSession s;
    ASSERT_TRUE(kesmo::transfer::openSigla(s, kesmo::transfer::siglaCompanySource())) << s.error();
    if (GetParam() == Engine::Server) {
        // The cluster checks the password: a data source whose entry holds none does not connect.
        devices::OdbcSession bare;
        EXPECT_FALSE(bare.connectDsn(kesmo::transfer::siglaCompanySource(), testsupport::ClusterServer::kRole));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, ::testing::Values(Engine::File, Engine::Server), engineName);

} // namespace
