// The exports to the accounting ERP from their menu keys, against its tables
// in both real engines: the article export and the order export (quotes and
// the articles of the orders) read back column by column in the order the
// export sets them; a failure half-way that leaves the old rows; and the
// rules of the rows (descriptions, currencies, quote numbers, season codes).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/transfer/adhoc_export.hpp"
#include "customers/kesmo/transfer/connection.hpp"
#include "platform/base/code_page.hpp"
#include "transfer_fixture.hpp"

using namespace transfertest;
using namespace kesmo::transfer;
using base::Value;

namespace {

class AdhocExportTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const bool file = GetParam() == Engine::File;
        setPublic("sys_adhocDsn", file ? "ADHOC_F" : "ADHOC_S");
        setPublic("sys_adhocDb", file ? (Sources::instance().dir / "adhoc.db").string() : std::string("adhoc"));
        ASSERT_TRUE(openAdhoc(adhoc_)) << adhoc_.error();
        kesmo::setCurrentSeason("S16");
    }
    // The ERP's database is the run's: the tables go with the test.
    void TearDown() override {
        for (const char* t : {"PROVAPRE_VART", "KESMOPRE_VART", "PROVAPRE_VENT", "KESMOPRE_VENT"})
            adhoc_.execute(std::string("DROP TABLE IF EXISTS ") + t);
        adhoc_.disconnect();
        TransferTest::TearDown();
    }
    // The table `name` with `columns` in that order: numbers and dates where
    // the ERP keeps them, `extra` added to its definition.
    void remoteTable(const std::string& name, const std::vector<std::string>& columns, const std::string& extra = {}) {
        adhoc_.execute("DROP TABLE IF EXISTS " + name);
        std::string def;
        for (const std::string& c : columns) {
            const bool date = c == "PV__DATA" || c == "PVDATEVA";
            const bool number = c == "PVNUMERO" || c == "PV__RIGA" || c.rfind("PV__QTA", 0) == 0 ||
                                c.rfind("PV_QTA", 0) == 0 || c == "PVPREZZO" || c.rfind("PVSCONT", 0) == 0 ||
                                c == "PVCAMBIO" || c == "PAMOLTIP" || c == "PAMOLINT" || c == "PAPESNET" ||
                                c == "PAPESLOR";
            def += (def.empty() ? "" : ", ") + c + (date ? " DATE" : number ? " NUMERIC(14,4)" : " VARCHAR(100)");
        }
        ASSERT_GE(adhoc_.execute("CREATE TABLE " + name + " (" + def + extra + ")"), 0) << adhoc_.error();
    }
    // A row of `name` holding `values` in `columns` ("A, B"), the others NULL.
    void remoteRow(const std::string& name, const std::string& columns, std::vector<std::optional<std::string>> values) {
        std::string marks;
        for (std::size_t i = 0; i < values.size(); ++i) marks += i ? ", ?" : "?";
        ASSERT_EQ(adhoc_.execute("INSERT INTO " + name + " (" + columns + ") VALUES (" + marks + ")", values), 1)
            << adhoc_.error();
    }
    // Every row of `name`, its `columns` joined by "|" in that order, numbers
    // as plain decimals, NULL as "~"; sorted.
    std::vector<std::string> remote(const std::string& name, const std::vector<std::string>& columns) {
        std::string list;
        for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + c;
        std::vector<std::string> out;
        EXPECT_TRUE(adhoc_.query("SELECT " + list + " FROM " + name, [&](const devices::OdbcRow& r) {
            std::string line;
            for (std::size_t i = 0; i < r.size(); ++i) {
                const std::optional<std::string>& v = r.at(i);
                line += (i ? "|" : "") + (!v                                        ? std::string("~")
                                          : r.column(i).kind == devices::OdbcKind::Number ? base::NumberText(base::Val(*v))
                                                                                          : *v);
            }
            out.push_back(line);
            return true;
        })) << adhoc_.error();
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs the program of dispatcher key `key` through the form: PgDn, OK to
    // the confirmation and to the closing message; `more` scripts what
    // follows the confirmation.
    void run(const std::string& key, std::initializer_list<int> more = {}) {
        keys({event::K_PGDN});
        keys(more);
        hl.answer(window::Answer::Ok);
        hl.answer(window::Answer::Ok);
        EXPECT_TRUE(kesmo::fpr_Kesmo(key, "CS"));
        table::closeAll();
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const window::MessageBoxRequest& b : hl.messageBoxes()) out.push_back(b.title + ": " + b.text);
        return out;
    }
    // The text of the last message box, its lines joined by "\n".
    std::string lastBox() const {
        return hl.messageBoxes().empty() ? std::string() : base::Strtran(hl.messageBoxes().back().text, "\r\n", "\n");
    }

    devices::OdbcSession adhoc_;
};

std::string pad(const std::string& s, int n) { return base::Padr(s, n); }
std::string utf8(const std::string& cp858) { return base::cp858ToUtf8(cp858); }

// "für" in the tables' code page.
const std::string kFuer = "f\x81r";

TEST_P(AdhocExportTest, TheSeasonsArticlesReplaceTheCompanysArticleTable) {
    makeTable("KS_CTRV", {{{"CONTROVEN", text("CAPI")}, {"COD_ADHOC", text("C0012")}}});
    makeTable("Q_ARTICO",
              {{{"COD_ART", text("PAN0002COT1NE")}, {"STAG", text("S16")}, {"DESCRIZ", text("Pantal\\cotone slim")},
                {"DESCRI2", text("nero")}, {"CODICEP", text("NONE")}},
               {{"COD_ART", text("GIA0001LIN1BL")}, {"STAG", text("S16")}, {"DESCRIZ", text("Giacca")},
                {"DESCRI2", text("lino")}, {"CODICEP", text("CAPI")}, {"CATEGOR", text("7")},
                {"COD_IVA", text("22")}, {"NOMENCL", text("62034231")}, {"DESL1_1", text("Linen jacket")},
                {"DESL1_2", text("blue")}, {"DESL2_1", text("Leinenjacke " + kFuer)}, {"DESL2_2", text("Herren")},
                {"PESO", Value(1.25)}},
               {{"COD_ART", text("CAM0003")}, {"STAG", text("S16")}},            // short code
               {{"COD_ART", text("GIA0001LIN1BLX")}, {"STAG", text("S16")}},     // 14 characters
               {{"COD_ART", text("GIA0009LIN1BL")}, {"STAG", text("W16")}},      // another season
               {{"COD_ART", text("ZZZ0004ABC1XX")}, {"STAG", text("S16")}}});
    remoteTable("PROVAPRE_VART", articleColumns());
    remoteTable("KESMOPRE_VART", articleColumns());
    remoteRow("PROVAPRE_VART", "PACODART", {"OLD"});
    remoteRow("KESMOPRE_VART", "PACODART", {"OTHER COMPANY"});

    run("art2adhoc", {event::K_ESC});   // Esc leaves the browse of the result
    EXPECT_EQ(lastBox(), "Esportazione Effettuata.");

    const std::vector<std::string> want = {
        "GIA0001LIN1|" + pad("Giacca lino", 40) + "| |LIN1BL|NDD|S16|NV   |N||22 |C0012||P16|00007||||||||01|62034231|ING|" +
            "Linen jacket " + pad("blue", 34) + "|TED|" + utf8("Leinenjacke " + kFuer) + " " + pad("Herren", 34) +
            "||||1|*||1|1.25|1.25",
        "PAN0002COT1|Pantal|cotone slim " + pad("nero", 34) + "|COT1NE|NDD|S16|NV   |N||" + pad("", 3) + "|" + pad("", 5) +
            "||P16|00000||||||||01|" + pad("", 8) + "|ING| " + pad("", 34) + "|TED| " + pad("", 34) + "||||1|*||1|0|0",
        "ZZZ0004ABC1|.|" + std::string() + "|ABC1XX|NDD|S16|NV   |N||" + pad("", 3) + "|" + pad("", 5) +
            "||P16|00000||||||||01|" + pad("", 8) + "|ING| " + pad("", 34) + "|TED| " + pad("", 34) + "||||1|*||1|0|0"};
    EXPECT_EQ(remote("PROVAPRE_VART", articleColumns()), want);
    EXPECT_EQ(remote("KESMOPRE_VART", {"PACODART"}), std::vector<std::string>{"OTHER COMPANY"});
}

TEST_P(AdhocExportTest, TheSeasonsOrdersBecomeQuotesAndTheirArticlesArticleRows) {
    makeTable("KS_LINEE", {{{"STAG", text("S16")}, {"COD", text("P1")}, {"DROP", text("1")}, {"COD_MAR", text("KSM01")}},
                           {{"STAG", text("S16")}, {"COD", text("P2")}, {"DROP", text("2")}}});
    makeTable("KS_TAG", {{{"NAZ", text("IT")}, {"DROP", text("1")}, {"NUMERATA", text("STP")}},
                         {{"NAZ", text("DE")}, {"DROP", text("2")}, {"NUMERATA", text("D44")}}});
    makeTable("KS_TAB_C", {{{"STAG", text("S16")}, {"TES_COD", text("LIN1")}, {"COL_COD", text("BL")}},
                           {{"STAG", text("W16")}, {"TES_COD", text("COT1")}, {"COL_COD", text("NE")}}});
    makeTable("Q_ARTICO", {{{"COD_ART", text("GIA0001LIN1BL")}, {"STAG", text("S16")}, {"DESCRIZ", text("Giacca")},
                            {"DESCRI2", text("lino")}, {"COD_IVA", text("22")}, {"CATEGOR", text("12")},
                            {"PESO", Value(0.8)}}});
    const base::Date d1 = base::Date::fromYmd(2016, 3, 5), d2 = base::Date::fromYmd(2016, 6, 30);
    makeTable("Q_ORDINI",
              {{{"ANNOORD", text("2016")}, {"ORDINE", text("100001")}, {"STAG", text("S16")},
                {"SGL_ORD", text("2016-MP1-000900")}, {"CODICE", text("C0000002")}, {"COD_VAL", text("USD")},
                {"DAT_ORD", Value(d2)}},
               {{"ANNOORD", text("2016")}, {"ORDINE", text("000123")}, {"STAG", text("S16")},
                {"SGL_ORD", text("2016-MP1-000100")}, {"CODICE", text("C0000001")}, {"COD_AGE", text("A01")},
                {"COD_VAL", text("JPY")}, {"DAT_ORD", Value(d1)}},
               {{"ANNOORD", text("2017")}, {"ORDINE", text("000001")}, {"STAG", text("S16")},
                {"SGL_ORD", text("2017-MP1-000001")}, {"CODICE", text("C0000003")}, {"COD_VAL", text("GBP")}},
               {{"ANNOORD", text("2015")}, {"ORDINE", text("000777")}, {"STAG", text("W15")},
                {"SGL_ORD", text("2015-LI1-000777")}, {"CODICE", text("C0000009")}}});
    const std::string ref1 = "MP1-00P1", ref2 = "MP1-00P2";
    makeTable("Q_RIORD",
              {{{"ANNOORD", text("2016")}, {"ORDINE", text("000123")}, {"ITEM", Value(5.0)}, {"TIPOREG", text("A")},
                {"COD_ART", text("GIA0001LIN1BL")}, {"SGL_ORDEXT", text(ref1)}, {"QTAT01", Value(2.0)},
                {"QTAT12", Value(1.0)}, {"PREZZO", Value(99.5)}, {"SCONTO", Value(10.0)}, {"COD_IVA", text("22")},
                {"SCA_ORD", Value(d2)}},
               {{"ANNOORD", text("2016")}, {"ORDINE", text("100001")}, {"ITEM", Value(1.0)}, {"TIPOREG", text("A")},
                {"COD_ART", text("PAN0002COT1NE")}, {"SGL_ORDEXT", text(ref2)}, {"QTAT02", Value(3.0)}},
               {{"ANNOORD", text("2016")}, {"ORDINE", text("000123")}, {"ITEM", Value(6.0)}, {"TIPOREG", text("C")},
                {"COD_ART", text("nota")}},
               {{"ANNOORD", text("2017")}, {"ORDINE", text("000001")}, {"ITEM", Value(1.0)}, {"TIPOREG", text("A")},
                {"COD_ART", text("GIA0001LIN1BL")}, {"SGL_ORDEXT", text("MP1-00ZZ")}},
               {{"ANNOORD", text("2015")}, {"ORDINE", text("000777")}, {"ITEM", Value(1.0)}, {"TIPOREG", text("A")},
                {"COD_ART", text("GIA0001LIN1BL")}}});
    // The ERP's quote key: a number and its row, as the company keeps them.
    remoteTable("PROVAPRE_VENT", quoteColumns(), ", PRIMARY KEY (PVNUMERO, PV__RIGA)");
    remoteTable("PROVAPRE_VART", articleColumns());
    remoteRow("PROVAPRE_VENT", "PVNUMERO, PV__RIGA", {"1", "1"});

    run("prev2adhoc");
    EXPECT_EQ(lastBox(), "Esportazione Effettuata.") << testing::PrintToString(boxes());

    const std::string zeros9 = "0|0|0|0|0|0|0|0|0|";
    EXPECT_EQ(remote("PROVAPRE_VENT", quoteColumns()),
              (std::vector<std::string>{
                  // 2016/000123 row 5: line P1 (brand KSM01), JPY as EUR.
                  "201600123|2016-03-05|5|C0000001|S16|KSM01|GIA0001LIN1|LIN1BL|2|" + zeros9 + "0|1|99.5|10|0|0|0|22 ||2016-06-30||A01|  6|1",
                  // 2016/100001: six digits, after the year in ten digits; line P2 without brand.
                  "2016100001|2016-06-30|1|C0000002|S16|DADEF|PAN0002COT1|COT1NE|0|3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|" +
                      pad("", 3) + "||~||" + pad("", 3) + "|  2|1",
                  // 2017/000001: no line.
                  "201700001|~|1|C0000003|S16|DADEF|GIA0001LIN1|LIN1BL|0|" + zeros9 + "0|0|0|0|0|0|0|" + pad("", 3) +
                      "||~||" + pad("", 3) + "|  7|1"}));
    // One article row, from its first order row (order of the ERP number):
    // size run STP written NTP; the second article has no colour record.
    EXPECT_EQ(remote("PROVAPRE_VART", articleColumns()),
              std::vector<std::string>{"GIA0001LIN1|Giacca lino||LIN1BL|NTP|S16|KSM01|N ||22 |" + pad("", 5) +
                                       "||P16|00012||||||||01|" + pad("", 8) + "|ING| " + pad("", 34) + "|TED| " +
                                       pad("", 34) + "||||1|*||1|0.8|0.8"});
}

TEST_P(AdhocExportTest, AFailureHalfWayKeepsTheOldRowsAndSaysSo) {
    makeTable("Q_ARTICO", {{{"COD_ART", text("GIA0001LIN1BL")}, {"STAG", text("S16")}},
                           {{"COD_ART", text("ZZZ0001BAD1XX")}, {"STAG", text("S16")}}});
    makeTable("KS_TAB_C", {{{"STAG", text("S16")}, {"TES_COD", text("LIN1")}, {"COL_COD", text("BL")}},
                           {{"STAG", text("S16")}, {"TES_COD", text("BAD1")}, {"COL_COD", text("XX")}}});
    makeTable("Q_ORDINI", {{{"ANNOORD", text("2016")}, {"ORDINE", text("000001")}, {"STAG", text("S16")},
                            {"SGL_ORD", text("1")}}});
    makeTable("Q_RIORD",
              {{{"ANNOORD", text("2016")}, {"ORDINE", text("000001")}, {"ITEM", Value(1.0)}, {"TIPOREG", text("A")},
                {"COD_ART", text("GIA0001LIN1BL")}},
               {{"ANNOORD", text("2016")}, {"ORDINE", text("000001")}, {"ITEM", Value(2.0)}, {"TIPOREG", text("A")},
                {"COD_ART", text("ZZZ0001BAD1XX")}}});
    // The second article row is refused by the ERP, after the quote table
    // has been emptied and refilled and the first article row written.
    remoteTable("PROVAPRE_VENT", quoteColumns());
    remoteTable("PROVAPRE_VART", articleColumns(), ", CHECK (PACODCOL <> 'BAD1XX')");
    remoteRow("PROVAPRE_VENT", "PVCLIENT", {"OLD QUOTE"});
    remoteRow("PROVAPRE_VART", "PACODART", {"OLD ARTICLE"});

    run("prev2adhoc");
    ASSERT_EQ(hl.messageBoxes().size(), 2u) << testing::PrintToString(boxes());
    EXPECT_EQ(lastBox().rfind("Esportazione NON effettuata:\nle tabelle di AdHoc sono rimaste come prima.", 0), 0u)
        << lastBox();
    EXPECT_EQ(remote("PROVAPRE_VENT", {"PVCLIENT"}), std::vector<std::string>{"OLD QUOTE"});
    EXPECT_EQ(remote("PROVAPRE_VART", {"PACODART"}), std::vector<std::string>{"OLD ARTICLE"});

    // The article export alike; and a data source that does not answer.
    run("art2adhoc");
    EXPECT_EQ(lastBox().rfind("Esportazione NON effettuata:", 0), 0u) << lastBox();
    EXPECT_EQ(remote("PROVAPRE_VART", {"PACODART"}), std::vector<std::string>{"OLD ARTICLE"});
    setPublic("sys_adhocDsn", "NO_SUCH_SOURCE");
    run("art2adhoc");
    EXPECT_EQ(lastBox().rfind(kAdhocNoConnection, 0), 0u) << lastBox();
}

TEST_P(AdhocExportTest, LeavingTheFormOrCancellingTouchesNothing) {
    remoteTable("PROVAPRE_VART", articleColumns());
    remoteRow("PROVAPRE_VART", "PACODART", {"OLD"});
    makeTable("Q_ARTICO", {{{"COD_ART", text("GIA0001LIN1BL")}, {"STAG", text("S16")}}});
    keys({event::K_ESC});
    EXPECT_TRUE(kesmo::fpr_Kesmo("art2adhoc", "CS"));
    keys({event::K_PGDN});
    hl.answer(window::Answer::Cancel);
    EXPECT_TRUE(kesmo::fpr_Kesmo("art2adhoc", "CS"));
    EXPECT_EQ(remote("PROVAPRE_VART", {"PACODART"}), std::vector<std::string>{"OLD"});
    EXPECT_EQ(hl.scripted(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Engines, AdhocExportTest, ::testing::Values(Engine::File, Engine::Server), engineName);

TEST(AdhocRulesTest, DescriptionsAreCutAsTheErpKeepsThem) {
    struct Case {
        std::string descriz, descri2, text, extra;
    } cases[] = {
        // joined text of 41 characters, no backslash: cut at 40
        {"Giacca", pad("lino", 34), "Giacca lino" + pad("", 29), " "},
        // backslash at 7: split there, whatever follows
        {"Pantal\\cotone slim", pad("nero", 34), "Pantal", "cotone slim " + pad("nero", 34)},
        // at most 40 characters keep their backslash
        {"A\\B", "C", "A\\B C", ""},
        // a blank DESCRIZ leaves a leading blank
        {"", pad("Gonna", 34), " " + pad("Gonna", 34), ""},
    };
    for (const Case& c : cases) {
        const AdhocDescription d = articleDescription(c.descriz, c.descri2);
        EXPECT_EQ(d.text, c.text) << c.descriz;
        EXPECT_EQ(d.extra, c.extra) << c.descriz;
    }
    // The order export's: trimmed; a backslash at 39 splits, at 40 stays.
    const std::string at39 = std::string(38, 'a') + "\\" + "bcdefg";
    const std::string at40 = std::string(39, 'a') + "\\" + "bcdef";
    EXPECT_EQ(orderDescription(at39).text, std::string(38, 'a'));
    EXPECT_EQ(orderDescription(at39).extra, "bcdefg");
    EXPECT_EQ(orderDescription(at40).text, std::string(39, 'a') + "\\");
    EXPECT_EQ(orderDescription(at40).extra, "bcdef");
    EXPECT_EQ(orderDescription(std::string(40, 'x') + "   ").text, std::string(40, 'x'));
    EXPECT_EQ(orderDescription(std::string(40, 'x') + "   ").extra, "");
}

TEST(AdhocRulesTest, CurrenciesSeasonsAndQuoteNumbers) {
    for (const auto& [code, adhoc] : std::vector<std::pair<std::string, std::string>>{
             {"   ", "  6"}, {"EUR", "  6"}, {"JPY", "  6"}, {"USD", "  2"}, {"CHF", "  5"}, {"GBP", "  7"}})
        EXPECT_EQ(adhocCurrency(code), adhoc) << code;
    EXPECT_EQ(articleSeasonCode("W16") + articleSeasonGroup("W16"), "A16A16");
    EXPECT_EQ(articleSeasonCode("S16") + articleSeasonGroup("S16"), "S16P16");
    EXPECT_EQ(adhocCategory(" 7"), "00007");
    EXPECT_EQ(adhocCategory(""), "00000");
    // Five digits after the year as the ERP knows them; six digits never
    // meet another year's number.
    EXPECT_EQ(quoteNumber("2016", "000123"), 201600123);
    EXPECT_EQ(quoteNumber("2016", "099999"), 201699999);
    EXPECT_EQ(quoteNumber("2016", "100000"), 2016100000);
    EXPECT_NE(quoteNumber("2016", "100000"), quoteNumber("2017", "000000"));
    EXPECT_NE(quoteNumber("2016", "123456"), quoteNumber("2017", "023456"));
}

} // namespace

namespace {

// The export's process killed half-way through its rows: the ERP's table
// keeps its old rows (the file engine, whose uncommitted writes are taken
// back by the next process that opens the database).
TEST_P(AdhocExportTest, AnExportKilledHalfWayLeavesTheOldRows) {
    if (GetParam() != Engine::File) GTEST_SKIP() << "one engine suffices";
    remoteTable("PROVAPRE_VART", articleColumns());
    remoteRow("PROVAPRE_VART", "PACODART", {"OLD"});
    adhoc_.disconnect();
    const std::filesystem::path journal = Sources::instance().dir / "adhoc.db-journal";
    const pid_t child = fork();
    if (child == 0) {
        devices::OdbcSession s;
        if (!openAdhoc(s)) _exit(2);
        RemoteTable t{"PROVAPRE_VART", &articleColumns(), {}};
        for (int i = 0; i < 100000; ++i) {
            std::vector<RemoteValue> row(articleColumns().size(), std::string());
            row[0] = "A" + std::to_string(i);
            t.rows.push_back(std::move(row));
        }
        replaceRemoteRows(s, {t});
        _exit(0);
    }
    // Killed once its transaction has begun writing.
    bool writing = false;
    for (int i = 0; i < 12000 && !writing; ++i) {
        writing = std::filesystem::exists(journal);
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(writing);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the export ended before it was killed";
    ASSERT_TRUE(openAdhoc(adhoc_)) << adhoc_.error();
    EXPECT_EQ(remote("PROVAPRE_VART", {"PACODART"}), std::vector<std::string>{"OLD"});
}

} // namespace
