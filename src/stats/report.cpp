/*
 * Gives the statistics prints their common ground: typed reads of table fields and program
 * variables that fall back to a blank, 0 or empty date, a running text print, and lookups of
 * parties and articles. A StatReport opens the output and prints the first heading when built; its
 * owner then calls line, same and pageCheck, and finish or the destructor closes it. The heading
 * lives in the variable header_, which pageCheck finds by name and updates in place before each
 * further heading. The lookups move to another table and put the caller's work area back.
 */
#include "stats/report.hpp"

#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "stock/report.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace stats {

std::string fieldText(const table::WorkArea& w, const char* name) {
    const int p = w.fieldPos(name);
    if (p == 0) return {};
    const base::Value v = w.fieldGet(p);
    return v.isText() ? v.text() : std::string();
}

double fieldNumber(const table::WorkArea& w, const char* name) {
    const int p = w.fieldPos(name);
    if (p == 0) return 0;
    const base::Value v = w.fieldGet(p);
    return v.isNumber() ? v.number() : 0;
}

base::Date fieldDate(const table::WorkArea& w, const char* name) {
    const int p = w.fieldPos(name);
    if (p == 0) return {};
    const base::Value v = w.fieldGet(p);
    return v.isDate() ? v.date() : base::Date();
}

std::string textVar(const char* name, int width) {
    const base::Value* v = macro::findVariable(name);
    return base::Padr(v && v->isText() ? v->text() : std::string(), width);
}

base::Date dateVar(const char* name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isDate() ? v->date() : base::Date();
}

std::string pic(double v, const char* picture) { return base::Transform(base::Value(v), picture); }

std::string dateText(base::Date d) { return base::Dtoc(d); }

std::string pageLine() {
    return "Pag." + base::StrZero(print::num("prn_page") + 1, 4) + " Data " + dateText(ui::sysData());
}

bool choosePrinter() { return stock::report::choosePrinter(); }

// The order matters: the page state is set before pageLine reads prn_page, and header_ is declared
// before PageHead runs. A header too short to have a line at pageAt keeps its lines as given.
StatReport::StatReport(std::vector<std::string> header, bool condensed, std::size_t pageAt) : pageAt_(pageAt) {
    print::openPrintOutput();
    open_ = true;
    print::PgHd_Init();
    if (header.size() > pageAt_) header[pageAt_] = pageLine();
    base::Array lines;
    for (const std::string& s : header) lines.emplace_back(s);
    scope_.declare("header_", base::Value(std::move(lines)));
    ui::StincON();
    if (condensed) print::Cond_ON();
    print::PageHead();
}

StatReport::~StatReport() { finish(); }

void StatReport::line(const std::string& s) { print::NextLine(1, s); }

void StatReport::same(const std::string& s, int cols) { print::SameLine(cols, s); }

void StatReport::pageCheck(int reserve) {
    if (print::num("prn_line") + reserve + print::num("prn_bmar") <= print::num("prn_plen")) return;
    print::put("prn_line", 9999);
    const base::Value* h = macro::findVariable("header_");
    if (h && h->isArray() && h->array().size() > pageAt_) h->array()[pageAt_] = pageLine();
    print::PageHead();
}

// Clearing open_ first makes a second call do nothing, so an explicit finish followed by the
// destructor closes the output once.
void StatReport::finish() {
    if (!open_) return;
    open_ = false;
    print::Norm_ON();
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

bool escPending() { return stock::report::escPending(); }

std::string partyName(const std::string& tipo, const std::string& codice) {
    table::KeepArea keep;
    if (!ui::GSelect("Q_CLIENT")) return {};
    table::WorkArea& c = *table::current();
    // The key is tipo and codice joined without padding, so codice must come as the table's key
    // holds it.
    if (!c.seekIn(1, base::Value(tipo + codice), false)) return {};
    return fieldText(c, "RAG_SOC");
}

// A missing article is remembered too, with found false, and is not sought again. The reference
// returned stays valid while this object lives, since a std::map does not move its entries when
// others are added.
const Article& Articles::get(const std::string& cod_art) {
    const auto at = known_.find(cod_art);
    if (at != known_.end()) return at->second;
    Article a;
    {
        table::KeepArea keep;
        if (ui::GSelect("Q_ARTICO")) {
            table::WorkArea& t = *table::current();
            if (t.seekIn(1, base::Value(cod_art), false)) {
                a.found = true;
                a.descriz = fieldText(t, "DESCRIZ");
                a.categor = fieldText(t, "CATEGOR");
                a.provvi = fieldNumber(t, "PROVVI");
            }
        }
    }
    return known_.emplace(cod_art, std::move(a)).first->second;
}

} // namespace stats
