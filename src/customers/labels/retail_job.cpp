/*
 * Runs the retail label job: etich_nv declares the job's private variables, opens NV_ETI_R, finds
 * the season and shows jobForm, then saves the header values for users who may edit. The form, its
 * buttons and the row callbacks share these variables and openJob(), which holds the counter
 * caption and the list while the form is up. Changes to rows or to the expected total lead to
 * nv_etich_r_calc, which brings counters and caption up to date.
 */
#include "customers/labels/retail_job.hpp"

#include <algorithm>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/job_screen.hpp"
#include "customers/labels/job_settings.hpp"
#include "customers/labels/label_codes.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "ui/field_domains.hpp"
#include "ui/browse_read.hpp"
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

// The highest user level that may edit: levels up to 2 get the edit buttons and have their header
// values saved.
constexpr int kEditLiv = 2;
constexpr const char* kJob = "NV_ETI_R";
constexpr int kExcessWidth = 4;

// The last member tells whether all users get the button or only those who may edit. The order
// must match the `rows` array in jobForm, which gives each button its screen row by index.
const std::vector<JobButton> kButtons{{"~Composiz.", 'C', "nv_etich_comp", true},
                                      {"~Fodere", 'F', "nv_etich_fod", true},
                                      {"~Dettagli", 'D', "nv_etich_dett", true},
                                      {"~Opzioni", 'O', "nv_etich_opt", false},
                                      {"~Importa", 'I', "nv_etich_import", false}};

// The form of the job; returns when it is left.
void jobForm(const std::string& stag) {
    const bool edit = ui::sysLiv() <= kEditLiv;
    Value cStag(stag);
    ui::GForm(std::string_view(kesmo::currentSeason() + " - Stampa Etichette NVR"), 32, 89, std::string_view("C"));
    ui::Puli("RT_DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::labelTo(1, 16, "Stagione");
    get::addGetAtCursor(list, get::varOf(cStag), "cStag");
    ui::GetSet("false", list, {}, false);
    ui::labelTo(3, 16, "Titolo");
    const char* lines[] = {"cTitolo1", "cTitolo2", "cTitolo3"};
    for (int i = 0; i < 3; ++i) {
        // Bound by name, so the form shows the private variables themselves and not copies.
        get::addGet(list, 3 + i, 17, get::varByName(lines[i]), lines[i], "@K");
        ui::GetSet("false", list, {}, false);
    }
    ui::labelTo(7, 16, "Totale Etichette");
    // A count of labels: never below 0, refused with its word.
    ui::checkDomain(get::addGetAtCursor(list, get::varByName("nEtichMax"), "nEtichMax", "@K 9999",
                                        [](get::Get&) { return nv_etich_r_calc(); }),
                    get::countDomain(4, 0));
    // Placed by the cursor column the field just left, so this has to follow the field directly.
    openJob().status = addStatusCaption(f, 7, f.cursorCol() + 6);
    ui::labelTo(9, 16, "Lista Stampe");
    // The list is built on the selected table, so the job table has to be current here.
    ui::GSelect(kJob);
    openJob().browse = ui::GetBrowse(list, 9, 17, f.MaxRow() - 4, f.MaxCol() - 20, Value(std::string("nv_etichette")),
                                     Value(std::string("C")));
    // The first count waits until caption and list are known to openJob(), so the form opens with
    // its figures shown.
    nv_etich_r_calc();
    const double rows[] = {2, 4, 6, double(f.MaxRow() - 5), double(f.MaxRow() - 3)};
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        if (kButtons[i].allUsers || edit) placeJobButton(f, rows[i], kButtons[i]);
    ui::PBUTT("exit");
    if (edit) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    runJobLoop(list, edit, {kButtons, kJob, nv_etich_r_calc, "nv_etich_stampa", 5, true});
    // Cleared before the form is closed, so that no callback finds a caption or list of a form
    // that is gone; nv_etich_r_del tests for this.
    openJob() = {};
    ui::GForm();
}

// One stored text of 96 characters holds three lines of 32, cut at 0, 32 and 64. The padding comes
// first because substr throws when its start lies beyond the end of a shorter text.
void declareHeading(macro::PrivateScope& scope, int heading) {
    const std::string lines = base::Padr(readHeading(heading), 96);
    scope.declare("cTitolo1", Value(lines.substr(0, 32)));
    scope.declare("cTitolo2", Value(lines.substr(32, 32)));
    scope.declare("cTitolo3", Value(lines.substr(64, 32)));
}

} // namespace

bool etich_nv() {
    macro::RunningProgram program("etich_nv");
    macro::PrivateScope scope;
    // Read before the form and written back as a whole after it; in between the values live only
    // in the private variables.
    const RetailJobHeader saved = readRetailJob();
    scope.declare("nEtichMax", Value(double(saved.labels)));
    scope.declare("nEtichUsed", Value(0.0));
    scope.declare("nEtichLeft", Value(0.0));
    scope.declare("nAddImp", Value(double(saved.raise)));
    scope.declare("nTitolo", Value(double(saved.heading)));
    declareHeading(scope, saved.heading);
    scope.declare("xStConf", Value(std::string(saved.confirm ? "X" : " ")));
    scope.declare("xStHead", Value(std::string(saved.cover ? "X" : " ")));
    // False at each start of the job, so the first import reads the ERP's tables and later ones in
    // the same form reuse them.
    scope.declare("lArrayIMP", Value(false));
    scope.declare("aTabFod", Value());
    scope.declare("aTabTaglie", Value());
    // Without exclusive use of the table the job ends here, before any form is shown.
    if (!ui::NetFunz(std::string("XUSE ") + kJob)) return false;
    std::string stag;
    if (ui::GSelect("KS_STAG")) {
        table::WorkArea& s = *table::current();
        s.setOrder(1);
        // Walks the seasons until the code equals the current one. If the table cannot be selected
        // or no row matches, `stag` stays empty and the job ends with a message.
        for (s.goTop(); !s.eof(); s.skip(1))
            if (raw(s, "COD") == kesmo::currentSeason()) {
                stag = raw(s, "COD") + " - " + raw(s, "DESCRIZ");
                break;
            }
    }
    if (stag.empty()) {
        ui::Msg("ERROR", "Codice Stagione " + kesmo::currentSeason() + " INESISTENTE", "K", "X");
        return false;
    }
    // The season search left KS_STAG selected.
    ui::GSelect(kJob);
    jobForm(stag);
    if (ui::sysLiv() <= kEditLiv) {
        RetailJobHeader out;
        out.labels = static_cast<int>(jobNumber("nEtichMax"));
        out.raise = static_cast<int>(jobNumber("nAddImp"));
        // Only the heading's number is kept here, not the text of its three lines.
        out.heading = static_cast<int>(jobNumber("nTitolo"));
        out.confirm = macro::variable("xStConf").text() == "X";
        out.cover = macro::variable("xStHead").text() == "X";
        saveRetailJob(out);
    }
    return true;
}

bool nv_etich_r_calc() {
    countJob(kExcessWidth);
    return true;
}

// Runs for the cell being left, told apart by its field name in lower case; a field not named here
// is accepted as it is.
bool nv_etich_r_v() {
    const get::GetPtr g = get::GETACTIVE();
    const std::string name = g ? base::Lower(base::Trim(g->name())) : std::string();
    bool ok = true;
    if (name == "etinv_c" || name == "etinv_f") {
        ok = jobCodeCellValid();
    } else if (name == "qta") {
        const Value v = g->varGet();
        // A quantity that is missing or below 1 is corrected to 1, not refused.
        if (!v.isNumber() || v.number() < 1) g->varPut(Value(1.0));
        ui::GSelect(kJob);
        // The row is committed before the recount, which adds up the rows of the table.
        table::current()->commit();
        nv_etich_r_calc();
    }
    ui::GSelect(kJob);
    return ok;
}

bool nv_etich_r_ins() {
    // Writes to the current record, so the new row must already be appended and its table
    // selected.
    table::WorkArea& w = *table::current();
    w.fieldPut("QTA", Value(1.0));
    w.commit();
    nv_etich_r_calc();
    return true;
}

bool nv_etich_r_del() {
    // With no form open there is no list to move or redraw, and only the count is done.
    if (ui::TableBrowse* b = openJob().browse) {
        lastRowFirstColumn(*b);
        b->refreshAll();
    }
    nv_etich_r_calc();
    return true;
}

} // namespace labels
