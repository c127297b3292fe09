// The outlet's day report: what a day's rows put on its two lists, and the
// pages it prints (frame, rules, totals box, difference lines) through the
// dispatcher's key, on a page short enough that the sales run over two.
#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/outlets/day_report.hpp"
#include "outlets_fixture.hpp"
#include "two_outlets_fixture.hpp"

using namespace event;
using kesmo::outlets::collectDayReport;
using kesmo::outlets::DayReport;
using kesmo::outlets::dayReportLine;

namespace {

// The rows of `r`'s lists as printed, then the totals.
std::vector<std::string> lines(const DayReport& r) {
    std::vector<std::string> out;
    for (const auto* l : {&r.sales, &r.returns}) {
        for (const auto& e : l->entries) out.push_back(dayReportLine(e));
        out.push_back(std::to_string(l->pieces) + " " + kesmo::outlets::plainNumber(l->takings, 2));
    }
    return out;
}

} // namespace

// The report's pages and its run through the dispatcher, over either fixture.
template <class Base>
class ReportPages : public Base {
protected:
    using Base::hl;
    // A graphic printer whose page holds `rows` print rows of size 4.
    void reportPrinter(int rows) {
        this->receiptPrinter();
        const double h = rows * print::sizeRow(4).height;
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, h}, 0, 0, 2100, h}, true);
    }
    // Page `p` of the first print job, a line per call: texts as "T row col
    // alignment font[ B][ small]|text|", boxes "B r0 c0 r1 c1[ F]", lines
    // "L r0 c0 r1 c1", polylines "Z" and their bounds, in print cells of size 4.
    std::string page(std::size_t p) {
        const auto& job = *hl.prints().jobs().at(0);
        if (p >= job.pages.size()) return "(no page)";
        const print::CellSize& cell = print::sizeRow(4);
        const double H = job.surface->pageSize().h;
        auto row = [&](double y) { return OutletTest::num(base::Value((H - y) / cell.height)); };
        auto col = [&](double x) { return OutletTest::num(base::Value(x / cell.width)); };
        std::string out;
        for (const headless::DrawCall& c : job.pages[p]) {
            if (c.op == headless::Op::Text) {
                const char* a = c.attrs.halign == window::HAlign::Left    ? "L"
                                : c.attrs.halign == window::HAlign::Right ? "R"
                                                                          : "C";
                out += "T " + row(c.points[0].y) + " " + col(c.points[0].x) + " " + a + " " + c.attrs.font.family +
                       (c.attrs.font.bold ? " B" : "") +
                       (c.attrs.font.height > 0 && c.attrs.font.height < cell.height ? " small" : "") + "|" + c.text +
                       "|\n";
            } else if (c.op == headless::Op::Box) {
                const bool line = c.points[0].x == c.points[1].x || c.points[0].y == c.points[1].y;
                out += std::string(line ? "L " : "B ") + row(c.points[0].y) + " " + col(c.points[0].x) + " " +
                       row(c.points[1].y) + " " + col(c.points[1].x) +
                       (c.fill != window::FillMode::Outline ? " F" : "") + "\n";
            } else if (c.op == headless::Op::Polyline) {
                double x0 = 1e9, x1 = -1e9, y0 = -1e9, y1 = 1e9;
                for (const window::Point& pt : c.points) {
                    x0 = std::min(x0, pt.x), x1 = std::max(x1, pt.x), y0 = std::max(y0, pt.y), y1 = std::min(y1, pt.y);
                }
                out += "Z " + row(y0) + " " + col(x0) + " " + row(y1) + " " + col(x1) + "\n";
            }
        }
        return out;
    }
    // The pages drawn on (a print opened and closed without a page leaves
    // the first one blank).
    std::size_t pages() {
        if (hl.prints().jobs().empty()) return 0;
        const auto& p = hl.prints().jobs()[0]->pages;
        return p.size() == 1 && p[0].empty() ? 0 : p.size();
    }
    // The report of December `d` typed into the form, through the
    // dispatcher; the message boxes it showed.
    std::vector<std::string> report(int d) {
        const std::size_t before = hl.messageBoxes().size();
        this->keys({event::K_HOME});
        this->type(base::Date::fromYmd(2026, 12, d).dtos().substr(6, 2) + "122026");
        this->keys({event::K_PGDN});
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
        hl.answer(window::Answer::Ok);
        EXPECT_TRUE(kesmo::fpr_Kesmo("spc_report", "SP"));
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        const std::vector<std::string> all = this->boxes();
        return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
    }
};

class DayReportTest : public ReportPages<OutletTest> {
protected:
    // An outlet row of movement 2026/`num` on December `d`.
    static Row row(const std::string& num, int item, int d, const std::string& code, const std::string& barcode,
                   const std::string& art, const std::string& size, double incasso, double sconto1 = 0) {
        return {{"ANNOSCO", "2026"}, {"NUM_SCO", num}, {"ITEM", item}, {"DAT_SCO", base::Date::fromYmd(2026, 12, d)},
                {"TIPOREG", "A"}, {"COD_ART", art}, {"DESCRIZ", "Capo " + art}, {"UNIMIS", "PZ"},
                {"QUANTIT", code == "VE" || code == "SA" ? -1 : 1}, {"PREZZO", 100}, {"SCONTO", 30},
                {"SCONTO1", sconto1}, {"INCASSO", incasso}, {"COD_VEN", code}, {"BARCODE", barcode},
                {"TAGLIA", size}, {"STAG", "W26"}};
    }
    // A till receipt's row as the till writes it: "VE" or "RE", no barcode.
    static Row till(const std::string& num, int d, const std::string& code, double incasso) {
        return {{"ANNOSCO", "2026"}, {"NUM_SCO", num}, {"ITEM", 1}, {"DAT_SCO", base::Date::fromYmd(2026, 12, d)},
                {"TIPOREG", "A"}, {"COD_ART", "BORSA"}, {"DESCRIZ", "Borsa in tela"}, {"UNIMIS", "PZ"},
                {"QUANTIT", code == "VE" ? 1 : -1}, {"PREZZO", 25}, {"INCASSO", incasso}, {"COD_IVA", "21 "},
                {"COD_VEN", code}};
    }
};

TEST_F(DayReportTest, EachGarmentIsListedOncePerTypeWithItsFirstRowOfTheDayAndTillRowsAreLeftOut) {
    // Two movements open at once: their rows interleaved, a garment's rows
    // far apart, the till's rows among them, rows of the days around; each
    // appended in this order, which is what "first" means within a day.
    for (const Row& r : std::vector<Row>{
                              row("000001", 1, 28, "CA", "800000000011", "GIA11", "46", 0),
                              row("000002", 1, 29, "VE", "800000000011", "GIA11", "46", 70),
                              row("000003", 1, 29, "VE", "800000000022", "GIA22", "48", 63, 10),
                              till("000004", 29, "VE", 25),
                              row("000002", 2, 29, "XX", "800000000033", "GIA33", "50", 11),
                              row("000005", 1, 29, "RE", "800000000011", "GIA11", "46", -70),
                              row("000003", 2, 29, "SA", "800000000044", "GIA44", "50", 0),
                              till("000006", 29, "RE", -25),
                              row("000007", 1, 29, "VE", "800000000011", "GIA11", "46", 65, 7.14),
                              row("000008", 1, 30, "VE", "800000000055", "GIA55", "46", 70),
                              row("000009", 1, 29, "RE", "800000000011", "GIA11", "46", -65, 7.14),
                              row("000003", 3, 29, "CA", "800000000066", "GIA66", "46", 0),
                              row("000010", 1, 29, "VE", "800000000011", "GIA11", "48", 70),
                              // the loads of the garments sold or sent back, days before
                              row("000011", 1, 26, "CA", "800000000022", "GIA22", "48", 0),
                              row("000011", 2, 26, "CA", "800000000044", "GIA44", "50", 0),
                              row("000011", 3, 26, "CA", "800000000055", "GIA55", "46", 0),
                          })
        appendRows("SCONTRI", {r});
    // GIA11/46 sold twice (000002 then 000007) and returned twice: once in
    // each list, with the first row's takings and reference.
    EXPECT_EQ(lines(collectDayReport(base::Date::fromYmd(2026, 12, 29))),
              (std::vector<std::string>{
                  "GIA11                46 800000000011 Capo GIA11                                70.00  30.00   0.00 "
                  "2026/000002",
                  "GIA11                48 800000000011 Capo GIA11                                70.00  30.00   0.00 "
                  "2026/000010",
                  "GIA22                48 800000000022 Capo GIA22                                63.00  30.00  10.00 "
                  "2026/000003",
                  "3 203.00",
                  "GIA11                46 800000000011 Capo GIA11                               -70.00  30.00   0.00 "
                  "2026/000005",
                  "1 -70.00",
              }));
    EXPECT_EQ(lines(collectDayReport(base::Date::fromYmd(2026, 12, 27))), (std::vector<std::string>{"0 0.00", "0 0.00"}));
}

TEST_F(DayReportTest, TheSalesRunOverTwoPagesAndTheReturnsPageCarriesPageThreeWithTheDifference) {
    base::Date::setToday(base::Date::fromYmd(2026, 12, 30));
    std::vector<Row> rows;
    for (int i = 1; i <= 5; ++i) {
        rows.push_back(row("000001", i, 28, "CA", "80000000001" + std::to_string(i), "GIA1" + std::to_string(6 - i),
                           "46", 0));
        rows.push_back(row("000002", i, 29, "VE", "80000000001" + std::to_string(i), "GIA1" + std::to_string(6 - i),
                           "46", 70 + i));
    }
    rows.push_back(row("000003", 1, 29, "RE", "800000000099", "GIA99", "TU", -42));
    rows.push_back(till("000004", 29, "VE", 25));
    appendRows("SCONTRI", rows);
    // 20 rows: entry lines on rows 7 to 10, four a page.
    reportPrinter(20);
    EXPECT_EQ(report(29), std::vector<std::string>{"Stampa Giornaliero: Operazione completata."});
    base::Date::setToday(base::Date());
    EXPECT_EQ(hl.prints().jobs()[0]->title, "Giornaliero");
    ASSERT_EQ(pages(), 3u);
    const std::string frame =
        "Z 0.46 0 4 112\n"
        "T 2.3 1 L Verdana B|Kesmo Outlet Riva|\n"
        "T 2 111 R Verdana B|Pag. %|\n"
        "T 3.3 1 L Verdana B|Rapporto del giorno 29-12-2026 - @|\n"
        "B 4 0 17 112\n"
        "B 4 0 6 112 F\n"
        "B 4 0 6 112\n"
        "L 4 21.5 17 21.5\nL 4 24.5 17 24.5\nL 4 37.5 17 37.5\nL 4 72.5 17 72.5\n"
        "L 4 85.5 17 85.5\nL 4 92.5 17 92.5\nL 4 99.5 17 99.5\nL 4 112 17 112\n"
        "T 5 1 L Lucida Console|Articolo             Tg Barcode      Descrizione                             Incasso  "
        "sc. % sc.1 %   Scontrino|\n"
        "T 20 1 L Verdana small|Stampato il 30-12-2026 alle ore 18:05 - Op. 007|\n";
    auto framed = [&](int n, const std::string& type) {
        std::string f = frame;
        f.replace(f.find('%'), 1, std::to_string(n));
        f.replace(f.find('@'), 1, type);
        return f;
    };
    auto entry = [](int row, const std::string& art, const std::string& barcode, const std::string& takings,
                    const std::string& ref) {
        return "T " + std::to_string(row) + " 1 L Lucida Console|" + base::Padr(art, 20) + " " + barcode.substr(0, 2) +
               " " + barcode.substr(2) + " " + base::Padr("Capo " + art, 34) + " " + base::Padl(takings, 12) +
               "  30.00   0.00 2026/" + ref + "|\n";
    };
    // Sorted by article: GIA11 is the fifth garment, 75.
    EXPECT_EQ(page(0), framed(1, "VENDITA") + entry(7, "GIA11", "46800000000015", "75.00", "000002") +
                           entry(8, "GIA12", "46800000000014", "74.00", "000002") +
                           entry(9, "GIA13", "46800000000013", "73.00", "000002") +
                           entry(10, "GIA14", "46800000000012", "72.00", "000002"));
    const std::string salesTotals = "B 17 82 19.43 112\n"
                                    "T 18 83 L Lucida Console B|   Totale Capi: 5|\n"
                                    "T 19 83 L Lucida Console B|Totale Importo: 365.00|\n";
    EXPECT_EQ(page(1), framed(2, "VENDITA") + entry(7, "GIA15", "46800000000011", "71.00", "000002") + salesTotals);
    // 5 - 1 pieces; 365 + (-42) net takings.
    EXPECT_EQ(page(2), framed(3, "RESO   ") + entry(7, "GIA99", "TU800000000099", "-42.00", "000003") +
                           "B 17 82 19.43 112\n"
                           "T 18 83 L Lucida Console B|   Totale Capi: 1|\n"
                           "T 19 83 L Lucida Console B|Totale Importo: -42.00|\n"
                           "T 18 2 L Lucida Console B|Differenza Capi: 4|\n"
                           "T 19 2 L Lucida Console B|Differenza Importo: 323.00|\n");
}

TEST_F(DayReportTest, ADayOfOneTypeOrOfNonePrintsOnlyWhatItHasAndEscPrintsNothing) {
    appendRows("SCONTRI", {row("000001", 1, 27, "VE", "800000000011", "GIA11", "46", 70),
                           row("000002", 1, 28, "RE", "800000000011", "GIA11", "46", -70),
                           row("000003", 1, 28, "CA", "800000000022", "GIA22", "46", 0),
                           till("000004", 26, "VE", 25)});
    reportPrinter(60);
    struct Case {
        int day;
        std::size_t pages;
        std::vector<std::string> texts, absent;
    } cases[] = {
        // Sales only: their totals, no difference lines.
        {27, 1, {"Pag. 1", "- VENDITA", "   Totale Capi: 1", "Totale Importo: 70.00"}, {"Differenza"}},
        // Returns only: page 1, the difference is minus the returns.
        {28, 1, {"Pag. 1", "- RESO   ", "Differenza Capi: -1", "Differenza Importo: -70.00"}, {"VENDITA"}},
        // A load, or a till receipt: nothing to list.
        {26, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        hl.prints().clearJobs();
        EXPECT_EQ(report(c.day), std::vector<std::string>{"Stampa Giornaliero: Operazione completata."});
        ASSERT_EQ(hl.prints().jobs().size(), 1u);
        EXPECT_TRUE(hl.prints().jobs()[0]->ended);
        ASSERT_EQ(pages(), c.pages);
        const std::string p = page(0);
        for (const std::string& t : c.texts) EXPECT_NE(p.find(t), std::string::npos) << t << "\n" << p;
        for (const std::string& t : c.absent) EXPECT_EQ(p.find(t), std::string::npos) << t << "\n" << p;
    }
    // Esc in the form, and a print dialog cancelled: nothing, and no word.
    hl.prints().clearJobs();
    const std::size_t told = boxes().size();
    keys({K_ESC});
    EXPECT_TRUE(kesmo::fpr_Kesmo("spc_report", "SP"));
    keys({K_PGDN});
    hl.answerPrinter(std::nullopt);
    EXPECT_TRUE(kesmo::fpr_Kesmo("spc_report", "SP"));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(boxes().size(), told);
    for (const auto& j : hl.prints().jobs()) EXPECT_TRUE(j->pages.empty());
}

class TwoOutletsDayReportTest : public ReportPages<TwoOutletsTest> {};

TEST_F(TwoOutletsDayReportTest, TheReportOfTheTwentyNinthForOutletTwelve) {
    // Sales of 29/12: 123 (000007, 42), 122 (000008, 42), 125 (000007,
    // lowered to 50, SCONTO1 10.71), listed by article and size:
    //   3 pieces, 42 + 42 + 50 = 134.00.
    // Returns: 122 taken back twice (000006 and 000010, -42 each): listed
    // once, from 000006: 1 piece, -42.00.
    // Difference: 3 - 1 = 2 pieces, 134 + (-42) = 92.00.
    // The till receipt 000009 (a "VE" row without a barcode) and the load
    // and unload of the morning are not listed.
    const std::string a2 = base::Padr(A2, 20), a3 = base::Padr(A3, 20);
    EXPECT_EQ(lines(collectDayReport(dec(29))),
              (std::vector<std::string>{
                  a3 + " 46 800000000122 " + base::Padr(A3, 34) + "        42.00  30.00   0.00 2026/000008",
                  a3 + " 48 800000000123 " + base::Padr(A3, 34) + "        42.00  30.00   0.00 2026/000007",
                  a2 + " 48 800000000125 " + base::Padr(A2, 34) + "        50.00  30.00  10.71 2026/000007",
                  "3 134.00",
                  a3 + " 46 800000000122 " + base::Padr(A3, 34) + "       -42.00  30.00   0.00 2026/000006",
                  "1 -42.00",
              }));
    reportPrinter(60);
    EXPECT_EQ(report(29), std::vector<std::string>{"Stampa Giornaliero: Operazione completata."});
    ASSERT_EQ(pages(), 2u);
    for (const char* t : {"T 2 111 R Verdana B|Pag. 2|", "T 58 83 L Lucida Console B|   Totale Capi: 1|",
                          "T 59 83 L Lucida Console B|Totale Importo: -42.00|",
                          "T 58 2 L Lucida Console B|Differenza Capi: 2|",
                          "T 59 2 L Lucida Console B|Differenza Importo: 92.00|"})
        EXPECT_NE(page(1).find(t), std::string::npos) << t << "\n" << page(1);
    EXPECT_NE(page(0).find("T 59 83 L Lucida Console B|Totale Importo: 134.00|"), std::string::npos) << page(0);
}
