#include "customers/kesmo/garments/ril_imp.hpp"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "customers/kesmo/base/conv_anno.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/garments/release_file.hpp"
#include "documents/save_intent.hpp"
#include "shell/intent_record.hpp"
#include "shell/look_again.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace kesmo {

using base::Value;
namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Importazione Rilasci";
constexpr const char* kReleaseFolder = "\\MASTER\\";

std::string& logText() {
    static std::string text;
    return text;
}

std::string raw(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}
double num(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

struct HeaderEntry {
    std::string codRil, sgl, date1, date2, time;
};
struct RowEntry {
    std::string codRil, customer, label, action, ordext, kind, art, drop, size, barcode, acc;
    double price = 0, cost = 0;
};

// One file read and checked: its level decides what happens to it.
struct Checked {
    double level = 0;
    ReleaseFile file;
    std::string line, drop;
    std::vector<HeaderEntry> headers;
    std::vector<RowEntry> rows;
};

class Log {
public:
    explicit Log(window::Mle* shown, bool kept = true) : shown_(shown), kept_(kept) {}
    void add(const std::string& line) {
        if (!kept_) return;
        logText() = line + "\r\n" + logText();
        if (shown_) shown_->setText(logText());
    }
    void file(int seq, const std::string& name, const std::string& what) {
        add(base::Padl(std::to_string(seq), 4) + " " + name + what);
    }

private:
    window::Mle* shown_;
    bool kept_;
};

std::string readAll(const fs::path& p) {
    return base::readWholeFile(p).value_or(std::string());
}

void raise(double& level, double to) { level = std::max(level, to); }

// Reads and checks one file of the current season (step 3 and 4 of a file).
Checked check(const std::string& bytes, const std::string& stag, Log& log) {
    Checked c;
    c.file = readReleaseFile(bytes);
    if (!c.file.valid) {
        ui::Msg("System", "valore Inaspettato trovato: " + c.file.badLine, "K", "!");
        c.level = 5;
        return c;
    }
    const ReleaseFile& f = c.file;
    const std::string sgl = base::Left(base::Padr(f.lineSeason, 3), 3);
    c.line = base::Substr(sgl, 2, 2);
    table::WorkArea& lines = *table::area("KS_LINEE");
    lines.setOrder(1);
    if (lines.seek(Value(stag + c.line), false)) c.drop = raw(lines, "DROP");
    table::WorkArea& heads = *table::area(kReleaseHeaders);
    table::WorkArea& rows = *table::area(kGarments);
    heads.setOrder(kTagRelease);
    rows.setOrder(kTagBarcode);
    table::WorkArea* orders = table::area("Q_RIORD");
    if (orders) orders->setOrder(4);
    const long number = releaseNumber(f);
    const std::string ora = base::Padl(base::Trim(f.time), 8, '0');
    for (const ReleaseBarcode& b : f.barcodes) {
        const bool stock = b.customer == kFreeStock;
        const std::string codRil = releaseCode(c.line, number, stock);
        const std::string barcode = garmentBarcode(stag, codRil, b.barcode);
        const bool isNew = b.action == "N";
        if (std::none_of(c.headers.begin(), c.headers.end(), [&](const HeaderEntry& h) { return h.codRil == codRil; })) {
            const bool found = heads.seek(Value(stag + codRil), false);
            if (isNew && found) raise(c.level, 1);
            if (!isNew && !found) raise(c.level, 2);
            c.headers.push_back({codRil, sgl, f.date1, f.date2, ora});
        }
        const bool found = rows.seek(Value(stag + barcode), false);
        if (isNew && found) raise(c.level, 1);
        if (!isNew && !found) raise(c.level, 2);
        if (!isNew && found && raw(rows, "X_STATUS") == kStatusShipped) raise(c.level, 2.5);
        RowEntry r;
        r.codRil = codRil;
        r.customer = base::Padr(b.customer, 8);
        r.label = base::Padr(b.label, 8);
        r.action = b.action;
        const std::string key = sgl + "-" + base::StrZero(static_cast<double>(b.order), 6) + "-" +
                                base::StrZero(static_cast<double>(b.orderRow % 500), 4);
        r.ordext = base::Padr(f.year, 4) + "-" + key;
        r.kind = b.kind;
        r.art = articleCode(b.model, b.fabric, b.colour);
        r.drop = c.drop;
        r.size = base::Padr(b.size, 2);
        r.barcode = barcode;
        if (isNew && b.customer != kFreeStock && b.customer != kNoOrderCustomer) {
            if (orders && orders->seek(Value(stag + key), false)) {
                r.ordext = base::Left(base::Padr(raw(*orders, "SGL_ORDEXT"), 20), 5) + key;
                r.price = base::Round(num(*orders, "PREZZO"), 2);
                r.cost = base::Round(num(*orders, "COSTO"), 2);
            } else {
                raise(c.level, 3);
                log.add("     Ordine " + key + " MANCANTE!");
            }
        }
        if (base::Trim(c.drop).empty()) raise(c.level, 4);
        c.rows.push_back(std::move(r));
    }
    // The first accessory of each order row, for the garments of that row.
    std::unordered_map<std::string, std::string> accessories;
    for (const RowEntry& a : c.rows)
        if (a.kind == kAccessoryRow) accessories.emplace(orderRowLookup(a.ordext), a.art);
    for (RowEntry& r : c.rows) {
        if (r.kind != kGarmentRow) continue;
        const auto a = accessories.find(orderRowLookup(r.ordext));
        if (a != accessories.end()) r.acc = a->second;
    }
    return c;
}

// Locks both tables, KS_T_BAR first; false (nothing held) when either lock
// is given up.
bool lockBoth() {
    table::select(kReleaseHeaders);
    if (!ui::NetFunz("FLOCK")) return false;
    table::select(kGarments);
    if (ui::NetFunz("FLOCK")) return true;
    table::area(kReleaseHeaders)->unlock();
    return false;
}

void unlockBoth() {
    table::area(kGarments)->unlock();
    table::area(kReleaseHeaders)->unlock();
}

constexpr const char* kImportProgram = "ril_imp";

std::string lineOf(const documents::IntentLines& lines, const char* name) {
    for (const auto& [n, v] : lines)
        if (n == name) return v;
    return {};
}

// The garments of each release of `codRils` (the accessories not counted)
// into its header's NUM.
void countGarments(const std::string& stag, const std::vector<std::string>& codRils) {
    table::WorkArea& heads = *table::area(kReleaseHeaders);
    table::WorkArea& rows = *table::area(kGarments);
    heads.setOrder(kTagRelease);
    rows.setOrder(kTagGarmentRelease);
    for (const std::string& codRil : codRils) {
        long count = 0;
        const std::string key = stag + codRil;
        for (rows.seek(Value(key), true); !rows.eof() && base::Left(raw(rows, "STAG") + raw(rows, "COD_RIL"), 13) == key;
             rows.skip(1))
            if (raw(rows, "MOD_ACC") == kGarmentRow) ++count;
        if (heads.seek(Value(key), false)) heads.fieldPut("NUM", Value(static_cast<double>(count)));
    }
    heads.commit();
}

// Of the records of `t` appended since `before`, those of the import (its
// season and one of its releases, and for a garment the file it came from)
// or left blank by an append cut short go; one of its releases from
// another file is left, and named in `left`.
void dropAppended(table::WorkArea& t, std::uint32_t before, const std::string& stag, const std::string& releases,
                  const std::string& file, shell::LaterChanges& left) {
    std::vector<std::uint32_t> ours;
    for (std::uint32_t rec = before + 1; rec <= t.recCount(); ++rec) {
        t.goTo(rec);
        if (t.deleted()) continue;
        const std::string s = base::Trim(raw(t, "STAG")), ril = base::Trim(raw(t, "COD_RIL"));
        if (s.empty() || ril.empty()) {
            ours.push_back(rec);
        } else if (s == base::Trim(stag) && releases.find(" " + ril + " ") != std::string::npos) {
            if (file.empty() || base::Trim(raw(t, "FILE_RIL")) == base::Trim(base::Left(file, 8))) ours.push_back(rec);
            else left.add(t.alias(), rec);
        }
    }
    for (const std::uint32_t rec : ours) {
        t.goTo(rec);
        t.deleteRecord();
    }
    t.commit();
}

// Takes back what an import recorded by `lines` wrote, under both tables'
// file locks: the headers and garments it appended go, and its releases'
// counts are taken again. A garment or header that was there before keeps
// the values the import wrote over it (those of the file, written again by
// the next import of the file, which stays in the release folder).
shell::LaterChanges takeBackRecords(const documents::IntentLines& lines) {
    const std::string stag = lineOf(lines, "STAG"), releases = " " + lineOf(lines, "RILASCI") + " ";
    shell::LaterChanges left;
    dropAppended(*table::area(kGarments), static_cast<std::uint32_t>(base::Val(lineOf(lines, "CAPI"))), stag, releases,
                 lineOf(lines, "FILE"), left);
    dropAppended(*table::area(kReleaseHeaders), static_cast<std::uint32_t>(base::Val(lineOf(lines, "TESTATE"))), stag,
                 releases, {}, left);
    std::vector<std::string> codRils;
    for (std::size_t b = 0, e; b < releases.size(); b = e + 1) {
        e = releases.find(' ', b);
        if (e == std::string::npos) e = releases.size();
        if (e > b) codRils.push_back(releases.substr(b, e - b));
    }
    countGarments(stag, codRils);
    return left;
}

bool moveFile(const fs::path& from, const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (!base::copyWholeFile(from, folder / from.filename()).inPlace()) {
        ui::Msg("spostamento file",
                "il file " + name + " non si puo' copiare nella cartella " + folder.string() +
                    ";ed e' rimasto nella cartella originale.;;Si prega di spostarlo manualmente.",
                "K", "!");
        return false;
    }
    if (!base::removeFile(from)) {
        ui::Msg("spostamento file",
                "il file " + name + "e'stato copiato" + "nella cartella " + folder.string() +
                    ",; ma non puo' essere rimosso dalla cartella originale perche' in uso.;;" +
                    "Si prega di rimuoverlo manualmente.",
                "K", "!");
        return false;
    }
    // The file's move on the disk before the import's record goes.
    base::syncFolder(from.parent_path());
    return true;
}

// The recovery of an import cut short (a kill, a crash of the program): with every
// record written (SCRITTO) the file's move into the season's folder is
// finished; otherwise what it wrote is taken back and the file stays in the
// release folder, to be imported again. False (the record stays for a later
// run) while either table's file lock is held elsewhere or the records
// cannot be written.
bool settleImport(const documents::IntentLines& lines, const std::string&, bool tell) {
    // The file's plain name in the release folder, and the season's folder
    // within it: both the program's own folders of the data folder.
    const std::string name = lineOf(lines, "FILE"), stag = lineOf(lines, "STAG");
    const std::optional<fs::path> releases = base::resolveDataPath(kReleaseFolder),
                                  done = base::resolveDataPath(std::string(kReleaseFolder) + stag);
    if (!releases || !done) return false;
    const fs::path from = *releases / name, folder = *done;
    const bool whole = lineOf(lines, "SCRITTO") == "S";
    shell::LaterChanges left;
    if (whole) {
        if (base::isPlainFile(from) && (base::makeFolders(folder), base::isFolder(folder))) moveFile(from, folder, name);
    } else {
        table::KeepArea keep;
        if (!ui::GSelect(kReleaseHeaders) || !ui::GSelect(kGarments)) return false;
        table::WorkArea& heads = *table::area(kReleaseHeaders);
        table::WorkArea& rows = *table::area(kGarments);
        keep.position(heads);
        keep.position(rows);
        const bool heldHeads = heads.fileLocked(), heldRows = rows.fileLocked();
        if (!heldHeads && !heads.flock()) return false;
        if (!heldRows && !rows.flock()) {
            if (!heldHeads) heads.unlock();
            return false;
        }
        bool ok = true;
        try {
            left = takeBackRecords(lines);
        } catch (const std::exception&) {
            ok = false;
        }
        if (!heldRows) rows.unlock();
        if (!heldHeads) heads.unlock();
        if (!ok) return false;
    }
    if (tell)
        ui::Msg("Ripristino",
                "L'importazione del rilascio " + name + ";era stata interrotta: " +
                    (whole ? "i suoi capi erano tutti scritti;e il file e' stato spostato nella cartella " + folder.string() + "."
                           : std::string("i capi scritti sono stati tolti;e il file e' rimasto nella cartella dei rilasci.")) +
                    left.told(),
                "K", "!");
    return true;
}

// Appends or writes over the headers and garments of a checked file (under
// both file locks). Throws when an append or a write fails.
void writeRecords(const Checked& c, const std::string& stag, const std::string& name) {
    table::WorkArea& heads = *table::area(kReleaseHeaders);
    table::WorkArea& rows = *table::area(kGarments);
    heads.setOrder(kTagRelease);
    for (const HeaderEntry& h : c.headers) {
        if (!heads.seek(Value(stag + h.codRil), false) && !heads.appendBlank()) throw std::runtime_error("append");
        heads.fieldPut("STAG", Value(stag));
        heads.fieldPut("COD_RIL", Value(h.codRil));
        heads.fieldPut("SGL_STAG", Value(h.sgl));
        heads.fieldPut("DATA_1", Value(base::Ctod(h.date1)));
        heads.fieldPut("DATA_2", Value(base::Ctod(h.date2)));
        heads.fieldPut("ORA", Value(h.time));
        heads.commit();
    }
    rows.setOrder(kTagBarcode);
    for (const RowEntry& r : c.rows) {
        const bool found = rows.seek(Value(stag + r.barcode), false);
        if (!found) {
            if (r.action != "N") continue;
            if (!rows.appendBlank()) throw std::runtime_error("append");
        }
        rows.fieldPut("STAG", Value(stag));
        rows.fieldPut("COD_RIL", Value(r.codRil));
        // A garment already there keeps its status: only a posted movement
        // changes it, so status and stock agree.
        if (!found) rows.fieldPut("X_STATUS", Value(std::string(kStatusMissing)));
        rows.fieldPut("CODICE", Value(r.action == "A" ? std::string(kFreeStock) : r.customer));
        rows.fieldPut("ETICH", Value(r.label));
        rows.fieldPut("FILE_RIL", Value(base::Left(name, 8)));
        rows.fieldPut("SGL_ORDEXT", Value(r.ordext));
        rows.fieldPut("MOD_ACC", Value(r.kind));
        rows.fieldPut("COD_ART", Value(r.art));
        rows.fieldPut("DROP", Value(r.drop));
        rows.fieldPut("TAGLIA", Value(r.size));
        rows.fieldPut("BARCODE", Value(r.barcode));
        rows.fieldPut("PREZZO", Value(r.price));
        rows.fieldPut("COSTO", Value(r.cost));
        rows.fieldPut("COD_ACC", Value(r.acc));
        rows.commit();
    }
    std::vector<std::string> codRils;
    for (const HeaderEntry& h : c.headers) codRils.push_back(h.codRil);
    countGarments(stag, codRils);
}

// A checked file imported whole, under both file locks: recorded before its
// first write (the tables' sizes, its releases, the file and its folders,
// how many records it writes), its records written, marked whole, the file
// moved into the season's folder, the record removed. The clerk's text of a
// failure, "" when the file was imported: a failed write takes back what was
// written before it, and the file stays in the release folder.
std::string importFile(const Checked& c, const std::string& stag, const fs::path& from, const fs::path& folder,
                       const std::string& name) {
    table::WorkArea& heads = *table::area(kReleaseHeaders);
    table::WorkArea& rows = *table::area(kGarments);
    std::string releases;
    long appends = 0;
    heads.setOrder(kTagRelease);
    for (const HeaderEntry& h : c.headers) {
        releases += (releases.empty() ? "" : " ") + h.codRil;
        if (!heads.seek(Value(stag + h.codRil), false)) ++appends;
    }
    rows.setOrder(kTagBarcode);
    std::vector<std::string> added;
    for (const RowEntry& r : c.rows)
        if (r.action == "N" && std::find(added.begin(), added.end(), r.barcode) == added.end() &&
            !rows.seek(Value(stag + r.barcode), false))
            added.push_back(r.barcode);
    appends += static_cast<long>(added.size());
    documents::IntentLines lines{{"STAG", stag},
                                 {"FILE", name},
                                 {"TESTATE", std::to_string(heads.recCount())},
                                 {"CAPI", std::to_string(rows.recCount())},
                                 {"RILASCI", releases},
                                 {"NUOVI", std::to_string(appends)}};
    const std::string refused = "Il File " + name + " NON e' stato IMPORTATO:;";
    const std::string stays = ";Il file e' rimasto nella cartella dei rilasci.";
    documents::SaveIntent intent;
    if (!intent.begin(kImportProgram, lines)) return refused + "impossibile scrivere nella cartella dei dati." + stays;
    try {
        writeRecords(c, stag, name);
    } catch (const std::exception&) {
        try {
            takeBackRecords(lines);
        } catch (const std::exception&) {
            intent.keep();  // taken back by the next start
            return refused + "scrittura degli archivi non riuscita.;;I capi gia' scritti saranno tolti;al prossimo avvio." +
                   stays;
        }
        intent.end();
        return refused + "scrittura degli archivi non riuscita.;;Nessun capo e' stato scritto." + stays;
    }
    // Whole: a kill from here on leaves the file's move to the next start.
    lines.emplace_back("SCRITTO", "S");
    intent.lines(lines);
    moveFile(from, folder, name);
    intent.end();
    return {};
}

std::string actionText(const ReleaseFile& f) { return f.lastAction == "A" ? "un ANNULLAMENTO" : "una VARIAZIONE;"; }

// What became of one file: on to the next, the whole run stopped, or the
// file to be checked again (it changed while its locks were taken).
enum class Step { Next, Stop, Again };

// One file of the release folder checked, asked about when it holds
// releases already there, and imported under both file locks. Once the
// locks are held, an import another workstation left half-way is taken back
// or finished, and the file and the tables are read again: a file gone
// meanwhile was imported elsewhere; one that now checks worse than what the
// clerk accepted (changed, or its releases written since) is checked again
// from the start, its question asked again.
Step importStep(const fs::path& p, int seq, const std::string& stag, const fs::path& done, Log& log) {
    const std::string name = p.filename().string();
    if (!base::isPlainFile(p)) {
        log.file(seq, name, " gia' importato: non e' piu' nella cartella dei rilasci.");
        return Step::Next;
    }
    const std::string bytes = readAll(p);
    const ReleaseFile peek = readReleaseFile(bytes);
    // A file too short for its header is told by the reading below.
    if (!peek.lineSeason.empty() &&
        ConvAnnoKesmo(std::nullopt, base::Left(base::Padr(peek.lineSeason, 3), 3)).value_or("") != stag) {
        log.file(seq, name, " non rispondente alla stagione selezionata.");
        return Step::Next;
    }
    const Checked c = check(bytes, stag, log);
    if (c.level >= 5) {
        log.file(seq, name, " con ERRORE INASPETTATO:;" + c.file.badLine + "\r\n;    NON IMPORTATO.");
        return Step::Next;
    } else if (c.level >= 4) {
        ui::Msg(kTitle,
                "Il File " + name + "fa riferimento a;una linea di produzione '" + c.line +
                    "' non esistente.;Rilascio NON IMPORTATO.",
                "K", "X");
        log.file(seq, name, " con LINEA/STAGIONE INESISTENTE: NON IMPORTATO.");
        return Step::Next;
    } else if (c.level >= 3) {
        ui::Msg(kTitle,
                "Il rilascio " + name +
                    " fa riferimento a ORDINI MANCANTI.;Verificare l'importazione preliminare degli ordini (vedi "
                    "finestra log);;Rilascio NON IMPORTATO.",
                "K", "X");
        log.file(seq, name, " con ORDINI MANCANTI: NON IMPORTATO.");
        return Step::Next;
    } else if (c.level >= 2.5) {
        ui::Msg(kTitle, "Il File " + name + " sta effettuando " + actionText(c.file) +
                            " di capi SPEDITI.;; File NON IMPORTATO.", "K", "!");
        log.file(seq, name, " annulla/modifica capi SPEDITI - NON IMPORTATO.");
        return Step::Next;
    } else if (c.level >= 2) {
        ui::Msg(kTitle, "Il File " + name + " sta effettuando " + actionText(c.file) +
                            " di dati NON ESISTENTI nel database.;; File NON IMPORTATO.", "K", "!");
        log.file(seq, name, " annulla/modifica dati MANCANTI - NON IMPORTATO.");
        return Step::Next;
    } else if (c.level >= 1) {
        const std::string a = ui::Msg(kTitle,
                                      "il file " + name + " contiene Rilasci/Barcode gia' presenti;" +
                                          "L'importazione sovrascrivera' i valori presenti.;;" +
                                          "(SI) Importo il file;(NO) Salto il file e proseguo;(ANN) Annullo tutto "
                                          "il processo." + "Cosa scegli?",
                                      "SNA", "!", 2);
        if (a != "S") {
            log.file(seq, name, " con dati ESISTENTI - Non importato.");
            return a == "A" ? Step::Stop : Step::Next;
        }
    }
    if (!lockBoth()) {
        log.add("Archivi Occupati;IMPORTAZIONE ABBANDONATA");
        return Step::Stop;
    }
    // Both tables are held whole: every import left half-way is this one's
    // kind over its records.
    shell::lookAgainAfterLocks(kImportProgram);
    if (!base::isPlainFile(p)) {
        unlockBoth();
        return Step::Again;  // told as imported
    }
    const std::string now = readAll(p);
    Log unkept(nullptr, false);
    const Checked under = now == bytes ? check(now, stag, unkept) : Checked{};
    if (now != bytes || under.level > c.level) {
        unlockBoth();
        return Step::Again;
    }
    const std::string failure = importFile(under, stag, p, done, name);
    unlockBoth();
    if (!failure.empty()) {
        ui::Msg(kTitle, failure, "K", "X");
        log.file(seq, name, " con ERRORE DI SCRITTURA: NON IMPORTATO, file lasciato nella cartella.");
        return Step::Stop;
    }
    log.file(seq, name, " Importato");
    return Step::Next;
}

} // namespace

const std::string& releaseImportLog() { return logText(); }

void registerImportRecovery() {
    // The file named plain within the release folder, the season a code of
    // its own (its folder's name); a record of the release before, naming
    // both as paths, is set aside.
    documents::registerIntentRecovery(kImportProgram,
                                      {shell::codeLine("STAG", 3).needed(), shell::nameLine("FILE", kReleaseFolder).needed(),
                                       shell::retiredLine("PERCORSO"), shell::retiredLine("CARTELLA"),
                                       shell::recordLine("TESTATE").needed(), shell::recordLine("CAPI").needed(),
                                       shell::listLine("RILASCI", ' ', shell::textLine("rilascio")),
                                       shell::recordLine("NUOVI"), shell::choiceLine("SCRITTO", {"S"})},
                                      settleImport);
    // A header or a garment appended by a kill before its key leaves no
    // blank record.
    documents::registerBlankSweep(kReleaseHeaders, "STAG", "COD_RIL");
    documents::registerBlankSweep(kGarments, "STAG", "COD_RIL");
}

Value ril_imp() {
    macro::RunningProgram program("ril_imp");
    const std::string stag = currentSeason();
    logText() = "\r\n" + base::Padc("--- Operazioni rilascio ---", 72) + "\r\n";
    const std::optional<fs::path> folder = base::resolveDataPath(kReleaseFolder);
    const std::optional<fs::path> done = base::resolveDataPath(std::string(kReleaseFolder) + stag);
    // An import left half-way goes before the folder is read (its file back in the release
    // folder, or moved when every record was written): its records would
    // make the file look imported.
    documents::recoverInterruptedSaves(kImportProgram);
    std::vector<fs::path> files;
    if (folder && base::isFolder(*folder))
        for (const base::FolderEntry& e : base::listFolder(*folder)) {
            const std::string& n = e.name;
            if (e.kind == base::FileKind::Regular && n.size() > 3 && base::Lower(n.substr(n.size() - 3)) == ".ri")
                files.push_back(e.path);
        }
    std::sort(files.begin(), files.end());
    if (!done || !(base::makeFolders(*done), base::isFolder(*done))) {
        ui::Msg(stag + " Importazione Rilasci",
                "Non e' possibile creare la cartella ;che conterra' i rilasci lavorati.;Contattare l'amministratore "
                "del sistema.",
                "K", "X");
        return Value(false);
    }
    if (files.empty()) {
        // The folder as this machine names it, not as the drive-rooted name.
        ui::Msg(kTitle, "La cartella " + (folder ? folder->string() : std::string(kReleaseFolder)) + ";non contiene rilasci.",
                "K", "X");
        return Value(false);
    }
    if (ui::Msg(stag + "- Importazione Rilasci", "Confermi l'importazione dei rilasci?", "KA", "?", 2) != "K")
        return Value(false);
    table::KeepArea keep;
    for (const char* t : {"KS_LINEE", "Q_RIORD", kReleaseHeaders, kGarments}) ui::GSelect(t);
    ui::GSelect("KS_LINEE");
    table::current()->setOrder(1);
    ui::GForm(std::string_view(stag + " - Importazione rilasci"), 30, 80);
    ui::Puli("DN");
    ui::GInfo("ord\\ril_imp", "Importazione rilasci da Sigla con file .RI");
    window::Form* form = ui::currentForm();
    get::GetList list;
    window::Mle* shown = ui::GetMemo(list, 1, 2, form->MaxRow() - 5, form->MaxCol() - 2, logText(), "N");
    Log log(shown);
    if (shown) shown->setText(logText());
    int seq = 0;
    for (const fs::path& p : files) {
        ++seq;
        Step step = Step::Again;
        while (step == Step::Again) step = importStep(p, seq, stag, *done, log);
        if (step == Step::Stop) break;
    }
    ui::PBUTT("exit");
    ui::GRead(list);
    ui::GForm();
    return Value(true);
}

} // namespace kesmo
