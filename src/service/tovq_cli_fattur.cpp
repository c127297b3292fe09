// tovq_cli_fattur, the invoicing marks of the report screen: the customers
// with reports to invoice ("L"), and the mark set ("F") or taken back ("A")
// on every listed report, all of them or none under one lock list.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/form.hpp"
#include "service/tovq_cli.hpp"
#include "ui/array_browse.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace service {

using base::Value;

namespace {


// One line of the list. The key is type, dash and code, such as "C-00000012"; listCustomers later
// takes it apart by position, so its layout must not change alone.
struct CustomerRow {
    std::string key, ragSoc;
    int count = 0;
    double ore = 0;
    base::Date first, last;
    bool articoli = false;
};

// Every customer with reports to invoice, across the whole table, oldest
// first report first.
std::vector<CustomerRow> customersToInvoice() {
    ui::GSelect("Q_CLIENT");
    table::WorkArea& c = *table::current();
    c.setOrder(1);
    table::WorkArea& w = reports();
    // Scope and filter of the reports are cleared to read the whole table and are not put back
    // here.
    w.setScope(std::nullopt, std::nullopt);
    w.setFilter(nullptr);
    std::vector<CustomerRow> rows;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        if (textField(w, "FATTSN") != kDaFatturare) continue;
        const std::string key = textField(w, "TIPO") + "-" + textField(w, "CODICE");
        const bool art = !base::Trim(textField(w, "ARTICOLI")).empty();
        const base::Date d = w.fieldGet("DATA").date();
        // A linear search keeps the rows in the order in which customers are first met, and the
        // name is looked up once per customer. One missing from Q_CLIENT stays in the list with an
        // empty name.
        auto it = std::find_if(rows.begin(), rows.end(), [&key](const CustomerRow& r) { return r.key == key; });
        if (it == rows.end()) {
            CustomerRow r{key, "", 1, numberField(w, "ORE"), d, d, art};
            if (c.seek(Value(textField(w, "TIPO") + textField(w, "CODICE")), false)) r.ragSoc = textField(c, "RAG_SOC");
            rows.push_back(r);
        } else {
            ++it->count;
            it->ore += numberField(w, "ORE");
            // The date of the latest report read simply replaces the one before. first and last
            // are thus the true limits only while the table's order runs by date within a
            // customer.
            it->last = d;
            it->articoli = it->articoli || art;
        }
    }
    // Customers with the same first date keep their reading order.
    std::stable_sort(rows.begin(), rows.end(), [](const CustomerRow& a, const CustomerRow& b) { return a.first < b.first; });
    return rows;
}

// Shows the customers and, when the form is left with PgDn, copies the chosen one into the report
// screen's variables. Any other key leaves those variables as they were.
void listCustomers() {
    const std::vector<CustomerRow> rows = customersToInvoice();
    if (rows.empty()) {
        ui::Msg("Rapportini da fatturare", "Nessun rapportino da fatturare.", "K", "I");
        return;
    }
    // The cells' positions matter: the colour block below reads the seventh, index 6, to find the
    // "X" of rows with articles.
    base::Array data;
    for (const CustomerRow& r : rows)
        data.push_back(Value(base::Array{Value(r.key), Value(base::Padr(r.ragSoc, 40)), Value(base::Str(r.count, 6, 0)),
                                         Value(base::Str(r.ore, 6, 1)), Value(r.first), Value(r.last),
                                         Value(std::string(r.articoli ? "X" : " "))}));
    const base::Array heading{Value(base::Array{10.0, std::string("COD. CLI")}),
                              Value(base::Array{40.0, std::string("Rag. Soc")}),
                              Value(base::Array{6.0, std::string("Nr.")}),
                              Value(base::Array{6.0, std::string("Ore")}),
                              Value(base::Array{10.0, std::string("Da Data")}),
                              Value(base::Array{10.0, std::string("a Data.")}),
                              Value(base::Array{1.0, std::string("H")})};
    ui::GForm(std::string_view("Rapportini da fatturare per Cliente"), 20, 95, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    window::BrowseSurface* b =
        ui::GetABrowse(list, 1, 1, f.MaxRow() - 3, f.MaxCol() - 4, Value(data), Value(heading));
    int key = event::K_ESC;
    if (b) {
        b->onItemSelected([] { event::PostAppEvent(event::K_ENTER); });
        // Columns are numbered from 1. Each gets the same colour block, so a customer with
        // articles is coloured across the whole line.
        for (int k = 1; k <= static_cast<int>(b->columns().size()); ++k)
            b->setColumnColors(k, [b]() -> std::pair<window::Color, window::Color> {
                // The cargo is a pair, the array of all lines and the current position counted
                // from 1. Position 3 reads all[2]; a missing cargo or a position out of range
                // falls back to the normal colours.
                const Value& cargo = b->cargo();
                if (cargo.isArray() && cargo.array().size() >= 2) {
                    const auto& all = cargo.array()[0].array();
                    const int at = static_cast<int>(cargo.array()[1].number());
                    if (at >= 1 && at <= static_cast<int>(all.size()) && all[at - 1].array()[6].text() == "X")
                        return {window::Color::index(12), b->backgroundColor()};
                }
                return {b->foreground(), b->backgroundColor()};
            });
        b->refreshAll();
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        key = ui::GRead(list, 0);
    }
    if (key == event::K_PGDN && b) {
        const Value& cargo = b->cargo();
        const int at = static_cast<int>(cargo.array()[1].number());
        // The data was built in the order of rows, so the browse position also finds the
        // CustomerRow. With 5 customers a position of 0 gives the first and 9 gives the fifth.
        const CustomerRow& r = rows.at(static_cast<std::size_t>(std::clamp(at, 1, static_cast<int>(rows.size())) - 1));
        // "C-00000012" gives type "C" and code "00000012". The dates and the blank dafatt narrow
        // the screen to that customer's reports to invoice; tovq_cli_fattur redisplays the gets
        // and calls tovq_cli_valid afterwards.
        macro::assignVariable("tipo", Value(r.key.substr(0, 1)));
        macro::assignVariable("codice", Value(base::Right(r.key, 8)));
        macro::assignVariable("datada", Value(r.first));
        macro::assignVariable("dataa", Value(r.last));
        macro::assignVariable("dafatt", Value(std::string(" ")));
        if (ReportScreen* s = reportScreen()) ui::Descriz_cli(Value(screenText("tipo") + screenText("codice")), s->desCli);
    }
    ui::GForm();
}

// "F" and "A": the listed reports locked one by one into the lock list,
// written only when every lock was taken. A cancelled report keeps its mark.
void markList(bool invoice) {
    // Three checks come before any lock: the list has a report, both type and code are filled in,
    // and the user confirms with "K".
    const std::string title = invoice ? "Fattura Lista rapportini" : "Azzera fatturazione Lista rapportini";
    table::WorkArea& w = reports();
    if (w.eof()) {
        ui::Msg(title, "Lista vuota", "K", "X");
    } else if (base::Trim(screenText("tipo")).empty() || base::Trim(screenText("codice")).empty()) {
        ui::Msg(title, invoice ? "Per sicurezza, non puoi FATTURARE la lista rapportini;se il filtro tipo/cliente e' vuoto."
                               : "Per sicurezza, non puoi AZZERARE la lista rapportini;se il filtro tipo/cliente e' vuoto.",
                "K", "!");
    } else if (ui::Msg(title,
                       invoice ? "Confermi fatturazione lista rapportini?"
                               : "Confermi Azzeramento fatturazione lista rapportini?",
                       "KA", "!", 2) == "K") {
        // Record numbers are collected first and written in a second pass through goTo. Changing
        // FATTSN while skipping could move a report out of a view that depends on that mark and
        // upset the walk.
        std::vector<std::uint32_t> recs;
        bool all = true;
        for (w.goTop(); !w.eof(); w.skip(1)) {
            // With five reports and the third locked elsewhere, the loop stops with two locks
            // held, all turns false and no mark is written.
            if (!ui::NetFunz("RLOCK")) {
                all = false;
                break;
            }
            recs.push_back(w.recNo());
        }
        if (all) {
            table::WorkArea& r = reports();
            for (std::uint32_t rec : recs) {
                r.goTo(rec);
                if (textField(r, "FATTSN") == kAnnullato) continue;
                r.fieldPut("FATTSN", Value(std::string(invoice ? kFatturato : kDaFatturare)));
            }
        }
    }
    // Every path ends here, so the locks are released after success, after a failed lock and also
    // when none was taken.
    reports().unlock();
}

} // namespace

// Returns false without doing anything unless the report screen exists and tovq_cli is running,
// because the work below uses that screen's variables. An unknown cCosa just refreshes the screen.
bool tovq_cli_fattur(std::string_view cCosa, const get::GetList& oldGetList) {
    if (!reportScreen() || !macro::isRunning("tovq_cli")) return false;
    // Keys typed ahead are dropped so that they cannot answer the confirmation questions.
    event::ClearTypeahead();
    if (cCosa == "L") listCustomers();
    else if (cCosa == "F") markList(true);
    else if (cCosa == "A") markList(false);
    // The list may have assigned new values to the variables behind these gets, so they are shown
    // again; null entries are skipped.
    for (const get::GetPtr& g : oldGetList)
        if (g) g->display();
    tovq_cli_valid(true);
    // Table and browse both go back to the top, since the marks or the filter may have changed
    // which reports are listed.
    reports().goTop();
    if (ReportScreen* s = reportScreen(); s && s->browse) {
        s->browse->goTop();
        s->browse->refreshAll();
    }
    return true;
}

} // namespace service
