/*
 * Counts the garments of a disposition under article keys, explodes each new key once, and lays
 * the result out as a text memo. oldDispRequirement does the whole calculation and stores the memo
 * in its result; the form reaches it through the calculation callback, which also reports unknown
 * sizes in one message. The state of the running screen is a local of fabb_disp_old, published
 * through gScreen, so the callback and the accessors work only while that program is on the stack.
 */
#include "customers/kesmo/production/fabb_disp_old.hpp"

#include <algorithm>

#include "customers/kesmo/production/disp_form.hpp"
#include "customers/kesmo/production/disposition.hpp"
#include "customers/kesmo/production/running_screen.hpp"
#include "customers/kesmo/production/table_read.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// At most this many garments are named in the message of unknown sizes.
constexpr std::size_t kNamed = 20;

// `loaded` is set before the table is opened, so a failed open is not tried again for each
// garment. The labels then stay empty strings, which no two-character size equals, and every
// garment ends up in unknownSizes.
void loadLabels(OldDispRequirement& r, const std::string& drop) {
    table::KeepArea keep;
    r.loaded = true;
    r.drop = base::Padr(drop, 1);
    table::WorkArea* w = open("KS_TAG", 1);
    if (!w) return;
    w->seek(Value("IT" + r.drop), true);
    for (int k = 0; k < 12; ++k) {
        const std::string name = "T" + base::StrZero(k + 1, 2);
        // At the end of the table all twelve labels become two blanks, so a garment with a blank
        // size is counted in the first column and not reported.
        r.labels[static_cast<std::size_t>(k)] = w->eof() ? std::string(2, ' ') : base::Padr(rawOf(*w, name.c_str()), 2);
    }
}

// Quantities stay per garment here; the report multiplies them. A missing model or fabric carries
// 0, which makes the report leave its quantity out.
std::vector<OldDispRow> rowsOf(const std::string& codArt) {
    std::vector<OldDispRow> out;
    auto error = [&](const std::string& code, const char* mark, double qta) {
        out.push_back({base::Padr(code, 21) + mark, qta, "-"});
    };
    for (const Exploded& e : explodeArticle(codArt)) {
        switch (e.met) {
        case Met::NoModel: error(e.comp, "| MOD.  INESISTENTE!", 0); break;
        case Met::NoFabric: error(e.comp, "| TESS. INESISTENTE!", 0); break;
        case Met::NoComp: error(e.comp, "| COMP. INESISTENTE!    ", e.qta); break;
        case Met::NoCat: error(e.comp, "| COMP. SENZA CATEGORIA!", e.qta); break;
        case Met::NoColour: error(e.comp, "| COMP. NON ABBINATO!   ", e.qta); break;
        case Met::Component:
            out.push_back({base::Padr(e.comp, 10) + base::Padr(e.colour, 6), e.qta, e.bySize ? "X" : " "});
            break;
        }
    }
    return out;
}

} // namespace

OldDispRequirement oldDispRequirement(const std::string& disp) {
    table::KeepArea keep;
    OldDispRequirement r;
    for (const DispGarment& g : dispositionGarments(disp)) {
        // The drop of the first garment picks the labels for the whole run; later garments are
        // matched against the same twelve.
        if (!r.loaded) loadLabels(r, g.drop);
        const std::string key = base::Padr(g.codArt, 13) + std::string(4, ' ') + base::Padr(g.erpSeason, 3);
        auto e = std::find_if(r.entries.begin(), r.entries.end(), [&](const OldDispEntry& x) { return x.key == key; });
        if (e == r.entries.end()) {
            r.entries.push_back({key, {}, 0, rowsOf(g.codArt)});
            // push_back may move the entries and invalidates `e`, so the iterator is taken again.
            e = r.entries.end() - 1;
        }
        ++e->garments;
        const std::string size = base::Padr(g.size, 2);
        auto at = std::find(r.labels.begin(), r.labels.end(), size);
        // A garment of unknown size is already in `garments`. With 3 garments, one of them
        // unknown, a component without sizes is multiplied by 3, while the size lines of an "X"
        // component cover only 2.
        if (at != r.labels.end()) ++e->sizes[static_cast<std::size_t>(at - r.labels.begin())];
        else r.unknownSizes.push_back("Il barcode " + g.barcode + "Contiene la taglia " + g.size + " sconosciuta.");
    }
    std::stable_sort(r.entries.begin(), r.entries.end(),
                     [](const OldDispEntry& a, const OldDispEntry& b) { return a.key < b.key; });
    // The report follows the order of the entries, so it is built after the sort.
    r.memo = oldDispReport(r);
    return r;
}

// With 1.5 per garment and 4 garments in sizes of 3 and 1, a " " row prints 6.00 and an "X" row
// prints two lines, 4.50 and 1.50. Sizes without garments get no line.
std::string oldDispReport(const OldDispRequirement& r) {
    std::string out;
    for (const OldDispEntry& e : r.entries) {
        out += e.key + " | ";
        for (int n : e.sizes) out += base::Str(n, 3, 0) + " ";
        out += "| " + base::Str(e.garments, 5, 0) + "\r\n";
        for (const OldDispRow& row : e.rows) {
            if (row.mark == " ") {
                out += row.code + " ---" + " | " + std::string(22, ' ') + base::Str(row.qta * e.garments, 8, 2) + "\r\n";
            } else if (row.mark == "X") {
                for (std::size_t k = 0; k < 12; ++k)
                    if (e.sizes[k] > 0)
                        out += row.code + " " + r.drop + r.labels[k] + " | " + std::string(22, ' ') +
                               base::Str(row.qta * e.sizes[k], 8, 2) + "\r\n";
            } else {
                out += row.code + (row.qta != 0 ? base::Str(row.qta * e.garments, 8, 2) : std::string()) + "\r\n";
            }
        }
        out += "\r\n";
    }
    return out;
}

// 23 lines give 20 named garments and "... e altri 3 barcode.;".
std::string unknownSizesText(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    std::string t;
    for (std::size_t i = 0; i < lines.size() && i < kNamed; ++i) t += lines[i] + ";";
    if (lines.size() > kNamed) t += "... e altri " + std::to_string(lines.size() - kNamed) + " barcode.;";
    return t + "Verificare e sistemare il problema.";
}

namespace {

struct Running {
    DispForm form;
    OldDispRequirement req;
};
// Points at a local variable of fabb_disp_old, so a pointer got from the accessors below must not
// be kept beyond that call.
Running* gScreen = nullptr;

// Uses gScreen without a test: it may run only while the screen is up, which both places that hand
// it on ensure.
void calculation(DispForm& form, const std::string& disp) {
    ui::ElincON();
    gScreen->req = oldDispRequirement(disp);
    form.cMemo = gScreen->req.memo;
    ui::Elincoff();
    const std::string unknown = unknownSizesText(gScreen->req.unknownSizes);
    if (!unknown.empty()) ui::Msg("FABB_DISP_VALID_OLD", unknown, "K", "!");
}

} // namespace

const DispForm* runningOldForm() { return gScreen ? &gScreen->form : nullptr; }
const OldDispRequirement* runningOldDisp() { return gScreen ? &gScreen->req : nullptr; }

Value fabb_disp_valid_old() {
    get::GetPtr g = get::readStatus().activeGet;
    if (gScreen && g) dispositionValid(gScreen->form, *g, calculation);
    return Value(true);
}

Value fabb_disp_old() {
    macro::RunningProgram program("fabb_disp_old");
    Running s;
    // Declared after `s`, so it is destroyed before the state it refers to.
    const RunningScreen<Running> running(gScreen, s);
    ui::Msg("", "OLD", "K", "");
    dispositionForm(s.form, {"KS_TAG", "KS_COMP", "KS_CAT_C", "KS_TAB_C", "KS_MOD", "KS_MOD_R", "KS_R_BAR", "KS_T_BAR"},
                    "", "", calculation, {"fabb_disp_st_old", 1, 2});
    return Value(true);
}

} // namespace kesmo::production
