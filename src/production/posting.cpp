#include "production/posting.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "dictionary/z_file.hpp"
#include "shell/index_rebuild.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "ui/msg.hpp"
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

// The record of a posting under way: which production, and how many records
// Q_MOVMAG held when it began.
std::filesystem::path markerPath(const std::string& anno, const std::string& ordpro) {
    return base::dataFolder() / ("QPROD_" + base::Padr(anno, 4) + "_" + base::Padr(ordpro, 6) + ".TXT");
}

void writeMarker(const std::filesystem::path& p, const std::string& anno, const std::string& ordpro,
                 std::uint32_t records) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << base::Padr(anno, 4) << base::Padr(ordpro, 6) << std::to_string(records) << "\r\n";
    out.flush();
}

// The index of a table a killed posting was writing, rebuilt when its open
// finds it damaged or behind what it can catch up; false when that fails.
bool soundIndex(const char* name) {
    if (table::area(name)) return true;
    const int area = table::currentArea();
    table::select(0);
    table::OpenResult r = table::use(name, table::OpenMode::Shared);
    bool ok = r == table::OpenResult::Ok;
    if (r == table::OpenResult::IndexDamaged) table::closeArea();
    if (!ok && (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged)) {
        table::select(0);
        r = table::use(name, table::OpenMode::Exclusive);
        if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) {
            try {
                ok = dict::z_file(name) && shell::rebuildTableIndex(*dict::z_file(name), shell::TableReset::None);
            } catch (const std::exception&) {
                ok = false;
            }
        }
    }
    if (table::area(name)) {
        table::select(name);
        table::closeArea();
    }
    table::select(area);
    return ok;
}

} // namespace

int recoverInterruptedPostings() {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(base::dataFolder(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("QPROD_", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".TXT")
            found.push_back(e.path());
    }
    int done = 0;
    for (const std::filesystem::path& p : found) {
        std::ifstream in(p, std::ios::binary);
        std::string line;
        std::getline(in, line);
        in.close();
        if (line.size() < 10) {
            std::filesystem::remove(p, ec);
            continue;
        }
        const std::string anno = line.substr(0, 4), ordpro = line.substr(4, 6);
        const auto from = static_cast<std::uint32_t>(base::Val(line.substr(10)));
        if (!soundIndex("Q_MOVMAG") || !soundIndex("Q_ARTICO")) continue;
        if (deleteProduction(anno, ordpro, from) < 0) continue;  // the movements are busy: a later run
        std::filesystem::remove(p, ec);
        ++done;
        ui::Msg("Esplosione di produzione",
                "Lo scarico della produzione N. " + anno + "/" + ordpro + " era stato interrotto.;;I suoi movimenti "
                "sono stati annullati.",
                "K", "!");
    }
    return done;
}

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
    if (!ui::GSelect("Q_MOVMAG")) return false;
    const std::filesystem::path marker = markerPath(p.anno, p.ordpro);
    writeMarker(marker, p.anno, p.ordpro, table::current()->recCount());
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
    std::error_code ec;
    std::filesystem::remove(marker, ec);
    return ok;
}

int deleteProduction(const std::string& anno, const std::string& ordpro, std::optional<std::uint32_t> blankAfter) {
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
    if (blankAfter) {
        // Rows appended by an interrupted posting before its fields were
        // written: numbered, without kind, document or article.
        const std::uint32_t count = w.recCount();
        for (std::uint32_t r = *blankAfter + 1; r <= count; ++r) {
            w.goTo(r);
            if (w.eof() || w.deleted()) continue;
            if (base::Trim(w.fieldGet("ZZ").text()).empty() && base::Trim(w.fieldGet(fArt).text()).empty() &&
                base::Trim(w.fieldGet("NUM_BOL").text()).empty()) {
                w.deleteRecord();
                ++deleted;
            }
        }
        w.commit();
    }
    w.unlock();
    for (const std::string& a : arts) stock::Ricagia(a, false);
    return deleted;
}

} // namespace production
