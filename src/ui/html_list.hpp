#pragma once
// The lines of the HTML list page: title band, one table of columns with their
// headings, one line per record in alternating colours, and the date footer.
// Texts here are in the table code page; the page is converted to UTF-8 when it
// is written, and its head says so.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace ui {

// & < > " ' as character references, every other byte unchanged: a value such
// as "Rossi & Figli <srl>" shows as it is and can never become markup.
std::string htmlEscape(std::string_view s);

// The alignment of a column from its value on the first record: "ALIGN=RIGHT" for
// numbers, "ALIGN=CENTER" for dates, logicals and texts shorter than 15
// characters, "" for longer texts and any other type.
std::string htmlColumnAlign(const base::Value& first);

// One cell: "<TD>" + the escaped text + "</TD>".
std::string htmlCell(std::string_view text);

// Lines 1 to 16 of the page: head with title and character set, style, the title
// band, the opening of the list table, the column group and the heading row.
// Requires aligns and heads of the same length (one per column).
std::vector<std::string> htmlListHead(std::string_view title, const std::vector<std::string>& aligns,
                                      const std::vector<std::string>& heads);

// The line of the n-th record (n counted from 1) holding its cells (htmlCell
// joined): odd records "BGCOLOR=FFE9E9", even ones "BGCOLOR=FFEEEE".
std::string htmlListRow(long n, std::string_view cells);

// The closing lines, with the footer "Elaborato in data " + dateText.
std::vector<std::string> htmlListFoot(std::string_view dateText);

// The page separator: every line of the page is written after a CR LF.
inline constexpr std::string_view kHtmlLineBreak = "\r\n";

} // namespace ui
