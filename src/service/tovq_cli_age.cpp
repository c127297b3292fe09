// tovq_cli_age, the statistics of the service reports per technician: a
// filter form (agent, dates, customer), the text of the groups with their
// hours, shown read-only, and its print by name.
#include "service/tovq_cli_age.hpp"

#include <algorithm>

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "service/rappo.hpp"
#include "shell/session_settings.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace service {

using base::Value;

namespace {

// The statistic of the running tovq_cli_age, for its print.
const AgentStatistic* shown = nullptr;

std::string fig(double v, int width, int dec) { return base::Str(v, width, dec); }

} // namespace

// Used both above the text on the screen and at the head of each printed page. Its spacing follows
// the row layout in agentStatisticText, so the two have to change together.
const char* const kColonne =
    "Cliente                      Data         Attivita'                       ore  Hviag  Ft";

// Works in two steps: one pass over the reports gathers rows under their agent, then the groups
// are sorted and written out as text. Each line ends in CR LF, which the print relies on to split
// it again.
std::string agentStatisticText(const AgentFilter& f) {
    ui::GSelect("Q_CLIENT");
    table::WorkArea& c = *table::current();
    c.setOrder(1);
    ui::GSelect("Q_AGENTE");
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    // Selected last, so RAPPO is the current table during the pass; agents and customers are
    // looked up through the references taken above, both in their order 1.
    ui::GSelect(kRappo);
    table::WorkArea& w = *table::current();
    w.setOrder(kByDay);
    struct Row {
        std::string text;
        double ore, hv;
        std::string mark;
    };
    struct Group {
        std::string code, name;
        std::vector<Row> rows;
    };
    std::vector<Group> groups;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        const std::string age = textField(w, "COD_AGE"), tipo = textField(w, "TIPO"), codice = textField(w, "CODICE");
        const base::Date d = w.fieldGet("DATA").date();
        if (textField(w, "FATTSN") == kAnnullato) continue;
        // A blank choice lets every value through. Otherwise the texts must be equal in full,
        // trailing blanks included.
        if (!base::Trim(f.cod_age).empty() && f.cod_age != age) continue;
        if (!base::Trim(f.tipo).empty() && f.tipo != tipo) continue;
        if (!base::Trim(f.codice).empty() && f.codice != codice) continue;
        // Both end dates are included.
        if (f.data_da > d || f.data_a < d) continue;
        auto g = std::find_if(groups.begin(), groups.end(), [&age](const Group& x) { return x.code == age; });
        // An agent gets a group at the first report that passes, so agents with no such report do
        // not appear, and the name is looked up once per group.
        if (g == groups.end()) {
            a.seek(Value(age), false);  // a missing agent reads as the blank record
            groups.push_back({age, textField(a, "DES_AGE"), {}});
            // push_back may move the vector's storage and so make `g` invalid; it is set again to
            // the new last element.
            g = groups.end() - 1;
        }
        // A customer not on file gives an empty name, which is padded to 15 columns like the
        // others so that the bars stay in line.
        const std::string ragSoc = c.seek(Value(tipo + codice), false) ? textField(c, "RAG_SOC") : std::string();
        g->rows.push_back({tipo + " " + codice + " " + base::Padr(base::Left(ragSoc, 15), 15) + " | " + base::Dtoc(d) +
                               " | " + base::Padr(base::Left(textField(w, "DESCRIZ"), 28), 28) + " | ",
                           numberField(w, "ORE"), numberField(w, "HVIAGGIO"), textField(w, "FATTSN")});
    }
    // Groups arise in the order in which their agents turn up, so they are sorted by code here.
    // The rows inside each group are not touched and keep the day order of the pass.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& x, const Group& y) { return x.code < y.code; });
    std::string memo;
    double totOre = 0, totHv = 0;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const Group& g = groups[k];
        double ore = 0, hv = 0;
        memo += "Agente: " + g.code + " - " + g.name + "\r\n";
        for (const Row& r : g.rows) {
            memo += r.text + fig(r.ore, 4, 0) + " | " + fig(r.hv, 4, 1) + " | " + r.mark + "\r\n";
            ore += r.ore;
            hv += r.hv;
        }
        totOre += ore;
        totHv += hv;
        // The 55 blanks and the caption of 18 columns make 73, the width of a row's text when the
        // date has ten characters, so the sums stand under their columns. The grand total's
        // caption has the same width.
        memo += std::string(55, ' ') + "  Totale Agente | " + fig(ore, 4, 0) + " | " + fig(hv, 4, 1) + " | \r\n";
        memo += "\r\n";
        // Written inside the loop after the last group, so with no groups the text is empty and
        // has no total line.
        if (k + 1 == groups.size())
            memo += std::string(55, ' ') + "TOTALE GENERALE | " + fig(totOre, 4, 0) + " | " + fig(totHv, 4, 1) + " | \r\n";
    }
    return memo;
}

// Run by name without arguments, so the text reaches it through `shown`. When no statistic is
// running the text is empty.
bool tovq_cli_st_age() {
    const std::string memo = shown ? shown->memo : std::string();
    // Leaves before anything is drawn when the print does not start.
    if (!print::Stampa_ON()) return false;
    const double c1 = ui::prnMaxCol(), maxRow = ui::prnMaxRow(), alt = ui::sysAlt();
    const std::string pFont = print::text("prn_pFont", "Verdana"), cFont = print::text("prn_cFont", "Lucida Console");
    const bool fill = print::logical("prn_fill", true);
    const auto say = [&](double r, double col, const std::string& t, const std::string& font, int justy = -1,
                         double h = 0) {
        ui::GSay(r, col, Value(t), {.justy = justy, .sfont = font, .gr = h > 0 ? h : alt});
    };
    int nPag = 1;
    double row = 1;
    std::size_t p1 = 0;
    for (bool more = true; more;) {
        // Row 1 means that a new page is due: the frame and heading are drawn and the text goes on
        // from row 4. This serves the first page and each one after a NewPage.
        if (row == 1) {
            ui::XBox(0, 0, maxRow, c1, 1, false);
            ui::XBox(0, 0, 3, c1, 1, fill);
            say(1.5, c1 / 2, "Stampa rapportini per agente", pFont, 0, 1.5 * alt);
            say(2.8, 1, kColonne, cFont);
            say(1, c1 - 1, "Pag." + base::Alltrim(base::Str(nPag, 4, 0)), pFont, 1);
            row = 4;
            ++nPag;
        }
        // Cuts the text at each CR LF. For "A", two line ends and "B", p1 goes from 0 to 3 to 5:
        // the first cut gives "A", the second an empty line, and the rest is "B".
        const std::size_t p2 = memo.find("\r\n", p1);
        if (p2 != std::string::npos) {
            say(row, 1, memo.substr(p1, p2 - p1), cFont);
            // An empty line, which the text has after each agent's total, is drawn as a rule
            // across the page.
            if (p2 == p1) ui::XBox(row, 0, row, c1, 1, false);
            p1 = p2 + 2;
        } else {
            // What follows the last line end. A text that ends in CR LF leaves p1 at its size,
            // where substr gives an empty text; a start beyond the size would throw.
            say(row, 1, memo.substr(std::min(p1, memo.size())), cFont);
            more = false;
        }
        // Text stops at maxRow - 2, which keeps the rows below it for the date at the foot. With
        // maxRow 60 the rows 4 to 58 are used, 55 lines a page.
        if (++row > maxRow - 2) {
            row = 1;
            print::NewPage();
        }
    }
    say(maxRow - 1, c1 - 2, base::Dtoc(ui::sysData()), pFont, 1);
    print::Stampa_OFF();
    return true;
}

// Alternates between two forms: the filter and, once it is confirmed, the resulting text. Closing
// the text leads back to the filter, and leaving the filter ends the program.
bool tovq_cli_age() {
    macro::RunningProgram program("tovq_cli_age");
    macro::PrivateScope scope;
    Value cod_age{std::string(3, ' ')}, data_da{base::Date()}, data_a{ui::sysData()}, codice{std::string(8, ' ')};
    // The type is a private variable and not a local like the other choices, as its field is
    // reached by name as m->tipo and it is read back by name after the form.
    scope.declare("tipo", Value(std::string("C")));
    for (const char* t : {"Q_CLIENT", "Q_AGENTE", kRappo}) {
        ui::GSelect(t);
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    ui::GForm(std::string_view("Statistica Rapportini per Agente"), 12, 60, std::string_view("C"));
    ui::Puli("UP_DN");
    ui::GInfo(std::string_view("tovq_cli_age"), std::string_view("Statistica rapportini per agente"));
    AgentStatistic stat;
    const AgentStatistic* before = shown;
    // `stat` is a local object, so `shown` must be set back before the function returns; until
    // then the print by name finds the text here.
    shown = &stat;
    for (;;) {
        get::GetList list;
        ui::labelTo(1, 22, "Agente (vuoto = tutti)");
        get::addGetAtCursor(list, get::varOf(cod_age), "cod_age", "@K!");
        ui::GetSet("...", list);
        ui::Descriz(list, "DES_AGE", 35, false, true);
        ui::labelTo(4, 22, " Data rapportino da");
        get::addGetAtCursor(list, get::varOf(data_da), "data_da", "@K");
        ui::GetSet("date", list);
        ui::labelTo(4, 40, "a");
        get::addGetAtCursor(list, get::varOf(data_a), "data_a", "@K");
        ui::GetSet("date", list);
        ui::labelTo(6, 37, "Filtra per Cliente (vuoto = tutti)");
        get::addGetAtCursor(list, get::varByName("tipo"), "m->tipo", "!");
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({" ", "C", "F"}); });
        get::addGet(list, 6, 43, get::varOf(codice), "codice", "@K!");
        ui::GetSet("...", list);
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        int key;
        {
            // Bound for the filter form's read alone; the block ends it before the statistic is
            // shown.
            event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                return macro::callFunction("prcomm_F4CliArt");
            });
            key = ui::GRead(list, 0);
        }
        // Esc or closing the window ends the program. With any other key that ends the read, the
        // statistic is worked out from the values as they stand.
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        stat.filter.cod_age = cod_age.text();
        stat.filter.data_da = data_da.date();
        stat.filter.data_a = data_a.date();
        stat.filter.tipo = macro::variable("tipo").text();
        stat.filter.codice = codice.text();
        // Stored in `stat` and not in a local of this pass, because the print reads it from there
        // through `shown`.
        stat.memo = agentStatisticText(stat.filter);
        ui::GForm(std::string_view("Stat. Rapportini per agente"), 30, 96, std::string_view("C"));
        ui::Puli("DN");
        window::Form& f = *ui::currentForm();
        get::GetList memoList;
        ui::GSay(1, 1, Value(std::string(kColonne)), {.sfont = shell::sysText("sys_font")});
        ui::GetMemo(memoList, 2, 1, f.MaxRow() - 3, f.MaxCol() - 4, stat.memo, "N");
        ui::PBUTT("stampa");
        ui::PBUTT("exit");
        int k2;
        {
            // F9 only ends the read. The print starts after the block, when this binding has been
            // removed, and while the text in `stat.memo` is still the one on the screen.
            event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            k2 = ui::GRead(memoList, 0);
        }
        if (k2 == event::K_F9) print::GStampa("tovq_cli_st_age", 1, 1, 5, 1, 3);
        // Closes the text form, and the next line sets the filter form's tool bar keys again for
        // the following pass.
        ui::GForm();
        ui::Puli("UP_DN");
    }
    shown = before;
    ui::GForm();
    return true;
}

} // namespace service
