// The transport-document screen: the document screen of documents/ with the
// transport document's key proposal, header layout and postings.
#include "documents/document_screen.hpp"
#include "documents/save_intent.hpp"
#include "documents/leave_posting.hpp"
#include "documents/profile.hpp"
#include "masters/field_checks.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/workspace.hpp"
#include "sales/pr42.hpp"
#include "sales/profiles.hpp"
#include "ui/cmd_list.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

using base::Value;
using documents::DocumentContext;
using documents::HeaderLayout;

// Left column of header rows 4 to 12. It is also the screen kind's keyLabelEnd, so changing it
// moves both; the fields placed at 40, 70 and 96 on row 1 stay put.
constexpr int c = 18;

// The last number of year `year` plus one, six digits ("000001" for none).
std::string nextOfYear(const std::string& year) {
    // Leaves Q_BOLLE selected on order 1; callers that need another area must select it again.
    if (!ui::GSelect("Q_BOLLE")) return "000001";
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    // The key is the year alone, so this relies on order 1 beginning with the year. The last flag
    // lands on the year's highest number rather than its first.
    if (!w.seek(Value(year), false, true)) return "000001";
    // With "000041" on the last record, Val gives 41 and the padded sum is "000042".
    return base::StrZero(base::Val(w.fieldGet("NUM_BOL").text()) + 1, 6);
}

// The year has to be set first, because the number is looked up within it.
void propose(DocumentContext& ctx) {
    ctx.annofat = base::StrZero(masters::workingDate().year(), 4);
    ctx.num_fat = nextOfYear(ctx.annofat);
}

// A number typed past every key on file becomes the year's next one.
void beforeAppend(DocumentContext& ctx) {
    if (!ui::GSelect("Q_BOLLE")) return;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    // A soft seek stops at the first key not below the one wanted, so end of file means nothing on
    // file is equal or higher. With "000041" as the last number of the latest year, a typed
    // "000099" becomes "000042". A high number in an earlier year stays as typed, because the seek
    // stops on a later year's record.
    w.seek(Value(ctx.key()), true);
    if (w.eof()) ctx.num_fat = nextOfYear(ctx.annofat);
}

void fillNew(DocumentContext& ctx, table::WorkArea& w) {
    const base::Date today = masters::workingDate();
    const int year = static_cast<int>(base::Val(ctx.annofat));
    // The date must fall in the document's year: with a working date in March 2025, a document of
    // 2024 gets 31 December 2024.
    w.fieldPut("DAT_BOL", Value(year == today.year() ? today : base::Date::fromYmd(year, 12, 31)));
    w.fieldPut("TIPO", Value(std::string("C")));
    w.fieldPut("SPESE", Value(std::string("N")));
    // Without stock posting the warehouse is two blanks, and headerFields offers no field to
    // change it.
    w.fieldPut("NMAG", Value(ctx.company.postsStock() ? ctx.company.nmag : std::string("  ")));
}

// Builds the header fields in order. A kind or check is attached right after its field is placed,
// so inserting a field between the two would give the rule to the wrong one.
void headerFields(DocumentContext& ctx, get::GetList& list) {
    HeaderLayout h(transportProfile(), list);
    // The rules keep a pointer to the list, not a copy, so they also redisplay fields added after
    // them. Both the list and ctx must outlive the fields, and the rule keys must be string
    // literals, since only their pointer is captured.
    const get::GetList* fields = &list;
    auto rule = [&ctx, fields](const char* key) {
        return [&ctx, fields, key](get::Get&) { return pr42_T_valid(ctx, key, fields); };
    };
    // May be null when the header table is not open; the uses of w below test for that.
    table::WorkArea* w = table::area("Q_BOLLE");
    h.at(1, c, "Anno,Numero", "ANNOBOL", "", true);
    h.kind("false");
    h.next(4, "NUM_BOL");
    h.kind("false");
    h.at(1, 40, "Data", "DAT_BOL", "@K");
    h.kind("date", rule("data"));
    if (w && !base::Trim(w->fieldGet("ORD_OP").text()).empty()) {
        h.at(1, 70, "Importato da..", "ORD_OP");
        h.kind("false");
    }
    if (ctx.company.postsStock()) {
        h.at(1, 96, "Magazzino", "NMAG", "@K!");
        h.kind("...");
    }
    // The party is a customer or a supplier; any other kind names nobody.
    h.at(4, c, "Codice Cliente", "TIPO", "@K!").postBlock = [](get::Get& g) {
        const Value v = g.varGet();
        // A value that is not text counts as an empty kind and is refused like a blank one.
        const std::string tipo = v.isText() ? v.text() : std::string();
        if (tipo == "C" || tipo == "F") return true;
        ui::Msg("Codice Cliente", "Tipo \"" + base::Trim(tipo) + "\" non ammesso:;indicare C (cliente) o F (fornitore).",
                "K", "!");
        return false;
    };
    h.next(2, "CODICE", "@K!");
    h.kind("...", rule("cli"));
    h.next(4, "RAG_SOC", "@K");
    h.at(4, c + 63, "Valuta", "COD_VAL", "@K!");
    h.kind("...", rule("val"));
    h.at(4, c + 78, "Agente", "COD_AGE", "@K!");
    h.kind("...");
    // Not a field of the header: the answer for the open document, read from
    // its destination.
    ctx.alt_dest = w ? alternativeDestination(*w) : std::string(" ");
    // The field edits ctx.alt_dest through these two blocks, so typing here writes nothing to the
    // table. It is the "dest" rule that copies a chosen destination into the header.
    h.at(4, c + 97, "Destinaz. Alt.",
         get::VarBlock{[&ctx] { return Value(ctx.alt_dest); },
                       [&ctx](const Value& v) { ctx.alt_dest = v.isText() ? v.text() : std::string(" "); }},
         "ALT_DEST", "@!");
    h.kind("list", rule("dest"));
    h.at(6, c, "Destinazione", "DESTINA", h.filled("DESTINA", 'X'));
    h.at(6, c + 47, "Presso", "DESPRES", "@K");
    h.at(8, c, "Indirizzo", "DESINDI", h.filled("DESINDI", 'X'));
    h.at(8, c + 47, "Localita'", "DESLOCA", h.filled("DESLOCA", 'X'));
    h.next(2, "DESPROV", "@K!");
    h.at(8, c + 90, "Porto", "RESA", h.filled("RESA", '!'));
    h.at(10, c, "Vettore: tipo", "TRASPOR", h.filled("TRASPOR", '!'));
    h.kind("list", [](get::Get&) { return ui::CmdList({"DESTIN. ", "MITTENTE", "VETTORE "}); });
    h.at(10, c + 9, "Cod.", "COD_VET", "@K!");
    h.kind("...", rule("vet"));
    h.next(3, "VETTORE", h.filled("VETTORE", 'X'));
    h.at(10, c + 73, "Causale", "COD_VEN", "@K!");
    h.kind("...", rule("cau"));
    // Must stay directly after COD_VEN is placed: list.back() would be CAUSALE once the next field
    // is added.
    masters::tellWhenNotOnFile(*list.back(), "Causale", "Q_CAUVEN");
    h.next(3, "CAUSALE", h.filled("CAUSALE", 'X'));
    h.at(12, c, "Aspetto esteriore", "ASPETTO", h.filled("ASPETTO", '!'));
    // The rest of this row is positioned from h.end(), read again for each field, so the order of
    // these calls matters.
    h.at(12, h.end() + 8, "N.Colli", "NCOLLI", "@K 999");
    h.at(12, h.end() + 12, "Peso lordo", "PESO", "@K 99999.99");
    h.at(12, h.end() + 12, "Peso Netto", "PESO2", "@K 99999.99");
    h.at(12, h.end() + 8, "Spese", "SPESE", "!");
    h.kind("list", rule("spe"));
}

const documents::ScreenKind& transportScreen() {
    // Built once by the lambda and shared by pr42 and transportScreenKind, so the running screen
    // and the recovery of interrupted saves use the same definition.
    static const documents::ScreenKind kind = [] {
        documents::ScreenKind k;
        k.profile = &transportProfile();
        k.title = "Documento di Trasporto";
        k.helpKey = "pr42";
        k.info = "Inserimento Documento di Trasporto";
        k.keyLabelEnd = c;
        k.importColumn = 48;
        k.logName = "D.D.T. : ";
        k.deleteLog = "Cancellazione BOLLA n. ";
        k.noun = "il documento";
        k.rowsBrowse = "pr42_righe";
        k.browseTop = 14;
        k.printProgram = "pr44xe";
        // Ten characters each, padded with blanks; importInto compares the whole padded text, so a
        // change here must be repeated there.
        k.sources = {"          ", "ORDINE    ", "PREV./PROF"};
        k.yearName = "annobol";
        k.numberName = "num_bol";
        k.propose = propose;
        // "1991" is refused and "1992" accepted; a blank year counts as 0 and is refused.
        k.yearValid = [](DocumentContext& ctx) { return base::Val(ctx.annofat) >= 1992; };
        k.importWhen = pr42_imp_when;
        k.beforeAppend = beforeAppend;
        k.fillNew = fillNew;
        k.importInto = [](DocumentContext& ctx) {
            // Set before the wizard starts, because it receives the same ctx. Any source other
            // than the order one leaves it false.
            ctx.IsOrdine = ctx.ord_op == "ORDINE    ";
            pr42_importaz(ctx);
        };
        k.fulfil = [](DocumentContext& ctx, bool apply) { return pr42_ord(ctx, apply); };
        k.headerFields = headerFields;
        // The order matters: "cli" may bring in the customer's currency code, "val" then sets
        // ctx.cambio from the header, and only after that are the totals drawn. No list is passed,
        // so no fields are redisplayed, and the rules' answers are ignored.
        k.beforeRead = [](DocumentContext& ctx, get::GetList&) {
            pr42_T_valid(ctx, "cli");
            pr42_T_valid(ctx, "val");
            pr42_tot(ctx);
        };
        k.bindings = {{event::K_F4, "prcomm_F4CliArt"}, {event::K_F6, "prcomm_R_F6"}, {event::K_CTRL_F6, "prcomm_R_CTRLF6"}};
        k.deleteOrder = {"Q_RIBOLL"};
        k.post = [](DocumentContext& ctx, const documents::Leaving& l) {
            return documents::postOnLeave({&transportProfile(), {}, {}, {}}, ctx, l);
        };
        return k;
    }();
    return kind;
}

} // namespace

const documents::ScreenKind& transportScreenKind() { return transportScreen(); }

bool pr42() {
    // Lives for the whole run of the screen, as the header rules and blocks hold references to it.
    documents::DocumentContext ctx;
    ctx.fbflg = true;
    return documents::runDocumentScreen(transportScreen(), ctx);
}

} // namespace sales
