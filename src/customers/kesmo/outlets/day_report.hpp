#pragma once
// The outlet's day report: one day's sales and returns on the graphic
// printer, a list per type (sales first) with its page frame, column rules
// and totals, and on the returns' last page the day's net difference. A
// garment (article, size and barcode) is listed, and counted, at most once
// per type and day, with the values of its first row of the day. Till
// receipts share SCONTRI and write "VE" and "RE" too: only outlet rows (a
// garment barcode) are listed.
#include <string>
#include <vector>

#include "platform/base/date.hpp"

namespace kesmo::outlets {

struct DayReportEntry {
    std::string key;          // COD_ART + " " + TAGLIA + " " + BARCODE (36)
    std::string descriz;      // DESCRIZ (34)
    int pieces = 1;
    double incasso = 0;
    std::string reference;    // SCONTO, SCONTO1 (6,2 each), ANNOSCO "/" NUM_SCO (25)
};

struct DayReportList {
    std::vector<DayReportEntry> entries;  // by key, ascending
    int pieces = 0;
    double takings = 0;
};

struct DayReport {
    DayReportList sales, returns;
};

// The day's lists from SCONTRI (tag DATE, within the day in append order).
// SCONTRI's order, scope and record come back.
DayReport collectDayReport(const base::Date& day);

// The printed line of an entry (110 characters).
std::string dayReportLine(const DayReportEntry& e);

// A total as the report writes it: no leading blanks, no thousands
// separators, `decimals` decimals.
std::string plainNumber(double v, int decimals);

// spaccio_report: the print routine run by GStampa (dispatcher key
// "spc_report"): asks the day, prints its lists, says it is done.
bool spaccio_report();

} // namespace kesmo::outlets
