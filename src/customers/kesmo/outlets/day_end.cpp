/*
 * Sends the outlet's unsent rows to head office as one day file and marks them. spc_fine_giorn
 * asks the user and reports the outcome, while send does the work under the file lock: note, file,
 * marks, note removed. One list of record numbers, taken once, feeds the text, the note and the
 * marking, so the three agree. finishSending completes the marking of an interrupted run from its
 * note.
 */
#include "customers/kesmo/outlets/day_end.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "customers/kesmo/garments/exchange_lines.hpp"
#include "customers/kesmo/outlets/exchange_folder.hpp"
#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

constexpr const char* kTitle = "Fine Giornata";

bool unsent(const table::WorkArea& w) { return isOutletRow(w) && !isSent(w); }

// The unsent outlet rows in tag NUMERO order.
std::vector<std::uint32_t> unsentRows(table::WorkArea& w) {
    std::vector<std::uint32_t> recs;
    table::KeepArea keep;
    keep.position(w);
    w.setOrder(kTagNumber);
    // The caller's scope is dropped so that it hides no unsent row; keep brings it back with the
    // order and the record.
    w.setScope(std::nullopt, std::nullopt);
    for (w.goTop(); !w.eof(); w.skip(1))
        if (unsent(w)) recs.push_back(w.recNo());
    return recs;
}

// w must stand on the row. The causal is worked out from year and number and the outlet comes from
// the caller; the rest is read from the record.
DayLine lineOf(const table::WorkArea& w, const std::string& outlet) {
    DayLine l;
    l.year = w.fieldGet("ANNOSCO").text();
    l.number = w.fieldGet("NUM_SCO").text();
    l.date = w.fieldGet("DAT_SCO").date();
    l.article = w.fieldGet("COD_ART").text();
    l.causal = dayCausal(l.year, l.number);
    l.quantity = w.fieldGet("QUANTIT").number();
    l.cost = w.fieldGet("COSTO").number();
    l.price = w.fieldGet("PREZZO").number();
    l.takings = w.fieldGet("INCASSO").number();
    l.discount = w.fieldGet("SCONTO").number();
    l.discount2 = w.fieldGet("SCONTO1").number();
    l.outlet = outlet;
    l.movementCode = w.fieldGet("COD_VEN").text();
    l.barcode = w.fieldGet("BARCODE").text();
    l.season = w.fieldGet("STAG").text();
    return l;
}

std::string textOf(table::WorkArea& w, const std::vector<std::uint32_t>& recs, const std::string& outlet) {
    table::KeepArea keep;
    keep.position(w);
    std::string text;
    for (std::uint32_t r : recs) {
        w.goTo(r);
        text += formatDayLine(lineOf(w, outlet));
    }
    return text;
}


} // namespace

std::string dayFileName(const base::Date& day, const std::string& outlet) {
    // 5 March 2024 and outlet "07" give "20240305.07R"; the padding holds the R in place for a
    // one-character code.
    return day.dtos() + "." + base::Padr(outlet, 2) + "R";
}

std::string dayFileText(const std::string& outlet) {
    table::WorkArea& w = outletRows();
    return textOf(w, unsentRows(w), outlet);
}

namespace {

std::filesystem::path sendingNote(const std::string& nmag) { return exchangePath("\\OLD\\INVIO." + nmag); }

void mark(const std::vector<std::uint32_t>& recs) {
    table::WorkArea& t = outletRows();
    for (std::uint32_t r : recs) {
        t.goTo(r);
        // Tested again because the numbers may come from an old note: a row already marked, or not
        // an outlet row, is passed over.
        if (unsent(t)) t.fieldPut("F_EXP", Value(std::string("X")));
    }
    t.commit();
}

} // namespace

void finishSending(const std::string& nmag) {
    const std::filesystem::path note = sendingNote(nmag);
    const std::optional<std::string> text = base::readWholeFile(note);
    if (!text) return;
    std::vector<std::string> parts;
    for (std::string_view line : exchangeLines(*text)) parts.emplace_back(line);
    // The file is renamed into place whole: there, it reached head office.
    // The note names it by its plain name; one naming anything else is no
    // note of ours, and marks nothing.
    if (!parts.empty() && base::plainName(parts[0]) && base::fileExists(exchangePath(parts[0]))) {
        std::vector<std::uint32_t> recs;
        // After the file name the note holds one record number per line, say 12 and 15. A line
        // that reads as less than 1 is skipped and never reaches goTo.
        for (std::size_t i = 1; i < parts.size(); ++i)
            if (const double r = base::Val(parts[i]); r >= 1) recs.push_back(static_cast<std::uint32_t>(r));
        mark(recs);
    }
    // Removed last, so that a stop during the marking leaves the note for another try. It goes
    // even when the file never arrived: the rows are then still unsent and a later day end selects
    // them.
    base::removeFile(note);
}

namespace {

// WriteFailed covers the note and the day file alike; GivenUp, when the lock is not held, gets no
// message from spc_fine_giorn.
enum class Sent { Done, AlreadyDone, Nothing, WriteFailed, GivenUp };

// Steps from the lock to the marking; the lock goes before anything is told.
Sent send(const std::string& nmag, const std::string& name, const std::filesystem::path& path) {
    const RowsFileLock lock;
    if (!lock.held()) return Sent::GivenUp;
    // Must come before the rows are chosen, or those an interrupted run had delivered would be
    // sent twice, and before the file test, whose return would skip it.
    finishSending(nmag);
    std::error_code ec;
    // Another terminal's day end may have written it while this one asked.
    if (base::fileExists(path)) return Sent::AlreadyDone;
    table::WorkArea& w = outletRows();
    ui::ElincON();
    const std::vector<std::uint32_t> recs = unsentRows(w);
    const std::string text = textOf(w, recs, nmag);
    ui::Elincoff();
    if (text.empty()) return Sent::Nothing;
    std::string note = name + "\n";
    for (std::uint32_t r : recs) note += std::to_string(r) + "\n";
    base::makeFolders(exchangePath("\\OLD\\"));
    if (!base::writeWholeFile(sendingNote(nmag), note)) return Sent::WriteFailed;
    ui::GForm(exchangeName() + name, 10, 40, "C");
    const bool written = base::writeWholeFile(path, text);
    ui::GForm();
    if (!written) {
        // The day file was not written, so the note is dropped and the rows stay unsent for the
        // next attempt.
        base::removeFile(sendingNote(nmag));
        return Sent::WriteFailed;
    }
    // Marks first, note after: the other way round, a stop in between would leave delivered rows
    // unmarked with nothing to tell of them.
    mark(recs);
    base::removeFile(sendingNote(nmag));
    return Sent::Done;
}

} // namespace

bool spc_fine_giorn() {
    macro::RunningProgram running("spc_fine_giorn");
    const std::string nmag = outletCode();
    const std::string name = dayFileName(ui::sysData(), nmag);
    const std::filesystem::path path = exchangePath(name);
    std::error_code ec;
    if (!linkUp()) {
        ui::Msg(kTitle, "Collegamento con la casa madre non riuscito.", "K", "X");
        return true;
    }
    // This test runs without the lock and spares the user the question; send repeats it once the
    // lock is held.
    if (base::fileExists(path)) {
        ui::Msg(kTitle, "'Fine Giornata' gia' effettuato.", "K", "X");
        return true;
    }
    if (ui::Msg(kTitle, "Fine giornata.; Vuoi inviare i dati alla casa madre?", "SN", "?", 2) != "S") return true;
    switch (send(nmag, name, path)) {
    case Sent::Done: ui::Msg(kTitle, "Sincronizzazione Finale effettuata.", "K", "I"); break;
    case Sent::AlreadyDone: ui::Msg(kTitle, "'Fine Giornata' gia' effettuato.", "K", "X"); break;
    case Sent::Nothing: ui::Msg(kTitle, "Nessun dato da sincronizzare.", "K", "X"); break;
    case Sent::WriteFailed:
        ui::Msg(kTitle, "Scrittura del file " + exchangeName() + name + " non riuscita.;;Nessun dato e' stato inviato.",
                "K", "X");
        break;
    case Sent::GivenUp: break;
    }
    return true;
}

} // namespace kesmo::outlets
