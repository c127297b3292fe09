/*
 * Turns the rows of the open packing list into one of six printed reports. Pack_ext_st reads the
 * first character of cStampa and runs the matching report between Stampa_ON and Stampa_OFF. The
 * four tabular reports first build a vector of text lines through walk, which selects the row
 * table and sets the tag that groups its rows, then hand it with a TableLayout to printTable. The
 * complete list and the labels instead use the current area in whatever order they find it. Record
 * position and order are left changed here; Pack_ext_wrap_st brings them back.
 */
#include "customers/kesmo/packing/pack_ext_st.hpp"

#include <optional>
#include <tuple>

#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/packing/packing_list.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/dbf2xpr.hpp"
#include "print/print_job.hpp"
#include "ui/frames.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::packing {

using base::Value;

namespace {

// Empty when cStampa is not text; Pack_ext_st then matches no report.
std::string stampa() {
    const Value v = macro::variable("cStampa");
    return v.isText() ? v.text() : std::string();
}

// Null both without a header area and at its end of file, so callers need a single test.
const table::WorkArea* header() {
    const table::WorkArea* h = table::area(kHeaders);
    return h && !h->eof() ? h : nullptr;
}

std::string headerText(const char* field) {
    const table::WorkArea* h = header();
    return h ? fieldText(*h, field) : std::string();
}

// Without a header or a real date, Dtoc formats a default Date instead.
std::string shipmentDate() {
    const table::WorkArea* h = header();
    const Value d = h ? h->fieldGet("DATA_SPED") : Value();
    return base::Dtoc(d.isDate() ? d.date() : base::Date());
}

// Season/number of the list.
std::string listName() { return haberdashery::season() + "/" + headerText("MOV_NUM"); }

// The rows of the list from the top of tag `tag`, within the form's scope.
table::WorkArea& walk(int tag) {
    // Selecting comes first because table::current() on the next line must be the row table,
    // whatever area was active before.
    ui::GSelect(kRows);
    table::WorkArea& rows = *table::current();
    rows.setOrder(tag);
    rows.goTop();
    return rows;
}

// A label ending at column 32 of `row` and its value from column 33, bold.
void captioned(double row, const std::string& caption, const std::string& value) {
    const std::string pFont = textSetting("prn_pFont");
    say(row, 32, caption, 1, pFont, ui::sysAlt());
    say(row, 33, value, -1, pFont, ui::sysAlt(), "B");
}

void shipmentText() { captioned(2, "Riepilogo Sped:", listName() + " del " + shipmentDate()); }
void recipientText() { captioned(3, "Destinatario", base::Trim(headerText("DESCRIZ"))); }

// Weight and price of a packaging of the site table, by exact name; 0 and 0
// for a name that is none of them (a parcel without packaging).
std::pair<double, double> packaging(const std::string& name) {
    const Value* v = macro::findVariable("sys_aAspetto");
    if (v && v->isArray())
        for (const Value& r : v->array()) {
            // An entry is read as name, weight, an item not used here, and price. Entries shorter
            // than four items or without a text name are passed over, and a weight or price that
            // is not a number counts as 0.
            if (!r.isArray() || r.array().size() < 4 || !r.array()[0].isText()) continue;
            if (r.array()[0].text() != name) continue;
            const auto number = [&r](std::size_t i) { return r.array()[i].isNumber() ? r.array()[i].number() : 0.0; };
            return {number(1), number(3)};
        }
    return {0, 0};
}

// Needs the row table current: the rows come in its active order, whose name also goes into the
// title.
void completeList() {
    table::WorkArea& rows = *table::current();
    print::Dbf2XprArgs a;
    a.cTitolo = printTitle(stampa()) + " " + listName() + " ordinata per " + rows.orderName(rows.order());
    // The numbers as their fields hold them: a bare number takes the listing's
    // default width, which puts the last column off a portrait page.
    a.aCampi = {"T_COD", "COD", "DESCRIZ", "DISP", "STR(COLLO,3)", "STR(QTA_CALC,8,2)", "STR(QTA_CONS,8,2)"};
    a.aTesta = {"T", "Codice", "Descrizione", "Disp", "Collo", "Qta Calc.", "Qta Cons"};
    print::DBF2XPR(a);
}

// One label for each row whose COLLO is 0, that is, not yet put in a parcel. The boxes beside the
// three captions stay empty.
void parcelLabels() {
    table::WorkArea& rows = *table::current();
    const double maxRow = ui::prnMaxRow(), maxCol = ui::prnMaxCol(), alt = ui::sysAlt();
    const std::string pFont = textSetting("prn_pFont"), cFont = textSetting("prn_cFont");
    const std::string title = "Packing List " + listName();
    const std::string plant = headerText("COD_STAB") + "-" + headerText("DESCRIZ");
    int i = 0;
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        if (fieldNumber(rows, "COLLO") != 0) continue;
        ++i;
        // Breaks before the 9th, 17th and so on; the first label also gives a remainder of 0, so i
        // > 1 keeps it from starting a new page.
        if (i > 1 && (i - 1) % 8 == 0) print::NewPage();
        const int j = (i - 1) % 8;
        // Labels fill two columns and four bands, left to right. The sixth has j = 5, so R is 2 *
        // (maxRow / 4) + 2 and C is maxCol / 2 + 2.
        const double R = (j / 2) * (maxRow / 4) + 2, C = (j % 2) * (maxCol / 2) + 2;
        say(R, C, title, -1, pFont, 2 * alt);
        say(R + 2, C, plant, -1, cFont, alt);
        ui::XBox(R + 3, C, R + 12, C + 38, 1, false);
        ui::XBox(R + 6, C, R + 6, C + 38, 1, false);
        ui::XBox(R + 9, C, R + 9, C + 38, 1, false);
        ui::XBox(R + 3, C + 19, R + 12, C + 19, 1, false);
        say(R + 5, C + 18, "Art/Disp:", 1, pFont, 2 * alt);
        say(R + 8, C + 18, "Q.ta':", 1, pFont, 2 * alt);
        say(R + 11, C + 18, "COLLO:", 1, pFont, 2 * alt);
    }
}

void fabricRequest() {
    TableLayout t;
    // The stops are column edges, one more than the headings: five stops bound four columns. The
    // other tables here keep the same rule.
    t.stops = {0, 3, 24, 55, 65};
    t.headings = {"T", "Codice", "Descrizione", "Q.ta Calc"};
    t.shading = true;
    t.headingTexts = [] {
        shipmentText();
        say(3, 33, "RICHIESTA MAGAZZINO TESSUTI", -1, textSetting("prn_pFont"), ui::sysAlt(), "B");
    };
    printTable(t, requestLines());
}

void workSheet() {
    int next = 1;
    // Must run before the layout is built: it sets `next`, which the headingTexts lambda copies
    // when it is created.
    const std::vector<Line> lines = workSheetLines(next);
    TableLayout t;
    t.stops = {0, 22, 53, 58, 61, 71, 81, 91};
    t.headings = {"Codice", "Descrizione", "Disp", "UM", "Qta. Calc", "Qta. Cons", "COLLO"};
    t.entryHeight = 3;
    t.cellOffset = 1;
    t.headingTexts = [next] {
        shipmentText();
        say(3, 55, "Assegnazione colli: prox n. ", 1, textSetting("prn_pFont"), ui::sysAlt(), "B");
        say(3, 56, base::Str(next, 4), -1, textSetting("prn_cFont"), ui::sysAlt(), "B");
    };
    // Three rows per entry, as entryHeight says, plus 8: with n - i = 5 the result is 23, held to
    // one row above prnMaxRow on a full page.
    t.bottom = [](int n, int i) { return std::min<double>(ui::prnMaxRow() - 1, 3.0 * (n - i) + 8); };
    t.afterCells = [](const Line&, double r) { ui::XBox(r + 2, 0, r + 2, 91, 1, false); };
    printTable(t, lines);
}

void packingList() {
    const std::vector<Line> lines = packingLines();
    TableLayout t;
    t.stops = {0, 5, 7, 28, 59, 75, 78, 87, 96, 108};
    t.headings = {"Collo", "T", "Codice", "Descrizione", "Aspetto", "UM", "Quantita'", "Peso Kg",
                  "Prezzo " + textSetting("sys_EuroCar")};
    t.headingTexts = [] {
        captioned(2, "Packing List n.", listName() + " del " + shipmentDate());
        recipientText();
    };
    t.afterBand = [](int n, int i, int perPage) {
        if (ui::prnMaxRow() <= n - i + 6) return;
        // With n = 45 and perPage = 40, L is 44 % 40 + 6 = 10 and the box spans rows 9 to 10.
        // Using n - 1 keeps n = 40 on the last row (45) instead of wrapping to the first.
        const double L = (n - 1) % perPage + 6;
        ui::XBox(L - 1, 0, L, 108, 1, true);
    };
    t.beforeCells = [](const Line& l, double r) {
        // Draws a rule above each line that carries a parcel number, which packingLines puts on a
        // parcel's first line; the other lines have a blank first cell.
        if (!base::Trim(l[0]).empty()) ui::XBox(r - 1, 0, r - 1, 108, 1, false);
    };
    // packingLines gives the kind "-" to the subtotal and total lines.
    t.bold = [](const Line& l) { return l[1] == "-"; };
    printTable(t, lines);
}

void differences() {
    TableLayout t;
    t.stops = {0, 3, 24, 55, 65, 75, 85, 95};
    t.headings = {"T", "Codice", "Descrizione", "Prezzo Un.", "Q.ta Calc", "Q.ta Cons", "Differenza"};
    t.shading = true;
    t.headingTexts = [] {
        shipmentText();
        recipientText();
    };
    printTable(t, differenceLines());
}

// A line of the packing list while it is built: its numbers stay numbers.
struct PackingLine {
    // Set on a parcel's first goods line and nowhere else; packingLines relies on this to
    // recognise a parcel that fits on one line.
    std::optional<double> parcel;
    std::string parcelText, kind, code, descr, packaging, unit;
    std::optional<double> qty, weight, price;
};

// A missing number becomes an empty cell, not 0.00.
std::string number(const std::optional<double>& v, int decimals) {
    return v ? base::Str(*v, 9, decimals) : std::string();
}

} // namespace

// "5) PACKING LIST       " gives "SP_EXT PACKING LIST": the third character is the blank after the
// parenthesis, so it separates the two parts.
std::string printTitle(const std::string& cStampa) { return "SP_EXT" + base::Trim(base::Substr(cStampa, 3)); }

std::vector<Line> requestLines() {
    struct Fabric {
        std::string kind, code, descr;
        double qty;
    };
    std::vector<Fabric> list;
    for (table::WorkArea& rows = walk(kTagCode); !rows.eof(); rows.skip(1)) {
        if (fieldText(rows, "UM") != "MT") continue;
        const std::string kind = fieldText(rows, "T_COD"), code = fieldText(rows, "COD");
        // Comparing with the last entry is enough because the code tag brings equal codes
        // together; under another order a code could appear twice. The description kept is that of
        // the first row.
        if (!list.empty() && list.back().kind == kind && list.back().code == code)
            list.back().qty += fieldNumber(rows, "QTA_CALC");
        else
            list.push_back({kind, code, fieldText(rows, "DESCRIZ"), fieldNumber(rows, "QTA_CALC")});
    }
    std::vector<Line> out;
    for (const Fabric& f : list) out.push_back({f.kind, f.code, f.descr, base::Str(f.qty, 9, 2)});
    return out;
}

std::vector<Line> workSheetLines(int& nextParcel) {
    std::vector<Line> out;
    for (table::WorkArea& rows = walk(kTagCode); !rows.eof(); rows.skip(1))
        out.push_back({fieldText(rows, "COD"), fieldText(rows, "DESCRIZ"), fieldText(rows, "DISP"),
                       fieldText(rows, "UM"), base::Str(fieldNumber(rows, "QTA_CALC"), 9, 3), "", ""});
    // The last row in parcel order has the highest COLLO: 7 there gives 8. A list without rows is
    // at end of file and gives 1.
    table::WorkArea& rows = walk(kTagParcel);
    rows.goBottom();
    nextParcel = static_cast<int>(rows.eof() ? 0 : fieldNumber(rows, "COLLO")) + 1;
    return out;
}

std::vector<Line> packingLines() {
    std::vector<PackingLine> list;
    double parcel = 0, packW = 0, packP = 0, runW = 0, runP = 0, totW = 0, totP = 0;
    std::string packName;
    table::WorkArea& rows = walk(kTagParcel);
    for (;;) {
        // The loop makes one more pass at end of file, with zeros and empty texts, so that the
        // last parcel is closed by the same code as the others.
        const bool end = rows.eof();
        const double collo = end ? 0 : fieldNumber(rows, "COLLO");
        const double qty = end ? 0 : fieldNumber(rows, "QTA_CONS");
        const double weight = qty * (end ? 0 : fieldNumber(rows, "PESO_UN"));
        const double price = qty * (end ? 0 : fieldNumber(rows, "PREZZO_UN"));
        const std::string kind = end ? std::string() : fieldText(rows, "T_COD");
        const std::string code = end ? std::string() : fieldText(rows, "COD");
        // The empty test is needed because `parcel` starts at 0: a first row with COLLO 0 would
        // otherwise count as a continuation and reach list.back() on an empty list.
        if (list.empty() || end || collo != parcel) {
            if (!list.empty()) {
                runW += packW;
                runP += packP;
                // The last line still holding the parcel number means the parcel has one line, so
                // packaging is added to it and no subtotal follows.
                if (list.back().parcel) {
                    list.back().packaging = packName;
                    *list.back().weight += packW;
                    *list.back().price += packP;
                } else {
                    list.push_back({{}, " ", " ", "", "Imballo:", packName, "", {}, packW, packP});
                    list.push_back({{}, " ", "-", "", "Parziale", "", "", {}, runW, runP});
                }
                totW += runW;
                totP += runP;
            }
            if (end) {
                // The figure beside "Colli" is the number of the last parcel in the order; it
                // stays blank for an empty list.
                std::optional<double> last;
                if (!list.empty()) last = parcel;
                list.push_back({{}, " ", "-", "", "TOTALE", "Colli ", "", last, totW, totP});
                break;
            }
            list.push_back({collo, "", kind, code, fieldText(rows, "DESCRIZ"), "", fieldText(rows, "UM"), qty, weight,
                            price});
            runW = weight;
            runP = price;
            parcel = collo;
            // Packaging is taken from the parcel's first row, which works because the row editor
            // gives all rows of a parcel the same one. It is replaced here, after the previous
            // parcel was closed with its own.
            packName = fieldText(rows, "ASPETTO");
            std::tie(packW, packP) = packaging(packName);
        } else if (list.back().kind == kind && list.back().code == code) {
            *list.back().qty += qty;
            *list.back().weight += weight;
            *list.back().price += price;
            runW += weight;
            runP += price;
        } else {
            // Another code in the same parcel: leaving the parcel number empty makes the closing
            // step write separate packaging and subtotal lines.
            list.push_back({{}, "", kind, code, fieldText(rows, "DESCRIZ"), "", fieldText(rows, "UM"), qty, weight,
                            price});
            runW += weight;
            runP += price;
        }
        rows.skip(1);
    }
    std::vector<Line> out;
    for (const PackingLine& l : list)
        out.push_back({l.parcel ? base::Str(*l.parcel, 3, 0) : l.parcelText, l.kind, l.code, l.descr, l.packaging,
                       l.unit, number(l.qty, 2), number(l.weight, 3), number(l.price, 2)});
    return out;
}

std::vector<Line> differenceLines() {
    struct Code {
        std::string kind, code, descr;
        double price, calc, cons;
    };
    std::vector<Code> list;
    for (table::WorkArea& rows = walk(kTagCode); !rows.eof(); rows.skip(1)) {
        const std::string kind = fieldText(rows, "T_COD"), code = fieldText(rows, "COD");
        if (!list.empty() && list.back().kind == kind && list.back().code == code) {
            list.back().calc += fieldNumber(rows, "QTA_CALC");
            list.back().cons += fieldNumber(rows, "QTA_CONS");
        } else {
            list.push_back({kind, code, fieldText(rows, "DESCRIZ"), fieldNumber(rows, "PREZZO_UN"),
                            fieldNumber(rows, "QTA_CALC"), fieldNumber(rows, "QTA_CONS")});
        }
    }
    std::vector<Line> out;
    for (const Code& c : list) {
        // Negative when less was delivered: 10.00 calculated and 9.50 delivered give -0.50.
        // Rounding before the zero test keeps tiny floating-point remainders of the sums from
        // printing as 0.00.
        const double diff = c.cons - c.calc;
        out.push_back({c.kind, c.code, c.descr, base::Str(c.price, 9, 2), base::Str(c.calc, 9, 2),
                       base::Str(c.cons, 9, 2), base::Round(diff, 2) == 0 ? std::string() : base::Str(diff, 9, 2)});
    }
    return out;
}

bool Pack_ext_st() {
    macro::RunningProgram program("Pack_ext_st");
    const std::string choice = stampa();
    if (!print::Stampa_ON(printTitle(choice))) return false;
    // The digit selects the report, so captions in reportChoices must keep their leading number.
    // Any other character prints just the closing line below.
    switch (choice.empty() ? ' ' : choice[0]) {
    case '1': completeList(); break;
    case '2': parcelLabels(); break;
    case '3': fabricRequest(); break;
    case '4': workSheet(); break;
    case '5': packingList(); break;
    case '6': differences(); break;
    default: break;
    }
    say(ui::prnMaxRow(), 1, "Stampa del " + base::Dtoc(ui::sysData()) + " - " + ui::sysUtnr(), -1,
        textSetting("prn_pFont"), ui::sysAlt() * 0.5);
    print::Stampa_OFF();
    return true;
}

} // namespace kesmo::packing
