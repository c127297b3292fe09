/*
 * Takes garments out of warehouse "00" as their barcodes are scanned, and finishes an unload that
 * was cut short. The screen puts the causal in a private variable and hands scanning to the
 * validation, which runs the unload and adds its outcome to a log shared through one static
 * object. The unload notes its intent before its first write, then adds the movement, changes the
 * status and sums the article again, in that order. The recovery relies on this order: it reads
 * the noted values and completes what the tables show as begun.
 */
#include "customers/kesmo/repair/fix_barcode.hpp"

#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/repair/tool_support.hpp"
#include "documents/save_intent.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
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

constexpr const char* kProgram = "fix_barcode";
// Written in COD_VEN of the unload's movement; the recovery recognises a written unload by it
// together with the barcode.
constexpr const char* kUnloadCode = "AC";

// One log for the whole program run: the screen places it and the validation, which receives just
// its field, adds lines to it.
ScanLog& scanLog() {
    static ScanLog s;
    return s;
}

// The log part starts with a space because it is joined straight to the barcode.
UnloadOutcome busy() { return {" ABORTITO", "FILE OCCUPATO"}; }

// A movement appended for the unload: written whole when it holds the barcode
// and the tool's code.
bool unloadWritten(const table::WorkArea& m, const std::string& barcode) {
    // COD_VEN and BARCODE are put after the article, the quantity and the prices, so finding both
    // means those fields were put before them.
    return !m.eof() && !m.deleted() && raw(m, "BARCODE") == barcode && raw(m, "COD_VEN") == kUnloadCode;
}

// Works from the noted values alone, and can be run again: a garment already cancelled with no
// later movement is left as it is. False keeps the record for another try, which happens when a
// table does not open, the garment is locked elsewhere or the article cannot be summed.
bool finishUnload(const documents::IntentLines& lines, const std::string&, bool tell) {
    table::KeepArea keep;
    std::string barcode, art;
    std::uint32_t grec = 0, before = 0, mov = 0;
    for (const auto& [name, value] : lines) {
        if (name == "BARCODE") barcode = base::Padr(value, 12);
        else if (name == "ARTICOLO") art = base::Padr(value, 20);
        else if (name == "CAPO") grec = static_cast<std::uint32_t>(base::Val(value));
        else if (name == "MOVIMENTI") before = static_cast<std::uint32_t>(base::Val(value));
        else if (name == "MOV") mov = static_cast<std::uint32_t>(base::Val(value));
    }
    table::WorkArea* g = openOn(kGarments, kTagBarcodeAll);
    table::WorkArea* m = openOn("Q_MOVMAG", stock::kMovByNumber);
    if (!g || !m) return false;
    // The movement is known by the record noted before its first field:
    // without it the unload was never written (an unload of the garment
    // among the rows appended since is another workstation's).
    if (mov) m->goTo(mov);
    shell::LaterChanges later;
    std::string number;
    if (mov && unloadWritten(*m, barcode)) {
        // A number that is not empty also serves below as the sign that the unload stands and
        // needs its activity line.
        number = base::Trim(raw(*m, "ANNOMAG")) + "/" + raw(*m, "NUM_MAG");
        g->goTo(grec);
        if (!g->rlock(grec)) return false;
        g->goTo(grec);
        // Cancelled only from the status the unload found, and while no
        // movement of the garment came after its own.
        const std::uint32_t after = garmentMovementAfter(*m, barcode, mov);
        if (raw(*g, "BARCODE") == barcode && after == 0 && raw(*g, "X_STATUS") == kStatusAssigned) {
            g->fieldPut("X_STATUS", Value(std::string(kStatusCancelled)));
            // Reached when the garment moved on after the cut: its status is kept and the records
            // that show the change are gathered for the message.
            g->commit();
        } else if (raw(*g, "BARCODE") == barcode && (after || raw(*g, "X_STATUS") != kStatusCancelled)) {
            later.add(kGarments, grec);
            if (after) later.add("Q_MOVMAG", after);
        }
        g->unlock(grec);
    }
    // A row appended and numbered but never written goes.
    for (std::uint32_t r = before + 1; r <= m->recCount(); ++r) {
        // The noted count is the one before the append, so with 500 noted the search starts at
        // record 501. Rows with an article or a movement code are in use and stay, as do rows
        // whose lock is refused.
        m->goTo(r);
        if (m->deleted() || !base::Trim(raw(*m, "COD_ART")).empty() || !base::Trim(raw(*m, "COD_VEN")).empty()) continue;
        if (!m->rlock(r)) continue;
        m->deleteRecord();
        m->commit();
        m->unlock(r);
    }
    // The activity line comes after this step, so a try that stops here writes none and the one
    // that succeeds writes it.
    if (!stock::Ricagia(art, false)) return false;  // the record stays for a later run
    // An unload that stands has its activity line, though the cut came
    // before the tool wrote its own.
    if (!number.empty()) logChange(kProgram, barcode + " ripreso");
    if (tell && later.empty())
        ui::Msg("Ripristino", "Scarico del capo " + base::Trim(barcode) + ";completato dopo un'interruzione.", "K",
                "!");
    else if (tell)
        ui::Msg("Ripristino",
                "Lo scarico " + number + " del capo " + base::Trim(barcode) +
                    ";era stato interrotto: lo stato del capo resta com'e'." + later.told(),
                "K", "!");
    return true;
}

} // namespace

// Checks the garment first without a lock, to refuse quickly, and again once it is locked.
// Refusals up to the intent record leave the garment and its movements unwritten by this call;
// from there on an interruption is left to finishUnload.
UnloadOutcome unloadToCancelled(const std::string& barcode, const std::string& causale) {
    table::WorkArea* g = openOn(kGarments, kTagBarcodeAll);
    table::WorkArea* m = openOn("Q_MOVMAG", stock::kMovByArticle);
    if (!g || !m) return busy();
    // The way out once both tables are open: it lets go of the locks in both and leaves the
    // garment table selected, on success and on refusal alike.
    const auto done = [&](UnloadOutcome o) {
        releaseLocks("Q_MOVMAG");
        releaseLocks(kGarments);
        table::select(kGarments);
        return o;
    };
    table::select(kGarments);
    if (!ui::GSeek(Value(barcode), false, kTagBarcodeAll)) return done({" INESISTENTE", "INESISTENTE"});
    // The record number is kept because later steps may move the table; the garment is returned to
    // by number before it is locked, checked again and written.
    const std::uint32_t grec = g->recNo();
    const std::string status = raw(*g, "X_STATUS");
    if (status != kStatusAssigned) return done({" STATUS == " + status + "!!!", "Status ERRATO: " + status});
    const std::string art = raw(*g, "COD_ART"), stag = raw(*g, "STAG");
    const std::string code = raw(*g, "BARCODE");
    // The lock call names no table and works on the selected one, so the garment table has to be
    // selected and on its record here.
    table::select(kGarments);
    g->goTo(grec);
    if (!ui::NetFunz("RLOCK")) return done(busy());
    // An unload another workstation left half-way is finished or taken back
    // first; then the garment and its stock are looked at under the lock
    // (no posting of it comes in meanwhile): another workstation may have
    // moved it.
    shell::lookAgainAfterLocks(kProgram);
    table::select(kGarments);
    g->goTo(grec);
    if (raw(*g, "X_STATUS") != kStatusAssigned)
        return done({" STATUS == " + raw(*g, "X_STATUS") + "!!!", "Status ERRATO: " + raw(*g, "X_STATUS")});
    m->setOrder(stock::kMovByArticle);
    // Limits the walk to the movements of the garment's article; the barcode is then compared row
    // by row.
    m->setScope(Value(art), Value(art));
    double stock = 0;
    // Quantities are signed: a load of 1, an unload of -1 and a return of 1 give 1 and pass, while
    // the first two alone give 0 and are refused.
    for (m->goTop(); !m->eof(); m->skip(1))
        if (raw(*m, "BARCODE") == code && raw(*m, "NMAG") == "00") stock += num(*m, "QUANTIT");
    // The scope goes before the order is changed and a movement appended, so neither works under
    // the article's limits.
    m->setScope(std::nullopt, std::nullopt);
    if (stock != 1) {
        const std::string q = base::Str(stock, 2, 0);
        return done({" GIACENZA = " + q, "Errore Giacenza: " + q});
    }
    const double cost = num(*g, "COSTO"), price = num(*g, "PREZZO");
    table::select("Q_MOVMAG");
    m->setOrder(stock::kMovByNumber);
    // MOVIMENTI holds the record count before the append, which lets the recovery find a row added
    // after it even when its number was not noted yet.
    documents::IntentLines record{{"BARCODE", code},
                                  {"ARTICOLO", art},
                                  {"CAPO", std::to_string(grec)},
                                  {"MOVIMENTI", std::to_string(m->recCount())}};
    documents::SaveIntent intent;
    // Without a stored intent nothing is written, since an interrupted unload could not then be
    // completed.
    if (!intent.begin(kProgram, record)) return done({" ABORTITO", "CARTELLA DEI DATI NON SCRIVIBILE"});
    const base::Date today = masters::workingDate();
    std::string number;
    // The year is the first four characters of the date as text: 15 March 2024 gives "20240315"
    // and so "2024". On failure the intent is closed, as there is no unload to resume.
    if (!stock::appendNumberedMovement(base::Left(today.dtos(), 4), &number)) {
        intent.end();
        return done(busy());
    }
    // Noted before the first field is put. A cut before this line leaves a blank row that the
    // recovery deletes; a cut after it leaves a record number whose contents can be checked.
    record.emplace_back("MOV", std::to_string(m->recNo()));
    intent.lines(record);
    m->fieldPut("DAT_MAG", Value(today));
    m->fieldPut("COD_ART", Value(art));
    m->fieldPut("CAUSALE", Value(causale));
    // One piece out: the stock of 1 checked above becomes 0.
    m->fieldPut("QUANTIT", Value(-1.0));
    m->fieldPut("COSTO", Value(cost));
    m->fieldPut("PREZZO", Value(price));
    m->fieldPut("NMAG", Value(std::string("00")));
    m->fieldPut("COD_VEN", Value(std::string(kUnloadCode)));
    m->fieldPut("BARCODE", Value(code));
    m->fieldPut("STAG", Value(stag));
    // The movement is committed before the status changes, because the recovery can derive the
    // status from the movement but does not build a movement from a status.
    m->commit();
    g->goTo(grec);
    g->fieldPut("X_STATUS", Value(std::string(kStatusCancelled)));
    g->commit();
    // The activity line before the record goes: a power cut after it keeps both.
    logChange(kProgram, code + " " + stag + " AC " + base::Left(today.dtos(), 4) + "/" + number + " ANN");
    // An article whose lock is given up is summed by the next start.
    if (stock::Ricagia(art, false))
        intent.end();
    else
        intent.keep();
    // Success is reported even when the article's sum was put off, as the movement and the status
    // are already written by then.
    return done({" ===>> ANNULLATO OK!! <<===", ""});
}

// handleScan decides when the barcode is to be handled; the function given to it does the unload
// and reports it. A refusal goes both to the log and to a box, a success to the log alone.
bool fix_bar_v(get::Get& g) {
    return handleScan(g, scanLog(), true, [](const std::string& value) {
        const std::string barcode = base::Padr(value, 12);
        // The causal is looked up by name since the validation gets no other access to the
        // screen's values. When it is absent or not text, 20 blanks are used.
        const Value* c = macro::findVariable("cCausale");
        const std::string causale = base::Padr(c && c->isText() ? c->text() : std::string(), 20);
        const UnloadOutcome o = unloadToCancelled(barcode, causale);
        // The newest line first.
        scanLog().text = barcode + o.log + kCrlf + scanLog().text;
        if (!o.error.empty()) ui::Msg("Errore", barcode + " " + o.error, "K", "!");
    });
}

Value fix_barcode() {
    macro::RunningProgram program(kProgram);
    table::KeepArea keep;
    openOn("Q_MOVMAG", stock::kMovByNumber);
    openOn(kGarments, kTagBarcodeAll);
    macro::PrivateScope scope;
    // Has to be declared before the read starts, as both the field and fix_bar_v reach it by this
    // name.
    scope.declare("cCausale", Value(std::string(20, ' ')));
    Value cBarCode(std::string(12, ' '));
    // The log object outlives the screen, so lines of an earlier run are removed here.
    scanLog().text.clear();
    ui::GForm(std::string_view("barcode da scaricare"), 30, 60, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(1, 12, "Causale");
    get::addGetAtCursor(list, get::varByName("cCausale"), "cCausale", "@K");
    ui::labelTo(3, 12, "Barcode");
    get::addGetAtCursor(list, get::varOf(cBarCode), "cBarCode", "@K!", fix_bar_v);
    scanLog().place(list, 5, 3);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    // The log is taken off the screen before the fields and the form it was placed with go.
    scanLog().drop();
    list.clear();
    ui::GForm();
    return Value(true);
}

// Registered under the same name that unloadToCancelled gives its intent, which is what ties a
// stored record to finishUnload. The line names must match those written there; BARCODE is the one
// marked as needed.
void registerUnloadRecovery() {
    documents::registerIntentRecovery(kProgram,
                                      {shell::textLine("BARCODE").needed(), shell::textLine("ARTICOLO"), shell::recordLine("CAPO"),
                                       shell::recordLine("MOVIMENTI"), shell::recordLine("MOV")},
                                      finishUnload);
}

} // namespace kesmo::repair
