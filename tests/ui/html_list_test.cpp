#include <gtest/gtest.h>

#include "platform/base/date.hpp"
#include "ui/html_list.hpp"

using base::Value;

TEST(HtmlList, EscapesMarkupCharacters) {
    EXPECT_EQ(ui::htmlEscape("Rossi & Figli <srl> \"A\" 'B' \xD5"),
              "Rossi &amp; Figli &lt;srl&gt; &quot;A&quot; &#39;B&#39; \xD5");
    EXPECT_EQ(ui::htmlCell("<b>x</b>  "), "<TD>&lt;b&gt;x&lt;/b&gt;  </TD>");
}

TEST(HtmlList, ColumnAlignmentByTypeOfTheFirstValue) {
    EXPECT_EQ(ui::htmlColumnAlign(Value(std::string(40, ' '))), "");
    EXPECT_EQ(ui::htmlColumnAlign(Value(std::string(14, 'x'))), "ALIGN=CENTER");
    EXPECT_EQ(ui::htmlColumnAlign(Value(std::string(15, 'x'))), "");
    EXPECT_EQ(ui::htmlColumnAlign(Value(3.5)), "ALIGN=RIGHT");
    EXPECT_EQ(ui::htmlColumnAlign(Value(true)), "ALIGN=CENTER");
    EXPECT_EQ(ui::htmlColumnAlign(Value(base::Date::fromYmd(2026, 1, 2))), "ALIGN=CENTER");
    EXPECT_EQ(ui::htmlColumnAlign(Value()), "");
}

TEST(HtmlList, PageSkeletonWithCharsetAndEscapedTitle) {
    auto head = ui::htmlListHead("A & B", {"ALIGN=CENTER", ""}, {"CODICE", "<DESCRIZ>"});
    ASSERT_EQ(head.size(), 16u);
    EXPECT_EQ(head[0],
              "<HTML><HEAD><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=UTF-8'>"
              "<TITLE>A &amp; B</TITLE>");
    EXPECT_EQ(head[7], "<BODY><BASEFONT SIZE='1' FACE='Arial'> ");
    EXPECT_EQ(head[8], "<TABLE BORDER=1 CELLSPACING=1 CELLPADDING=0 WIDTH=100% BGCOLOR=FFDDDD> <TR><TD>");
    EXPECT_EQ(head[10], "    <TR><TH ALIGN=CENTER>A &amp; B</TH></TR>");
    EXPECT_EQ(head[14], "  <COLGROUP><COL ALIGN=CENTER><COL ></COLGROUP>");
    EXPECT_EQ(head[15], "    <TR><TH>CODICE<HR></TH><TH>&lt;DESCRIZ&gt;<HR></TH>   </TR>");
    EXPECT_EQ(ui::htmlListRow(1, "<TD>x</TD>"), "    <TR BGCOLOR=FFE9E9><TD>x</TD></TR>");
    EXPECT_EQ(ui::htmlListRow(2, ""), "    <TR BGCOLOR=FFEEEE></TR>");
    auto foot = ui::htmlListFoot("19/12/2026");
    EXPECT_EQ(foot, (std::vector<std::string>{"  </TD></TR></TABLE>", "</TD></TR></TABLE>",
                                              "Elaborato in data 19/12/2026", "</BODY></HTML>"}));
}
