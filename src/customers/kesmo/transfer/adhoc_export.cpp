/*
 * Turns table data into rows of optional texts and swaps them into the remote tables as one unit.
 * The season, currency and company lookups pick codes and table names, and the value converters
 * produce what is bound, an empty optional standing for NULL. A caller fills RemoteTable rows in
 * the order of quoteColumns() or articleColumns(), and replaceRemoteRows() binds them by position
 * over a session that is already connected. Text is in the code page on this side and UTF-8 on the
 * other, so browseRemote() and exportFailed() convert it back for display.
 */
#include "customers/kesmo/transfer/adhoc_export.hpp"

#include <algorithm>

#include "platform/base/code_page.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "platform/window/form.hpp"
#include "ui/array_browse.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/push_buttons.hpp"

namespace kesmo::transfer {

using base::Value;

// A const at namespace scope is private to its file by default; the extern declaration in the
// header is what lets other files link to it.
const char* const kAdhocNoConnection = "Non e' stata stabilita la connessione con il server.";

// The list is a function-local static, so the pointers adhocCompany() hands out into it stay valid
// until the program ends.
const std::vector<AdhocCompany>& adhocCompanies() {
    static const std::vector<AdhocCompany> companies = {{"PROVA", "PROVAPRE_VENT", "PROVAPRE_VART"},
                                                        {"KESMO", "KESMOPRE_VENT", "KESMOPRE_VART"}};
    return companies;
}

std::vector<std::string> adhocCompanyCodes() {
    std::vector<std::string> codes;
    for (const AdhocCompany& c : adhocCompanies()) codes.push_back(c.code);
    return codes;
}

// Only the typed text is upper-cased, so a code added to the list must itself be in capitals to be
// found: " kesmo " matches "KESMO".
const AdhocCompany* adhocCompany(const std::string& typed) {
    const std::string code = base::Upper(base::Alltrim(typed));
    for (const AdhocCompany& c : adhocCompanies())
        if (c.code == code) return &c;
    return nullptr;
}

namespace {

std::string yearOf(const std::string& stag) { return base::Right(stag, 2); }

} // namespace

// Reads rows of the public array sys_aStag: element 0 is the letter, 2 the description, 3 the
// initial. With a row whose letter is "S" and initial "P", "S16" gives group "P16" and code "S16".
// A missing array or an empty `stag` returns the default result, known being false.
AdhocSeason adhocSeason(const std::string& stag) {
    AdhocSeason s;
    const Value* kinds = macro::findPublic("sys_aStag");
    if (!kinds || !kinds->isArray() || stag.empty()) return s;
    for (const Value& k : kinds->array()) {
        // Element 3 is read below, so shorter rows are passed over instead of being indexed past
        // their end.
        if (!k.isArray() || k.array().size() < 4) continue;
        const base::Array& row = k.array();
        if (!row[0].isText() || row[0].text() != stag.substr(0, 1)) continue;
        s.known = true;
        s.description = base::Alltrim(row[2].isText() ? row[2].text() : std::string());
        s.group = (row[3].isText() ? row[3].text() : std::string()) + yearOf(stag);
        // Only an initial "P" is turned into "S" here; for other initials code and group are the
        // same text.
        s.code = s.group.rfind('P', 0) == 0 ? "S" + yearOf(stag) : s.group;
        break;
    }
    return s;
}

std::string adhocSeasonCaption(const std::string& stag) {
    return adhocSeason(stag).description + " 20" + yearOf(stag);
}

// Works from the first letter alone, without sys_aStag: "S16" gives "S16", and a season with
// another first letter, such as "W16", gives "A16". articleSeasonGroup() differs only in answering
// "P16" for the first case.
std::string articleSeasonCode(const std::string& stag) {
    return (stag.rfind('S', 0) == 0 ? "S" : "A") + yearOf(stag);
}
std::string articleSeasonGroup(const std::string& stag) {
    return (stag.rfind('S', 0) == 0 ? "P" : "A") + yearOf(stag);
}

// The comparison is exact, so the code must come as three capital letters. Whatever is not found
// falls back to the first entry, which must therefore stay the default one.
std::string adhocCurrency(const std::string& codVal) {
    static const std::pair<const char*, const char*> table[] = {
        {"   ", "  6"}, {"USD", "  2"}, {"CHF", "  5"}, {"EUR", "  6"}, {"GBP", "  7"}};
    for (const auto& [code, adhoc] : table)
        if (codVal == code) return adhoc;
    return table[0].second;
}

// The wider factor keeps the years apart: with 100000 throughout, order 100001 of 2016 would give
// 201700001, the same as order 1 of 2017. As coded they give 2016100001 and 201700001.
long long quoteNumber(const std::string& annoOrd, const std::string& ordine) {
    const auto year = static_cast<long long>(base::Val(annoOrd));
    const auto number = static_cast<long long>(base::Val(ordine));
    return number < 100000 ? year * 100000 + number : year * 1000000 + number;
}

// `descri2` keeps its trailing blanks, and they count towards the 40 characters tested in
// articleDescription(); orderDescription() trims them off before measuring.
std::string joinedDescription(const std::string& descriz, const std::string& descri2) {
    return base::Trim(descriz) + " " + descri2;
}

// The "\" that splits the text is dropped from both halves, whereas the cut at 40 loses nothing.
AdhocDescription articleDescription(const std::string& descriz, const std::string& descri2) {
    const std::string joined = joinedDescription(descriz, descri2);
    if (joined.size() <= 40) return {joined, ""};
    const std::size_t p = joined.find('\\');
    if (p != std::string::npos) return {joined.substr(0, p), joined.substr(p + 1)};
    return {joined.substr(0, 40), joined.substr(40)};
}

AdhocDescription orderDescription(const std::string& joined) {
    const std::string text = base::Trim(joined);
    if (text.size() <= 40) return {text, ""};
    const std::size_t p = text.find('\\');
    // `p` counts from 0, so p < 39 means positions 1 to 39. A "\" at position 40 or later is no
    // split point and stays in the text as an ordinary character.
    if (p != std::string::npos && p < 39) return {text.substr(0, p), text.substr(p + 1)};
    return {text.substr(0, 40), text.substr(40)};
}

std::string adhocTranslation(const std::string& line1, const std::string& line2) {
    return base::Alltrim(base::Left(line1, 40)) + " " + line2;
}

// "12" becomes "00012", and a blank category becomes "00000", not an empty text.
std::string adhocCategory(const std::string& categor) { return base::Padl(base::Alltrim(categor), 5, '0'); }

// The order is a contract with the code that fills the rows: values are matched to these names by
// position alone, so a column added or moved here must be added or moved in each row too.
const std::vector<std::string>& quoteColumns() {
    static const std::vector<std::string> columns = {
        "PVNUMERO", "PV__DATA", "PV__RIGA", "PVCLIENT", "PVCODSTA", "PVCODMAR", "PVCODART", "PVCODCOL",
        "PV__QTA1", "PV__QTA2", "PV__QTA3", "PV__QTA4", "PV__QTA5", "PV__QTA6", "PV__QTA7", "PV__QTA8",
        "PV__QTA9", "PV_QTA10", "PV_QTA11", "PV_QTA12", "PVPREZZO", "PVSCONT1", "PVSCONT2", "PVSCONT3",
        "PVSCONT4", "PVCODIVA", "PVCODDES", "PVDATEVA", "cpccchk",  "PVCODAGE", "PVCODVAL", "PVCAMBIO"};
    return columns;
}

const std::vector<std::string>& articleColumns() {
    static const std::vector<std::string> columns = {
        "PACODART", "PADESCRI", "PADESSUP", "PACODCOL", "PACODNUM", "PACODSTA", "PACODMAR", "PAUNIMIS",
        "PAUNIMI2", "PACODIVA", "PACATCON", "PACODFAM", "PAGRUMER", "PACATOMO", "PAPRODUT", "PAFORNIT",
        "PASTILIS", "PACATROY", "PAVOCCOS", "PAVOCRIC", "PACENTRO", "PAMAGPRE", "PANOMENC", "PACODLI1",
        "PA_TRAD1", "PACODLI2", "PA_TRAD2", "PACODLI3", "PA_TRAD3", "cpccchk",  "PAMOLTIP", "PAOPERAT",
        "PAUMINTR", "PAMOLINT", "PAPESNET", "PAPESLOR"};
    return columns;
}

RemoteValue remoteText(const std::string& tableText) { return base::cp858ToUtf8(tableText); }
// The width of 30 only leaves room for the digits; the blanks it puts in front are trimmed off.
// 12.5 with two decimals goes out as "12.50".
RemoteValue remoteNumber(double n, int decimals) { return base::Alltrim(base::Str(n, 30, decimals)); }
RemoteValue remoteDate(const std::string& dtos) {
    // Anything but eight characters after trimming becomes NULL; "20160315" becomes "2016-03-15".
    // The digits themselves are not checked.
    if (base::Trim(dtos).size() != 8) return std::nullopt;
    return dtos.substr(0, 4) + "-" + dtos.substr(4, 2) + "-" + dtos.substr(6, 2);
}

// The field's type at run time picks the converter. A name the table does not have, or a value
// that is neither number, date nor text, gives an empty text, not NULL.
RemoteValue remoteField(const table::WorkArea& w, const std::string& name) {
    const int pos = w.fieldPos(name);
    if (pos <= 0) return remoteText("");
    const Value v = w.fieldGet(pos);
    if (v.isNumber()) return remoteNumber(v.number(), w.field(pos).decimals);
    if (v.isDate()) return remoteDate(v.date().dtos());
    return remoteText(v.isText() ? v.text() : std::string());
}

ArticleFacts articleFacts(const table::WorkArea& art, const std::string& code, const std::string& catcon) {
    ArticleFacts f;
    f.code = code;
    f.catcon = catcon;
    // Without a current article the code and category are still returned, with the other texts
    // empty and the weight 0.
    if (art.eof()) return f;
    auto text = [&art](const char* name) {
        const Value v = art.fieldGet(name);
        return v.isText() ? v.text() : std::string();
    };
    f.descriz = text("DESCRIZ");
    f.descri2 = text("DESCRI2");
    f.codIva = text("COD_IVA");
    f.categor = text("CATEGOR");
    f.nomencl = text("NOMENCL");
    f.desl11 = text("DESL1_1");
    f.desl12 = text("DESL1_2");
    f.desl21 = text("DESL2_1");
    f.desl22 = text("DESL2_2");
    const Value peso = art.fieldGet("PESO");
    f.peso = peso.isNumber() ? peso.number() : 0;
    return f;
}

// The order matters: automatic commit goes off first, so the deletes and inserts belong to one
// transaction, and it is switched on again on both ways out once that transaction has ended.
// `columns` must be set even for a table without rows, which simply ends up empty.
std::string replaceRemoteRows(devices::OdbcSession& session, const std::vector<RemoteTable>& tables) {
    if (!session.setProperty(devices::OdbcSession::kAutoCommit, false)) return session.error();
    auto fail = [&session]() {
        // The error is taken before the rollback, since later calls on the session may replace it.
        // An empty one gets a substitute text, because "" tells the caller that the export was
        // committed.
        std::string why = session.error();
        session.rollback();
        session.setProperty(devices::OdbcSession::kAutoCommit, true);
        return why.empty() ? std::string("errore del server") : why;
    };
    for (const RemoteTable& t : tables)
        if (session.execute("DELETE FROM " + t.name) < 0) return fail();
    for (const RemoteTable& t : tables) {
        std::string names, marks;
        for (const std::string& c : *t.columns) {
            names += (names.empty() ? "" : ", ") + c;
            marks += marks.empty() ? "?" : ", ?";
        }
        // For columns A and B this reads "INSERT INTO T (A, B) VALUES (?, ?)". Names become part
        // of the statement, while the values are bound.
        const std::string insert = "INSERT INTO " + t.name + " (" + names + ") VALUES (" + marks + ")";
        for (const std::vector<RemoteValue>& row : t.rows)
            if (session.execute(insert, row) != 1) return fail();
    }
    if (!session.commit()) return fail();
    session.setProperty(devices::OdbcSession::kAutoCommit, true);
    return std::string();
}

std::string exportFailed(const std::string& why) {
    // The driver's words arrive as UTF-8 and are turned into the code page of the message boxes.
    return "Esportazione NON effettuata:;le tabelle di AdHoc sono rimaste come prima.;;" + base::utf8ToCp858(why);
}

// Reads the whole table into memory first, then builds the headings and runs the browse. NULL is
// shown as an empty text.
bool browseRemote(devices::OdbcSession& session, const std::string& name, std::string& why) {
    base::Array rows;
    std::vector<std::size_t> widths;
    const bool read = session.query("SELECT * FROM " + name, [&](const devices::OdbcRow& r) {
        base::Array row;
        widths.resize(r.size(), 1);
        for (std::size_t i = 0; i < r.size(); ++i) {
            // Converted before it is measured, so that the width counts one byte per character.
            const std::string v = base::utf8ToCp858(r.at(i).value_or(std::string()));
            widths[i] = std::max(widths[i], std::min<std::size_t>(v.size(), 40));
            row.push_back(Value(v));
        }
        rows.push_back(Value(std::move(row)));
        return true;
    });
    if (!read) {
        why = session.error();
        return false;
    }
    const std::vector<devices::OdbcColumn>& columns = session.columns();
    base::Array heading;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The wider of data and name, plus one: values of up to 9 characters under the 8-character
        // name PVNUMERO give 10. An empty table has no measured widths, so 1 stands in and the
        // name decides.
        const std::size_t w = std::max(i < widths.size() ? widths[i] : 1, columns[i].name.size()) + 1;
        heading.push_back(Value(base::Array{Value(static_cast<double>(w)), Value(columns[i].name)}));
    }
    // The browse still gets one blank column when the result has no columns.
    if (heading.empty()) heading.push_back(Value(base::Array{Value(10.0), Value(std::string(" "))}));
    window::Form* f = ui::currentForm();
    get::GetList list;
    const double r1 = f ? f->MaxRow() - 3 : 20, c1 = f ? f->MaxCol() - 2 : 60;
    ui::GetABrowse(list, 1, 1, r1, c1, Value(std::move(rows)), Value(std::move(heading)));
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    return true;
}

} // namespace kesmo::transfer
