/*
 * Runs the season requirement screen as a loop: each turn builds the tab pages from the state in
 * Screen, reads until a key ends the read, acts on that key and notes which page is in front. A
 * calculation fills Screen's Requirement, and the next turn shows it in the two list pages. The
 * prints are started by name and reach the same data through runningRequirement, which is why a
 * global pointer is set while the screen runs. Tables are opened and scoped to the season before
 * the loop and reset after it.
 */
#include "customers/kesmo/production/fabb_calc.hpp"

#include <chrono>
#include <cmath>
#include <optional>

#include "customers/kesmo/haberdashery/comp_ins.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/production/requirement.hpp"
#include "customers/kesmo/production/running_screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/tab_page.hpp"
#include "print/print_job.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;
using namespace event;

namespace {

constexpr int K_ALT_A = altLetter('A'), K_ALT_F = altLetter('F'), K_ALT_E = altLetter('E'),
              K_ALT_C = altLetter('C');

// Points into the Screen on fabb_calc's stack; RunningScreen ties it to that call.
const Requirement* gRunning = nullptr;

// Screen row as text, then the sentence for it. Rows 9 and 12 are left out and stay blank.
const char* const kExplanation[][2] = {
    {"4", "Questa procedura calcola il fabbisogno degli accessori di merceria,"},
    {"5", "attraverso la comparazione di:"},
    {"6", "- Accessori caricati a magazzino (Movimenti Magazzino);"},
    {"7", "- Accessori ordinati/consegnati (Ordini Fornitori):"},
    {"8", "- Capi ordinati (Ordini clienti)."},
    {"10", "Verra' generato anche un file di errori, in base a quanto rilevato"},
    {"11", "errato, mancante o senza abbinamento articolo/colore."},
    {"13", "La procedura puo' richiedere diversi minuti, in base al numero degli"},
    {"14", "record presenti nei vari database."},
};

// What the form keeps from one page loop to the next.
struct Screen {
    // Result of the last calculation, kept here because the get list and the pages are built anew
    // each turn.
    Requirement req;
    Value choice{totalsChoices()[0]};  // xSceltaTot
    // "X" means ticked; runCalculation treats any other content as off.
    Value onlyRequired{std::string(" ")};  // xSoloOrd
};

void actionsPage(Screen& s, get::GetList& list, window::Form& f) {
    for (const auto& line : kExplanation) ui::GSay(base::Val(line[0]), 3, Value(std::string(line[1])));
    const int maxRow = f.MaxRow(), maxCol = f.MaxCol();
    ui::labelTo(maxRow - 10, maxCol - 8, "Nascondi Articoli senza Fabbisogno");
    get::addGetAtCursor(list, get::varOf(s.onlyRequired), "xSoloOrd", "!");
    ui::GetSet("check", list);
    ui::labelTo(maxRow - 8, maxCol - 26, "Calcola totali");
    get::addGetAtCursor(list, get::varOf(s.choice), "xSceltaTot", "@K!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(totalsChoices()); });
    std::array<double, 2> at{static_cast<double>(maxRow - 5), static_cast<double>(maxCol - 26)};
    // The button does not calculate by itself. It posts Alt+C, which ends the read, and fabb_calc
    // then starts the calculation outside GRead.
    ui::PushButton(at, window::Size{160, 24}, std::string("~Calcola"), [] { PostAppEvent(K_ALT_C); });
}

// The text is rendered by the caller at the moment the page is built, so a list shows the
// calculation as it stood at the start of that turn.
void listPage(get::GetList& list, window::Form& f, const std::string& text, bool heading) {
    if (heading) {
        ui::SayStyle console;
        console.sfont = std::string("Lucida Console");
        ui::GSay(3, 3, Value(std::string("Cat Comp.      Col.   TG      Fabbisogno   Giacenza   Ordinato")), console);
    }
    ui::GetMemo(list, 4, 3, f.MaxRow() - 5, f.MaxCol() - 4, text, "N");
    ui::PBUTT("stampa");
}

// The progress line of a calculation: one label whose text each step
// replaces, shown at most every 50 ms.
class ProgressLine {
public:
    explicit ProgressLine(window::Form& f) {
        const int row = f.MaxRow() - 5;
        ui::G_Frame(row, 4, 1, 30, ui::defVga());
        const double cw = f.cellWidth(), ch = f.cellHeight();
        // The vertical position is counted from the bottom of the form: row MaxRow - 5 gives 5
        // cell heights.
        label_ = f.add<window::StaticText>(window::Rect{4 * cw, (f.MaxRow() - row) * ch, 30 * cw, ch});
        label_->setFont(window::parseCompoundFont(ui::defCompHead()));
        label_->setColors(window::Color::black(), ui::defClrBg());
    }
    void show(const std::string& text) {
        // Stored before the time test, so that flush can still show a text that was held back.
        pending_ = text;
        const auto now = std::chrono::steady_clock::now();
        // The first text is shown at once, as last_ holds no time yet. After that, texts at 0, 20
        // and 60 ms show the first and the third.
        if (shown_ && now - last_ < std::chrono::milliseconds(50)) return;
        shown_ = true;
        last_ = now;
        label_->setCaption(text);
    }
    // The last text, when it came too soon to be shown.
    void flush() { label_->setCaption(pending_); }

private:
    std::string pending_;
    window::StaticText* label_ = nullptr;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_;
};

// Turns the two fields of the first page into Options, runs calculate with hooks for progress and
// missing components, then reports the time taken. The progress hook refers to the local line, so
// the hooks must not be used after this function returns.
void runCalculation(Screen& s, window::Form& f) {
    const auto start = std::chrono::steady_clock::now();
    ProgressLine line(f);
    Options o;
    o.totals = totalsChoice(s.choice.isText() ? s.choice.text() : std::string());
    o.onlyRequired = s.onlyRequired.isText() && s.onlyRequired.text() == "X";
    Hooks h;
    h.progress = [&line](const std::string& t) { line.show(t); };
    // True means that the insert screen was opened, not that a component was saved, since the
    // result of comp_ins is not looked at. Any answer other than "S" gives false.
    h.askInsert = [](const std::string& code) {
        if (ui::Msg("FABB_CALC", "Componente " + code + "non trovato; Inserisco?", "SN", "!") != "S") return false;
        // Puts the selected work area back after comp_ins, before the calculation goes on reading.
        table::KeepArea keep;
        haberdashery::comp_ins();
        return true;
    };
    calculate(s.req, o, h);
    line.flush();
    // Taken before the closing message, so the wait for that one is not counted; time spent
    // answering askInsert is.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ui::Msg("Calcolo Fabbisogno", elapsedText(took.count()), "K", "I");
}

// The tables the calculation reads, open and on their first record.
void openTables() {
    ui::ElincON();
    for (const char* t : {"KS_T_BAR", "KS_R_BAR", "KS_COMP", "KS_CAT_C", "KS_TAB_C", "KS_MOD", "KS_MOD_R",
                          "KS_LINEE", "Q_RIORD", "ORDRIG", "Q_ARTICO", "KS_TAG"})
        if (ui::GSelect(t)) {
            table::current()->setOrder(1);
            table::current()->goTop();
        }
    const std::string season = haberdashery::season();
    if (ui::GSelect("Q_ORDINI")) {
        table::current()->setOrder(3);
        // Limits the table to the current season. The scope is set before goTop, so the first
        // record is the first of that season.
        table::current()->setScope(Value(season), Value(season));
        table::current()->goTop();
    }
    if (ui::GSelect("Q_MOVMAG")) {
        table::current()->setOrder(5);
        table::current()->setScope(Value("02" + season), Value("02" + season));
        table::current()->goTop();
    }
    ui::Elincoff();
}

// Leaves the tables open, but puts them back on their first record and removes the season scopes
// set by openTables.
void closeTables() {
    for (const char* t : {"Q_ARTICO", "Q_MOVMAG", "ORDRIG", "Q_ORDINI"}) {
        table::WorkArea* w = table::area(t);
        if (!w) continue;
        // Only these two were scoped. The scope has to go before goTop, or the table would stop at
        // the season's first record instead of its own.
        if (w->order() > 0 && (std::string(t) == "Q_MOVMAG" || std::string(t) == "Q_ORDINI"))
            w->setScope(std::nullopt, std::nullopt);
        w->goTop();
    }
}

// The page in front is the one that is not minimized, counted from 1; page 1 when there is none.
int frontPage(const std::vector<window::TabPage*>& tabs) {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] && !tabs[i]->minimized()) return static_cast<int>(i) + 1;
    return 1;
}

} // namespace

const Requirement* runningRequirement() { return gRunning; }

std::string elapsedText(double seconds) {
    // Rounding comes before the split into minutes and seconds, so 59.6 gives "01:00" and not
    // "00:60". Minutes run on past an hour: 3700 seconds give "61:40".
    const long whole = std::lround(seconds);
    return "Esecuzione calcolo completata in " + base::StrZero(static_cast<double>(whole / 60), 2) + ":" +
           base::StrZero(static_cast<double>(whole % 60), 2);
}

Value fabb_calc() {
    macro::RunningProgram program("fabb_calc");
    Screen s;
    // Declared after s, so the global pointer is released before the Requirement it points to is
    // destroyed.
    const RunningScreen<const Requirement> running(gRunning, s.req);
    openTables();
    const std::string season = haberdashery::season();
    ui::GForm(std::string_view(season + " - Calcolo fabbisogno componenti NEW"), 36, 72, std::string_view("C"));
    ui::GInfo(std::string_view("merc\\fabb"), std::string_view("Calcolo fabbisogno componenti ed errori negli ordini"));
    window::Form& f = *ui::currentForm();
    const std::vector<std::string> captions{"~Azioni", "~Fabbisogno", "~Errori"};
    int page = 1;
    for (;;) {
        get::GetList list;
        ui::Puli("DN");
        const std::vector<window::TabPage*> tabs =
            ui::Creatab(2, 1, f.MaxRow() - 3, f.MaxCol() - 2, captions, page, &list);
        if (page == 1) actionsPage(s, list, f);
        else if (page == 2) listPage(list, f, requirementList(s.req.components.rows()), true);
        else listPage(list, f, errorList(s.req.errors.rows()), false);
        ui::PBUTT("exit");
        int key;
        {
            // The bindings live only for the read. They are gone before the key is handled, so
            // these keys do not end a read elsewhere through them during a calculation or a print.
            std::vector<std::unique_ptr<ScopedBinding>> keys;
            for (int k : {K_ALT_A, K_ALT_F, K_ALT_E, K_F9, K_ALT_PGUP, K_ALT_PGDN})
                keys.push_back(std::make_unique<ScopedBinding>(k, ui::endReadAction));
            // Alt+C ends the read only on the page that carries the options.
            if (page == 1) keys.push_back(std::make_unique<ScopedBinding>(K_ALT_C, ui::endReadAction));
            ui::Getframe(list);
            key = ui::GRead(list, 0);
        }
        if (haberdashery::isEsc(key)) break;
        if (key == K_ALT_A || key == K_ALT_F || key == K_ALT_E) {
            ui::SwitchTab(tabs, key == K_ALT_A ? 1 : key == K_ALT_F ? 2 : 3);
        } else if (key == K_ALT_PGDN) {
            // Next page with wrap-around: 1 to 2, 2 to 3, 3 to 1.
            ui::SwitchTab(tabs, page % 3 + 1);
        } else if (key == K_ALT_PGUP) {
            // Previous page with wrap-around: 1 to 3, 2 to 1, 3 to 2.
            ui::SwitchTab(tabs, (page + 1) % 3 + 1);
        } else if (key == K_F9) {
            // F9 on the first page matches neither case and prints nothing.
            if (page == 2) print::GStampa("fabb_stampa", 1, 2, 5, 1, 3);
            else if (page == 3) print::GStampa("fabb_err_stampa", 1, 1, 3, 1, 1);
        } else if (key == K_ALT_C && page == 1) {
            runCalculation(s, f);
        }
        // Taken from the tabs and not from the key, so a page brought to the front in another way
        // is kept too.
        page = frontPage(tabs);
    }
    ui::GForm();
    closeTables();
    return Value(true);
}

} // namespace kesmo::production
