#pragma once
// tovq_cli_imp, the import of service reports recorded outside the program:
// every row of the table "rappo" of the data source "rappo_tovq" not yet
// imported becomes a report to invoice, recognised later by its source id;
// a log of the new reports, grouped by customer, goes to the user's file.
#include <string>
#include <vector>

#include "platform/base/date.hpp"

namespace devices {
class OdbcSession;
}

namespace service {

// The data source of the import. Its user, password and database stay in
// the ODBC configuration: the program never reads or passes them.
inline constexpr const char* kImportSource = "DSN=rappo_tovq";

// One report the import appended, as its log line needs it.
struct ImportedReport {
    std::string codice;
    base::Date data;
    std::string dalle, alle, descriz, codAge;
};

struct ImportResult {
    int read = 0;                          // source rows read
    std::vector<ImportedReport> imported;  // appended, in source order
    std::vector<std::string> refused;      // rows not taken, one line each (a date that does not read)
    bool stopped = false;                  // an append failed: the rows after it were not read
    std::string error;                     // the query's failure, empty when it ran
};

// Reads the source rows through `session` (connected) into RAPPO, which must
// be selected: a source id already in RAPPO is skipped, a row whose date does
// not read in the program's format is refused and reported.
ImportResult importReports(devices::OdbcSession& session);

// The log text: the heading with the working date, then per customer (by
// code) its name and its reports by date and start time; the refused rows last.
std::string importLog(const ImportResult& r, base::Date today);

bool tovq_cli_imp();

} // namespace service
