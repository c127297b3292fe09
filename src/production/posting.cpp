#include "production/posting.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "production/intent_file.hpp"
#include "shell/intent_record.hpp"

#include "masters/article.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "shell/look_again.hpp"

namespace production {
namespace {

std::string numberAfter(const base::Value& v) {
    const std::string t = v.isText() ? base::Trim(v.text()) : std::string();
    return base::StrZero(base::Val(t) + 1, 6);
}

// The locks of one posting or deletion, taken before its first write and
// released with it: the file lock of Q_MOVMAG (no other workstation appends,
// changes or deletes a movement meanwhile, so nothing of the production can be
// refused half-way) and the record lock of each article whose figures it
// changes (so every recomputation is sure to write).
class PostingLocks {
public:
    PostingLocks() = default;
    PostingLocks(const PostingLocks&) = delete;
    PostingLocks& operator=(const PostingLocks&) = delete;
    ~PostingLocks() { release(); }

    // All or none, each with the usual retry box; false (nothing held) when
    // one was given up.
    bool take(const std::vector<std::string>& arts) {
        if (!ui::GSelect("Q_MOVMAG") || !ui::NetFunz("FLOCK")) return false;
        movements_ = table::current();
        if (!ui::GSelect("Q_ARTICO")) {
            release();
            return false;
        }
        articles_ = table::current();
        articles_->setOrder(masters::kArticleByCode);
        for (const std::string& a : arts) {
            // A code not on file has no figures to write.
            if (!articles_->seek(base::Value(base::Padr(a, masters::kArticleCodeWidth)), false)) continue;
            const std::uint32_t rec = articles_->recNo();
            if (std::find(held_.begin(), held_.end(), rec) != held_.end()) continue;
            if (!ui::NetFunz("RLOCK")) {
                release();
                return false;
            }
            held_.push_back(rec);
        }
        return true;
    }
    void release() {
        if (articles_)
            for (std::uint32_t r : held_) articles_->unlock(r);
        held_.clear();
        if (movements_) movements_->unlock();
        movements_ = articles_ = nullptr;
    }

private:
    table::WorkArea* movements_ = nullptr;
    table::WorkArea* articles_ = nullptr;
    std::vector<std::uint32_t> held_;
};

void noteArticle(std::vector<std::string>& arts, const std::string& a) {
    const std::string code = base::Padr(a, masters::kArticleCodeWidth);
    if (std::find(arts.begin(), arts.end(), code) == arts.end()) arts.push_back(code);
}

// Every article recomputed (no warnings); false when one was not.
bool recompute(const std::vector<std::string>& arts) {
    bool ok = true;
    for (const std::string& a : arts) ok = stock::Ricagia(a, false) && ok;
    return ok;
}

// One movement appended, numbered and written, under the posting's locks.
bool writeMovement(const ProductionPosting& p, const std::string& art, const char* cod_ven, const char* causale,
                   double quantit, const std::string& nmag, std::vector<std::uint32_t>& written) {
    if (!ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& w = *table::current();
    w.setOrder(stock::kMovByNumber);
    if (!stock::appendNumberedMovement(p.anno)) return false;
    const std::uint32_t rec = w.recNo();
    written.push_back(rec);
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
    return true;
}

// The movements of a posting cut short go again, under the posting's file
// lock (so none can be refused), and their articles are summed again.
bool takeBack(const std::vector<std::uint32_t>& written, const std::vector<std::string>& arts) {
    if (!ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& w = *table::current();
    for (std::uint32_t rec : written) {
        w.goTo(rec);
        if (!w.rlock()) return false;
        if (!w.deleted()) w.deleteRecord();
    }
    w.commit();
    return recompute(arts);
}

// The record of a posting or deletion under way, written before its first
// write and removed after its last (an action's record of kPostingProgram):
// which production, how many records Q_MOVMAG held when it began, whether it
// was a deletion, the articles whose figures it changes, and each movement
// it writes (a posting: article, causal and quantity) or deletes (a
// deletion: the record as well). Whatever it was doing, the next start
// deletes the production's movements that are still as it wrote or found
// them and sums those articles again; a movement changed since stays.
constexpr const char* kPostingProgram = "Pr93";

struct Movement {
    std::uint32_t rec = 0;  // a deletion's (0: a posting's, not yet written)
    std::string art, ven;
    double quantit = 0;
};

struct Intent {
    std::string anno, ordpro;
    std::uint32_t records = 0;
    bool deletion = false;
    std::vector<std::string> articles;
    std::vector<Movement> movements;
    bool listed = false;  // the movements are named (not in a record of the release before)
};

std::string movementLine(const Movement& m) {
    return (m.rec ? std::to_string(m.rec) : std::string()) + "|" + m.art + "|" + m.ven + "|" + base::NumberText(m.quantit);
}

shell::IntentLines linesOf(const Intent& in) {
    shell::IntentLines l{{"produzione", base::Padr(in.anno, 4) + base::Padr(in.ordpro, 6)},
                         {"movimenti", std::to_string(in.records)},
                         {"cancella", in.deletion ? "S" : "N"}};
    for (const std::string& a : in.articles) l.emplace_back("articolo", a);
    for (const Movement& m : in.movements) l.emplace_back("movimento", movementLine(m));
    return l;
}

// The lines of a posting's record (of the release before's too, named so).
const shell::IntentLineRules& postingRules() {
    static const shell::IntentLineRules l{
        shell::textLine("produzione", 10).needed(), shell::recordLine("movimenti"), shell::choiceLine("cancella", {"S", "N"}),
        shell::textLine("articolo"),
        shell::partsLine("movimento", '|', {shell::recordLine("record"), shell::textLine("articolo"), shell::textLine("causale"),
                                            shell::numberLine("quantita'", -1e12, 1e12)})};
    return l;
}

std::optional<Intent> intentOf(const shell::IntentLines& lines) {
    Intent out;
    const std::string key = shell::lineOf(lines, "produzione");
    if (key.size() < 10) return std::nullopt;
    out.anno = key.substr(0, 4);
    out.ordpro = key.substr(4, 6);
    out.records = static_cast<std::uint32_t>(base::Val(shell::lineOf(lines, "movimenti")));
    out.deletion = shell::lineOf(lines, "cancella") == "S";
    out.listed = true;
    for (const auto& [name, value] : lines) {
        if (name == "articolo") noteArticle(out.articles, value);
        if (name != "movimento") continue;
        const std::vector<std::string> part = shell::partsOf(value, '|');
        if (part.size() == 4)
            out.movements.push_back({static_cast<std::uint32_t>(base::Val(part[0])), part[1], part[2], base::Val(part[3])});
    }
    return out;
}

// The record of the release before: "QPROD_" + year + "_" + number + ".TXT",
// the production, the count and " C" for a deletion on its first line, then
// its articles one a line. Still taken back at the start.
std::optional<Intent> readMarker(const std::filesystem::path& p) {
    const std::vector<std::string> lines = readIntentFile(p);
    if (lines.empty() || lines[0].size() < 10) return std::nullopt;
    const std::string& line = lines[0];
    const bool deletion = line.size() > 11 && line.substr(line.size() - 2) == " C";
    shell::IntentLines named{{"produzione", line.substr(0, 10)},
                             {"movimenti", base::Trim(line.substr(10, line.size() - 10 - (deletion ? 2 : 0)))}};
    for (std::size_t i = 1; i < lines.size(); ++i) named.emplace_back("articolo", lines[i]);
    if (const std::string why = shell::linesFault(postingRules(), named); !why.empty()) {
        shell::setAsideRecord("Esplosione di produzione", p.filename().string(), why, true);
        return std::nullopt;
    }
    Intent out;
    out.anno = line.substr(0, 4);
    out.ordpro = line.substr(4, 6);
    out.records = static_cast<std::uint32_t>(base::Val(line.substr(10)));
    out.deletion = line.size() > 11 && line.substr(line.size() - 2) == " C";
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (!base::Trim(lines[i]).empty()) noteArticle(out.articles, lines[i]);
    return out;
}

// Whether movement `w` is one `in` wrote (or, a deletion, found): by its
// article, causal and quantity (and record).
bool written(const Intent& in, table::WorkArea& w) {
    if (!in.listed) return true;
    return std::any_of(in.movements.begin(), in.movements.end(), [&](const Movement& m) {
        return (m.rec == 0 || m.rec == w.recNo()) && shell::stores(w, "COD_ART", base::Value(m.art)) &&
               shell::stores(w, "COD_VEN", base::Value(m.ven)) && shell::stores(w, "QUANTIT", base::Value(m.quantit));
    });
}

// The movements of production in.ordpro deleted and in.articles with theirs
// summed again, under PostingLocks. Without `recovering` the deletion is
// recorded first (in `record`). Recovering, a movement of the production
// that is not one the record names stays, told in `later`. -1: a lock was
// given up (nothing done); -2: done, but an article was not summed again (the
// record stays for the next start); otherwise how many movements went.
int undoProduction(Intent in, bool recovering, std::optional<std::uint32_t> blankAfter, shell::IntentRecord* record,
                   shell::LaterChanges* later = nullptr) {
    table::KeepArea keep;
    if (!ui::GSelect("Q_MOVMAG")) return -1;
    table::WorkArea& w = *table::current();
    // The movements are read again under the file lock: first to know which
    // articles to lock, then (the file lock held) to delete.
    PostingLocks locks;
    if (!ui::NetFunz("FLOCK")) return -1;
    w.setOrder(stock::kMovByDocument);
    const std::string key = base::Padr(in.anno, 4) + std::string(1, stock::kKindProduction) + base::Padr(in.ordpro, 6);
    const int fVen = w.fieldPos("COD_VEN"), fArt = w.fieldPos("COD_ART");
    std::vector<std::uint32_t> recs;
    std::vector<Movement> found;
    if (w.seek(base::Value(key), false))
        for (; !w.eof() && w.fieldGet("ANNOMAG").text() + w.fieldGet("ZZ").text() + w.fieldGet("NUM_BOL").text() == key;
             w.skip(1)) {
            const std::string ven = w.fieldGet(fVen).text();
            if (ven != "SP" && ven != "CP") continue;
            if (recovering && !written(in, w)) {
                if (later) later->add(w.alias(), w.recNo());
                continue;
            }
            recs.push_back(w.recNo());
            found.push_back({w.recNo(), w.fieldGet(fArt).text(), ven, w.fieldGet("QUANTIT").number()});
            noteArticle(in.articles, w.fieldGet(fArt).text());
        }
    if (!locks.take(in.articles)) {
        w.unlock();
        return -1;
    }
    if (!recovering) {
        in.records = w.recCount();
        in.deletion = true;
        in.movements = found;
        if (!record->begin(kPostingProgram, linesOf(in))) return -1;
    }
    ui::GSelect("Q_MOVMAG");
    int deleted = 0;
    for (std::uint32_t r : recs) {
        w.goTo(r);
        w.deleteRecord();
        ++deleted;
    }
    w.commit();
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
    if (!recompute(in.articles)) return -2;
    if (record) record->end();
    return deleted;
}

// One posting or deletion cut short, taken back (the user told); false when
// a lock was given up or an article not summed (a later run).
bool takeBackProduction(const Intent& in) {
    if (!soundIndex("Q_MOVMAG") || !soundIndex("Q_ARTICO")) return false;
    shell::LaterChanges later;
    if (undoProduction(in, true, in.deletion ? std::nullopt : std::optional(in.records), nullptr, &later) < 0)
        return false;
    const std::string which = in.anno + "/" + in.ordpro;
    ui::Msg("Esplosione di produzione",
            (in.deletion ? "La cancellazione della produzione N. " + which + " era stata interrotta.;;E' stata completata."
                         : "Lo scarico della produzione N. " + which +
                               " era stato interrotto.;;I suoi movimenti sono stati annullati.") +
                later.told(),
            "K", "!");
    return true;
}

// The records of the release before, taken back.
int olderPostings() {
    int done = 0;
    for (const std::filesystem::path& p : intentFiles("QPROD_")) {
        // A file that is no posting's record is not this program's: it
        // stays, as one set aside does.
        const std::optional<Intent> in = readMarker(p);
        if (!in) continue;
        if (!takeBackProduction(*in)) continue;
        removeIntentFile(p);
        ++done;
    }
    return done;
}

} // namespace

void registerPostingRecovery() {
    shell::registerIntentRecovery(kPostingProgram, postingRules(), [](const shell::IntentLines& lines, const std::string&, bool) {
        const std::optional<Intent> in = intentOf(lines);
        return !in || takeBackProduction(*in);
    });
    shell::registerRecoveryStep(shell::RecoveryStage::OlderRecords, "production.postings",
                                [](bool) { return olderPostings() > 0; });
}

int recoverInterruptedPostings() { return shell::recoverIntents(kPostingProgram) + olderPostings(); }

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

PostOutcome postProduction(const ProductionPosting& p, const std::vector<ComprodRow>& rows) {
    table::KeepArea keep;
    Intent in{p.anno, p.ordpro, 0, false, {}, {}, true};
    for (const ComprodRow& r : rows)
        if (r.composit != "C") {
            noteArticle(in.articles, r.cod_art);
            in.movements.push_back({0, base::Padr(r.cod_art, masters::kArticleCodeWidth), "SP", -r.consumo});
        }
    noteArticle(in.articles, p.cod_artx);
    in.movements.push_back({0, base::Padr(p.cod_artx, masters::kArticleCodeWidth), "CP", p.totpro});
    PostingLocks locks;
    if (!locks.take(in.articles)) return PostOutcome::Refused;
    // A posting another workstation left half-way is finished or taken back
    // under these locks, before the movements are counted.
    shell::lookAgainAfterLocks(kPostingProgram);
    ui::GSelect("Q_MOVMAG");
    in.records = table::current()->recCount();
    shell::IntentRecord record;
    if (!record.begin(kPostingProgram, linesOf(in))) return PostOutcome::Refused;
    std::vector<std::uint32_t> written;
    bool ok = true;
    for (const ComprodRow& r : rows) {
        if (r.composit == "C") continue;
        if (!writeMovement(p, r.cod_art, "SP", "SCARICO PRODUZIONE", -r.consumo, p.nmag2, written)) {
            ok = false;
            break;
        }
    }
    ok = ok && writeMovement(p, p.cod_artx, "CP", "CARICO PRODUZIONE", p.totpro, p.nmag1, written);
    ok = ok && recompute(in.articles);
    if (!ok && !takeBack(written, in.articles)) {
        record.keep();  // the record stays for the next start
        return PostOutcome::Left;
    }
    record.end();
    locks.release();
    // The warnings once no other workstation waits on these locks.
    if (ok)
        for (const std::string& a : in.articles) stock::tellStockLevel(a);
    return ok ? PostOutcome::Posted : PostOutcome::TakenBack;
}

int deleteProduction(const std::string& anno, const std::string& ordpro) {
    shell::IntentRecord record;
    const int n = undoProduction({anno, ordpro, 0, true, {}, {}, true}, false, std::nullopt, &record);
    if (n == -2) record.keep();  // an article not summed: the next start sums it
    return n;
}

} // namespace production
