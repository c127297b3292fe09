// The two line layouts of the outlet exchange folder: each written byte for
// byte, read back to the same values, and the malformed lines refused with
// the column at fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "customers/kesmo/garments/exchange_lines.hpp"

namespace {

using kesmo::DayLine;
using kesmo::ShipmentLine;

// Pins the text form of shipment and day lines in both directions: a record is formatted into
// fixed-width columns ending in CR LF, and a line without that ending is parsed back into a record
// or an error text. The two sample builders supply valid records, which the tests compare with
// golden bytes or damage one column at a time. Offsets in the code count from 0, while the columns
// named in the errors count from 1. The last tests run both layouts over the files of a corpus and
// check how a file is split into lines.
ShipmentLine shipment() {
    ShipmentLine l;
    l.movementCode = "CA";
    l.date = base::Date::fromYmd(2017, 3, 9);
    l.documentNumber = "00000123";
    l.season = "S17";
    l.barcode = "000000123456";
    l.drop = "2";
    l.size = "46";
    l.article = "M123456TES1BL";
    l.description = "GIACCA DOPPIOPETTO";
    l.cost = 45.5;
    l.price = 129;
    return l;
}

// The causal is derived from year and number, so a test that changes either must rebuild it; here
// it becomes "SPC 2017/000123" padded to 20 characters. The quantity is negative so that the
// sign's place in its two-character column is tested.
DayLine day() {
    DayLine l;
    l.year = "2017";
    l.number = "000123";
    l.date = base::Date::fromYmd(2017, 3, 10);
    l.article = "M123456TES1BL";
    l.causal = kesmo::dayCausal(l.year, l.number);
    l.quantity = -1;
    l.cost = 12.5;
    l.price = 129;
    l.takings = 99.9;
    l.discount = 0;
    l.discount2 = 22.75;
    l.outlet = "10";
    l.movementCode = "VE";
    l.barcode = "000000123456";
    l.season = "S17";
    return l;
}

TEST(ExchangeLines, AShipmentLineIsWrittenByteForByteAndReadBack) {
    // Each literal is one column, and the compiler joins them into one text. The widths add up to
    // 56 before the description, 90 after it, 92 with the unit, 128 after the three amounts and
    // 146 after the last three columns; CR LF makes 148.
    const std::string golden =
        "CA" "20170309" "00000123" "S17" "000000123456" "2" "46" "M123456TES1BL       "
        "GIACCA DOPPIOPETTO                " "PZ" "       45.50" "      129.00" "           0"
        "     0" "     0" "     0" "\r\n";
    const std::string bytes = kesmo::formatShipmentLine(shipment());
    EXPECT_EQ(bytes, golden);
    ASSERT_EQ(bytes.size(), 148u);

    // The parser takes the line without its CR LF, hence 146 of the 148 bytes.
    const auto back = kesmo::parseShipmentLine(std::string_view(bytes).substr(0, 146));
    ASSERT_TRUE(back) << back.error;
    const ShipmentLine& l = *back.line;
    EXPECT_EQ(l.movementCode, "CA");
    EXPECT_EQ(l.date, base::Date::fromYmd(2017, 3, 9));
    EXPECT_EQ(l.documentNumber, "00000123");
    EXPECT_EQ(l.season, "S17");
    EXPECT_EQ(l.barcode, "000000123456");
    EXPECT_EQ(l.drop, "2");
    EXPECT_EQ(l.size, "46");
    // Text columns come back with their padding, so this is not equal to the article that went in.
    // That is why the fields are compared one by one instead of against shipment().
    EXPECT_EQ(l.article, "M123456TES1BL       ");
    EXPECT_EQ(l.description, "GIACCA DOPPIOPETTO                ");
    EXPECT_EQ(l.unit, "PZ");
    EXPECT_DOUBLE_EQ(l.cost, 45.5);
    EXPECT_DOUBLE_EQ(l.price, 129);
    EXPECT_DOUBLE_EQ(l.takings, 0);
}

TEST(ExchangeLines, ADayLineIsWrittenByteForByteAndReadBack) {
    // The quantity stands at offset 58, after 4 + 6 + 8 + 20 + 20 characters. Three amounts of 12
    // and two discounts of 6 bring the line to 108, and the last four columns to 127, or 129 with
    // CR LF.
    const std::string golden =
        "2017" "000123" "20170310" "M123456TES1BL       " "SPC 2017/000123     " "-1"
        "       12.50" "      129.00" "       99.90" "  0.00" " 22.75" "10" "VE" "000000123456" "S17" "\r\n";
    const std::string bytes = kesmo::formatDayLine(day());
    EXPECT_EQ(bytes, golden);
    ASSERT_EQ(bytes.size(), 129u);

    DayLine plus = day();
    plus.quantity = 1;
    // A positive quantity is right-aligned with a blank where the minus would be, so both signs
    // keep the width of two.
    EXPECT_EQ(kesmo::formatDayLine(plus).substr(58, 2), " 1");

    const auto back = kesmo::parseDayLine(std::string_view(bytes).substr(0, 127));
    ASSERT_TRUE(back) << back.error;
    const DayLine& l = *back.line;
    EXPECT_EQ(l.year, "2017");
    EXPECT_EQ(l.number, "000123");
    EXPECT_EQ(l.date, base::Date::fromYmd(2017, 3, 10));
    EXPECT_EQ(l.causal, "SPC 2017/000123     ");
    EXPECT_DOUBLE_EQ(l.quantity, -1);
    EXPECT_DOUBLE_EQ(l.cost, 12.5);
    EXPECT_DOUBLE_EQ(l.takings, 99.9);
    EXPECT_DOUBLE_EQ(l.discount2, 22.75);
    EXPECT_EQ(l.outlet, "10");
    EXPECT_EQ(l.movementCode, "VE");
    EXPECT_EQ(l.barcode, "000000123456");
    EXPECT_EQ(l.season, "S17");
}

TEST(ExchangeLines, TextIsCutAndCleanedAndWideNumbersTurnToAsterisks) {
    ShipmentLine s = shipment();
    s.description = "RIGA\r\nFALSA E TROPPO LUNGA PER LA SUA COLONNA";
    // With two decimals this needs 16 characters, and the price column has 12.
    s.price = 1e12;
    const std::string bytes = kesmo::formatShipmentLine(s);
    ASSERT_EQ(bytes.size(), 148u);
    // CR and LF each turn into one blank, so the text keeps its length before it is cut at 34.
    EXPECT_EQ(bytes.substr(56, 34), "RIGA  FALSA E TROPPO LUNGA PER LA ");
    EXPECT_EQ(bytes.substr(104, 12), "************");
    // The first CR is the one that ends the line. One left inside the description would break the
    // record in two for a reader that splits on line ends.
    EXPECT_EQ(bytes.find('\r'), 146u);
    // A number too wide for its field is refused by the reader.
    const auto back = kesmo::parseShipmentLine(std::string_view(bytes).substr(0, 146));
    EXPECT_FALSE(back);
    EXPECT_EQ(back.error, "colonne 105-116 (prezzo): \"************\" non e' un numero");
}

TEST(ExchangeLines, MalformedDayLinesAreRefusedWithTheColumnAtFault) {
    const std::string good = kesmo::formatDayLine(day()).substr(0, 127);
    // The text in put overwrites the good line from offset at, keeping its length; an offset of -1
    // drops the last byte instead. An offset of 60 therefore shows up in the error as column 61.
    struct Case { const char* what; int at; std::string put; std::string error; };
    // The numbers are refused for two different reasons. "12,50" is no number at all, while "
    // 30100" is one but would need eight characters as 30100.00, and ".5" would lose its fraction
    // in a column without decimals. Control bytes appear in the errors in caret form, such as ^@
    // for NUL and ^[ for escape.
    const std::vector<Case> cases = {
        {"short line", -1, "", "lunghezza 126 invece di 127"},
        {"year not digits", 0, "20A7", "colonne 1-4 (anno): \"20A7\" non e' fatto di cifre"},
        {"impossible date", 10, "20170230", "colonne 11-18 (data): \"20170230\" non e' una data AAAAMMGG"},
        {"blank date", 10, "        ", "colonne 11-18 (data): \"        \" non e' una data AAAAMMGG"},
        {"decimal comma", 60, "       12,50", "colonne 61-72 (costo): \"       12,50\" non e' un numero"},
        {"sign after blanks inside", 58, "1-", "colonne 59-60 (quantita'): \"1-\" non e' un numero"},
        {"two points", 72, "     1.2.900", "colonne 73-84 (prezzo): \"     1.2.900\" non e' un numero"},
        {"outlet code with a slash", 108, "/.", "colonne 109-110 (magazzino): \"/.\" non e' fatto di lettere o cifre"},
        {"blank movement code", 110, "  ", "colonne 111-112 (codice movimento): vuoto"},
        // Numbers the writer could not write back as they were read.
        {"discount too wide", 96, " 30100", "colonne 97-102 (sconto): \" 30100\" non sta in 6 caratteri con 2 decimali"},
        {"a third decimal", 60, "      12.505",
         "colonne 61-72 (costo): \"      12.505\" non sta in 12 caratteri con 2 decimali"},
        {"a decimal quantity", 58, ".5", "colonne 59-60 (quantita'): \".5\" non sta in 2 caratteri con 0 decimali"},
        // Control bytes are no characters of a text or code column.
        {"NUL movement code", 110, std::string(2, '\0'),
         "colonne 111-112 (codice movimento): \"^@^@\" contiene caratteri di controllo"},
        {"escape in the barcode", 112, "\x1b", "colonne 113-124 (barcode): \"^[00000123456\" contiene caratteri di controllo"},
        {"line break in the article", 18, "\r",
         "colonne 19-38 (articolo): \"^M123456TES1BL       \" contiene caratteri di controllo"},
        {"NUL in the year", 2, std::string(1, '\0'), "colonne 1-4 (anno): \"20^@7\" non e' fatto di cifre"},
    };
    for (const Case& c : cases) {
        std::string line = good;
        if (c.at < 0) line.pop_back();
        else line.replace(static_cast<std::size_t>(c.at), c.put.size(), c.put);
        const auto r = kesmo::parseDayLine(line);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
    // Blank number columns read as 0.
    std::string blanks = good;
    // The 24 characters from offset 84 are the takings and both discounts: 12 + 6 + 6.
    blanks.replace(84, 24, std::string(24, ' '));
    const auto r = kesmo::parseDayLine(blanks);
    ASSERT_TRUE(r) << r.error;
    EXPECT_DOUBLE_EQ(r.line->takings, 0);
    EXPECT_DOUBLE_EQ(r.line->discount2, 0);
}

// The outlet reads positions 1-128 of a shipment line, whatever its length;
// a short line reads as blanks where it ends.
TEST(ExchangeLines, AShipmentLineIsReadInItsFirst128Positions) {
    const std::string good = kesmo::formatShipmentLine(shipment()).substr(0, 146);
    const auto read = [](std::string_view line) { return kesmo::parseShipmentLine(line); };
    // These lengths all reach the end of the takings at 128; what is cut off lies in the three
    // 6-character columns after it, so the records must be equal.
    for (std::size_t n : {128u, 140u, 145u, 146u}) {
        const auto r = read(std::string_view(good).substr(0, n));
        ASSERT_TRUE(r) << n << ": " << r.error;
        EXPECT_EQ(*r.line, *read(good).line) << n;
    }
    // The explicit length of 5 keeps the NUL, which would otherwise end the text at once. A
    // control byte is refused within the read columns but ignored out here.
    const auto longer = read(good + std::string("\0junk", 5) + std::string(60, 'x'));
    ASSERT_TRUE(longer) << longer.error;
    EXPECT_EQ(*longer.line, *read(good).line);

    const auto bare = read("CA");
    ASSERT_TRUE(bare) << bare.error;
    EXPECT_EQ(bare.line->movementCode, "CA");
    // A blank date is accepted in a shipment line and read as empty, whereas a day line with one
    // is refused.
    EXPECT_TRUE(bare.line->date.empty());
    EXPECT_EQ(bare.line->article, std::string(20, ' '));
    EXPECT_EQ(bare.line->cost, 0);
    const auto cut = read(good.substr(0, 92));   // ends before the cost
    ASSERT_TRUE(cut) << cut.error;
    EXPECT_EQ(cut.line->unit, "PZ");
    EXPECT_EQ(cut.line->cost, 0);
    EXPECT_EQ(cut.line->price, 0);

    struct Case { std::string line; std::string error; };
    // A wholly blank line reports just the movement code, the first column. In the number cut at
    // 100, "45.50" is left as "4" with four blanks after it: blanks may precede a number but not
    // follow it. In the description, CR LF replaces the blank and the D, so the error shows ^M, ^J
    // and then OPPIOPETTO.
    const std::vector<Case> refused = {
        {"CA2026", "colonne 3-10 (data): \"2026    \" non e' una data AAAAMMGG"},
        // A number cut by the end of the line is a damaged line, not a smaller number.
        {good.substr(0, 100), "colonne 93-104 (costo): \"       4    \" non e' un numero"},
        {"", "colonne 1-2 (codice movimento): vuoto"},
        {std::string("\0\0", 2) + good.substr(2), "colonne 1-2 (codice movimento): \"^@^@\" contiene caratteri di controllo"},
        {good.substr(0, 21) + "\x1b" + good.substr(22), "colonne 22-33 (barcode): \"^[00000123456\" contiene caratteri di controllo"},
        {good.substr(0, 56) + "GIACCA\r\n" + good.substr(64), "colonne 57-90 (descrizione): \"GIACCA^M^JOPPIOPETTO                \" contiene caratteri di controllo"},
        {good.substr(0, 116) + "    1234.567", "colonne 117-128 (incasso): \"    1234.567\" non sta in 12 caratteri con 2 decimali"},
    };
    for (const Case& c : refused) {
        const auto r = read(c.line);
        EXPECT_FALSE(r) << c.line;
        EXPECT_EQ(r.error, c.error);
    }
}

// Every line the readers accept is one the writers write back as it was read:
// over the fuzzer's corpus of outlet files, parse, format, parse again.
TEST(ExchangeLines, EveryLineAcceptedIsWrittenBackAsItWasRead) {
    const std::filesystem::path corpus = std::filesystem::path(QUIVO_SOURCE_ROOT) / "fuzz" / "corpus" / "outlet_lines";
    int files = 0, accepted = 0;
    for (const auto& e : std::filesystem::directory_iterator(corpus)) {
        // Binary mode keeps CR LF and control bytes exactly as they are in the file.
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        // One layout's reader and writer over a line.
        const auto roundTrip = [&](std::string_view line, auto parse, auto format) {
            // Being refused is no failure here, since each line is tried against both layouts. The
            // generic parameters let one lambda serve two parsers with different result types.
            const auto first = parse(line);
            if (!first) return;
            ++accepted;
            const std::string again = format(*first.line);
            // Drops the CR LF that the writer appends and the parser does not take.
            const auto back = parse(std::string_view(again).substr(0, again.size() - 2));
            ASSERT_TRUE(back) << e.path() << ": " << back.error;
            // Values are compared, not bytes: a blank amount reads as 0 and is written back as
            // digits, which is a different text for the same record.
            EXPECT_EQ(*back.line, *first.line) << e.path();
        };
        // The lines are views into bytes, which must stay alive and unchanged through the loop.
        for (std::string_view line : kesmo::exchangeLines(bytes)) {
            roundTrip(line, kesmo::parseDayLine, kesmo::formatDayLine);
            roundTrip(line, kesmo::parseShipmentLine, kesmo::formatShipmentLine);
        }
    }
    // Without these minimums, an empty corpus, or one whose lines are all refused, would pass with
    // nothing checked.
    EXPECT_GE(files, 4);
    EXPECT_GE(accepted, 4);
}

TEST(ExchangeLines, FilesSplitIntoLinesWithoutAnEmptyLastOne) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(kesmo::exchangeLines(""), V{});
    EXPECT_EQ(kesmo::exchangeLines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(kesmo::exchangeLines("a\r\nb"), (V{"a", "b"}));
    // A lone LF ends a line just as CR LF does, and an empty line in the middle is kept; just the
    // empty piece after the final line end is dropped.
    EXPECT_EQ(kesmo::exchangeLines("a\n\r\nb\r\n"), (V{"a", "", "b"}));
}

} // namespace
