/*
 * Counts garments per article, either the warehouse stock or the customers' returns, and prints
 * the list with a total. The two programs at the end differ only in the InventoryKind they hand to
 * inventoryPrint, which opens the tables, asks for season and grouping, and goes on only when the
 * form is confirmed. countGarments then walks the garments once and builds the rows in memory, and
 * printList writes them out. countGarments looks the tables up by name without opening them, so
 * inventoryPrint has to have selected them first, the document tables included for returns.
 */
#include "customers/kesmo/outlets/inventory_prints.hpp"

#include <unordered_map>

#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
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
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"

namespace kesmo::outlets {

using base::Value;

const InventoryKind kWarehouseInventory{
    "Invmag_KS", "Stampa Inventario Capi", 10, 5, "Stampa Inventario Capi a Magazzino - Stag: ", false};
const InventoryKind kReturnsInventory{
    "Invma2_KS", "Stampa Giacenza Resi", 12, 7, "Stampa Capi Resi a Magazzino - Stag: ", true};

namespace {

// Brackets included, the fields are 13, 34 and 7 wide, matching the padded key, the padded
// description and the digits of the count picture; change them together.
constexpr const char* kTemplate = "[           ] | [                                ] | [     ]";
constexpr const char* kCountPicture = "@K 999,999";
constexpr int kListWidth = 80;
// Lines a page must still hold below a row, above the bottom margin: the
// three total lines and room to spare.
constexpr int kRoomAfterRow = 8;

std::string field(const table::WorkArea& w, const char* name) { return w.fieldGet(name).text(); }

// Season must come padded to three characters: exactly three blanks mean every season, while an
// empty string would be compared with STAG like a code.
bool counted(const table::WorkArea& g, const std::string& season) {
    if (field(g, "MOD_ACC") != kGarmentRow) return false;
    if (season != "   " && field(g, "STAG") != season) return false;
    const std::string status = field(g, "X_STATUS");
    return status != kStatusCancelled && status != kStatusMissing && status != kStatusShipped;
}

// A returned garment of a customer: the row read last into a document of its
// season for its barcode belongs to a return document, whatever its status.
bool returned(const table::WorkArea& g, table::WorkArea& docRows, table::WorkArea& docs) {
    // Runs after counted(), so a cancelled, missing or shipped garment never gets here. Free stock
    // belongs to no customer and is ruled out before the two lookups: season and barcode lead to
    // the document row, then season and the row's MOV_NUM to its header, whose type decides. A
    // failed lookup means not returned.
    if (field(g, "CODICE") == kFreeStock) return false;
    const std::string stag = field(g, "STAG");
    if (!docRows.seekIn(readers::kTagDocBarcode, Value(stag + field(g, "BARCODE")), false, true)) return false;
    if (!docs.seekIn(1, Value(stag + field(docRows, "MOV_NUM")), false)) return false;
    return field(docs, "MOV_TIPO") == readers::kReturn;
}

// The first article whose code begins with the key; a blank key (a garment
// without article code) has none.
std::string description(table::WorkArea& articles, const std::string& key) {
    // Trimming turns a colour-grouped key, 11 characters and two blanks, into an 11-character
    // prefix, so the group takes the description of the first article that shares it. Without a
    // match the result is 34 blanks, which keeps the column width.
    const std::string prefix = base::Trim(key);
    if (prefix.empty() || !articles.seekIn(1, Value(prefix), false)) return std::string(34, ' ');
    return base::Padr(field(articles, "DESCRIZ"), 34);
}

// Fills the second heading line, which printList declares empty, by changing a copy of the array
// and assigning it back to the variable.
void setPageLine(const std::string& line) {
    base::Array h = macro::variable("header_").array();
    h[1] = Value(line);
    macro::assignVariable("header_", Value(h));
}

// Prints an already finished count, so an empty one still gives a heading and a total of 0. The
// heading variable is declared in a private scope and filled before PageHead, which needs it.
void printList(const InventoryKind& kind, const std::string& season, const InventoryCount& count) {
    if (!print::openPrintOutput()) return;
    print::put("prn_lmar", 0);
    print::PgHd_Init();
    macro::PrivateScope scope;
    const std::string which = season == "   " ? std::string("tutte") : season;
    scope.declare("header_",
                  Value(base::Array{Value(base::Padc(kind.heading + which, kListWidth)), Value(std::string()),
                                    Value(inventoryLine("Articolo", "Descrizione", Value(std::string("Qta")))),
                                    Value(std::string(kListWidth, '-'))}));
    setPageLine(base::Padl(haberdashery::textPageLabel(), kListWidth));
    ui::StincON();
    print::PageHead();
    for (const InventoryRow& r : count.rows) {
        print::NextLine(1, Value(inventoryLine(r.key, r.description, Value(static_cast<double>(r.count)))));
        // Also checked after the last row, so that the three total lines below still find room on
        // the page.
        haberdashery::newPageWithin(kRoomAfterRow);
    }
    print::NextLine(1, Value(std::string(kListWidth, '=')));
    print::NextLine(1, Value(inventoryLine("TOTALE", "", Value(static_cast<double>(count.total)))));
    print::NextLine(1, Value(std::string(kListWidth, '=')));
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

// Rows come out in the order their keys are first met in the article-ordered walk, and total
// equals the sum of their counts.
InventoryCount countGarments(const InventoryKind& kind, const std::string& season, bool byColour,
                             const std::function<void(const std::string&)>& seen) {
    InventoryCount out;
    std::unordered_map<std::string, std::size_t> at;
    table::WorkArea& g = *table::area(kGarments);
    table::WorkArea& articles = *table::area("Q_ARTICO");
    // Looked up for returns only; the test in the loop checks returnsOnly first, so these pointers
    // are not dereferenced when null.
    table::WorkArea* docRows = kind.returnsOnly ? table::area(readers::kDocRows) : nullptr;
    table::WorkArea* docs = kind.returnsOnly ? table::area(readers::kDocHeaders) : nullptr;
    const std::string stag = base::Padr(season, 3);
    g.setOrder(kTagArticleAll);
    for (g.goTop(); !g.eof(); g.skip(1)) {
        const std::string art = field(g, "COD_ART");
        // Called before the filters, so the progress display also moves over garments that are not
        // counted.
        if (seen) seen(art);
        if (!counted(g, stag)) continue;
        if (kind.returnsOnly && !returned(g, *docRows, *docs)) continue;
        // Grouped by colour, "ABCDEFGHIJK01" and "ABCDEFGHIJK02" both become "ABCDEFGHIJK" plus
        // two blanks and share one row; otherwise they stay two rows. Garments without an article
        // code gather under one blank key.
        const std::string key = byColour ? base::Padr(art.substr(0, 11), 13) : base::Padr(art.substr(0, 13), 13);
        // The map holds the row's index, not its address, because out.rows may move as it grows.
        // The size before the push is the index the new row gets, and the description is sought
        // once per key.
        const auto [it, fresh] = at.try_emplace(key, out.rows.size());
        if (fresh) out.rows.push_back({key, description(articles, key), 0});
        ++out.rows[it->second].count;
        ++out.total;
    }
    return out;
}

// The picture is passed only for a numeric count; the column heading sends the text "Qta" through
// the same template, so headings and rows line up.
std::string inventoryLine(const std::string& key, const std::string& description, const Value& count) {
    return print::GText(Value(std::string(kTemplate)), Value(base::Array{Value(key), Value(description), count}),
                        count.isNumber() ? Value(base::Array{Value(std::string()), Value(std::string()),
                                                             Value(std::string(kCountPicture))})
                                         : Value());
}

// Returns true on every path, including a table that did not open and a form left without
// printing, so the result does not tell whether a list was printed.
Value inventoryPrint(const InventoryKind& kind) {
    macro::RunningProgram program(kind.program);
    // A table that cannot be opened has been told by the open itself.
    for (const auto& [t, order] :
         {std::pair{"Q_ARTICO", 1}, std::pair{kGarments, int(kTagArticleAll)}, std::pair{"KS_STAG", 1}}) {
        if (!ui::GSelect(t)) return Value(true);
        table::current()->setOrder(order);
        table::current()->goTop();
    }
    if (table::area("KS_STAG")->eof()) {
        ui::Msg("Errore", "Stagioni non presenti.", "K", "X");
        return Value(true);
    }
    if (kind.returnsOnly && (!ui::GSelect(readers::kDocRows) || !ui::GSelect(readers::kDocHeaders))) return Value(true);
    // The blank first choice stands for all seasons, the same three blanks that counted() and
    // printList test for.
    std::vector<std::string> seasons{"   "};
    const Value codes = ui::ArrLoad("KS_STAG", Value(std::string("COD")));
    if (codes.isArray())
        for (const Value& c : codes.array())
            if (c.isText()) seasons.push_back(c.text());

    macro::PrivateScope scope;
    // Declared private here so that the printer chosen further down does not outlast this program.
    scope.declare("sys_model", Value(std::string()));
    scope.declare("sys_prn", Value(std::string()));
    Value stag_lista(std::string("   ")), cColGroup(std::string(" ")), cCausale(std::string(readers::kReturn));
    ui::GForm(std::string_view(kind.title), kind.formRows, 50, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(1, 18, "Stagione");
    get::addGetAtCursor(list, get::varOf(stag_lista), "stag_lista", "@K!");
    ui::GetSet("list", list, [seasons](get::Get&) { return ui::CmdList(seasons); });
    ui::GSay(1, ui::endOfLast(list) + 2, Value(std::string("(vuoto = tutte)")));
    ui::labelTo(3, 18, "Raggr. colore");
    get::addGetAtCursor(list, get::varOf(cColGroup), "cColGroup", "!");
    ui::GetSet("check", list);
    if (kind.returnsOnly) {
        ui::labelTo(5, 18, "Causale");
        get::addGetAtCursor(list, get::varOf(cCausale), "cCausale", "@K!");
        ui::GetSet("false", list);
    }
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    ui::ElincON();
    // Only PgDn starts the print; any other key falls through to the closing of the form.
    if (key == event::K_PGDN) {
        macro::assignVariable("sys_model", Value(std::string("printer")));
        macro::assignVariable("sys_prn", Value(std::string("lpt1")));
        if (print::sel_prn(base::Val(print::userNumber())) && print::controlla()) {
            const int progressRow = kind.progressRow;
            ui::GSay(progressRow, 1, Value(base::Padl("Avanzamento:", 17)));
            // Padded again to three characters because counted() compares the whole string.
            const std::string season = stag_lista.isText() ? base::Padr(stag_lista.text(), 3) : std::string("   ");
            // Any non-blank character switches the grouping on, not one particular letter.
            const bool byColour = cColGroup.isText() && !base::Trim(cColGroup.text()).empty();
            const InventoryCount count = countGarments(kind, season, byColour, [progressRow](const std::string& art) {
                ui::GSay(progressRow, 19, Value(art));
            });
            ui::GSay(progressRow, 19, Value(base::Padr("STAMPA...", 20)));
            printList(kind, season, count);
        }
    }
    // Reached whether or not something was printed, so the form opened above is closed in both
    // cases.
    ui::Elincoff();
    ui::GForm();
    return Value(true);
}

Value Invmag_KS() { return inventoryPrint(kWarehouseInventory); }
Value Invma2_KS() { return inventoryPrint(kReturnsInventory); }

} // namespace kesmo::outlets
