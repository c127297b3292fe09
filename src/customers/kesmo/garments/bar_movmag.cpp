#include "customers/kesmo/garments/bar_movmag.hpp"

#include <algorithm>
#include <map>

#include "customers/kesmo/garments/garment.hpp"
#include "documents/save_intent.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "shell/log_add.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "stock/warehouses.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "shell/look_again.hpp"

namespace kesmo {

using base::Value;

namespace {

constexpr const char* kProgram = "Bar_movmag";
constexpr const char* kRecompute = "Bar_ricagia";

std::string raw(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}
double num(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

bool holds(const table::WorkArea& w, std::uint32_t rec) {
    const auto& l = w.lockList();
    return w.fileLocked() || std::find(l.begin(), l.end(), rec) != l.end();
}

// The movement fields after its number, in the order they are written.
void writeMovement(table::WorkArea& m, std::string_view cCodice, std::string_view cCausale, int n,
                   const std::string& art, double cost, double price, std::string_view stag,
                   const std::string& barcode) {
    const GarmentMovement& g = kGarmentMovements[static_cast<std::size_t>(n - 1)];
    m.fieldPut("DAT_MAG", Value(masters::workingDate()));
    m.fieldPut("TIPO", Value(std::string("C")));
    m.fieldPut("CODICE", Value(std::string(cCodice)));
    m.fieldPut("COD_ART", Value(art));
    m.fieldPut("COD_VEN", Value(std::string(g.code)));
    m.fieldPut("QUANTIT", Value(static_cast<double>(g.quantity)));
    m.fieldPut("COSTO", Value(cost));
    m.fieldPut("PREZZO", Value(price));
    m.fieldPut("NMAG", Value(std::string("00")));
    m.fieldPut("STAG", Value(std::string(stag)));
    m.fieldPut("BARCODE", Value(barcode));
    m.fieldPut("CAUSALE", Value(std::string(cCausale)));
}

bool appendGivenUp(const std::string& barcode, std::string_view cCausale) {
    const std::string what = barcode + " " + std::string(cCausale);
    shell::LogAdd(Value("ERR Bar_movmag " + what), true);
    ui::Msg("ERRORE BAR_MOVMAG", "Comunicare al programmatore:;" + what, "K", "!");
    return false;
}

// The recovery of a posting cut short (see registerPostingRecovery).
bool finishPosting(const documents::IntentLines& lines, const std::string&, bool tell) {
    std::map<std::string, std::string> v;
    for (const auto& [name, value] : lines) v[name] = value;
    table::KeepArea keep;
    if (!ui::GSelect(kGarments) || !ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& g = *table::area(kGarments);
    table::WorkArea& m = *table::area("Q_MOVMAG");
    const std::string barcode = base::Padr(v["BARCODE"], 12), code = v["COD_VEN"];
    // The season the movement was written with (a record of an earlier
    // version names only the garment's).
    const std::string mstag = base::Padr(v.count("STAGMOV") ? v["STAGMOV"] : v["STAG"], 3);
    const auto written = [&](std::uint32_t rec) {
        m.goTo(rec);
        return !m.eof() && !m.deleted() && raw(m, "BARCODE") == barcode && raw(m, "COD_VEN") == code &&
               raw(m, "STAG") == mstag;
    };
    // The movement is known by the record the posting noted before its first
    // field: without it the movement was never written (a movement of the
    // garment among those appended since is another workstation's).
    const std::uint32_t before = static_cast<std::uint32_t>(base::Val(v["MOVIMENTI"]));
    const std::uint32_t mov = static_cast<std::uint32_t>(base::Val(v["MOV"]));
    std::string art, number;
    shell::LaterChanges later;
    if (mov && written(mov)) {
        art = raw(m, "COD_ART");
        number = base::Trim(raw(m, "ANNOMAG")) + "/" + raw(m, "NUM_MAG");
        g.setOrder(kTagBarcode);
        g.setScope(std::nullopt, std::nullopt);
        if (g.seek(Value(base::Padr(v["STAG"], 3) + barcode), false)) {
            const std::uint32_t grec = g.recNo();
            if (!g.rlock(grec)) return false;
            // The status only over the one the posting found, and only while
            // no movement of the garment came after its own: a status brought
            // back by a later posting is that posting's.
            g.goTo(grec);
            const std::uint32_t after = garmentMovementAfter(m, barcode, mov);
            if (after == 0 && raw(g, "X_STATUS") == base::Padr(v["DA"], 3))
                g.fieldPut("X_STATUS", Value(base::Padr(v["A"], 3)));
            else if (raw(g, "X_STATUS") != base::Padr(v["A"], 3) || after) {
                later.add(kGarments, grec);
                if (after) later.add("Q_MOVMAG", after);
            }
            g.commit();
            g.unlock(grec);
        }
    }
    // A movement appended and numbered but never written goes (the rows
    // other workstations are writing are locked by them).
    for (std::uint32_t r = before + 1; r <= m.recCount(); ++r) {
        m.goTo(r);
        if (m.deleted() || !base::Trim(raw(m, "COD_ART")).empty() || !base::Trim(raw(m, "COD_VEN")).empty())
            continue;
        if (!m.rlock(r)) continue;
        m.goTo(r);
        if (base::Trim(raw(m, "COD_ART")).empty() && base::Trim(raw(m, "COD_VEN")).empty()) m.deleteRecord();
        m.commit();
        m.unlock(r);
    }
    // A recomputation refused (the article held elsewhere) keeps the record
    // for a later run, which finds the movement standing and sums again.
    if (!art.empty() && !stock::Ricagia(art, false)) return false;
    if (tell && later.empty())
        ui::Msg("Ripristino", "Movimento del capo " + base::Trim(barcode) + ";completato dopo un'interruzione.", "K",
                "!");
    else if (tell)
        ui::Msg("Ripristino",
                "Il movimento " + number + " del capo " + base::Trim(barcode) +
                    ";era stato interrotto: lo stato del capo resta com'e'." + later.told(),
                "K", "!");
    return true;
}

// The articles of a card whose stock was not summed again.
bool finishRecompute(const documents::IntentLines& lines, const std::string&, bool) {
    table::KeepArea keep;
    bool summed = true;
    for (const auto& [name, value] : lines)
        if (name == "ARTICOLO") summed = stock::Ricagia(value, false) && summed;
    return summed;
}

// Notes the article in the list's record before the posting's own goes.
void noteArticle(PostingList& list, const std::string& art) {
    if (std::find(list.articles.begin(), list.articles.end(), art) != list.articles.end()) return;
    list.articles.push_back(art);
    if (!list.pending) {
        auto intent = std::make_shared<documents::SaveIntent>();
        intent->begin(kRecompute, {});
        list.pending = intent;
    }
    documents::IntentLines lines;
    for (const std::string& a : list.articles) lines.emplace_back("ARTICOLO", a);
    static_cast<documents::SaveIntent*>(list.pending.get())->lines(lines);
}

// One article of a card summed again under its lock: a recompute of the
// article another workstation left half-way (its record naming it) is
// finished first, under the lock, and only then are its movements summed.
// False when the article's lock is given up (nothing written).
bool sumArticle(const std::string& art, const stock::WarehouseFlags& flags) {
    if (!ui::GSelect("Q_ARTICO")) return false;
    table::WorkArea& a = *table::current();
    a.setOrder(masters::kArticleByCode);
    // A missing article has no figures to keep.
    if (!a.seek(Value(base::Padr(art, masters::kArticleCodeWidth)), false)) return true;
    const std::uint32_t rec = a.recNo();
    const bool heldBefore = holds(a, rec);
    if (!heldBefore && !ui::NetFunz("RLOCK")) return false;
    const std::string code = base::Trim(art);
    shell::lookAgainAfterLocks(
        kRecompute,
        [&](const shell::IntentLines& l) {
            return std::any_of(l.begin(), l.end(),
                               [&](const auto& line) { return line.first == "ARTICOLO" && base::Trim(line.second) == code; });
        },
        false);
    const bool summed = stock::Ricagia(art, flags, false);
    if (!heldBefore) a.unlock(rec);
    return summed;
}

} // namespace

int garmentMovement(std::string_view o, std::string_view n) {
    if (o == n) return 0;
    if (n == kStatusCancelled) return 5;
    if (o == kStatusCancelled) return 6;
    if (o == kStatusShipped) return 4;
    if (n == kStatusShipped) return 3;
    if (o == kStatusMissing) return 1;
    if (n == kStatusMissing) return 2;
    return -1;
}

bool Bar_movmag(PostingList& aMovMag, std::string_view cCodice, std::string_view cCausale,
                std::string_view oldStatus, std::string_view newStatus, std::string_view this_stag) {
    return Bar_movmag(aMovMag, cCodice, cCausale, oldStatus, newStatus, this_stag, oldStatus);
}

bool Bar_movmag(PostingList& aMovMag, std::string_view cCodice, std::string_view cCausale,
                std::string_view oldStatus, std::string_view newStatus, std::string_view this_stag,
                std::string_view heldStatus) {
    const int n = garmentMovement(oldStatus, newStatus);
    if (n == 0) return true;
    if (n < 0) {
        ui::Msg("System",
                "Situazione imprevista;Annotarsi questi codici e comunicarli a Zerlo:;;" + std::string(oldStatus) +
                    ";" + std::string(newStatus),
                "K", "!");
        return false;
    }
    table::KeepArea keep;
    table::WorkArea* gp = table::area(kGarments);
    if (!gp || gp->eof()) return false;
    table::WorkArea& g = *gp;
    const std::uint32_t grec = g.recNo();
    const std::string barcode = base::Padr(raw(g, "BARCODE"), 12);
    const bool heldBefore = holds(g, grec);
    table::select(g.alias());
    if (!heldBefore && !ui::NetFunz("RLOCK")) return appendGivenUp(barcode, cCausale);
    const auto release = [&] {
        if (!heldBefore) g.unlock(grec);
    };
    // A posting of the garment another workstation left half-way is taken
    // back under the lock first; then the garment is read again: the status
    // the caller saw must still stand, or the movement would post a change
    // that did not happen here (one standing at the new status already had
    // its change, and its movement, at another workstation meanwhile).
    shell::lookAgainAfterLocks(kProgram, [&](const shell::IntentLines& l) {
        return base::Padr(shell::lineOf(l, "BARCODE"), 12) == barcode;
    });
    table::select(g.alias());
    g.goTo(grec);
    if (raw(g, "X_STATUS") != heldStatus) {
        release();
        ui::Msg("Stato Barcode",
                "Il capo " + base::Trim(barcode) + " e' stato modificato;da un'altra postazione (stato " +
                    raw(g, "X_STATUS") + ").;;Movimento NON registrato.",
                "K", "!");
        return false;
    }
    const std::string art = raw(g, "COD_ART"), gstag = raw(g, "STAG");
    const double cost = num(g, "COSTO"), price = num(g, "PREZZO");
    if (!ui::GSelect("Q_MOVMAG")) {
        release();
        return appendGivenUp(barcode, cCausale);
    }
    table::WorkArea& m = *table::current();
    m.setOrder(stock::kMovByNumber);
    documents::IntentLines record{{"STAG", gstag},
                                  {"BARCODE", barcode},
                                  {"DA", std::string(heldStatus)},
                                  {"A", std::string(newStatus)},
                                  {"COD_VEN", std::string(kGarmentMovements[static_cast<std::size_t>(n - 1)].code)},
                                  {"MOVIMENTI", std::to_string(m.recCount())},
                                  {"STAGMOV", std::string(this_stag)}};
    documents::SaveIntent intent;
    if (!intent.begin(kProgram, record)) {
        release();
        return appendGivenUp(barcode, cCausale);
    }
    const std::string year = base::Left(masters::workingDate().dtos(), 4);
    if (!stock::appendNumberedMovement(year)) {
        intent.end();
        release();
        return appendGivenUp(barcode, cCausale);
    }
    const std::uint32_t mrec = m.recNo();
    record.emplace_back("MOV", std::to_string(mrec));
    intent.lines(record);
    writeMovement(m, cCodice, cCausale, n, art, cost, price, this_stag, barcode);
    m.commit();
    m.unlock(mrec);
    // The status only now, after its movement stands.
    g.goTo(grec);
    g.fieldPut("X_STATUS", Value(std::string(newStatus)));
    g.commit();
    release();
    noteArticle(aMovMag, art);
    intent.end();
    aMovMag.push_back({base::Padr(art, 20) + std::string(cCodice) +
                           std::string(kGarmentMovements[static_cast<std::size_t>(n - 1)].code),
                       mrec});
    return true;
}

std::uint32_t garmentMovementAfter(table::WorkArea& m, std::string_view barcode, std::uint32_t after) {
    const std::string code = base::Trim(std::string(barcode));
    for (std::uint32_t r = after + 1; !code.empty() && r <= m.recCount(); ++r) {
        m.goTo(r);
        if (!m.eof() && !m.deleted() && base::Trim(raw(m, "BARCODE")) == code) return r;
    }
    return 0;
}

bool Bar_ricagia(PostingList& aMovMag, bool show) {
    table::KeepArea keep;
    if (show) ui::ElincON();
    const stock::WarehouseFlags flags = stock::WarehouseFlags::load();
    const std::size_t total = aMovMag.size();
    bool summed = true;
    for (std::size_t i = 0; i < total; ++i) {
        const std::string art = base::Left(aMovMag[i].key, 20);
        bool seen = false;
        for (std::size_t k = 0; k < i && !seen; ++k) seen = base::Left(aMovMag[k].key, 20) == art;
        if (seen) continue;
        if (show)
            ui::GSay(1, 50, Value(base::Str(static_cast<double>(i + 1), 5) + "/" + base::Str(static_cast<double>(total), 5)));
        summed = sumArticle(art, flags) && summed;
    }
    if (show) ui::Elincoff();
    // An article whose stock could not be summed again keeps the record, for
    // the next start's recovery.
    if (aMovMag.pending) {
        auto* intent = static_cast<documents::SaveIntent*>(aMovMag.pending.get());
        summed ? intent->end() : intent->keep();
    }
    aMovMag.pending.reset();
    aMovMag.articles.clear();
    return summed;
}

void registerPostingRecovery() {
    using shell::recordLine, shell::textLine;
    documents::registerIntentRecovery(kProgram,
                                      {textLine("STAG", 3), textLine("BARCODE").needed(), textLine("DA"), textLine("A"),
                                       textLine("COD_VEN"), recordLine("MOVIMENTI"), textLine("STAGMOV", 3), recordLine("MOV")},
                                      finishPosting);
    documents::registerIntentRecovery(kRecompute, {textLine("ARTICOLO")}, finishRecompute);
}

} // namespace kesmo
