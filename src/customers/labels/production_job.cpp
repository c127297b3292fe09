/*
 * Runs the production label job: its header values, the list KS_ETI_R and the form over both.
 * etichette loads the saved header into macro variables of a private scope, adds the drop and size
 * lists, shows jobForm, and writes the header back for users up to level 2. The fields of the form
 * and the checks meet in those variables, so they must be declared before the form opens. The
 * etich_r_ functions serve the list: they keep PROGRESS, the start number of a row, in step with
 * the quantities QTA before it, and refresh browse and counts.
 */
#include "customers/labels/production_job.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/job_screen.hpp"
#include "customers/labels/job_settings.hpp"
#include "customers/labels/label_codes.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "print/print_job.hpp"
#include "ui/field_domains.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace labels {

using base::Value;
using kesmo::haberdashery::raw;

namespace {

// One level wider than the kEditLiv of the master screens, which is 1.
constexpr int kEditLiv = 2;
constexpr const char* kJob = "KS_ETI_R";

// A field that holds no number counts as 0, so that the numbering can add without a test.
double fieldNumber(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

// The twelve sizes of drop `drop` in nation "IT" (blanks without the row).
Value sizesOf(char drop) {
    base::Array out;
    table::WorkArea* cur = table::current();
    // The current area is noted here and selected again below, because the callers are in the
    // middle of work on another table.
    const std::string alias = cur ? cur->alias() : std::string();
    bool found = false;
    if (ui::GSelect("KS_TAG")) {
        table::WorkArea& t = *table::current();
        t.setOrder(1);
        found = t.seek(Value(std::string("IT") + drop), false);
        for (int n = 1; n <= 12; ++n) {
            // Builds the field name with two digits: 7 gives "T07" and 12 gives "T12"; the closing
            // 0 ends the string.
            char f[4] = {'T', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
            out.push_back(Value(found ? raw(t, f) : std::string(2, ' ')));
        }
    }
    if (!alias.empty()) table::select(alias);
    // When KS_TAG cannot be opened the result still has twelve entries, as it has when the row is
    // missing.
    if (out.empty()) out.assign(12, Value(std::string(2, ' ')));
    return Value(std::move(out));
}

// The drops of nation "IT": code + " - " + description in capitals.
std::vector<std::string> itDrops() {
    std::vector<std::string> out;
    if (!ui::GSelect("KS_TAG")) return out;
    table::WorkArea& t = *table::current();
    t.setOrder(1);
    // The seek is on the nation alone and lands on its first row; the walk ends at the first row
    // of another nation. Each entry begins with the drop code, which is why sizesOf is later given
    // the first character. KS_TAG stays selected.
    for (t.seek(Value(std::string("IT")), false); !t.eof() && raw(t, "NAZ") == "IT"; t.skip(1))
        out.push_back(raw(t, "DROP") + " - " + base::Upper(raw(t, "DESCRIZ")));
    return out;
}

// A missing variable, or one that is not an array, gives an empty list; an element that is not
// text becomes an empty string, so the positions stay as they were.
std::vector<std::string> textList(const char* name) {
    std::vector<std::string> out;
    const Value* v = macro::findVariable(name);
    if (v && v->isArray())
        for (const Value& e : v->array()) out.push_back(e.isText() ? e.text() : std::string());
    return out;
}

Value textArray(const std::vector<std::string>& items) {
    base::Array a;
    for (const std::string& s : items) a.push_back(Value(s));
    return Value(std::move(a));
}

// The last value is the allUsers flag that jobForm tests: the first six buttons are for everyone,
// the last two need level 2 or below.
const std::vector<JobButton> kButtons{{"~Materiali", 'M', "etich_mat", true},
                                      {"~Gruppi", 'G', "etich_gruppi", true},
                                      {"~Composiz.", 'C', "etich_comp", true},
                                      {"~Fodere", 'F', "etich_fod", true},
                                      {"~Peli", 'P', "etich_peli", true},
                                      {"~Descriz.", 'D', "etich_descr", true},
                                      {"~Abbin.Peli", 'A', "etich_abb_peli", false},
                                      {"~Importa", 'I', "etich_import", false}};

// The form of the job; returns when it is left.
void jobForm(const std::string& stag) {
    const bool edit = ui::sysLiv() <= kEditLiv;
    // The season field is bound to this local, which must live as long as the job loop below.
    Value cStag(stag);
    ui::GForm(std::string_view(kesmo::currentSeason() + " - Stampa Etichette"), 32, 94, std::string_view("L"));
    ui::Puli("RT_DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::labelTo(1, 16, "Stagione");
    get::addGetAtCursor(list, get::varOf(cStag), "cStag");
    ui::GetSet("false", list, {}, false);
    ui::labelTo(3, 16, "Anno produzione");
    // Bound by name to the variables declared in etichette, so what the user types is there to be
    // saved when the form is gone.
    get::addGetAtCursor(list, get::varByName("cAnno"), "cAnno", "@K! 99");
    ui::labelTo(3, 38, "Cod. Disposiz.");
    get::addGetAtCursor(list, get::varByName("cDispo"), "cDispo", "@K!");
    ui::labelTo(5, 16, "Drop");
    get::addGetAtCursor(list, get::varByName("cDrp_ext"), "cDrp_ext", "@K!");
    ui::GetSet("list", list, [](get::Get&) { return etich_drop_v(); });
    ui::labelTo(7, 16, "Totale Etichette");
    // A count of labels: never below 0, refused with its word.
    ui::checkDomain(get::addGetAtCursor(list, get::varByName("nEtichMax"), "nEtichMax", "@K 999",
                                        [](get::Get&) { return etich_r_calc(); }),
                    get::countDomain(3, 0));
    // Placed from the cursor that the total's field leaves, so it has to follow that field
    // directly.
    openJob().status = addStatusCaption(f, 7, f.cursorCol() + 6);
    ui::labelTo(9, 16, "Note");
    get::addGet(list, 9, 17, get::varByName("cNote1"), "cNote1", "@K");
    get::addGet(list, 10, 17, get::varByName("cNote2"), "cNote2", "@K");
    ui::GSay(11, 2, Value(std::string("Lista")));
    // GetBrowse is given no table, so the list has to be the current area when the browse is made.
    ui::GSelect(kJob);
    openJob().browse = ui::GetBrowse(list, 12, 2, f.MaxRow() - 4, f.MaxCol() - 20, Value(std::string("ks_etichette")),
                                 Value(std::string("C")));
    // Paired by index with kButtons, so a new button needs a row here as well. The last two hang
    // from the bottom of the form: with MaxRow 31 they stand on 25 and 28.
    const double rows[] = {2, 4, 6, 8, 10, 12, double(f.MaxRow() - 6), double(f.MaxRow() - 3)};
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        if (kButtons[i].allUsers || edit) placeJobButton(f, rows[i], kButtons[i]);
    ui::PBUTT("exit");
    if (edit) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    // Counted once before the loop, so that the form opens with its figures in place.
    etich_r_calc();
    runJobLoop(list, edit, {kButtons, kJob, etich_r_calc, "etich_stampa", 4, false});
    // Drops the pointers to the caption and the browse before the form goes, so that a later call
    // finds no browse and not a dead one.
    openJob() = {};
    ui::GForm();
}

} // namespace

bool etichette() {
    macro::RunningProgram program("etichette");
    // The variables declared here end with this scope; the header has to be read back from them
    // before the function returns.
    macro::PrivateScope scope;
    const ProductionJobHeader saved = readProductionJob();
    // Padded to the full width, since a field edits as many characters as its value has: 4, 12 and
    // 2.
    scope.declare("cDispo", Value(base::Padr(saved.dispo, 4)));
    scope.declare("cDrp_ext", Value(base::Padr(saved.drop, 12)));
    scope.declare("cAnno", Value(base::Padr(saved.year, 2)));
    scope.declare("nEtichMax", Value(double(saved.labels)));
    scope.declare("nEtichUsed", Value(0.0));
    scope.declare("nEtichLeft", Value(0.0));
    scope.declare("cNote1", Value(std::string(42, ' ')));
    scope.declare("cNote2", Value(std::string(42, ' ')));
    scope.declare("aEtichLing", textArray(labelTypes()));
    scope.declare("aLingArray", textArray(languageSets()));
    if (!ui::NetFunz(std::string("XUSE ") + kJob)) return false;
    std::string stag;
    if (ui::GSelect("KS_STAG")) {
        table::WorkArea& s = *table::current();
        s.setOrder(1);
        for (s.goTop(); !s.eof(); s.skip(1))
            if (raw(s, "COD") == kesmo::currentSeason()) {
                stag = raw(s, "COD") + " - " + raw(s, "DESCRIZ");
                break;
            }
    }
    // Empty both when KS_STAG cannot be opened and when it has no row for the current season.
    if (stag.empty()) {
        ui::Msg("ERROR", "Codice Stagione " + kesmo::currentSeason() + " INESISTENTE", "K", "X");
        return false;
    }
    const std::vector<std::string> drops = itDrops();
    if (drops.empty()) {
        ui::Msg("ERROR", "Elenco Drop inesistente", "K", "X");
        return false;
    }
    scope.declare("aDrop", textArray(drops));
    // With no drop saved, the first one of the list is taken.
    if (base::Trim(macro::variable("cDrp_ext").text()).empty())
        macro::assignVariable("cDrp_ext", Value(base::Padr(drops.front(), 12)));
    const std::string drp = macro::variable("cDrp_ext").text();
    scope.declare("aTaglie", sizesOf(drp.empty() ? ' ' : drp[0]));
    // The lookups above leave other areas selected, and the form works on the job list.
    ui::GSelect(kJob);
    jobForm(stag);
    // The header is stored however the form was left, as jobForm reports no outcome.
    if (ui::sysLiv() <= kEditLiv) {
        ProductionJobHeader out;
        out.dispo = macro::variable("cDispo").text();
        out.drop = macro::variable("cDrp_ext").text();
        out.year = macro::variable("cAnno").text();
        out.labels = static_cast<int>(jobNumber("nEtichMax"));
        saveProductionJob(out);
    }
    return true;
}

bool etich_drop_v() {
    table::WorkArea* cur = table::current();
    const std::string alias = cur ? cur->alias() : std::string();
    const bool ok = ui::CmdList(textList("aDrop"));
    if (ok) {
        const get::GetPtr g = get::GETACTIVE();
        // The value in the active field comes first, and the variable serves when no field is
        // active. The sizes are reloaded just after an accepted choice, so aTaglie stays with the
        // drop.
        const Value v = g ? g->varGet() : macro::variable("cDrp_ext");
        const std::string text = v.isText() ? v.text() : std::string();
        macro::assignVariable("aTaglie", sizesOf(text.empty() ? ' ' : text[0]));
    }
    if (!alias.empty()) table::select(alias);
    return ok;
}

bool etich_r_v() {
    const get::GetPtr g = get::GETACTIVE();
    // The name of the active field picks the check. Without an active field the name is empty, no
    // branch is taken and the answer is true.
    const std::string name = g ? base::Lower(base::Trim(g->name())) : std::string();
    bool ok = true;
    if (name == "tag") {
        ok = ui::CmdList(textList("aTaglie"));
    } else if (name == "eti_g" || name == "eti_c" || name == "eti_d1" || name == "eti_f" || name == "eti_p") {
        ok = jobCodeCellValid();
    } else if (name == "x1") {
        ok = ui::chk();
    } else if (name == "qta") {
        const Value v = g->varGet();
        // At least one label per row: 0, or a value that is not a number, becomes 1.
        g->varPut(Value(std::max(1.0, v.isNumber() ? v.number() : 0)));
        ui::GSelect(kJob);
        table::current()->commit();
        // A new quantity shifts the rows after it, so the numbers are redone from this row on and
        // the totals counted again.
        etich_r_progress();
        etich_r_calc();
    } else if (name == "progress") {
        ui::GSelect(kJob);
        table::current()->commit();
        // A start number typed by hand moves the rows below it but changes no quantity, so no
        // recount is made.
        etich_r_progress();
    }
    ui::GSelect(kJob);
    if (name == "qta" || name == "progress") {
        if (ui::TableBrowse* b = openJob().browse) {
            b->forceStable();
            b->refreshAll();
        }
    }
    return ok;
}

bool etich_r_ins() {
    table::WorkArea& w = *table::current();
    const std::uint32_t rec = w.recNo();
    // The new row is current on entry; the step back reads the row before it, which serves as the
    // pattern.
    w.skip(-1);
    const Value snapshot = ui::SaveRecord();
    // The new row starts where the one before it ends: 5 labels from number 12 give 17. The result
    // is held between 1 and 999, so 990 plus 20 gives 999.
    const double next = std::max(1.0, std::min(999.0, fieldNumber(w, "QTA") + fieldNumber(w, "PROGRESS")));
    w.goTo(rec);
    ui::RestRecord(snapshot);
    // Written after RestRecord, which has just copied the quantity and the number of the row
    // before.
    w.fieldPut("QTA", Value(1.0));
    w.fieldPut("PROGRESS", Value(next));
    w.commit();
    if (ui::TableBrowse* b = openJob().browse) {
        lastRowFirstColumn(*b);
        b->forceStable();
        b->refreshAll();
    }
    etich_r_calc();
    return true;
}

// Deletes nothing itself; it brings the browse and the counts into line with the list.
bool etich_r_del() {
    if (ui::TableBrowse* b = openJob().browse) {
        lastRowFirstColumn(*b);
        b->refreshAll();
    }
    etich_r_calc();
    return true;
}

// The constant true lets it serve as a field check and as the recount given to runJobLoop.
bool etich_r_calc() {
    countJob(3);
    return true;
}

bool etich_r_progress() {
    table::WorkArea* cur = table::current();
    if (!cur || cur->eof()) return true;
    table::WorkArea& w = *cur;
    const std::uint32_t old = w.recNo();
    // Goes from the current row to the end, taking each number from the row before it. Quantities
    // 10, 5 and 3 from the top give 1, 11 and 16.
    for (bool first = true; !w.eof(); first = false) {
        const std::uint32_t here = w.recNo();
        w.skip(-1);
        double calc = 1;
        // The first row of the list has none before it, so the step back meets the beginning of
        // the file and the number stays 1.
        if (!w.bof()) calc = std::max(1.0, std::min(999.0, fieldNumber(w, "QTA") + fieldNumber(w, "PROGRESS")));
        w.goTo(here);
        // The row it starts on keeps a number higher than the computed one, so one typed by hand
        // may leave a gap: 20 in place of 11 stands, and after 5 labels the next row gets 25. A
        // typed 5 is raised to 11. The rows after it take the computed number either way.
        if (calc > fieldNumber(w, "PROGRESS") || !first) {
            if (ui::NetFunz("RLOCK")) {
                w.fieldPut("PROGRESS", Value(calc));
                w.commit();
                w.unlock(here);
            }
        }
        w.skip(1);
    }
    // Returns to the starting row, as the callers go on working there.
    w.goTo(old);
    return true;
}

} // namespace labels
