#include "table_fixture.hpp"

#include "platform/base/date.hpp"
#include "platform/base/settings.hpp"
#include "ui/dbf2htm.hpp"

namespace {

std::vector<std::string> pageLines(const std::string& page) {
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < page.size()) {
        const std::size_t e = page.find("\r\n", p);
        lines.push_back(page.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos)
            break;
        p = e + 2;
    }
    return lines;
}

} // namespace

class Dbf2htmTest : public TableScreenTest {
protected:
    void SetUp() override {
        TableScreenTest::SetUp();
        base::setDateFormat(base::DateFormat::DayMonthYearSlash);
        base::Date::setToday(base::Date::fromYmd(2026, 12, 19));
        ASSERT_TRUE(table::create("Q_LISTA", {{"COD", 'C', 3, 0}, {"RAG_SOC", 'C', 40, 0}, {"IMPORTO", 'N', 10, 2},
                                              {"DATA", 'D', 8, 0}, {"ATTIVO", 'L', 1, 0}}));
        ASSERT_EQ(table::use("Q_LISTA", table::OpenMode::Exclusive), table::OpenResult::Ok);
    }
    void TearDown() override {
        base::Date::setToday({});
        base::setDateFormat(base::DateFormat::DayMonthYearDash);
        TableScreenTest::TearDown();
    }
    void add(const std::string& cod, const std::string& name, double amount, bool active) {
        table::WorkArea& w = *table::current();
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("COD", cod);
        w.fieldPut("RAG_SOC", name);
        w.fieldPut("IMPORTO", amount);
        w.fieldPut("DATA", base::Date::fromYmd(2026, 3, 1));
        w.fieldPut("ATTIVO", active);
    }
};

TEST_F(Dbf2htmTest, PageOfTheVisibleRecordsEscapedAndInUtf8) {
    add("B2", "Rossi & <Figli> Caff\x8a", 1234.5, true);
    add("A1", "Bianchi", 7, false);
    add("C3", "Verdi", 0, true);
    table::current()->createTag("COD", "COD");

    ASSERT_TRUE(ui::dbf2htm());
    const std::string page = testsupport::readFile(dir_ / "STAMPA.HTM");
    ASSERT_EQ(page.substr(0, 2), "\r\n");  // every line comes after a line break
    auto lines = pageLines(page.substr(2));
    ASSERT_EQ(lines.size(), 16u + 3 + 4);
    EXPECT_EQ(lines[0],
              "<HTML><HEAD><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=UTF-8'>"
              "<TITLE>Elenco archivio Q_LISTA ordinato per COD</TITLE>");
    EXPECT_EQ(lines[14], "  <COLGROUP><COL ALIGN=CENTER><COL ><COL ALIGN=RIGHT><COL ALIGN=CENTER><COL ALIGN=CENTER>"
                         "</COLGROUP>");
    EXPECT_EQ(lines[15], "    <TR><TH>COD<HR></TH><TH>RAG_SOC<HR></TH><TH>IMPORTO<HR></TH><TH>DATA<HR></TH>"
                         "<TH>ATTIVO<HR></TH>   </TR>");
    EXPECT_EQ(lines[16], "    <TR BGCOLOR=FFE9E9><TD>A1 </TD><TD>Bianchi" + std::string(33, ' ') +
                             "</TD><TD>      7.00</TD><TD>01/03/2026</TD><TD>N</TD></TR>");
    EXPECT_EQ(lines[17].substr(0, 51), "    <TR BGCOLOR=FFEEEE><TD>B2 </TD><TD>Rossi &amp; ");
    EXPECT_NE(lines[17].find("&lt;Figli&gt; Caff\xC3\xA8 "), std::string::npos);
    EXPECT_NE(lines[17].find("<TD>   1234.50</TD>"), std::string::npos);
    EXPECT_EQ(lines[18].substr(0, 24), "    <TR BGCOLOR=FFE9E9><");
    EXPECT_EQ(lines[21], "Elaborato in data 19/12/2026");
    EXPECT_EQ(lines[22], "</BODY></HTML>");
    EXPECT_TRUE(table::current()->eof());
}

TEST_F(Dbf2htmTest, ChosenColumnsHeadingsAndAnEmptyTable) {
    ASSERT_TRUE(ui::dbf2htm("LISTA.HTM", "Clienti", std::vector<std::string>{"RAG_SOC", "COD"},
                            std::vector<std::string>{"Nome", "Codice"}));
    auto lines = pageLines(testsupport::readFile(dir_ / "LISTA.HTM").substr(2));
    ASSERT_EQ(lines.size(), 20u);  // no record line
    EXPECT_EQ(lines[0].substr(lines[0].size() - 22), "<TITLE>Clienti</TITLE>");
    EXPECT_EQ(lines[10], "    <TR><TH ALIGN=CENTER>Clienti</TH></TR>");
    EXPECT_EQ(lines[14], "  <COLGROUP><COL ><COL ALIGN=CENTER></COLGROUP>");
    EXPECT_EQ(lines[15], "    <TR><TH>Nome<HR></TH><TH>Codice<HR></TH>   </TR>");
    EXPECT_EQ(lines[16], "  </TD></TR></TABLE>");

    add("A1", "Bianchi", 7, false);
    table::current()->goTop();
    EXPECT_EQ(ui::TransFld({"COD", "ATTIVO", "IMPORTO"}), "<TD>A1 </TD><TD>N</TD><TD>      7.00</TD>");
    EXPECT_FALSE(ui::dbf2htm((dir_ / "missing" / "x.htm").string()));
}
