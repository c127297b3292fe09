// The release file read as the ERP writes it: a good file with every block
// kind, the same file without its last line break, and the files that must be
// refused whole with the line that stops them.
#include <gtest/gtest.h>

#include "customers/kesmo/garments/release_file.hpp"

namespace {

std::string lines(std::initializer_list<const char*> l, bool finalBreak = true) {
    std::string s;
    for (const char* x : l) s += std::string(x) + "\r\n";
    if (!finalBreak) s.resize(s.size() - 2);
    return s;
}

// Header, an order of new garments with two articles (the second with two
// sizes, one of count 0), a free-stock order whose article block is missing.
std::string good(bool finalBreak = true) {
    return lines({"2026", "QAB extra", "01/02/2026", "03/02/2026", "93015", "  0100001",
                  "C0001234", "N", "x", "42", "x", "501", "Mxyz", "GIACCA",
                  "@articolo@ tail", "TES1", "x", "BL", "ET000001", "x",
                  "@misura@", "46", "x", "2", "0000000000111111", "222222",
                  "@articolo@", "TES2", "x", "RS", "ET2", "x",
                  "@misura@", "48", "x", "0",
                  "@misura@", "50", "x", "1", "33",
                  "C0000000", "V", "x", "43", "x", "7", "A", "BOTT",
                  "@misura@", "00", "x", "1", "444444"},
                 finalBreak);
}

} // namespace

TEST(ReleaseFile, AGoodFileGivesOneRowPerBarcodeWithTheValuesAboveIt) {
    const kesmo::ReleaseFile f = kesmo::readReleaseFile(good());
    ASSERT_TRUE(f.valid) << f.badLine;
    EXPECT_EQ(f.lineSeason, "QAB extra");
    EXPECT_EQ(kesmo::releaseNumber(f), 100001);
    EXPECT_EQ(f.lastAction, "V");
    ASSERT_EQ(f.barcodes.size(), 4u);
    const kesmo::ReleaseBarcode& a = f.barcodes[0];
    EXPECT_EQ(a.customer + a.action + a.kind + a.model + a.fabric + a.colour + a.label + a.size,
              "C0001234NMGIACCATES1BLET00000146");
    EXPECT_EQ(a.order, 42);
    EXPECT_EQ(a.orderRow, 501);
    EXPECT_EQ(a.barcode, "111111");
    EXPECT_EQ(f.barcodes[1].barcode, "222222");
    EXPECT_EQ(f.barcodes[2].fabric + f.barcodes[2].size + f.barcodes[2].barcode, "TES25033");  // short line kept short
    // The order block cleared the article values.
    EXPECT_EQ(f.barcodes[3].customer + f.barcodes[3].kind + f.barcodes[3].fabric + f.barcodes[3].label, "C0000000A");
    EXPECT_EQ(f.barcodes[3].barcode, "444444");
    // Without the final line break the rows are the same.
    const kesmo::ReleaseFile g = kesmo::readReleaseFile(good(false));
    ASSERT_TRUE(g.valid);
    ASSERT_EQ(g.barcodes.size(), f.barcodes.size());
    for (std::size_t i = 0; i < g.barcodes.size(); ++i) EXPECT_EQ(g.barcodes[i].barcode, f.barcodes[i].barcode);
}

TEST(ReleaseFile, AFileThatCannotBeReadWholeIsRefusedAtItsLine) {
    const std::string head = lines({"2026", "QAB", "01/02/2026", "03/02/2026", "93015", "100"});
    const std::string order = lines({"C0001234", "N", "x", "42", "x", "5", "M", "GIACCA"});
    const std::string article = lines({"@articolo@", "TES1", "x", "BL", "ET1", "x"});
    static const char* const kHundredDigits =
        "8888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888";
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* shown;
    };
    const Case cases[] = {
        {"header of five lines", lines({"2026", "QAB", "01/02/2026", "03/02/2026", "93015"}), 5, "93015"},
        {"empty file", "", 0, ""},
        {"order block cut short", head + lines({"C0001234", "N", "x", "42"}), 7, "C0001234"},
        {"article block cut short", head + order + lines({"@articolo@", "TES1"}), 15, "@articolo@"},
        {"count runs past the end", head + order + article + lines({"@misura@", "46", "x", "3", "1", "2"}), 21,
         "@misura@"},
        // A count one too high at the end of a file ending with CR LF: the empty
        // piece after it is no barcode line.
        {"count one too high before the final break", head + order + article + lines({"@misura@", "46", "x", "2", "1"}),
         21, "@misura@"},
        {"size block cut before its count", head + order + article + lines({"@misura@", "46"}), 21, "@misura@"},
        {"empty line between blocks", head + order + lines({""}) + article, 15, ""},
        {"blank line between blocks", head + order + lines({"   "}) + article, 15, "   "},
        {"marker in capitals", head + order + lines({"@ARTICOLO@", "TES1", "x", "BL", "ET1", "x"}), 15, "@ARTICOLO@"},
        {"first letters of a marker", head + order + lines({"@misu", "46", "x", "0"}), 15, "@misu"},
        {"kind neither garment nor accessory", head + lines({"C0001234", "N", "x", "42", "x", "5", "AM", "GIACCA"}), 13,
         "AM"},
        {"sizes before any order", head + lines({"@misura@", "46", "x", "1", "111111"}), 7, "@misura@"},
        {"count of a hundred digits", head + order + article + lines({"@misura@", "46", "x", kHundredDigits}),
         21, "@misura@"},
        {"order number of a hundred digits",
         head + lines({"C0001234", "N", "x", kHundredDigits, "x", "5", "M", "GIACCA"}), 10, kHundredDigits},
    };
    for (const Case& c : cases) {
        const kesmo::ReleaseFile f = kesmo::readReleaseFile(c.text);
        EXPECT_FALSE(f.valid) << c.what;
        EXPECT_EQ(f.badLineNo, c.line) << c.what;
        EXPECT_EQ(f.badLine, c.shown) << c.what;
        EXPECT_TRUE(f.barcodes.empty()) << c.what;
    }
    // An empty line in a skipped position is read as that position's content,
    // and a size block of count 0 is four lines long.
    const kesmo::ReleaseFile ok = kesmo::readReleaseFile(
        head + lines({"C0001234", "N", "", "42", "", "5", "M", "GIACCA"}) + article +
        lines({"@misura@", "46", "", "0", "@misura@", "48", "x", "1", "999999"}));
    ASSERT_TRUE(ok.valid) << ok.badLine;
    ASSERT_EQ(ok.barcodes.size(), 1u);
    EXPECT_EQ(ok.barcodes[0].size + ok.barcodes[0].barcode, "48999999");
}
