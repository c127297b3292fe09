/*
 * Builds a text list of the garments with the set-aside status, counted per customer, article and
 * size, and shows it in a memo field or prints it. app_lista runs the screen and points `running`
 * at its own AppScreen. app_l_valid reads the range from the variables CODICE_DA and CODICE_A, has
 * setAsideList build the text and stores it in that AppScreen; app_stampa prints what is stored
 * there. A calculation therefore has to come before a print finds anything.
 */
#include "customers/kesmo/stock/app_lista.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/stock/stock_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "print/print_job.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::stock {

using base::Value;

namespace {

// Posted by the Calcola button and bound to end the read, so click and keystroke take the same
// path.
constexpr int kAltC = event::altLetter('C');
// Width of an article line: 22 for article and size, 3 for a bar, 37 for the description, 3 for a
// bar and 6 for the count make 71. Totals are right-aligned to it, which puts their bar under the
// second bar of the lines.
constexpr int kWidth = 71;

// The key is 8 characters of customer, 20 of article and 2 of size. setAsideList cuts it at these
// offsets again, so building and cutting have to change together.
struct SetAside {
    std::string key, description;
    double count = 0;
};

// The running screen's list and its memo field.
struct AppScreen {
    std::string cMemo;
    double nGrandTotal = 0;
    window::Mle* oMemo = nullptr;
};
// Null while no list screen runs. app_lista saves and restores it, so a nested run hands the outer
// one its list back.
AppScreen* running = nullptr;

std::string six(double n) { return base::Str(n, 6, 0); }

} // namespace

// Counts the garments by key in memory, sorts the counts, then writes the text with a break at
// each change of customer. It leaves the garment table selected and moves the record position of
// all three tables. No match gives an empty text and a grand total of 0.
std::string setAsideList(const std::string& from, const std::string& to, double& grandTotal) {
    ui::GSelect("Q_CLIENT");
    table::WorkArea& cli = *table::current();
    cli.setOrder(1);
    cli.goTop();
    ui::GSelect("Q_ARTICO");
    table::WorkArea& art = *table::current();
    art.setOrder(1);
    art.goTop();
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    g.setOrder(kTagCustomer);
    g.goTop();
    // A soft seek: `from` need not have garments itself, the walk then starts at the next customer
    // that has.
    ui::GSeek(Value(std::string(kGarmentRow) + from), true);
    std::vector<SetAside> list;
    std::unordered_map<std::string, std::size_t> byKey;
    const std::string last = base::Padr(to, 8);
    // The customer order lets the walk stop at the first record past `to`; a `from` greater than
    // `to` ends it at once.
    for (; !g.eof() && raw(g, "MOD_ACC") == kGarmentRow && raw(g, "CODICE") <= last; g.skip(1)) {
        if (raw(g, "X_STATUS") != kStatusSetAside) continue;
        const std::string key = raw(g, "CODICE") + base::Padr(raw(g, "COD_ART"), 20) + base::Padr(raw(g, "TAGLIA"), 2);
        // The map holds positions rather than pointers because the vector reallocates as it grows.
        // The sort below makes the positions stale, so the map must not be used after it.
        if (auto e = byKey.find(key); e != byKey.end()) {
            list[e->second].count += 1;
            continue;
        }
        byKey.emplace(key, list.size());
        // Looked up once per key. An article not found gets 34 blanks, so the columns stay in
        // line.
        const std::string descr = art.seek(Value(raw(g, "COD_ART")), false) ? base::Padr(raw(art, "DESCRIZ"), 34)
                                                                             : std::string(34, ' ');
        list.push_back({key, descr + "   ", 1});
    }
    // The customer leads the key, so sorting keeps each customer's lines together, as the break
    // below needs, and orders them by article and size.
    std::sort(list.begin(), list.end(), [](const SetAside& a, const SetAside& b) { return a.key < b.key; });
    std::string text;
    grandTotal = 0;
    double customerTotal = 0;
    // Seven characters can't equal an eight-character customer, so the first line opens a customer
    // heading; the total of 0 keeps a total line from being written before it.
    std::string previous = "=start=";
    auto totalLine = [](const std::string& label, double n) { return base::Padl(label + six(n), kWidth); };
    for (const SetAside& e : list) {
        const std::string customer = e.key.substr(0, 8);
        if (customer != previous) {
            if (customerTotal != 0)
                text += totalLine("Totale: | ", customerTotal) + kCrLf + std::string(kWidth, '-') + kCrLf;
            customerTotal = 0;
            previous = customer;
            // A customer that isn't found still gets a heading, with blank code and name, and its
            // garments count in the totals.
            const bool found = cli.seek(Value("C" + customer), false);
            const std::string code = found ? base::Trim(raw(cli, "CODICE")) : std::string();
            const std::string name = found ? base::Padr(raw(cli, "RAG_SOC"), 37) : std::string(37, ' ');
            text += base::Padr("Cliente: " + code, 25) + name + kCrLf;
        }
        text += e.key.substr(8, 22) + " | " + e.description + " | " + six(e.count) + kCrLf;
        customerTotal += e.count;
        grandTotal += e.count;
    }
    // Closes the last customer, which no further break does: counts of 3 and 2 for two customers
    // end in a total of 2 here and a grand total of 5. An empty list skips this, leaving the text
    // empty for app_stampa to detect.
    if (customerTotal > 0)
        text += totalLine("Totale: | ", customerTotal) + kCrLf + std::string(kWidth, '=') + kCrLf +
                totalLine("TOTALE GENERALE: | ", grandTotal);
    return text;
}

Value app_l_valid() {
    event::ClearTypeahead();
    ui::ElincON();
    double total = 0;
    const std::string text = setAsideList(variableText("CODICE_DA"), variableText("CODICE_A"), total);
    if (running) {
        running->cMemo = text;
        running->nGrandTotal = total;
        if (running->oMemo) running->oMemo->setText(text);
    }
    ui::Elincoff();
    return Value(true);
}

// Prints the stored text as it was last calculated; a range changed since then has no effect until
// the next calculation.
Value app_stampa() {
    if (!running || running->cMemo.empty()) {
        ui::Msg("Stampa Appartati", "Lista vuota!", "K", "X");
        return Value(false);
    }
    if (!print::Stampa_ON()) return Value(false);
    // The bars give way to drawn rules. They are characters 24 and 64 of a line that starts at
    // column 1, so rules at 24.5 and 64.5 run through the middle of the blanked cells.
    const std::vector<std::string> lines = ui::Memo2array(base::Strtran(running->cMemo, "|", " "), 90);
    const int L = std::max(1, ui::prnMaxRow() - 8), n = static_cast<int>(lines.size());
    const int pages = 1 + (n - 1) / L;
    const std::array<double, 2> aTabCol{24.5, 64.5};
    for (int i = 1; i <= n; ++i) {
        if (i == 1 || (i - 1) % L == 0) {
            if (i > 1) print::NewPage();
            BandedPage p;
            p.firmEnd = 24.5;
            p.infoFrom = 64.5;
            p.title = "Capi Appartati ";
            p.page = 1 + (i - 1) / L;
            p.pages = pages;
            p.linesLeft = n - i + 1;
            p.perPage = L;
            p.rules.assign(aTabCol.begin(), aTabCol.end());
            bandedPage(p);
            pageSay(5.5, 1, "Capi/taglia", -1, printFont(), 1, true);
            pageSay(5.5, 25.5, "Descrizione", -1, printFont(), 1, true);
            pageSay(5.5, 65.5, "Quantita'", -1, printFont(), 1, true);
        }
        pageSay(6 + ((i - 1) % L) + 1, 1, lines[static_cast<std::size_t>(i - 1)], -1, fixedFont(), 1);
    }
    print::Stampa_OFF();
    return Value(true);
}

Value app_lista() {
    macro::RunningProgram program("app_lista");
    macro::PrivateScope scope;
    AppScreen screen;
    AppScreen* before = running;
    running = &screen;
    // Puts `running` back on every way out, since `screen` dies with this function.
    struct Restore {
        AppScreen* before;
        ~Restore() { running = before; }
    } restore{before};
    ui::GSelect("Q_CLIENT");
    table::WorkArea& cli = *table::current();
    cli.setOrder(1);
    std::string first(8, ' '), last(8, ' ');
    // The range starts out as the first and the last customer of the table, or blank when there is
    // none.
    if (cli.seek(Value(std::string("C")), false)) {
        first = base::Padr(raw(cli, "CODICE"), 8);
        cli.seek(Value(std::string("C")), false, true);
        last = base::Padr(raw(cli, "CODICE"), 8);
    }
    scope.declare("CODICE_DA", Value(first));
    scope.declare("CODICE_A", Value(last));
    scope.declare("TIPO", Value(std::string("C")));
    ui::GForm(std::string_view(currentSeason() + " - Lista Appartati"), std::nullopt, 80, std::string_view("C"));
    window::Form& f = *ui::currentForm();
    for (;;) {
        ui::Puli("UP_DN");
        get::GetList list;
        ui::GSay(0, 2, Value(std::string("Dal Cliente")));
        get::addGet(list, 1, 2, get::varByName("CODICE_DA"), "M->CODICE_DA", "@K!");
        ui::GetSet("...", list);
        ui::GSay(0, 16, Value(std::string("al Cliente")));
        get::addGet(list, 1, 16, get::varByName("CODICE_A"), "M->CODICE_A", "@K!");
        ui::GetSet("...", list);
        std::array<double, 2> at{1, static_cast<double>(f.MaxCol() - 22)};
        ui::PushButton(at, {160, 24}, std::string("~Calcola"), [] { event::PostAppEvent(kAltC); });
        ui::GSay(4, 2, Value(std::string("Elenco Capi Appartati")));
        screen.oMemo = ui::GetMemo(list, 5, 2, f.MaxRow() - 4, f.MaxCol() - 2, screen.cMemo, "N");
        ui::PBUTT("exit");
        ui::PBUTT("stampa");
        int key;
        {
            // The keys are bound for the read alone, so they are free again while the calculation
            // or the print runs.
            event::ScopedBinding calc(kAltC, ui::endReadAction);
            event::ScopedBinding print(event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        // The memo field belongs to the pass that made it. A calculation below only stores its
        // text in cMemo, and the next pass hands that to a new field.
        screen.oMemo = nullptr;
        if (key == event::E_CLOSE || key == event::K_ESC) break;
        if (key == kAltC) app_l_valid();
        else if (key == event::K_F9) print::GStampa("app_stampa", 1, 1, 1, 1, 1);
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::stock
