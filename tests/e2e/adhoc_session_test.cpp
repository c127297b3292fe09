// Sessions of the real program through the screens that reach the accounting
// ERP, each from its entry of "~Kesmo S.p.a.": in "~Generale" the article
// export (season S26 chosen first, the result browsed), the order export,
// the viewer of the test company's articles (left back to the menu) and the
// duplication of an article in the ERP's own files; in "~Contabilita'" the
// warehouse transfer file, saved where the dialog proposes it. The ERP's
// database is a file of the embedded engine behind the installation's data
// source.
#include "customers/kesmo/transfer/adhoc_export.hpp"
#include "platform/devices/odbc_session.hpp"
#include "e2e/session.hpp"
#include "support/books_check.hpp"
#include "support/odbc_sources.hpp"

using namespace e2e;
using base::Value;

namespace {

using kesmo::transfer::articleColumns;
using kesmo::transfer::quoteColumns;

class AdhocSession : public SessionTest {
protected:
    // A box of the form titled `title` carries the form's title: a second
    // window of that title, given the keyboard (the newest, made last).
    bool boxOver(const std::string& title) {
        return eventually([&] {
            const std::vector<std::string> ids = windows(title);
            return ids.size() >= 2 && screen_->focus(ids.back());
        }, 40s);
    }
    bool boxGone(const std::string& title) {
        return eventually([&] { return windows(title).size() <= 1; }, 40s);
    }
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("KS_STAG", {{"COD", Value("S26")}, {"DESCRIZ", Value("Primavera/Estate")}});
            appendRow("KS_TAB_C", {{"STAG", Value("S26")}, {"TES_COD", Value("LIN1")}, {"COL_COD", Value("BL")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("GIA0001LIN1BL")}, {"STAG", Value("S26")},
                                   {"DESCRIZ", Value("Giacca lino")}, {"DESCRI2", Value("blu")},
                                   {"CATEGOR", Value("7")}, {"PESO", Value(0.8)}});
            appendRow("Q_ORDINI", {{"ANNOORD", Value("2026")}, {"ORDINE", Value("000042")}, {"STAG", Value("S26")},
                                   {"SGL_ORD", Value("2026-MP1-000042")}, {"CODICE", Value("C0000001")},
                                   {"COD_VAL", Value("USD")}});
            appendRow("Q_RIORD", {{"ANNOORD", Value("2026")}, {"ORDINE", Value("000042")}, {"ITEM", Value(1)},
                                  {"TIPOREG", Value("A")}, {"COD_ART", Value("GIA0001LIN1BL")},
                                  {"QTAT01", Value(4)}, {"PREZZO", Value(120.5)}});
            appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2009")}, {"NUM_MAG", Value("000001")},
                                   {"DAT_MAG", Value(base::Date::fromYmd(2009, 1, 1))}, {"COD_VEN", Value("SA")},
                                   {"QUANTIT", Value(-1)}, {"COD_ART", Value("GIA0001LIN1BL")}, {"STAG", Value("S26")},
                                   {"NMAG", Value("00")}});
            // The article's stock, as the movement's posting sums it.
            indexTables();
            testsupport::settleStock();
            // The ERP's own files of its test company.
            fs::create_directories("MMM/IMPORT");
            ASSERT_TRUE(table::create("MMM/ART_ICOL", {{"arcodart", 'C', 20, 0}, {"ardesart", 'C', 40, 0},
                                                        {"arunmis1", 'C', 3, 0}, {"armoltip", 'N', 8, 3},
                                                        {"argrumer", 'C', 5, 0}}));
            ASSERT_TRUE(table::create("MMM/LIN_GUE", {{"lgnomarc", 'C', 2, 0}, {"lgcodice", 'C', 20, 0},
                                                       {"lgcodlin", 'C', 3, 0}, {"lgdescod", 'C', 40, 0}}));
            ASSERT_EQ(table::use("MMM/ART_ICOL", table::OpenMode::Exclusive), table::OpenResult::Ok);
            ASSERT_TRUE(table::current()->createTag("K1", "arcodart"));
            table::closeAll();
            ASSERT_EQ(table::use("MMM/LIN_GUE", table::OpenMode::Exclusive), table::OpenResult::Ok);
            ASSERT_TRUE(table::current()->createTag("K1", "lgnomarc+lgcodice"));
            table::closeAll();
            appendRow("MMM/ART_ICOL", {{"arcodart", Value("SRC")}, {"ardesart", Value("Sorgente")},
                                       {"armoltip", Value(2.5)}, {"argrumer", Value("P26")}});
            appendRow("MMM/LIN_GUE", {{"lgnomarc", Value("AR")}, {"lgcodice", Value("SRC")}, {"lgcodlin", Value("ING")},
                                      {"lgdescod", Value("Source text")}});
        });
        // The installation's data source of the ERP, its database a file.
        testsupport::OdbcIni ini(odbc_.path());
        ini.add("VEST", {{"Driver", "FileEngine"}, {"Database", (odbc_ / "vest.db").string()}, {"UID", "sa"},
                         {"PWD", "Adh-pw{1}"}});
        ini.install();
        ASSERT_TRUE(erp_.connectDsn("VEST", "", "", {{"DATABASE", database()}})) << erp_.error();
        auto make = [&](const std::string& name, const std::vector<std::string>& columns) {
            std::string def;
            for (const std::string& c : columns) def += (def.empty() ? "" : ", ") + c + " VARCHAR(100)";
            ASSERT_GE(erp_.execute("CREATE TABLE " + name + " (" + def + ")"), 0) << erp_.error();
        };
        make("PROVAPRE_VART", articleColumns());
        make("PROVAPRE_VENT", quoteColumns());
    }
    // The database the connection names (sys_adhocDb "AHR_65"), in the data
    // folder where the program runs.
    std::string database() const { return (data_.path() / "AHR_65").string(); }
    std::vector<std::string> remote(const std::string& sql) {
        std::vector<std::string> out;
        EXPECT_TRUE(erp_.query(sql, [&](const devices::OdbcRow& r) {
            std::string line;
            for (std::size_t i = 0; i < r.size(); ++i) line += (i ? "|" : "") + r.at(i).value_or("~");
            out.push_back(line);
            return true;
        })) << erp_.error();
        return out;
    }
    // Kesmo S.p.a. > `letter` > its entry `n` (0 the first).
    void entry(const std::string& letter, int n) {
        std::vector<std::string> k{letter};
        k.insert(k.end(), static_cast<std::size_t>(n), "Down");
        k.push_back("Return");
        choose("k", k);
    }
    testsupport::TempDir odbc_;
    devices::OdbcSession erp_;
};

} // namespace

TEST_F(AdhocSession, TheAccountingErpsScreensFromTheirMenu) {
    QUIVO_REQUIRE_TOOL(testsupport::fileDriverPresent(), "the embedded engine's ODBC driver is not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_adhoc.log", {"ODBCINI=" + (odbc_ / "odbc.ini").string(), "ODBCSYSINI=" + odbc_.str()});
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Articles -> AdHoc: the season first, then the form, the confirmation
    // (Cancel preselected), the result browsed, the closing message.
    entry("g", 5);
    ASSERT_TRUE(seasonThen("S26 - Straf\\. Articoli QUIVO -> AdHoc")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_articles_form.png");
    std::string before = picture();
    keys({"Next"});
    ASSERT_TRUE(changedFrom(before));
    screenshot("e2e_adhoc_articles_confirm.png");
    keys({"Tab", "space"});
    ASSERT_TRUE(window("DBEDIT", 60s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_articles_browse.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("DBEDIT", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_articles_done.png");
    keys({"Return"});
    ASSERT_TRUE(gone("S26 - Straf\\. Articoli QUIVO -> AdHoc", 40s)) << titles();

    // Orders -> AdHoc quotes.
    entry("g", 4);
    ASSERT_TRUE(window("S26R2 - Trasferimento Quivo -> AdHoc Preventivi", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_quotes_form.png");
    before = picture();
    keys({"Next"});
    ASSERT_TRUE(changedFrom(before));
    keys({"Tab", "space"});
    ASSERT_TRUE(settled(60s));
    screenshot("e2e_adhoc_quotes_done.png");
    keys({"Return"});
    ASSERT_TRUE(gone("S26R2 - Trasferimento Quivo -> AdHoc Preventivi", 40s)) << titles();

    // The viewer: Yes, the browse, Esc back to the menu (the program goes on).
    entry("g", 6);
    ASSERT_TRUE(window("Visualizza File Vestrel \\.\\. Sigla e Adhoc", 40s)) << titles();
    ASSERT_TRUE(boxOver("Visualizza File Vestrel \\.\\. Sigla e Adhoc")) << titles();
    keys({"Return"});
    ASSERT_TRUE(boxGone("Visualizza File Vestrel \\.\\. Sigla e Adhoc")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_viewer.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Visualizza File Vestrel \\.\\. Sigla e Adhoc", 40s)) << titles();

    // The duplication of SRC onto the new article NEW, then a blank pair.
    entry("g", 7);
    ASSERT_TRUE(window("Duplica dati aggiuntivi Articoli Adhoc", 40s)) << titles();
    ASSERT_TRUE(boxOver("Duplica dati aggiuntivi Articoli Adhoc")) << titles();
    keys({"Return"});   // Yes to "Duplica ?"
    ASSERT_TRUE(boxGone("Duplica dati aggiuntivi Articoli Adhoc")) << titles();
    ASSERT_TRUE(settled());
    type("SRC");
    keys({"Down"});
    type("NEW");
    screenshot("e2e_adhoc_duplicate_form.png");
    keys({"Next"});
    ASSERT_TRUE(boxOver("Duplica dati aggiuntivi Articoli Adhoc")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_duplicate_done.png");
    keys({"Return"});
    ASSERT_TRUE(boxGone("Duplica dati aggiuntivi Articoli Adhoc")) << titles();
    ASSERT_TRUE(settled());
    keys({"Next"});
    ASSERT_TRUE(gone("Duplica dati aggiuntivi Articoli Adhoc", 40s)) << titles();

    // Contabilita' > the warehouse transfer file, saved where proposed.
    entry("c", 0);
    ASSERT_TRUE(window("Esportazione Mov\\. Magazzino", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_mag_form.png");
    keys({"Next"});
    ASSERT_TRUE(window("Salva file", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_mag_save.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Salva file", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_adhoc_mag_done.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Esportazione Mov\\. Magazzino", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(remote("SELECT PACODART, PADESCRI, PACODSTA, PAGRUMER, PACATOMO FROM PROVAPRE_VART"),
              std::vector<std::string>{"GIA0001LIN1|Giacca lino blu|S26|P26|00007"});
    EXPECT_EQ(remote("SELECT PVNUMERO, PVCLIENT, PVCODVAL, PV__QTA1 FROM PROVAPRE_VENT"),
              std::vector<std::string>{"202600042|C0000001|  2|4.000"});
    EXPECT_EQ(fieldOfRecords(data_.path() / "MMM" / "ART_ICOL.DBF", "ARCODART"),
              (std::vector<std::string>{base::Padr("SRC", 20), base::Padr("NEW", 20)}));
    EXPECT_EQ(fieldOfRecords(data_.path() / "MMM" / "LIN_GUE.DBF", "LGCODICE"),
              (std::vector<std::string>{base::Padr("SRC", 20), base::Padr("NEW", 20)}));
    const std::string file = testsupport::readFile(data_.path() / "MMM" / "IMPORT" / "Mag20090101.txt");
    EXPECT_EQ(file.size(), 335u);
    EXPECT_EQ(file.substr(0, 17), "200901012009SCX01");
    EXPECT_EQ(fieldOfRecords(data_.path() / "Q_MOVMAG.DBF", "F_EXP"), std::vector<std::string>{"X"});
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
