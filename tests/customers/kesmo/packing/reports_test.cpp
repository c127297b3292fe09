// The six prints of a packing list: the line lists of the tabular ones cell
// by cell (sums, packaging, subtotals and totals, differences), and how each
// report lays its lines on pages: page breaks with their heading, shaded
// bands, the labels eight to a page, the complete list's title, the footer
// on the last page only.
#include <algorithm>

#include "customers/kesmo/packing/pack_ext_st.hpp"
#include "reports_fixture.hpp"
#include "ui/toolkit_settings.hpp"

using namespace kesmo::packing;
using base::Padr;
using base::Value;

namespace {

std::string code(const char* c) { return Padr(c, 20); }
std::string descr(const char* c) { return Padr(std::string("Descr. ") + c, 30); }

// The shaded bands: outlines in the shading colour one row high (the rule
// under the heading band has no height).
long bands(const std::vector<headless::DrawCall>& page) {
    return std::count_if(page.begin(), page.end(), [](const headless::DrawCall& c) {
        return c.op == headless::Op::Box && c.attrs.lineColor == window::Color::index(18) &&
               c.fill == window::FillMode::Outline && c.points.size() == 2 && c.points[0].y != c.points[1].y;
    });
}

} // namespace

TEST_F(ReportsTest, TheTabularReportsBuildTheirLinesCellByCell) {
    openList("00003");
    EXPECT_EQ(requestLines(), (std::vector<Line>{{"A", code("LIN1-01"), descr("LIN1-01"), "    19.75"}}));
    int next = 0;
    std::vector<Line> sheet = workSheetLines(next);
    EXPECT_EQ(next, 3);
    ASSERT_EQ(sheet.size(), 4u);   // every row, those of one code too
    EXPECT_EQ(sheet[0][0], code("LIN1-01"));
    EXPECT_EQ(sheet[3], (Line{code("ETIC01"), descr("ETIC01"), "  12", "N.", "   22.500", "", ""}));
    std::sort(sheet.begin(), sheet.begin() + 2);
    EXPECT_EQ(sheet[0], (Line{code("LIN1-01"), descr("LIN1-01"), "  12", "MT", "    7.250", "", ""}));
    EXPECT_EQ(packingLines(), (std::vector<Line>{
                                  {"  1", "A", code("LIN1-01"), descr("LIN1-01"), Padr("ROTOLO", 15), "MT", "    25.50",
                                   "    8.860", "   104.55"},
                                  {"  2", "C", code("B10       BIA001 ---"), descr("B10       BIA001 ---"), "", "N.",
                                   "   100.00", "    1.000", "    50.00"},
                                  {"", "P", code("ETIC01"), descr("ETIC01"), "", "N.", "    20.00", "    1.000",
                                   "    40.00"},
                                  {" ", " ", "", "Imballo:", Padr("SCATOLA", 15), "", "", "    1.000", "     0.00"},
                                  {" ", "-", "", "Parziale", "", "", "", "    3.000", "    90.00"},
                                  {" ", "-", "", "TOTALE", "Colli ", "", "     2.00", "   11.860", "   194.55"},
                              }));
    EXPECT_EQ(differenceLines(),
              (std::vector<Line>{
                  {"A", code("LIN1-01"), descr("LIN1-01"), "     4.10", "    19.75", "    25.50", "     5.75"},
                  {"C", code("B10       BIA001 ---"), descr("B10       BIA001 ---"), "     0.50", "   100.00",
                   "   100.00", ""},
                  {"P", code("ETIC01"), descr("ETIC01"), "     2.00", "    22.50", "    20.00", "    -2.50"},
              }));
    // The scope is the list's: the rows of 00004 and of W25 never count.
    table::closeAll();
    openList("00009");
    EXPECT_TRUE(requestLines().empty());
    EXPECT_EQ(packingLines(), (std::vector<Line>{{" ", "-", "", "TOTALE", "Colli ", "", "", "    0.000", "     0.00"}}));
    EXPECT_EQ(workSheetLines(next).size(), 0u);
    EXPECT_EQ(next, 1);
}

// A parcel without packaging weighs its goods alone; a parcel of one code
// made of two rows keeps its packaging on its one line; an amount too wide
// for its column prints as asterisks.
TEST_F(ReportsTest, PackagingAndWidthsOfThePackingList) {
    appendRows("KS_R_EXT", {goods("S26", "00007", "C", "Z20", 1, 0, 10, 0.5, 3, "", "N."),
                            goods("S26", "00007", "A", "LIN1-01", 2, 0, 40, 1, 99999, "BANCALE", "MT"),
                            goods("S26", "00007", "C", "Z30", 1, 0, 2, 0.25, 1, "", "N."),
                            goods("S26", "00007", "A", "LIN1-01", 2, 0, 60, 1, 99999, "BANCALE", "MT")});
    openList("00007");
    EXPECT_EQ(packingLines(), (std::vector<Line>{
                                  {"  1", "C", code("Z20"), descr("Z20"), "", "N.", "    10.00", "    5.000", "    30.00"},
                                  {"", "C", code("Z30"), descr("Z30"), "", "N.", "     2.00", "    0.500", "     2.00"},
                                  {" ", " ", "", "Imballo:", Padr("", 15), "", "", "    0.000", "     0.00"},
                                  {" ", "-", "", "Parziale", "", "", "", "    5.500", "    32.00"},
                                  {"  2", "A", code("LIN1-01"), descr("LIN1-01"), Padr("BANCALE", 15), "MT",
                                   "   100.00", "  115.000", "*********"},
                                  {" ", "-", "", "TOTALE", "Colli ", "", "     2.00", "  120.500", "*********"},
                              }));
}

// Each report's title and heading texts, and its footer; the labels of the
// rows without a parcel, eight to a page.
TEST_F(ReportsTest, EachReportPrintsItsHeadingAndFooter) {
    const std::string footer = "Stampa del " + base::Dtoc(ui::sysData()) + " - 007";
    const std::string shipment = "S26/00003 del " + base::Dtoc(base::Date::fromYmd(2027, 1, 15));
    const struct {
        const char* choice;
        const char* title;
        std::vector<std::string> shown;
    } cases[] = {
        {"3) RICHIESTA MAGAZZINO", "SP_EXT RICHIESTA MAGAZZINO",
         {"KESMO Spa", "Riepilogo Sped:", shipment, "RICHIESTA MAGAZZINO TESSUTI", "Pag. 1", "Q.ta Calc", "    19.75"}},
        {"4) F0GLIO DI LAVORO   ", "SP_EXT F0GLIO DI LAVORO",
         {"Riepilogo Sped:", "Assegnazione colli: prox n. ", "   3", "Qta. Cons", "COLLO", "   22.500"}},
        {"5) PACKING LIST       ", "SP_EXT PACKING LIST",
         {"Packing List n.", shipment, "Destinatario", "Bulgaria", "Prezzo \xd5", "Imballo:", "TOTALE", "   194.55"}},
        {"6) DIFFERENZE QUANTITA", "SP_EXT DIFFERENZE QUANTITA",
         {"Riepilogo Sped:", "Destinatario", "Bulgaria", "Differenza", "    -2.50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const headless::PrintedJob& job = print("00003", c.choice);
        EXPECT_EQ(job.title, c.title);
        ASSERT_EQ(job.pages.size(), 1u);
        const std::vector<std::string> t = texts(job.pages[0]);
        for (const std::string& s : c.shown) EXPECT_TRUE(has(t, s)) << s << "\n" << testing::PrintToString(t);
        EXPECT_EQ(t.back(), footer);
    }
    // The complete list in the form's sort, its title naming it.
    const headless::PrintedJob& complete = print("00003", "1) LISTA COMPLETA     ", kTagParcel);
    const std::vector<std::string> all = texts(complete.pages[0]);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& s) {
        return s.rfind("SP_EXT LISTA COMPLETA S26/00003 ordinata per COLLO", 0) == 0;
    })) << testing::PrintToString(all);
    EXPECT_EQ(all.back(), footer);

    // Labels: none for a list whose rows all have a parcel; 9 rows without
    // one give 8 on the first page and the ninth on the second, top left.
    EXPECT_EQ(texts(print("00003", "2) ETICHETTE PER COLLI").pages[0]), std::vector<std::string>{footer});
    std::vector<Row> loose;
    for (int i = 0; i < 9; ++i) loose.push_back(goods("S26", "00004", "C", ("K" + std::to_string(i)).c_str(), 0, 1, 0, 0, 0, "", "N."));
    appendRows("KS_R_EXT", loose);
    const headless::PrintedJob& labels = print("00004", "2) ETICHETTE PER COLLI");
    ASSERT_EQ(labels.pages.size(), 2u);
    const auto at = [](const std::vector<headless::DrawCall>& page, const std::string& text) {
        std::vector<window::Point> out;
        for (const headless::DrawCall& c : page)
            if (c.op == headless::Op::Text && c.text == text) out.push_back(c.points.front());
        return out;
    };
    const std::vector<window::Point> one = at(labels.pages[0], "Packing List S26/00004"),
                                     two = at(labels.pages[1], "Packing List S26/00004");
    ASSERT_EQ(one.size(), 8u);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].x, one[0].x);
    EXPECT_EQ(two[0].y, one[0].y);
    EXPECT_EQ(at(labels.pages[0], "COLLO:").size(), 8u);
    EXPECT_TRUE(at(labels.pages[0], footer).empty());
    EXPECT_EQ(at(labels.pages[1], footer).size(), 1u);
    EXPECT_EQ(at(labels.pages[1], "01-Bulgaria    ").size(), 1u);
}

// A page holds prn_maxrow - 6 lines: the next begins a page with the whole
// heading and its own number. The second of every two lines is shaded: a
// page of one line has no band, one of two lines one band.
TEST_F(ReportsTest, TheTabularFrameGoesOnOverPagesAndShadesEverySecondLine) {
    EXPECT_EQ(bands(print("00003", "3) RICHIESTA MAGAZZINO").pages[0]), 0);
    EXPECT_EQ(bands(print("00003", "6) DIFFERENZE QUANTITA").pages[0]), 1);
    EXPECT_EQ(bands(print("00003", "5) PACKING LIST       ").pages[0]), 0);   // not shaded

    std::vector<Row> many;
    for (int i = 0; i < 150; ++i)
        many.push_back(goods("S26", "00005", "C", ("K" + base::StrZero(i, 3)).c_str(), 1, 1, 1, 0, 0, "SCATOLA", "N."));
    appendRows("KS_R_EXT", many);
    const headless::PrintedJob& job = print("00005", "6) DIFFERENZE QUANTITA");
    // prn_maxrow of the page at size 4 (cells 28 high).
    const int perPage = static_cast<int>(job.surface->pageSize().h / print::sizeRow(4).height) - 6;
    ASSERT_GT(perPage, 75);
    ASSERT_LT(perPage, 150);
    ASSERT_EQ(job.pages.size(), 2u);
    const std::vector<std::string> first = texts(job.pages[0]), second = texts(job.pages[1]);
    EXPECT_TRUE(has(first, code(("K" + base::StrZero(perPage - 1, 3)).c_str())));
    EXPECT_FALSE(has(first, code(("K" + base::StrZero(perPage, 3)).c_str())));
    for (const char* s : {"KESMO Spa", "Pag. 2", "Riepilogo Sped:", "Differenza"}) EXPECT_TRUE(has(second, s)) << s;
    EXPECT_TRUE(has(second, code(("K" + base::StrZero(perPage, 3)).c_str())));
    EXPECT_EQ(bands(job.pages[1]), (150 - perPage) / 2);
    EXPECT_FALSE(std::any_of(first.begin(), first.end(), [](const std::string& s) { return s.rfind("Stampa del", 0) == 0; }));
    EXPECT_EQ(second.back().rfind("Stampa del", 0), 0u);
}
