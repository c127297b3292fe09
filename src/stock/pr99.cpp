// The full stock recomputation pr99.
#include "stock/pr99.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "masters/article.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "stock/warehouses.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace stock {
namespace {

// Totals of one pass over Q_MOVMAG. byArticle is keyed by the raw COD_ART text, padding included,
// and recomputeAllStock looks articles up by raw text as well; trimming on one side only would
// lose the match for codes shorter than the field.
struct MovementSums {
    std::unordered_map<std::string, masters::StockFigures> byArticle;
    std::size_t movements = 0;
    std::size_t duplicates = 0;
};

// One pass over the visible movements in record order.
MovementSums sumMovements(table::WorkArea& w, const WarehouseFlags& flags) {
    MovementSums s;
    const int order = w.order();
    // Filter and order are cleared so that nothing an earlier program left set narrows or reorders
    // the pass.
    w.setFilter(nullptr);
    w.setOrder(0);
    const auto& layout = w.layout();
    const int fYear = *layout.position("ANNOMAG"), fNum = *layout.position("NUM_MAG"),
              fArt = *layout.position("COD_ART"), fQty = *layout.position("QUANTIT"),
              fMag = *layout.position("NMAG");
    std::vector<std::string> numbers;
    numbers.reserve(w.recCount());
    s.byArticle.reserve(w.recCount() / 4 + 16);
    for (w.goTop(); !w.eof(); w.skip(1)) {
        const table::RecordView r = w.record();
        const std::string_view nmag = r.raw(fMag);
        const auto milli = r.raw(fQty);
        // The raw text is parsed directly; only text that parseThousandths refuses goes through
        // the field's numeric value.
        const auto parsed = masters::parseThousandths(milli);
        s.byArticle[std::string(r.raw(fArt))].add(
            parsed ? *parsed : masters::thousandths(r.get(fQty).number()), nmag, flags.counts(nmag));
        std::string number(r.raw(fYear));
        number += r.raw(fNum);
        numbers.push_back(std::move(number));
        ++s.movements;
    }
    // Sorting puts equal numbers side by side, so comparing neighbours is enough. Each repeat
    // after the first counts: a number held by three movements adds 2.
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] == numbers[i - 1]) ++s.duplicates;
    w.setOrder(order);
    return s;
}

} // namespace

RecomputeReport recomputeAllStock(const std::function<void(const std::string&)>& progress) {
    RecomputeReport report;
    const WarehouseFlags flags = WarehouseFlags::load();
    if (!ui::GSelect("Q_MOVMAG")) return report;
    const MovementSums sums = sumMovements(*table::current(), flags);
    report.movements = sums.movements;
    report.duplicateNumbers = sums.duplicates;

    // When Q_ARTICO cannot be selected, the report carries the movement counts with articles still
    // at 0.
    if (!ui::GSelect("Q_ARTICO")) return report;
    table::WorkArea& a = *table::current();
    // Code order brings records with the same code together, which the skipping at the end of the
    // loop relies on.
    a.setOrder(masters::kArticleByCode);
    const int fArt = *a.layout().position("COD_ART");
    const masters::StockFigures none;
    a.goTop();
    while (!a.eof()) {
        const std::string code(a.record().raw(fArt));
        if (progress) progress(code);
        // An article without movements is written too, with the empty figures, so stock from an
        // earlier run does not stay on it.
        const auto it = sums.byArticle.find(code);
        writeArticleStock(it == sums.byArticle.end() ? none : it->second);
        ++report.articles;
        // Further records of the same code are passed over.
        do a.skip(1);
        while (!a.eof() && a.record().raw(fArt) == code);
    }
    return report;
}

bool pr99() {
    if (ui::Msg("Ricalcolo Giacenze",
                "Effettuo ricalcolo globale giacenze magazzino?;(La procedura puo' richiedere diversi minuti)", "SN",
                "?", 2) != "S")
        return true;
    ui::ElincON();
    bool movementsLocked = false, articlesLocked = false;
    if (ui::GSelect("Q_MOVMAG")) {
        table::current()->setOrder(kMovByNumber);
        table::current()->goTop();
        movementsLocked = ui::NetFunz("FLOCK");
    }
    // The second lock is tried only with the first in hand, and the work starts only with both;
    // either refusal falls through to the release below.
    if (movementsLocked && ui::GSelect("Q_ARTICO")) {
        table::current()->setOrder(masters::kArticleByCode);
        table::current()->goTop();
        articlesLocked = ui::NetFunz("FLOCK");
    }
    if (articlesLocked) {
        shell::GaugeGuard gauge("Ricalcolo Giacenza");
        const RecomputeReport report = recomputeAllStock([](const std::string& code) { shell::Gauge2(code); });
        if (report.duplicateNumbers > 0)
            shell::Gauge2("Movimenti con numero duplicato: " + std::to_string(report.duplicateNumbers));
        ui::Msg("Giacenze Magazzino", "Giacenza Magazzino aggiornata", "K", "I");
        gauge.close();
    }
    // Reached with or without the locks, so each area is looked up by name and unlocked only if it
    // exists.
    if (table::WorkArea* a = table::area("Q_ARTICO")) a->unlock();
    if (table::WorkArea* m = table::area("Q_MOVMAG")) m->unlock();
    ui::Elincoff();
    return true;
}

} // namespace stock
