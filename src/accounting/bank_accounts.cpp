// pr81 and pr82: the movements of the firm's bank current accounts, their
// running balances, the statement and the detail print.
#include "accounting/bank_accounts.hpp"

#include <map>
#include <memory>
#include <optional>

#include "accounting/screen_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"
#include "print/dbf2xpr.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "stock/report.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace accounting {
namespace {

using base::Value;

// Keeps the RICCP movements of one bank account on screen, recomputes their balances after a
// change and prints them. pr81 asks for an account, narrows RICCP to it and opens a browse whose
// keys, menu and buttons lead to pr81_ed, after which pr81_calc walks the rows again. The account
// travels as the private variable cod_ccp, while the filter text and its sums live in one
// MovementScreen that the functions share. Helpers that look up CCPCO leave it selected, so RICCP
// is selected again before more work on its fields. pr81_st prints from the stored SALDO values,
// so its figures rest on an earlier unfiltered pr81_calc.
constexpr const char* kMovements = "RICCP";
// The filter button posts this event, and pr81 binds it to the dialog only while the movement
// browse is being read.
constexpr int kFilterEvent = 327750;
// A fixed-pitch font, so the digits of the total keep their columns when the figure changes.
constexpr const char* kConsole = "Lucida Console";

// The state of the movement screen while it runs.
struct MovementScreen {
    // pr81_filtro refuses to run while this is false. pr81 sets it once the browse is built and
    // resets it when the account is left.
    bool open = false;            // the movement screen of pr81 is showing
    std::string descFilter;       // trimmed, upper case; empty: no filter
    // Running sum by record number, filled by pr81_calc only when a filter is set and emptied at
    // the start of each calculation.
    std::map<std::uint32_t, double> shownSums;
};
// One function-local instance serves the whole file, because filteredBalance and the filter dialog
// receive no screen argument. Assigning {} to it is how pr81 ends a screen.
MovementScreen& screen() {
    static MovementScreen s;
    return s;
}

// The table filter behind descFilter: a movement stays in view when its description contains the
// text at any position.
class DescriptionFilter : public base::CodeBlock {
public:
    // The text must arrive in upper case, since eval raises only the record's side. With "AFFITTO"
    // a description "Pagamento affitto" matches, while a filter text "affitto" would match
    // nothing.
    explicit DescriptionFilter(std::string text)
        : text_(std::move(text)), source_("'" + text_ + "' $ UPPER(DESCRIZION)") {}
    // The test reads whichever work area is current, not one kept in the object, and is false when
    // no area is selected.
    Value eval(std::span<const Value>) const override {
        const table::WorkArea* w = table::current();
        return w && base::Upper(textField(*w, "DESCRIZION")).find(text_) != std::string::npos;
    }
    const std::string& text() const override { return source_; }

private:
    // The order of declaration matters: source_ is built from text_, which must already hold the
    // string moved out of the constructor's argument.
    std::string text_, source_;
};

std::string accountCode() { return textVar("cod_ccp", 5); }

// DES_CCP of account `code` (blank when there is none); CCPCO left selected.
std::string accountName(const std::string& code) {
    // When CCPCO cannot be selected the name is empty, the same result as for an unknown code, so
    // callers cannot tell the two apart.
    if (!ui::GSelect("CCPCO")) return {};
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    return a.seek(Value(code), false) ? textField(a, "DES_CCP") : std::string();
}

// The code of the first account of CCPCO, blank when there is none.
std::string firstAccount() {
    // Five blanks come back both when CCPCO cannot be selected and when it is empty. pr82 trims
    // the result to detect either case.
    if (!ui::GSelect("CCPCO")) return std::string(5, ' ');
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    a.goTop();
    return base::Padr(a.eof() ? std::string() : textField(a, "COD_CCP"), 5);
}

// Selects RICCP as well as returning it, so calling this also brings the selection back after a
// lookup in CCPCO. Callers must test for null.
table::WorkArea* movements() {
    if (!ui::GSelect(kMovements)) return nullptr;
    return table::current();
}

// Writes on the fourth row from the bottom of the current form, the label set against column
// MaxCol - 20 and the figure starting one column further. It takes text rather than a number so
// that pr81_calc can put a notice in place of the amount. Without a form it does nothing.
void showTotal(const std::string& figure) {
    window::Form* f = ui::currentForm();
    if (!f) return;
    ui::GSay(f->MaxRow() - 4, f->MaxCol() - 20, Value(std::string("Tot. Generale:")), {.justy = 1});
    ui::GSay(f->MaxRow() - 4, f->MaxCol() - 19, Value(figure), {.sfont = kConsole});
}

// The movement just appended or edited is removed, the view moved onto the
// next movement (the last one when none follows).
void deleteCurrent(table::WorkArea& w) {
    w.deleteRecord();
    w.commit();
    // The skip starts from the deleted record's own place in the index, so the neighbour that
    // follows it becomes current rather than the top of the account.
    w.skip(1);
    if (w.eof()) w.goBottom();
}

} // namespace

std::optional<double> filteredBalance(std::uint32_t rec) {
    const MovementScreen& s = screen();
    if (s.descFilter.empty()) return std::nullopt;
    const auto it = s.shownSums.find(rec);
    // A record without a sum gives nullopt, and the balance column then falls back on the stored
    // SALDO.
    if (it == s.shownSums.end()) return std::nullopt;
    return it->second;
}

// Walks the view from its first row, adding FIDO into a running sum that goes either to SALDO or,
// under a filter, to shownSums. The scope and filter already set on RICCP decide which rows count.
// A null browse is allowed: the sums are still made and only the repositioning is left out.
bool pr81_calc(ui::TableBrowse* browse) {
    table::WorkArea* wp = movements();
    if (!wp) return true;
    table::WorkArea& w = *wp;
    // The position is noted first because the walk below leaves the table at its end.
    const std::uint32_t rec = w.recNo();
    const bool atEnd = w.eof();
    ui::ElincON();
    if (window::Form* f = ui::currentForm()) ui::Ubarra(f->MaxRow() - 4.5, 0, f->MaxRow() - 3, f->MaxCol(), true);
    MovementScreen& s = screen();
    // Cleared before anything else, or sums made for an earlier filter text would still answer for
    // the same record numbers.
    s.shownSums.clear();
    const bool filtered = !s.descFilter.empty();
    // A filtered view only shows its sums: the stored balances stay those of
    // every movement of the account.
    if (!filtered && !ui::NetFunz("FLOCK")) {
        showTotal("NON DISPONIBILE");
    } else {
        double sum = 0;
        for (w.goTop(); !w.eof(); w.skip(1)) {
            // Rounding at each step keeps the sum at cents, so the comparison with SALDO below
            // does not fail on binary residue. FIDO values 100.00, -30.50 and 10.25 give 100.00,
            // 69.50 and 79.75.
            sum = base::Round(sum + numberField(w, "FIDO"), 2);
            // Without a filter a row is written only when its balance differs, so adding a
            // movement at the end touches that row alone, while one put in earlier changes the
            // rows after it.
            if (filtered)
                s.shownSums[w.recNo()] = sum;
            else if (numberField(w, "SALDO") != sum)
                w.fieldPut("SALDO", Value(sum));
        }
        // The balances are committed while the file lock is still held, before the unlock below
        // lets others in.
        if (!filtered) w.commit();
        showTotal(base::Transform(Value(sum), "999,999,999.99"));
    }
    w.unlock();
    if (browse) {
        bool last = atEnd;
        // Finds out whether the noted row is the last in view by stepping one past it and testing
        // for the end, then goes back to it. A table that already stood at its end counts as last.
        if (!atEnd) {
            w.goTo(rec);
            w.skip(1);
            last = w.eof();
            w.goTo(rec);
        }
        // On the last row the browse is sent to its bottom, so that a movement added at the end is
        // shown in place.
        if (last) browse->goBottom();
        browse->refreshAll();
    }
    ui::Elincoff();
    return true;
}

// Deleting and editing work on the current row under a record lock, while inserting first appends
// a row and then uses the same form as editing. False means the action was refused before anything
// changed. Both a confirmed deletion and a closed form end in pr81_calc, as one amount or date can
// alter the balances of all later rows.
bool pr81_ed(ui::TableBrowse& browse, const std::string& azione) {
    table::WorkArea* wp = movements();
    if (!wp) return false;
    table::WorkArea& w = *wp;
    // Levels 3 and above may look but not change: each of the three actions returns false for
    // them.
    const bool mayChange = ui::sysLiv() < 3;
    if (azione == "del" || azione == "edit") {
        if (w.eof()) {
            ui::Msg("C.C. Banche", "L'archivio e' vuoto!", "K", "X");
            return false;
        }
        if (!mayChange) return false;
        // The lock is taken before the question or the form appears, so no other station can
        // change the row while the user is deciding.
        if (!ui::NetFunz("RLOCK")) return false;
        if (azione == "del") {
            if (ui::Msg("Cancellazione record", "Confermi cancellazione?", "SN", "!", 2) == "S") {
                deleteCurrent(w);
                pr81_calc(&browse);
            }
            w.unlock();
            browse.refreshAll();
            return true;
        }
    } else if (azione == "ins") {
        if (!mayChange) return false;
        // The row exists in the table from here on, before the user has typed anything. That is
        // why leaving the form with Escape has to delete it.
        if (!ui::NetFunz("APPEND")) return false;
        // The new row takes the account of the screen, which keeps it inside the browse's scope.
        // Number 1 and the system date are only starting values for the form.
        w.fieldPut("COD_CCP", Value(accountCode()));
        w.fieldPut("ITEM", Value(std::string("1")));
        w.fieldPut("DATA", Value(ui::sysData()));
    } else {
        ui::Msg("Pr81", "Errore. Contattare il programmatore.", "K", "N");
        return true;
    }
    const bool inserting = azione == "ins";
    {
        // F9 is given an empty handler for the length of this block, so the print bound by the
        // movement screen cannot start over an open row.
        event::ScopedBinding noF9(event::K_F9, {});
        ui::GForm(std::string(inserting ? "Inserimento nuova " : "Editing ") + "Scheda", 16, 64, "M");
        ui::Puli("DN");
        get::GetList list;
        ui::GSay(1, 12, Value(std::string("CC Banca")), {.justy = 1});
        get::addGet(list, 1, 13, get::fieldVar(kMovements, "COD_CCP"), "COD_CCP");
        ui::GetSet("false", list, {}, false);
        ui::GSay(1, 20, Value(base::Padr(accountName(textField(w, "COD_CCP")), 40)));
        // accountName has left CCPCO selected, so RICCP is made current again before the remaining
        // fields are set up.
        table::select(w.number());
        ui::GSay(4, 12, Value(std::string("Data")), {.justy = 1});
        get::addGet(list, 4, 13, get::fieldVar(kMovements, "DATA"), "DATA");
        ui::GetSet("date", list);
        // The reference is to the field object itself, not to its slot in the list, so it is still
        // good when ITEM is added. A date field at column 13 and 10 wide puts ITEM at 13 + 10 + 4
        // = 27.
        const get::Get& date = *list.back();
        get::addGet(list, 4, date.col() + date.width() + 4, get::fieldVar(kMovements, "ITEM"), "ITEM", "9");
        ui::GSay(4, list.back()->col() + 3, Value(std::string("n. Progressivo")));
        ui::GSay(5, 12, Value(std::string("Descrizione")), {.justy = 1});
        get::addGet(list, 5, 13, get::fieldVar(kMovements, "DESCRIZION"), "DESCRIZION", "@K");
        ui::GSay(7, 12, Value(std::string("Importo")), {.justy = 1});
        get::addGet(list, 7, 13, get::fieldVar(kMovements, "FIDO"), "FIDO", "@K 999999999.99");
        ui::GSay(9, 12, Value(std::string("Causale")), {.justy = 1});
        get::addGet(list, 9, 13, get::fieldVar(kMovements, "CAUSALE"), "CAUSALE", "@!");
        ui::PBUTT("esci");
        if (mayChange) {
            ui::PBUTT("ok");
            ui::PBUTT("canc");
        }
        ui::Getframe(list);
        const int key = endKey(ui::GRead(list, 1));
        table::select(w.number());
        // Escape removes the row only when it was just appended; on an edit it goes to the commit
        // like any other ending. Page Up removes the row in both cases.
        if ((key == event::K_ESC && inserting) || key == event::K_PGUP) deleteCurrent(w);
        else w.commit();
        // The record lock is given up before pr81_calc asks for the lock on the whole file.
        w.unlock();
        ui::GForm();
    }
    pr81_calc(&browse);
    return true;
}

// Turns three key codes into the actions of pr81_ed and ignores the rest. The result is true
// whatever the action returned.
bool pr81_UBrowse(int nKey, ui::TableBrowse& browse) {
    if (nKey == 589869) pr81_ed(browse, "ins");
    else if (nKey == 589870) pr81_ed(browse, "del");
    else if (nKey == 10) pr81_ed(browse, "edit");
    return true;
}

bool pr81_filtro() {
    // Events still waiting are dropped first, so that none of them reaches the dialog about to
    // open.
    event::ClearQueue();
    if (!screen().open) return false;
    macro::PrivateScope scope;
    // The field starts blank each time rather than with the text in force, so confirming it
    // untouched removes the filter.
    scope.declare("cFiltro", std::string(10, ' '));
    ui::GForm(std::string_view("Filtro RICCP"), 8, 40, "C");
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    labelled(list, 2, f.MaxCol() - 12, "Ricerca in Descrizione", "cFiltro", "@K!");
    ui::GSay(3, f.MaxCol() - 1, Value(std::string("(vuoto = nessun filtro)")), {.justy = 1});
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = endKey(ui::GRead(list));
    ui::GForm();
    // Only Page Down applies the text; with any other ending the filter stays as it was.
    if (key == event::K_PGDN) {
        MovementScreen& s = screen();
        s.descFilter = base::Upper(base::Alltrim(textVar("cFiltro", 10)));
        if (table::WorkArea* w = movements()) {
            // An empty text removes the table filter instead of setting one that matches
            // everything. The sums are not made here: the caller must run pr81_calc afterwards, as
            // the handler in pr81 does.
            w->setFilter(s.descFilter.empty() ? nullptr : std::make_shared<DescriptionFilter>(s.descFilter));
            w->goTop();
        }
    }
    return true;
}

// Asks for account, cause and dates, prints, and shows the dialog again until Escape. cod_ccp is
// not declared anew in this scope, so an account changed in the dialog stays changed for the
// caller.
bool pr81_st() {
    macro::RunningProgram running("pr81_st");
    if (base::Trim(accountCode()).empty() || ui::ProcLoop("pr81_st")) return true;
    table::WorkArea* mp = movements();
    if (!mp) return true;
    table::WorkArea& m = *mp;
    // Printing moves RICCP, so the record is noted here and made current again after each print.
    const std::uint32_t remembered = m.recNo();
    macro::PrivateScope scope;
    const base::Date today = ui::sysData();
    scope.declare("data1", base::Date::fromYmd(today.year(), 1, 1));
    scope.declare("data2", today);
    scope.declare("fCausale", std::string(3, ' '));
    ui::GForm(std::string_view("Stampa estratto conto"), 12, 60, "C");
    for (;;) {
        ui::Puli("UP_DN");
        get::GetList list;
        labelled(list, 1, 12, "Conto", "cod_ccp", "@K!");
        ui::GetSet("...", list);
        ui::Descriz(list, "DES_CCP", 40);
        labelled(list, 5, 12, "causale", "fCausale", "@k!");
        ui::GSay(5, 20, Value(std::string("(vuoto = tutte)")));
        labelled(list, 7, 12, "Data da", "data1");
        ui::GetSet("date", list);
        labelled(list, 7, 30, "a", "data2");
        ui::GetSet("date", list);
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        ui::PBUTT("match");
        ui::Getframe(list);
        const int key = endKey(ui::GRead(list));
        if (key == event::K_ESC) break;
        // Any other key, or no printer chosen, brings the dialog back with its values kept.
        if (key != event::K_PGDN || !stock::report::choosePrinter()) continue;
        const std::string code = accountCode();
        const std::string name = base::Trim(accountName(code));
        const base::Date data1 = dateVar("data1"), data2 = dateVar("data2");
        const std::string fCausale = textVar("fCausale", 3);
        table::select(m.number());
        // Built only to measure the page heading: with a date of 10 characters it is 24 long and
        // starts at column 88 - 24 = 64, ending flush with the 88-column rule.
        const std::string pageFirst = "pag.0001 Data " + printDate(today);
        stock::report::TextReport out(
            {base::Padc("Estratto conto :" + code + " " + name, 88),
             "D A T A      D E S C R I Z I O N E                     I M P O R T O      S A L D O CAU",
             std::string(88, '-')},
            88 - static_cast<int>(pageFirst.size()), 8);
        out.setPageBlanks(54);
        table::select(m.number());
        m.setOrder(1);
        // The key of order 1 begins with the code and goes on with the date, so these 5 + 8
        // characters bound the account and the period in one range, both days included.
        m.setScope(Value(code + data1.dtos()), Value(code + data2.dtos()));
        m.goTop();
        // The opening balance is the first row's balance less its own amount: SALDO 1250.00 with
        // FIDO 250.00 opens at 1000.00. A period without movements opens at 0.
        double tot = m.eof() ? 0 : base::Round(numberField(m, "SALDO") - numberField(m, "FIDO"), 2);
        out.line(std::string(13, ' ') + "Saldo iniziale: " + std::string(40, ' '));
        out.same(stock::report::pic(tot, "@E 99,999,999.99"));
        for (; !m.eof() && dateField(m, "DATA") <= data2; m.skip(1)) {
            // A row of another cause adds nothing to the total, yet the SALDO column still prints
            // the balance over all movements. Opening at 1000.00 with +200.00 of cause A and then
            // -50.00 of cause B, a print for A ends at 1200.00 while the account stands at
            // 1150.00.
            if (base::Trim(fCausale).size() && textField(m, "CAUSALE") != fCausale) continue;
            tot = base::Round(tot + numberField(m, "FIDO"), 2);
            out.line(printDate(dateField(m, "DATA")));
            out.same(textField(m, "ITEM"));
            out.same(textField(m, "DESCRIZION"));
            out.same(stock::report::pic(numberField(m, "FIDO"), "@E 999,999,999.99"));
            out.same(stock::report::pic(numberField(m, "SALDO"), "@E 999,999,999.99"));
            out.same(textField(m, "CAUSALE"));
            out.pageCheck();
            // The test comes after a whole row, so an interrupted statement still closes with the
            // total of the rows read so far.
            if (stock::report::escPending()) break;
        }
        out.line(std::string(88, '-'));
        out.line(std::string(13, ' ') + "Totale Saldo : " + std::string(40, ' '));
        out.same(stock::report::pic(tot, "@E 999,999,999.99"));
        out.finish();
        table::select(m.number());
        // Widens the range back from the period to the whole account before returning to the noted
        // record, which may lie outside the dates printed.
        m.setScope(Value(code), Value(code));
        m.goTo(remembered);
    }
    ui::GForm();
    return true;
}

// KeepArea holds the selection and the position of RICCP, so the browse finds its row again after
// the print has walked the table.
bool pr81_st_righe() {
    table::KeepArea keep;
    table::WorkArea* m = movements();
    if (!m) return true;
    keep.position(*m);
    // The closing call is made only when the job really opened.
    if (print::Stampa_ON()) {
        print::Dbf2XprArgs args;
        args.cTitolo = "Dettagli " + accountCode();
        print::DBF2XPR(args);
        print::Stampa_OFF();
    }
    return true;
}

// Each round of the outer loop serves one account: a first form takes the code, a second shows the
// movements. Escape in the second returns to the first, and Escape there ends the program.
bool pr81() {
    macro::PrivateScope scope;
    ui::GForm(std::string_view("Gestione CC Banche"), 39, 90, "L");
    ui::Puli("UP_DN");
    // Declared before any field is built, because the code field, the lookup and the prints all
    // reach the account by this name.
    scope.declare("cod_ccp", firstAccount());
    ui::GSelect(kMovements);
    window::Form& form = *ui::currentForm();
    const bool mayChange = ui::sysLiv() < 3;
    for (;;) {
        ui::Puli("UP_DN");
        int key;
        {
            get::GetList list;
            ui::GSay(1, 12, Value(std::string("CC Banca")), {.justy = 1, .cType = "B"});
            get::addGet(list, 1, 13, get::varByName("cod_ccp"), "m->cod_ccp", "@K!");
            ui::GetSet("...", list);
            ui::PBUTT("esci");
            ui::PBUTT("ok");
            ui::PBUTT("stampa");
            // On this first form F9 opens the statement dialog; on the movement browse the same
            // key prints the rows as a grid.
            event::ScopedBinding f9(event::K_F9, [](const Value&, const Value&, event::EventTarget*) {
                pr81_st();
                return Value();
            });
            key = endKey(ui::GRead(list));
        }
        if (key == event::K_ESC) break;
        const std::string code = accountCode();
        // A blank code, or one not found in CCPCO, returns to the prompt without a message.
        if (base::Trim(code).empty()) continue;
        if (!ui::GSelect("CCPCO")) continue;
        table::current()->setOrder(1);
        if (!table::current()->seek(Value(code), false)) continue;
        const std::string name = textField(*table::current(), "DES_CCP");

        ui::Puli("UP_DN");
        ui::GSay(1, 12, Value(std::string("CC Banca")), {.justy = 1, .cType = "B"});
        ui::GSay(1, 13, Value(code));
        ui::GSay(1, 20, Value(base::Padr(name, 40)));
        table::WorkArea* mp = movements();
        if (!mp) break;
        table::WorkArea& m = *mp;
        // The table's filter and the text in the screen state must be cleared together. With only
        // one of them gone, the balance column and the rows in view would disagree.
        m.setFilter(nullptr);
        screen().descFilter.clear();
        m.setOrder(1);
        // Both ends are the bare code, which takes in every movement of the account whatever its
        // date.
        m.setScope(Value(code), Value(code));
        m.goTop();
        get::GetList list;
        ui::TableBrowse* browse = ui::GetBrowse(list, 4, Value(), form.MaxRow() - (mayChange ? 8 : 7), Value(),
                                                Value(std::string("pr81_righe")), Value(std::string("N")));
        if (browse) {
            // The column asks for its figure at each drawing, so setting or removing a filter
            // needs only a refresh, not a new browse.
            browse->setColumnData(5, [browse] {
                table::WorkArea* a = browse->area();
                if (!a || a->eof()) return std::string();
                const std::optional<double> shown = filteredBalance(a->recNo());
                return base::Transform(Value(shown ? *shown : numberField(*a, "SALDO")), "999999999.99");
            });
            // Opens on the latest movement rather than the oldest.
            browse->goBottom();
            // Without the right to change, none of the editing keys, menu entries or buttons is
            // created, and the browse gets one more row instead.
            if (mayChange) {
                browse->onKey([browse](int k) { pr81_UBrowse(k, *browse); });
                browse->onItemSelected([browse] { pr81_ed(*browse, "edit"); });
                window::Menu* menu = browse->add<window::Menu>();
                menu->addItem("~Aggiungi", [browse] { pr81_ed(*browse, "ins"); });
                menu->addItem("~Edita", [browse] { pr81_ed(*browse, "edit"); });
                menu->addItem("~Cancella", [browse] { pr81_ed(*browse, "del"); });
                browse->onRightClick([browse, menu](const Value&) {
                    // No menu while a cell is being edited. isActiveField can be unset, so it is
                    // tested before it is called.
                    if (browse->isActiveField && !browse->isActiveField()) return;
                    const window::Rect r = browse->cellRect(browse->rowPos(), browse->colPos());
                    menu->popup(*browse, {r.x, r.y});
                });
                const double fw = ui::defFontWidth();
                struct Button {
                    double col;
                    const char* caption;
                    const char* action;
                } buttons[] = {{1, "Ins.", "ins"}, {7, "Edit", "edit"}, {13, "Canc.", "del"}};
                for (const Button& b : buttons) {
                    std::array<double, 2> at{form.MaxRow() - 6.8, b.col};
                    // Copied into a string of its own, which the button's handler keeps after the
                    // loop variable has gone.
                    const std::string action = b.action;
                    ui::PushButton(at, {6 * fw, 20}, std::string(b.caption), [browse, action] { pr81_ed(*browse, action); });
                }
                // The three buttons are 6 columns wide at 1, 7 and 13, so they end at 19. This
                // one, without caption or action, fills the row from there to the edge.
                std::array<double, 2> rest{form.MaxRow() - 6.8, 19};
                ui::PushButton(rest, {(form.MaxCol() - 19) * fw, 20}, std::string(), [] {});
            }
        }
        screen().open = true;
        // The first calculation brings the stored balances up to date and shows the total before
        // the user can act.
        pr81_calc(browse);
        std::array<double, 2> filterAt{1, static_cast<double>(form.MaxCol() - 20)};
        ui::PushButton(filterAt, {18 * ui::defFontWidth(), 1.25 * ui::defFontHeight()}, std::string("~Filtro Descriz."),
                       [] { event::PostAppEvent(kFilterEvent); });
        ui::PBUTT("esci");
        ui::PBUTT("stampa");
        {
            event::ScopedBinding f9(event::K_F9, [](const Value&, const Value&, event::EventTarget*) {
                print::GStampa("pr81_st_righe", 1, 2, 1, 1, 3);
                return Value();
            });
            // The sums are made again even when the dialog was left without a change, so column,
            // total and rows agree in each case.
            event::ScopedBinding filter(kFilterEvent, [browse](const Value&, const Value&, event::EventTarget*) {
                pr81_filtro();
                pr81_calc(browse);
                return Value();
            });
            // Any ending other than Escape goes back to reading the same browse.
            while (endKey(ui::GRead(list)) != event::K_ESC) {
            }
        }
        event::boundEvents().unbind(kFilterEvent);
        screen() = {};
        list.clear();
        // The scope is lifted so that RICCP is not left narrowed to this account for its next
        // user.
        if (table::WorkArea* w = movements()) w->setScope(std::nullopt, std::nullopt);
    }
    screen() = {};
    ui::GForm();
    return true;
}

void pr82() {
    macro::PrivateScope scope;
    const std::string first = firstAccount();
    if (base::Trim(first).empty()) {
        // Nothing to print from: the clerk is told what is missing.
        ui::Msg("Stampa CC banche", "Non vi sono conti correnti bancari in archivio.;Inserirli prima in \"Tabella Banche\".",
                "K", "I");
        return;
    }
    // pr81_st reads the account by name and returns at once when it is blank, so the variable is
    // declared here with the first account as its proposal.
    scope.declare("cod_ccp", first);
    ui::GSelect(kMovements);
    pr81_st();
}

} // namespace accounting
