/*
 * Prints the free-stock movements of a date range, one section per season, as OUT, IN and total
 * per article, drop and size, on request also per customer. movstock_lista asks for the range and
 * the seasons and selects the three tables, which seasonMovements then fetches by name and sums
 * into rows. printMovements turns those rows into pages, with movementLine laying out headings,
 * rows and totals through one mask so that the columns agree. The heading text lives in the
 * variable header_, which has to be updated before a page head is printed.
 */
#include "customers/kesmo/stock/movstock_lista.hpp"

#include <algorithm>
#include <unordered_map>

#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/stock/stock_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::stock {

using base::Value;

namespace {

// One bracketed field per column; the last three are 5 wide, the width of the picture 9,999 in
// kCount.
constexpr const char* kMask = "[                             ]|[                             ]|[   ]|[   ]|[   ]";
constexpr const char* kCount = "@K 9,999";
// Index order of Q_MOVMAG that the scope in seasonMovements relies on: a two-character prefix, the
// season, then the date.
constexpr int kMovementsByWarehouse = 5;

std::string pageLine(int page) {
    return base::Padl("pag." + base::StrZero(page, 4) + " Data " + base::Dtoc(ui::sysData()), 80);
}

// `line` counts from 1 and must be one of the four lines printMovements declares. The array is
// changed in a copy and assigned back whole, so header_ has to be in scope when this is called.
void setHeading(int line, const std::string& text) {
    base::Array h = macro::variable("header_").array();
    h[static_cast<std::size_t>(line - 1)] = Value(text);
    macro::assignVariable("header_", Value(h));
}

// Selects the printer and opens the output before anything is computed; a refusal at any of these
// steps returns with nothing printed. A season without movements still gets its heading and a
// total line of zeros.
void printMovements(const std::vector<std::string>& seasons, base::Date from, base::Date to, bool byCustomer) {
    macro::assignVariable("sys_model", Value(std::string("printer")));
    macro::assignVariable("sys_prn", Value(std::string("lpt1")));
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return;
    if (!print::openPrintOutput()) return;
    print::put("prn_lmar", 0);
    print::PgHd_Init();
    macro::PrivateScope scope;
    // The four heading lines: title, page and date, column names, rule. The first two are
    // placeholders that each season fills in before its first page head.
    scope.declare("header_", Value(base::Array{Value(std::string()), Value(pageLine(1)),
                                               Value(movementLine("Articolo/Drop/Taglia | Cliente", "Descrizione",
                                                                  Value(std::string(" OUT")), Value(std::string(" IN")),
                                                                  Value(std::string("TOTALE")), false)),
                                               Value(std::string(80, '='))}));
    ui::StincON();
    for (const std::string& season : seasons) {
        const SeasonMovements m = seasonMovements(season, from, to, byCustomer);
        // The season's own page numbers; the print's pages go on counting,
        // so that each season begins on a page of its own.
        int page = 1;
        setHeading(1, base::Padc(season + " - Movimenti Stock dal " + base::Dtoc(from) + " al " + base::Dtoc(to), 80));
        // Both lines must be set before PageHead, which prints the heading as it stands at that
        // moment.
        setHeading(2, pageLine(page));
        print::PageHead();
        for (const MovementRow& r : m.rows) {
            print::NextLine(1, Value(movementLine(r.key, r.description, Value(r.out), Value(r.in), Value(r.total))));
            if (print::num("prn_line") + 5 + print::num("prn_bmar") > print::num("prn_plen")) {
                setHeading(2, pageLine(++page));
                // A line number past the end of the page makes the next page head start a new
                // page.
                print::put("prn_line", 9999);
                print::PageHead();
            }
        }
        print::NextLine(1, Value(std::string(80, '-')));
        print::NextLine(1, Value(movementLine("Tot. Mov. Stagione", "", Value(m.out), Value(m.in), Value(m.total))));
        // Marks the page as full, so the next season's PageHead opens a fresh one.
        print::put("prn_line", 9999);
    }
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

// `pictures` is false for the column names, which are texts and must not go through the numeric
// picture; the empty pictures leave key and description as they are.
std::string movementLine(const std::string& key, const std::string& description, const Value& out, const Value& in,
                         const Value& total, bool pictures) {
    const Value items(base::Array{Value(key), Value(description), out, in, total});
    if (!pictures) return print::GText(Value(std::string(kMask)), items);
    const Value picts(base::Array{Value(std::string()), Value(std::string()), Value(std::string(kCount)),
                                  Value(std::string(kCount)), Value(std::string(kCount))});
    return print::GText(Value(std::string(kMask)), items, picts);
}

// Sums the season's VE and RE movements whose garment belongs to kFreeStock, in one walk over the
// date scope. The three tables must already be open, since their areas are dereferenced directly;
// their orders and positions are changed. Rows come back sorted by key.
SeasonMovements seasonMovements(const std::string& season, base::Date from, base::Date to, bool byCustomer) {
    SeasonMovements out;
    std::unordered_map<std::string, std::size_t> byKey;
    table::WorkArea& g = *table::area(kGarments);
    table::WorkArea& art = *table::area("Q_ARTICO");
    table::WorkArea& m = *table::area("Q_MOVMAG");
    g.setOrder(kTagBarcodeAll);
    art.setOrder(1);
    m.setOrder(kMovementsByWarehouse);
    // dtos gives yyyymmdd, so text order is date order and both end days are included: season A24
    // from 1 March 2024 starts at "00A2420240301".
    m.setScope(Value("00" + season + from.dtos()), Value("00" + season + to.dtos()));
    for (m.goTop(); !m.eof(); m.skip(1)) {
        const std::string code = raw(m, "COD_VEN");
        if (code != "VE" && code != "RE") continue;
        // A movement whose barcode has no garment is skipped, like one whose garment is held under
        // another code.
        if (!g.seek(Value(raw(m, "BARCODE")), false) || raw(g, "CODICE") != kFreeStock) continue;
        // Padding to 20 keeps the cuts below within the string. The first 13 characters are split
        // 7-4-2: ABCDEFG123401 becomes ABCDEFG-1234-01.
        const std::string a = base::Padr(raw(g, "COD_ART"), 20);
        // Without byCustomer the customer part is 8 blanks, so the movements of all customers fall
        // into one row per article, drop and size.
        const std::string key = a.substr(0, 7) + "-" + a.substr(7, 4) + "-" + a.substr(11, 2) + " " + raw(g, "DROP") +
                                " " + raw(g, "TAGLIA") + " |" + (byCustomer ? raw(m, "CODICE") : std::string(8, ' '));
        // The position stored for a new key is the one the push_back below fills; nothing may be
        // added to the rows in between.
        const auto [at, fresh] = byKey.try_emplace(key, out.rows.size());
        if (fresh) {
            std::string description;
            if (art.seek(Value(raw(m, "COD_ART")), false))
                description = base::Padr(base::Trim(raw(art, "DESCRIZ")) + " " + raw(art, "DESCRI2"), 35);
            else description = std::string(35, ' ');
            out.rows.push_back({key, description});
        }
        // Taken after the push_back, which may move the rows in memory.
        MovementRow* row = &out.rows[at->second];
        const double q = number(m, "QUANTIT");
        // Outgoing quantities are negative and are summed without their sign, so total is IN minus
        // OUT: -3 and then +1 give OUT 3, IN 1 and total -2. A quantity of 0 adds nothing but
        // still creates its row.
        if (q < 0) {
            row->out -= q;
            out.out -= q;
        } else {
            row->in += q;
            out.in += q;
        }
        row->total += q;
        out.total += q;
    }
    // Cleared so that the next season, or another user of the table, does not start inside this
    // range.
    m.setScope(std::nullopt, std::nullopt);
    std::sort(out.rows.begin(), out.rows.end(), [](const MovementRow& a, const MovementRow& b) { return a.key < b.key; });
    return out;
}

// Asks for dates, season and customer detail and prints, again and again until the form is left.
// The answers sit outside the loop, so they are offered again after each print.
Value movstock_lista() {
    macro::RunningProgram program("movstock_lista");
    // The leading blank entry is the choice for all seasons. It is always there, which keeps the
    // begin() + 1 below valid even if no season is loaded.
    std::vector<std::string> seasons{"   "};
    const Value codes = ui::ArrLoad("KS_STAG", Value(std::string("COD")));
    if (codes.isArray())
        for (const Value& c : codes.array())
            if (c.isText()) seasons.push_back(c.text());
    Value data_da(ui::sysData()), data_a(ui::sysData());
    Value stag_lista(std::string("   ")), xClienti(std::string(" "));
    // Selecting the tables here makes them available to seasonMovements, which looks them up by
    // name.
    for (const auto& [t, order] : {std::pair{kGarments, 5}, std::pair{"Q_ARTICO", 1}, std::pair{"Q_MOVMAG", 5}}) {
        ui::GSelect(t);
        table::current()->setOrder(order);
        table::current()->goTop();
    }
    ui::GForm(std::string_view("Stampa Movimenti Stock"), 9, 50, std::string_view("C"));
    ui::Puli("DN");
    for (;;) {
        get::GetList list;
        ui::labelTo(2, 12, "dalla data");
        get::addGetAtCursor(list, get::varOf(data_da), "data_da", "@k");
        ui::labelTo(2, 36, "alla data");
        get::addGetAtCursor(list, get::varOf(data_a), "data_a", "@k");
        ui::labelTo(4, 12, "Stagione");
        get::addGetAtCursor(list, get::varOf(stag_lista), "stag_lista", "@K!");
        ui::GetSet("list", list, [seasons](get::Get&) { return ui::CmdList(seasons); });
        ui::labelTo(4, 36, "Evid. Clienti");
        get::addGetAtCursor(list, get::varOf(xClienti), "xClienti", "@!");
        ui::GetSet("check", list);
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        int key = ui::GRead(list, 0);
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        const base::Date from = data_da.isDate() ? data_da.date() : base::Date();
        const base::Date to = data_a.isDate() ? data_a.date() : base::Date();
        // A reversed range prints nothing and returns to the fields with the dates as typed.
        if (from > to) continue;
        // A season typed that the list does not hold prints nothing: the
        // print is of seasons the season table knows.
        std::vector<std::string> chosen;
        const std::string typed = stag_lista.isText() ? base::Padr(stag_lista.text(), 3) : std::string("   ");
        // Blank means every season loaded, without the blank entry itself.
        if (typed == "   ") chosen.assign(seasons.begin() + 1, seasons.end());
        else if (std::find(seasons.begin() + 1, seasons.end(), typed) != seasons.end()) chosen.push_back(typed);
        else continue;
        printMovements(chosen, from, to, xClienti.isText() && xClienti.text() == "X");
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::stock
