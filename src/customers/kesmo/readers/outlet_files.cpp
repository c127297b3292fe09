#include "customers/kesmo/readers/outlet_files.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/exchange_lines.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "stock/warehouses.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

constexpr const char* kSyncTitle = "Sync Magazzino - Spacci";
constexpr int kLinesPerStore = 1000;

bool alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string publicText(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// The code of entry `n` (from 1) of sys_aSpcMov, `fallback` when unset.
std::string spcMovCode(std::size_t n, const char* fallback) {
    const Value* v = macro::findVariable("sys_aSpcMov");
    if (v && v->isArray() && v->array().size() >= n) {
        const Value& row = v->array()[n - 1];
        if (row.isArray() && row.array().size() >= 2 && row.array()[1].isText()) return row.array()[1].text();
    }
    return fallback;
}

table::WorkArea* opened(const char* alias) {
    if (table::WorkArea* w = table::area(alias)) return w;
    table::KeepArea keep;
    return ui::GSelect(alias) ? table::current() : nullptr;
}

std::string shown(const std::filesystem::path& p) { return base::utf8ToCp858(p.string()); }

// One day file read and checked: its lines, or the faults of its lines.
struct DayFile {
    std::filesystem::path path;
    std::vector<DayLine> lines;
    std::vector<std::string> faults;
};

DayFile readDayFile(const std::filesystem::path& path) {
    DayFile f{path, {}, {}};
    const std::optional<std::string> bytes = base::readWholeFile(path);
    if (!bytes) {
        f.faults.push_back("il file non si puo' leggere");
        return f;
    }
    int n = 0;
    for (const std::string_view line : exchangeLines(*bytes)) {
        ++n;
        LineRead<DayLine> r = parseDayLine(line);
        if (r) f.lines.push_back(std::move(*r.line));
        else f.faults.push_back("riga " + std::to_string(n) + ": " + r.error);
    }
    return f;
}

// The text of the faults of the files left out, a few lines each.
std::string faultText(const std::vector<DayFile>& files, const std::filesystem::path& folder) {
    std::string t;
    for (const DayFile& f : files) {
        if (f.faults.empty()) continue;
        t += "Il file " + shown(f.path.filename()) + " non e' stato caricato e resta in " + shown(folder) + ":;";
        const std::size_t shownFaults = std::min<std::size_t>(f.faults.size(), 5);
        for (std::size_t i = 0; i < shownFaults; ++i) t += f.faults[i] + ";";
        if (f.faults.size() > shownFaults)
            t += "... e altre " + std::to_string(f.faults.size() - shownFaults) + " righe errate;";
        t += ";";
    }
    return t + "Correggere il file e ripetere la sincronizzazione.";
}

void fill(table::WorkArea& w, const DayLine& l, const std::string& year, const std::string& num) {
    w.fieldPut("ANNOMAG", Value(year));
    w.fieldPut("NUM_MAG", Value(num));
    w.fieldPut("DAT_MAG", Value(l.date));
    w.fieldPut("TIPO", Value(std::string(" ")));
    w.fieldPut("CODICE", Value(std::string(" ")));
    w.fieldPut("COD_ART", Value(l.article));
    w.fieldPut("CAUSALE", Value(l.causal));
    w.fieldPut("QUANTIT", Value(l.quantity));
    w.fieldPut("COSTO", Value(l.cost));
    w.fieldPut("PREZZO", Value(l.price));
    w.fieldPut("INCASSO", Value(l.takings));
    w.fieldPut("SCONTO", Value(l.discount));
    w.fieldPut("SCONTO1", Value(l.discount2));
    w.fieldPut("NMAG", Value(l.outlet));
    w.fieldPut("COD_VEN", Value(l.movementCode));
    w.fieldPut("BARCODE", Value(l.barcode));
    w.fieldPut("STAG", Value(l.season));
    w.fieldPut("F_EXP", Value(std::string(" ")));
}

// The next numbers of each year met, drawn from the table once and then
// counted on: the whole load holds the file lock and the numbering lock.
class YearNumbers {
public:
    std::optional<std::string> next(const std::string& year) {
        auto it = next_.find(year);
        if (it == next_.end()) {
            const stock::NextNumber n = stock::nextMovementNumber(year);
            it = next_.emplace(year, n.num_mag.empty() ? 1000000 : static_cast<long>(base::Val(n.num_mag))).first;
        }
        if (it->second > 999999) return std::nullopt;
        return base::StrZero(static_cast<double>(it->second++), 6);
    }

private:
    std::map<std::string, long> next_;
};

// The outlet movements already in the table, by outlet, season and day (tag
// NMAG+STAG+DTOS(DAT_MAG)): a line found there was loaded by a run that
// stopped half-way, or from a file that could not be removed, and is not
// loaded again. An outlet movement is one receipt's one garment and kind.
class LoadedBefore {
public:
    explicit LoadedBefore(table::WorkArea& w) : w_(w) {}
    bool has(const DayLine& l) {
        const std::string day = base::Padr(l.outlet, 2) + base::Padr(l.season, 3) + l.date.dtos();
        auto it = days_.find(day);
        if (it == days_.end()) {
            it = days_.emplace(day, std::set<std::string>{}).first;
            std::set<std::string>& seen = it->second;
            table::eachOfKey(w_, stock::kMovByWarehouse, Value(day), [&seen](table::WorkArea& m) {
                seen.insert(key(raw(m, "CAUSALE"), raw(m, "BARCODE"), raw(m, "COD_VEN")));
                return true;
            });
        }
        return it->second.count(key(l.causal, l.barcode, l.movementCode)) > 0;
    }

private:
    static std::string key(std::string_view causal, std::string_view barcode, std::string_view code) {
        return base::Padr(causal, 20) + base::Padr(barcode, 12) + base::Padr(code, 2);
    }
    table::WorkArea& w_;
    std::map<std::string, std::set<std::string>> days_;
};

// Movements appended blank by a load that died before it filled them (no
// year, number, article or barcode): gone before the next load, which holds
// the file lock, so no other workstation is half-way through an append.
void dropLeftovers(table::WorkArea& w) {
    for (const std::uint32_t rec : table::recordsOfKey(w, stock::kMovByNumber, Value(std::string(10, ' ')))) {
        w.goTo(rec);
        if (!base::Trim(raw(w, "COD_ART")).empty() || !base::Trim(raw(w, "BARCODE")).empty()) continue;
        w.deleteRecord();
    }
    w.commit();
}

// Copies the file into OLD (made when missing), replacing an older copy;
// true only when the copy holds the whole file.
bool copyToOld(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path old = folder / "OLD";
    base::makeFolders(old);
    return base::copyWholeFile(file, old / file.filename()).inPlace();
}

} // namespace

std::optional<std::filesystem::path> exchangeFolder() {
    const std::string name = publicText("sys_l_spc");
    if (base::Trim(name).empty()) return std::nullopt;
    return base::resolveDataPath(name);
}

std::optional<std::string> outletCode(std::string_view catst2) {
    const std::string code = base::Trim(catst2);
    if (code.size() != 2 || !alnum(code[0]) || !alnum(code[1])) return std::nullopt;
    return code;
}

std::string shipmentFileName(const std::string& stag, const std::string& movNum, const std::string& code) {
    return stag + base::Right(movNum, 5) + "." + code;
}

std::string shipmentText(const std::string& stag, const std::string& movNum, const std::string& movTipo,
                         const base::Date& date) {
    table::KeepArea keep;
    table::WorkArea* rows = opened(kDocRows);
    table::WorkArea* garments = opened(kGarments);
    std::string out;
    if (!rows) return out;
    keep.position(*rows);
    if (garments) keep.position(*garments);
    const std::string code = movTipo == kShipment ? spcMovCode(3, "CA") : spcMovCode(4, "SA");
    table::eachOfKey(*rows, kTagDocRow, Value(stag + movNum), [&](table::WorkArea& r) {
        ShipmentLine l;
        l.movementCode = code;
        l.date = date;
        l.documentNumber = raw(r, "MOV_NUM");
        l.season = raw(r, "STAG");
        l.barcode = raw(r, "BARCODE");
        l.drop = raw(r, "DROP");
        l.size = raw(r, "TAGLIA");
        l.article = raw(r, "COD_ART");
        l.description = raw(r, "DESCRIZ");
        if (garments && garments->seekIn(kTagBarcode, Value(stag + l.barcode), false)) {
            const Value c = garments->fieldGet("COSTO"), p = garments->fieldGet("PREZZO");
            l.cost = c.isNumber() ? c.number() : 0;
            l.price = p.isNumber() ? p.number() : 0;
        }
        out += formatShipmentLine(l);
        return true;
    });
    return out;
}

bool bar_mag_a_spc() {
    table::KeepArea keep;
    const std::string title = currentSeason() + " Cambio status Spedizione";
    table::WorkArea* h = table::area(kDocHeaders);
    table::WorkArea* c = table::area("Q_CLIENT");
    if (!h || !c) return false;
    const std::string stag = currentSeason(), num = raw(*h, "MOV_NUM");
    const std::optional<std::string> code = outletCode(raw(*c, "CATST2"));
    if (!code) {
        ui::Msg("Errore!",
                "Lo spaccio " + raw(*h, "CODICE") + " ha un codice magazzino (CATST2) non valido: \"" +
                    base::Trim(raw(*c, "CATST2")) + "\".;Sono ammesse solo due lettere o cifre.;;Operazione Interrotta.",
                "K", "X");
        return false;
    }
    const std::optional<std::filesystem::path> folder = exchangeFolder();
    const std::string name = shipmentFileName(stag, num, *code);
    const Value d = h->fieldGet("DATA");
    const std::string text = shipmentText(stag, num, raw(*h, "MOV_TIPO"), d.isDate() ? d.date() : base::Date());
    ui::GForm(std::string_view(publicText("sys_l_spc") + name), 10, 40, std::string_view("C"));
    std::error_code ec;
    const bool written = folder && base::isFolder(*folder) && base::writeWholeFile(*folder / name, text);
    ui::GForm();
    if (!written) {
        ui::Msg(title,
                "Impossibile scrivere il file " + name + ";nella cartella di scambio con gli spacci " +
                    publicText("sys_l_spc") + ".;;Operazione Interrotta.",
                "K", "X");
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> dayFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const base::FolderEntry& e : base::listFolder(folder)) {
        if (e.kind != base::FileKind::Regular) continue;
        const std::string& name = e.name;
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0 || name.size() - dot != 4) continue;
        const char r = name[dot + 3];
        if (alnum(name[dot + 1]) && alnum(name[dot + 2]) && (r == 'R' || r == 'r')) out.push_back(e.path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// The stock of each of `articles` summed again from the movements on
// file, the movements left current on `order`: false when an article's lock
// was given up (its figures stay as they were).
bool sumArticles(std::set<std::string> articles, table::WorkArea& movements, int order) {
    // A folder without an article file has no figures to keep.
    if (!table::area("Q_ARTICO") && table::use("Q_ARTICO") != table::OpenResult::Ok) articles.clear();
    // The warehouses read without a word when the folder has none: then
    // every warehouse counts.
    const bool warehouses = table::area("MAGAZZ") || table::use("MAGAZZ") == table::OpenResult::Ok;
    const stock::WarehouseFlags flags = warehouses ? stock::WarehouseFlags::load()
                                                   : stock::WarehouseFlags(std::vector<std::pair<std::string, std::string>>{});
    bool summed = true;
    for (const std::string& a : articles)
        if (!base::Trim(a).empty()) summed = stock::Ricagia(a, flags, false) && summed;
    table::select(movements.alias());
    movements.setOrder(order);
    return summed;
}

} // namespace

bool bar_mag_da_spc() {
    table::KeepArea keep;
    const std::optional<std::filesystem::path> folder = exchangeFolder();
    if (!folder || dayFiles(*folder).empty()) {
        ui::Msg(kSyncTitle, "Non si sono dati da sincronizzare.", "K", "X");
        return false;
    }
    if (ui::Msg(kSyncTitle, "Confermi la sincronizzazione?", "KA", "?", 2) != "K") return false;
    if (!ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& w = *table::current();
    if (w.indexDamaged()) {
        // A workstation stopped in the middle of writing movements: nothing
        // is loaded until the index is whole again.
        ui::Msg(kSyncTitle,
                "L'indice dei movimenti di magazzino (Q_MOVMAG) e' danneggiato.;Ricostruire gli indici e ripetere "
                "la sincronizzazione.",
                "K", "X");
        return false;
    }
    w.setOrder(stock::kMovByNumber);
    if (!ui::NetFunz("FLOCK")) return false;
    struct Release {
        table::WorkArea& w;
        ~Release() { w.unlock(); }
    } release{w};
    // Listed again under the lock: what another workstation loaded while
    // this one waited is gone from the folder by now.
    std::vector<DayFile> files;
    for (const std::filesystem::path& p : dayFiles(*folder)) files.push_back(readDayFile(p));
    if (files.empty()) {
        ui::Msg(kSyncTitle, "Non si sono dati da sincronizzare.", "K", "X");
        return false;
    }
    ui::ElincON();
    dropLeftovers(w);
    bool faults = false, loaded = false;
    std::string stopped;
    std::set<std::string> articles;          // moved by the files' lines
    std::vector<const DayFile*> stored;      // files whose lines are all stored
    {
        const table::NumberingLock numbering(w.path());
        YearNumbers numbers;
        int pending = 0;
        for (DayFile& f : files) {
            LoadedBefore before(w);
            if (!f.faults.empty()) {
                faults = true;
                continue;
            }
            if (!copyToOld(f.path, *folder)) {
                f.faults.push_back("non si e' potuto copiarlo in " + shown(*folder / "OLD"));
                faults = true;
                continue;
            }
            for (const DayLine& l : f.lines) {
                if (before.has(l)) continue;
                const std::optional<std::string> num = numbers.next(l.year);
                if (!num || !w.appendBlank()) {
                    stopped = "La sincronizzazione si e' fermata al file " + shown(f.path.filename()) +
                              ":;l'archivio dei movimenti non accetta altre righe.";
                    break;
                }
                fill(w, l, l.year, *num);
                loaded = true;
                // Stored in steps: a store a line would cost a disk wait each.
                if (++pending == kLinesPerStore) {
                    w.commit();
                    pending = 0;
                }
            }
            // Stored for good; the stock of its articles is summed again
            // before it goes.
            w.commit();
            for (const DayLine& l : f.lines) articles.insert(l.article);
            if (!stopped.empty()) break;
            stored.push_back(&f);
        }
    }
    // A file goes once the stock of what it moved is summed: files whose sum
    // was given up stay for the next synchronisation, which loads none of
    // their lines twice and sums them again.
    const bool summed = sumArticles(std::move(articles), w, stock::kMovByNumber);
    if (!summed && !stored.empty())
        ui::Msg(kSyncTitle,
                "Le giacenze degli articoli caricati;non sono state ricalcolate: i file restano in " + shown(*folder) +
                    ".;;Ripetere la sincronizzazione.",
                "K", "!");
    for (const DayFile* f : summed ? stored : std::vector<const DayFile*>{})
        if (!base::removeFile(f->path) || base::fileExists(f->path))
            ui::Msg(kSyncTitle,
                    "il file di sincronizzazione " + shown(f->path.filename()) + ";non puo' essere rimosso da " +
                        shown(*folder) + " perche' in uso.;;Si prega di rimuoverlo manualmente.",
                    "K", "!");
    w.unlock();
    ui::Elincoff();
    if (!stopped.empty()) ui::Msg(kSyncTitle, stopped, "K", "X");
    if (faults) ui::Msg(kSyncTitle, faultText(files, *folder), "K", "!");
    if (!loaded && (faults || !stopped.empty())) return false;
    ui::Msg(kSyncTitle, "Sincronizzazione Finale effettuata.", "K", "I");
    return true;
}

} // namespace kesmo::readers
