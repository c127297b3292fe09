/*
 * Reads the season's tables for one disposition number: which garments its releases hold, and
 * which components an article needs. dispositionGarments goes from release headers to their
 * garment rows, and explodeArticle goes from an article code through model, fabric, component and
 * category to a colour. Both keep the caller's work area and return plain copies, so a result
 * stays valid when the tables move on.
 */
#include "customers/kesmo/production/disposition.hpp"

#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/production/requirement.hpp"
#include "customers/kesmo/production/table_read.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"

namespace kesmo::production {

std::string dispositionCode(const std::string& typed) { return base::Padl(base::Alltrim(typed), 4); }

std::vector<DispGarment> dispositionGarments(const std::string& disp) {
    table::KeepArea keep;
    std::vector<DispGarment> out;
    const std::string season = haberdashery::season();
    table::WorkArea* t = open("KS_T_BAR", 1);
    if (!t) return out;
    struct Release {
        std::string code, erp;
    };
    std::vector<Release> releases;
    // The seek only positions the table at the season; the loop condition decides, so a season
    // without releases ends the loop at once.
    for (t->seek(base::Value(season), true); !t->eof() && rawOf(*t, "STAG") == season; t->skip(1))
        if (rawOf(*t, "DISP") == disp) releases.push_back({rawOf(*t, "COD_RIL"), rawOf(*t, "SGL_STAG")});
    table::WorkArea* g = open("KS_R_BAR", 1);
    if (!g) return out;
    // Field positions are looked up once, because the loop below reads these fields for every
    // garment row.
    const int pStag = g->fieldPos("STAG"), pRil = g->fieldPos("COD_RIL"), pAcc = g->fieldPos("MOD_ACC"),
              pStatus = g->fieldPos("X_STATUS"), pArt = g->fieldPos("COD_ART"), pDrop = g->fieldPos("DROP"),
              pSize = g->fieldPos("TAGLIA"), pBar = g->fieldPos("BARCODE");
    for (const Release& r : releases) {
        // Season and release code together form the key, and the loop stops at the first row where
        // either differs.
        g->seek(base::Value(season + r.code), true);
        for (; !g->eof() && rawAt(*g, pStag) == season && rawAt(*g, pRil) == r.code; g->skip(1)) {
            if (rawAt(*g, pAcc) != "M" || rawAt(*g, pStatus) == "ANN") continue;
            out.push_back({std::string(rawAt(*g, pArt)), std::string(rawAt(*g, pDrop)), std::string(rawAt(*g, pSize)),
                           std::string(rawAt(*g, pBar)), r.erp});
        }
    }
    return out;
}

std::vector<Exploded> explodeArticle(const std::string& codArt) {
    table::KeepArea keep;
    std::vector<Exploded> out;
    const std::string season = haberdashery::season();
    // Cutting or padding to 13 keeps the three substr calls in range: "ABC" gives model "ABC" plus
    // four blanks, with blank fabric and colour.
    const std::string art = base::Padr(codArt, 13);
    const std::string model = art.substr(0, 7), tes = art.substr(7, 4), col = art.substr(11, 2);
    if (!exact(open("KS_MOD", 1), season + model)) out.push_back({Met::NoModel, model, 0, {}, false});
    // Without the fabric no component colour can be found, so the result ends here, possibly with
    // NoModel already in it.
    if (!exact(open("KS_TAB_C", 1), season + tes + col)) {
        out.push_back({Met::NoFabric, tes + col, 0, {}, false});
        return out;
    }
    struct Row {
        std::string comp;
        double qta;
    };
    std::vector<Row> rows;
    if (table::WorkArea* m = open("KS_MOD_R", 1)) {
        for (m->seek(base::Value(season + model), true);
             !m->eof() && rawOf(*m, "STAG") == season && rawOf(*m, "MOD_COD") == model; m->skip(1))
            rows.push_back({rawOf(*m, "COMP_COD"), m->fieldGet("QTA").number()});
    }
    table::WorkArea* comps = open("KS_COMP", 1);
    table::WorkArea* cats = open("KS_CAT_C", 1);
    for (const Row& r : rows) {
        if (!exact(comps, season + r.comp)) {
            out.push_back({Met::NoComp, r.comp, r.qta, {}, false});
            continue;
        }
        // Tested before the category lookup, so a component marked in X2 cannot produce a NoCat or
        // NoColour entry either.
        if (!blank(rawOf(*comps, "X2"))) continue;
        const std::string cat = rawOf(*comps, "CAT_COD");
        const bool bySize = !blank(rawOf(*comps, "TG"));
        if (!exact(cats, season + cat)) {
            out.push_back({Met::NoCat, r.comp, r.qta, {}, false});
            continue;
        }
        // The category names the colour column to read for this fabric and colour; an empty answer
        // is reported as NoColour, with component and quantity kept.
        const std::string colour = componentColour(tes, col, rawOf(*cats, "TAB_COL_C"));
        out.push_back({colour.empty() ? Met::NoColour : Met::Component, r.comp, r.qta, colour, bySize});
    }
    return out;
}

} // namespace kesmo::production
