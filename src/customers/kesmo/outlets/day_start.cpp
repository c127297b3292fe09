#include "customers/kesmo/outlets/day_start.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "customers/kesmo/outlets/day_end.hpp"
#include "customers/kesmo/outlets/exchange_folder.hpp"
#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::outlets {
namespace {

namespace fs = std::filesystem;
using base::Value;

constexpr const char* kTitle = "Sync Inizio Giornata";

// The copy of `file` in "OLD".
fs::path oldCopy(const fs::path& file) { return exchangePath("\\OLD\\" + file.filename().string()); }

bool takenBefore(const fs::path& file) {
    std::error_code ec;
    const fs::path copy = oldCopy(file);
    if (!base::isPlainFile(copy) || base::fileInfo(copy).size != base::fileInfo(file).size) return false;
    const std::optional<std::string> here = base::readWholeFile(file), there = base::readWholeFile(copy);
    return here && there && *here == *there;
}

void tellUndeleted(const fs::path& file) {
    const std::string folder = exchangeName();
    ui::Msg("spostamento file",
            "il file " + file.filename().string() + "e'stato copiato nella cartella " + folder + "\\OLD\\" +
                ",; ma non puo' essere rimosso da " + folder + " perche' in uso.;;" +
                "Si prega di rimuoverlo manualmente.",
            "K", "!");
}

// Removes a file whose copy is in "OLD"; tells the user when it stays.
void removeTaken(const fs::path& file) {
    if (!table::fileSystem().remove(file.string())) tellUndeleted(file);
}


// The lines of the files, or the first fault met (file, line, reason).
struct Read {
    std::vector<ShipmentLine> lines;
    std::string fault;
};
Read readFiles(const std::vector<fs::path>& files) {
    Read r;
    const std::string load = movementType(Movement::Load).code, unload = movementType(Movement::Unload).code;
    for (const fs::path& f : files) {
        const std::optional<std::string> bytes = base::readWholeFile(f);
        if (!bytes) {
            r.fault = "il file " + f.filename().string() + " non si puo' leggere";
            return r;
        }
        int n = 0;
        for (std::string_view text : exchangeLines(*bytes)) {
            ++n;
            LineRead<ShipmentLine> line = parseShipmentLine(text);
            if (line && line.line->movementCode != load && line.line->movementCode != unload)
                line.error = "colonne 1-2 (codice movimento): \"" + line.line->movementCode + "\" non e' " + load +
                             " ne' " + unload;
            if (!line || !line.error.empty()) {
                r.fault = "il file " + f.filename().string() + ", riga " + std::to_string(n) + ": " + line.error;
                return r;
            }
            r.lines.push_back(*line.line);
        }
    }
    return r;
}

} // namespace

namespace {

// Deletes the rows appended by a run that could not finish.
void takeBack(const std::vector<std::uint32_t>& appended) {
    table::WorkArea& t = outletRows();
    for (std::uint32_t r : appended) {
        t.goTo(r);
        t.deleteRecord();
    }
    t.commit();
}

void fillRow(table::WorkArea& t, const ShipmentLine& l, const std::string& year, const std::string& number, int item,
             const std::string& vat) {
    const std::optional<Movement> m = movementOf(l.movementCode);
    t.fieldPut("ANNOSCO", Value(year));
    t.fieldPut("NUM_SCO", Value(number));
    t.fieldPut("ITEM", static_cast<double>(item));
    t.fieldPut("DAT_SCO", Value(l.date));
    t.fieldPut("TIPOREG", Value(std::string("A")));
    t.fieldPut("COD_ART", Value(l.article));
    t.fieldPut("DESCRIZ", Value(l.description));
    t.fieldPut("UNIMIS", Value(l.unit));
    t.fieldPut("BARCODE", Value(l.barcode));
    t.fieldPut("DROP", Value(l.drop));
    t.fieldPut("TAGLIA", Value(l.size));
    t.fieldPut("STAG", Value(l.season));
    t.fieldPut("QUANTIT", static_cast<double>(m ? movementType(*m).sign : 0));
    t.fieldPut("COSTO", l.cost);
    t.fieldPut("PREZZO", l.price);
    t.fieldPut("INCASSO", l.takings);
    t.fieldPut("COD_IVA", Value(vat));
    t.fieldPut("COD_VEN", Value(l.movementCode));
    t.fieldPut("F_EXP", Value(std::string(" ")));
}

} // namespace

namespace {

// The lines in the order their rows are stored: loads before unloads.
std::vector<ShipmentLine> storedOrder(const std::vector<ShipmentLine>& given) {
    std::vector<ShipmentLine> lines = given;
    std::stable_sort(lines.begin(), lines.end(), [](const ShipmentLine& a, const ShipmentLine& b) {
        return a.movementCode.substr(0, 1) < b.movementCode.substr(0, 1);
    });
    return lines;
}

} // namespace

namespace {

// Where the rows of a shipment go on: the movement code, year and number of
// the last row stored and its row number (item 1000: a new movement first).
struct Resume {
    std::string code, year, number;
    int item = 1000;
};

// The rows of `lines` (in stored order) appended after `at`; all or nothing.
// The movements are numbered under SCONTRI's numbering lock, held until the
// last row is stored: a till or a terminal numbering meanwhile (under the
// same lock) never draws a number a movement of the shipment takes.
bool appendRows(const std::vector<ShipmentLine>& lines, Resume at) {
    table::WorkArea& w = outletRows();
    const table::NumberingLock numbering(w.path());
    if (!numbering.held()) return false;
    const std::string vat = shell::sysText("sys_cIva");
    std::string code = at.code, year = at.year, number = at.number;
    int item = at.item;
    std::vector<std::uint32_t> appended;
    try {
        for (const ShipmentLine& l : lines) {
            if (l.movementCode != code || item >= 1000) {
                code = l.movementCode;
                year = l.date.empty() ? std::string(4, ' ') : base::StrZero(l.date.year(), 4);
                number = nextMovementNumber(w, year);
                item = 1;
            }
            if (!ui::NetFunz("APPEND BLANK")) {
                takeBack(appended);
                return false;
            }
            table::WorkArea& t = outletRows();
            appended.push_back(t.recNo());
            fillRow(t, l, year, number, item, vat);
            ++item;
        }
        outletRows().commit();
    } catch (const std::exception& e) {
        // A disk that filled up, say: all or nothing. A damaged index is
        // told by the program's handler, with the way out.
        takeBack(appended);
        if (table::indexDamage(e)) throw;
        return false;
    }
    return true;
}

} // namespace

bool appendShipment(const std::vector<ShipmentLine>& given) { return appendRows(storedOrder(given), Resume{}); }

namespace {

// The outlet's shipment files not taken before; the removal of a file taken
// before is tried again.
std::vector<fs::path> waitingFiles(const std::string& nmag) {
    std::vector<fs::path> files;
    for (const fs::path& f : filesWithExtension(nmag)) {
        if (takenBefore(f)) removeTaken(f);
        else files.push_back(f);
    }
    return files;
}

// Each file copied into OLD and removed; one that cannot be copied is
// renamed out of the outlet's pattern, so it is not taken again.
void moveToOld(const std::vector<fs::path>& files) {
    std::error_code ec;
    base::makeFolders(exchangePath("\\OLD\\"));
    for (const fs::path& f : files) {
        if (base::copyWholeFile(f, oldCopy(f)).inPlace()) {
            removeTaken(f);
            continue;
        }
        fs::path marked = f;
        marked += ".importato";
        const bool renamed = table::fileSystem().rename(f.string(), marked.string());
        ui::Msg("spostamento file",
                "il file " + f.filename().string() + " non si puo' copiare nella cartella " + exchangeName() +
                    "\\OLD\\" +
                    (!renamed ? ";e non si puo' rinominare: sara' letto di nuovo.;;Si prega di rimuoverlo manualmente."
                        : ";ed e' stato rinominato " + marked.filename().string() +
                              ".;;Si prega di spostarlo manualmente."),
                "K", "!");
    }
}

// A day start under way keeps a note in OLD of the files it takes and of
// the record its rows begin at, from before the first row to after the last
// file has gone: a day start that stopped half-way (the machine went down,
// the program was killed) is finished or undone by the next one.
fs::path pendingNote(const std::string& nmag) { return exchangePath("\\OLD\\INCORSO." + nmag); }

bool writePendingNote(const std::string& nmag, std::uint32_t first, const std::vector<fs::path>& files) {
    std::error_code ec;
    base::makeFolders(exchangePath("\\OLD\\"));
    std::string text = std::to_string(first) + "\n";
    for (const fs::path& f : files) text += f.filename().string() + "\n";
    return base::writeWholeFile(pendingNote(nmag), text);
}

// The rows a stopped day start stored, from record `first` on, are found in
// their order among the rows stored since (a sale rung up after the stop
// comes after them, or between them and those of an earlier retry). They
// stay, whether or not a day end has sent them since: head office has them,
// or will have them, once. Only the lines missing are stored, continuing the
// movement of the last row found, and the files go to OLD as the day start
// would have moved them; the note goes when they are all there. A file of the
// note that is neither in the folder nor in OLD leaves the rows as they are.
// Failed when the missing rows could not be stored (the note stays).
enum class Pending { None, Finished, Failed };
Pending finishPending(const std::string& nmag) {
    const fs::path note = pendingNote(nmag);
    const std::optional<std::string> text = base::readWholeFile(note);
    if (!text) return Pending::None;
    std::vector<std::string> parts;
    for (std::string_view line : exchangeLines(*text)) parts.emplace_back(line);
    std::uint32_t first = 0;
    try {
        first = parts.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(parts[0]));
    } catch (const std::exception&) {
        first = 0;
    }
    std::vector<fs::path> inFolder, read;
    bool whole = first > 0;
    for (std::size_t i = 1; whole && i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        // The note names files of the exchange folder by their plain names:
        // one naming anything else is no note of ours and is not obeyed.
        if (!base::plainName(parts[i])) {
            ui::Msg(kTitle,
                    "Nota di ripresa " + base::utf8ToCp858(note.filename().string()) +
                        " ignorata:;nomina un file fuori dalla cartella di scambio (" + parts[i] + ").",
                    "K", "!");
            whole = false;
            break;
        }
        const fs::path here = exchangePath("\\" + parts[i]), copy = exchangePath("\\OLD\\" + parts[i]);
        if (base::isPlainFile(here)) {
            inFolder.push_back(here);
            read.push_back(here);
        } else if (base::isPlainFile(copy)) {
            read.push_back(copy);
        } else {
            whole = false;
        }
    }
    const Read lines = whole ? readFiles(read) : Read{};
    if (whole && lines.fault.empty()) {
        const std::vector<ShipmentLine> order = storedOrder(lines.lines);
        table::WorkArea& t = outletRows();
        const std::uint32_t n = t.recCount();
        std::size_t found = 0;
        Resume at;
        for (std::uint32_t r = first; r <= n && found < order.size(); ++r) {
            t.goTo(r);
            const ShipmentLine& l = order[found];
            if (t.deleted() || base::Trim(t.fieldGet("BARCODE").text()) != base::Trim(l.barcode) ||
                base::Trim(t.fieldGet("COD_VEN").text()) != base::Trim(l.movementCode))
                continue;
            ++found;
            at = {t.fieldGet("COD_VEN").text(), t.fieldGet("ANNOSCO").text(), t.fieldGet("NUM_SCO").text(),
                  static_cast<int>(t.fieldGet("ITEM").number()) + 1};
        }
        if (found < order.size()) {
            outletRows().setOrder(kTagNumber);
            if (!appendRows(std::vector<ShipmentLine>(order.begin() + static_cast<long>(found), order.end()), at))
                return Pending::Failed;
        }
        moveToOld(inFolder);
    }
    std::error_code ec;
    base::removeFile(note);
    return Pending::Finished;
}

// The lines stored, all or none; the note goes when an error (a damaged
// index) stops them, as it goes when they fail.
bool storedWithNote(const std::string& nmag, const std::vector<ShipmentLine>& lines) {
    try {
        return appendShipment(lines);
    } catch (const std::exception&) {
        std::error_code ec;
        base::removeFile(pendingNote(nmag));
        throw;
    }
}

} // namespace

bool spc_inizio_giorn() {
    macro::RunningProgram running("spc_inizio_giorn");
    const std::string nmag = outletCode();
    if (!linkUp()) {
        ui::Msg(kTitle, "Collegamento con la casa madre non riuscito.", "K", "X");
        return false;
    }
    const char* none = "Non si sono dati provenienti dalla casa madre.";
    if (waitingFiles(nmag).empty()) {
        ui::Msg(kTitle, none, "K", "!");
        return false;
    }
    if (ui::Msg(kTitle, "Confermi la sincronizzazione?", "KA", "?", 2) != "K") return false;
    std::optional<RowsFileLock> lock(std::in_place);
    if (!lock->held()) return false;
    // A day start that stopped half-way is finished or undone first; the
    // files are listed again under the lock: another terminal's day start
    // may have taken them while this one asked.
    finishSending(nmag);  // a day end that stopped before its marking
    const Pending pending = finishPending(nmag);
    if (pending == Pending::Failed) {
        lock.reset();
        ui::Msg(kTitle, "Scrittura dei movimenti non riuscita.;;La sincronizzazione interrotta in precedenza;sara' "
                        "completata la prossima volta.", "K", "X");
        return false;
    }
    const std::vector<fs::path> files = waitingFiles(nmag);
    std::string fault;
    if (files.empty() && pending == Pending::Finished) {
        lock.reset();
        ui::Msg(kTitle, "Sincronizzazione iniziale effettuata.", "K", "I");
        return true;
    }
    if (files.empty()) {
        fault = none;
    } else {
        outletRows().setOrder(kTagNumber);
        const Read read = readFiles(files);
        if (!read.fault.empty()) fault = read.fault + ";;Nessun dato e' stato importato.";
        else if (!writePendingNote(nmag, outletRows().recCount() + 1, files) || !storedWithNote(nmag, read.lines))
            fault = "Scrittura dei movimenti non riuscita.;;Nessun dato e' stato importato.";
        if (!fault.empty()) {
            std::error_code ec;
            base::removeFile(pendingNote(nmag));
        }
    }
    if (!fault.empty()) {
        lock.reset();
        ui::Msg(kTitle, fault, "K", files.empty() ? "!" : "X");
        return false;
    }
    moveToOld(files);
    std::error_code ec;
    base::removeFile(pendingNote(nmag));
    ui::Msg(kTitle, "Sincronizzazione iniziale effettuata.", "K", "I");
    return true;
}

} // namespace kesmo::outlets
