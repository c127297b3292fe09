#pragma once
// Customer orders (pr63, Q_ORDINI / Q_RIORD) and supplier orders (pr94,
// ORDFOR / ORDRIG): one entry screen run for either kind. An OrderKind holds
// what the two differ in (tables and key through the profile, texts, the
// price and discount sources of a row, the header rules' small differences);
// the screen, the header rules, the row rules, the row forms of F6 and the
// totals are written once over it.
//
// While an order's form is read the order is the active document, so the
// routines the dictionary's row browse ("pr63_righe", "pr94_righe") and the
// key bindings call by name without arguments find it.
#include <string>
#include <string_view>

#include "documents/context.hpp"
#include "platform/get/get.hpp"

namespace documents {
struct ScreenKind;
}

namespace window {
class StaticText;
}

namespace orders {

struct OrderKind {
    const documents::DocumentProfile& (*profile)();
    const char* program;       // "pr63": running name, help key, row browse "pr63_righe"
    const char* title;         // after sys_stag in the form's title
    const char* info;          // status text
    const char* yearVar;       // the key form's variables (also its lookup entry)
    const char* numberVar;
    const char* partyType;     // TIPO of a new order
    const char* partyLabel;    // label of the party code
    const char* logName;       // after "Nuovo " / "Edit  " in the screen log
    const char* deleteLog;     // before year and number when an order is deleted
    const char* stateTitle;    // title of "Ordine completamente EVASO."
    const char* printProgram;  // the print dialog run from the key form
    bool supplier;             // the supplier's twin: see the rules below
};

const OrderKind& customerOrders();
const OrderKind& supplierOrders();

// The order screen's context: the engine's and the description labels of the
// agent and payment fields.
struct OrderContext : documents::DocumentContext {
    const OrderKind* kind = nullptr;
    window::StaticText* oFDesAge = nullptr;
    window::StaticText* oFDesPag = nullptr;
};

// The kind's document screen (documents/document_screen.hpp): its texts,
// layout and steps, and its saves as the recovery of interrupted saves knows
// them; registered at the start.
const documents::ScreenKind& orderScreenKind(const OrderKind& kind);

// The menu program of the kind: the document screen with the order form and
// the order's state written on leaving it. Returns true.
bool orderEntry(const OrderKind& kind);
bool pr63();
bool pr94();

// The header rules, by key (any case): "data" a date outside the order's year
// becomes the suggestion (the working date in that year, else 31 December)
// after "Campo Data" (the customer order refuses the field once, the
// supplier order accepts it); "cli" the party's data (the customer order
// only into a header without a name, the supplier order into each empty
// field) and the agent and payment labels; "cau" the causal's description
// into an empty TRASPOR; "ccp" the bank account's description into BANAPPO.
// Every field of GetList is redisplayed. Nothing is written at a level of 3
// or more.
bool orderHeaderValid(OrderContext& ctx, std::string_view cCosa, const get::GetList* GetList);

// The totals of the open order's rows, in euro: taxable amount (quantity 0
// counts as 1, times the row's CAMBIO, documents::inEuro; the amount rounded
// to 3 decimals, the discounts in cascade only when
// the first is not 0) and VAT (unrounded); drawn under the rows unless silent.
struct OrderTotals {
    double total = 0, vat = 0;
};
OrderTotals orderTotals(const OrderContext& ctx, bool silent = false);

// The row routines of the active order, run by name.
bool pr63_R_ins();
bool pr63_R_valid();
bool pr63_F6();
bool pr63_tot();
bool pr94_R_ins();
bool pr94_R_valid();
bool pr94_F6();
bool pr94_tot();

} // namespace orders
