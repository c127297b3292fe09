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
    std::vector<std::string> refused;      // rows not taken, one line each: "ID. " + id + why
    bool stopped = false;                  // the file lock or an append was given up: the rows after it were not read
    std::string error;                     // the query's failure, empty when it ran
};

// Reads the source rows through `session` (connected) into RAPPO, which must
// be selected. Every row is checked whole before anything is written: texts
// come from the server's UTF-8 into the tables' code page, control
// characters blanked, cut to their fields; a number is read whole (exponent
// form too) and must fit its field. A row without an id, with an id of 0 or
// not whole, a number that does not read or does not fit (named with its
// field and value, "KM fuori misura (1500)"), or a date that does not read in
// the program's format is refused and listed. A source id already in RAPPO
// is skipped: it is sought again under RAPPO's file lock, with the append,
// so two workstations importing together store each row once.
ImportResult importReports(devices::OdbcSession& session);

// The log text: the heading with the working date, then per customer (by
// code) its name and its reports by date and start time; the refused rows last.
std::string importLog(const ImportResult& r, base::Date today);

bool tovq_cli_imp();

} // namespace service
