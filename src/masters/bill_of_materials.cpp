/*
 * Walks the bills stored in Q_DIBASE. One reader copies a parent's rows into memory, and two
 * recursive walks, one adding up consumption and one answering whether a component is reached,
 * call it again at each level. Since the rows are copied before any descent, nested reads can move
 * the table freely. The first walk stops cycles with the path it is on, the second with a list of
 * the sub-assemblies already visited.
 */
#include "masters/bill_of_materials.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace masters {
namespace {

double search(std::string_view art0, std::string_view art1, BomPath& path, bool& told) {
    double sum = 0;
    for (const BomRow& row : billOf(art0)) {
        // A row of the searched article counts by its own consumption and is not descended into,
        // even when it is marked "C".
        if (row.cod_art1 == art1) {
            sum += row.consum;
        } else if (row.composit == "C") {
            if (path.contains(row.cod_art1)) {
                if (!told) bomCycleMessage(row.cod_art1);
                told = true;
                continue;
            }
            path.push(row.cod_art1);
            // If A takes 2 of sub-assembly B and B takes 3 of X, this adds 2 * 3 = 6 to the X used
            // by A.
            sum += row.consum * search(row.cod_art1, art1, path, told);
            // Leaving the path lets the same sub-assembly count again in a sibling branch without
            // passing for a cycle.
            path.pop();
        }
    }
    return sum;
}

bool reaches(std::string_view from, std::string_view target, std::vector<std::string>& seen) {
    for (const BomRow& row : billOf(from)) {
        if (row.cod_art1 == target) return true;
        // Codes stay in the list after the descent: one look answers yes or no, unlike the
        // quantities above.
        if (row.composit != "C" || std::find(seen.begin(), seen.end(), row.cod_art1) != seen.end()) continue;
        seen.push_back(row.cod_art1);
        if (reaches(row.cod_art1, target, seen)) return true;
    }
    return false;
}

} // namespace

bool billReaches(std::string_view from, std::string_view target) {
    std::vector<std::string> seen{std::string(from)};
    return reaches(from, target, seen);
}

std::vector<BomRow> billOf(std::string_view parent) {
    table::KeepArea keep;
    std::vector<BomRow> rows;
    if (!ui::GSelect("Q_DIBASE"))
        return rows;
    table::WorkArea& w = *table::current();
    keep.position(w);
    // Padded to the stored width, because the loop below compares whole field texts.
    const std::string code = base::Padr(parent, 20);
    if (!w.setOrder(kBillByParent) || !w.seek(base::Value(code), false))
        return rows;
    const int fArt = w.fieldPos("COD_ART"), fArt1 = w.fieldPos("COD_ART1"), fConsum = w.fieldPos("CONSUM"),
              fComposit = w.fieldPos("COMPOSIT");
    for (; !w.eof(); w.skip(1)) {
        BomRow r;
        r.cod_art = w.fieldGet(fArt).text();
        if (r.cod_art != code)
            break;
        r.cod_art1 = w.fieldGet(fArt1).text();
        r.consum = w.fieldGet(fConsum).number();
        r.composit = w.fieldGet(fComposit).text();
        rows.push_back(std::move(r));
    }
    return rows;
}

bool BomPath::contains(std::string_view code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

void bomCycleMessage(std::string_view code) {
    ui::Msg("Errore Distinta Base",
            "L'Articolo " + std::string(code) + ";" + "compare nella propria distinta base,;" +
                "direttamente o attraverso i suoi componenti.;;" + "Per la corretta gestione del magazzino,;" +
                "si prega di aggiornare l'articolo in 'Anagrafica Articoli'.",
            "K", "I");
}

double ricerca(std::string_view art0, std::string_view art1) {
    BomPath path;
    path.push(std::string(art0));
    bool told = false;
    return search(art0, art1, path, told);
}

} // namespace masters
