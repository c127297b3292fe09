#pragma once
// What the exports to the accounting ERP share: its two companies and their
// table names, the season codes it knows, the currency codes, the article
// descriptions cut to its 40 characters, the columns of its quote and article
// rows, the replacement of a company's tables in one transaction, and the
// read-only browse of a remote table.
//
// Texts of this system's tables are in their code page; they go to the ERP
// as UTF-8. Numbers go as texts with "." and no thousands separator, dates as
// year-month-day (an empty date as NULL).
#include <optional>
#include <string>
#include <vector>

namespace devices {
class OdbcSession;
}
namespace table {
class WorkArea;
}

namespace kesmo::transfer {

// The companies offered, in this order ("PROVA", the test company, first).
struct AdhocCompany {
    std::string code;       // "PROVA"
    std::string quotes;     // "PROVAPRE_VENT"
    std::string articles;   // "PROVAPRE_VART"
};
const std::vector<AdhocCompany>& adhocCompanies();
std::vector<std::string> adhocCompanyCodes();
// The company whose code the typed text is (blanks at the end and letter
// case aside), nullptr for any other text.
const AdhocCompany* adhocCompany(const std::string& typed);

// The season of the form: the first kind of sys_aStag whose letter is the
// first character of `stag`. known is false when no kind has that letter.
struct AdhocSeason {
    bool known = false;
    std::string description;   // the kind's description, trimmed
    std::string code;          // the kind's initial + year, "P" made "S": S16, A16
    std::string group;         // the kind's initial + year: P16, A16
};
AdhocSeason adhocSeason(const std::string& stag);
// The form's text right of the season code: "Primavera/Estate 2016".
std::string adhocSeasonCaption(const std::string& stag);

// The codes of an article's own season (the article export): "S" or "A", and
// "P" or "A", as its first character is "S" or not, followed by its last two.
std::string articleSeasonCode(const std::string& stag);
std::string articleSeasonGroup(const std::string& stag);

// The ERP's currency code of an order's COD_VAL (blank, unknown and "EUR"
// give "  6").
std::string adhocCurrency(const std::string& codVal);

// The quote number of an order: year x 100000 + number for numbers below
// 100000 (the year followed by five digits); a six-digit number gives year x
// 1000000 + number (the year followed by six digits, ten digits in all), so
// no two orders share one.
long long quoteNumber(const std::string& annoOrd, const std::string& ordine);

// A description of the ERP: 40 characters and a supplementary text.
struct AdhocDescription {
    std::string text, extra;
};
// The article export's: DESCRIZ trimmed + " " + DESCRI2 as stored; up to 40
// characters whole; longer: split at the first "\" wherever it stands, else
// cut at 40.
AdhocDescription articleDescription(const std::string& descriz, const std::string& descri2);
// The order export's: the same text trimmed; longer than 40: split at a "\"
// in positions 1 to 39, else cut at 40.
AdhocDescription orderDescription(const std::string& joined);
std::string joinedDescription(const std::string& descriz, const std::string& descri2);

// A translation column: the first 40 characters of line 1 trimmed, " ",
// line 2.
std::string adhocTranslation(const std::string& line1, const std::string& line2);
// CATEGOR trimmed and padded on the left with "0" to five characters.
std::string adhocCategory(const std::string& categor);

// The columns of the ERP's rows, in the order they are set.
const std::vector<std::string>& quoteColumns();
const std::vector<std::string>& articleColumns();

// Values for the ERP.
using RemoteValue = std::optional<std::string>;
RemoteValue remoteText(const std::string& tableText);   // code page to UTF-8
RemoteValue remoteNumber(double n, int decimals);
RemoteValue remoteDate(const std::string& dtos);          // "" gives NULL
// Field `name` of the current record of `w` as a value for the ERP: texts
// as stored, numbers with the field's decimals, dates.
RemoteValue remoteField(const table::WorkArea& w, const std::string& name);

// The article row of one article of Q_ARTICO, the current record of `art`
// (or none: eof), with its KS_CTRV category `catcon`; the values the order
// export gives instead are set by its caller.
struct ArticleFacts {
    std::string code;             // the article code
    std::string descriz, descri2, codIva, categor, nomencl, desl11, desl12, desl21, desl22;
    double peso = 0;
    std::string catcon;           // COD_ADHOC of its category, blank without one
};
ArticleFacts articleFacts(const table::WorkArea& art, const std::string& code, const std::string& catcon);

// One table of a company and the rows it is to hold.
struct RemoteTable {
    std::string name;
    const std::vector<std::string>* columns = nullptr;
    std::vector<std::vector<RemoteValue>> rows;
};

// Replaces the rows of every table by its rows in one transaction over
// `session` (connected): every old row deleted, the new ones inserted with
// bound values, each statement's result checked, then committed. On any
// failure everything is taken back, the old rows stay, and the driver's words
// are returned; "" when committed.
std::string replaceRemoteRows(devices::OdbcSession& session, const std::vector<RemoteTable>& tables);

// The failure message of an export, the remote tables being as they were.
std::string exportFailed(const std::string& why);
extern const char* const kAdhocNoConnection;

// The rows of remote table `name` in a read-only browse of all its columns
// over the current form, until the user leaves it (Esc). False when the table
// cannot be read (`why` tells).
bool browseRemote(devices::OdbcSession& session, const std::string& name, std::string& why);

} // namespace kesmo::transfer
