#include "shell/help.hpp"
#include "help_fixture.hpp"

TEST_F(HelpTest, ChapterTitlesFromTheFirstLineSortedByTitle) {
    const std::string longRow(100, 'Z');
    makeHelp({{"PR21", "Fatture\r\nInserimento delle fatture di vendita." + std::string(120, '.')},
              {"INDEX", "Indice\r\nCapitoli"},
              {"BLANK", "\r\nSenza titolo"},
              {"LONG", longRow + "coda"}});
    const std::vector<shell::HelpChapter> list = shell::helpChapters();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].key, "BLANK     ");
    EXPECT_EQ(list[0].title, std::string(69, ' '));
    EXPECT_EQ(list[1].title, base::Padr("Fatture", 69));
    EXPECT_EQ(list[2].title, base::Padr("Indice", 69));
    EXPECT_EQ(list[3].title, longRow);  // no line break: the whole first row
    EXPECT_FALSE(table::current()->scopeTop().has_value());
}

TEST_F(HelpTest, ChapterTextOfTheKeyElseTheIndex) {
    const std::string fatture = "Fatture\r\n" + std::string(150, 'x');
    makeHelp({{"PR21", fatture}, {"INDEX", "Indice"}});
    std::string shown;
    EXPECT_EQ(shell::helpText("pr21", &shown), fatture);
    EXPECT_EQ(shown, "PR21      ");
    EXPECT_EQ(shell::helpText("pr99", &shown), "Indice");
    EXPECT_EQ(shown, "INDEX     ");
    EXPECT_EQ(shell::helpText("index"), "Indice");
    makeHelp({{"PR21", fatture}});
    EXPECT_EQ(shell::helpText("pr99"), "");
}
