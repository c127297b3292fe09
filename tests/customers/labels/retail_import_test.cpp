// The retail job list from an order of the outside ERP: the season code, the
// raised quantities and the ERP's numbers as tables; the order summed by
// article, size run and size; and whole imports from the import's form
// against a database file of the embedded engine and a database of the
// throwaway cluster, through the driver manager: the lining from the
// season's technical sheets, only documents of type "OR" of the season, the
// tables loaded once per job form, a failing query keeping the old list, a
// server that cannot be reached, and no password in any message.
#include <algorithm>

#include "customers/labels/retail_import.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/event/codes.hpp"
#include "retail_fixture.hpp"
#include "support/odbc_sources.hpp"
#include "support/required_tool.hpp"
#include "support/temp_dir.hpp"

using base::Value;
using window::Answer;

TEST(RetailImportRules, SeasonQuantitiesAndNumbers) {
    EXPECT_EQ(labels::adhocSeasonCode("W26"), "A26");
    EXPECT_EQ(labels::adhocSeasonCode("S26"), "S26");
    EXPECT_EQ(labels::adhocSeasonCode("X07"), "S07");
    struct Raise {
        double quantity, percent;
        int labels;
    };
    for (const Raise& r : {Raise{5, 10, 6}, {10, 10, 12}, {20, 10, 23}, {7, 0, 7}, {1, 10, 2}, {100, 25, 126}})
        EXPECT_EQ(labels::raisedQuantity(r.quantity, r.percent), r.labels) << r.quantity << " at " << r.percent;
    const std::string a = "12", b = " 7.50 ", c = "abc", d = "12abc", e = "", f = "-3";
    EXPECT_EQ(labels::erpNumber(&a), 12);
    EXPECT_EQ(labels::erpNumber(&b), 7.5);
    EXPECT_EQ(labels::erpNumber(&c), 0);
    EXPECT_EQ(labels::erpNumber(&d), 0);
    EXPECT_EQ(labels::erpNumber(&e), 0);
    EXPECT_EQ(labels::erpNumber(&f), -3);
    EXPECT_EQ(labels::erpNumber(nullptr), 0) << "NULL";
}

TEST(RetailImportRules, AnOrderSummedBySize) {
    using namespace labels;
    const std::vector<SizeRun> runs{{"STP", {"36", "38", "40"}}, {"TU ", {"TU"}}};
    const std::vector<ArticleLining> linings{{"GIACCA C1  A", "F01"}, {"GIACCA C1  B", "F02"}};
    const std::vector<OrderRow> rows{{1, "GIACCA C1  A"}, {2, "GIACCA C1  B"}, {3, "GONNA  C1  "},
                                     {4, "BORSA  C3  "}, {5, "CAPPOT C2  "}, {6, "CINTA  C1  "}};
    std::vector<SizeQuantities> q(5);
    q[0] = {1, "STP", {5, 10}};
    q[1] = {2, "STP", {5, 0, 0, 4}}; // position 4 has no label in the run: blank size
    q[2] = {3, "TU", {2}};
    q[3] = {1, "TU", {99}};          // a second row for order row 1: never read
    q[4] = {6, "XYZ", {0, 3}};       // a size run not known
    const OrderSummary s = summarizeOrder(rows, q, runs, linings);
    // Rows 1 and 2 share their first 11 characters: one entry at 36, with
    // the lining of row 1; row 2's own size takes row 2's lining. Sorted by
    // key, the blank size first.
    EXPECT_EQ(s.entries, (std::vector<ImportEntry>{{"GIACCA C1  STP    ", "F02", 4},
                                                   {"GIACCA C1  STP36  ", "F01", 10},
                                                   {"GIACCA C1  STP38  ", "F01", 10},
                                                   {"GONNA  C1  TU TU  ", "", 2}}));
    EXPECT_EQ(s.unknownRuns, (std::vector<std::string>{"Riga n. 6 (XYZ)"}));
}

namespace {

enum class Engine { File, Server };

// The run's data sources, written once (the driver manager keeps what it
// read): the ERP's database as a file (VEST_F) and in the cluster (VEST_S),
// with the user and password in the entry as an installation keeps them; and
// a source whose server is not there (VEST_DOWN).
struct Sources {
    Sources() {
        testsupport::OdbcIni ini(dir.path());
        const std::vector<std::pair<std::string, std::string>> credentials = {
            {"UID", testsupport::ClusterServer::kRole}, {"PWD", testsupport::ClusterServer::kPassword}};
        auto with = [&](std::vector<std::pair<std::string, std::string>> keys) {
            keys.insert(keys.end(), credentials.begin(), credentials.end());
            return keys;
        };
        ini.add("VEST_F", with({{"Driver", "FileEngine"}, {"Database", (dir / "ahr.db").string()}}));
        ini.add("VEST_DOWN", with({{"Driver", "ServerEngine"},
                                   {"Servername", (dir / "no-server").string()},
                                   {"Port", "5432"},
                                   {"Database", "ahr"}}));
        testsupport::ClusterServer& cluster = testsupport::ClusterServer::instance();
        if (cluster.ok() && cluster.createDatabase("ahr")) ini.add("VEST_S", with(cluster.source("ahr")));
        ini.install();
    }
    static Sources& instance() {
        static Sources s;
        return s;
    }
    testsupport::TempDir dir;
};

} // namespace

class RetailImportTest : public RetailTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        RetailTest::SetUp();
        Sources& src = Sources::instance();
        const bool file = GetParam() == Engine::File;
        if (file) {
            QUIVO_REQUIRE_TOOL(testsupport::fileDriverPresent(), "the embedded engine's ODBC driver is not installed");
        } else {
            QUIVO_REQUIRE_TOOL(testsupport::ClusterServer::instance().ok(), testsupport::ClusterServer::instance().why());
        }
        setPublic("sys_adhocDsn", file ? "VEST_F" : "VEST_S");
        setPublic("sys_adhocDb", file ? (src.dir / "ahr.db").string() : std::string("ahr"));
        ASSERT_TRUE(erp_.connectDsn(file ? "VEST_F" : "VEST_S", testsupport::ClusterServer::kRole,
                                    testsupport::ClusterServer::kPassword,
                                    {{"DATABASE", file ? (src.dir / "ahr.db").string() : std::string("ahr")}}))
            << erp_.error();
        std::string qty = "QTSERIAL VARCHAR(10), QTROWNUM INTEGER, QTCODNUM VARCHAR(3)";
        for (int n = 1; n <= 9; ++n) // no QTQTAT10; QTQTAT03 is text
            qty += std::string(", QTQTAT0") + std::to_string(n) + (n == 3 ? " VARCHAR(10)" : " NUMERIC(12,3)");
        std::string runs = "NUCODNUM VARCHAR(3)";
        for (int n = 1; n <= 10; ++n) runs += std::string(", NUNUME") + (n < 10 ? "0" : "") + std::to_string(n) + " VARCHAR(4)";
        const std::vector<std::pair<std::string, std::string>> tables = {
            {"ZUP01TCNUMERA", runs},
            {"ZUP01TCSCHMAS", "STSERIAL VARCHAR(10), STCODART VARCHAR(20), STSTAGIO VARCHAR(3)"},
            {"ZUP01TCSCHTEC", "STSERIAL VARCHAR(10), STARTICO VARCHAR(20)"},
            {"ZUP01DOC_MAST", "MVSERIAL VARCHAR(10), MVTIPDOC VARCHAR(2), MVSTAGIO VARCHAR(3), MVNUMDOC INTEGER"},
            {"ZUP01DOC_DETT", "MVSERIAL VARCHAR(10), CPROWNUM INTEGER, MVCODART VARCHAR(20), MVTIPRIG VARCHAR(1)"},
            {"ZUP01TCDOCTAG", qty},
        };
        for (const auto& [t, cols] : tables) {
            erp_.execute("DROP TABLE IF EXISTS " + t);
            ASSERT_GE(erp_.execute("CREATE TABLE " + t + " (" + cols + ")"), 0) << erp_.error();
        }
        insert("ZUP01TCNUMERA", {"STP", "36", "38", "40", "42", "44", "46", "48", "50", "52", "54"});
        insert("ZUP01TCNUMERA", {"TU", "TU", "", "", "", "", "", "", "", "", ""});
        // Technical sheets: GIACCA's names the lining F01 after a button; a
        // lining of another season (F99) is no lining of S26; a sheet of
        // another season is not read.
        insert("ZUP01TCSCHMAS", {"T1", "GIACCA C1  A", "S26"});
        insert("ZUP01TCSCHTEC", {"T1", "BOTTONE"});
        insert("ZUP01TCSCHTEC", {"T1", "F01"});
        insert("ZUP01TCSCHMAS", {"T2", "GONNA  C1  B", "S26"});
        insert("ZUP01TCSCHTEC", {"T2", "F99"});
        insert("ZUP01TCSCHMAS", {"T3", "GONNA  C1  B", "A26"});
        insert("ZUP01TCSCHTEC", {"T3", "F01"});
        // Order 15 of S26; number 15 is also a delivery note ("DT") and
        // number 16 an order of the winter season.
        insert("ZUP01DOC_MAST", {"DT15", "DT", "S26", "15"});
        insert("ZUP01DOC_MAST", {"OR15", "OR", "S26", "15"});
        insert("ZUP01DOC_MAST", {"OR16", "OR", "A26", "16"});
        insert("ZUP01DOC_DETT", {"OR15", "1", "GIACCA C1  A", "R"});
        insert("ZUP01DOC_DETT", {"OR15", "2", "NOTA", "D"});
        insert("ZUP01DOC_DETT", {"OR15", "3", "GIACCA C1  B", "R"});
        insert("ZUP01DOC_DETT", {"OR15", "4", "GONNA  C1  B", "R"});
        insert("ZUP01DOC_DETT", {"OR15", "5", "CAPPOT C2  ", "R"}); // no quantities
        insert("ZUP01DOC_DETT", {"DT15", "1", "BORSA  C9  ", "R"});
        //          serial  row  run    36   38    40     42
        quantities({"OR15", "1", "STP", "5", "10", "abc", "20"});
        quantities({"OR15", "3", "STP", "5", "", "", ""});
        quantities({"OR15", "4", "STP", "", "", "", "5"});
        quantities({"OR15", "2", "TU", "9", "", "", ""});
        quantities({"DT15", "1", "TU", "9", "", "", ""});
        makeTable("NV_ETI_F", {{{"STAG", text("S26")}, {"COD", text("F01")}},
                               {{"STAG", text("W26")}, {"COD", text("F99")}}});
    }
    void insert(const std::string& table, const std::vector<std::string>& values) {
        std::string marks;
        std::vector<std::optional<std::string>> params;
        for (const std::string& v : values) {
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(v);
        }
        ASSERT_GE(erp_.execute("INSERT INTO " + table + " VALUES (" + marks + ")", params), 0) << erp_.error();
    }
    // A row of quantities: serial, row, run and the first four sizes (""
    // NULL); the other sizes NULL.
    void quantities(const std::vector<std::string>& v) {
        std::vector<std::optional<std::string>> p{v[0], v[1], v[2]};
        for (std::size_t k = 3; k < 7; ++k) p.push_back(v[k].empty() ? std::nullopt : std::optional(v[k]));
        ASSERT_GE(erp_.execute("INSERT INTO ZUP01TCDOCTAG (QTSERIAL, QTROWNUM, QTCODNUM, QTQTAT01, QTQTAT02, "
                               "QTQTAT03, QTQTAT04) VALUES (?, ?, ?, ?, ?, ?, ?)",
                               p),
                  0)
            << erp_.error();
    }
    // The import as the job's button runs it, the job list held exclusively.
    bool import() {
        kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
        EXPECT_EQ(table::use("NV_ETI_R", table::OpenMode::Exclusive), table::OpenResult::Ok);
        const bool ok = labels::nv_etich_import();
        // No lock of the import left on the list, whose keys would do nothing.
        EXPECT_TRUE(table::area("NV_ETI_R")->lockList().empty());
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return ok;
    }
    void order(const std::string& number) {
        type(number);
        keys({event::K_PGDN});
    }
    std::vector<std::string> job() {
        return records("NV_ETI_R", {"MOD", "ETINV_C", "ETINV_F", "COD_NUM", "TAG", "QTA"});
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : hl.messageBoxes()) out.push_back(m.title + ": " + m.text);
        return out;
    }

    devices::OdbcSession erp_;
};

TEST_P(RetailImportTest, AnOrderWithItsExtraLabels) {
    makeTable("NV_ETI_R", {jobRow("VECCHIO", "C1", "", "STP", "38", 4)});
    declareJob(" ", " ", 10);
    order("16"); // an order of the winter season
    hl.answer(Answer::Ok);
    order("17"); // no such number
    hl.answer(Answer::Ok);
    order("15");
    hl.answer(Answer::Cancel); // the question: the list stays
    order("15");
    hl.answer(Answer::Ok);
    EXPECT_TRUE(import());
    EXPECT_EQ(hl.scripted(), 0u);
    // The boxes named after the routine show the form's title, as every
    // internal name does for the clerk.
    const std::string t = "S26 - Importazione Etichette: ";
    EXPECT_EQ(texts(), (std::vector<std::string>{t + "Documento non presente", t + "Documento non presente",
                                                 t + "Confermi l'importazione?", t + "Confermi l'importazione?"}));
    // Rows 1 and 3 share "GIACCA C1  ": 5 + 5 at 36; "abc" at 40 is 0; the
    // "TU" quantities of the descriptive row 2 and of the delivery note are
    // not the order's.
    EXPECT_EQ(job(), (std::vector<std::string>{"GIACCA|C1|F01|STP|36|12", "GIACCA|C1|F01|STP|38|12",
                                               "GIACCA|C1|F01|STP|42|23", "GONNA|C1||STP|42|6"}));
    EXPECT_EQ(macro::variable("nEtichUsed").number(), 53);
    EXPECT_TRUE(macro::variable("lArrayIMP").logical());

    // Another import while the job form stays open: the linings loaded the
    // first time are kept, so GONNA's new sheet is not seen; at 0 % the
    // quantities are as ordered.
    insert("ZUP01TCSCHMAS", {"T4", "GONNA  C1  B", "S26"});
    insert("ZUP01TCSCHTEC", {"T4", "F01"});
    macro::assignVariable("nAddImp", Value(0.0));
    order("15");
    hl.answer(Answer::Ok);
    EXPECT_TRUE(import());
    EXPECT_EQ(job(), (std::vector<std::string>{"GIACCA|C1|F01|STP|36|10", "GIACCA|C1|F01|STP|38|10",
                                               "GIACCA|C1|F01|STP|42|20", "GONNA|C1||STP|42|5"}));
}

TEST_P(RetailImportTest, AFailingQueryKeepsTheOldList) {
    makeTable("NV_ETI_R", {jobRow("VECCHIO", "C1", "", "STP", "38", 4)});
    declareJob();
    ASSERT_GE(erp_.execute("DROP TABLE ZUP01TCDOCTAG"), 0) << erp_.error();
    order("15");
    hl.answer(Answer::Ok); // confirmed
    hl.answer(Answer::Ok); // the failure
    keys({event::K_ESC});
    EXPECT_TRUE(import());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].text.find("Lettura dal database AdHoc Rev. non riuscita:"), 0u)
        << hl.messageBoxes()[1].text;
    EXPECT_NE(hl.messageBoxes()[1].text.find("La lista non e' stata cambiata."), std::string::npos);
    EXPECT_EQ(job(), (std::vector<std::string>{"VECCHIO|C1||STP|38|4"}));

    // The size runs cannot be read: no form, the list as it was.
    ASSERT_GE(erp_.execute("DROP TABLE ZUP01TCNUMERA"), 0) << erp_.error();
    declareJob();
    hl.answer(Answer::Ok);
    EXPECT_FALSE(import());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_FALSE(macro::variable("lArrayIMP").logical()) << "loaded again next time";
    EXPECT_EQ(job(), (std::vector<std::string>{"VECCHIO|C1||STP|38|4"}));
    for (const auto& m : hl.messageBoxes())
        EXPECT_EQ(m.text.find(testsupport::ClusterServer::kPassword), std::string::npos) << m.text;
}

TEST_P(RetailImportTest, TheServerCannotBeReached) {
    makeTable("NV_ETI_R", {jobRow("VECCHIO", "C1", "", "STP", "38", 4)});
    declareJob();
    setPublic("sys_adhocDsn", GetParam() == Engine::File ? "NO_SUCH_SOURCE" : "VEST_DOWN");
    hl.answer(Answer::Ok);
    EXPECT_FALSE(import());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Errore");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Database AdHoc Rev. non raggiungibile.");
    EXPECT_EQ(job(), (std::vector<std::string>{"VECCHIO|C1||STP|38|4"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailImportTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& i) {
                             return i.param == Engine::File ? "File" : "Server";
                         });
