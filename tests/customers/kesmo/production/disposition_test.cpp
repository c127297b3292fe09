// The requirement of one disposition worked out by hand: its report byte for
// byte, the brand labels, the eleventh group, and the older report with its
// sizes and the one message of the unknown sizes.
#include "customers/kesmo/production/fabb_disp.hpp"
#include "customers/kesmo/production/fabb_disp_old.hpp"
#include "disposition_fixture.hpp"

using namespace kesmo::production;

namespace {

// The width is the 27 characters of a line's head plus ten cells of 12 characters with a separator
// each: 27 + 10 x 13 = 157.
std::string rule() { return std::string(157, '-') + "\r\n"; }
// A line of the report: its first 27 characters and the ten cells.
std::string line(const std::string& head, const std::vector<std::string>& cells) {
    // Nothing is padded here: the head must bring all its 27 characters, closing separator
    // included, and a cell exactly 12, or the columns after it shift.
    std::string out = head;
    for (const std::string& c : cells) out += c + "|";
    return out + "\r\n";
}
const std::string E(12, ' ');

} // namespace

TEST_F(DispositionTest, TheReportAsWorkedOutByHand) {
    openSeason();
    const DispRequirement r = dispRequirement("  12");
    table::closeAll();
    const std::string caption = line("  Mod.    Art. V.|Stg|CAPI|",
                                     {"      -     ", "      -     ", "    B10     ", "    E30     ", "    E40     ",
                                      "    F40     ", "    MISS    ", "  X ERROR   ", "    X99     ", "    Z20     "});
    // Blank head of the row of quantities per garment, in the widths 17, 3 and 4 of article,
    // season and garment count.
    const std::string q = std::string(17, ' ') + "|   |    |";
    // The figures under a caption are per garment and the article rows multiply them by their
    // count: GIACCA LIN101 takes 6 of B10, so 12 for the two garments of 2PQ and 6 for the one of
    // 2ZZ. The cancelled garment, the accessory and the W25 release stay out, while the garment of
    // unknown size 99 counts. The brands add up garments: 1 + 2 = 3 for 2PQ, four single ones for
    // 2ZZ.
    const std::string expected =
        rule() + caption + line(q, {E, E, E, E, E, E, E, "       1.00 ", E, E}) + rule() +
        line("1 ABITO   COT9 01|2ZZ|   1|", {E, E, E, E, E, E, E, "TESS.      1", E, E}) +
        line("1 ABITO   LIN1 02|2PQ|   1|", {E, E, "BIANCO     4", "ARG        1", "ARG        1", E, E, E, E,
                                              "NO ABB     2"}) +
        rule() + caption +
        line(q, {E, E, "       6.00 ", E, E, "       2.00 ", "       1.00 ", E, "       3.00 ", "       1.00 "}) +
        rule() +
        line("1 GIACCA  LIN1 01|2PQ|   2|", {E, E, "NERO      12", E, E, "NO CAT     4", "NO COM     2", E,
                                              "NERO       6", "ROSSO      2"}) +
        line("1 GIACCA  LIN1 01|2ZZ|   1|", {E, E, "NERO       6", E, E, "NO CAT     2", "NO COM     1", E,
                                              "NERO       3", "ROSSO      1"}) +
        rule() + caption + line(q, {E, E, E, E, E, E, E, "       2.00 ", E, E}) + rule() +
        line("1 NOMOD   COT9 01|2ZZ|   1|", {E, E, E, E, E, E, E, "TESS.      2", E, E}) +
        line("1 NOMOD   LIN1 01|2ZZ|   1|", {E, E, "NERO       2", E, E, E, E, "MODELL     1", E, E}) + "\r\n" +
        "=====[Etichette Marchio]======\r\n" + "                   MARCHIO UNO:     3\r\n" +
        "                   MARCHIO DUE:     4\r\n";
    EXPECT_EQ(r.memo, expected);
    ASSERT_EQ(r.brands.size(), 2u);
    // The name comes back padded to 30 characters, while the report sets it right-aligned in the
    // same width.
    EXPECT_EQ(r.brands[0].name, base::Padr("MARCHIO UNO", 30));
    EXPECT_TRUE(dispRequirement("   9").memo.empty());
}

TEST_F(DispositionTest, TotalsInTheirFiveCharacters) {
    // Decimals give way as the number grows, and a whole number shows none. 999.95 rounded to one
    // decimal would be 1000.0, six characters, so it must come out as a whole number. 0.125 is
    // exact in binary and has to round up to 0.13, where rounding half to even would give 0.12.
    const std::vector<std::pair<double, std::string>> cases{
        {3, "    3"}, {2.5, " 2.50"}, {150.24, "150.2"}, {1234.6, " 1235"}, {999.95, " 1000"}, {0.125, " 0.13"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(dispTotal(n), text) << n;
}

// Eleven groups: the caption tells it, the first ten keep their columns and
// the eleventh goes on in a second table of columns below, so that nothing
// of it is lost.
TEST_F(DispositionTest, AnEleventhGroupGoesOnInASecondTable) {
    DispTable t;
    t.rows.push_back({"1 MOD1    TES1 01|2PQ", 2, {}});
    // Row 0 has to be in the table before anything is added to it. Group k gets k pieces per
    // garment and the row has 2 garments, so the cells read 2, 4 ... 20 and 22 for C11.
    for (int k = 1; k <= 11; ++k) t.fabb_disp_add(0, base::Padr("C" + base::StrZero(k, 2), 10), "NERO  ", k);
    EXPECT_EQ(t.caption, " TROPPE COLONNE! |Stg");
    const std::string report = dispReport(t, {{base::Padr("M", 30), 2}});
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        // Only text closed by CR LF becomes a line, so a last line without its ending would be
        // missing from the count below.
        for (std::size_t at = 0, end; (end = report.find("\r\n", at)) != std::string::npos; at = end + 2)
            out.push_back(report.substr(at, end - at));
        return out;
    }();
    // Five lines for each of the two tables (rule, caption, quantities, rule, article), then the
    // empty line, the brand heading and one brand: 2 x 5 + 3 = 13.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1].substr(0, 40), " TROPPE COLONNE! |Stg|CAPI|    C01     |");
    EXPECT_EQ(lines[4].substr(27, 26), "NERO       2|NERO       4|");
    EXPECT_EQ(lines[4].substr(27 + 13 * 9, 13), "NERO      20|");
    // Only trailing blanks leave a caption before it is centred: " -".
    EXPECT_EQ(lines[6].substr(27, 13 * 10), base::Replicate("      -     |", 9) + "    C11     |");
    // A table fills its ten columns from the right: C11 stands in the tenth, at 27 + 13 x 9 = 144,
    // behind nine unused ones.
    EXPECT_EQ(lines[9].substr(27 + 13 * 9, 13), "NERO      22|");
    EXPECT_EQ(lines[12], "                             M:     2");
}

TEST_F(DispositionTest, TheOlderReportCountsBySize) {
    openSeason();
    const OldDispRequirement r = oldDispRequirement("  12");
    table::closeAll();
    // Twelve size cells of three digits and a blank; counts left out at the end are zero. The
    // first three are sizes 42, 44 and 46, so {0, 1, 1} is one garment each of 44 and 46.
    auto sizes = [](std::vector<int> n) {
        std::string s;
        for (int k = 0; k < 12; ++k) s += base::Str(k < static_cast<int>(n.size()) ? n[static_cast<std::size_t>(k)] : 0, 3, 0) + " ";
        return s;
    };
    const std::string q = " | " + std::string(22, ' ');
    // B10 is summed over the sizes, 6 x 2 = 12.00, but Z20 has a row for each size, 144 and 146.
    // The garment of size 99 has no column, so its twelve cells are zero while its total is still
    // 1.
    const std::string expected =
        "ABITO  COT901    2ZZ | " + sizes({1}) + "|     1\r\n" + "COT901               | TESS. INESISTENTE!\r\n\r\n" +
        "ABITO  LIN102    2PQ | " + sizes({1}) + "|     1\r\n" + "B10       BIANCO ---" + q + "    4.00\r\n" +
        "E30       ARG    ---" + q + "    1.00\r\n" + "E40       ARG    ---" + q + "    1.00\r\n" +
        "Z20                  | COMP. NON ABBINATO!       2.00\r\n\r\n" +
        "GIACCA LIN101    2PQ | " + sizes({0, 1, 1}) + "|     2\r\n" + "B10       NERO   ---" + q + "   12.00\r\n" +
        "F40                  | COMP. SENZA CATEGORIA!    4.00\r\n" +
        "MISS                 | COMP. INESISTENTE!        2.00\r\n" + "X99       NERO   ---" + q + "    6.00\r\n" +
        "Z20       ROSSO  144" + q + "    1.00\r\n" + "Z20       ROSSO  146" + q + "    1.00\r\n\r\n" +
        "GIACCA LIN101    2ZZ | " + sizes({0, 0, 1}) + "|     1\r\n" + "B10       NERO   ---" + q + "    6.00\r\n" +
        "F40                  | COMP. SENZA CATEGORIA!    2.00\r\n" +
        "MISS                 | COMP. INESISTENTE!        1.00\r\n" + "X99       NERO   ---" + q + "    3.00\r\n" +
        "Z20       ROSSO  146" + q + "    1.00\r\n\r\n" +
        "NOMOD  COT901    2ZZ | " + sizes({0, 1}) + "|     1\r\n" + "NOMOD                | MOD.  INESISTENTE!\r\n" +
        "COT901               | TESS. INESISTENTE!\r\n\r\n" +
        "NOMOD  LIN101    2ZZ | " + sizes({}) + "|     1\r\n" + "NOMOD                | MOD.  INESISTENTE!\r\n" +
        "B10       NERO   ---" + q + "    2.00\r\n\r\n";
    EXPECT_EQ(r.memo, expected);
    EXPECT_EQ(r.drop, "1");
    // The unknown size is in one list of the run.
    EXPECT_EQ(unknownSizesText(r.unknownSizes),
              "Il barcode 000000000034Contiene la taglia 99 sconosciuta.;Verificare e sistemare il problema.");
    // Of 23 entries the text lists 20 and only counts the other 3. The semicolons are line breaks,
    // shown as CR LF in the message box.
    std::vector<std::string> many(23, "Il barcode X");
    const std::string text = unknownSizesText(many);
    EXPECT_NE(text.find("... e altri 3 barcode.;Verificare"), std::string::npos);
}

// The same through a calculation: a model of eleven buttons in disposition
// 55 makes two tables, the eleventh button with its colour in the second.
TEST_F(DispositionTest, ADispositionOfElevenComponents) {
    std::vector<Row> comps, rows;
    for (int k = 1; k <= 11; ++k) {
        // The zero-filled codes have the same order as text and as numbers, so P01 is the first
        // column and P11 the last.
        const std::string code = "P" + base::StrZero(k, 2);
        comps.push_back({{"STAG", "S26"}, {"CAT_COD", "BOT"}, {"COD", code}});
        rows.push_back(modRow("S26", "UNDICI", code.c_str(), k));
    }
    appendRows("KS_COMP", comps);
    appendRows("KS_MOD_R", rows);
    // The model needs its master row: without it the article would also get an error entry, as
    // NOMOD does, and that would be a twelfth group.
    appendRows("KS_MOD", {{{"STAG", "S26"}, {"COD", "UNDICI"}}});
    appendRows("KS_T_BAR", {release("S26", "R5", "  55", "2PQ")});
    appendRows("KS_R_BAR", {dg("R5", "UNDICI LIN101", "44", "000000000051"), dg("R5", "UNDICI LIN101", "46", "000000000052")});
    openSeason();
    const DispRequirement r = dispRequirement("  55");
    table::closeAll();
    EXPECT_EQ(r.table.caption, " TROPPE COLONNE! |Stg");
    const std::string article = "1 UNDICI  LIN1 01|2PQ|   2|";
    // The article's head is repeated in the second table, so the second search starts behind the
    // first hit. If there is no first hit, npos + 1 wraps to 0, the second search fails too, and
    // the assertion stops the test before either position is used.
    const std::size_t first = r.memo.find(article), second = r.memo.find(article, first + 1);
    ASSERT_NE(second, std::string::npos) << r.memo;
    EXPECT_EQ(r.memo.substr(first + 27, 13), "NERO       2|");
    EXPECT_EQ(r.memo.substr(first + 27 + 13 * 9, 13), "NERO      20|");
    EXPECT_EQ(r.memo.substr(second + 27 + 13 * 9, 13), "NERO      22|");
    EXPECT_NE(r.memo.find("    P11     |\r\n"), std::string::npos);
}
