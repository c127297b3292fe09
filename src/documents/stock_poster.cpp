#include "documents/stock_poster.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/profile.hpp"
#include "documents/totals.hpp"
#include "masters/article.hpp"
#include "masters/bill_of_materials.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/posting.hpp"
#include "stock/ricagia.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

// The header values every movement of the document carries.
struct PostHeader {
    base::Date dat_mag;
    std::string cod_ven, nmag, tipo, codice;
    std::string numdocf;  // the supplier's document number, on headers that have one
};

// One article row as the posting hands it to AggMag; a headerless kind's row
// brings its own header values.
struct PostRow {
    int item = 0;
    std::string cod_art;
    double quantit = 0, prezzo = 0, sconto = 0, sconto1 = 0, sconto2 = 0;
    PostHeader header;
};

const char* kTitle = "Magazzino";

std::vector<PostRow> articleRows(const DocumentProfile& p, const DocumentContext& ctx) {
    std::vector<PostRow> out;
    if (!ui::GSelect(p.rows)) return out;
    table::WorkArea& w = *table::current();
    const std::uint32_t rec = w.recNo();
    const int cambio = w.fieldPos("CAMBIO");
    for (w.goTop(); !w.eof(); w.skip(1)) {
        if (w.fieldGet("TIPOREG").text() != "A") continue;
        // The movement's price in euro: the row's price at the row's own rate.
        const double prezzo = inEuro(w.fieldGet("PREZZO").number(), cambio > 0 ? w.fieldGet(cambio).number() : 0);
        PostRow r{static_cast<int>(w.fieldGet("ITEM").number()), w.fieldGet("COD_ART").text(),
                  w.fieldGet("QUANTIT").number(), prezzo, w.fieldGet("SCONTO").number(),
                  w.fieldGet("SCONTO1").number(), w.fieldGet("SCONTO2").number(), {}};
        if (p.headerless)
            r.header = {w.fieldGet(p.dateField).date(), w.fieldGet("COD_VEN").text(), ctx.company.nmag, "C",
                        w.fieldGet("CODICE").text(), {}};
        out.push_back(std::move(r));
    }
    w.goTo(rec);
    // An article no longer on file moves at price 0.
    if (p.movesAtListPrice)
        for (PostRow& r : out) r.prezzo = masters::readArticle(r.cod_art).value_or(masters::Article{}).prezzo;
    return out;
}

// The first row whose explosion would not end, with the article it meets
// again (the stock engine follows the bills as AggMag does).
std::optional<std::pair<PostRow, std::string>> firstCycle(const std::vector<PostRow>& rows, const std::string& magazz) {
    std::vector<std::string> codes;
    for (const PostRow& r : rows) codes.push_back(r.cod_art);
    const std::optional<stock::BillCycle> cycle = stock::findBillCycle(codes, magazz);
    if (!cycle) return std::nullopt;
    for (const PostRow& r : rows)
        if (base::Padr(r.cod_art, masters::kArticleCodeWidth) == cycle->article) return std::make_pair(r, cycle->repeated);
    return std::nullopt;
}

// The document's old movements as they were, to be put back.
struct OldMovements {
    std::vector<std::uint32_t> slots;
    std::vector<Value> records;
    std::vector<std::string> articles;
};

OldMovements remember(const std::deque<std::uint32_t>& slots) {
    OldMovements old;
    if (!ui::GSelect("Q_MOVMAG")) return old;
    table::WorkArea& w = *table::current();
    for (std::uint32_t rec : slots) {
        w.goTo(rec);
        old.slots.push_back(rec);
        old.records.push_back(ui::SaveRecord());
        old.articles.push_back(w.fieldGet("COD_ART").text());
    }
    return old;
}

// The document's movements as they stand now, record numbers in tag 2 order.
std::vector<std::uint32_t> currentMovements(const std::string& key) {
    std::vector<std::uint32_t> out;
    table::WorkArea& w = *table::current();
    w.setOrder(stock::kMovByDocument);
    w.setScope(Value(key), Value(key));
    for (w.goTop(); !w.eof(); w.skip(1)) out.push_back(w.recNo());
    w.setScope(std::nullopt, std::nullopt);
    return out;
}

// Puts the document's movements back as they were before the posting: what it
// wrote goes (appended rows deleted, reused slots rewritten from their old
// values and recalled, with the slots it did not reach), and every article
// touched is recomputed. False when a lock was given up (nothing changed then);
// `summed` false when an article's figures were not summed again after it.
bool restore(const OldMovements& old, const std::string& key, bool& summed) {
    if (!ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& w = *table::current();
    const std::vector<std::uint32_t> now = currentMovements(key);
    std::vector<std::string> articles = old.articles;
    std::vector<std::uint32_t> all = old.slots;
    for (std::uint32_t rec : now) {
        w.goTo(rec);
        articles.push_back(w.fieldGet("COD_ART").text());
        if (std::find(all.begin(), all.end(), rec) == all.end()) all.push_back(rec);
    }
    for (std::uint32_t rec : all) {
        w.goTo(rec);
        if (!ui::NetFunz("RLOCK")) {
            w.unlock();
            return false;
        }
    }
    for (std::uint32_t rec : now) {
        if (std::find(old.slots.begin(), old.slots.end(), rec) != old.slots.end()) continue;
        w.goTo(rec);
        w.deleteRecord();
    }
    for (std::size_t i = 0; i < old.slots.size(); ++i) {
        w.goTo(old.slots[i]);
        ui::RestRecord(old.records[i]);
        w.recall();
    }
    w.goTo(w.recNo());
    w.unlock();
    std::sort(articles.begin(), articles.end());
    articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
    for (const std::string& art : articles) summed = stock::Ricagia(art, false) && summed;
    return true;
}

std::string rowText(const PostRow& r) {
    return "articolo " + base::Trim(r.cod_art) + " (riga " + std::to_string(r.item) + ")";
}

} // namespace

bool postDocumentStock(const DocumentProfile& p, const DocumentContext& ctx) {
    if (!mayChange()) return true;
    table::KeepArea keep;
    const std::string year = base::Padr(ctx.annofat, 4), number = base::Padr(ctx.num_fat, 6);

    PostHeader h;
    bool posts = p.headerless;
    if (!p.headerless && ui::GSelect(p.header)) {
        table::WorkArea& w = *table::current();
        if (w.seekIn(1, Value(year + number), false)) {
            posts = !p.postsOnlyWithMagasn || w.fieldGet("MAGASN").text() == "S";
            const auto text = [&w](const std::string& f) {
                return w.fieldPos(f) > 0 ? w.fieldGet(f).text() : std::string();
            };
            // A header without a warehouse of its own (purchase invoices) loads the company's.
            const std::string nmag = w.fieldPos(p.warehouseField) > 0 ? text(p.warehouseField) : ctx.company.nmag;
            h = {w.fieldGet(p.dateField).date(), text("COD_VEN"), nmag, text("TIPO"), text("CODICE"), text("NUMDOCF")};
        }
    }
    const std::vector<PostRow> rows = posts ? articleRows(p, ctx) : std::vector<PostRow>{};

    if (const auto cycle = firstCycle(rows, ctx.company.magazz)) {
        masters::bomCycleMessage(cycle->second);
        ui::Msg(kTitle,
                "L'aggiornamento dello magazzino NON e' riuscito:;la distinta base dell'" + rowText(cycle->first) +
                    ";porta di nuovo all'articolo " + base::Trim(cycle->second) +
                    ".;;I movimenti del documento sono rimasti come prima.",
                "K", "!");
        return false;
    }

    stock::MovementPosting m;
    // Each article is summed once, after the whole document is written.
    m.deferRecompute = true;
    if (!stock::removeDocumentMovements(m, year, p.zz, number)) {
        ui::Msg(kTitle, "L'aggiornamento dello magazzino NON e' riuscito.;Si prega di riprovare piu' avanti.", "K",
                "!");
        stock::endDocumentPosting();
        return false;
    }
    const OldMovements old = remember(m.aRigheMag);

    std::optional<PostRow> failed;
    for (const PostRow& r : rows) {
        const PostHeader& rh = p.headerless ? r.header : h;
        m.zz = p.zz;
        m.annomag = year;
        m.num_bol = number;
        m.num_sco = number;
        m.dat_mag = rh.dat_mag;
        m.cod_ven = rh.cod_ven;
        m.nmag = rh.nmag;
        m.tipo = rh.tipo;
        m.codice = rh.codice;
        m.numdocf = rh.numdocf;
        m.item = r.item;
        m.cod_art = r.cod_art;
        m.quantit = r.quantit;
        m.prezzo = r.prezzo;
        m.sconto = r.sconto;
        m.sconto1 = r.sconto1;
        m.sconto2 = r.sconto2;
        m.consumo = 1;
        m.magazz = ctx.company.magazz;
        if (!stock::AggMag(m, m.cod_art, 1)) {
            failed = r;
            break;
        }
    }
    stock::endDocumentPosting();
    // The movements are written; an article whose lock was given up keeps
    // figures that no longer follow them. The posting is a failure then: the
    // save's record stays, and its recovery posts and sums again.
    if (!failed) {
        if (stock::recomputeDeferred(m)) return true;
        ui::Msg(kTitle,
                std::string("L'aggiornamento dello magazzino NON e' completo:;i movimenti del documento sono "
                            "registrati,;ma la giacenza di un articolo in uso presso un'altra postazione;non e' "
                            "stata ricalcolata.;;") +
                    stock::kSummedAtNextStart,
                "K", "!");
        return false;
    }
    bool summed = true;
    const bool back = restore(old, year + p.zz + number, summed);
    // Put back, every article touched was summed again; otherwise the
    // movements stand as far as they were written.
    if (!back) summed = stock::recomputeDeferred(m, false);
    ui::Msg(kTitle,
            "L'aggiornamento dello magazzino NON e' riuscito:;il movimento dell'" + rowText(*failed) +
                ";non e' stato registrato (archivio occupato o numerazione esaurita).;;" +
                (back ? "I movimenti del documento sono rimasti come prima." :
                        "I movimenti del documento vanno ripristinati salvandolo di nuovo.") +
                (summed ? "" : ";La giacenza degli articoli sara' ricalcolata al prossimo avvio.") +
                ";Si prega di riprovare piu' avanti.",
            "K", "!");
    stock::endDocumentPosting();
    return false;
}

} // namespace documents
