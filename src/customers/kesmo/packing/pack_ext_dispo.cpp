#include "customers/kesmo/packing/pack_ext_dispo.hpp"

#include <algorithm>
#include <stdexcept>

#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/packing/packing_list.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "documents/save_intent.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "shell/look_again.hpp"

namespace kesmo::packing {

using base::Value;

namespace {

constexpr const char* kTitle = "Dispo PackList";
constexpr const char* kConsole = "Lucida Console";
constexpr const char* kInsertProgram = "Pack_ext_dispo";

std::string memo_;

table::WorkArea& rowTable() {
    ui::GSelect(kRows);
    return *table::current();
}

std::string listNumber() {
    const table::WorkArea* h = table::area(kHeaders);
    return h && !h->eof() ? fieldText(*h, "MOV_NUM") : std::string();
}

std::string listPlant() {
    const table::WorkArea* h = table::area(kHeaders);
    return h && !h->eof() ? fieldText(*h, "COD_STAB") : std::string();
}

// The dispositions of the open list, as its rows hold them.
std::vector<std::string> heldDispositions() {
    std::vector<std::string> out;
    table::WorkArea& rows = rowTable();
    table::eachOfKey(rows, kTagDispo, Value(haberdashery::season() + listNumber()), [&out](table::WorkArea& r) {
        const std::string d = base::Padr(fieldText(r, "DISP"), 4);
        if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
        return true;
    });
    return out;
}

// The panel along the right edge. Two columns of L - 8 entries fit; when
// the list holds more, the last place says how many are not shown.
void drawPanel(std::vector<std::string>& panel) {
    std::sort(panel.begin(), panel.end());
    window::Form& f = *ui::currentForm();
    const int L = f.MaxRow(), C = f.MaxCol();
    ui::Ubarra(3.8, C - 13, L - 3, C - 1, true);
    ui::Ubarra(4.8, C - 13, 4.8, C - 1, true);
    ui::Ubarra(4.8, C - 7, L - 3, C - 1, true);
    ui::GSay(4, C - 7, Value(std::string("Disposizioni:")), {.justy = 0});
    const int perColumn = std::max(1, L - 8);
    const std::size_t room = static_cast<std::size_t>(2 * perColumn);
    for (std::size_t k = 0; k < panel.size() && k < room; ++k) {
        std::string text = panel[k];
        if (k + 1 == room && panel.size() > room) text = "+" + std::to_string(panel.size() - room + 1);
        const int i = static_cast<int>(k);
        ui::GSay(5 + i % perColumn, C - 11 + 6 * (i / perColumn), Value(text), {.sfont = std::string(kConsole)});
    }
}

void removeDisposition(const std::string& code, std::vector<std::string>& panel) {
    table::WorkArea& rows = rowTable();
    const std::string key = haberdashery::season() + listNumber() + code;
    if (!ui::NetFunz("FLOCK")) return;
    for (const std::uint32_t r : table::recordsOfKey(rows, kTagDispo, Value(key))) {
        rows.goTo(r);
        rows.deleteRecord();
    }
    rows.commit();
    rows.unlock();
    panel.erase(std::remove(panel.begin(), panel.end(), code), panel.end());
    ui::Msg(kTitle, "Disposizione " + code + " cancellata.", "K", "I");
}

void readOnlyCode(get::GetList& list, Value& code) {
    ui::labelTo(1, 12, "Disposizione");
    get::addGetAtCursor(list, get::varOf(code), "cDispo");
    ui::GetSet("false", list, {}, false);
}

// The result screen of an explosion and its loop; true when the rows were
// written.
bool resultScreen(const std::string& code, const Explosion& e, std::vector<std::string>& panel) {
    ui::Puli("UP_DN_NEW");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    Value shown(code);
    readOnlyCode(list, shown);
    // The read starts on a field of no width beside the code, where the keys
    // of the screen (confirm, F9, Esc) reach it; the memo, a read-only text
    // that takes every key but Esc for itself, comes after it, to be scrolled.
    list.push_back(get::placeholderGet(1, 19, "cTasti"));
    ui::GetMemo(list, 4, 2, f.MaxRow() - 4, f.MaxCol() - 2, e.memo, "N");
    ui::PBUTT("exit");
    ui::PBUTT("stampa");
    if (e.error)
        ui::Msg(kTitle,
                "La disposizione " + code + " contiene uno o piu' errori;" + "e pertanto non puo' essere importata.;;" +
                    "Verificare nel report gli errori e correggerli prima di;" +
                    "una nuova importazione della stessa disposizione.",
                "K", "!");
    else
        ui::PBUTT("ok");
    for (;;) {
        int key;
        {
            const event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (isEsc(key)) return false;
        if (key == event::K_F9) {
            print("pack_ext_dispo_st", 1, 1, 1, 1, 1);
            continue;
        }
        if (!isConfirm(key)) continue;
        if (e.error) {
            ui::Msg(kTitle, "Disposizione non importabile causa errori.", "K", "X");
            continue;
        }
        if (ui::Msg(kTitle, "Confermi inserimento Disposizione?", "KA", "?") != "K") continue;
        const Insertion done = insertDisposition(code, e.items);
        if (done.holder) {
            ui::Msg(kTitle, heldText(*done.holder), "K", "X");
            return false;
        }
        if (!done.failure.empty()) ui::Msg(kTitle, done.failure, "K", "X");
        if (!done.written) continue;
        panel.push_back(code);
        return true;
    }
}

std::string lineOf(const documents::IntentLines& lines, const char* name) {
    for (const auto& [n, v] : lines)
        if (n == name) return v;
    return {};
}

// An insertion's rows after a cut, under the rows' file lock: of the
// records appended since it began (its intent's RIGHE), the blank one an
// append cut short left goes, and the rows of its list and disposition go
// too unless all of them (VOCI) are there. True when they stay (the
// insertion was whole).
bool settleRows(table::WorkArea& t, const documents::IntentLines& lines, bool keepWhole) {
    const std::string stag = lineOf(lines, "STAG"), num = lineOf(lines, "MOV_NUM"), disp = lineOf(lines, "DISP");
    const auto before = static_cast<std::uint32_t>(base::Val(lineOf(lines, "RIGHE")));
    const auto is = [&t](const char* f, const std::string& v) { return base::Trim(fieldText(t, f)) == base::Trim(v); };
    std::vector<std::uint32_t> ours, blanks;
    for (std::uint32_t rec = before + 1; rec <= t.recCount(); ++rec) {
        t.goTo(rec);
        if (t.deleted()) continue;
        if (is("STAG", stag) && is("MOV_NUM", num) && is("DISP", disp)) ours.push_back(rec);
        else if (is("STAG", "") && is("MOV_NUM", "")) blanks.push_back(rec);
    }
    const bool whole = keepWhole && !ours.empty() && ours.size() == static_cast<std::size_t>(base::Val(lineOf(lines, "VOCI")));
    if (!whole) blanks.insert(blanks.end(), ours.begin(), ours.end());
    for (const std::uint32_t rec : blanks) {
        t.goTo(rec);
        t.deleteRecord();
    }
    t.commit();
    return whole;
}

// The recovery of an insertion cut short (a kill, a crash of the program): its rows are
// taken back, so the disposition can be inserted again whole, or kept when
// every one was written. A power cut can leave what the README's "What a
// kill or a power cut can leave" says. False (the record stays for a later
// run) while the rows' file lock is held elsewhere or the rows cannot be
// written.
bool takeBackInsertion(const documents::IntentLines& lines, const std::string&, bool tell) {
    table::KeepArea keep;
    if (!ui::GSelect(kRows)) return false;
    table::WorkArea& t = *table::current();
    keep.position(t);
    const bool held = t.fileLocked();
    if (!held && !t.flock()) return false;
    bool ok = true, whole = false;
    try {
        whole = settleRows(t, lines, true);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!held) t.unlock();
    if (tell && ok)
        ui::Msg("Ripristino",
                "L'inserimento della disposizione " + base::Alltrim(lineOf(lines, "DISP")) + " nel packing list " +
                    lineOf(lines, "STAG") + "-" + lineOf(lines, "MOV_NUM") + ";era stato interrotto: " +
                    (whole ? "le sue righe erano tutte scritte e restano." : "le sue righe sono state tolte."),
                "K", "!");
    return ok;
}

// The rows of `items` appended to the list, under the rows' file lock and
// the disposition lock; all or nothing: recorded before the first append,
// taken back when an append or a write fails. The failure's text, "" when
// every row was written.
std::string appendRows(table::WorkArea& rows, const std::string& stag, const std::string& num, const std::string& disp,
                       const std::vector<ItemEntry>& items) {
    const documents::IntentLines lines{
        {"STAG", stag},
        {"MOV_NUM", num},
        {"DISP", disp},
        {"RIGHE", std::to_string(rows.recCount())},
        {"VOCI", std::to_string(items.size())}};
    const std::string refused = "La disposizione " + base::Alltrim(disp) + " non e' stata inserita:;";
    documents::SaveIntent intent;
    if (!intent.begin(kInsertProgram, lines)) return refused + "impossibile scrivere nella cartella dei dati.";
    try {
        for (const ItemEntry& i : items) {
            if (!rows.appendBlank()) throw std::runtime_error("append");
            rows.fieldPut("STAG", Value(stag));
            rows.fieldPut("MOV_NUM", Value(num));
            rows.fieldPut("DISP", Value(disp));
            rows.fieldPut("COLLO", Value(0));
            rows.fieldPut("T_COD", Value(i.kind));
            rows.fieldPut("COD", Value(i.code));
            rows.fieldPut("DESCRIZ", Value(base::Left(i.descr, 30)));
            rows.fieldPut("QTA_CALC", Value(i.qty));
            rows.fieldPut("UM", Value(i.unit));
            rows.fieldPut("CONTROVEN", Value(i.category));
            rows.fieldPut("PESO_UN", Value(i.weight));
            rows.fieldPut("COSTO_UN", Value(i.cost));
            rows.fieldPut("PREZZO_UN", Value(i.price));
            rows.commit();
        }
    } catch (const std::exception&) {
        try {
            settleRows(rows, lines, false);
        } catch (const std::exception&) {
            intent.keep();  // taken back by the next start
            return refused + "scrittura delle righe non riuscita.;;Le righe gia' scritte saranno tolte;al prossimo avvio.";
        }
        intent.end();
        return refused + "scrittura delle righe non riuscita.;;Nessuna riga e' stata scritta.";
    }
    intent.end();
    return {};
}

} // namespace

void registerInsertionRecovery() {
    documents::registerIntentRecovery(kInsertProgram,
                                      {shell::textLine("STAG", 3).needed(), shell::textLine("MOV_NUM").needed(), shell::textLine("DISP"),
                                       shell::recordLine("RIGHE").needed(), shell::recordLine("VOCI")},
                                      takeBackInsertion);
}

const std::string& shownMemo() { return memo_; }

std::string dispositionCode(const std::string& typed) { return base::Padl(base::Alltrim(typed), 4); }

Insertion insertDisposition(const std::string& disp, const std::vector<ItemEntry>& items) {
    Insertion out;
    const std::string stag = haberdashery::season(), num = listNumber();
    // One another workstation left half-way since the dialog opened goes
    // first: its rows would make the disposition look taken.
    documents::recoverInterruptedSaves(kInsertProgram);
    table::WorkArea& rows = rowTable();
    if (!ui::NetFunz("FLOCK")) return out;
    // And one left since, under the lock, before the rows are read again.
    shell::lookAgainAfterLocks(kInsertProgram);
    table::select(rows.number());
    ui::GForm(std::nullopt, 6, 30, std::string_view("C"));
    window::Form& f = *ui::currentForm();
    ui::Ubarra(0, 0, f.MaxRow(), f.MaxCol(), true);
    ui::GSay(2, 15, Value(std::string("...Inserimento righe...")), {.justy = 0, .sfont = std::string(kConsole)});
    {
        // Another workstation may have taken the disposition since the
        // prompt looked: decided again here, where no other list can take it.
        const DispositionLock lock(rows);
        out.holder = listHolding(stag, disp, num);
        if (!out.holder) {
            out.failure = appendRows(rows, stag, num, disp, items);
            out.written = out.failure.empty();
        }
    }
    rows.unlock();
    ui::GForm();
    table::select(rows.number());
    return out;
}

bool Pack_ext_dispo() {
    macro::RunningProgram program("Pack_ext_dispo");
    const int order = table::current() ? table::current()->order() : kTagCode;
    // An insertion left half-way goes before the list's dispositions are
    // shown: its rows would make its disposition look inserted.
    documents::recoverInterruptedSaves(kInsertProgram);
    ui::GForm(std::string_view("Ins. Disposizioni PackList n. " + listNumber()), 36, 68, std::string_view("C"));
    for (const char* alias : {"Q_ARTICO", "KS_COMP", "KS_CAT_C", "KS_MOD", "KS_MOD_R", "KS_TES", "KS_TAB_C"}) {
        if (!ui::GSelect(alias)) continue;
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    table::WorkArea& rows = rowTable();
    rows.setOrder(kTagDispo);
    rows.goTop();
    std::vector<std::string> panel = heldDispositions();
    const int memoWidth = ui::currentForm()->MaxCol() - 6;
    memo_.clear();
    for (;;) {
        ui::Puli("UP_DN");
        drawPanel(panel);
        get::GetList list;
        Value typed(std::string(4, ' '));
        ui::labelTo(1, 12, "Disposizione");
        get::addGetAtCursor(list, get::varOf(typed), "cDispo", "@K");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        if (isEsc(ui::GRead(list, 0))) break;
        const std::string code = dispositionCode(typed.isText() ? typed.text() : std::string());
        table::WorkArea& r = rowTable();
        r.setOrder(kTagDispEvase);
        r.goTop();
        if (base::Trim(code).empty()) continue;
        if (r.seekIn(kTagDispEvase, Value(haberdashery::season() + code), false)) {
            const std::string holder = fieldText(r, "MOV_NUM");
            if (holder != listNumber()) {
                ui::Msg(kTitle, heldText(holder), "K", "X");
            } else if (ui::Msg(kTitle, "Disposizione gia' inserita in QUESTO Packing List.; Vuoi cancellarla?", "SN",
                               "!", 2) == "S") {
                removeDisposition(code, panel);
            }
            continue;
        }
        const std::optional<Explosion> e = explode(code, listPlant(), memoWidth);
        if (!e) {
            ui::Msg(kTitle, "Non esistono rilasci per la disposizione n. " + code, "K", "X");
            continue;
        }
        memo_ = e->memo;
        resultScreen(code, *e, panel);
    }
    ui::GForm();
    memo_.clear();
    table::WorkArea& r = rowTable();
    r.setOrder(order);
    r.goTop();
    return true;
}

} // namespace kesmo::packing
