/*
 * Edits, clones and deletes the season's models together with their component rows. Modelli either
 * makes one editing pass on a given code or hands masters::runKeyScreens a set of callbacks that
 * share the typed codes through captured locals. Both ways open the model, narrow the component
 * rows to it, run the editing screen and let its end key decide on deletion. The current table is
 * shared state throughout, so the helpers select their table again before they use it. The running
 * grid is shared too, for the cell check to refresh it.
 */
#include "customers/kesmo/haberdashery/modelli.hpp"

#include <filesystem>
#include <optional>

#include "customers/kesmo/haberdashery/rules.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/master_table.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "shell/log_add.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

constexpr const char* kRoutine = "MODELLI";

// The grid of the editing screen while it runs (oBrowse).
ui::TableBrowse*& oBrowse() {
    // The cell check is handed no grid, so editScreen leaves its own here while the read runs;
    // null means that no grid is there to refresh.
    static ui::TableBrowse* b = nullptr;
    return b;
}

// Makes the table current as well as returning it. Calls that name no table, such as NetFunz,
// depend on that, so a select whose result is dropped still matters.
table::WorkArea& select(const char* alias) {
    ui::GSelect(alias);
    return *table::current();
}

// The picture area of the editing screen: the sunken frame with its text,
// and over it the picture scaled to the area, centred.
void drawPicture(window::Form& f, const std::string& code) {
    ui::Ubarra(4.5, 67, f.MaxRow() - 3, f.MaxCol() - 1, true);
    ui::SayStyle centred;
    centred.justy = 0;
    // Written before the picture is looked for: a picture found is drawn over it, and without one
    // the text stays in view.
    ui::GSay(f.MaxRow() / 2, 87, Value(std::string("IMMAGINE NON TROVATA")), centred);
    const std::optional<window::Bitmap> bmp = modelPicture(code);
    if (!bmp) return;
    const double w = f.cellWidth(), h = f.cellHeight();
    const double width = bmp->size().w, height = bmp->size().h;
    const double r0 = 5, r1 = f.MaxRow(), c0 = 68, c1 = f.MaxCol() - 1;
    // One scale for both directions keeps the proportions. modelPicture returns no bitmap without
    // a size, so neither division is by zero.
    const double k = std::min((c1 - c0) * w / width, (r1 - r0 - 3) * h / height);
    const double c2 = ((c1 - c0) * w - width * k) / 2, r2 = ((r1 - r0 - 3) * h - height * k) / 2;
    // Counted from the form's lower edge. As r1 - r0 + 1 is the picture area's height plus 4 rows,
    // this comes to 4 rows plus r2, half the height left over.
    const double bottom = (r1 - r0 + 1) * h - height * k - r2;
    f.ps().bitmap(*bmp, window::Rect{c0 * w + c2, bottom, width * k, height * k}, window::BitmapFit::Stretch);
}

// Deletes the current model and its rows (KS_MOD_R scoped to them).
void deleteModel() {
    table::WorkArea& rows = select("KS_MOD_R");
    // The rows are locked before anything is deleted; when the lock is refused, the model and its
    // rows all stay.
    if (!ui::NetFunz("FLOCK")) return;
    table::WorkArea& m = select("KS_MOD");
    // Logged while the record is still the model's, since the steps below delete it and move on.
    shell::LogAdd(Value("Cancellazione modello n. " + text(m, "COD")));
    std::vector<std::uint32_t> recs;
    // Takes whatever rows are in view, so the narrowing done by editModel must still be in force;
    // without it other models would lose their rows. The record numbers are gathered first, so
    // that the walk does not depend on what a deletion does to the position.
    for (rows.goTop(); !rows.eof(); rows.skip(1)) recs.push_back(rows.recNo());
    for (std::uint32_t r : recs) {
        rows.goTo(r);
        rows.deleteRecord();
    }
    rows.goTop();
    m.deleteRecord();
    m.skip(1);
    // After the last model was deleted the table would stand at its end; it goes back to the last
    // one left.
    if (m.eof()) m.goBottom();
}

// Shows the model's fields, grid and picture and returns the key that ended the read. level1
// decides on editing: it sets the grid's mode and the read's mode and adds the ok and canc
// buttons, while without it exit is the one button placed here. The code is read-only in both
// cases, since the rows are tied to it.
int editScreen(bool isNew, bool level1) {
    window::Form& f = *ui::currentForm();
    ui::Puli(isNew ? "UP_DN_NEW" : "UP_DN_EDIT");
    get::GetList list;
    fieldBelow(list, 0, 2, "Cod.", "KS_MOD", "COD");
    readOnly(list);
    fieldBelow(list, 0, 14, "Descrizione", "KS_MOD", "DESCRIZ", "@K");
    ui::labelTo(4, 20, "Flag Verifica Accessori");
    get::addGetAtCursor(list, get::fieldVar("KS_MOD", "F_CHECK1"), "F_CHECK1", "!");
    ui::GetSet("check", list);
    ui::labelTo(4, 40, "Etichetta Descr.");
    get::addGetAtCursor(list, get::fieldVar("KS_MOD", "ETI_D1"), "ETI_D1", "@K!");
    ui::GetSet("...", list);
    ui::labelTo(4, 60, "Cod. inserti");
    get::addGetAtCursor(list, get::fieldVar("KS_MOD", "ETI_I"), "ETI_I", "@K!");
    ui::GetSet("...", list);
    ui::GSay(6, 2, Value(std::string("Lista Componenti")));
    // GetBrowse is given no table, so the rows are made current for it; KS_MOD is selected again
    // right after for the picture's code.
    select("KS_MOD_R");
    oBrowse() = ui::GetBrowse(list, 7, 2, f.MaxRow() - 4, 62, Value(std::string("mod_righe")),
                              Value(std::string(level1 ? "C" : "N")));
    table::WorkArea& m = select("KS_MOD");
    drawPicture(f, text(m, "COD"));
    ui::PBUTT("exit");
    if (level1) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    const int key = ui::GRead(list, level1 ? 1 : -1);
    // The grid belongs to this read, so the pointer must not outlast it.
    oBrowse() = nullptr;
    return key;
}

// Opens the model of code `code`: appended (cloned from `source` when that
// is on file) when new, locked when found. Whether it is new; none when it
// was refused.
std::optional<bool> openModel(const std::string& code, const std::string& source) {
    table::WorkArea& m = select("KS_MOD");
    // None means refused and false means an existing model, which is returned as it is: cloning
    // touches newly appended models only.
    const std::optional<bool> isNew = openSeasonRecord(code, ui::sysLiv() == 1, kRoutine, "Modello : ");
    if (!isNew || !*isNew) return isNew;
    const std::uint32_t rec = m.recNo();
    // Looking for the source moves KS_MOD off the new record, hence rec and the goTo after it. A
    // blank source is not searched for, so a model can start empty.
    const bool found = !base::Trim(source).empty() && m.seekIn(1, Value(season() + source), false);
    m.goTo(rec);
    if (found) cloneModel(source, code);
    // The callers go on with the current table and record, so the new model is put back there
    // after the cloning.
    select("KS_MOD").goTo(rec);
    return isNew;
}

// The editing screen of the open model, its rows in view; the end key.
int editModel(const std::string& code, bool isNew) {
    table::WorkArea& rows = select("KS_MOD_R");
    rows.setOrder(1);
    // The grid shows, and deleteModel deletes, just what this leaves in view. The code is padded
    // to the 7 characters that MOD_COD is written with in mod_r_ins.
    narrow(rows, base::Padr(code, 7));
    rows.goTop();
    select("KS_MOD");
    const int key = editScreen(isNew, ui::sysLiv() == 1);
    select("KS_MOD");
    return key;
}

// Must run while the edited model is current and its rows are still narrowed, that is, after
// editModel and before endStep.
void leaveModel(int key, bool isNew) {
    if (masters::deletesRecord(key, isNew, ui::sysLiv() == 1)) deleteModel();
}

// One pass of the editing step on the model of code `code`.
void editingStep(const std::string& code) {
    // No source is passed, so this way in does not clone. A refused model is neither edited nor
    // deleted.
    const std::optional<bool> isNew = openModel(code, {});
    if (isNew) leaveModel(editModel(code, *isNew), *isNew);
}

// Ends an editing step for both ways in, and also when the key screen's model could not be opened.
void endStep() { closeWithRows("KS_MOD", "KS_MOD_R", 1); }

} // namespace

std::optional<window::Bitmap> modelPicture(const std::string& code) {
    const std::string c = base::Trim(code);
    if (c.empty()) return std::nullopt;
    // Codes come padded from the table, so they are trimmed for the file name: season "E24" and
    // code "A12    " end in E24\MODELLI\A12.BMP.
    const std::string name = variableText("sys_q_doc", 0) + base::Trim(season()) + "\\MODELLI\\" + c + ".BMP";
    const auto path = base::resolveDataPath(name);
    std::error_code ec;
    if (!path || !base::isPlainFile(*path)) return std::nullopt;
    std::optional<window::Bitmap> bmp = window::Bitmap::load(path->string());
    // Callers divide by the width and the height, so a bitmap without a size counts as missing.
    if (!bmp || bmp->size().w <= 0 || bmp->size().h <= 0) return std::nullopt;
    return bmp;
}

Value Modelli(std::optional<std::string> cModello) {
    macro::RunningProgram program("Modelli");
    if (ui::ProcLoop("Modelli")) {
        ui::Msg("LOOP", "Finestra Modelli Gia' aperta!!", "K", "X");
        return Value(false);
    }
    table::WorkArea& comp = select("KS_COMP");
    // The order and record of KS_COMP are kept here and put back on the way out, so a caller
    // working on that table finds its place again.
    const int compOrder = comp.order();
    const std::uint32_t compRec = comp.recNo();
    table::WorkArea& rows = select("KS_MOD_R");
    rows.setOrder(1);
    rows.goTop();
    table::WorkArea& models = select("KS_MOD");
    models.setOrder(1);
    models.goTop();
    macro::PrivateScope scope;
    scope.declare("mod_cod", Value(base::Array{Value(std::string(7, ' ')), Value(std::string(7, ' '))}));
    ui::GForm(std::string_view(season() + " - Scheda Modelli"), 35, 107, std::string_view("C"));
    ui::GInfo(std::string_view("merc\\modelli"), std::string_view("Archivio modelli della stagione"));
    if (cModello) {
        const std::string code = base::Padr(*cModello, 7);
        macro::assignVariable("mod_cod", Value(base::Array{Value(code)}));
        // Checked before the step because openModel can append a model: an unknown code is left
        // alone here rather than created.
        if (select("KS_MOD").seekIn(1, Value(season() + code), false)) editingStep(code);
        endStep();
    } else {
        Value first, second;
        std::string code;
        masters::KeyScreens k;
        // The callbacks hold first, second and code by reference. open sets code from the typed
        // text and readRecord uses it, so open has to come before it.
        k.readKey = [&] {
            table::WorkArea& m = select("KS_MOD");
            // Proposes the model KS_MOD stands on, or blanks when the table is at its end; the
            // source to clone starts blank at each pass.
            first = Value(m.eof() ? std::string(7, ' ') : base::Padr(text(m, "COD"), 7));
            second = Value(std::string(7, ' '));
            ui::Puli("UP_DN");
            ui::GSay(0, 2, Value(std::string("Codice")));
            ui::GSay(0, 14, Value(std::string("Clona da:")));
            ui::GSay(6, 2, Value(std::string("E' possibile CLONARE un modello esistente, duplicandone descrizione e "
                                             "componenti.")));
            ui::GSay(7, 2, Value(std::string("Nella fase successiva di editing, tutto potra' essere modificato.")));
            ui::GSay(9, 2, Value(std::string("SE NON si desidera clonare un modello, lasciare vuoto il campo 'Clona "
                                             "da:'")));
            get::GetList keys;
            get::addGet(keys, 1, 2, get::varOf(first), "mod_cod[1]", "@K!");
            ui::GetSet("...", keys);
            get::addGet(keys, 1, 14, get::varOf(second), "mod_cod[2]", "@K!", {}, [](get::Get&) {
                return clonaz_ok();
            });
            ui::GetSet("...", keys);
            for (const char* b : {"ok", "exit", "stampa"}) ui::PBUTT(b);
            // clonaz_ok searches the current table, so KS_MOD has to be current when the read
            // starts.
            select("KS_MOD");
            int key;
            {
                // F9 is bound for this read alone and ends it; the key then reaches otherKey, so
                // the print starts once the read is over.
                event::ScopedBinding f9(event::K_F9, ui::endReadAction);
                key = ui::GRead(keys, 0);
            }
            // After Esc the variable keeps the codes of the last confirmed pass.
            if (!isEsc(key)) macro::assignVariable("mod_cod", Value(base::Array{first, second}));
            return key;
        };
        k.otherKey = [](int key) {
            if (key == event::K_F9) print::GStampa("mod_stampa_v", 1, 1, 5, 1, 4);
        };
        k.open = [&]() -> std::optional<bool> {
            code = base::Padr(first.text(), 7);
            // A null optional is the refusal and falls through to endStep; an optional holding
            // false is an existing model and is returned as opened.
            if (const std::optional<bool> isNew = openModel(code, base::Padr(second.text(), 7))) return isNew;
            endStep();
            return std::nullopt;
        };
        k.readRecord = [&](bool isNew) { return editModel(code, isNew); };
        k.leave = leaveModel;
        k.close = endStep;
        masters::runKeyScreens(k);
    }
    ui::GForm();
    table::WorkArea& back = select("KS_COMP");
    back.setOrder(compOrder);
    back.goTo(compRec);
    return Value(true);
}

bool mod_r_ins() {
    // Read before KS_MOD_R becomes current. Season and model are what ties a row to its model: a
    // row without them would be missed by the print, which looks rows up by both.
    const std::string model = base::Padr(text(select("KS_MOD"), "COD"), 7);
    table::WorkArea& r = select("KS_MOD_R");
    r.fieldPut("STAG", Value(season()));
    r.fieldPut("MOD_COD", Value(model));
    return true;
}

bool mod_r_valid() {
    const get::GetPtr g = get::GETACTIVE();
    // The other cells pass unchecked; the component code alone has a lookup and a note that
    // depends on it.
    if (!g || base::Lower(g->name()) != "comp_cod") return true;
    const bool ok = ui::Match();
    if (!ok) return false;
    const Value v = g->varGet();
    const std::string note = noteOfComponent(v.isText() ? v.text() : std::string());
    table::WorkArea& r = select("KS_MOD_R");
    // Overwrites the row's note each time the component cell is accepted, so a note typed by hand
    // lasts until then.
    r.fieldPut("NOTE", Value(note));
    if (ui::TableBrowse* b = oBrowse()) {
        b->refreshCurrent();
        // Moves the cursor one column on, after the row has been redrawn with its new note.
        b->navigate(window::NAV_SKIP_COLS, 1);
    }
    return ok;
}

bool clonaz_ok() {
    const get::GetList& list = ui::Getlist();
    // Without a first field, a table, an active order or a typed code there is nothing to search
    // for, and the field may be entered.
    if (list.empty() || !list[0]) return true;
    table::WorkArea* w = table::current();
    if (!w || w->order() == 0) return true;
    // The code as wide as its key field holds it: the model's 7 characters,
    // or the width of whichever table's code the read is asking for.
    const Value v = list[0]->varGet();
    const std::string typed = v.isText() ? v.text() : std::string();
    const std::string key = base::Trim(typed);
    if (key.empty()) return true;
    // A record found closes the field. A typed "A12" in a 7-character field is searched as "A12"
    // with 4 blanks, and a 20-character field keeps its 20.
    return !ui::GSeek(Value(base::Padr(key, std::max(7, static_cast<int>(typed.size())))), false);
}

} // namespace kesmo::haberdashery
