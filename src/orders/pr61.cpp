// The quote and proforma entry screen: the document screen of documents/
// with the quote's key proposal and import sources, its header form over the
// quote (row browse and totals below) and the stock unloading when it is left.
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/document_screen.hpp"
#include "documents/numbering.hpp"
#include "orders/frame.hpp"
#include "orders/pr61.hpp"
#include "orders/profiles.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders {
namespace {

using base::Value;
using documents::DocumentContext;

// The import sources of a new quote, each ten characters.
const std::vector<std::string> kSpinord{"          ", "FATTURA   ", "ORDINE    ", "PREV./PROF"};

QuoteContext& quoteOf(DocumentContext& ctx) { return static_cast<QuoteContext&>(ctx); }

table::WorkArea& quotes() {
    ui::GSelect(quoteProfile().header);
    return *table::current();
}

void label(int row, double endCol, const std::string& text, bool bold = false) {
    ui::SayStyle s{.justy = 1};
    if (bold) s.cType = "B";
    ui::GSay(row, endCol, Value(text), s);
}

// The key form's proposal: the next number of the working date's year.
void propose(DocumentContext& ctx) {
    ctx.annofat = base::StrZero(ui::sysData().year(), 4);
    ctx.num_fat.clear();
    documents::proposeNumber(quoteProfile(), ctx);
    quotes().goTop();
}

// The new quote's own fields, written under the numbering lock.
void fillNew(const DocumentContext& ctx, table::WorkArea& w) {
    const base::Date today = ui::sysData();
    const int year = static_cast<int>(base::Val(ctx.annofat));
    w.fieldPut("DAT_PRE", Value(year == today.year() ? today : base::Date::fromYmd(year, 12, 31)));
    w.fieldPut("DATACHIU", Value(today));
    w.fieldPut("MAGASN", Value(std::string("N")));
    w.fieldPut("STAG", Value(shell::sysText("sys_stag")));
}

// The import chosen on the key form, into the new quote.
void importInto(DocumentContext& ctx) {
    if (ctx.ord_op == kSpinord[1]) {
        pr61_importaz(ctx);
    } else if (ctx.ord_op == kSpinord[2]) {
        ctx.IsOrdine = true;
        pr61_importaz(ctx);
    } else if (ctx.ord_op == kSpinord[3]) {
        pr61_clonaz(ctx);
    }
}

// The header form's fields over the open quote.
void headerFields(DocumentContext& base, get::GetList& list) {
    QuoteContext& ctx = quoteOf(base);
    const std::string alias = quoteProfile().header;
    const auto field = [&](int row, int col, const char* name, const char* picture) -> get::Get& {
        return get::addGet(list, row, col, get::fieldVar(alias, name), name, picture);
    };
    label(1, 18, "Anno,Numero", true);
    get::addGet(list, 1, 19, get::fieldVar(alias, "ANNOPRE"), "annopre", "");
    ui::GetSet("false", list, {}, false);
    get::addGet(list, 1, ui::endOfLast(list) + 4, get::fieldVar(alias, "NUM_PRE"), "num_pre", "");
    ui::GetSet("false", list, {}, false);

    label(1, 40, "Data");
    field(1, 41, "DAT_PRE", "@K");
    ui::GetSet("date", list, [&ctx, &list](get::Get&) { return pr61_T_valid(ctx, "data", &list); });

    label(4, 20, "Codice Cliente");
    field(4, 21, "TIPO", "@K!");
    field(4, ui::endOfLast(list) + 2, "CODICE", "@K!");
    ui::cursorPastLast(list);
    ui::GetSet("...", list, [&ctx, &list](get::Get&) { return pr61_T_valid(ctx, "cli", &list); });
    field(4, ui::endOfLast(list) + 3, "RAG_SOC", "@S34");

    label(6, 20, "Pagamento/Scadenze");
    field(6, 21, "COD_PAG", "@K!");
    ui::cursorPastLast(list);
    ui::GetSet("...", list);
    ctx.oFDesPag = ui::Descriz(list, "DES_PAG", 35, false, true);

    label(8, 20, "Oggetto");
    field(8, 21, "OGGETTO1", "@!");
    label(8, 76, "Consegna");
    field(8, 77, "CONSEGNA", "@!");
    label(10, 20, "Garanzia");
    field(10, 21, "GARANZIA", "@!");
    label(10, 76, "Prezzi");
    field(10, 77, "PREZZI", "@!");
    label(12, 20, "Validita' Offerta");
    field(12, 21, "VALIDITA", "@!").postBlock = [&ctx, &list](get::Get&) {
        return pr61_T_valid(ctx, "spe", &list);
    };
    if (ctx.company.postsStock()) {
        label(12, 118, "Scarica Magazzino");
        field(12, 119, "MAGASN", "!");
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"S", "N"}); });
    }
    pr61_T_valid(ctx, "cli", &list);
}

documents::ScreenKind screenOf() {
    documents::ScreenKind k;
    k.profile = &quoteProfile();
    k.title = "Inserimento Preventivi/Proforma";
    k.seasonTitle = " - Inserimento Preventivi/Proforma";
    k.helpKey = "PR61";
    k.info = k.title;
    k.tables = {"Q_CLIENT", "Q_TABE03"};
    k.privates = {"tipo"};
    k.keyLabelEnd = 18;
    k.importColumn = 66;
    k.logName = "Prev./Prof : ";
    k.deleteLog = "Cancellazione pr61. ";
    k.noun = "il preventivo";
    k.rowsBrowse = "pr61_righe";
    k.browseTop = 15;
    k.printProgram = "pr62";
    k.yearName = "annopre";
    k.numberName = "num_pre";
    k.sources = kSpinord;
    k.viewerLocks = false;
    k.viewWatermark = true;
    k.propose = propose;
    k.yearValid = [](DocumentContext& ctx) { return base::Val(ctx.annofat) >= 1992; };
    k.importWhen = pr61_imp_when;
    k.fillNew = fillNew;
    k.importInto = importInto;
    // A new quote is the customer's ("C") until its header says otherwise.
    k.opened = [](DocumentContext&, bool isNew) {
        macro::assignVariable("tipo", isNew ? std::string("C") : quotes().fieldGet("TIPO").text());
    };
    k.headerFields = headerFields;
    k.beforeRead = [](DocumentContext& ctx, get::GetList&) {
        table::select(quoteProfile().header);
        pr61_tot(ctx);
    };
    k.actions = {{event::K_F4, [](DocumentContext&) { partyFinder(quoteProfile()); }},
                 {event::K_F6, [](DocumentContext&) { callByName("prcomm_R_F6"); }},
                 {event::K_CTRL_F6, [](DocumentContext&) { callByName("prcomm_R_CTRLF6"); }}};
    k.leaving = [](DocumentContext& ctx, int) { quoteOf(ctx).oFDesPag = nullptr; };
    k.deleteOrder = {quoteProfile().rows};
    // The stock unloading given up leaves the save recorded: the next opening
    // of the quote, or the next start, finishes it.
    k.post = [](DocumentContext& ctx, const documents::Leaving&) { return pr61_mag(ctx); };
    return k;
}

} // namespace

const documents::ScreenKind& quoteScreenKind() {
    static const documents::ScreenKind kind = screenOf();
    return kind;
}

bool pr61() {
    QuoteContext ctx;
    return documents::runDocumentScreen(quoteScreenKind(), ctx);
}

} // namespace orders
