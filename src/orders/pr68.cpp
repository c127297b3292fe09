// pr68, the exploded standing orders of one customer in a row browse: dates,
// articles, descriptions and quantities changed, rows added and deleted.
#include "orders/frame.hpp"
#include "orders/standing_orders.hpp"
#include "orders/standing_parts.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/lookup.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace orders {

using base::Value;
using namespace standing;

namespace {

// The row form of the chosen customer; the key its read ended with.
int rowForm() {
    // The form is fetched first because its MaxRow and MaxCol place the bar two rows above the
    // bottom edge.
    window::Form& f = *ui::currentForm();
    puli68();
    get::GetList list;
    customerBlock(list);
    ui::GSelect(kExploded);
    table::WorkArea& rows = *table::current();
    rows.setOrder(1);
    // Top and bottom of the scope are the same key, so the browse holds just this customer's rows;
    // goTop must follow it to land on the first of them.
    rows.setScope(Value(customerKey()), Value(customerKey()));
    rows.goTop();
    ui::GetBrowse(list, 19, 1, Value(), Value(), Value(std::string("gestordp")), Value(std::string("C")));
    ui::Barra(0, f.MaxRow() - 2, f.MaxCol(), f.MaxRow() - 2);
    for (const char* b : {"esci", "ok", "match"}) ui::PBUTT(b);
    ui::Getframe(list);
    int key;
    {
        // F4 opens the article lookup only while this read runs; the binding ends with the block,
        // before the scope is cleared.
        const event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
            return callByName("prcomm_F4CliArt");
        });
        key = ui::GRead(list, 0);
    }
    ui::GSelect(kExploded);
    // The scope belongs to the shared work area and would otherwise go on hiding other customers'
    // rows after the form.
    rows.setScope(std::nullopt, std::nullopt);
    rows.unlock();
    ui::GSelect("Q_CLIENT");
    // A closed window counts as escape, since the loop in pr68 tests only K_ESC and K_PGDN.
    return key == event::E_CLOSE ? event::K_ESC : key;
}

} // namespace

bool pr68_R_ins() { return fillCustomerKey(); }

bool pr68_R_valid() {
    const get::GetPtr g = get::GETACTIVE();
    // Only cod_art is checked; a different column, or no active get at all, passes at once.
    if (!g || base::Lower(g->name()) != "cod_art") return true;
    return articleCell();
}

bool pr68_des() { return describeArticle(kExploded); }

void puli68() { ui::Puli("TOP_DN"); }

bool pr68() {
    macro::RunningProgram running("pr68");
    macro::PrivateScope scope;
    for (const char* v : {"tipo", "codice", "rag_soc", "indiriz", "localit", "provinc", "telefon", "fax"})
        scope.declare(v, std::string());
    scope.declare("tasto", 0.0);
    ui::GForm("Gestione Ordini pianificati", 41, 124, "L");
    // Q_CLIENT is opened last so that it is the current area when chooseCustomer starts. If one of
    // the three fails, the form already on screen is closed before leaving.
    if (!ui::GSelect("Q_ARTICO") || !ui::GSelect(kExploded) || !ui::GSelect("Q_CLIENT")) {
        ui::GForm();
        return false;
    }
    while (chooseCustomer()) {
        const int key = rowForm();
        macro::assignVariable("tasto", double(key));
        // Escape and page-down end the program; after another key the customer is asked for again.
        if (key == event::K_ESC || key == event::K_PGDN) break;
    }
    ui::GForm();
    return true;
}

} // namespace orders
