/*
 * Edits one row of the open packing list. pack_Ued duplicates or deletes a row after a question,
 * or opens a form: a new row is appended first, then passes through the kind and code screens,
 * which copy data from a master table, and joins an edited row at the detail screen. The screens
 * write straight into the row table, so an abandoned new row has to be deleted again. Helpers that
 * visit a master leave it selected, which is why rowTable is called again before row work. The row
 * stays locked until the form's work ends, when packaging has been spread and the disposition
 * claimed.
 */
#include "customers/kesmo/packing/pack_ued.hpp"

#include "customers/kesmo/haberdashery/comp_dett.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/packing/packing_list.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace kesmo::packing {

using base::Value;

namespace {

constexpr const char* kTitle = "Riga PackList";
// Colour of the detail fields that are closed because the row already has a description.
constexpr const char* kLocked = "R+/W*";

// Reselects the row table on each call, since the master lookups change the current area.
table::WorkArea& rowTable() {
    ui::GSelect(kRows);
    return *table::current();
}

// The open list: season and number of the current header.
std::string listKey() {
    // Callers cut this by position: the season in the first 3 characters, the number in the 5 from
    // position 4.
    const table::WorkArea* h = table::area(kHeaders);
    return h ? fieldText(*h, "STAG") + fieldText(*h, "MOV_NUM") : std::string();
}

// The key of tag COLLO of a parcel of the open list.
std::string parcelKey(int parcel) { return listKey() + base::Str(parcel, 3, 0); }

std::string variable(const char* name) {
    const Value v = macro::variable(name);
    return v.isText() ? v.text() : std::string();
}

// The label at (row, col) and a field on the private variable `name` below it.
get::Get& below(get::GetList& list, double row, double col, const char* label, const char* name,
                const std::string& picture = "@K!") {
    // The private variable must already be declared, since the field is bound to it by name.
    ui::GSay(row, col, Value(std::string(label)));
    return get::addGetAtCursor(list, get::varByName(name), std::string("m->") + name, picture);
}

// Call it right after adding the field that it is to close.
void readOnly(get::GetList& list) { ui::GetSet("false", list, {}, false); }

// Category, weight, cost and price of a master all given.
bool complete(const table::WorkArea& m, const char* category) {
    // A zero weight, cost or price counts as not given.
    return !base::Trim(fieldText(m, category)).empty() && fieldNumber(m, "PESO") != 0 &&
           fieldNumber(m, "COSTO") != 0 && fieldNumber(m, "PREZZO") != 0;
}

// The details of the master found in `alias`, completed by the user when
// they are not; false (told) when they stay incomplete.
bool completeDetails(const char* alias, const char* category, const std::string& title, const std::string& code) {
    ui::GSelect(alias);
    table::WorkArea& m = *table::current();
    if (complete(m, category)) return true;
    // The master is locked before the user may complete it; when the lock fails, comp_dett is not
    // called and the object is refused with the same message.
    const bool ok = ui::NetFunz("RLOCK") && haberdashery::comp_dett(title, code);
    // comp_dett may leave another area selected, so the master is selected again before its lock
    // is released, on success and failure alike.
    ui::GSelect(alias);
    m.unlock();
    if (!ok) ui::Msg(kTitle, "Dati incompleti.; Oggetto non importabile.", "K", "X");
    return ok;
}

// Fills the new row from the master current in `alias`.
void fill(const char* alias, const std::string& cod, const char* unit, const char* category) {
    // Copies values, so later changes to the master do not reach the row. Unit and category are
    // passed by field name because the masters differ: UM or UNIMIS, CONTROVEN or CODICEP. The
    // description is cut to 30 characters, cost and price are rounded to 2 decimals, and the
    // weight is taken as it is.
    const table::WorkArea& m = *table::area(alias);
    table::WorkArea& row = rowTable();
    row.fieldPut("COD", Value(cod));
    row.fieldPut("DESCRIZ", Value(base::Left(fieldText(m, "DESCRIZ"), 30)));
    row.fieldPut("UM", Value(fieldText(m, unit)));
    row.fieldPut("CONTROVEN", Value(fieldText(m, category)));
    row.fieldPut("PESO_UN", Value(fieldNumber(m, "PESO")));
    row.fieldPut("COSTO_UN", Value(base::Round(fieldNumber(m, "COSTO"), 2)));
    row.fieldPut("PREZZO_UN", Value(base::Round(fieldNumber(m, "PREZZO"), 2)));
}

// A code of a season-bound master found within the season.
bool found(const char* alias, const std::string& key) {
    // Leaves `alias` selected and placed on the record found, which fill and completeDetails then
    // read.
    ui::GSelect(alias);
    return table::current()->seekIn(1, Value(haberdashery::season() + key), false);
}

// The constant false lets a check tell the user and give up in one return statement.
bool missing(const char* text) {
    ui::Msg(kTitle, text, "K", "X");
    return false;
}

// The kind screen; false when the new row is abandoned.
bool kindScreen() {
    ui::Puli("UP_DN_NEW");
    get::GetList list;
    ui::GSay(0, 2, Value(std::string("Tipo")));
    // The field writes T_COD in the appended row itself, so the kind is read back from the table
    // after the screen.
    get::addGetAtCursor(list, get::fieldVar(kRows, "T_COD"), "T_COD", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(kindChoices()); });
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    if (isEsc(ui::GRead(list, 0))) return false;
    const std::string kind = fieldText(rowTable(), "T_COD");
    // Compares the first letter alone; a blank or unlisted kind returns false, and pack_Ued then
    // deletes the row.
    for (const std::string& k : kindChoices())
        if (!kind.empty() && kind[0] != ' ' && k[0] == kind[0]) return true;
    return false;
}

// The code screen and the master checks; false when the new row is abandoned.
bool codeScreen() {
    const std::string kind = fieldText(rowTable(), "T_COD");
    macro::PrivateScope scope;
    // The blanks give each field its typing width, and all six exist whichever kind is edited.
    for (const auto& [name, width] : {std::pair<const char*, int>{"tes_cod", 4}, {"col_cod", 2}, {"comp_cod", 10},
                                      {"abbin", 6}, {"cod_art", 20}, {"oggetto", 20}})
        scope.declare(name, Value(std::string(static_cast<std::size_t>(width), ' ')));
    ui::Puli("UP_DN_NEW");
    get::GetList list;
    ui::GSay(0, 2, Value(std::string("Tipo")));
    get::addGetAtCursor(list, get::fieldVar(kRows, "T_COD"), "T_COD", "!");
    readOnly(list);
    const char k = kind.empty() ? ' ' : kind[0];
    if (k == 'A') {
        below(list, 0, 6, "Art.", "tes_cod");
        ui::GetSet("...", list);
        below(list, 0, 13, "Col.", "col_cod");
    } else if (k == 'C') {
        below(list, 0, 6, "Comp", "comp_cod");
        ui::GetSet("...", list);
        below(list, 0, 19, "Abbin.", "abbin");
    } else if (k == 'P') {
        below(list, 0, 6, "Articolo", "cod_art");
        ui::GetSet("...", list);
    } else if (k == 'V') {
        below(list, 0, 6, "Oggetto", "oggetto");
    }
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    int key;
    if (k == 'P') {
        // F4 runs FineArt2 during this read; the binding ends with the block.
        event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
            return runProgram("FineArt2");
        });
        key = ui::GRead(list, 0);
    } else {
        key = ui::GRead(list, 0);
    }
    if (isEsc(key)) return false;
    switch (k) {
    case 'A': {
        const std::string fabric = base::Padr(variable("tes_cod"), 4), colour = base::Padr(variable("col_cod"), 2);
        // The second lookup selects KS_TAB_C, but KS_TES keeps its record, so the fabric code can
        // still be read by alias. Fabric "AB12" with colour "03" is stored as "AB12-03".
        if (!found("KS_TES", fabric)) return missing("Tessuto INESISTENTE.");
        if (!found("KS_TAB_C", fabric + colour)) return missing("COLORE Tessuto INESISTENTE.");
        const std::string code = fieldText(*table::area("KS_TES"), "COD");
        if (!completeDetails("KS_TES", "CONTROVEN", "Tessuto", code)) return false;
        fill("KS_TES", fabric + "-" + colour, "UM", "CONTROVEN");
        break;
    }
    case 'C': {
        const std::string comp = base::Padr(variable("comp_cod"), 10);
        if (!found("KS_COMP", comp)) return missing("Componente INESISTENTE.");
        if (!completeDetails("KS_COMP", "CONTROVEN", "Componente", fieldText(*table::area("KS_COMP"), "COD")))
            return false;
        // Component 10, match 6 and the " ---" ending make 20 characters; the blanks added by Padr
        // keep each part in its place.
        fill("KS_COMP", comp + base::Padr(variable("abbin"), 6) + " ---", "UM", "CONTROVEN");
        break;
    }
    case 'P': {
        const std::string art = base::Padr(variable("cod_art"), 20);
        ui::GSelect("Q_ARTICO");
        // This key has no season in front, so found cannot be used here.
        if (!table::current()->seekIn(1, Value(art), false)) return missing("Accessorio/Capo INESISTENTE.");
        if (!completeDetails("Q_ARTICO", "CODICEP", "Accessorio", fieldText(*table::current(), "COD_ART")))
            return false;
        fill("Q_ARTICO", art, "UNIMIS", "CODICEP");
        break;
    }
    // No master is read, so the description stays blank and detailScreen leaves the detail fields
    // open.
    case 'V': rowTable().fieldPut("COD", Value(variable("oggetto"))); break;
    default: return false;
    }
    // The lookups may have left a master selected; the screens that follow need the row table.
    rowTable();
    return true;
}

// A disposition typed into a row: refused while another list of the
// season holds it.
bool dispositionFree(get::Get& g) {
    const Value v = g.varGet();
    const std::string disp = v.isText() ? v.text() : std::string();
    const std::string key = listKey();
    // The own number is passed so that another list can be told from this one. This check covers
    // the moment of typing; claim repeats it after the screen.
    if (const auto other = listHolding(base::Left(key, 3), disp, base::Substr(key, 4, 5))) {
        ui::Msg(kTitle, heldText(*other), "K", "X");
        // Back to the start of the field, to be typed again (a full field
        // would otherwise be left and refused once more).
        g.home();
        return false;
    }
    return true;
}

// The detail screen of the locked row; the key that ended its read.
int detailScreen(const std::string& cAction) {
    ui::Puli("UP_DN_" + cAction);
    window::Form& f = *ui::currentForm();
    table::WorkArea& row = rowTable();
    // Decided once before the read: a row filled from a master has its details closed, while a
    // description typed now closes them the next time the row is opened.
    const bool locked = !base::Trim(fieldText(row, "DESCRIZ")).empty();
    get::GetList list;
    // Adds a field on the row and returns it, so the caller can attach a post-block. `details`
    // marks the fields closed when the row is locked; quantities, parcel and packaging pass false
    // and stay open.
    const auto field = [&](const char* name, const std::string& picture, bool details) -> get::Get& {
        get::Get& g = get::addGetAtCursor(list, get::fieldVar(kRows, name), name, picture);
        if (details && locked) {
            readOnly(list);
            g.colorSet = kLocked;
        }
        return g;
    };
    ui::GSay(0, 2, Value(std::string("Codice")));
    field("COD", "", false);
    readOnly(list);
    ui::GSay(0, 24, Value(std::string("Descrizione")));
    field("DESCRIZ", "", true);
    const double middle = f.MaxCol() / 2.0;
    const ui::SayStyle heading{.clr = 2, .justy = 0, .sfont = std::string("Lucida Console")};
    ui::GSay(4, middle, Value(std::string("Dettagli e dati contabili:")), heading);
    const double right = f.MaxCol() - 12;
    ui::labelTo(6, 20, "Rif. Disposizione");
    field("DISP", "@K", true).postBlock = dispositionFree;
    ui::labelTo(8, 20, "Categoria stat.");
    field("CONTROVEN", "@K", true);
    ui::labelTo(10, 20, "Unita' di misura");
    field("UM", "@K!", true);
    ui::labelTo(6, right, "Peso unitario Kg");
    field("PESO_UN", "@K 9999.999", true);
    ui::labelTo(8, right, "Costo unitario");
    field("COSTO_UN", "@K 99999.99", true);
    ui::labelTo(10, right, "Prezzo unitario");
    field("PREZZO_UN", "@K 99999.99", true);
    ui::Ubarra(12, 1, 12, f.MaxCol() - 1);
    ui::GSay(13, middle, Value(std::string("Dati di carico:")), heading);
    ui::labelTo(15, 20, "Quantita' calcolata");
    field("QTA_CALC", "@K 99999.99", false);
    ui::labelTo(17, 20, "Quantita' consegnata");
    field("QTA_CONS", "@K 99999.99", false);
    ui::labelTo(15, f.MaxCol() - 9, "ID collo");
    field("COLLO", "@K 999", false);
    // Pack_UEd_v proposes the packaging that goes with the parcel entered.
    ui::GetSet("spin", list, [](get::Get&) { return Pack_UEd_v(); });
    ui::labelTo(17, f.MaxCol() - 21, "Aspetto");
    field("ASPETTO", "@K!", false);
    const std::vector<std::string> names = packagingNames();
    ui::GetSet("list", list, [names](get::Get&) { return ui::CmdList(names); });
    ui::GSay(19, f.MaxCol() - 2, Value(std::string("Variando l'aspetto, variera' per ogni riga dello stesso collo")),
             {.justy = 1});
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    return ui::GRead(list, 1);
}

// The packaging of the edited row given to every row of its parcel.
void spreadPackaging() {
    table::WorkArea& row = rowTable();
    const int parcel = static_cast<int>(fieldNumber(row, "COLLO"));
    // Parcel 0 means not assigned, so there is nothing to share. Several rows are written, hence
    // the file lock; without it the other rows keep their packaging. pack_Ued releases it at the
    // end.
    if (parcel <= 0 || !ui::NetFunz("FLOCK")) return;
    const Value packaging = row.fieldGet("ASPETTO");
    const std::uint32_t rec = row.recNo();
    // ASPETTO is not part of the parcel key, so writing it does not move rows within the walk.
    table::eachOfKey(row, kTagParcel, Value(parcelKey(parcel)), [&packaging](table::WorkArea& r) {
        r.fieldPut("ASPETTO", packaging);
        return true;
    });
    // The walk moved the record; the caller goes on with the edited row.
    row.goTo(rec);
}

// The row's disposition kept only when no other list took it meanwhile.
void claim(const std::string& before) {
    if (const auto other = claimDisposition(before)) ui::Msg(kTitle, heldText(*other), "K", "X");
}

bool duplicate() {
    if (ui::Msg("Duplicazione record", "Vuoi duplicare la riga selezionata?", "SN", "?", 2) != "S") return true;
    // Taken before the append, which moves to the new blank record that the copy is then written
    // to.
    const Value snapshot = ui::SaveRecord();
    table::WorkArea& rows = rowTable();
    if (ui::NetFunz("APPEND BLANK")) {
        ui::RestRecord(snapshot);
        // The copy starts without quantities or parcel, so it adds nothing to the sums of the list
        // until it is edited.
        for (const char* f : {"QTA_CALC", "QTA_CONS", "COLLO"}) rows.fieldPut(f, Value(0));
        rows.commit();
    }
    rows.unlock();
    return true;
}

bool remove() {
    if (ui::Msg("Cancellazione record", "Confermi cancellazione riga?", "SN", "!", 2) != "S") return true;
    table::WorkArea& rows = rowTable();
    if (ui::NetFunz("RLOCK")) {
        rows.deleteRecord();
        rows.commit();
        // Moves off the deleted row to the next one, or to the top when it was the last.
        rows.skip(1);
        if (rows.eof()) rows.goTop();
    }
    rows.unlock();
    return true;
}

} // namespace

const std::vector<std::string>& kindChoices() {
    // The first letter is the stored kind and selects the branch in codeScreen; a new kind needs a
    // branch there, or its rows are dropped by the default case.
    static const std::vector<std::string> kinds{"A Tessuto    ", "C Componente ", "P Access/capo", "V Varie n.c. "};
    return kinds;
}

std::vector<std::string> packagingNames() {
    std::vector<std::string> out;
    // The order counts: Pack_UEd_v takes the first name for goods in metres and the second for
    // others.
    for (const auto& row : siteRows("sys_aAspetto")) out.push_back(base::Padr(row.empty() ? "" : row[0], 15));
    return out;
}

bool pack_Ued(const std::string& cAction) {
    macro::RunningProgram program("pack_Ued");
    table::WorkArea& rows = rowTable();
    // Where the user stood before a row is appended; restored if the new row is abandoned.
    const std::uint32_t before = rows.recNo();
    const bool known = cAction == "NEW" || cAction == "EDIT" || cAction == "DUPL" || cAction == "DEL";
    if (!known) {
        ui::Msg(kTitle, "ERRORE!;Contattare il programmatore.", "K", "N");
        return false;
    }
    // A new row needs no current record, unlike the other actions.
    if (cAction != "NEW" && !ui::IsRecord()) return false;
    if (cAction == "DUPL") return duplicate();
    if (cAction == "DEL") return remove();
    if (cAction == "EDIT" && !ui::NetFunz("RLOCK")) return false;
    if (cAction == "NEW") {
        if (!ui::NetFunz("APPEND BLANK")) return false;
        const std::string key = listKey();
        // Season and number tie the blank row to the open list before any screen is shown.
        rows.fieldPut("STAG", Value(haberdashery::season()));
        rows.fieldPut("MOV_NUM", Value(base::Substr(key, 4, 5)));
    }
    // Taken after the append, so for "NEW" it is the new row.
    const std::uint32_t rec = rows.recNo();
    const event::ScopedBinding noPrint(event::K_F9, {});
    ui::GForm(std::string_view(cAction + " " + kTitle), 23, 72, std::string_view("C"));
    // An edited row skips both screens; for a new one the code screen opens only after a kind was
    // accepted.
    const bool made = cAction != "NEW" || (kindScreen() && codeScreen());
    if (made) {
        // The disposition as it was before the screen, which claim needs after the field has been
        // changed.
        const std::string disp = fieldText(rowTable(), "DISP");
        const int key = detailScreen(cAction);
        // Other rows of the parcel are touched only on confirmation, while the claim runs
        // whichever key ended the screen.
        if (isConfirm(key)) spreadPackaging();
        claim(disp);
    } else {
        table::WorkArea& r = rowTable();
        r.goTo(rec);
        // The row was appended before the first screen, so giving up has to delete it.
        r.deleteRecord();
        r.commit();
        r.goTo(before);
    }
    table::WorkArea& r = rowTable();
    r.unlock();
    ui::GForm();
    // Spreading and claiming may have moved the record; the list returns to the row just edited.
    if (made) r.goTo(rec);
    // True also for an abandoned new row; false means an unknown action, no current row, or a
    // failed lock or append.
    return true;
}

// Never holds the user in the field: it always returns true and just sets the packaging. If
// another row of the parcel has one, that is copied; otherwise the default follows the unit of
// measure.
bool Pack_UEd_v() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    get::GetPtr packaging;
    for (const get::GetPtr& x : get::readStatus().getList)
        if (x && base::iequals(x->name(), "ASPETTO")) packaging = x;
    const Value v = g->varGet();
    const int parcel = v.isNumber() ? static_cast<int>(v.number()) : 0;
    if (parcel > 0 && changedInField(*g)) {
        table::WorkArea& row = rowTable();
        const std::uint32_t rec = row.recNo();
        std::optional<Value> other;
        table::eachOfKey(row, kTagParcel, Value(parcelKey(parcel)), [&](table::WorkArea& r) {
            // The edited row may already stand under this parcel, so it is skipped; returning
            // !other stops the walk at the first other row.
            if (r.recNo() != rec) other = r.fieldGet("ASPETTO");
            return !other;
        });
        // The walk left the edited row, and the packaging must be written there.
        row.goTo(rec);
        const std::vector<std::string> names = packagingNames();
        // "MT" takes the first name and any other unit the second; with fewer than two names the
        // packaging is left empty.
        const std::string own = names.size() > 1 ? names[fieldText(row, "UM") == "MT" ? 0 : 1] : std::string();
        row.fieldPut("ASPETTO", other ? *other : Value(own));
    }
    g->display();
    if (packaging) {
        // The table field was changed behind the ASPETTO field on screen, so its buffer is
        // reloaded before it is shown; otherwise the old text would remain there.
        packaging->updateBuffer();
        packaging->display();
    }
    return true;
}

} // namespace kesmo::packing
