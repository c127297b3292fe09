/*
 * Runs a program of the customer's menu by name: fpr_Kesmo finds the row for the name and mode in
 * keyTable and calls the function registered for it with the row's arguments. First it sets up
 * what the programs run under: comparison and seek modes, F7 and F8, sys_help and nComPen, held by
 * scoped objects that end with the call. The mode decides who may run what: "SP" needs a sales
 * terminal, other modes refuse one, and "CS" also needs a season. A name without a row does
 * nothing; a row without a usable program goes to dict::notAvailableProgram.
 */
#include "customers/kesmo/base/fpr_kesmo.hpp"

#include <algorithm>
#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/base/stagioni.hpp"
#include "dictionary/z_menu.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo {
namespace {

using base::Value;

KeyRow row(const char* key, const char* mode, const char* program, std::vector<Value> args = {}) {
    return {key, mode, program, std::move(args)};
}
// A print routine run through the print dialog.
KeyRow print(const char* key, const char* mode, const char* routine, double orient, double colour, double size) {
    // The routine name has to stay the first argument: builtProgram reads it from args.front() to
    // see whether the routine is registered.
    return row(key, mode, "GStampa", {Value(std::string(routine)), Value(1.0), Value(orient), Value(colour),
                                      Value(1.0), Value(size)});
}

// The program a row names, or nullptr while no module has registered it (a
// print whose routine is missing counts as missing too).
const macro::Function* builtProgram(const KeyRow& r) {
    if (r.program == "GStampa" && !macro::functionExists(r.args.front().text())) return nullptr;
    const macro::Function* f = macro::findFunction(r.program);
    if (!f || !*f) return nullptr;
    // Functions made by notAvailableProgram hold the same callable type whatever name they were
    // given, so an equal target type means that no real program stands under this name.
    if (f->target_type() == dict::notAvailableProgram({}).target_type()) return nullptr;
    return f;
}

void runRow(const KeyRow& r) {
    if (const macro::Function* f = builtProgram(r)) {
        (*f)(r.args);
        return;
    }
    dict::notAvailableProgram(r.program)(r.args);
}

// The pointer leads into the static table of keyTable and stays valid after the call. Key and mode
// must match exactly, case included, whatever text equality mode is set.
const KeyRow* findRow(const std::string& key, std::string_view mode) {
    for (const KeyRow& r : keyTable())
        if (r.key == key && r.mode == mode) return &r;
    return nullptr;
}

// F7 and F8 bound to the accessories while a program runs, sys_help kept.
event::Action callAccessory(std::string name) {
    // The action owns its copy of the name because it outlives this call. Whether the accessory
    // exists is checked at each key press, and a missing one is passed over.
    return [name = std::move(name)](const Value&, const Value&, event::EventTarget*) -> Value {
        if (macro::functionExists(name)) macro::callFunction(name);
        return {};
    };
}

// Holds a copy of sys_help and writes it back when the scope ends, whatever the program or an
// accessory put there. If the variable did not exist at the start, nothing is written back.
class SavedHelp {
public:
    SavedHelp() {
        if (const Value* v = macro::findPublic("sys_help")) help_ = *v;
    }
    ~SavedHelp() {
        if (help_) macro::setPublic("sys_help", *help_);
    }

private:
    std::optional<Value> help_;
};

// NMAG of the first Q_TABE01 record, or 0 when the table cannot be selected or is empty;
// salesTerminal then answers false. Q_TABE01 is left as the selected area.
double nmagValue() {
    if (!ui::GSelect("Q_TABE01")) return 0;
    table::WorkArea& w = *table::current();
    w.goTop();
    if (w.eof()) return 0;
    return base::Val(w.fieldGet("NMAG").text());
}

} // namespace

const std::vector<KeyRow>& keyTable() {
    // Built once, on the first call; findRow hands out pointers into it, so it must not change
    // afterwards. A row's mode is more than a label: moving one from CN to CS makes fpr_Kesmo ask
    // for a season before running it.
    static const std::vector<KeyRow> rows = {
        row("spc_inizio", "SP", "spc_inizio_giorn"),
        row("spc_movimenti", "SP", "spaccio_movimenti"),
        row("spc_giacenza", "SP", "spaccio_giacenza"),
        row("spc_error", "SP", "spc_errori"),
        print("spc_report", "SP", "spaccio_report", 1, 1, 4),
        row("spc_fine", "SP", "spc_fine_giorn"),
        row("test", "CN", "ks_test"),
        row("drop_taglie", "CN", "Drop_Taglie"),
        row("stagione", "CN", "stagioni", {Value(std::string("stagione"))}),
        row("controven", "CN", "Cntrven"),
        row("mag2adhoc", "CN", "Mag2AdHoc"),
        row("invmag_KS", "CN", "Invmag_KS"),
        row("invma2_KS", "CN", "Invma2_KS"),
        print("spc_stat", "CN", "spc_stat", 2, 1, 5),
        row("ord S2Q", "CN", "sigla2quivo"),
        row("art_dispo", "CN", "art_bar"),
        row("piazz_imp", "CN", "Piazz_imp"),
        row("piazz_view", "CN", "Piazz_view"),
        row("bar_ricod", "CN", "bar_ricod"),
        row("mag_da_spc", "CN", "bar_mag_da_spc"),
        print("giac_stampa", "CN", "Giac_stampa", 2, 1, 3),
        row("checkbarcode", "CN", "CheckBarCode"),
        row("stock_mov", "CN", "movstock_lista"),
        row("prod_cicli", "CN", "cicli_prod"),
        row("linee_prod", "CS", "Linee_prod"),
        row("prev2adhoc", "CS", "PRR103"),
        row("art2adhoc", "CS", "prr103_art"),
        row("ord_conf_note", "CS", "ord_conf_note"),
        print("ord_conf_st", "CS", "ord_conf_st", 2, 3, 2),
        row("ril_imp", "CS", "ril_imp"),
        row("ril_gest", "CS", "ril_lista"),
        row("pack_ext", "CS", "Pack_ext_lista"),
        row("categ_comp", "CS", "Categ_comp"),
        row("componenti", "CS", "comp_ins"),
        row("modelli", "CS", "Modelli"),
        row("tessuti", "CS", "Tessuti"),
        row("ord_for", "CS", "pr94"),
        row("mov_mag", "CS", "pr51", {Value(std::string("02"))}),
        row("scheda_art", "CS", "pr54"),
        row("ord_f_car", "CS", "Ord_f_car"),
        row("scambio", "CS", "art_scambio"),
        row("fabbisogno", "CS", "fabb_calc"),
        row("giac_merc", "CS", "giac_merc"),
        row("bar_ass", "CS", "bar_ass"),
        row("app_lista", "CS", "app_lista"),
        row("bar_mag_lista", "CS", "Bar_mag_lista"),
        row("bar_ord_lista", "CS", "Bar_ord_lista"),
        row("fabb_disp", "CS", "fabb_disp"),
        row("prod_etich", "CS", "etichette"),
        row("stock_lista", "CS", "stock_lista"),
        row("stock_web", "CS", "Stock_web"),
    };
    return rows;
}

// The initializers read the caller's two modes before the body changes them. The destructor puts
// back those values rather than fixed defaults, so nested instances unwind correctly.
ModuleModes::ModuleModes()
    : equality_(static_cast<int>(base::textEquality())), seek_(static_cast<int>(base::seekMiss())) {
    base::setTextEquality(base::TextEquality::Prefix);
    base::setSeekMiss(base::SeekMiss::NextGreater);
}

ModuleModes::~ModuleModes() {
    base::setTextEquality(static_cast<base::TextEquality>(equality_));
    base::setSeekMiss(static_cast<base::SeekMiss>(seek_));
}

// With NMAG 9 the CN and CS rows may run, with 10 only the SP ones.
bool salesTerminal() { return nmagValue() >= 10; }

// The 1-based row of sys_aComPort whose name equals the user's PENNA: a match at index 2 gives 3.
// Malformed rows are skipped but still counted. Without a list or a match the answer is 1.
int readerRow() {
    std::string pen;
    if (table::WorkArea* user = table::area("USER"); user && !user->eof()) pen = user->fieldGet("PENNA").text();
    const Value* ports = macro::findPublic("sys_aComPort");
    if (!ports || !ports->isArray()) return 1;
    const base::Array& rows = ports->array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].isArray() || rows[i].array().empty()) continue;
        const Value& name = rows[i].array().front();
        if (name.isText() && name.text() == pen) return static_cast<int>(i) + 1;
    }
    return 1;
}

bool fpr_Kesmo(const std::string& cProg, std::string_view cTipo) {
    // Locals end in reverse order, so these modes are the last to be undone and still hold while
    // sys_help and the key bindings are put back.
    const ModuleModes modes;
    const event::ScopedBinding f7(event::K_F7, callAccessory("calcolatrice"));
    const event::ScopedBinding f8(event::K_F8, callAccessory("Notepad"));
    const SavedHelp help;
    const std::string mode = cTipo.empty() ? std::string("CN") : std::string(cTipo);
    macro::PrivateScope privates;
    // Declared ahead of the dispatch so that the program started by runRow finds nComPen.
    privates.declare("nComPen", Value(static_cast<double>(readerRow())));

    const bool terminal = salesTerminal();
    if (mode == "SP") {
        if (!terminal) {
            ui::Msg(cProg, "Questa funzione e' consentita SOLO dai terminali di vendita.", "K", "X");
            return true;
        }
        if (const KeyRow* r = findRow(cProg, mode)) runRow(*r);
        return true;
    }
    if (terminal) {
        ui::Msg(cProg, "Questa funzione e' consentita SOLO in casa madre.", "K", "X");
        return true;
    }
    if (mode == "CN") {
        if (const KeyRow* r = findRow(cProg, mode)) runRow(*r);
    } else if (mode == "CS") {
        // The season comes first and its scope is applied before the program starts. When stagioni
        // returns false, nothing runs.
        if (!stagioni(cProg)) return true;
        applySeasonScope(currentSeason());
        if (const KeyRow* r = findRow(cProg, mode)) runRow(*r);
    }
    // The result is true on every path, refusals, missing rows and unknown modes included, so a
    // caller cannot tell from it whether a program ran.
    return true;
}

} // namespace kesmo
