/*
 * Picks an order's language from its nation code and gives captions and dates in that language.
 */
#include "customers/kesmo/transfer/localize.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace kesmo::transfer {

std::string languageOf(const std::string& nationCode) {
    if (nationCode == "000") return "IT";
    if (nationCode == "001") return "US";
    if (nationCode == "003") return "DE";
    return "GB";
}

std::string Localize(const std::string& cod, const std::string& lang) {
    table::KeepArea keep;
    if (!ui::GSelect("KS_LANG")) return cod;
    table::WorkArea& w = *table::current();
    // KS_LANG may be in use elsewhere under another order, so its order is noted here and put back
    // on the way out.
    const int order = w.order();
    w.setOrder(1);
    // The seek lands on the first key that begins with `cod`; only that very
    // key counts, so a missing caption never shows the next key's text.
    const bool found = w.seek(base::Value(cod), true) && base::Trim(w.fieldGet("COD").text()) == base::Trim(cod);
    std::string out = cod;
    if (found) {
        // A language without a column has position 0 and falls back to IT.
        const int pos = w.fieldPos(lang);
        out = base::Trim(w.fieldGet(pos > 0 ? lang : std::string("IT")).text());
    }
    w.setOrder(order);
    return out;
}

// 5 March 2014 gives "05-03-2014" for IT and "03/05/2014" for US, where day and month change
// places.
std::string Localize(const base::Date& date, const std::string& lang) {
    char sep = 0;
    bool monthFirst = false;
    if (lang == "IT") sep = '-';
    else if (lang == "DE") sep = '.';
    else if (lang == "GB") sep = '/';
    else if (lang == "US") sep = '/', monthFirst = true;
    else return base::Dtoc(date);
    // Blanks stand in for the digits, so an empty date is ten characters wide like a filled one.
    if (date.empty()) return std::string("  ") + sep + "  " + sep + "    ";
    const std::string d = base::StrZero(date.day(), 2), m = base::StrZero(date.month(), 2);
    return (monthFirst ? m : d) + sep + (monthFirst ? d : m) + sep + base::StrZero(date.year(), 4);
}

} // namespace kesmo::transfer
