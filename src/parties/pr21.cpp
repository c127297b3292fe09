// The customer and supplier form.
#include <string>

#include "masters/field_checks.hpp"
#include "masters/master_table.hpp"
#include "parties/finecli.hpp"
#include "parties/layout.hpp"
#include "parties/party.hpp"
#include "parties/programs.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/field_domains.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "shell/my_error.hpp"
#include "masters/new_code.hpp"

namespace parties {
namespace {

using base::Value;

// The record on the edit page (0 for a new party), for the duplicate check.
std::uint32_t editing = 0;

// As wide as the code field, so that type and code joined make a key of fixed length.
const std::string kBlankCode(kCodeWidth, ' ');

bool customerOrSupplier(const std::string& t) { return t == "C" || t == "F"; }

// The type of the key: blank (the key starts again), "C" or "F". A ledger
// account or any other letter is refused here.
bool typeCheck(get::Get& g) {
    // A value that is not text counts as blank and passes.
    const std::string t = base::Trim(g.varGet().isText() ? g.varGet().text() : std::string());
    if (t.empty() || customerOrSupplier(t)) return true;
    ui::Msg("Tipo non valido", "Il tipo " + t + " non e' un cliente o un fornitore.;"
                               "Indicare C (clienti) o F (fornitori);i conti si gestiscono nel Piano dei Conti.",
            "K", "!");
    return false;
}

// The key is read in two steps, each with its own list: first the type with its check, then the
// code, with the type shown again but not checked. A pick on the second step can thus change tipo
// unchecked, which is why pr21 tests the type once more.
int readKeyStep(bool second) {
    get::GetList list;
    Layout page(list);
    page.label(1, 18, "Tipo (Cli/For)", true);
    get::Get& type = page.field("tipo", "!");
    if (second) {
        page.kind("false", {});
        page.label(1, 28, "Codice", true);
        page.field("codice", "@!");
        page.kind("...");
    } else {
        type.postBlock = typeCheck;
    }
    ui::PBUTT("ok");
    ui::PBUTT("esci");
    ui::PBUTT("stampa");
    if (second) ui::PBUTT("match");
    ui::Getframe(list);
    ui::READMODAL(list);
    return lastKey();
}

// The edit page, built anew on each pass over the variables.
void buildEditPage(get::GetList& list, bool view) {
    // The order of the calls matters: labelAfter and fieldAfter count from the field placed just
    // before, so moving or inserting a field shifts what follows it on the row.
    Layout p(list);
    p.label(1, 18, "Tipo (Cli/For)", true);
    p.field("tipo");
    p.kind("false", {});
    p.label(1, 28, "Codice", true);
    p.field("codice");
    p.kind("false", {});
    p.label(4, 18, "Ragione Sociale").field("rag_soc", "@!");
    p.label(4, 63, "presso").field("presso", "@!");
    p.label(5, 18, "Indirizzo").field("indiriz", "@!");
    p.label(6, 18, "Localita'").field("localit", "@!");
    p.labelAfter(6, 4, "Pr.").field("provinc", "@!");
    p.label(8, 18, "Telefono").field("telefon", "@!");
    p.labelAfter(8, 7, "Mobile").field("telefo1", "@!");
    p.label(10, 18, "Email").field("http");
    p.labelAfter(10, 6, "Fax").field("fax", "@!");
    p.label(12, 18, "Interlocutore").field("interlo", "@!");
    // The same check serves both tax code fields; CodFisc2 finds out which one it is on from the
    // active field's name.
    p.label(14, 18, "Partita IVA").field("cod_fis", "@!").postBlock = [](get::Get&) { return CodFisc2(); };
    p.labelAfter(14, 14, "Codice Fiscale").field("cod_fix", "@!").postBlock = [](get::Get&) { return CodFisc2(); };
    p.label(16, 18, "Sconti").field("sconto", "@K 999.99").postBlock = masters::percentCheck();
    p.labelAfter(16, 3, "+").field("sconto1", "@K 999.99").postBlock = masters::percentCheck();
    p.labelAfter(16, 3, "+").field("sconto2", "@K 999.99").postBlock = masters::percentCheck();
    // Three rows of the same make: code field, picker and description.
    const struct { int row; const char* label; const char* var; const char* descr; } described[] = {
        {18, "Codice Iva", "cod_iva", "DES_IVA"},
        {19, "Codice Pagamento", "cod_pag", "DES_PAG"},
        {20, "Codice Agente", "cod_age", "DES_AGE"},
    };
    for (const auto& d : described) {
        p.label(d.row, 18, d.label).field(d.var, "@!");
        p.kind("...");
        ui::Descriz(list, d.descr, 35, false, true);
    }
    p.label(22, 18, "Banca Appoggio").field("cod_ccp");
    // pr21_ccp copies the bank's name and codes into the fields placed next, but only while banca
    // is blank, so details typed by hand are kept.
    p.kind("...", [](get::Get&) { return pr21_ccp(); });
    p.fieldAfter(22, 4, "banca", "@!");
    p.label(24, 18, "ABI,CAB,CIN,IBAN").field("abi");
    for (const char* v : {"cab", "cin", "iban"}) p.fieldAfter(24, 2, v);
    p.label(26, 18, "Categ. Statistica").field("catst1");
    p.fieldAfter(26, 2, "catst2");
    p.labelAfter(26, 8, "Valuta").field("cod_val");
    p.kind("...");
    p.label(28, 18, "Destinazione").field("destina", "@!");
    p.label(28, 63, "presso").field("despres", "@!");
    p.label(29, 18, "Dest. Indirizzo").field("desindi", "@!");
    p.label(30, 18, "Dest. Local.Prov.").field("desloca", "@!");
    p.labelAfter(30, 4, "Pr.").field("desprov", "@!");
    p.label(32, 18, "Vettore").field("cod_vet");
    // As for the bank: the carrier's texts are filled in only while vettore is blank.
    p.kind("...", [](get::Get&) { return pr21_vett(); });
    p.fieldAfter(32, 4, "vettore", "@!");
    p.label(34, 18, "Resa").field("resa", "@!");
    p.labelAfter(34, 20, "Natura Conto A/P/R/C").field("bilanc", "!").postBlock = oneOf(" APRC");
    p.labelAfter(34, 16, "Codice Conto").field("codicep");
    p.kind("...");
    // Shows the account the variable holds now; the check set on the next line passes this text on
    // together with the code as it then stands. The "P" makes both look among ledger accounts
    // only.
    window::StaticText* oDesPP = ui::Descriz_cli(Value("P" + var("codicep")));
    // list.back() is the codicep field, so this must stay ahead of the next field placed.
    list.back()->postBlock = [oDesPP](get::Get&) { return ui::partyValid(Value("P" + var("codicep")), oDesPP); };
    p.label(36, 18, "Esenzioni (S/N)").field("ese", "!");
    p.kind("list", [](get::Get&) { return pr21_es(); });
    // When the notes are closed with a key other than Esc, pr21_not ends this page's read as well,
    // and editParty acts on that key.
    p.labelAfter(36, 20, "Note Cliente (S/N)").field("note", "!").postBlock = [](get::Get&) { return pr21_not(); };
    // Comes after the last field, since it is given the list as it stands.
    ui::checkDomains(list, "Q_CLIENT");
    if (!view) ui::PBUTT("ok");
    ui::PBUTT("esci");
    if (!view) ui::PBUTT("canc");
    ui::PBUTT("match");
}

// Again keeps the user on the page with the variables as typed; Done leaves it.
enum class EditEnd { Done, Again };

// A new party is stored whole under the file lock, after its key is sought
// again: a party another workstation has created meanwhile is told and not
// doubled.
EditEnd save(table::WorkArea& w, bool trovato, std::uint32_t rec) {
    const std::string tipo = var("tipo"), codice = var("codice");
    table::select(kTable);
    if (!trovato) {
        masters::OpenRecord r;
        r.code = codice;
        r.record.tag = kByTypeCode;
        r.record.key = Value(tipo + codice);
        r.record.fill = [&](table::WorkArea&) { writeParty(tipo, codice); };
        // Any result but New means that nothing was stored for this party, so the page is shown
        // again. The fill function refers to the local tipo and codice and may be used only during
        // this call.
        if (masters::createRecord(r) != ui::Appended::New) return EditEnd::Again;
        w.unlock();
        // Called only once the record is written and its lock released.
        masters::settleNewCodes();
        return EditEnd::Done;
    }
    // Goes back to the record that was loaded, wherever the page's lookups left the table, so the
    // write cannot land on another party.
    w.goTo(rec);
    if (!ui::NetFunz("RLOCK")) return EditEnd::Again;
    writeParty(tipo, codice);
    w.unlock();
    return EditEnd::Done;
}

// The question comes first and the scan of the other tables second, so a refusal by the user costs
// no scan. The record is locked only after both, and a failure at any step returns to the page
// with the party still there.
EditEnd deleteParty(table::WorkArea& w, std::uint32_t rec) {
    if (ui::Msg("Cancello", "Confermi cancellazione?", "SN", "!", 2) != "S") return EditEnd::Again;
    const std::string tipo = var("tipo"), codice = var("codice");
    // rec is passed so that the party's own record does not count as a use of it.
    if (!mayDelete(tipo, codice, rec)) return EditEnd::Again;
    table::select(kTable);
    w.goTo(rec);
    if (!ui::NetFunz("RLOCK")) return EditEnd::Again;
    w.deleteRecord();
    w.unlock();
    return EditEnd::Done;
}

// The edit phase of one party, until it is saved, deleted or left.
void editParty(table::WorkArea& w, bool trovato, std::uint32_t rec) {
    const bool view = ui::sysLiv() >= 3;
    // Lets CodFisc2 skip the party's own record. With 0, as for a new party, it compares every
    // record it reads.
    editing = trovato ? rec : 0;
    for (;;) {
        // The key is taken before the read and put back after it, because a lookup on the page may
        // leave another party's type and code in these variables, and save and deleteParty take
        // the key from them.
        const Value oldtipo = *macro::findVariable("tipo"), oldCodice = *macro::findVariable("codice");
        macro::assignVariable("oldtipo", oldtipo);
        macro::assignVariable("oldCodice", oldCodice);
        // Each pass builds the page again, so the controls of the pass before must go first.
        if (window::Form* f = ui::currentForm()) f->destroyChildren();
        get::GetList list;
        buildEditPage(list, view);
        ui::Getframe(list);
        int tasto = 0;
        if (view) {
            tasto = ui::GRead(list, -1);
        } else {
            ui::READMODAL(list);
            tasto = lastKey();
            // The read ran past its last field right after a sub-form was left
            // with Esc: that Esc was the sub-form's, not the page's.
            bool escaped = false;
            // An Esc pressed on the page itself leaves a field with GE_ESCAPE; without one the key
            // is turned into Enter, which matches no branch below, and the page is shown again.
            for (const get::GetPtr& g : list) escaped = escaped || g->exitState == get::GE_ESCAPE;
            if (tasto == event::K_ESC && !escaped) tasto = event::K_ENTER;
        }
        macro::assignVariable("tasto", tasto);
        macro::assignVariable("tipo", oldtipo);
        macro::assignVariable("codice", oldCodice);
        table::select(kTable);
        // A view ends after a single read, ahead of the branches that save or delete.
        if (view) break;
        if (tasto == event::K_PGDN) {
            // The loop ends only when the save reports success; otherwise the page comes back with
            // what was typed.
            if (shell::savedOnDisk([&] { return save(w, trovato, rec) == EditEnd::Done; })) break;
        } else if (tasto == event::K_ESC) {
            break;
        } else if (tasto == event::K_PGUP && trovato) {
            // Reached only for a stored party, as a new one has no record to delete.
            if (deleteParty(w, rec) == EditEnd::Done) break;
        }
    }
    table::select(kTable);
    // Every way out of the loop passes here, which releases the lock pr21 took on an existing
    // party before loading it.
    w.unlock();
    editing = 0;
    puli21();
}

} // namespace

void puli21() { ui::Puli("UP_DN"); }

// Warns about another party with the same tax code but accepts the value all the same: every path
// returns true. A blank value is not looked up.
bool CodFisc2() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const Value v = g->varGet();
    const std::string value = v.isText() ? v.text() : std::string();
    if (base::Trim(value).empty()) return true;
    // Any active field other than COD_FIX is compared with COD_FIS.
    const std::string field = base::Upper(g->name()) == "COD_FIX" ? "COD_FIX" : "COD_FIS";
    table::WorkArea* w = table::area(kTable);
    if (!w) return true;
    std::string holder;
    {
        // Puts the table's position and the caller's area back at the end of this block, before
        // the message is shown, so the check does not disturb the party being edited.
        table::KeepArea keep;
        keep.position(*w);
        w->setOrder(kByTypeCode);
        // Reads in type and code order up to the first match, so a customer is named ahead of a
        // supplier with the same tax code.
        for (w->goTop(); !w->eof(); w->skip(1)) {
            if (editing != 0 && w->recNo() == editing) continue;
            if (w->fieldGet(field).text() != value) continue;
            holder = w->fieldGet("TIPO").text() + "-" + w->fieldGet("CODICE").text() + " " +
                     w->fieldGet("RAG_SOC").text();
            break;
        }
    }
    if (!holder.empty())
        ui::Msg("Codice Doppio", "Il codice " + base::Trim(value) + " e' gia' associato al cliente;" + holder, "K", "!");
    return true;
}

// Each pass reads the key, seeks it and hands over to editParty, for a new party or for the one
// found and locked; then the key is asked again. Esc on either key step ends the program.
bool pr21() {
    macro::RunningProgram running("pr21");
    macro::PrivateScope scope;
    scope.declare("tasto", 0);
    scope.declare("trovato", false);
    scope.declare("tipo", std::string(" "));
    scope.declare("codice", kBlankCode);
    scope.declare("oldtipo", std::string(" "));
    scope.declare("oldCodice", kBlankCode);
    declareNewParty(scope);
    // editParty sets editing to 0 when it ends. Should this form be run from within another edit,
    // the outer value is needed again for its duplicate check, so it is kept here and put back on
    // leaving.
    const std::uint32_t outerEditing = editing;
    ui::GForm("Anagrafica Clienti/Fornitori", 41, 103, "L");
    ui::GInfo("pr21", "Anagrafica Clienti/Fornitori");
    if (!ui::GSelect(kTable)) {
        ui::GForm();
        return false;
    }
    table::WorkArea& w = *table::current();
    w.setOrder(kByTypeCode);
    for (;;) {
        // Cleared on each pass, so the key of the last party is not proposed again.
        macro::assignVariable("tipo", std::string(" "));
        macro::assignVariable("codice", kBlankCode);
        macro::assignVariable("tasto", 0);
        int tasto = 0;
        {
            // F4 and F9 are bound for the two key steps only: the block ends before editParty, and
            // the breaks inside it release them too.
            event::ScopedBinding f4(event::hotKeys(), event::K_F4, action([] { finecli(); }));
            event::ScopedBinding f9(event::hotKeys(), event::K_F9, action([] { stampa21(); }));
            puli21();
            tasto = readKeyStep(false);
            puli21();
            if (tasto == event::K_ESC) break;
            tasto = readKeyStep(true);
            puli21();
        }
        macro::assignVariable("tasto", tasto);
        if (tasto == event::K_ESC) break;
        const std::string tipo = var("tipo"), codice = var("codice");
        // An incomplete key starts over; past this point both parts are filled.
        if (base::Trim(tipo).empty() || base::Trim(codice).empty()) continue;
        // A ledger account picked in the list on the code step is refused too.
        if (!customerOrSupplier(tipo)) {
            ui::Msg("Tipo non valido", "Il tipo " + tipo + " non e' un cliente o un fornitore.", "K", "!");
            continue;
        }
        table::select(kTable);
        w.setOrder(kByTypeCode);
        // An exact search on the joined key, such as "C00012   "; a near match does not count as
        // found.
        bool trovato = w.seek(Value(tipo + codice), false);
        if (trovato) {
            // The lock is taken before the fields are loaded and held during the edit, so two
            // workstations cannot change the same party at once. When it is refused, the key is
            // asked again.
            if (!ui::NetFunz("RLOCK")) {
                w.unlock();
                continue;
            }
            // A new party a workstation left unsettled is taken back under
            // the lock: the code is new again.
            if (masters::newCodeLookedAgain(w)) {
                w.unlock();
                trovato = false;
            }
        }
        // Tested anew, not as an else, because the block above may just have turned a found party
        // into a new one.
        if (!trovato) {
            ui::tipo(2);
            declareNewParty(scope);
            macro::assignVariable("trovato", false);
            editParty(w, false, 0);
            continue;
        }
        ui::tipo(1);
        // Loaded under the lock, so the page starts from the values as stored now.
        loadParty();
        macro::assignVariable("trovato", true);
        editParty(w, true, w.recNo());
    }
    editing = outerEditing;
    ui::GForm();
    return true;
}

} // namespace parties
