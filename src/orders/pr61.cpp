// The quote and proforma entry screen: the key form (year, number, the
// import source), the header form over the locked quote with its row browse
// and totals, and what follows the header form (deletion, stock unloading,
// the locks released).
#include <cstdint>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/document_screen.hpp"
#include "documents/numbering.hpp"
#include "documents/record_form.hpp"
#include "documents/save_intent.hpp"
#include "orders/frame.hpp"
#include "orders/pr61.hpp"
#include "orders/profiles.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "shell/session_settings.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/read_engine.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders {
namespace {

using base::Value;

// The import sources of a new quote, each ten characters.
const std::vector<std::string> kSpinord{"          ", "FATTURA   ", "ORDINE    ", "PREV./PROF"};

table::WorkArea& quotes() {
    ui::GSelect(quoteProfile().header);
    return *table::current();
}

void label(int row, double endCol, const std::string& text, bool bold = false) {
    ui::SayStyle s{.justy = 1};
    if (bold) s.cType = "B";
    ui::GSay(row, endCol, Value(text), s);
}

// What one visit of the screen keeps between its forms.
struct Screen {
    QuoteContext ctx;
    std::string proposal;  // the number the key form proposed
    bool lNew = false;
    documents::SaveIntent intent;  // the open quote's save, recorded until its unloading is done
};

// The key form; the key that ended its read.
int keyForm(Screen& s) {
    QuoteContext& ctx = s.ctx;
    ctx.IsOrdine = false;
    ctx.ord_op = kSpinord[0];
    macro::assignVariable("ord_op", kSpinord[0]);
    ctx.annofat = base::StrZero(ui::sysData().year(), 4);
    ctx.num_fat.clear();
    documents::proposeNumber(quoteProfile(), ctx);
    s.proposal = ctx.num_fat;
    quotes().goTop();
    macro::assignVariable("annopre", ctx.annofat);
    macro::assignVariable("num_pre", ctx.num_fat);

    ui::Puli("UP_DN");
    get::GetList list;
    keyFields(list, "annopre", "num_pre");
    if (documents::mayChange()) {
        label(1, 66, "Importa da");
        get::addGet(list, 1, 67, get::varByName("ord_op"), "ord_op", "@K!", {}, [&ctx](get::Get& g) {
            ctx.annofat = textVar("annopre");
            ctx.num_fat = textVar("num_pre");
            return pr61_imp_when(ctx, g);
        });
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(kSpinord); });
    }
    for (const char* b : {"ok", "exit", "stampa"}) ui::PBUTT(b);
    return readKeyForm(list);
}

// The new quote's own fields, written under the numbering lock.
void fillNew(const QuoteContext& ctx, table::WorkArea& w) {
    const base::Date today = ui::sysData();
    const int year = static_cast<int>(base::Val(ctx.annofat));
    w.fieldPut("DAT_PRE", Value(year == today.year() ? today : base::Date::fromYmd(year, 12, 31)));
    w.fieldPut("DATACHIU", Value(today));
    w.fieldPut("MAGASN", Value(std::string("N")));
    w.fieldPut("STAG", Value(shell::sysText("sys_stag")));
}

// Opens the quote of the key form: appends and numbers a new one (with its
// import), or locks an existing one (a user who only views takes no lock).
// False when nothing was opened (the user was told).
bool openQuote(Screen& s) {
    QuoteContext& ctx = s.ctx;
    table::WorkArea& w = quotes();
    if (s.lNew) {
        const documents::NumberOrigin origin =
            ctx.num_fat == s.proposal ? documents::NumberOrigin::Proposed : documents::NumberOrigin::Typed;
        // The save's record is written under the numbering lock, before the
        // header with its key is stored, as a document's is.
        const documents::NewHeader made = documents::appendHeader(
            quoteProfile(), ctx, origin, [&s](table::WorkArea& h) { fillNew(s.ctx, h); },
            [&s](table::WorkArea& h) { return s.intent.begin(quoteSaveKind(), s.ctx, documents::SaveStep::New, h.recNo()); });
        if (made != documents::NewHeader::Appended) {
            s.intent.end();
            return false;
        }
        macro::assignVariable("num_pre", ctx.num_fat);
        macro::assignVariable("tipo", std::string("C"));
        ctx.IsOrdine = false;
        if (ctx.ord_op == kSpinord[1]) {
            pr61_importaz(ctx);
        } else if (ctx.ord_op == kSpinord[2]) {
            ctx.IsOrdine = true;
            pr61_importaz(ctx);
        } else if (ctx.ord_op == kSpinord[3]) {
            pr61_clonaz(ctx);
        }
        table::select(quoteProfile().header);
    } else {
        if (documents::mayChange()) {
            if (!ui::NetFunz("RLOCK")) return false;
            // A save of this quote another workstation left half-way is
            // finished (or taken back) before it is changed again.
            const std::uint32_t rec = w.recNo();
            documents::recoverInterruptedSaves(quoteProfile().program, ctx.key());
            quotes().goTo(rec);
            if (!s.intent.begin(quoteSaveKind(), ctx, documents::SaveStep::Edit)) {
                quotes().unlock(rec);
                documents::tellNoRecord(quoteProfile().program);
                return false;
            }
            quotes().goTo(rec);
        }
        table::WorkArea& h = quotes();
        macro::assignVariable("tipo", h.fieldGet("TIPO").text());
    }
    shell::LogAdd(std::string(s.lNew ? "Nuovo " : "Edit  ") + "Prev./Prof : " + ctx.annofat + "/" + ctx.num_fat);
    scopeRows(quoteProfile(), ctx.key());
    return true;
}

// The header form over the open quote; the key that ended its read.
int headerForm(Screen& s) {
    QuoteContext& ctx = s.ctx;
    const std::string alias = quoteProfile().header;
    const bool view = !documents::mayChange();
    window::Form& f = *ui::currentForm();
    ui::Puli(std::string("UP_DN_") + (s.lNew ? "NEW" : view ? "VIEW" : "EDIT"));
    get::GetList list;
    const auto field = [&](int row, int col, const char* name, const char* picture) -> get::Get& {
        return get::addGet(list, row, col, get::fieldVar(alias, name), name, picture);
    };
    label(1, 18, "Anno,Numero", true);
    Value year(ctx.annofat), number(ctx.num_fat);
    get::addGet(list, 1, 19, get::varOf(year), "annopre", "");
    ui::GetSet("false", list, {}, false);
    get::addGet(list, 1, ui::endOfLast(list) + 4, get::varOf(number), "num_pre", "");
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

    ctx.oFBrowse = ui::GetBrowse(list, 15, 2, f.MaxRow() - 6, Value(), Value(std::string("pr61_righe")),
                                 Value(std::string(view ? "N" : "I")));
    table::select(alias);
    pr61_tot(ctx);

    ui::PBUTT("exit");
    if (!view) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    ui::Getframe(list);
    int key;
    {
        event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) { return partyFinder(quoteProfile()); });
        event::ScopedBinding f6(event::K_F6, [](const Value&, const Value&, event::EventTarget*) {
            return callByName("prcomm_R_F6");
        });
        event::ScopedBinding cf6(event::K_CTRL_F6, [](const Value&, const Value&, event::EventTarget*) {
            return callByName("prcomm_R_CTRLF6");
        });
        key = ui::GRead(list, view ? -1 : 1);
    }
    ctx.oFBrowse = nullptr;
    ctx.oFDesPag = nullptr;
    table::select(alias);
    return key == event::E_CLOSE ? event::K_ESC : key;
}

// What follows the header form: the deletion, the stock unloading, the locks
// released and the rows' scope cleared.
void afterHeader(Screen& s, int key) {
    const bool view = !documents::mayChange();
    bool posted = true;
    if (!view) {
        if (key == event::K_PGUP || (key == event::K_ESC && s.lNew)) {
            s.intent.step(documents::SaveStep::Delete);
            if (!deleteWithRows(quoteProfile(), "Cancellazione pr61. " + s.ctx.annofat + s.ctx.num_fat))
                s.intent.step(documents::SaveStep::Edit);
        } else if (key != event::K_ESC && key != event::K_PGDN) {
            ui::Msg("System", "Funzione non abilitata.");
        }
        posted = pr61_mag(s.ctx);
    }
    closeDocument(quoteProfile());
    // An unloading given up leaves the save recorded: the next opening of
    // the quote, or the next start, finishes it.
    if (posted) s.intent.done();
    else s.intent.keep();
    s.lNew = false;
}

} // namespace

const documents::ScreenKind& quoteSaveKind() {
    static const documents::ScreenKind kind = [] {
        documents::ScreenKind k;
        k.profile = &quoteProfile();
        k.title = "Inserimento Preventivi/Proforma";
        k.yearName = "annopre";
        k.numberName = "num_pre";
        k.deleteOrder = {quoteProfile().rows};
        k.post = [](documents::DocumentContext& ctx, const documents::Leaving&) { return pr61_mag(ctx); };
        return k;
    }();
    return kind;
}

bool pr61() {
    macro::RunningProgram running("pr61");
    macro::PrivateScope scope;
    for (const char* name : {"annopre", "num_pre", "ord_op", "tipo"}) scope.declare(name, std::string());
    Screen s;
    QuoteContext& ctx = s.ctx;
    ctx.profile = &quoteProfile();
    ctx.company = documents::loadCompanySwitches();
    for (const char* t : {"Q_CLIENT", "Q_TABE03", "Q_RIPRE", "Q_PREV"}) {
        if (!ui::GSelect(t)) return true;
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    ui::GForm(ui::seasonTitle(" - Inserimento Preventivi/Proforma"), {}, 125, "L");
    ui::GInfo("PR61", quoteSaveKind().title);
    ctx.CurWindow = ui::currentForm();
    documents::runInScreenWindow([&] {
        for (;;) {
            const int key = keyForm(s);
            table::select(quoteProfile().header);
            if (key == event::K_ESC) break;
            if (key == event::K_F9) {
                callByName("pr62");
                continue;
            }
            if (key != event::K_PGDN) continue;
            ctx.annofat = textVar("annopre");
            ctx.num_fat = textVar("num_pre");
            ctx.ord_op = base::Padr(textVar("ord_op"), 10);
            s.lNew = !quotes().seekIn(1, Value(ctx.key()), false);
            if (!openQuote(s)) {
                s.lNew = false;
                continue;
            }
            int exitKey;
            {
                documents::ActiveDocument active(ctx);
                exitKey = headerForm(s);
            }
            afterHeader(s, exitKey);
        }
    });
    return true;
}

} // namespace orders
