#include "production/posting.hpp"

#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "ui/table_access.hpp"

namespace production {
namespace {

std::string numberAfter(const base::Value& v) {
    const std::string t = v.isText() ? base::Trim(v.text()) : std::string();
    return base::StrZero(base::Val(t) + 1, 6);
}

struct Written {
    std::uint32_t rec;
    std::string cod_art;
};

// One movement appended, numbered and written; its article recomputed.
bool writeMovement(const ProductionPosting& p, const std::string& art, const char* cod_ven, const char* causale,
                   double quantit, const std::string& nmag, std::vector<Written>& written) {
    if (!ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& w = *table::current();
    w.setOrder(stock::kMovByNumber);
    if (!stock::appendNumberedMovement(p.anno)) return false;
    const std::uint32_t rec = w.recNo();
    w.fieldPut("NUM_BOL", p.ordpro);
    w.fieldPut("NUMDOCF", p.numdocf);
    w.fieldPut("ZZ", std::string(1, stock::kKindProduction));
    w.fieldPut("DAT_MAG", p.data);
    w.fieldPut("COD_ART", art);
    w.fieldPut("NMAG", nmag);
    w.fieldPut("COD_VEN", cod_ven);
    w.fieldPut("CAUSALE", causale);
    w.fieldPut("QUANTIT", quantit);
    w.commit();
    w.unlock(rec);
    written.push_back({rec, art});
    stock::Ricagia(art, true);
    return true;
}

// The movements of a posting cut short go again, so the books hold the
// production whole or not at all.
void takeBack(const std::vector<Written>& written) {
    if (written.empty() || !ui::GSelect("Q_MOVMAG")) return;
    table::WorkArea& w = *table::current();
    std::vector<std::string> arts;
    for (const Written& m : written) {
        w.goTo(m.rec);
        if (!w.rlock()) continue;
        w.deleteRecord();
        w.commit();
        w.unlock(m.rec);
        if (std::find(arts.begin(), arts.end(), m.cod_art) == arts.end()) arts.push_back(m.cod_art);
    }
    for (const std::string& a : arts) stock::Ricagia(a, false);
}

} // namespace

std::string nextProductionNumber() {
    table::KeepArea keep;
    if (!ui::GSelect("Q_TABE01")) return "000001";
    table::WorkArea& t = *table::current();
    t.goTop();
    return t.eof() ? std::string("000001") : numberAfter(t.fieldGet("ORDPRO"));
}

std::string drawProductionNumber() {
    table::KeepArea keep;
    if (!ui::GSelect("Q_TABE01")) return {};
    table::WorkArea& t = *table::current();
    t.goTop();
    if (t.eof() || !ui::NetFunz("RLOCK")) return {};
    const std::uint32_t rec = t.recNo();
    std::string number;
    {
        table::NumberingLock lock(t.path());
        if (lock.held()) {
            t.goTo(rec);  // read again under the lock
            number = numberAfter(t.fieldGet("ORDPRO"));
            t.fieldPut("ORDPRO", number);
            t.commit();
        }
    }
    t.unlock(rec);
    return number;
}

bool postProduction(const ProductionPosting& p, const std::vector<ComprodRow>& rows) {
    table::KeepArea keep;
    std::vector<Written> written;
    bool ok = true;
    for (const ComprodRow& r : rows) {
        if (r.composit == "C") continue;
        if (!writeMovement(p, r.cod_art, "SP", "SCARICO PRODUZIONE", -r.consumo, p.nmag2, written)) {
            ok = false;
            break;
        }
    }
    if (ok) ok = writeMovement(p, p.cod_artx, "CP", "CARICO PRODUZIONE", p.totpro, p.nmag1, written);
    if (!ok) takeBack(written);
    return ok;
}

int deleteProduction(const std::string& anno, const std::string& ordpro) {
    table::KeepArea keep;
    if (!ui::GSelect("Q_MOVMAG")) return -1;
    table::WorkArea& w = *table::current();
    if (!ui::NetFunz("FLOCK")) return -1;
    w.setOrder(stock::kMovByDocument);
    const std::string key = base::Padr(anno, 4) + std::string(1, stock::kKindProduction) + base::Padr(ordpro, 6);
    const int fVen = w.fieldPos("COD_VEN"), fArt = w.fieldPos("COD_ART");
    std::vector<std::string> arts;
    int deleted = 0;
    if (w.seek(base::Value(key), false)) {
        std::vector<std::uint32_t> recs;
        for (; !w.eof() && w.fieldGet("ANNOMAG").text() + w.fieldGet("ZZ").text() + w.fieldGet("NUM_BOL").text() == key;
             w.skip(1)) {
            const std::string ven = w.fieldGet(fVen).text();
            if (ven != "SP" && ven != "CP") continue;
            recs.push_back(w.recNo());
            const std::string art = w.fieldGet(fArt).text();
            if (std::find(arts.begin(), arts.end(), art) == arts.end()) arts.push_back(art);
        }
        for (std::uint32_t r : recs) {
            w.goTo(r);
            w.deleteRecord();
            ++deleted;
        }
        w.commit();
    }
    w.unlock();
    for (const std::string& a : arts) stock::Ricagia(a, false);
    return deleted;
}

} // namespace production
