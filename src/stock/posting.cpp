#include "stock/posting.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "masters/article.hpp"
#include "masters/bill_of_materials.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "stock/change_record.hpp"
#include "stock/entry.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "stock/warehouses.hpp"
#include "ui/data_folder.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace stock {
namespace {

std::string documentKey(std::string_view annomag, std::string_view zz, std::string_view num_bol) {
    return base::Padr(annomag, 4) + base::Padr(zz, 1) + base::Padr(num_bol, 6);
}

// The causal text of a movement of p, or nullopt for production.
std::optional<std::string> causalOf(MovementPosting& p) {
    if (p.zz == "P") return std::nullopt;
    const auto text = documentCausalText(p.zz);
    if (!text) return p.xcausale;
    if (p.zz == "6") p.cod_ven = "W ";
    return *text + (p.zz == "5" ? p.num_sco : p.num_bol);
}

double net(double price, double discount) { return price - price * discount / 100; }

// Whether the article (20 characters) is exploded: it is in Q_ARTICO and
// marked as having a bill of materials.
bool marksBill(const std::string& article) {
    if (!ui::GSelect("Q_ARTICO")) return false;
    table::WorkArea& a = *table::current();
    return a.seekIn(masters::kArticleByCode, base::Value(article), false) &&
           masters::hasBillOfMaterials(a.fieldGet("PRIMARI").text());
}

// The article at which the explosion of `article` comes back onto its own
// path, following the bills as explode does.
std::optional<std::string> cycleFrom(const std::string& article, masters::BomPath& path) {
    if (!marksBill(article)) return std::nullopt;
    path.push(article);
    for (const masters::BomRow& row : masters::billOf(article)) {
        if (row.elementary()) continue;
        if (path.contains(row.cod_art1)) return row.cod_art1;
        if (auto repeated = cycleFrom(row.cod_art1, path)) return repeated;
    }
    path.pop();
    return std::nullopt;
}

// One movement of an explosion: its article and factor.
using Mover = std::function<bool(const std::string& article, double factor)>;

bool explode(MovementPosting& p, const std::string& code, double factor, masters::BomPath& path, const Mover& move) {
    const std::string article = base::Padr(code, masters::kArticleCodeWidth);
    if (p.magazz == "P") return move(article, factor);

    const bool withBill = marksBill(article);
    bool result = move(article, factor);
    if (!withBill) return result;

    const std::vector<masters::BomRow> bill = masters::billOf(article);
    if (bill.empty()) {
        ui::Msg("Errore Distinta Base",
                "L'Articolo " + article + ";" + "e' segnato come articolo CON distinta base,;" +
                    "ma questa non e' stata popolata.;;" + "Per la corretta gestione del magazzino,;" +
                    "si prega di aggiornare l'articolo in 'Anagrafica Articoli'.",
                "K", "I");
        return result;
    }
    path.push(article);
    for (const masters::BomRow& row : bill) {
        if (!result) break;
        if (!row.elementary() && path.contains(row.cod_art1)) {
            masters::bomCycleMessage(row.cod_art1);
            result = false;
            break;
        }
        const double componentFactor = factor * row.consum;
        p.prezzo = 0;
        if (ui::GSelect("Q_ARTICO")) {
            table::WorkArea& a = *table::current();
            if (a.seekIn(masters::kArticleByCode, base::Value(row.cod_art1), false))
                p.prezzo = a.fieldGet("PREZZO").number();
        }
        if (row.elementary())
            result = move(row.cod_art1, componentFactor) && result;
        else
            result = explode(p, row.cod_art1, componentFactor, path, move) && result;
    }
    path.pop();
    return result;
}

// Notes article `code` (padded to 20) once in `list`.
void noteArticle(std::vector<std::string>& list, std::string_view code) {
    const std::string article = base::Padr(code, masters::kArticleCodeWidth);
    if (std::find(list.begin(), list.end(), article) == list.end()) list.push_back(article);
}

// The lock of one article's record in Q_ARTICO, taken with the usual retry
// box; a missing article has nothing to hold. A lock held before stays.
class ArticleHold {
public:
    static ArticleHold take(const std::string& code) {
        ArticleHold h;
        if (!ui::GSelect("Q_ARTICO")) return h;
        table::WorkArea& a = *table::current();
        if (!a.seekIn(masters::kArticleByCode, base::Value(code), false)) {
            h.held_ = true;
            return h;
        }
        const std::uint32_t rec = a.recNo();
        const auto& locks = a.lockList();
        if (a.fileLocked() || std::find(locks.begin(), locks.end(), rec) != locks.end()) {
            h.held_ = true;
            return h;
        }
        if (!ui::NetFunz("RLOCK")) return h;
        h.held_ = true;
        h.rec_ = rec;
        return h;
    }
    bool held() const { return held_; }
    void release() {
        if (rec_ == 0) return;
        if (table::WorkArea* a = table::area("Q_ARTICO")) a->unlock(rec_);
        rec_ = 0;
    }

private:
    bool held_ = false;
    std::uint32_t rec_ = 0;
};

// The movements written so far on the storage: once a change, before its
// articles are summed and its record goes.
void storeMovements() {
    if (table::WorkArea* w = table::area("Q_MOVMAG")) w->commit();
}

// Whether table `w` is one of the data folder's, which the records of changes
// cover (a working copy elsewhere is made whole by whoever made it).
bool inDataFolder(const table::WorkArea& w) { return ui::atTopOf(w.path(), base::dataFolder()); }


// A change of stock on its own (no deferring posting around it): the
// movements it writes and their articles' figures, whole or not at all.
// Every article is held first; the record of the change is written before
// the first write (when the movements are the data folder's: a working copy
// elsewhere is made whole by whoever made it) and goes once the articles are
// summed.
class OwnChange {
public:
    OwnChange() = default;
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;
    ~OwnChange() { release(); }

    // Holds every one of `articles` (each once), or none.
    bool hold(const std::vector<std::string>& articles) {
        for (const std::string& a : articles) {
            holds_.push_back(ArticleHold::take(a));
            if (!holds_.back().held()) {
                release();
                return false;
            }
        }
        articles_ = articles;
        return true;
    }
    bool begun() const { return begun_; }
    // Begins the record with `first`; false, after the message, when it
    // cannot be written (nothing was).
    bool begin(const table::WorkArea& w, ChangeLines first) {
        begun_ = true;
        if (!inDataFolder(w)) return true;
        record_ = recordChange(kMovementRecord, first);
        if (record_) {
            lines_ = std::move(first);
            return true;
        }
        ui::Msg("Movimenti di magazzino",
                "Movimento di magazzino non creato:;impossibile scrivere nella cartella dei dati.", "K", "X");
        return false;
    }
    // More lines, written over the record at once.
    void add(const ChangeLines& more) {
        if (!record_) return;
        lines_.insert(lines_.end(), more.begin(), more.end());
        record_->lines(lines_);
    }
    // A write given up: what was written is taken back at once, as the next
    // start would; false.
    bool giveUp() {
        if (record_) {
            if (finishMovementEntry(lines_, false)) record_->end();
            else record_->keep();
            record_.reset();
        }
        release();
        return false;
    }
    // Every movement stored: from here the next start sums the articles
    // instead of taking the movements back. They are summed while still
    // held, told once let go; a sum given up keeps the record, so the next
    // start sums it, and gives false.
    bool finish() {
        storeMovements();
        add({{"SALVATO", "S"}});
        std::vector<std::string> summed;
        for (const std::string& a : articles_)
            if (Ricagia(a, false)) summed.push_back(a);
        release();
        const bool all = summed.size() == articles_.size();
        if (record_) {
            if (all) record_->end();
            else record_->keep();
        }
        for (const std::string& a : summed) tellStockLevel(a);
        return all;
    }

private:
    void release() {
        for (ArticleHold& h : holds_) h.release();
        holds_.clear();
    }

    std::vector<ArticleHold> holds_;
    std::vector<std::string> articles_;
    std::unique_ptr<ChangeRecord> record_;
    ChangeLines lines_;
    bool begun_ = false;
};

// Cremov's writing: one movement. Within a change on its own, the change is
// begun here when it was not yet (a new movement, or the slot reused) and
// each movement's number and record go into its record before the
// movement's first write; a deferring posting notes the article.
bool writeMovement(MovementPosting& p, std::string_view xCodArt, double nConsumo, OwnChange* change) {
    p.cod_art = base::Padr(xCodArt, masters::kArticleCodeWidth);
    p.tiporeg = "A";
    p.consumo = nConsumo;
    const std::optional<std::string> causale = causalOf(p);
    if (!causale) {
        ui::Msg("Movimenti di magazzino", "Movimento di magazzino non creato:;; Consultare il programmatore.", "K", "!");
        return false;
    }
    if (!ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& w = *table::current();
    if (p.aRigheMag.empty()) {
        if (change && !change->begun() && !change->begin(w, {{"NUOVO", "S"}})) return false;
        const bool appended = appendNumberedMovement(p.annomag, nullptr, [&](std::uint32_t rec, const std::string& n) {
            if (change) change->add({{"MOVIMENTO", base::Padr(p.annomag, 4) + n}, {"RECORD", std::to_string(rec)}});
        });
        if (!appended) {
            w.unlock();
            return false;
        }
        w.fieldPut("NUM_BOL", p.num_bol);
        w.fieldPut("ZZ", p.zz);
    } else {
        w.goTo(p.aRigheMag.front());
        if (!ui::NetFunz("RLOCK")) {
            w.unlock();
            return false;
        }
        const ChangeLines slot = {{"MOVIMENTO", w.fieldGet("ANNOMAG").text() + w.fieldGet("NUM_MAG").text()},
                                  {"RECORD", std::to_string(w.recNo())}};
        if (change && change->begun()) {
            change->add(slot);
        } else if (change) {
            ChangeLines first = {{"NUOVO", "N"}};
            first.insert(first.end(), slot.begin(), slot.end());
            first.emplace_back("ARTICOLO", w.fieldGet("COD_ART").text());
            if (!change->begin(w, std::move(first))) {
                w.unlock();
                return false;
            }
        }
        w.recall();
        p.aRigheMag.pop_front();
    }

    p.prezzo = net(net(net(p.prezzo, p.sconto), p.sconto1), p.sconto2);
    w.fieldPut("DAT_MAG", p.dat_mag);
    w.fieldPut("COD_ART", p.cod_art);
    w.fieldPut("ITEM", p.item);
    w.fieldPut("NMAG", p.nmag);
    w.fieldPut("COD_VEN", p.cod_ven);
    w.fieldPut("TIPO", p.tipo);
    w.fieldPut("CODICE", p.codice);
    w.fieldPut("CAUSALE", *causale);
    w.fieldPut("PREZZO", p.prezzo);
    w.fieldPut("SCONTO", p.sconto);
    w.fieldPut("SCONTO1", p.sconto1);
    w.fieldPut("SCONTO2", p.sconto2);
    if (p.zz == "9") w.fieldPut("NUMDOCF", p.numdocf);
    w.fieldPut("QUANTIT", signedQuantity(p.zz, p.quantit, p.consumo));
    // The movement is whole in the table (the unlock stores it) before its
    // article is summed, and no other workstation waits on this table while
    // the warnings show. On the storage once for the whole change, before its
    // articles are summed (storeMovements), not once a movement.
    w.unlock();
    if (p.deferRecompute) noteArticle(p.movedArticles, p.cod_art);
    ui::GSelect("Q_MOVMAG");
    return true;
}
} // namespace

bool removeDocumentMovements(MovementPosting& p, std::string_view annomag, std::string_view zz,
                             std::string_view num_bol) {
    if (!ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& w = *table::current();
    const std::string key = documentKey(annomag, zz, num_bol);
    w.setOrder(kMovByDocument);
    w.setScope(base::Value(key), base::Value(key));
    std::vector<std::uint32_t> slots;
    std::vector<std::string> articles;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        if (!ui::NetFunz("RLOCK")) {
            w.unlock();
            w.setScope(std::nullopt, std::nullopt);
            return false;
        }
        slots.push_back(w.recNo());
        const std::string art = w.fieldGet("COD_ART").text();
        if (std::find(articles.begin(), articles.end(), art) == articles.end()) articles.push_back(art);
    }
    // Summed at once, the articles are held before the first delete, so the
    // figures follow the deletes or nothing is deleted.
    OwnChange held;
    if (!p.deferRecompute && !held.hold(articles)) {
        w.unlock();
        w.setScope(std::nullopt, std::nullopt);
        return false;
    }
    ui::GSelect("Q_MOVMAG");
    for (std::uint32_t rec : slots) {
        w.goTo(rec);
        w.deleteRecord();
        p.aRigheMag.push_back(rec);
    }
    w.goTo(w.recNo());  // the last delete mark is stored before the recomputations read
    w.setScope(std::nullopt, std::nullopt);
    p.tiporeg = "A";
    bool summed = true;
    for (const std::string& art : articles) {
        p.cod_art = art;
        if (p.deferRecompute)
            noteArticle(p.removedArticles, art);
        else
            summed = Ricagia(art, false) && summed;
    }
    return summed;
}

std::vector<std::string> documentArticles(std::string_view annomag, std::string_view zz, std::string_view num_bol) {
    table::KeepArea keep;
    std::vector<std::string> articles;
    if (!ui::GSelect("Q_MOVMAG")) return articles;
    table::eachOfKey(*table::current(), kMovByDocument, base::Value(documentKey(annomag, zz, num_bol)),
                     [&](table::WorkArea& w) {
                         noteArticle(articles, w.fieldGet("COD_ART").text());
                         return true;
                     });
    return articles;
}

bool recomputeDeferred(MovementPosting& p, bool alert) {
    // A document's posting: its save's record stands until every table the
    // save wrote is on the storage, the movements with the rest, and its
    // recovery posts the document again, so they are not synced apart.
    const WarehouseFlags flags = WarehouseFlags::load();
    // The movements of every article to sum are read at once, in a few long
    // reads (each article's lie all over the table); each sum still reads
    // them afresh when another workstation wrote meanwhile.
    if (table::WorkArea* movements = table::area("Q_MOVMAG"); movements && (!p.movedArticles.empty() || !p.removedArticles.empty())) {
        std::vector<base::Value> keys;
        for (const auto* list : {&p.removedArticles, &p.movedArticles})
            for (const std::string& art : *list) keys.emplace_back(base::Padr(art, masters::kArticleCodeWidth));
        // Only a head start: a read that fails here fails again in the sums,
        // which say so.
        try {
            movements->keepRecordsOfKeys(kMovByArticle, keys);
        } catch (const base::RuntimeError&) {
        }
    }
    bool ok = true;
    for (const std::string& art : p.removedArticles)
        if (std::find(p.movedArticles.begin(), p.movedArticles.end(), art) == p.movedArticles.end())
            ok = Ricagia(art, flags, false) && ok;
    for (const std::string& art : p.movedArticles) ok = Ricagia(art, flags, alert) && ok;
    if (table::WorkArea* movements = table::area("Q_MOVMAG")) movements->forgetKeptRecords();
    p.removedArticles.clear();
    p.movedArticles.clear();
    return ok;
}

void endDocumentPosting() {
    if (!ui::GSelect("Q_MOVMAG")) return;
    table::WorkArea& w = *table::current();
    w.setScope(std::nullopt, std::nullopt);
    w.unlock();
}

bool Cremov(MovementPosting& p, std::string_view xCodArt, double nConsumo) {
    if (p.deferRecompute) return writeMovement(p, xCodArt, nConsumo, nullptr);
    OwnChange change;
    if (!change.hold({base::Padr(xCodArt, masters::kArticleCodeWidth)})) return false;
    if (!writeMovement(p, xCodArt, nConsumo, &change)) return change.giveUp();
    const bool summed = change.finish();
    ui::GSelect("Q_MOVMAG");
    return summed;
}

std::optional<BillCycle> findBillCycle(const std::vector<std::string>& articles, std::string_view magazz) {
    if (magazz == "P") return std::nullopt;
    table::KeepArea keep;
    keep.position();
    std::vector<std::string> looked;
    for (const std::string& code : articles) {
        const std::string article = base::Padr(code, masters::kArticleCodeWidth);
        if (std::find(looked.begin(), looked.end(), article) != looked.end()) continue;
        looked.push_back(article);
        masters::BomPath path;
        if (auto repeated = cycleFrom(article, path)) return BillCycle{article, *repeated};
    }
    return std::nullopt;
}

bool AggMag(MovementPosting& p, std::string_view xCodArt, double nConsumo) {
    table::KeepArea keep;
    keep.position();
    masters::BomPath path;
    const std::string code(xCodArt);
    if (p.deferRecompute || p.magazz == "P" || !marksBill(base::Padr(code, masters::kArticleCodeWidth)))
        return explode(p, code, nConsumo, path,
                       [&](const std::string& article, double factor) { return Cremov(p, article, factor); });
    // On its own, an article with a bill and its components are one change:
    // the explosion is followed first (its messages told, a cycle refused
    // before any write), then every article is held and one record covers
    // every movement.
    struct Planned {
        std::string article;
        double factor;
        double prezzo;
    };
    std::vector<Planned> plan;
    const bool whole = explode(p, code, nConsumo, path, [&](const std::string& article, double factor) {
        plan.push_back({article, factor, p.prezzo});
        return true;
    });
    if (!whole) return false;
    std::vector<std::string> articles;
    for (const Planned& m : plan) noteArticle(articles, m.article);
    OwnChange change;
    if (!change.hold(articles) || !ui::GSelect("Q_MOVMAG")) return false;
    ChangeLines first = {{"NUOVO", "S"}};
    for (const std::string& a : articles) first.emplace_back("ARTICOLO", a);
    if (!change.begin(*table::current(), std::move(first))) return false;
    for (const Planned& m : plan) {
        p.prezzo = m.prezzo;
        if (!writeMovement(p, m.article, m.factor, &change)) return change.giveUp();
    }
    return change.finish();
}

} // namespace stock
