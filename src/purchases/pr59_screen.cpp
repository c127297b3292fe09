/*
 * Describes the purchase-invoice screen to the shared document screen and starts it.
 * purchaseScreen builds one ScreenKind of texts, key bindings and callbacks, and pr59 hands it
 * with a fresh context to documents::runDocumentScreen. That one DocumentContext links the
 * callbacks: propose writes the year and number into it, fillNew and the header rules read or
 * change it, and post receives it when an invoice is left.
 */
#include "purchases/pr59_screen.hpp"

#include "documents/document_screen.hpp"
#include "documents/save_intent.hpp"
#include "documents/leave_posting.hpp"
#include "documents/profile.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/workspace.hpp"
#include "purchases/pr59.hpp"
#include "purchases/profiles.hpp"
#include "ui/cmd_list.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"

namespace purchases {
namespace {

using base::Value;
using documents::DocumentContext;
using documents::HeaderLayout;

// Shared by the left-hand header fields and by keyLabelEnd of the screen kind, so the two stay
// aligned.
constexpr int c = 22;

// The working date's year and its last registration number plus one.
void propose(DocumentContext& ctx) {
    ctx.annofat = base::StrZero(masters::workingDate().year(), 4);
    // Stands when the table cannot be selected or the year has no invoice yet.
    ctx.num_fat = "000001";
    if (!ui::GSelect("Q_FTACQ")) return;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    // The seek is by year alone and lands on that year's last row: after "000041" the proposal is
    // "000042".
    if (w.seek(Value(ctx.annofat), false, true)) ctx.num_fat = base::StrZero(base::Val(w.fieldGet("NUM_ACQ").text()) + 1, 6);
}

void fillNew(DocumentContext& ctx, table::WorkArea& w) {
    const base::Date today = masters::workingDate();
    const int year = static_cast<int>(base::Val(ctx.annofat));
    // The date must lie in the registration year, as the "data" rule demands. With year 2023 and a
    // working date in 2024 the new invoice gets 31 December 2023.
    w.fieldPut("DAT_FAT", Value(year == today.year() ? today : base::Date::fromYmd(year, 12, 31)));
    w.fieldPut("TIPO", Value(std::string("F")));
    // The profile posts stock only for invoices marked "S", so a new one starts with posting on.
    w.fieldPut("MAGASN", Value(std::string("S")));
}

void headerFields(DocumentContext& ctx, get::GetList& list) {
    HeaderLayout h(purchaseInvoiceProfile(), list);
    const get::GetList* fields = &list;
    // Builds a validation for one key. The closures hold ctx by reference and the list by address,
    // so both must outlive the reading of the fields; key is a bare pointer and must be a string
    // literal or live as long.
    auto rule = [&ctx, fields](const char* key) {
        return [&ctx, fields, key](get::Get&) { return pr59_T_valid(ctx, key, fields); };
    };
    h.at(1, c, "Anno,Numero", "ANNOACQ", "", true);
    h.kind("false");
    h.next(2, "NUM_ACQ");
    h.kind("false");
    // A header with a blank ORD_OP gets no such field at all.
    if (table::WorkArea* w = table::area("Q_FTACQ"); w && !base::Trim(w->fieldGet("ORD_OP").text()).empty()) {
        h.at(1, 66, "Creata da", "ORD_OP", "", true);
        h.kind("false");
    }
    h.at(1, 42, "Data", "DAT_FAT", "@K", true);
    h.kind("date", rule("data"));

    h.at(4, c, "Codice Fornitore", "TIPO", "@K!");
    h.next(2, "CODICE", "@K!");
    // The rule hangs on CODICE and not on TIPO, because the supplier is looked up by the two
    // joined and CODICE is typed second.
    h.kind("...", rule("cli"));
    h.next(2, "RAG_SOC", "@K");
    // The supplier's number fills its field at most: a longer one is refused
    // where it is typed, never cut on the way to the next field.
    h.at(4, 106, "N. Doc. Fornitore", "NUMDOCF", "@K").cargo = Value(std::string("_full"));

    h.at(6, c, "Pagamento e Scadenze", "COD_PAG", "@K!");
    h.kind("...");
    ui::Descriz(list, "DES_PAG", 35);

    h.at(8, c, "Banca di appoggio", "COD_CCP", "@K!");
    h.kind("...", rule("ccp"));
    h.next(4, "BANAPPO", "@K!");
    h.at(8, 86, "Agente ", "COD_AGE", "@K!");
    h.kind("...");
    ui::Descriz(list, "DES_AGE", 35);

    h.at(10, c, "Causale", "COD_VEN", "@K!");
    h.kind("...", rule("cau"));
    h.next(2, "TRASPOR", "@K!");
    h.at(10, 65, "Magazzino(S/N)", "MAGASN", "!");
    h.kind("list", [](get::Get&) { return ui::CmdList({" ", "S", "N"}); });
    h.at(10, 86, "Valuta", "COD_VAL", "@K!");
    h.kind("...", rule("val"));
    h.at(10, 106, "Pagato", "PAGATO", "!");
}

// What follows leaving an invoice, in order: stock, supplier orders, schedule.
// A deleted invoice always loses its schedule, whatever its causal was.
bool post(DocumentContext& ctx, const documents::Leaving& l) {
    // The lambda's parameter c hides the column constant of the same name. The struct is filled by
    // position, so the empty braces hold the places of members left at their defaults.
    static const documents::LeavePostings p{
        &purchaseInvoiceProfile(), {}, [](DocumentContext& c) { return pr59_sca(c); }, {}, &purchaseSchedule()};
    return documents::postOnLeave(p, ctx, l);
}

const documents::ScreenKind& purchaseScreen() {
    // Built on the first call and kept for the life of the program, so the reference given out
    // stays valid.
    static const documents::ScreenKind kind = [] {
        documents::ScreenKind k;
        k.profile = &purchaseInvoiceProfile();
        k.title = "Fatture Acquisto";
        k.helpKey = "pr59";
        k.info = "Inserimento Fatture di Acquisto";
        k.keyLabelEnd = c;
        k.importColumn = 66;
        k.logName = "FACQ. : ";
        k.deleteLog = "Cancellazione FAT.ACQ n. ";
        k.noun = "la fattura";
        k.rowsBrowse = "pr59_righe";
        k.browseTop = 13;
        // Ten characters each, blanks included: importInto compares ord_op with these whole texts,
        // so a change here must be repeated there. The blank choice imports nothing.
        k.sources = {"          ", "FATTURA   ", "ORDINE    "};
        k.yearName = "annoacq";
        k.numberName = "num_acq";
        k.propose = propose;
        k.yearValid = [](DocumentContext& ctx) { return base::Val(ctx.annofat) >= 1992; };
        k.importWhen = pr59_imp_when;
        k.fillNew = fillNew;
        k.importInto = [](DocumentContext& ctx) {
            if (ctx.ord_op == "FATTURA   ") pr59_clonaz(ctx);
            else if (ctx.ord_op == "ORDINE    ") pr59_importaz(ctx);
        };
        k.fulfil = pr59_ord;
        k.headerFields = headerFields;
        // The order matters: the supplier's block can bring the currency, the rate is then taken
        // from that currency, and the totals come last, from the completed header.
        k.beforeRead = [](DocumentContext& ctx, get::GetList& list) {
            pr59_T_valid(ctx, "cli", &list);
            pr59_T_valid(ctx, "val", &list);
            pr59_tot(ctx);
        };
        k.bindings = {{event::K_F4, "prcomm_F4CliArt"},
                      {event::K_CTRL_F4, "pr59_viscad"},
                      {event::K_F6, "prcomm_R_F6"},
                      {event::K_CTRL_F6, "prcomm_R_CTRLF6"}};
        k.deleteOrder = {"Q_RIACQ"};
        // Taken from purchaseSchedule, as in post, so the screen and the rebuilding of the
        // schedule name the same table and document type.
        k.scheduleTable = purchaseSchedule().table;
        k.scheduleTipodoc = purchaseSchedule().tipodoc;
        k.post = post;
        return k;
    }();
    return kind;
}

} // namespace

const documents::ScreenKind& purchaseScreenKind() { return purchaseScreen(); }

bool pr59() {
    // Each run starts with a new context, while the screen kind is shared between runs.
    documents::DocumentContext ctx;
    return documents::runDocumentScreen(purchaseScreen(), ctx);
}

} // namespace purchases
