/*
 * Shows the totals of one outlet movement, lets the user change the takings total and prints the
 * receipt. spc_stampa_ven collects the rows under a file lock, receiptFigures sums them, readForm
 * runs the dialog and spreadTotal shares a new total out over the rows in memory. The table
 * changes only afterwards, from a record saved first, so that finishSpread can complete the job if
 * it is cut short. The receipt is then read from the table again, and so shows the takings as
 * stored.
 */
#include "customers/kesmo/outlets/receipt.hpp"

#include <cstdint>
#include <optional>

#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "documents/save_intent.hpp"
#include "documents/totals.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "sales/pr49s.hpp"
#include "shell/computer_time.hpp"
#include "shell/look_again.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

int signOf(const ReceiptRow& r, const std::string& sale) { return r.cod_ven == sale ? 1 : -1; }

std::string amount8(double v) { return base::Str(v, 8, 2); }

// The movement's outlet rows in SCONTRI's scope, in ITEM order.
std::vector<std::uint32_t> scopeRows(table::WorkArea& w) {
    // The walk leaves the table at the end of its scope, so callers go to a record themselves
    // before reading fields.
    std::vector<std::uint32_t> recs;
    for (w.goTop(); !w.eof(); w.skip(1))
        if (isOutletRow(w)) recs.push_back(w.recNo());
    return recs;
}

ReceiptRow rowOf(const table::WorkArea& w) {
    // Filled by position: the order must stay that of ReceiptRow's members.
    return {w.fieldGet("COD_VEN").text(), w.fieldGet("PREZZO").number(), w.fieldGet("SCONTO").number(),
            w.fieldGet("INCASSO").number(), w.fieldGet("SCONTO1").number()};
}


// The inputs are bound to these values, so the object must outlive the read; the caller takes the
// result from it.
struct Form {
    Value nTotale, nExtraSc, cStampa{std::string(" ")};
};

int readForm(const std::string& key, const ReceiptFigures& f, Form& v) {
    ui::GForm("Stampa Scontrini", 13, 36, "C");
    ui::Puli("DN");
    const std::string fixed = "Lucida Console";
    ui::labelTo(1, 18, "Movimento n.");
    ui::GSay(1, 21, Value(key.substr(0, 4) + "-" + key.substr(4)), {.sfont = fixed});
    ui::labelTo(2, 18, "Totale Capi");
    ui::GSay(2, 20, Value(base::Str(f.pieces, 5, 0)), {.sfont = fixed});
    ui::labelTo(3, 18, "Prezzo Retail");
    ui::GSay(3, 20, Value(amount8(f.retail)), {.sfont = fixed});
    ui::labelTo(4, 18, "Prezzo Outlet");
    ui::GSay(4, 20, Value(amount8(f.outlet)), {.sfont = fixed});
    get::GetList list;
    // With takings of zero or less spreadTotal would refuse a new total, so the total is switched
    // off and the extra discount is not shown.
    const bool open = f.takings > 0;
    ui::labelTo(6, 18, "T O T A L E", true);
    // On leaving the total, the check brings the extra discount up to date; text that is not a
    // number counts as 0 there.
    get::addGet(list, 6, 19, get::varOf(v.nTotale), "nTotale", "@K 999999.99",
                [outlet = f.outlet, &v](get::Get&) {
                    return spc_stampa_valid(v.nTotale.isNumber() ? v.nTotale.number() : 0, outlet);
                });
    if (!open) ui::GetSet("false", list, {}, false);
    else {
        ui::labelTo(5, 18, "ExtraSconto");
        get::addGet(list, 5, 19, get::varOf(v.nExtraSc), "nExtraSc", "@K 999999.99");
        ui::GetSet("false", list, {}, false);
    }
    ui::labelTo(8, 18, "Stampa Scontrino");
    get::addGet(list, 8, 19, get::varOf(v.cStampa), "cStampa", "!");
    ui::GetSet("check", list);
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    outletRows();
    return ui::GRead(list, 0);
}

void heading(int row, const std::string& text, bool bold = false) {
    ui::GSay(row, 16, Value(text),
             {.justy = 0, .sfont = print::text("prn_pFont", "Verdana"), .gr = ui::sysAlt(),
              .cType = bold ? std::optional<std::string>("B") : std::nullopt});
}

// The receipt on the open print page.
void printReceipt(table::WorkArea& w, const std::vector<std::uint32_t>& recs, const std::string& tipomov) {
    // Stays empty when Q_TABE01 cannot be selected; the receipt then goes out without the company
    // lines and with a blank shop.
    std::string nmag;
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& c = *table::current();
        c.goTop();
        heading(1, base::Trim(c.fieldGet("DES_DIT").text()), true);
        heading(2, base::Trim(c.fieldGet("VIA").text()));
        heading(3, base::Trim(c.fieldGet("COMUNE").text()));
        heading(4, "P.Iva: " + c.fieldGet("PIVA").text());
        nmag = c.fieldGet("NMAG").text();
    }
    outletRows();
    int row = 6;
    auto line = [&row](const std::string& text, bool bold = false) {
        // A receipt longer than the page goes on on the next one.
        if (ui::sysOPS() && row > ui::XMaxRow(*ui::sysOPS()) - 1) {
            print::NewPage();
            row = 1;
        }
        ui::GSay(row++, 1, Value(text),
                 {.sfont = print::text("prn_cFont", "Lucida Console"), .gr = ui::sysAlt(),
                  .cType = bold ? std::optional<std::string>("B") : std::nullopt});
    };
    line("Scontrino di " + tipomov, true);
    line("Articolo               Prezzo");
    double total = 0;
    for (std::uint32_t r : recs) {
        w.goTo(r);
        // 20 characters of article, a blank and 8 of amount make 29, the width of the rule below;
        // the total line matches it with 8 + 13 + 8.
        line(base::Padr(w.fieldGet("COD_ART").text(), 20) + " " + amount8(w.fieldGet("INCASSO").number()));
        total += w.fieldGet("INCASSO").number();
    }
    line(std::string(29, '='));
    line("TOTALE: " + std::string(13, ' ') + amount8(total));
    // Relies on at least one row, which the caller has checked. The first row stands for the
    // movement's number and date.
    w.goTo(recs.front());
    ++row;
    line("ref. Mov. n. " + w.fieldGet("ANNOSCO").text() + "-" + w.fieldGet("NUM_SCO").text());
    line("Data       Ora    Negozio Op.");
    line(base::Dtoc(w.fieldGet("DAT_SCO").date()) + " " + shell::computerTime().substr(0, 5) + " " +
         base::Padl(nmag, 8) + " " + ui::sysUtnr());
}

constexpr const char* kSpreadProgram = "spc_stampa_ven";

// The spread's record (sales::takingsRecord: the movement, then each row's
// record number and what it gets) is written before the first row changes
// and goes after the last: the next start writes every row again from it, so
// the movement never keeps half a spread.

// A spread cut short: written whole, under the rows' file lock (held
// elsewhere: the record waits for a later run).
bool finishSpread(const documents::IntentLines& lines, const std::string&, bool tell) {
    table::KeepArea keep;
    if (!ui::GSelect(kOutletRows)) return false;
    table::WorkArea& t = *table::current();
    // The lock may already belong to the caller, as when spc_stampa_ven looks for unfinished
    // spreads under its own lock. Such a lock must survive this routine, so only one taken here is
    // released.
    const bool held = t.fileLocked();
    if (!held && !t.flock()) return false;
    shell::LaterChanges later;
    sales::writeTakings(t, lines, &later);
    if (!held) t.unlock();
    const std::string key = sales::recordedKey(lines);
    if (tell && key.size() > 4)
        ui::Msg("Ripristino", "Incassi del movimento " + key.substr(0, 4) + "-" + key.substr(4) +
                                  ";completati dopo un'interruzione." + later.told(), "K", "!");
    return true;
}

} // namespace

void registerReceiptRecovery() { documents::registerIntentRecovery(kSpreadProgram, sales::takingsLines(), finishSpread); }

// Takings are added as stored, returns being negative already, while prices are stored positive
// and need the sign. A sale priced 100 and a return priced 50, with takings of 70 and -35, give 0
// pieces, retail 50 and takings 35.
ReceiptFigures receiptFigures(const std::vector<ReceiptRow>& rows) {
    ReceiptFigures f;
    const std::string sale = movementType(Movement::Sale).code, ret = movementType(Movement::Return).code;
    for (const ReceiptRow& r : rows) {
        f.pieces += r.cod_ven == sale ? 1 : -1;
        f.retail += r.cod_ven == ret ? -r.prezzo : r.prezzo;
        f.outlet += outletPrice(r.prezzo, r.sconto, r.cod_ven == ret ? -1 : 1);
        f.takings += r.incasso;
    }
    f.retail = base::Round(f.retail, 2);
    f.takings = base::Round(f.takings, 2);
    return f;
}

// Each row but the last gives up a share of the difference in proportion to its takings, and the
// last takes what is left. Rows of 60 and 40 brought to a total of 90 have 10 to lose: the first
// gives 60 * 10 / 100 = 6 and becomes 54, the second gives the remaining 4 and becomes 36.
bool spreadTotal(std::vector<ReceiptRow>& rows, double total) {
    const double takings = receiptFigures(rows).takings;
    // False leaves the rows untouched. Totals are compared in cents, so a difference below a cent
    // is no change.
    if (documents::cents(total) == documents::cents(takings) || takings <= 0 || rows.empty()) return false;
    const std::string sale = movementType(Movement::Sale).code;
    double difference = takings - total, remaining = takings;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ReceiptRow& r = rows[i];
        const bool last = i + 1 == rows.size();
        // The share stays 0 when the takings still to cover are 0, which would otherwise be a
        // division by zero. Returns can cause it: with rows of 30, 20 and -20 nothing remains
        // after the first, so the second keeps its takings and the last takes the rest.
        double share = 0;
        if (last) share = wholeUnits(difference);
        else if (documents::cents(remaining) != 0) share = wholeUnits(r.incasso * difference / remaining);
        // Must come before the row's takings are overwritten: the proportion is measured on the
        // old amounts.
        remaining -= r.incasso;
        difference -= share;
        r.incasso = base::Round(r.incasso - share, 2);
        r.sconto1 = secondDiscount(outletPrice(r.prezzo, r.sconto, signOf(r, sale)), r.incasso);
    }
    return true;
}

// Accepts whatever total is typed; its work is the side effect on the extra discount. A total of
// 90 against an outlet price of 100 shows -10. When the form has no such input, nothing happens.
bool spc_stampa_valid(double nTotale, double nOut) {
    for (const get::GetPtr& g : ui::Getlist()) {
        if (!g || get::GetVarName(*g) != "NEXTRASC") continue;
        g->varPut(Value(nTotale - nOut));
        // The input keeps its own text buffer, which has to be reloaded from the new value before
        // it is drawn again.
        g->updateBuffer();
        g->display();
        break;
    }
    return true;
}

// Returns true on each path, even when nothing was changed or printed.
bool spc_stampa_ven() {
    table::WorkArea& w = outletRows();
    const int order = w.order();
    const std::uint32_t rec = w.recNo();
    w.setOrder(kTagNumber);
    std::vector<std::uint32_t> recs = scopeRows(w);
    // Run on each way out, to give the table back its order and record. The range check covers a
    // start position past the last record, where there is no record to return to.
    auto back = [&] {
        table::WorkArea& t = outletRows();
        t.setOrder(order);
        if (rec >= 1 && rec <= t.recCount()) t.goTo(rec);
    };
    if (recs.empty()) {
        ui::Msg("SPC_STAMPA_VEN", "Lista vuota!", "K", "X");
        back();
        return true;
    }
    w.goTo(recs.front());
    const std::string key = w.fieldGet("ANNOSCO").text() + w.fieldGet("NUM_SCO").text();
    // Stays in scope until the function returns, so the figures shown in the dialog are still
    // those of the table when the new takings are written.
    const RowsFileLock lock;
    if (!lock.held()) {
        back();
        return true;
    }
    // Under the lock, a spread of this movement another workstation left
    // half-way is written whole first, so the figures shown and spread are
    // the rows as they stand.
    shell::lookAgainAfterLocks(kSpreadProgram,
                               [&](const shell::IntentLines& l) { return sales::recordedKey(l) == key; });
    // The movement's rows as they stand under the lock: another terminal
    // may have added or taken away one since they were looked for.
    recs = scopeRows(w);
    if (recs.empty()) {
        ui::Msg("SPC_STAMPA_VEN", "Lista vuota!", "K", "X");
        back();
        return true;
    }
    // Built in the order of `recs`, so entry i of one belongs to entry i of the other; the record
    // saved below pairs them by position.
    std::vector<ReceiptRow> rows;
    for (std::uint32_t r : recs) {
        w.goTo(r);
        rows.push_back(rowOf(w));
    }
    const ReceiptFigures f = receiptFigures(rows);
    Form v;
    v.nTotale = Value(f.takings);
    v.nExtraSc = Value(f.takings - f.outlet);
    const int exitKey = readForm(key, f, v);
    table::WorkArea& t = outletRows();
    if (exitKey == event::K_PGDN) {
        // An unreadable total falls back to the present takings, which means no change.
        const double total = v.nTotale.isNumber() ? v.nTotale.number() : f.takings;
        bool sent = false;
        for (std::uint32_t r : recs) {
            t.goTo(r);
            sent = sent || isSent(t);
        }
        // A single sent row blocks the change for the whole movement, since the spread may touch
        // any of its rows. The receipt can still be printed, with the old takings.
        if (sent && total != f.takings) tellSent("SPC_STAMPA_VEN", "gli incassi non si possono modificare");
        else if (f.takings > 0 && spreadTotal(rows, total)) {
            // Every row or none: recorded first, the record gone after the last.
            std::vector<std::pair<double, double>> figures;
            for (const ReceiptRow& r : rows) figures.emplace_back(r.incasso, r.sconto1);
            const documents::IntentLines lines = sales::takingsRecord(t, key, recs, figures);
            documents::SaveIntent intent;
            // Until the record is saved no row has been written, so on failure the table still
            // holds the old takings. It is ended only after the last row: ended earlier, an
            // interruption could leave half a spread with nothing to complete it from.
            if (!intent.begin(kSpreadProgram, lines))
                ui::Msg("SPC_STAMPA_VEN", "Gli incassi non sono stati modificati:;impossibile scrivere nella "
                        "cartella dei dati.", "K", "X");
            else {
                sales::writeTakings(t, lines);
                intent.end();
            }
        }
        const Value tipomov = macro::variable("tipomov");
        const std::string title = tipomov.isText() ? tipomov.text() : movementType(Movement::Sale).description;
        // Printing depends only on the tick and on the print being opened, not on whether the
        // takings changed.
        if (v.cStampa.isText() && v.cStampa.text() == "X" && print::Stampa_ON(title)) {
            printReceipt(t, recs, title);
            print::Stampa_OFF();
        }
    }
    ui::GForm();
    back();
    return true;
}

} // namespace kesmo::outlets
