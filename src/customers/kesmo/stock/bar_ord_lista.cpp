/*
 * Shows the current season's orders in a browse, narrowed to one customer by index scopes, and
 * opens a card for the order the table stands on. Bar_ord_lista owns the scope on Q_ORDINI and
 * clears it when it ends; bar_ordini_scheda reads the order from the current record and rebuilds
 * its page on every pass of its loop. The page data sits in an OrderPage registered as the running
 * one, where the prints started by name can reach it. Text exports go through the user's print
 * file, and the scan is looked up by season and order number.
 */
#include "customers/kesmo/stock/bar_ord_lista.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/stock/order_page.hpp"
#include "customers/kesmo/stock/stock_parts.hpp"
#include "parties/finecli.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/devices/places.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/print/outside_devices.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/color.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/tab_page.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/print_job.hpp"
#include "ui/array_browse.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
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
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::stock {

using base::Value;

namespace {

constexpr int kAltC = event::altLetter('C'), kAltE = event::altLetter('E'), kAltG = event::altLetter('G'),
              kAltP = event::altLetter('P'), kAltR = event::altLetter('R'), kAltX = event::altLetter('X');
// Index orders of Q_ORDINI. Both keys begin with the season; the second goes on with the customer,
// as the scopes below rely on.
constexpr int kByKey = 3, kByCustomer = 4;

std::string season() { return currentSeason(); }

// Limits the table to the season, or to one customer of it. The customer goes into the scope value
// untrimmed, so callers pass it padded to its full 8 characters. goTop comes last because the
// record held before may lie outside the new scope.
void scopeOrders(table::WorkArea& o, const std::string& customer) {
    if (base::Trim(customer).empty()) {
        o.setOrder(kByKey);
        o.setScope(Value(season()), Value(season()));
    } else {
        o.setOrder(kByCustomer);
        o.setScope(Value(season() + customer), Value(season() + customer));
    }
    o.goTop();
}

// Reads the rows anew and draws them at once, without the highlight. Null is accepted because the
// filter field's callback is set up before the browse exists.
void refresh(ui::TableBrowse* b) {
    if (!b) return;
    b->refreshAll();
    b->forceStable();
    b->setHilite(false);
}

// The cast matters: std::isalnum is undefined for negative values, which characters above 127 have
// where char is signed. An empty string passes.
bool safeNamePart(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == ' ' || c == '-' || c == '_';
    });
}

// Writes `text` into the user's text print file and shows it.
void showText(const std::string& text) {
    if (!ui::Memo2File(print::userPrintFile(), text)) {
        ui::Msg("Esportazione", "Il file " + print::userPrintFile() + " non e' stato scritto.", "K", "X");
        return;
    }
    print::pr73();
}

} // namespace

// sys_pdfOrd has to end in its own separator, as the season is appended directly: "A24" and "123"
// give the folder followed by A24\1230001.PDF. The order number is not trimmed, so its stored
// blanks are part of the name.
std::string orderPdfName(const std::string& stag, const std::string& sglOrd) {
    if (!safeNamePart(stag) || !safeNamePart(sglOrd)) return {};
    return variableText("sys_pdfOrd") + stag + "\\" + sglOrd + "0001.PDF";
}

// Takes the name from orderPdfName, swaps its folder for the chosen one and opens the file only if
// it is a plain file. A refused name, an unresolved folder and an absent file all end in the same
// message and false.
bool openOrderPdf(const std::string& stag, const std::string& sglOrd) {
    const std::string name = orderPdfName(stag, sglOrd);
    // The scanner's folder: the workstation's own (devices/places.hpp), else
    // the program's (sys_pdfOrd, from the data folder); a file is read
    // beneath it, following no link.
    const devices::PlaceChoice place = devices::choosePlace("scanner", "");
    const std::string folderName = variableText("sys_pdfOrd");
    std::optional<std::filesystem::path> folder =
        place.chosen() ? std::optional(place.path) : base::resolveDataPath(folderName, base::Parent::Allow);
    // Declared at function level so that it stays alive through the path lookup, the file check
    // and the opener.
    std::optional<base::PlaceRoot> root;
    if (folder) root.emplace(*folder);
    std::optional<std::filesystem::path> path;
    // Joining with an empty part adds the trailing separator, and cutting folderName off the front
    // of `name` leaves season\file to append. The test for an empty name must come first, since
    // substr throws when its start lies past the end.
    if (folder && !name.empty())
        path = base::resolveOutsidePath(base::utf8ToCp858((*folder / "").string()) + name.substr(folderName.size()));
    if (!path || !base::isPlainFile(*path)) {
        ui::Msg("PDF Reader", "File " + sglOrd + "0001.pdf non trovato.", "K", "X");
        return false;
    }
    // The default opener steps in only when the desktop names none.
    std::vector<std::string> opener = prn::desktopOpener();
    if (opener.empty()) opener = prn::defaultOpener();
    return prn::openWith(opener, path->string(), false);
}

// Runs the card of the current order until it is left. Each pass builds the controls and the data
// of the visible tab, reads, then acts on the key that ended the read. Returns false without
// opening a form when the table stands on no record.
Value bar_ordini_scheda() {
    ui::GSelect("Q_ORDINI");
    if (!ui::IsRecord()) return Value(false);
    table::WorkArea& o = *table::current();
    OrderPage page;
    // Customer and order number are taken before anything else runs, so the card keeps its order
    // even if a page builder or a print moves the table.
    page.thisClient = raw(o, "CODICE");
    const std::string sglOrd = raw(o, "SGL_ORD");
    OrderPage* before = runningOrderPage();
    setRunningOrderPage(&page);
    // `page` is local, so the registration has to be undone on every way out.
    struct Restore {
        OrderPage* before;
        ~Restore() { setRunningOrderPage(before); }
    } restore{before};
    macro::PrivateScope scope;
    scope.declare("thisClient", Value(page.thisClient));
    // Kept outside the loop so that each tab's filter choice survives the rebuilding of the
    // controls.
    Value cScelta1(page.cScelta1), cScelta2(page.cScelta2);
    ui::GForm(std::string_view(season() + " - Scheda Barcode Ordine"), 38, 104, std::string_view("C"));
    window::Form& f = *ui::currentForm();
    const int lastRow = f.MaxRow(), lastCol = f.MaxCol();
    int current = 1;
    for (;;) {
        ui::Puli("DN_RT");
        get::GetList list;
        const std::vector<window::TabPage*> tabs =
            ui::Creatab(2, 1, lastRow - 3, lastCol - 16, {"~Generale", "~Rilasci"}, current, &list);
        ui::labelTo(3, 16, "Cliente:");
        ui::GSay(3, 17, Value(page.thisClient), {.sfont = std::string(window::kConsoleFont), .cType = std::string("B")});
        ui::labelTo(3, 36, "Ordine n.");
        ui::GSay(3, 37, Value(sglOrd), {.sfont = std::string(window::kConsoleFont), .cType = std::string("B")});
        ui::labelTo(5, lastCol - 60, "Filtra per:");
        // Text of the tab being shown, filled anew on each pass; this is what Alt+X exports.
        std::string cMemo;
        // Optional because only the first tab has this key, and declared here because the binding
        // must outlive the branch that makes it and last through the read.
        std::optional<event::ScopedBinding> ean;
        if (current == 1) {
            get::addGetAtCursor(list, get::varOf(cScelta1), "cScelta1", "@K!");
            ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(generalChoices()); });
            // The choice must reach `page` before buildGeneral, and buildGeneral must run before
            // the rows, aTotCapi and nTotPrezzo are read from `page`.
            page.cScelta1 = cScelta1.text();
            cMemo = buildGeneral(page, season());
            ui::GetABrowse(list, 8, 3, lastRow - 7, lastCol - 21, generalItems(page), headingOf(generalColumns()));
            ui::GSay(lastRow - 5, 14, Value(std::string("TOTALI")), {.sfont = std::string(window::kConsoleFont)});
            // One total every 6 columns from column 29: three totals stand at 29, 35 and 41, and
            // the price follows at 25 + 18 = 43.
            for (std::size_t k = 0; k < page.aTotCapi.size(); ++k)
                ui::GSay(lastRow - 5, 23 + 6.0 * static_cast<double>(k + 1), Value(base::Str(page.aTotCapi[k], 4, 0)),
                         {.justy = 1, .sfont = std::string(window::kConsoleFont)});
            ui::GSay(lastRow - 5, 25 + 6.0 * static_cast<double>(page.aTotCapi.size()),
                     Value(base::Transform(Value(page.nTotPrezzo), "9,999,999.99")),
                     {.sfont = std::string(window::kConsoleFont)});
            ean.emplace(kAltE, ui::endReadAction);
            std::array<double, 2> at{static_cast<double>(lastRow - 11), static_cast<double>(lastCol - 13)};
            ui::PushButton(at, {100, 32}, std::string("~EAN TXT"), [] { event::PostAppEvent(kAltE); });
        } else {
            get::addGetAtCursor(list, get::varOf(cScelta2), "cScelta2", "@K!");
            ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(releaseChoices()); });
            page.cScelta2 = cScelta2.text();
            cMemo = buildReleases(page, season());
            window::BrowseSurface* oTB =
                ui::GetABrowse(list, 8, 3, lastRow - 7, lastCol - 21, releaseItems(page), headingOf(releaseColumns()));
            // With several releases, rows whose eighth cell names a customer other than the
            // order's own get another text colour. A row that is shorter, or has no text there,
            // keeps the normal one.
            if (oTB && page.releases.size() > 1) {
                // Copied for the callback, which is stored in the browse and runs whenever a row
                // is drawn.
                const std::string client = page.thisClient;
                for (int col = 1; col <= static_cast<int>(releaseColumns().size()); ++col)
                    oTB->setColumnColors(col, [oTB, client] {
                        const base::Array* row = browseRow(oTB->cargo());
                        const bool other = row && row->size() >= 8 && (*row)[7].isText() && (*row)[7].text() != client;
                        return std::pair{other ? window::Color::index(3) : oTB->foreground(), oTB->backgroundColor()};
                    });
                // The browse is drawn again so that the colours show on rows already painted.
                oTB->refreshAll();
                oTB->forceStable();
                oTB->setHilite(false);
            }
            ui::GSay(lastRow - 5, 15, Value(std::string("TOTALE")), {.sfont = std::string(window::kConsoleFont)});
            ui::GSay(lastRow - 5, 29, Value(base::Str(static_cast<double>(page.releases.size()), 5, 0)),
                     {.justy = 1, .sfont = std::string(window::kConsoleFont)});
        }
        std::array<double, 2> calc{5, static_cast<double>(lastCol - 40)};
        // The button only ends the read. The recalculation is the next pass itself, which builds
        // the page from the tables again.
        ui::PushButton(calc, {120, 20}, std::string("ri~Calcola"), [] { event::PostAppEvent(kAltC); });
        std::array<double, 2> exp{static_cast<double>(lastRow - 8), static_cast<double>(lastCol - 13)};
        ui::PushButton(exp, {100, 32}, std::string("E~xport TXT"), [] { event::PostAppEvent(kAltX); });
        std::array<double, 2> pdf{static_cast<double>(lastRow - 5), static_cast<double>(lastCol - 13)};
        ui::PushButton(pdf, {100, 32}, std::string("~Pdf Commessa"), [] { event::PostAppEvent(kAltP); });
        ui::PBUTT("exit");
        ui::PBUTT("stampa");
        int key;
        {
            // Each of these keys ends the read and comes back as its result. The bindings end with
            // this block, so they are not in force while a print or a message runs.
            event::ScopedBinding g(kAltG, ui::endReadAction), r(kAltR, ui::endReadAction),
                up(event::K_ALT_PGUP, ui::endReadAction), dn(event::K_ALT_PGDN, ui::endReadAction),
                print(event::K_F9, ui::endReadAction), c(kAltC, ui::endReadAction), x(kAltX, ui::endReadAction),
                p(kAltP, ui::endReadAction);
            ui::Getframe(list);
            key = ui::GRead(list, 0);
        }
        // Released after the inner bindings, the reverse of the order in which they were made.
        ean.reset();
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        // With two tabs both paging keys switch to the other one: from 1, 1 % 2 + 1 = 2; from 2, 2
        // % 2 + 1 = 1. The Alt+E test on `current` matches the tab that offers that button.
        if (key == kAltG) ui::SwitchTab(tabs, 1);
        else if (key == kAltR) ui::SwitchTab(tabs, 2);
        else if (key == event::K_ALT_PGDN) ui::SwitchTab(tabs, current % 2 + 1);
        else if (key == event::K_ALT_PGUP) ui::SwitchTab(tabs, (current + 2 - 2) % 2 + 1);
        else if (key == event::K_F9) print::GStampa(current == 1 ? "bar_ordini_st1" : "bar_ordini_st2", 1, 1, 1, 1, 1);
        else if (key == kAltP) openOrderPdf(season(), sglOrd);
        else if (key == kAltE && current == 1) showText(page.cEanMemo);
        else if (key == kAltX) showText(cMemo);
        else if (key == kAltC) event::ClearTypeahead();
        // `current` is read back from the tabs, the one not minimized being the visible one, and
        // not set by the key handling above. If none is found it keeps its value.
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (!tabs[i]->minimized()) {
                current = static_cast<int>(i) + 1;
                break;
            }
    }
    ui::GForm();
    // Bar_ord_lista goes on browsing Q_ORDINI, so that table is selected again whatever the page
    // builders or prints left current.
    ui::GSelect("Q_ORDINI");
    return Value(true);
}

// Builds the form and its browse once and then loops over reads. CODICE holds the customer filter,
// blank for all customers of the season.
Value Bar_ord_lista() {
    macro::RunningProgram program("Bar_ord_lista");
    macro::PrivateScope scope;
    ui::GSelect("Q_ORDINI");
    table::WorkArea& o = *table::current();
    scopeOrders(o, std::string());
    scope.declare("TIPO", Value(std::string("C")));
    scope.declare("CODICE", Value(std::string(8, ' ')));
    ui::GForm(std::string_view(season() + " - Gestione Ordini/merce"), 30, 96, std::string_view("L"));
    ui::Puli("UP_RT");
    ui::GInfo(std::string_view("mag\\bar_ordini"), std::string_view("Gestione Barcode per Ordini e Cliente"));
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::GSay(1, 3, Value(std::string("FILTRO")), {.cType = std::string("B")});
    ui::labelTo(1, 18, "Cliente");
    ui::TableBrowse* oLBrowse = nullptr;
    get::addGetAtCursor(list, get::varByName("CODICE"), "M->CODICE", "@K!");
    // The filter in force: a field left as it was keeps the list as it is.
    std::string applied(8, ' ');
    // Captures the browse pointer by reference because the browse is created only further down.
    // Padding to 8 makes the typed value comparable with `applied` and fit for the scope.
    // Returning true accepts whatever was typed; an unknown customer just leaves the list empty.
    ui::GetSet("...", list, [&oLBrowse, &o, &applied](get::Get&) {
        const std::string typed = base::Padr(variableText("CODICE"), 8);
        if (typed == applied) return true;
        applied = typed;
        scopeOrders(o, typed);
        refresh(oLBrowse);
        return true;
    });
    oLBrowse = ui::GetBrowse(list, 4, 2, f.MaxRow() - 1, f.MaxCol() - 20, Value(std::string("bar_ordini")),
                             Value(std::string("N")));
    ui::PBUTT("ESCI");
    ui::PBUTT("OK");
    for (;;) {
        // Drawn again on each pass, since the card may have moved the table or changed what is on
        // screen.
        refresh(oLBrowse);
        int key;
        {
            // F4 opens the customer routine during the read only; it is not in force inside the
            // card.
            event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                parties::finecli();
                return Value(true);
            });
            key = ui::GRead(list, 0);
        }
        // Saved before the card and assigned back after it, so that the field goes on agreeing
        // with `applied` and the scope in force.
        const std::string kept = variableText("CODICE");
        if (key == event::K_ESC) break;
        if (key == event::K_PGDN) bar_ordini_scheda();
        macro::assignVariable("CODICE", Value(kept));
    }
    ui::GForm();
    ui::GSelect("Q_ORDINI");
    // The scope would otherwise stay on the table and hide the other seasons from whatever uses it
    // next.
    o.setScope(std::nullopt, std::nullopt);
    o.goTop();
    return Value(true);
}

} // namespace kesmo::stock
