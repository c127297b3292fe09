// The structure writer's lines, byte for byte, as the structure source takes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/checkdbf.hpp"
#include "platform/table/workspace.hpp"
#include "support/temp_dir.hpp"

namespace {

using dict::FieldDef;

std::vector<std::string> splitCrlf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CRLF: " << text.substr(start);
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(Checkdbf, HeadingLine) {
    EXPECT_EQ(dict::checkdbfHeading(), "  // Array database\r\n");
}

TEST(Checkdbf, BlockOfATwoFieldTable) {
    const std::vector<FieldDef> fields = {{"CATEGOR", 'C', 3, 0}, {"DESCRIZ", 'C', 20, 0}};
    const auto lines = splitCrlf(dict::checkdbfBlock("CATSTAT", fields));
    const std::vector<std::string> expected = {
        "  AADD(aZStru,  { [CATSTAT   ], { ;",
        "                         {[CATEGOR     ], [C],   3,   0, [...] }, ;",
        "                         {[DESCRIZ     ], [C],  20,   0, [...] }  } } )",
    };
    EXPECT_EQ(lines, expected);
}

TEST(Checkdbf, NumericAndDateFieldsAndPaddedNames) {
    const std::vector<FieldDef> fields = {{"IMPO", 'N', 12, 2}, {"SCAD", 'D', 8, 0}, {"ALI_IVA", 'N', 5, 2}};
    // A file name arriving padded to 8, as the data-file dictionary holds it.
    const auto lines = splitCrlf(dict::checkdbfBlock("CCPCO   ", fields));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "  AADD(aZStru,  { [CCPCO     ], { ;");
    EXPECT_EQ(lines[1], "                         {[IMPO        ], [N],  12,   2, [...] }, ;");
    EXPECT_EQ(lines[2], "                         {[SCAD        ], [D],   8,   0, [...] }, ;");
    EXPECT_EQ(lines[3], "                         {[ALI_IVA     ], [N],   5,   2, [...] }  } } )");
}

TEST(Checkdbf, WholeDictionaryGivesOneLinePerFieldAndTable) {
    std::vector<std::string> files;
    for (const auto& e : dict::sys_zStru()) files.push_back(e.file);
    const auto lines = splitCrlf(dict::checkdbfListing(files, [](const std::string& f, auto& out) {
        out = dict::z_stru(f)->fields;
        return true;
    }));
    EXPECT_EQ(lines.size(), 1u + 97u + 1590u);
    // Every table's last line closes the entry, and only those lines do.
    int closing = 0;
    for (const auto& l : lines)
        if (l.size() > 7 && l.compare(l.size() - 7, 7, "  } } )") == 0) ++closing;
    EXPECT_EQ(closing, 97);
}

TEST(Checkdbf, ListingSkipsATableThatDoesNotOpen) {
    const auto listing = dict::checkdbfListing({"A", "MISSING", "B"}, [](const std::string& f, auto& out) {
        if (f == "MISSING") return false;
        out = {{"X", 'C', 1, 0}};
        return true;
    });
    const auto lines = splitCrlf(listing);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "  AADD(aZStru,  { [A         ], { ;");
    EXPECT_EQ(lines[3], "  AADD(aZStru,  { [B         ], { ;");
    // With no tables at all the listing is the heading alone.
    EXPECT_EQ(dict::checkdbfListing({}, [](const std::string&, auto&) { return true; }),
              dict::checkdbfHeading());
}

// Over real files: a folder holding two of the dictionary's tables gives the
// heading and their two blocks, in dictionary order; the others do not open and
// get no block. A second run replaces the listing.
TEST(Checkdbf, WritesTheLiveStructuresOfTheFolder) {
    testsupport::TempDir dir;
    testsupport::CurrentDir here(dir.path());
    ASSERT_TRUE(table::create("CATSTAT", {{"CATEGOR", 'C', 3, 0}, {"DESCRIZ", 'C', 20, 0}}));
    // A live table that differs from the dictionary is listed as it stands.
    ASSERT_TRUE(table::create("VALUTE", {{"COD_VAL", 'C', 3, 0}, {"CAMBIO", 'N', 12, 2}, {"DATA", 'D', 8, 0}}));
    testsupport::writeFile(dir / "ZZZ.txt", std::string(5000, 'x'));

    std::vector<std::string> shown;
    EXPECT_TRUE(dict::checkdbf_crea([&](const std::string& title, const std::string& text) {
        shown = {title, text};
        EXPECT_EQ(table::current(), nullptr) << "a table is open while the message shows";
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"CHECKDBF_CREA", "Struttura salvata in ZZZ.TXT!"}));
    EXPECT_EQ(table::current(), nullptr);
    EXPECT_EQ(table::currentArea(), 1);

    const std::vector<std::string> expected = {
        "  // Array database",
        "  AADD(aZStru,  { [VALUTE    ], { ;",
        "                         {[COD_VAL     ], [C],   3,   0, [...] }, ;",
        "                         {[CAMBIO      ], [N],  12,   2, [...] }, ;",
        "                         {[DATA        ], [D],   8,   0, [...] }  } } )",
        "  AADD(aZStru,  { [CATSTAT   ], { ;",
        "                         {[CATEGOR     ], [C],   3,   0, [...] }, ;",
        "                         {[DESCRIZ     ], [C],  20,   0, [...] }  } } )",
    };
    const std::string first = testsupport::readFile(dir / "ZZZ.txt");
    EXPECT_EQ(splitCrlf(first), expected);
    EXPECT_TRUE(dict::checkdbf_crea());
    EXPECT_EQ(testsupport::readFile(dir / "ZZZ.txt"), first);
}

} // namespace
