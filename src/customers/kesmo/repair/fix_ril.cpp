/*
 * Lists the garments loaded into warehouse "00" by a release and sets the release date beside the
 * later document date, changing no table. The rows are collected once when the screen opens; each
 * round then asks for the limits, filters that same list and shows the result. Changes made to the
 * tables meanwhile therefore appear when the program is started again. The collection runs in two
 * passes, first over the stock movements and then over the document rows for the dates.
 */
#include "customers/kesmo/repair/fix_ril.hpp"

#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/repair/tool_support.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "stock/movement.hpp"
#include "ui/array_browse.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"

namespace kesmo::repair {

using base::Value;

namespace {

constexpr int kDocRowsByBarcode = 3;   // KS_R_MAG: STAG+BARCODE

// A field that holds no date gives an empty date, so callers can compare without checking the
// type.
base::Date dateOf(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isDate() ? v.date() : base::Date();
}

// Builds one width and caption pair per column. The order has to stay that of the values in
// browseRows, since the two are matched by position alone.
Value heading() {
    base::Array h;
    for (const auto& [width, caption] : std::vector<std::pair<int, const char*>>{
             {12, "Mov_Mag"}, {10, "dat_ril"}, {10, "dat_mag"}, {10, "dat_mov"}, {14, "Rilascio"},
             {20, "causale"}, {3, "stg"}, {12, "barcode"}, {2, "st"}})
        h.push_back(Value(base::Array{Value(static_cast<double>(width)), Value(std::string(caption))}));
    return Value(h);
}

// Nine values per row, in the order of the headings.
Value browseRows(const std::vector<ReleaseLoad>& rows) {
    base::Array out;
    for (const ReleaseLoad& r : rows)
        out.push_back(Value(base::Array{Value(r.movKey), Value(r.datRil), Value(r.datMag), Value(r.datMov),
                                        Value(r.release), Value(r.causale), Value(r.stag), Value(r.barcode),
                                        Value(r.stab)}));
    return Value(out);
}

} // namespace

// The first pass picks the movements that belong to a release and gives them today's date as a
// provisional document date; the second replaces it where a document row for the garment is found.
// The caller's work area is restored on return. An empty list can mean no matches or a table that
// did not open.
std::vector<ReleaseLoad> collectReleaseLoads(base::Date today) {
    table::KeepArea keep;
    std::vector<ReleaseLoad> rows;
    table::WorkArea* d = openOn("KS_T_MAG", 1);
    table::WorkArea* r = openOn("KS_R_MAG", kDocRowsByBarcode);
    table::WorkArea* h = openOn(kReleaseHeaders, kTagRelease);
    table::WorkArea* m = openOn("Q_MOVMAG", stock::kMovByNumber);
    if (!d || !r || !h || !m) return rows;
    for (m->goTop(); !m->eof(); m->skip(1)) {
        ui::GSay(1, 1, Value("1^ - " + raw(*m, "ANNOMAG") + "/" + raw(*m, "NUM_MAG")));
        const std::string causale = raw(*m, "CAUSALE");
        // Keeps the movements of warehouse "00" whose causal begins with "RIL.".
        if (raw(*m, "NMAG") != "00" || base::Left(causale, 4) != "RIL.") continue;
        // The release key is the season followed by ten characters taken from the causal at
        // position 10, padded so that a short causal still gives a key of full width.
        const std::string release = raw(*m, "STAG") + base::Padr(base::Substr(causale, 10, 10), 10);
        // An exact seek: a causal whose release has no header is left out.
        if (!h->seek(Value(release), false)) continue;
        // The movement must carry the header's date, so datRil and datMag are equal in the rows
        // collected.
        if (dateOf(*m, "DAT_MAG") != dateOf(*h, "DATA_1")) continue;
        // The values are placed by position in ReleaseLoad; today stands as datMov until the
        // second pass.
        rows.push_back({raw(*m, "ANNOMAG") + raw(*m, "NUM_MAG"), dateOf(*h, "DATA_1"), dateOf(*m, "DAT_MAG"), today,
                        release, causale, raw(*m, "STAG"), raw(*m, "BARCODE"), raw(*h, "COD_STAB")});
    }
    for (std::size_t n = 0; n < rows.size(); ++n) {
        ui::GSay(1, 1, Value("2^ - " + base::Str(static_cast<double>(n + 1), 8)));
        // A garment with no document row keeps today's date, so its delay is counted up to now.
        if (!r->seek(Value(rows[n].stag + rows[n].barcode), false)) continue;
        // The document header is sought by season and movement number. When the seek runs past the
        // last header the date is emptied and does not stay at today.
        d->seek(Value(raw(*r, "STAG") + raw(*r, "MOV_NUM")), true);
        rows[n].datMov = d->eof() ? base::Date() : dateOf(*d, "DATA");
    }
    return rows;
}

// Applies the three limits together and keeps the order of the rows. The list passed in is left
// whole, so the next round can ask for wider limits.
std::vector<ReleaseLoad> filterReleaseLoads(const std::vector<ReleaseLoad>& rows, const ReleaseFilter& f) {
    std::vector<ReleaseLoad> out;
    // Both sides are padded to two characters before they are compared; a blank value lets all
    // plants through.
    const std::string stab = base::Padr(f.stab, 2);
    for (const ReleaseLoad& r : rows) {
        // Both ends count: a release dated on the first or last day asked for is kept.
        if (r.datRil < f.from || r.datRil > f.to) continue;
        if (!base::Trim(stab).empty() && base::Padr(r.stab, 2) != stab) continue;
        // Days from the movement to the document. With a delta of 10, a movement of 1 March and a
        // document of 15 March differ by 14 and the row goes; one of 11 March differs by 10 and
        // stays. Zero turns the limit off.
        if (f.delta != 0 && (r.datMov - r.datMag) > f.delta) continue;
        out.push_back(r);
    }
    return out;
}

Value FIX_RIL() {
    macro::RunningProgram program("FIX_RIL");
    ui::GForm(std::string_view("fix_ril"), 40, 120, std::string_view("C"));
    ui::Puli("DN");
    // Read before the loop, because it walks the whole movement table.
    const std::vector<ReleaseLoad> rows = collectReleaseLoads(base::Date::today());
    window::Form* f = ui::currentForm();
    // Goes round until the limits are left with Esc or by closing the window; leaving the list of
    // results leads back to the limits.
    for (;;) {
        ui::Puli("DN");
        // Declared inside the loop, so each round starts again from 1 January 2009 to today, all
        // plants and no delay limit. The fields point at these variables, which must outlive the
        // read.
        Value from(base::Date::fromYmd(2009, 1, 1)), to(base::Date::today()), stab(std::string("  ")), delta(0.0);
        get::GetList list;
        ui::labelTo(1, 20, "DATA RILASCIO: dal ");
        get::addGetAtCursor(list, get::varOf(from), "data_da", "@K");
        ui::labelTo(1, 20 + 10 + 4, "a");
        get::addGetAtCursor(list, get::varOf(to), "data_a", "@K");
        ui::labelTo(3, 20, "Stabilimento");
        get::addGetAtCursor(list, get::varOf(stab), "cStab", "@K 99");
        ui::labelTo(4, 20, "(vuoto = tutti)");
        ui::labelTo(6, 20, "Delta giorni Sped.");
        get::addGetAtCursor(list, get::varOf(delta), "delta", "@S 99");
        ui::labelTo(7, 20, "(0 = qualsiasi)");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        ui::Ubarra(8, 0, 8, f ? f->MaxCol() : 119);
        const int key = ui::GRead(list, 0);
        list.clear();
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        // A value of another type falls back to an empty date, a blank plant or zero. The number
        // is cut to whole days.
        ReleaseFilter filter{from.isDate() ? from.date() : base::Date(), to.isDate() ? to.date() : base::Date(),
                             stab.isText() ? stab.text() : std::string("  "),
                             delta.isNumber() ? static_cast<long>(delta.number()) : 0};
        const std::vector<ReleaseLoad> shown = filterReleaseLoads(rows, filter);
        ui::GSay(10, 10, Value("3^ - " + base::Str(static_cast<double>(shown.size()), 8)));
        ui::GSay(7, 30, Value("Totale: " + base::Str(static_cast<double>(shown.size()), 12)));
        get::GetList browse;
        // The size follows the current form; the fixed numbers serve when there is none.
        ui::GetABrowse(browse, 9, 1, f ? f->MaxRow() - 3 : 37, f ? f->MaxCol() - 3 : 117, browseRows(shown), heading());
        ui::PBUTT("exit");
        ui::PBUTT("ok");
        const int end = ui::GRead(browse, 0);
        browse.clear();
        if (end == event::K_PGDN) ui::Msg("Fix Ril", "procedura in costruzione", "K", "I");
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::repair
