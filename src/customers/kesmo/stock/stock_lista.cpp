/*
 * Counts the free-stock garments once, then shows them per drop on tabs, with a filter by status
 * and model and a print. The garment walk fills two stores: counts, with pieces per size for each
 * article, and a work table, with a row per model that the filter browses. stockMemo joins the two
 * into the text of one drop, and this text is both what the screen shows and what stock_stampa
 * prints. Filter and print are given no arguments and reach the list through the pointer running,
 * set by stock_lista for as long as it runs.
 */
#include "customers/kesmo/stock/stock_lista.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/stock/stock_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/private_table.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/tab_page.hpp"
#include "print/print_job.hpp"
#include "ui/cmd_list.hpp"
#include "ui/browse_read.hpp"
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

constexpr int kAltF = event::altLetter('F');
// Article and blank 16, twelve sizes of 5, total 7: 83. The model and grand total lines reach the
// same width, as 76 characters and a count of 7.
constexpr int kLineWidth = 83;

// The state of the running stock list, which the filter and the print
// (run by name through the print engine) read.
struct StockList {
    std::vector<SizeSet> sets;
    std::vector<ArticleCount> counts;
    // Counts from 1; minus 1 it indexes kStockNames, kStockStatuses and kStockColumns alike.
    int nStatus = 1;
    std::string cDrop;
    // The text last shown, which is what the print takes.
    std::string cMemo;
    double nTotCapi = 0;
};
// Null when no list runs; the functions called by name then return at once.
StockList* running = nullptr;

table::WorkArea* workArea() { return table::area(workTableName()); }

std::string count(double n, int width) { return base::Str(n, width, 0); }

} // namespace

// One entry per "IT" record, in the table's order, which becomes the order of the tabs. If the
// table cannot be selected the list is empty and stock_lista stops with its message.
std::vector<SizeSet> sizeSets() {
    std::vector<SizeSet> out;
    if (!ui::GSelect("KS_TAG")) return out;
    table::WorkArea& t = *table::current();
    t.setOrder(1);
    t.setScope(Value(std::string("IT")), Value(std::string("IT")));
    for (t.goTop(); !t.eof(); t.skip(1)) {
        SizeSet s;
        s.drop = raw(t, "DROP");
        for (int k = 0; k < 12; ++k) s.labels[static_cast<std::size_t>(k)] = raw(t, ("T" + base::StrZero(k + 1, 2)).c_str());
        out.push_back(std::move(s));
    }
    t.setScope(std::nullopt, std::nullopt);
    return out;
}

// A drop without a definition gives twelve blank labels, so callers can index without a check.
std::array<std::string, 12> sizeLabels(const std::vector<SizeSet>& sets, const std::string& drop) {
    for (const SizeSet& s : sets)
        if (s.drop == drop) return s.labels;
    std::array<std::string, 12> blank;
    blank.fill("  ");
    return blank;
}

// Creation and every later lookup build the name here, so they meet on the same table.
std::string workTableName() { return "TmpSt" + ui::sysUtnr(); }

bool createWorkTable(table::PrivateTable& work) {
    std::vector<table::FieldDef> fields = {{"X", 'C', 1, 0}, {"DROP", 'C', 1, 0}, {"MODELLO", 'C', 7, 0}};
    for (const char* c : kStockColumns) fields.push_back({c, 'N', 5, 0});
    // Drop first in the key, so the same order serves the seek of one model and the scope of one
    // drop.
    return work.make(fields, {{"K1", "DROP + MODELLO"}});
}

std::vector<ArticleCount> countFreeStock(const std::vector<SizeSet>& sets, table::WorkArea& work) {
    std::vector<ArticleCount> counts;
    std::unordered_map<std::string, std::size_t> byKey;
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    g.setOrder(kTagCustomer);
    g.goTop();
    ui::GSeek(Value(std::string(kGarmentRow) + kFreeStock), true);
    for (; !g.eof() && raw(g, "MOD_ACC") == kGarmentRow && raw(g, "CODICE") == kFreeStock; g.skip(1)) {
        const std::string status = raw(g, "X_STATUS");
        const auto st = std::find_if(kStockStatuses.begin(), kStockStatuses.end(),
                                     [&](const char* s) { return status == s; });
        // Free-stock garments in any other status are not part of the list.
        if (st == kStockStatuses.end()) continue;
        const std::string drop = raw(g, "DROP"), art = raw(g, "COD_ART");
        // The key has drop (1), status (3) and article, in this order; stockMemo cuts it at these
        // positions, 4 for the article and 11 for the end of the model.
        const std::string key = drop + status + art;
        // The map holds positions, not pointers, because push_back may move the entries. The size
        // taken here is the place that a new entry is about to get.
        const auto [at, fresh] = byKey.try_emplace(key, counts.size());
        if (fresh) counts.push_back({key, {}, 0});
        ArticleCount* c = &counts[at->second];
        const auto set = std::find_if(sets.begin(), sets.end(), [&](const SizeSet& s) { return s.drop == drop; });
        // A garment whose drop or size is not defined is counted nowhere, neither in its article
        // nor in the work table, so both stores keep the same sums.
        if (set == sets.end()) continue;
        const std::string size = raw(g, "TAGLIA");
        const auto label = std::find(set->labels.begin(), set->labels.end(), size);
        if (label == set->labels.end()) continue;
        c->sizes[static_cast<std::size_t>(label - set->labels.begin())] += 1;
        c->total += 1;
        const std::string model = base::Left(art, 7);
        // The first piece of a model adds its row already marked "X", so every model is listed
        // until the filter takes the mark away.
        if (!work.seek(Value(drop + model), false)) {
            work.appendBlank();
            work.fieldPut("X", Value(std::string("X")));
            work.fieldPut("DROP", Value(drop));
            work.fieldPut("MODELLO", Value(model));
        }
        // Columns and statuses run in parallel: the status's position names the column.
        const char* column = kStockColumns[static_cast<std::size_t>(st - kStockStatuses.begin())];
        work.fieldPut(column, Value(number(work, column) + 1));
    }
    work.commit();
    // Brings the articles of a model together in ascending order; the walk found them in the
    // table's order.
    std::sort(counts.begin(), counts.end(), [](const ArticleCount& a, const ArticleCount& b) { return a.key < b.key; });
    return counts;
}

std::string stockMemo(const std::vector<ArticleCount>& counts, table::WorkArea& work, const std::string& drop,
                      int status, double& total) {
    total = 0;
    std::string text;
    // Brings the status into 1 to 2 before it becomes an index.
    const std::size_t s = static_cast<std::size_t>(std::clamp(status, 1, 2) - 1);
    work.setScope(Value(drop), Value(drop));
    for (work.goTop(); !work.eof(); work.skip(1)) {
        // Leaves out models without the mark and those with no piece in this status, so each model
        // printed has a total above zero.
        if (raw(work, "X") != "X" || number(work, kStockColumns[s]) <= 0) continue;
        const std::string model = raw(work, "MODELLO");
        // Drop, status and model make the first 11 characters of the count keys, so comparing them
        // finds the model's articles in this status.
        const std::string head = raw(work, "DROP") + kStockStatuses[s] + model;
        double modelTotal = 0;
        for (const ArticleCount& c : counts) {
            if (c.key.substr(0, 11) != head) continue;
            std::string line = base::Transform(Value(c.key.substr(4)), kArticlePicture) + " ";
            for (double n : c.sizes) line += count(n, 4) + " ";
            text += line + count(c.total, 7) + kCrLf;
            modelTotal += c.total;
            total += c.total;
        }
        text += model + "=" + std::string(68, ' ') + count(modelTotal, 7) + kCrLf + kCrLf;
    }
    work.setScope(std::nullopt, std::nullopt);
    // With nothing listed the text stays empty, without a lone total line.
    if (total > 0) {
        text += std::string(kLineWidth, '=') + kCrLf;
        text += "T O T A L E" + std::string(65, ' ') + count(total, 7) + kCrLf;
    }
    return text;
}

// Also stores the grand total in the running list, so it must be called before nTotCapi is shown.
Value stock_memo() {
    if (!running || !workArea()) return Value(std::string());
    return Value(stockMemo(running->counts, *workArea(), running->cDrop, running->nStatus, running->nTotCapi));
}

Value stock_filtro() {
    if (!running || !workArea()) return Value(true);
    event::ClearTypeahead();
    // The field edits this local value, which must live until the read is over; the choice is
    // taken over only afterwards.
    Value cStatus(std::string(kStockNames[static_cast<std::size_t>(running->nStatus - 1)]));
    // 6.5 cells per name and 21 fixed: two names give 34.
    const int width = static_cast<int>(std::lround(6.5 * kStockNames.size())) + 21;
    ui::GForm(std::string_view("Filtro Stock"), 28, width, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    table::WorkArea& work = *workArea();
    table::select(work.alias());
    // Only the models of the tab in front can be marked here; the scope comes off again after the
    // read.
    work.setScope(Value(running->cDrop), Value(running->cDrop));
    work.goTop();
    get::GetList list;
    ui::labelTo(2, 9, "Lista capi");
    get::addGetAtCursor(list, get::varOf(cStatus), "cStatus", "@K!");
    const std::vector<std::string> names(kStockNames.begin(), kStockNames.end());
    ui::GetSet("list", list, [names](get::Get&) { return ui::CmdList(names); });
    ui::GetBrowse(list, 4, 1, f.MaxRow() - 4, f.MaxCol() - 4, Value(), Value(std::string("X")));
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    ui::GForm();
    work.setScope(std::nullopt, std::nullopt);
    const std::string chosen = cStatus.isText() ? cStatus.text() : std::string();
    // Falls back to the first status when the text matches none of the names.
    running->nStatus = 1;
    for (std::size_t i = 0; i < kStockNames.size(); ++i)
        if (chosen == kStockNames[i]) running->nStatus = static_cast<int>(i) + 1;
    return Value(true);
}

Value stock_stampa() {
    if (!running) return Value(false);
    // 90 is more than the 83 of a list line.
    const std::vector<std::string> lines = ui::Memo2array(running->cMemo, 90);
    if (lines.empty()) {
        ui::Msg("Stampa Stock", "Lista vuota!", "K", "X");
        return Value(false);
    }
    if (!print::Stampa_ON()) return Value(false);
    // Lines go from row 7 to maxRow - 2: 60 rows give 52 per page, and 53 lines then make 2 pages.
    // The minimum of 1 avoids a division by zero.
    const int L = std::max(1, ui::prnMaxRow() - 8), n = static_cast<int>(lines.size());
    const int pages = 1 + (n - 1) / L;
    const std::array<std::string, 12> labels = sizeLabels(running->sets, running->cDrop);
    const std::string status = kStockNames[static_cast<std::size_t>(running->nStatus - 1)];
    // Rules at 17, 22 and so on to 77, one on each side of the twelve sizes.
    std::vector<double> rules{17};
    for (int k = 1; k <= 12; ++k) rules.push_back(17 + 5 * k);
    for (int i = 1; i <= n; ++i) {
        if (i == 1 || (i - 1) % L == 0) {
            if (i > 1) print::NewPage();
            BandedPage p;
            p.firmEnd = 22;
            p.infoFrom = ui::prnMaxCol() - 23;
            p.title = "Capi Stock Drop " + running->cDrop + " " + status;
            p.page = 1 + (i - 1) / L;
            p.pages = pages;
            p.linesLeft = n - i + 1;
            p.perPage = L;
            p.rules = rules;
            bandedPage(p);
            pageSay(5.5, 1, "Capi", -1, printFont(), 1, true);
            pageSay(5.5, 16, "Taglie", 1, printFont(), 1, true);
            // Right edges that match the text below, which starts at column 1: the first size
            // count ends at 16 + 5 = 21 and the line's total at 84.
            for (int k = 1; k <= 12; ++k)
                pageSay(5.5, 16 + 5 * k, labels[static_cast<std::size_t>(k - 1)], 1, printFont(), 1, true);
            pageSay(5.5, 84, "Totale", 1, printFont(), 1, true);
        }
        pageSay(7 + (i - 1) % L, 1, lines[static_cast<std::size_t>(i - 1)], -1, fixedFont(), 1);
    }
    print::Stampa_OFF();
    return Value(true);
}

Value stock_lista() {
    macro::RunningProgram program("stock_lista");
    StockList state;
    state.sets = sizeSets();
    if (state.sets.empty()) {
        ui::Msg("STOCK_LISTA", "Mancano le definizioni dei Drop.", "K", "X");
        return Value(false);
    }
    std::vector<std::string> tabs;
    for (const SizeSet& s : state.sets) tabs.push_back("Drop " + s.drop);
    StockList* before = running;
    running = &state;
    // Puts the former list back on every return. Declared after state, it is destroyed first, so
    // running never points to a list that is gone.
    struct Restore {
        StockList* before;
        ~Restore() { running = before; }
    } restore{before};

    ui::GForm(std::string_view(currentSeason() + " - Elenco Stock"), std::nullopt, 94, std::string_view("C"));
    ui::GInfo(std::string_view("mag\\stock_lista"), std::string_view("Stock pronto e disposto a magazzino"));
    window::Form& f = *ui::currentForm();
    table::PrivateTable work(workTableName());
    // The form is already open, so it is closed before the message.
    if (!createWorkTable(work)) {
        ui::GForm();
        ui::Msg("STOCK_LISTA", "Impossibile creare la tabella di lavoro della lista.", "K", "X");
        return Value(false);
    }
    ui::ElincON();
    // Counted once per call: tab changes and filters work on these figures, and garments changed
    // meanwhile appear when the list is opened again.
    state.counts = countFreeStock(state.sets, *workArea());
    ui::Elincoff();

    int nTab = 1;
    // Each pass draws the screen anew for the tab and filter in force, then waits for a key; this
    // is how a filter change reaches the list.
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        const std::vector<window::TabPage*> pages =
            ui::Creatab(2, 1, f.MaxRow() - 3, f.MaxCol() - 2, tabs, nTab, &list);
        state.cDrop = state.sets[static_cast<std::size_t>(nTab - 1)].drop;
        const std::string cStatus = kStockNames[static_cast<std::size_t>(state.nStatus - 1)];
        ui::GSay(3, 4, Value("Lista Capi " + cStatus), {.cType = std::string("B")});
        ui::GSay(5, 4, Value(std::string("Modello")), {.cType = std::string("B")});
        const std::array<std::string, 12> labels = sizeLabels(state.sets, state.cDrop);
        for (int k = 1; k <= 12; ++k)
            ui::GSay(5, 19 + 5 * k, Value(labels[static_cast<std::size_t>(k - 1)]),
                     {.justy = 1, .cType = std::string("B")});
        ui::GSay(5, 87, Value(std::string("Totale")), {.justy = 1, .cType = std::string("B")});
        // Before the total below, which this call computes.
        state.cMemo = stock_memo().text();
        ui::GetMemo(list, 6, 4, f.MaxRow() - 6, f.MaxCol() - 4, state.cMemo, "N");
        ui::GSay(f.MaxRow() - 4.5, f.MaxCol() - 4, Value("TOTALE: " + base::Ltrim(count(state.nTotCapi, 7))),
                 {.justy = 1, .sfont = std::string(window::kConsoleFont), .cType = std::string("B")});
        std::array<double, 2> at{3.5, static_cast<double>(f.MaxCol() - 27)};
        // The button only posts the key, so mouse and keyboard take the same way through the
        // binding that ends the read.
        ui::PushButton(at, {24 * ui::defFontWidth(), 24}, std::string("~Filtra per.. "),
                       [] { event::PostAppEvent(kAltF); });
        ui::PBUTT("exit");
        ui::PBUTT("stampa");
        int key;
        {
            // These keys end the read and come back as its result. The block drops the bindings
            // before the key is acted on, so they are not in force while the filter or the print
            // runs.
            event::ScopedBinding up(event::K_ALT_PGUP, ui::endReadAction);
            event::ScopedBinding dn(event::K_ALT_PGDN, ui::endReadAction);
            event::ScopedBinding filter(kAltF, ui::endReadAction);
            event::ScopedBinding print(event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        const int n = static_cast<int>(pages.size());
        // The tab steps wrap round. With 3 tabs, next from 3 is 3 % 3 + 1 = 1, and previous from 1
        // is (1 + 3 - 2) % 3 + 1 = 3.
        if (key == kAltF) stock_filtro();
        else if (key == event::K_ALT_PGDN) ui::SwitchTab(pages, nTab % n + 1);
        else if (key == event::K_ALT_PGUP) ui::SwitchTab(pages, (nTab + n - 2) % n + 1);
        else if (key == event::K_F9) print::GStampa("stock_stampa", 1, 1, 1, 1, 3);
        // The tab in front is read back from the pages, as the one not minimized, and the next
        // pass opens on it.
        for (int i = 0; i < n; ++i)
            if (!pages[static_cast<std::size_t>(i)]->minimized()) {
                nTab = i + 1;
                break;
            }
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::stock
