// The outlet stock list: what each article and size comes to from the
// outlet's rows (and not from the till receipts beside them), which entries
// a range of entered codes takes, the printed pages of a long list, and the
// screen as a clerk meets it from the menu.
#include <cmath>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/outlets/stock_list.hpp"
#include "outlets_fixture.hpp"
#include "two_outlets_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/browse_surface.hpp"

using namespace event;
using kesmo::outlets::StockEntry;
using kesmo::outlets::StockRange;
using window::Answer;

namespace {

// The rows the top form's list shows, cells trimmed and joined by "|".
std::vector<std::string> listRows() {
    std::vector<std::string> out;
    if (window::Form* f = ui::topForm())
        for (const auto& c : f->children())
            if (auto* b = dynamic_cast<window::BrowseSurface*>(c.get())) {
                b->refreshAll();
                for (const auto& r : b->visibleRows()) {
                    std::string line;
                    for (const std::string& cell : r) line += base::Alltrim(cell) + "|";
                    if (line.find_first_not_of('|') != std::string::npos) out.push_back(line);
                }
            }
    return out;
}

// The texts drawn on page `p` of a print job, in order.
std::vector<std::string> textsOf(const headless::PrintedJob& job, std::size_t p) {
    std::vector<std::string> out;
    for (const headless::DrawCall& c : job.pages.at(p))
        if (c.op == headless::Op::Text) out.push_back(c.text);
    return out;
}

} // namespace

class StockListTest : public OutletTest {
protected:
    // An outlet row of movement `num`: article, size, movement code and the
    // QUANTIT stored with it.
    static Row row(const std::string& num, int item, const std::string& art, const std::string& size,
                   const std::string& code, double quantit, const std::string& desc = "") {
        return {{"ANNOSCO", "2026"}, {"NUM_SCO", num},   {"ITEM", item},        {"DAT_SCO", base::Date::fromYmd(2026, 12, 28)},
                {"COD_ART", art},    {"TAGLIA", size},   {"DESCRIZ", desc.empty() ? "Giacca " + art : desc},
                {"COD_VEN", code},   {"QUANTIT", quantit}, {"BARCODE", "8" + num + base::StrZero(item, 5)}};
    }
    // A till receipt's row: no barcode, and the till's own causal in
    // COD_VEN ("VE" a sale, "RE" a return).
    static Row tillRow(const std::string& num, int item, const std::string& art, const std::string& size,
                       const std::string& causal, const std::string& desc) {
        Row r = row(num, item, art, size, causal, causal == "VE" ? -1 : 1, desc);
        r["BARCODE"] = std::string(12, ' ');
        return r;
    }
    static std::vector<std::string> listed(const std::vector<StockEntry>& entries) {
        std::vector<std::string> out;
        for (const StockEntry& e : entries)
            out.push_back(base::Trim(e.cod_art) + "|" + e.taglia + "|" + base::Trim(e.descriz) + "|" +
                          std::to_string(e.stock));
        return out;
    }
    // An A4-wide office printer whose page holds 38 rows of character size
    // 2 (30 list lines) and 88 columns.
    void officePrinter() {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 1600}, 30, 30, 2070, 1570});
    }
    // Page `p` of job `n` as lines in print cells of character size 2:
    // "text row col alignment font [B] [xheight]|text|", and each box,
    // line and zig-zag frame as "box|poly|fill row0 col0 row1 col1 cColour".
    std::string pageDump(std::size_t n, std::size_t p) {
        const auto& jobs = hl.prints().jobs();
        if (jobs.size() <= n || jobs[n]->pages.size() <= p) return "(no page)";
        const headless::PrintedJob& job = *jobs[n];
        const print::CellSize& cell = print::sizeRow(2);
        const double height = job.surface->pageSize().h;
        auto at = [&](window::Point a) {
            return num(base::Value((height - a.y) / cell.height)) + " " + num(base::Value(a.x / cell.width));
        };
        std::string out;
        for (const headless::DrawCall& c : job.pages[p]) {
            const std::string colour = " c" + std::to_string(c.attrs.lineColor.code());
            if (c.op == headless::Op::Text) {
                const char* align = c.attrs.halign == window::HAlign::Left     ? "L"
                                    : c.attrs.halign == window::HAlign::Center ? "C"
                                                                               : "R";
                const double h = c.attrs.font.height / cell.height;
                out += "text " + at(c.points[0]) + " " + align + " " + c.attrs.font.family +
                       (c.attrs.font.bold ? " B" : "") + (std::abs(h - 1) > 1e-9 ? " x" + num(base::Value(h)) : "") +
                       "|" + c.text + "|\n";
            } else if (c.op == headless::Op::Box) {
                out += std::string(c.fill == window::FillMode::Outline ? "box " : "fill ") + at(c.points[0]) + " " +
                       at(c.points[1]) + colour + "\n";
            } else if (c.op == headless::Op::Polyline && c.points.size() == 9) {
                out += "poly " + at(c.points[1]) + " " + at(c.points[7]) + colour + "\n";
            } else if (c.op == headless::Op::Path && c.points.size() == 8) {
                out += "fillpoly " + at(c.points[0]) + " " + at(c.points[6]) + colour + "\n";
            } else {
                out += "other\n";
            }
        }
        return out;
    }
    std::vector<std::string> pageTexts(std::size_t n, std::size_t p) { return textsOf(*hl.prints().jobs()[n], p); }
    static bool has(const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            out.push_back(text.substr(at, end - at));
        }
        return out;
    }
    static bool shows(const std::string& text) { return screen().find(text) != std::string::npos; }
};

TEST_F(StockListTest, EachOutletRowCountsOneGarmentByItsMovementCodeAndTillRowsCountNowhere) {
    for (const char* garment : {"800000200001", "800000300001", "800000300002", "800000400001"})
        testsupport::leavesBrokenBooks("rows of every odd count, a sale alone among them, which the list shows",
                                       std::string("capo ") + garment + " allo spaccio");
    makeTable("SCONTRI", {
        // A load and a sale: 0, not listed.
        row("000001", 1, "GIA100", "46", "CA", 1), row("000003", 1, "GIA100", "46", "VE", -1),
        // A sale alone: -1, listed.
        row("000003", 2, "GIA200", "48", "VE", -1),
        // A return stored with QUANTIT -1 still counts +1, and a load
        // stored with QUANTIT 0 counts +1: the code decides, not QUANTIT.
        row("000004", 1, "GIA300", "46", "RE", -1), row("000001", 2, "GIA300", "46", "CA", 0),
        // An unload takes one of two loads away.
        row("000001", 3, "GIA400", "50", "CA", 1), row("000001", 4, "GIA400", "50", "CA", 1),
        row("000002", 1, "GIA400", "50", "SA", -1),
        // Sizes of one article apart, listed by article then size; the
        // description is the pair's first row's in NUMERO order.
        row("000002", 2, "GIA400", "44", "CA", 1, "Giacca blu prima"),
        row("000005", 1, "GIA400", "44", "CA", 1, "Giacca blu dopo"),
        // A code that is none of the outlet's counts for nothing.
        row("000002", 3, "GIA500", "46", "XX", 1),
    });
    appendRows("SCONTRI", {
        // Till receipts of the same table, numbered before the outlet's
        // rows and coded as the till codes them: a sale of GIA400/44 and a
        // return of an article the outlet never had. Neither counts nor
        // names a pair (so GIA400/44 keeps its own description).
        tillRow("000000", 1, "GIA400", "44", "VE", "Scontrino di cassa"),
        tillRow("000000", 2, "CAS001", "  ", "RE", "Articolo del negozio"),
    });
    EXPECT_EQ(listed(kesmo::outlets::outletStock()),
              (std::vector<std::string>{"GIA200|48|Giacca GIA200|-1", "GIA300|46|Giacca GIA300|2",
                                        "GIA400|44|Giacca blu prima|2", "GIA400|50|Giacca GIA400|1"}));
}

TEST_F(StockListTest, TheRangeComparesArticlesOverAsManyCharactersAsTheEnteredCodesHave) {
    std::vector<StockEntry> entries;
    for (const char* art : {"AB1", "AB12", "AB12", "AB123", "AB13", "AB3"})
        entries.push_back({base::Padr(art, 20), "46", "", 1});
    struct Case {
        const char *from, *to;
        int first, last;
        bool empty;
    };
    const Case cases[] = {
        {"", "", 1, 6, false},                      // both empty: the whole list
        {"AB1", "AB1", 1, 5, false},                // AB1 begins AB12, AB123, AB13 too
        {"AB12", "AB12", 2, 4, false},              // AB12 (both sizes) and AB123, not AB13
        {"", "AB12", 1, 4, false},
        {"AB12                ", "AB12       ", 2, 4, false},  // trailing blanks do not count
        {"AB2", "", 6, 6, false},                   // no AB2: from the first greater, AB3
        {"AB", "AA", 1, 6, false},                  // a to-code below the first article: to the end
        {"ZZ", "", 0, 6, true},                     // beyond every article
        {"AB3", "AB12", 6, 4, true},                // the range upside down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to);
        const StockRange r = kesmo::outlets::stockRange(entries, c.from, c.to);
        EXPECT_EQ(r.from, c.first);
        EXPECT_EQ(r.to, c.last);
        EXPECT_EQ(r.empty(), c.empty);
    }
    EXPECT_TRUE(kesmo::outlets::stockRange({}, "", "").empty());
}

TEST_F(StockListTest, SixtyFiveEntriesPrintOnThreePagesWithTheTotalOnTheLast) {
    // 65 articles, one size each, stored last first; every fifth one has
    // two loads, so the total is 65 + 13 = 78.
    std::vector<Row> rows;
    for (int n = 65; n >= 1; --n) {
        const std::string art = "ART" + base::StrZero(n, 3);
        rows.push_back(row("000001", n, art, "46", "CA", 1));
        if (n % 5 == 0) rows.push_back(row("000002", n, art, "46", "CA", 1));
    }
    makeTable("SCONTRI", rows);
    officePrinter();
    probe([] { event::PostAppEvent(K_F9); });  // the "stampa" button
    keys({K_PGDN});                             // the range proposed: first to last article
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC, K_ESC});
    runProgram("spaccio_giacenza");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "Giacenza Spaccio");
    ASSERT_EQ(job.pages.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const std::vector<std::string> t = pageTexts(0, p);
        EXPECT_TRUE(has(t, "Pag. " + std::to_string(p + 1) + "/3"));
        const auto articles = std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.rfind("ART", 0) == 0; });
        EXPECT_EQ(articles, p < 2 ? 30 : 5);
        EXPECT_EQ(has(t, "Totale Capi"), p == 2);
        EXPECT_EQ(has(t, "Stampa del: 29-12-2026 - Op: 007"), p == 2);
        // The pale bands under every second line: 15 on a full page.
        std::size_t bands = 0;
        for (const std::string& l : lines(pageDump(0, p))) bands += l.rfind("fill ", 0) == 0 && l.ends_with(" c18");
        EXPECT_EQ(bands, p < 2 ? 15u : 2u);
    }
    // The first line of page 2 is the 31st article.
    EXPECT_TRUE(has(pageTexts(0, 1), base::Padr("ART031", 20)));
    std::string entries;
    for (int n = 61; n <= 65; ++n) {
        const std::string art = "ART" + base::StrZero(n, 3), at = "text " + std::to_string(n - 54) + " ";
        entries += at + "0.5 L Lucida Console|" + base::Padr(art, 20) + "|\n" + at + "21.5 L Lucida Console|46|\n" +
                   at + "24.5 L Verdana|" + base::Padr("Giacca " + art, 34) + "|\n" + at + "65.5 R Lucida Console|     " +
                   (n % 5 == 0 ? "2" : "1") + "|\n";
    }
    EXPECT_EQ(pageDump(0, 2), "fill 7 0 8 88 c18\n"
                              "box 7 0 8 88 c18\n"
                              "fill 9 0 10 88 c18\n"
                              "box 9 0 10 88 c18\n"
                              "text 2 44 C Verdana B x1.75|Kesmo Outlet Riva|\n"
                              "text 3 44 C Verdana|Stampa Giacenza Spaccio|\n"
                              "text 3 86 R Verdana|Pag. 3/3|\n"
                              "poly 4 0 36.1 88 c16\n"
                              "fillpoly 4 0 6 88 c17\n"
                              "poly 4 0 6 88 c16\n"
                              "box 4 0 36.1 0 c16\n"
                              "box 4 21 36.1 21 c16\n"
                              "box 4 24 36.1 24 c16\n"
                              "box 4 59 36.1 59 c16\n"
                              "box 4 66 36.1 66 c16\n"
                              "text 5 10.5 C Verdana|Articolo|\n"
                              "text 5 22.5 C Verdana|Tg|\n"
                              "text 5 41.5 C Verdana|Descrizione|\n"
                              "text 5 62.5 C Verdana|Qta.|\n" +
                                  entries +
                                  "box 36.1 49 37.1 66 c16\n"
                                  "text 37 59 R Verdana B|Totale Capi|\n"
                                  "text 37 66 R Lucida Console B|    78|\n"
                                  "text 38 2 L Lucida Console x0.66|Stampa del: 29-12-2026 - Op: 007|\n");
}

TEST_F(StockListTest, FromTheMenuTheListItsRangesPrintedAndF9GivenBackOnClosing) {
    makeTable("SCONTRI", {row("000001", 1, "AB1", "46", "CA", 1), row("000001", 2, "AB12", "46", "CA", 1),
                          row("000001", 3, "AB12", "48", "CA", 1), row("000001", 4, "AB123", "46", "CA", 1),
                          row("000001", 5, "AB13", "46", "CA", 1), row("000002", 1, "AB13", "46", "VE", -1),
                          row("000002", 2, "AB3", "46", "VE", -1)});
    officePrinter();
    std::vector<std::string> seen;
    std::vector<std::string> rows;
    probe([&] {
        seen.push_back(shows("Lista Giacenza Articoli in Spaccio") ? "list" : screen());
        rows = listRows();
    });
    keys({K_F9});
    // The range form proposes the first and the last article.
    probe([&] {
        window::Form* f = ui::topForm();
        seen.push_back(f ? f->title() + ": " + base::Trim(headless::FormView(*f).at(2, 13, 20)) + " - " +
                               base::Trim(headless::FormView(*f).at(4, 13, 20))
                         : "(no form)");
    });
    // AB12 to AB12: its two sizes and AB123.
    type("AB12");
    keys({K_ENTER});
    type("AB12");
    keys({K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    // A from-code beyond every article: told, the form stays.
    keys({K_UP});
    type("ZZ");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    // The print dialog cancelled: nothing printed, the form stays.
    keys({K_UP});
    type("AB");
    keys({K_PGDN});
    hl.answerPrinter(std::nullopt);
    keys({K_ESC});
    probe([&] { seen.push_back(bool(event::boundEvents().bound(K_F9)) ? "F9 bound" : "F9 free"); });
    keys({K_ESC});
    EXPECT_TRUE(kesmo::fpr_Kesmo("spc_giacenza", "SP"));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    EXPECT_EQ(rows, (std::vector<std::string>{"AB1|46|Giacca AB1|1|", "AB12|46|Giacca AB12|1|",
                                              "AB12|48|Giacca AB12|1|", "AB123|46|Giacca AB123|1|",
                                              "AB3|46|Giacca AB3|-1|"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"list", "Stampa Giacenza Spaccio: AB1 - AB3", "F9 bound"}));
    EXPECT_FALSE(event::boundEvents().bound(K_F9));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Stampa Giacenza Spaccio: Nessun Articolo nei parametri di ricerca."});
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    // The lines between the captions and the total: AB12 (both sizes) and AB123.
    const std::vector<std::string> t = pageTexts(0, 0);
    const auto body = std::find(t.begin(), t.end(), "Qta."), total = std::find(t.begin(), t.end(), "Totale Capi");
    ASSERT_LT(body, total);
    std::vector<std::string> printed;
    for (auto i = body + 1; i != total; ++i) printed.push_back(base::Alltrim(*i));
    EXPECT_EQ(printed, (std::vector<std::string>{"AB12", "46", "Giacca AB12", "1", "AB12", "48", "Giacca AB12", "1",
                                                 "AB123", "46", "Giacca AB123", "1"}));
    EXPECT_EQ(base::Alltrim(*(total + 1)), "3");
    EXPECT_TRUE(has(pageTexts(0, 0), "Pag. 1/1"));

    // Only till receipts: the empty list, and nothing to print.
    makeTable("SCONTRI", {tillRow("000001", 1, "CAS001", "  ", "RE", "Scontrino di cassa")});
    probe([&] { seen.push_back(shows("Lista vuota") ? "empty" : screen()); });
    keys({K_F9});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("spaccio_giacenza");
    EXPECT_EQ(seen.back(), "empty");
    EXPECT_EQ(boxes().back(), "Stampa Giacenza Spaccio: Nessun dato da stampare.");
    EXPECT_EQ(hl.prints().jobs().size(), 1u);
    // A data folder without SCONTRI: told, and the list is empty.
    for (const char* ext : {".dbf", ".cdx"}) std::filesystem::remove(table::resolveFile("SCONTRI", ext));
    hl.answer(Answer::Ok);
    probe([&] { seen.push_back(shows("Lista vuota") ? "empty" : screen()); });
    keys({K_ESC});
    runProgram("spaccio_giacenza");
    EXPECT_EQ(seen.back(), "empty");
    EXPECT_EQ(boxes().back(), "Apertura archivio: L'archivio SCONTRI non esiste.");
    // Run by name with no stock screen open there is no list to print.
    hl.answer(Answer::Ok);
    EXPECT_FALSE(kesmo::outlets::spaccio_giac_st());
}

class TwoOutletsStockTest : public TwoOutletsTest {};

TEST_F(TwoOutletsStockTest, OutletTwelveHoldsWhatItsTwoDaysLeft) {
    // Outlet 12's rows, one garment each by its code (never its QUANTIT):
    //   A1 46: CA 121, VE 121, SA 121 (taken back after the sale)  = +1 -1 -1       = -1
    //   A3 46: CA 122, VE, RE, VE, RE                              = +1 -1 +1 -1 +1 = +1
    //   A3 48: CA 123, VE = 0;  A5 46: CA 124, VE = 0;  A2 48: CA 125, VE = 0 (not listed)
    //   A4 TU: CA 126                                              = +1
    //   BORSA: the till receipt 000009, coded VE as the till codes a sale but
    //          with no barcode: not an outlet row (not listed, not -1)
    // Total -1 + 1 + 1 = 1. The day start takes the description from the
    // shipment line, which here holds the article code.
    receiptPrinter();
    keys({K_F9, K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Cassa", 1});
    std::vector<std::string> rows;
    keys({K_ESC});
    probe([&] { rows = listRows(); });
    keys({K_ESC});
    EXPECT_TRUE(kesmo::fpr_Kesmo("spc_giacenza", "SP"));
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    EXPECT_EQ(boxes().size(), setUpBoxes);
    EXPECT_EQ(rows, (std::vector<std::string>{std::string(A1) + "|46|" + A1 + "|-1|", std::string(A3) + "|46|" + A3 + "|1|",
                                              std::string(A4) + "|TU|" + A4 + "|1|"}));
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const std::vector<std::string> t = textsOf(*hl.prints().jobs()[0], 0);
    const auto body = std::find(t.begin(), t.end(), "Qta."), total = std::find(t.begin(), t.end(), "Totale Capi");
    ASSERT_LT(body, total);
    std::vector<std::string> printed;
    for (auto i = body + 1; i != total; ++i) printed.push_back(base::Alltrim(*i));
    EXPECT_EQ(printed, (std::vector<std::string>{A1, "46", A1, "-1", A3, "46", A3, "1", A4, "TU", A4, "1"}));
    EXPECT_EQ(*(total + 1), "     1");
    EXPECT_EQ(t[0], "Kesmo Outlet Riva");
}
