// A session of the real program through the order transfer from the order
// ERP: "~Kesmo S.p.a." > "~Ordini e Disposizioni" > "~Trasferim. Sigla >>
// Quivo", its form with the start season offered, the confirmation, the run
// against the ERP's two database files reached through the driver manager
// (the data sources the installation keeps in its configuration), the
// closing message; the orders, rows, customers and articles found in the
// tables afterwards.
#include "customers/kesmo/transfer/sigla_tables.hpp"
#include "e2e/session.hpp"
#include "support/odbc_sources.hpp"

using namespace e2e;
using base::Value;

namespace {

// Fixture with both ends of a transfer prepared: the program's own tables, and two source
// databases reached by data source name. The test body only has to start the program and drive it.
class TransferSession : public SessionTest {
protected:
    // The assertions in here return from seed() alone, so the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The helpers that fill the source tables hand back
    // an error text, and an empty one means success.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_STAG", {{"COD", Value("W26")}, {"DESCRIZ", Value("Autunno/Inverno")}});
            // Maps the source article's controven to a category: CAPI on the ANAMAGA row below
            // must arrive as CAP in Q_ARTICO.
            appendRow("KS_CTRV", {{"CONTROVEN", Value("CAPI")}, {"CATEGOR", Value("CAP")}});
            // Drop 1 is also the key of the KS_TAG row below, whose labels 44 and 46 end the
            // external codes expected in Q_EAN13.
            appendRow("KS_LINEE", {{"STAG", Value("S26")}, {"COD", Value("P1")}, {"DROP", Value("1")}});
            appendRow("KS_TAG", {{"NAZ", Value("IT")}, {"DROP", Value("1")}, {"T01", Value("44")},
                                 {"T02", Value("46")}});
        });
        // The ERP's databases and the installation's data sources for them.
        testsupport::OdbcIni ini(odbc_.path());
        // The password holds braces, a semicolon and an equals sign on purpose: these have a
        // meaning of their own in an ODBC connection string, so pasting it in unquoted would break
        // the login.
        ini.add("QKESMO", {{"Driver", "FileEngine"}, {"Database", (odbc_ / "kesmo.db").string()}, {"UID", "sigla"},
                           {"PWD", "Sgl-pw{7}=x"}});
        ini.add("QSIGLAPP", {{"Driver", "FileEngine"}, {"Database", (odbc_ / "siglapp.db").string()}});
        // Has to come before the connections below, which know the databases only by these source
        // names.
        ini.install();
        devices::OdbcSession company, common;
        ASSERT_TRUE(company.connectDsn("QKESMO")) << company.error();
        ASSERT_TRUE(common.connectDsn("QSIGLAPP")) << common.error();
        std::string error = siglatest::createSourceTables(company, common);
        ASSERT_EQ(error, "");
        // Year character "M" is 2026: season S26 is "MP" and "MQ", W26 "MI" and "ML".
        error = siglatest::insertRows(
            company, "TESDOCUM",
            {{{"eserprotoc", "2026"}, {"tipoprotoc", "OC"}, {"numeprotoc", "0000042"}, {"numero", "0000001"},
              {"cli_for", "C000001"}, {"dataprotoc", "20251110"}, {"usr_codsta2", "MP1"}},
             {{"eserprotoc", "2026"}, {"tipoprotoc", "OC"}, {"numeprotoc", "0000043"}, {"numero", "0000002"},
              {"cli_for", "C000002"}, {"dataprotoc", "20251111"}, {"usr_codsta2", "LP1"}}});   // S25: not chosen
        ASSERT_EQ(error, "");
        // The numero field ties rows to their header: 0000001 is the order with protocol number
        // 0000042. The second order gets no rows, since it must not be transferred.
        error = siglatest::insertRows(company, "MOVIMAG",
                                      {{{"numero", "0000001"}, {"riga", "00000"}, {"articolo", "GIACCA1LIN1BL"},
                                        {"desarticol", "Giacca lino blu"}, {"eprlordo", "99.9"}}});
        ASSERT_EQ(error, "");
        // Quantities go by size position: 4 in the first (T01, size 44) and 2 in the second (T02,
        // size 46).
        error = siglatest::insertRows(
            company, "MOVITAG", {{{"numero", "0000001"}, {"riga", "00000"}, {"qnttag01", "4"}, {"qnttag02", "2"}}});
        ASSERT_EQ(error, "");
        error = siglatest::insertRows(company, "ANAMAGA",
                                      {{{"codice", "GIACCA1LIN1BL"}, {"descrizion", "Giacca lino blu"},
                                        {"controven", "CAPI"}, {"codiceiva", "22"}}});
        ASSERT_EQ(error, "");
        error = siglatest::insertRows(company, "CLIFO",
                                      {{{"codice", "C000001"}, {"ragionesoc", "Sartoria Verdi"},
                                        {"comune", "Como"}, {"cod_nazion", "000"}}});
        ASSERT_EQ(error, "");
    }
    // Holds both database files and odbc.ini, so it must outlive the program's run; as a fixture
    // member it lasts for the whole test.
    testsupport::TempDir odbc_;
};

} // namespace

TEST_F(TransferSession, TheOrderTransferFromItsMenu) {
    // Checked before seed(), whose own connections already need this driver.
    QUIVO_REQUIRE_TOOL(testsupport::fileDriverPresent(), "the embedded engine's ODBC driver is not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    // Points the program's driver manager at the seeded folder, in place of the data sources set
    // up on the machine.
    start("e2e_transfer.log", {"ODBCINI=" + (odbc_ / "odbc.ini").string(), "ODBCSYSINI=" + odbc_.str()});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    choose("k", {"o", "Return"});
    // Titles are matched as patterns, hence the escaped plus signs.
    ASSERT_TRUE(window("Trasferimento Ordini Sigla\\+\\+ -> Quivo", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_transfer_form.png");
    keys({"Next"});
    ASSERT_TRUE(window("Trasferimento ordini", 40s)) << titles();
    screenshot("e2e_transfer_confirm.png");
    keys({"Tab", "space"});   // OK, past the preselected Cancel
    // This title differs from the confirmation's only in its capital O. The longer wait covers the
    // transfer itself, which runs before the message appears.
    ASSERT_TRUE(window("Trasferimento Ordini", 60s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_transfer_done.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Trasferimento Ordini Sigla\\+\\+ -> Quivo", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    // Built from year, usr_codsta2 and the protocol number cut to six digits: 2026, MP1 and
    // 0000042 give 2026-MP1-000042. The single element also proves that the S25 order stayed out.
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_ORDINI.DBF", "SGL_ORD"), std::vector<std::string>{"2026-MP1-000042"});
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_ORDINI.DBF", "RAG_SOC"),
              std::vector<std::string>{base::Padr("Sartoria Verdi", 37)});
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_RIORD.DBF", "COD_ART"),
              std::vector<std::string>{base::Padr("GIACCA1LIN1BL", 20)});
    // The two sizes are summed into one row: 4 + 2 = 6, compared as the padded text of the numeric
    // field.
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_RIORD.DBF", "QUANTIT"), std::vector<std::string>{"      6.000"});
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_EAN13.DBF", "COD_EXT"),
              (std::vector<std::string>{base::Padr("S26-1-44", 20), base::Padr("S26-1-46", 20)}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_CLIENT.DBF", "RAG_SOC"),
              std::vector<std::string>{base::Padr("Sartoria Verdi", 37)});
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_ARTICO.DBF", "CATEGOR"), std::vector<std::string>{"CAP"});
    // A log left behind fails the test even when the tables came out right.
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
