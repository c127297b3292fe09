/*
 * Cancels a garment by setting its status, deleting its document rows and movements and having its
 * article summed again. cancelBarcode asks the operator, locks the garment and then its rows,
 * writes an intent record that names those rows, and then lets carryOut change the tables. When a
 * run stops half-way, finishCancel rebuilds the same list from the record and calls carryOut
 * again. DelBarCode is the screen around this: its field's validation passes each scan on and
 * gathers the answers in one shared log.
 */
#include "customers/kesmo/repair/del_barcode.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/repair/tool_support.hpp"
#include "documents/save_intent.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "shell/intent_record.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "shell/look_again.hpp"

namespace kesmo::repair {

using base::Value;

namespace {

constexpr const char* kProgram = "DelBarCode";
constexpr const char* kTitle = "Cancellazione Barcode";
constexpr int kDocRowsByBarcode = 3;   // KS_R_MAG: STAG+BARCODE

// One log for the whole program, because DelBarCode_v receives just its field and still has to
// reach the text that DelBarCode shows.
ScanLog& scanLog() {
    static ScanLog s;
    return s;
}

using Found = std::vector<std::pair<const char*, std::uint32_t>>;

// Deletes the rows of `found` that still hold the garment, sets its status
// and sums its article again: the cancellation proper, also the recovery's.
bool carryOut(table::WorkArea& g, const Found& found, const std::string& barcode, const std::string& art) {
    // Writes to the current record of `g`, so the caller places it on the garment first. The
    // status is committed before the first row goes: a stop in between leaves a garment marked as
    // cancelled and rows that the intent record still names.
    g.fieldPut("X_STATUS", Value(std::string(kStatusCancelled)));
    g.commit();
    for (const auto& [alias, rec] : found) {
        table::WorkArea* w = table::area(alias);
        if (!w) continue;
        w->goTo(rec);
        // A repeated run meets rows that the first one has already deleted, and a record number
        // may by then hold another garment. Both are passed over, which is what allows carryOut to
        // run twice on the same list.
        if (w->eof() || w->deleted() || raw(*w, "BARCODE") != barcode) continue;
        w->deleteRecord();
        w->commit();
    }
    return stock::Ricagia(art, false);
}

documents::IntentLines intentOf(const std::string& stag, const std::string& barcode, const std::string& art,
                                const Found& found) {
    // One row is one line, with the table's alias as name and the record number as text. Document
    // row 120 and movement 4507 give five lines, the last two KS_R_MAG 120 and Q_MOVMAG 4507.
    // finishCancel and registerCancelRecovery go by the same names.
    documents::IntentLines lines{{"STAG", stag}, {"BARCODE", barcode}, {"ARTICOLO", art}};
    for (const auto& [alias, rec] : found) lines.emplace_back(alias, std::to_string(rec));
    return lines;
}

// The first movement of the garment standing on its article that is not
// among those `found`, 0 when there is none.
std::uint32_t laterMovement(const Found& found, const std::string& barcode, const std::string& art) {
    // The area is used without a test and scoped by article, so Q_MOVMAG has to be open in article
    // order, as finishCancel leaves it.
    table::WorkArea* m = table::area("Q_MOVMAG");
    std::uint32_t later = 0;
    m->setScope(Value(art), Value(art));
    for (m->goTop(); !m->eof() && later == 0; m->skip(1))
        if (!m->deleted() && raw(*m, "BARCODE") == barcode &&
            std::none_of(found.begin(), found.end(), [&](const auto& f) {
                return std::string_view(f.first) == "Q_MOVMAG" && f.second == m->recNo();
            }))
            later = m->recNo();
    m->setScope(std::nullopt, std::nullopt);
    return later;
}

// Returns true when nothing is left to do for the record, false when it has to be tried again
// later, as with a table that does not open or a lock that is refused.
bool finishCancel(const documents::IntentLines& lines, const std::string&, bool tell) {
    table::KeepArea keep;
    std::string stag, barcode, art;
    Found found;
    for (const auto& [name, value] : lines) {
        if (name == "STAG") stag = value;
        else if (name == "BARCODE") barcode = value;
        else if (name == "ARTICOLO") art = value;
        else if (name == "KS_R_MAG") found.emplace_back("KS_R_MAG", static_cast<std::uint32_t>(base::Val(value)));
        else if (name == "Q_MOVMAG") found.emplace_back("Q_MOVMAG", static_cast<std::uint32_t>(base::Val(value)));
    }
    table::WorkArea* g = openOn(kGarments, kTagBarcode);
    if (!g || !openOn("KS_R_MAG", kDocRowsByBarcode) || !openOn("Q_MOVMAG", stock::kMovByArticle)) return false;
    // A garment that is no longer in the table leaves nothing to complete, so the record is
    // finished with.
    if (!g->seek(Value(base::Padr(stag, 3) + base::Padr(barcode, 12)), false)) return true;
    const std::uint32_t grec = g->recNo();
    if (!g->rlock(grec)) return false;
    // A movement of the garment that the cancellation did not find was
    // posted after it, at another workstation: the garment, and what the
    // cancellation had not yet deleted, stay as they are.
    if (const std::uint32_t after = laterMovement(found, base::Padr(barcode, 12), base::Padr(art, 20))) {
        // At this point the garment is the one record this function has locked; the rows are
        // locked further down.
        releaseLocks(kGarments);
        shell::LaterChanges later;
        later.add(kGarments, grec);
        later.add("Q_MOVMAG", after);
        if (tell)
            ui::Msg(kTitle, "La cancellazione del barcode " + base::Trim(barcode) + ";era stata interrotta." +
                                later.told(),
                    "K", "!");
        return true;
    }
    // Every row is locked before carryOut makes its first change. One refusal frees all three
    // tables and leaves the work to a later run.
    for (const auto& [alias, rec] : found)
        if (!table::area(alias)->rlock(rec)) {
            for (const char* a : {kGarments, "KS_R_MAG", "Q_MOVMAG"}) releaseLocks(a);
            return false;
        }
    const bool summed = carryOut(*g, found, base::Padr(barcode, 12), base::Padr(art, 20));
    for (const char* a : {kGarments, "KS_R_MAG", "Q_MOVMAG"}) releaseLocks(a);
    if (!summed) return false;  // the record stays for a later run
    logChange(kProgram, base::Padr(barcode, 12) + " ripreso");
    if (tell) ui::Msg(kTitle, "Cancellazione del barcode " + base::Trim(barcode) + ";completata dopo un'interruzione.",
                      "K", "!");
    return true;
}

// The garment's document rows and movements, as the tables hold them now.
Found rowsOfGarment(const std::string& stag, const std::string& barcode, const std::string& art) {
    Found found;
    if (table::WorkArea* r = openOn("KS_R_MAG", kDocRowsByBarcode))
        for (r->seek(Value(stag + barcode), false); !r->eof() && raw(*r, "STAG") == stag &&
                                                    raw(*r, "BARCODE") == barcode;
             r->skip(1))
            found.emplace_back("KS_R_MAG", r->recNo());
    if (table::WorkArea* m = openOn("Q_MOVMAG", stock::kMovByArticle)) {
        m->setScope(Value(art), Value(art));
        for (m->goTop(); !m->eof(); m->skip(1))
            if (raw(*m, "BARCODE") == barcode) found.emplace_back("Q_MOVMAG", m->recNo());
        m->setScope(std::nullopt, std::nullopt);
        m->goTop();
    }
    return found;
}

} // namespace

// Returns the line for the log. It is empty when the table does not open, the operator declines or
// a lock is not obtained; an unknown barcode and an intent record that cannot be written have
// lines of their own.
std::string cancelBarcode(const std::string& value) {
    table::WorkArea* g = openOn(kGarments, kTagBarcodeAll);
    if (!g) return {};
    if (!ui::GSeek(Value(value), false, kTagBarcodeAll)) return value + " BARCODE INESISTENTE" + kCrlf;
    const std::uint32_t grec = g->recNo();
    // Copied at once, because the steps below move through the tables while the texts are still
    // needed for keys, the intent record and the log.
    const std::string art = raw(*g, "COD_ART"), stag = raw(*g, "STAG"), barcode = raw(*g, "BARCODE");
    std::string line;
    if (ui::Msg(kTitle,
                "Vuoi Annullare il barcode " + value +
                    "; cancellandone tutti movimenti?;;L'operazione e' IRREVERSIBILE!",
                "SN", "!", 2) == "S") {
        // Everything the cancellation changes is held before the first
        // change: the garment first (no posting of it comes in meanwhile),
        // then, once a cancellation another workstation left half-way has
        // gone, its rows as they stand then.
        table::select(kGarments);
        g->goTo(grec);
        // NetFunz is given no record and locks the current one of the selected area, hence the
        // select and goTo before each call. The first lock not obtained ends the loop below and
        // leaves `held` false, so nothing is changed.
        bool held = ui::NetFunz("RLOCK");
        if (held) shell::lookAgainAfterLocks(kProgram);
        const Found found = held ? rowsOfGarment(stag, barcode, art) : Found{};
        for (std::size_t i = 0; held && i < found.size(); ++i) {
            table::select(found[i].first);
            table::current()->goTo(found[i].second);
            held = ui::NetFunz("RLOCK");
        }
        documents::SaveIntent intent;
        // The record has to exist before the first change, since recovery knows the rows from it
        // alone. If it cannot be written, the garment stays as it was and the log says so.
        if (held && !intent.begin(kProgram, intentOf(stag, barcode, art, found))) {
            held = false;
            line = value + " NON CANCELLATO: CARTELLA DEI DATI NON SCRIVIBILE" + kCrlf;
        }
        if (held) {
            // The look at earlier cancellations may have moved this table, and carryOut writes to
            // its current record.
            g->goTo(grec);
            // An article whose lock is given up is summed by the next start;
            // the activity line is written before the record goes.
            const bool summed = carryOut(*g, found, barcode, art);
            logChange(kProgram, barcode + " " + stag + " ANN, righe canc. " + std::to_string(found.size()));
            // When the article could not be summed, the intent record is kept. finishCancel then
            // finds the rows already deleted, so that in effect the sum is what remains for it to
            // do.
            if (summed)
                intent.end();
            else
                intent.keep();
            line = value + " CANCELLATO" + kCrlf;
        }
    }
    // Reached after a refusal as well as after a cancellation, so locks obtained before a later
    // one failed are given back too.
    for (const char* a : {kGarments, "KS_R_MAG", "Q_MOVMAG"}) releaseLocks(a);
    table::select(kGarments);
    return line;
}

bool DelBarCode_v(get::Get& g) {
    const Value v = g.varGet();
    // A blank field is valid and cancels nothing, which lets the operator leave it to reach the
    // buttons.
    if (base::Trim(v.isText() ? v.text() : std::string()).empty()) return true;
    return handleScan(g, scanLog(), false, [](const std::string& value) { scanLog().text += cancelBarcode(value); });
}

Value DelBarCode() {
    macro::RunningProgram program(kProgram);
    table::KeepArea keep;
    if (table::WorkArea* g = openOn(kGarments, kTagBarcodeAll)) g->goTop();
    Value cBarCode(std::string(12, ' '));
    scanLog().text = std::string("Inserisci barcode da cancellare") + kCrlf + kCrlf;
    ui::GForm(std::string_view(kTitle), 32, 80, std::string_view("C"));
    ui::Puli("UP_DN");
    get::GetList list;
    ui::labelTo(1, 12, "Barcode");
    get::addGetAtCursor(list, get::varOf(cBarCode), "cBarCode", "@K!", DelBarCode_v);
    scanLog().place(list, 4, 4);
    ui::PBUTT("exit");
    ui::PBUTT("stampa");
    // Keys other than Esc and the close of the window lead back into the same read, so one barcode
    // after another can be cancelled and the log keeps growing.
    for (;;) {
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC || key == event::E_CLOSE) break;
    }
    // The log outlives this screen, so it lets go of its field before the list that holds the
    // field is cleared.
    scanLog().drop();
    list.clear();
    ui::GForm();
    return Value(true);
}

void registerCancelRecovery() {
    // The name has to be the one given to intent.begin, for it is what ties a record left behind
    // to finishCancel. The line descriptions cover the names that intentOf writes.
    documents::registerIntentRecovery(kProgram,
                                      {shell::textLine("STAG", 3), shell::textLine("BARCODE").needed(), shell::textLine("ARTICOLO"),
                                       shell::recordLine("KS_R_MAG"), shell::recordLine("Q_MOVMAG")},
                                      finishCancel);
}

} // namespace kesmo::repair
