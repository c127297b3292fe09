// The pieces the standing-order programs share: the customer code screen and
// block, the article cell, the range form and the print job of the prints.
#include "orders/standing_parts.hpp"

#include "orders/frame.hpp"
#include "parties/layout.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/print/print_service.hpp"
#include "platform/table/workspace.hpp"
#include "documents/graphic_page.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders::standing {

using base::Value;
using parties::Layout;

namespace {

// Fields of Q_CLIENT that chooseCustomer copies into variables of the same name in lower case,
// RAG_SOC into rag_soc; customerBlock shows them under those names.
constexpr const char* kPartyFields[] = {"RAG_SOC", "INDIRIZ", "LOCALIT", "PROVINC", "TELEFON", "FAX"};

// F4 runs the customer lookup while the returned object lives, so the caller must hold it in a
// named variable for the whole read.
event::ScopedBinding customerSearch() {
    return event::ScopedBinding(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
        return callByName("prcomm_F4CliArt");
    });
}

// A value that is not text counts as blank, and the test order keeps text() from being called on
// it.
bool blankText(const Value& v) { return !v.isText() || base::Trim(v.text()).empty(); }

} // namespace

std::string text(const char* name) { return parties::var(name); }

// The code goes in untrimmed, padding included: codice "00000012" gives "C00000012".
std::string customerKey() { return "C" + text("codice"); }

// Writes to whichever table is current, so the browse must have its new row there; with no current
// table nothing is written.
bool fillCustomerKey() {
    if (table::WorkArea* w = table::current()) {
        w->fieldPut("TIPO", Value(std::string("C")));
        w->fieldPut("CODICE", Value(text("codice")));
    }
    return true;
}

bool chooseCustomer() {
    // Each pass blanks codice again, so confirming an empty code brings back an empty field rather
    // than leaving the screen.
    for (;;) {
        ui::GSelect("Q_CLIENT");
        macro::assignVariable("tipo", std::string("C"));
        macro::assignVariable("codice", std::string(kCodeWidth, ' '));
        ui::Puli("TOP_DN");
        get::GetList list;
        Layout(list).label(1, 30, "Codice", true).field("codice", "@!");
        Layout(list).kind("...");
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        ui::PBUTT("match");
        ui::Getframe(list);
        int key;
        {
            // The inner block ends the F4 binding as soon as the read returns, before the key is
            // judged.
            const event::ScopedBinding f4 = customerSearch();
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC || key == event::E_CLOSE) return false;
        // Enter or "ok": a plan or an order belongs to an existing customer,
        // whichever key confirmed the code.
        if (base::Trim(text("codice")).empty()) continue;
        // Selected again so that the seek does not depend on which table the read left current.
        ui::GSelect("Q_CLIENT");
        if (!ui::GSeek(Value(customerKey()), false, 1)) return false;
        table::WorkArea& c = *table::current();
        for (const char* f : kPartyFields) macro::assignVariable(base::Lower(f), c.fieldGet(f));
        return true;
    }
}

void customerBlock(get::GetList& list) {
    struct Shown {
        int row, end;
        const char* label;
        const char* var;
        const char* picture;
    };
    static const Shown shown[] = {
        {1, 18, "Tipo (Cli/For)", "tipo", "!"},     {1, 30, "Codice", "codice", "@!"},
        {3, 30, "Ragione Sociale", "rag_soc", "@!"}, {5, 30, "Indirizzo", "indiriz", "@!"},
        {7, 30, "Localita'", "localit", "@!"},       {7, 70, "Provincia", "provinc", "@!"},
        {9, 30, "Telefono", "telefon", "@!"},        {11, 30, "Fax,e-mail", "fax", "@!"},
    };
    // Each field gets its kind straight after it is added, because kind() is handed the list and
    // not the field.
    for (const Shown& s : shown) {
        Layout p(list);
        p.label(s.row, s.end, s.label, true).field(s.var, s.picture);
        p.kind("false", {});
    }
}

// The search makes Q_ARTICO current, so the row's table is remembered by alias and selected back
// before the row is written. Without a current table or an active field there is nothing to check
// and the cell passes.
bool articleCell() {
    table::WorkArea* row = table::current();
    const get::GetPtr g = get::GETACTIVE();
    if (!row || !g) return true;
    const std::string alias = row->alias();
    const Value code = g->varGet();
    ui::GSelect("Q_ARTICO");
    bool found = ui::GSeek(code, false, 1);
    // A pick must leave the article's record current, since DESCRIZ is read from the current table
    // on the next line.
    if (!found) found = ui::PostMatch(nullptr, true, false);
    const Value descriz = found ? table::current()->fieldGet("DESCRIZ") : Value(std::string());
    table::select(alias);
    if (found) {
        // Only the description is written here; storing the accepted code is not done by this
        // function.
        row->fieldPut("DESCRIZ", descriz);
        return true;
    }
    // Both fields go together, so that the row never keeps the description of an earlier article
    // beside a refused code.
    row->fieldPut("COD_ART", Value(std::string()));
    row->fieldPut("DESCRIZ", Value(std::string()));
    return false;
}

// The lookup comes first and the field is read after it, so a code picked there is the one sought.
// The row written to belongs to the table current after the lookup, not to one selected through
// rowAlias, which is only made current again at the end.
bool describeArticle(const char* rowAlias) {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    ui::PostMatch();
    table::WorkArea* row = table::current();
    ui::GSelect("Q_ARTICO");
    const bool found = ui::GSeek(g->varGet());
    const Value descriz = table::current()->fieldGet("DESCRIZ");
    ui::GSelect(rowAlias);
    if (found && row) row->fieldPut("DESCRIZ", descriz);
    return true;
}

bool rangeForm(const std::string& title, const char* placement, bool withCharge) {
    ui::GSelect(kExploded);
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    // These limits stand when ESPRIORD has no customer rows: blanks up to "ZZZZZZZZ".
    std::string first(kCodeWidth, ' '), last(kCodeWidth, 'Z');
    bool any = false;
    // Order 1 runs by type and code, so the first and last rows walked carry the lowest and
    // highest code: rows for A1, A1 and B7 give A1 and B7. The walk ends at the first row of
    // another type.
    for (w.seek(Value(std::string("C")), true); !w.eof() && w.fieldGet("TIPO").text() == "C"; w.skip(1)) {
        if (!any) first = w.fieldGet("CODICE").text();
        last = w.fieldGet("CODICE").text();
        any = true;
    }
    macro::assignVariable("tipo", std::string("C"));
    macro::assignVariable("codice1", first);
    macro::assignVariable("codice2", last);
    macro::assignVariable("data1", Value(ui::sysData()));
    macro::assignVariable("data2", Value(ui::sysData()));
    if (withCharge) macro::assignVariable("spese", 0.0);
    ui::GForm(title, 15, 50, placement);
    const std::string code = "@K! " + std::string(kCodeWidth, 'X');
    // The defaults are set before the loop, so a key that neither leaves nor confirms shows the
    // form again with the values typed so far.
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        Layout p(list);
        p.label(2, 12, "Dal codice").field("codice1", code);
        p.kind("...", [](get::Get& g) { return !blankText(g.varGet()); });
        p.label(4, 12, "Al codice").field("codice2", code);
        // A blank last code is refused in both forms, but its order against codice1 is checked
        // only when the form has charges.
        p.kind("...", [withCharge](get::Get& g) {
            if (blankText(g.varGet())) return false;
            return !withCharge || g.varGet().text() >= text("codice1");
        });
        p.label(6, 12, "Dalla Data").field("data1");
        p.kind("date");
        p.label(8, 12, "Alla data").field("data2");
        // Equal dates pass, so a single day is a valid range.
        p.kind("date", [](get::Get& g) { return !(g.varGet().date() < macro::variable("data1").date()); });
        if (withCharge) p.label(10, 12, "Spese").field("spese", "@K 9999.99");
        ui::PBUTT("match");
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        ui::Getframe(list);
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC || key == event::E_CLOSE) return false;
        if (key == event::K_PGDN) return true;
    }
}

// Tests eof first, so no field is read past the end. There is no lower limit here: startPrint's
// seek provides it. Codes compare as text, so "100" falls within a codice2 of "20".
bool PrintRun::inCodes(const table::WorkArea& w) const {
    return !w.eof() && w.fieldGet("TIPO").text() == "C" && w.fieldGet("CODICE").text() <= codice2;
}

// Both ends belong to the range: from the 3rd to the 5th, rows of the 3rd, 4th and 5th pass while
// the 2nd and 6th do not.
bool PrintRun::inDates(const table::WorkArea& w) const {
    const base::Date d = w.fieldGet("DATA").date();
    return !(d < from) && !(to < d);
}

std::optional<PrintRun> startPrint(const std::string& title, const char* placement, bool withCharge) {
    if (!rangeForm(title, placement, withCharge)) {
        ui::GForm();
        return std::nullopt;
    }
    // The limits are copied out of the private variables, so the print no longer depends on them
    // once it has started.
    PrintRun run;
    run.codice2 = text("codice2");
    run.from = macro::variable("data1").date();
    run.to = macro::variable("data2").date();
    if (withCharge) run.spese = macro::variable("spese").number();
    ui::GSelect(kExploded);
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    // The caller's walk starts from this record and order, with inCodes to end it, so neither may
    // be moved before the walk begins.
    w.seek(Value("C" + text("codice1")), true);
    prn::PrintService& service = prn::printService();
    std::optional<prn::PrinterSetup> chosen;
    if (!service.printers().empty()) chosen = service.dialog({service.defaultPrinter()});
    if (chosen) {
        documents::page::JobSetup setup;
        setup.title = title;
        // The print dialog and the page job know the PDF printer by separate constants, so the one
        // is turned into the other.
        setup.printer = chosen->printer == prn::kPdfPrinter ? std::string(documents::page::kPdfPrinterName)
                                                             : chosen->printer;
        run.job = documents::page::GraphicJob::open(setup);
        // Success leaves the range form open, and closing it falls to the caller.
        if (run.job) return run;
    }
    // An empty printer list, a dialog left without a choice and a job that did not open all end
    // here.
    ui::Msg("", "Non ci sono stampanti configurate", "K");
    ui::GForm();
    return std::nullopt;
}

} // namespace orders::standing
