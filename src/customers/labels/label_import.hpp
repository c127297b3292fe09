#pragma once
// etich_import: the production job list loaded from the fixed-column text
// report of a production disposition. The list is replaced by one row per
// data line, each completed from its model (inserts, descriptive label) and
// the model's components (the animal-origin mark); the job's disposition and
// total are set and the rows numbered.
#include <string>
#include <vector>

namespace labels {

bool etich_import();

// One data line of the report.
struct ReportRow {
    std::string mod, tag, group, comp, fur;
    double qta = 0;
    bool operator==(const ReportRow&) const = default;
};
// The report as the import reads it: line 2's season letter (column 40) and
// disposition (41-44), and the data lines in order.
struct Report {
    char season = ' ';
    std::string dispo;
    std::vector<ReportRow> rows;
};
Report parseReport(const std::string& text);

} // namespace labels
