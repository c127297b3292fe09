/*
 * Supplies the chart screens with style texts, month headings and ranked pie rows, keeping no
 * state but the constant style list.
 */
#include "stats/charts/chart_data.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "ui/cmd_date.hpp"

namespace charts {

const std::vector<std::string>& styleTexts() {
    // The first letter of each text is the code that selects the style.
    static const std::vector<std::string> texts{"COMPARATI ", "AFFIANCATI", "LINEE     "};
    return texts;
}

char styleLetter(const std::string& cScelta) {
    return cScelta.empty() ? 'C' : static_cast<char>(base::Upper(cScelta.substr(0, 1))[0]);
}

std::vector<std::string> monthHeadings(bool upper) {
    std::vector<std::string> out;
    // The result has twelve entries whatever the source holds; missing names become three blanks.
    for (const std::string& name : ui::sysAMesi()) {
        const std::string three = base::Left(name, 3);
        out.push_back(upper ? base::Upper(three) : three);
        if (out.size() == 12) break;
    }
    while (out.size() < 12) out.emplace_back("   ");
    return out;
}

std::vector<PieRow> rankPieRows(std::vector<PieRow> rows, const std::string& restLabel) {
    constexpr std::size_t nMaxItem = 11;
    std::stable_sort(rows.begin(), rows.end(), [](const PieRow& a, const PieRow& b) { return a.value > b.value; });
    if (rows.size() > nMaxItem) {
        double nResti = 0;
        // With 13 rows the first 10 stay and rows 11 to 13 become one; exactly 11 rows are left
        // unmerged.
        for (std::size_t k = nMaxItem - 1; k < rows.size(); ++k) nResti += rows[k].value;
        rows.resize(nMaxItem - 1);
        rows.push_back({restLabel, nResti, 0});
    }
    double nTotale = 0;
    for (const PieRow& r : rows) nTotale += r.value;
    for (PieRow& r : rows) r.percent = nTotale != 0 ? r.value * 100 / nTotale : 0;
    return rows;
}

} // namespace charts
