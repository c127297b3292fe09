// A session of the real program at an outlet terminal (company warehouse 12)
// through "~Kesmo S.p.a." > "~Spaccio" > "~Giacenza": the list of what the
// outlet holds, F9, the range form narrowed to three articles, the print into
// a PDF file (read back), a range that holds nothing, and Esc out of both.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

class OutletStockSession : public SessionTest {
protected:
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("Q_TABE01", {{"DES_DIT", Value("Kesmo Outlet Riva")}, {"NMAG", Value("12")}}, true);
            struct Move {
                const char *num, *art, *size, *code;
                int item;
                const char* sold = nullptr;  // a sale's: the barcode of the garment loaded
            };
            // GIAA 46: two loads and a sale; GIAB 48, GIAD 46, GIAE 50 and
            // GIAF 46: a load each; GIAC 46: a load and a sale (nothing left).
            const Move moves[] = {{"000001", "GIAA", "46", "CA", 1}, {"000001", "GIAB", "48", "CA", 2},
                                  {"000001", "GIAA", "46", "CA", 3}, {"000001", "GIAC", "46", "CA", 4},
                                  {"000001", "GIAE", "50", "CA", 5}, {"000001", "GIAD", "46", "CA", 6},
                                  {"000001", "GIAF", "46", "CA", 7}, {"000002", "GIAA", "46", "VE", 1, "800000100001"},
                                  {"000002", "GIAC", "46", "VE", 2, "800000100004"}};
            for (const Move& m : moves)
                appendRow("SCONTRI", {{"ANNOSCO", Value("2026")}, {"NUM_SCO", Value(m.num)}, {"ITEM", Value(static_cast<double>(m.item))},
                                      {"COD_ART", Value(m.art)}, {"TAGLIA", Value(m.size)},
                                      {"DESCRIZ", Value(std::string("Giacca ") + m.art)}, {"COD_VEN", Value(m.code)},
                                      {"QUANTIT", Value(std::string(m.code) == "CA" ? 1.0 : -1.0)},
                                      {"BARCODE", Value(m.sold ? std::string(m.sold)
                                                                   : std::string("8") + m.num + "0000" + std::to_string(m.item))}});
        });
    }
    // Kesmo S.p.a. > Spaccio > the entry of `letter` (reached from
    // "~Produzione KS", which shares the letter of "~Spaccio").
    void spaccio(const std::string& letter) { choose("k", {"p", "Left", "Up", "Right", letter}); }
};

} // namespace

TEST_F(OutletStockSession, TheStockListPrintedForARangeOfArticles) {
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_outlet_stock.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    spaccio("g");
    ASSERT_TRUE(window("Giacenza Spaccio", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_outlet_stock_list.png");
    keys({"F9"});
    ASSERT_TRUE(window("Stampa Giacenza Spaccio", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_outlet_stock_range.png");
    // From GIAB to GIAE.
    type("GIAB");
    ASSERT_TRUE(press({"Return"})) << titles();
    type("GIAE");
    screenshot("e2e_outlet_stock_range_typed.png");
    keys({"Next"});
    ASSERT_TRUE(window("Stampa", 40s)) << "print dialog not shown: " << titles();
    ASSERT_TRUE(press({"Return"}, 40s, "Stampa")) << titles();
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(window("Stampa Giacenza Spaccio", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    // A from-code past every article: told, and the form stays.
    keys({"Up"});
    type("ZZZ");
    // The message box bears the form's title.
    ASSERT_EQ(opened({"Next"}), "Stampa Giacenza Spaccio") << "nothing told of the empty range: " << titles();
    screenshot("e2e_outlet_stock_nothing.png");
    ASSERT_TRUE(press({"Return"})) << titles();
    EXPECT_EQ(windows("Stampa Giacenza Spaccio").size(), 1u) << titles();
    ASSERT_TRUE(window("Stampa Giacenza Spaccio", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Stampa Giacenza Spaccio", 40s)) << titles();
    ASSERT_TRUE(window("Giacenza Spaccio", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Giacenza Spaccio", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string text = pdfText(pdf, "e2e_outlet_stock_print");
    for (const char* line : {"Kesmo Outlet Riva", "Stampa Giacenza Spaccio", "Pag. 1/1", "Giacca GIAB", "Giacca GIAD",
                             "Giacca GIAE", "Totale Capi", "Stampa del: "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in:\n" << text;
    // The one line: article, size, description and stock, in that order.
    const std::size_t at = text.find("GIAB "), end = text.find('\n', at);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, end - at);
    EXPECT_LT(line.find(" 48 "), line.find("Giacca GIAB")) << line;
    EXPECT_EQ(line.back(), '1') << line;
    const std::size_t total = text.find("Totale Capi");
    ASSERT_NE(total, std::string::npos) << text;
    EXPECT_EQ(text[text.find('\n', total) - 1], '3') << text;
    EXPECT_EQ(text.find("GIAA"), std::string::npos) << text;
    EXPECT_EQ(text.find("GIAC"), std::string::npos) << text;
    EXPECT_EQ(text.find("GIAF"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
