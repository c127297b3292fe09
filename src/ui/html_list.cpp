#include "ui/html_list.hpp"

namespace ui {
namespace {

constexpr std::string_view kColorH = "BGCOLOR=FFDDDD";
constexpr std::string_view kColor1 = "BGCOLOR=FFEEEE";
constexpr std::string_view kColor2 = "BGCOLOR=FFE9E9";

} // namespace

std::string htmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string htmlColumnAlign(const base::Value& first) {
    switch (first.type()) {
    case base::Type::Text: return first.text().size() < 15 ? "ALIGN=CENTER" : "";
    case base::Type::Number: return "ALIGN=RIGHT";
    case base::Type::Logical:
    case base::Type::Date: return "ALIGN=CENTER";
    default: return "";
    }
}

std::string htmlCell(std::string_view text) { return "<TD>" + htmlEscape(text) + "</TD>"; }

std::vector<std::string> htmlListHead(std::string_view title, const std::vector<std::string>& aligns,
                                      const std::vector<std::string>& heads) {
    const std::string t = htmlEscape(title);
    std::string cols = "  <COLGROUP>";
    for (const auto& a : aligns)
        cols += "<COL " + a + ">";
    cols += "</COLGROUP>";
    std::string headRow = "    <TR>";
    for (const auto& h : heads)
        headRow += "<TH>" + htmlEscape(h) + "<HR></TH>";
    headRow += "   </TR>";
    return {
        "<HTML><HEAD><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=UTF-8'><TITLE>" + t +
            "</TITLE>",
        "<STYLE TYPE='TEXT/CSS'>",
        "  TABLE.MINI{font-size:10; font-family:arial}",
        "  TABLE.MIDI{font-size:11; font-family:arial}",
        "  TABLE.MAXI{font-size:13; font-family:arial}",
        "</STYLE>",
        "</HEAD>",
        "<BODY><BASEFONT SIZE='1' FACE='Arial'> ",
        "<TABLE BORDER=1 CELLSPACING=1 CELLPADDING=0 WIDTH=100% " + std::string(kColorH) + "> <TR><TD>",
        "  <TABLE CLASS='MAXI' ALIGN=CENTER WIDTH=100% BORDER=1 FRAME=VOID RULES=ROWS>",
        "    <TR><TH ALIGN=CENTER>" + t + "</TH></TR>",
        "  </TABLE>",
        "<TR><TD VALIGN=TOP >",
        "  <TABLE CLASS='MINI' WIDTH=100% CELLSPACING=1 BORDER=1 FRAME=VOID RULES=COLS>",
        cols,
        headRow,
    };
}

std::string htmlListRow(long n, std::string_view cells) {
    return "    <TR " + std::string(n % 2 == 1 ? kColor2 : kColor1) + ">" + std::string(cells) + "</TR>";
}

std::vector<std::string> htmlListFoot(std::string_view dateText) {
    return {"  </TD></TR></TABLE>", "</TD></TR></TABLE>", "Elaborato in data " + std::string(dateText),
            "</BODY></HTML>"};
}

} // namespace ui
