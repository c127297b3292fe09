// The movement entry screen: the key form (year and number), the movement
// form over the locked row of Q_MOVMAG, and what follows each read (save,
// delete, stock recomputation, continuous entry).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "masters/article.hpp"
#include "masters/company.hpp"
#include "masters/field_checks.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/log_add.hpp"
#include "shell/intent_record.hpp"
#include "stock/change_record.hpp"
#include "stock/entry.hpp"
#include "stock/entry_components.hpp"
#include "stock/movement.hpp"
#include "stock/report.hpp"
#include "stock/ricagia.hpp"
#include "stock/stock_settings.hpp"
#include "ui/field_domains.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "shell/look_again.hpp"

namespace stock {
namespace {

using base::Value;

constexpr const char* kTitle = " - Movimenti di magazzino";
constexpr const char* kBoxTitle = "Movimenti di Magazzino";
constexpr int kLabelEnd = 23;

// The fields copied into the next movement of a continuous entry.
const std::vector<std::string> kCarried = {"ANNOMAG", "NUM_MAG", "NMAG",    "DAT_MAG", "TIPO",    "CODICE",
                                           "COD_VEN", "CAUSALE", "NUM_BOL", "NUMDOCF", "STAG",    "QUANTIT"};

std::string textOf(const Value* v) { return v && v->isText() ? v->text() : std::string(); }
std::string textVar(const char* name) { return textOf(macro::findVariable(name)); }
bool logicalVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isLogical() && v->logical();
}
double numberField(const table::WorkArea& w, const char* name) {
    const Value v = w.fieldGet(name);
    return v.isNumber() ? v.number() : 0;
}
std::string textField(const table::WorkArea& w, const char* name) {
    const Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}

table::WorkArea& movements() {
    ui::GSelect("Q_MOVMAG");
    return *table::current();
}

void label(int row, double endCol, const std::string& text) { ui::labelTo(row, endCol, text); }


get::Get& recordField(get::GetList& list, int row, int col, const char* field, std::string picture) {
    return get::addGet(list, row, col, get::fieldVar("Q_MOVMAG", field), field, std::move(picture));
}


get::GetPtr fieldNamed(const std::string& name) {
    for (const get::GetPtr& g : ui::Getlist())
        if (g && get::GetVarName(*g) == name) return g;
    return nullptr;
}

// The company's price decimals in the price picture of the form.
std::string pricePicture(int ndecim) {
    const int d = std::clamp(ndecim, 0, 4);
    return "@K 999999999." + std::string(static_cast<std::size_t>(d), '9');
}

// What a screen of the movement entry keeps between the cycles of one call.
struct Entry {
    std::string nmag;            // warehouse of new movements
    bool fixedWarehouse = false; // called with a warehouse argument
    int ndecim = 0;
    Components* components = nullptr;

    bool lEdit = false, lNew = false;   // a movement is (to be) open; a new one
    bool continued = false;             // the next new movement is carried over
    bool keepTyped = false;             // the key form shows the typed key again
    std::vector<Value> aOldCampi;
    std::string cLog;
    Value xSilent{std::string(" ")};
    window::Mle* oLog = nullptr;
    // The record of the open movement's entry: from before its first write
    // (the append of a new one) until its articles are summed.
    std::unique_ptr<ChangeRecord> record;
    ChangeLines lines;
};

// Writes the record of the movement about to be opened; false (the user was
// told) when the data folder takes no record.
bool beginRecord(Entry& e, ChangeLines lines) {
    e.lines = std::move(lines);
    e.record = recordChange(kMovementRecord, e.lines);
    if (e.record) return true;
    ui::Msg(kBoxTitle,
            "Movimento non aperto: impossibile scrivere nella cartella dei dati.;Nessun movimento e' stato "
            "modificato.",
            "K", "X");
    return false;
}

void addLine(Entry& e, std::string name, std::string value) {
    if (!e.record) return;
    e.lines.emplace_back(std::move(name), std::move(value));
    e.record->lines(e.lines);
}

void endRecord(Entry& e, bool done) {
    if (!e.record) return;
    if (done) e.record->end();
    else e.record->keep();
    e.record.reset();
}

bool yearValid(get::Get& g) {
    const Value v = g.varGet();
    return base::Val(v.isText() ? v.text() : std::string()) >= 1992;
}
bool numberValid(get::Get& g) {
    ui::riempi();
    const Value v = g.varGet();
    return base::Val(v.isText() ? v.text() : std::string()) > 0;
}

// The key form; the key that ended its read.
int keyForm(Entry& e) {
    table::WorkArea& w = movements();
    w.setOrder(kMovByNumber);
    const std::string year = base::StrZero(sysData().year(), 4);
    const NextNumber next = nextMovementNumber(year);
    const std::string proposal = next.num_mag.empty() ? std::string(6, ' ') : next.num_mag;
    macro::assignVariable("newNum", year + proposal);
    if (!e.keepTyped) {
        macro::assignVariable("annomag", year);
        macro::assignVariable("num_mag", proposal);
    }
    e.keepTyped = false;
    macro::assignVariable("continuo", std::string(" "));
    e.xSilent = Value(std::string(" "));

    ui::Puli("UP_DN");
    label(1, kLabelEnd, "Anno, Num. registrazione");
    get::GetList list;
    get::addGetAtCursor(list, get::varByName("annomag"), "m->annomag", "@K 9999");
    ui::cursorPastLast(list);
    ui::GetSet("...", list, yearValid);
    window::Form* f = ui::currentForm();
    get::addGet(list, f->cursorRow(), f->cursorCol() + 2, get::varByName("num_mag"), "m->num_mag", "@K 999999",
                numberValid);
    for (const char* b : {"ok", "exit", "match"}) ui::PBUTT(b);
    ui::Getframe(list);
    const int key = ui::GRead(list, 0);
    return key == event::E_CLOSE ? event::K_ESC : key;
}

void carryInto(Entry& e, table::WorkArea& w) {
    for (std::size_t i = 0; i < kCarried.size() && i < e.aOldCampi.size(); ++i)
        w.fieldPut(kCarried[i], e.aOldCampi[i]);
    w.fieldPut("QUANTIT", numberField(w, "QUANTIT") > 0 ? 1.0 : -1.0);
}

// A change of movement `key` another workstation left half-way, finished or
// taken back under this one's lock of it; the movement read again. False
// when the recovery took the movement away (the user is told).
bool lookedAgain(table::WorkArea& w, const std::string& key) {
    const std::uint32_t rec = w.recNo();
    const std::string whole = base::Padr(key, 10);
    if (shell::lookAgainAfterLocks(kMovementRecord, [&](const shell::IntentLines& l) {
            return base::Padr(shell::lineOf(l, "MOVIMENTO"), 10) == whole;
        }) == 0)
        return true;
    table::select(w.alias());
    w.goTo(rec);
    if (!w.deleted()) return true;
    w.unlock(rec);
    ui::Msg(kBoxTitle, "Il movimento " + base::Trim(key) + " non c'e' piu'.", "K", "!");
    return false;
}

// Opens the movement of annomag + num_mag: appends and numbers a new one, or
// locks an existing one. False when it could not be opened (the user was told).
bool openMovement(Entry& e) {
    table::WorkArea& w = movements();
    const std::string year = textVar("annomag");
    if (e.lNew) {
        if (base::Trim(textVar("num_mag")).empty()) return false;
        // A read-only user opens existing movements only.
        if (ui::sysLiv() >= 3) {
            ui::Msg("PR51", "Inserimento nuova voce:;Privilegi insufficienti.", "K", "X");
            return false;
        }
        if (!beginRecord(e, {{"NUOVO", "S"}})) return false;
        std::string drawn;
        const bool appended = appendNumberedMovement(year, &drawn, [&e, &year](std::uint32_t rec, const std::string& n) {
            e.lines.emplace_back("MOVIMENTO", base::Padr(year, 4) + n);
            addLine(e, "RECORD", std::to_string(rec));
        });
        if (!appended) {
            endRecord(e, true);
            return false;
        }
        macro::assignVariable("num_mag", drawn);
        if (e.continued) {
            if (e.aOldCampi.size() > 1) e.aOldCampi[1] = Value(drawn);
            carryInto(e, w);
        } else {
            w.fieldPut("NMAG", e.nmag);
            w.fieldPut("DAT_MAG", sysData());
            w.fieldPut("STAG", textVar("sys_stag"));
            w.fieldPut("QUANTIT", 1.0);
            e.cLog.clear();
        }
    } else if (!ui::NetFunz("RLOCK")) {
        ui::Msg(kBoxTitle,
                "Il movimento " + year + "/" + textVar("num_mag") +
                    " e' in uso presso un'altra postazione.;Riprovare piu' avanti.",
                "K", "!");
        return false;
    } else if (ui::sysLiv() < 3 && !lookedAgain(w, year + textVar("num_mag"))) {
        return false;
    } else if (ui::sysLiv() < 3 &&
               !beginRecord(e, {{"NUOVO", "N"},
                                {"MOVIMENTO", textField(w, "ANNOMAG") + textField(w, "NUM_MAG")},
                                {"RECORD", std::to_string(w.recNo())},
                                {"ARTICOLO", textField(w, "COD_ART")},
                                {"PRIMA", std::string(w.record().bytes())}})) {
        w.unlock();
        return false;
    }
    shell::LogAdd(std::string(e.lNew ? "Nuovo " : "Edit  ") + "movim. Magazz: " + year + textVar("num_mag"));
    return true;
}

// F4 in the movement form: the shared lookup switch of the document forms
// (the article finder in the article field, the party finder in the party
// code field); the party's kind chosen there goes into the movement too.
Value finder() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return Value(true);
    const std::string name = get::GetVarName(*g);
    const bool party = name.find("COD_ART") == std::string::npos && name.find("CODICE") != std::string::npos;
    if (party) macro::assignVariable("tipo", movements().fieldGet("TIPO"));
    if (macro::functionExists("prcomm_F4CliArt")) macro::callFunction("prcomm_F4CliArt");
    if (party) {
        const std::string tipo = textVar("tipo");
        table::WorkArea& m = movements();
        if (!tipo.empty() && tipo != textField(m, "TIPO")) {
            m.fieldPut("TIPO", tipo);
            redisplayRead();
        }
    }
    return Value(true);
}

// The right-hand panel of a new movement: log memo and the two check boxes.
void newMovementPanel(Entry& e, get::GetList& list, window::Form& f) {
    const int C = f.MaxCol(), R = f.MaxRow();
    ui::GSay(4, C - 20, Value(std::string("Log Inserimenti")), {.justy = 0});
    e.oLog = ui::GetMemo(list, 6, C - 38, R - 7, C - 3, e.cLog, "N");
    window::Mle* memo = e.oLog;
    list.back()->preBlock = [memo](get::Get&) { return Pr51_log(memo, true); };
    label(26, C - 4, "Nascondi Messaggi Calcolo Giacenza");
    get::addGetAtCursor(list, get::varOf(e.xSilent), "xSilent", "!");
    ui::GetSet("check", list);
    label(27, C - 4, "Continua con un nuovo inserimento");
    get::addGetAtCursor(list, get::varByName("continuo"), "m->continuo", "!");
    ui::GetSet("check", list);
}

// The movement form over the open (locked) row; the key that ended its read.
int movementForm(Entry& e) {
    table::WorkArea& w = movements();
    const bool view = ui::sysLiv() >= 3;
    window::Form& f = *ui::currentForm();
    const int C = f.MaxCol();
    macro::assignVariable("old_art", textField(w, "COD_ART"));

    ui::Puli(std::string("UP_DN") + (e.lNew ? "NEW" : "EDIT"));
    get::GetList list;
    label(1, kLabelEnd, "Anno, Num. registrazione");
    recordField(list, 1, kLabelEnd + 1, "ANNOMAG", "");
    ui::GetSet("false", list, {}, false);
    recordField(list, 1, ui::endOfLast(list) + 4, "NUM_MAG", "");
    ui::GetSet("false", list, {}, false);

    label(5, kLabelEnd, "Numero Magazzino");
    recordField(list, 5, kLabelEnd + 1, "NMAG", "@K 99");
    ui::cursorPastLast(list);
    if (e.fixedWarehouse) {
        ui::GetSet("false", list, {}, false);
    } else {
        ui::GetSet("...", list);
        ui::Descriz(list, "DES_MAG", 30, false, true);
        masters::tellWhenNotOnFile(*list.back(), "Numero Magazzino", "MAGAZZ");
    }

    label(7, kLabelEnd, "Data Movimento");
    recordField(list, 7, kLabelEnd + 1, "DAT_MAG", "");
    ui::cursorPastLast(list);
    ui::GetSet("date", list);

    label(9, kLabelEnd, "Cliente / Fornitore");
    recordField(list, 9, kLabelEnd + 1, "TIPO", "!");
    recordField(list, 9, ui::endOfLast(list) + 2, "CODICE", "@K!");
    ui::cursorPastLast(list);
    ui::GetSet("...", list);
    window::StaticText* party = ui::Descriz(list, "RAG_SOC", 35);
    list.back()->postBlock = [party](get::Get&) { return pr51_cli(party); };
    pr51_cli(party);

    label(11, kLabelEnd, "Causale Magazzino");
    recordField(list, 11, kLabelEnd + 1, "COD_VEN", "@K!");
    ui::cursorPastLast(list);
    ui::GetSet("...", list, [](get::Get& g) {
        // Checked while another field has the focus (every field at a save):
        // the causal on file, the quantity's sign left alone.
        if (get::GETACTIVE().get() != &g) {
            const Value v = g.varGet();
            const std::string code = textOf(&v);
            return base::Trim(code).empty() || masters::onFile("Q_CAUVEN", code);
        }
        return pr51_valcau();
    });
    masters::tellWhenNotOnFile(*list.back(), "Causale Magazzino", "Q_CAUVEN");
    recordField(list, 11, f.cursorCol() + 2, "CAUSALE", "@K!");

    label(13, kLabelEnd, "Numero Documento");
    recordField(list, 13, kLabelEnd + 1, "NUM_BOL", "");
    label(13, 51, "Numero Doc.Fornitore");
    recordField(list, 13, 52, "NUMDOCF", "");

    if (e.components) e.components->addFields(list, 16, kLabelEnd);

    label(18, kLabelEnd, "Articolo");
    const Value code = w.fieldGet("COD_ART");
    recordField(list, 18, kLabelEnd + 1, "COD_ART", "@K!");
    ui::cursorPastLast(list);
    ui::GetSet("...", list);
    window::StaticText* article = ui::Descriz(list, "DESCRIZ", 27);
    movements().fieldPut("COD_ART", code);
    list.back()->postBlock = [article](get::Get&) { return pr51_Art(article, true); };
    pr51_Art(article, e.lNew);

    label(20, kLabelEnd, "Quantita'");
    recordField(list, 20, kLabelEnd + 1, "QUANTIT", "@K 99999999.999");
    label(22, kLabelEnd, "Prezzo/Costo");
    recordField(list, 22, kLabelEnd + 1, "PREZZO", pricePicture(e.ndecim));
    label(24, kLabelEnd, "Sconti");
    recordField(list, 24, kLabelEnd + 1, "SCONTO", "@K 999.99");
    list.back()->postBlock = masters::percentCheck();
    label(24, ui::endOfLast(list) + 3, "+");
    recordField(list, 24, ui::endOfLast(list) + 4, "SCONTO1", "@K 999.99");
    list.back()->postBlock = masters::percentCheck();
    label(24, ui::endOfLast(list) + 3, "+");
    recordField(list, 24, ui::endOfLast(list) + 4, "SCONTO2", "@K 999.99");
    list.back()->postBlock = masters::percentCheck();

    if (e.lNew) newMovementPanel(e, list, f);

    ui::Ubarra(15, 1, 15, C - 40);
    ui::Ubarra(4, C - 40, f.MaxRow() - 3, C - 40);

    ui::PBUTT("exit");
    ui::PBUTT("match");
    if (!view) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    ui::checkDomains(list, "Q_MOVMAG");
    ui::Getframe(list);
    if (textVar("continuo") == "X") {
        const int skip = e.fixedWarehouse ? 7 : 8;
        for (int i = 0; i < skip; ++i) event::PostAppEvent(event::K_TAB);
    }
    int key;
    {
        event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) { return finder(); });
        key = ui::GRead(list, view ? -1 : 1);
    }
    return key == event::E_CLOSE ? event::K_ESC : key;
}

// What follows the movement read: save, delete and the recomputations, the
// locks released, and the continuous entry.
void afterRead(Entry& e, int key) {
    table::WorkArea& w = movements();
    if (ui::sysLiv() >= 3) {
        // Only viewed: whatever ended the read, nothing is stored or deleted.
        w.setOrder(kMovByNumber);
        w.goTop();
        w.unlock();
        e.continued = false;
        e.lEdit = e.lNew = false;
        return;
    }
    if (e.components) e.components->ensureArticle();
    const std::string art = textField(w, "COD_ART");
    macro::assignVariable("tiporeg", std::string("A"));
    macro::assignVariable("cod_art", art);
    macro::assignVariable("log_mov", base::Padr(art, 20) + " " + base::Transform(w.fieldGet("QUANTIT"), "@K 99999999.999"));
    const std::string number = textField(w, "ANNOMAG") + textField(w, "NUM_MAG");
    const bool saved = key == event::K_PGDN;

    // Each recomputation runs once the movement is stored and its lock gone,
    // so no workstation waits on the movement while a warning box is open.
    std::vector<std::pair<std::string, bool>> recompute;
    if (saved) {
        if (e.lNew && textVar("continuo") == "X") {
            e.aOldCampi.clear();
            for (const std::string& name : kCarried) e.aOldCampi.push_back(w.fieldGet(name));
            e.aOldCampi[1] = Value(base::StrZero(base::Val(textField(w, "NUM_MAG")) + 1, 6));
        }
        recompute.emplace_back(art, e.xSilent.text() != "X");
        const std::string old = textVar("old_art");
        if (!e.lNew && art != old) recompute.emplace_back(old, false);
    } else if (key == event::K_PGUP || (key == event::K_ESC && e.lNew)) {
        shell::LogAdd("Cancellazione Movimento n. " + number);
        w.deleteRecord();
        w.skip(1);
        if (w.eof()) w.goBottom();
        recompute.emplace_back(art, false);
    } else if (key != event::K_ESC) {
        ui::Msg("", "OTHERWISE");
    }
    // What the save stores over the row as it was opened: a take-back puts
    // the old row back only over this one (or the old one itself).
    if (saved && !e.lNew) addLine(e, "DOPO", std::string(w.record().bytes()));
    w.setOrder(kMovByNumber);
    w.goTop();
    // Stored (the move wrote it), still held: from here the next start sums
    // a new movement's articles instead of taking it back.
    if (saved) addLine(e, "SALVATO", "S");
    w.unlock();
    bool summed = true;
    for (const auto& [code, alert] : recompute) {
        macro::assignVariable("cod_art", code);
        // The movement stands; the figures of an article held elsewhere wait
        // for the next start, and the user is told so.
        if (Ricagia("A", code, alert)) continue;
        summed = false;
        ui::Msg(kBoxTitle,
                "La giacenza dell'articolo " + base::Trim(code) + " non e' stata ricalcolata:;l'articolo e' "
                "occupato da un'altra postazione.;" + kSummedAtNextStart,
                "K", "X");
    }
    endRecord(e, summed);
    table::WorkArea& m = movements();
    m.setOrder(kMovByNumber);
    m.goTop();

    if (saved && e.lNew && textVar("continuo") == "X") {
        e.cLog = textVar("log_mov") + "\r\n" + e.cLog;
        e.continued = true;
        e.lEdit = e.lNew = true;
        return;
    }
    e.continued = false;
    e.lEdit = e.lNew = false;
}

} // namespace

bool finishMovementEntry(const ChangeLines& lines, bool tell) {
    table::KeepArea keep;
    std::string before, after;
    // Each movement's key and record number; a change of more than one
    // movement (an article and its bill's components) names each in turn.
    std::vector<std::pair<std::string, std::uint32_t>> moved;
    std::vector<std::string> articles;
    bool isNew = false, saved = false;
    for (const auto& [name, value] : lines) {
        if (name == "MOVIMENTO") moved.emplace_back(value, 0);
        else if (name == "RECORD" && !moved.empty()) moved.back().second = static_cast<std::uint32_t>(base::Val(value));
        else if (name == "NUOVO") isNew = value == "S";
        else if (name == "SALVATO") saved = value == "S";
        else if (name == "PRIMA") before = value;
        else if (name == "DOPO") after = value;
        else if (name == "ARTICOLO" && !base::Trim(value).empty()) articles.push_back(value);
    }
    // No record number: the append was cut before its number, and the blank
    // row it may have left is swept at the start.
    std::erase_if(moved, [](const auto& m) { return m.second == 0; });
    if (moved.empty()) return true;
    if (!ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& m = *table::current();
    enum class Undone { None, Added, Edited } undone = Undone::None;
    shell::LaterChanges later;
    for (const auto& [key, rec] : moved) {
        m.goTo(rec);
        // Another key on the record: the number never reached it.
        if (m.eof() || textField(m, "ANNOMAG") + textField(m, "NUM_MAG") != key) continue;
        const std::string art = textField(m, "COD_ART");
        if (!base::Trim(art).empty() && std::find(articles.begin(), articles.end(), art) == articles.end())
            articles.push_back(art);
        // A new movement whose save was not reached goes.
        if (isNew && !saved && !m.deleted()) {
            if (!m.rlock(rec)) return false;
            m.deleteRecord();
            m.commit();
            m.unlock(rec);
            undone = Undone::Added;
        }
        // An edit whose save was not reached: the row as it was opened (its
        // delete mark, a deletion the user chose, stays as it is). Once the
        // save had stored its row, only over that row: one changed after it
        // (another workstation, another program) stays as it is.
        const std::string_view now = m.record().bytes();
        const auto same = [&](const std::string& a) {
            return a.size() == now.size() && a.compare(1, std::string::npos, now.substr(1)) == 0;
        };
        if (!isNew && !saved && before.size() == now.size() && !same(before) && !after.empty() && !same(after)) {
            later.add(m.alias(), rec);
            continue;
        }
        if (!isNew && !saved && before.size() == now.size() && !same(before)) {
            if (!m.rlock(rec)) return false;
            const table::RecordView old(m.layout(), before);
            for (int i = 1; i <= m.fieldCount(); ++i)
                if (m.field(i).type != 'M') m.fieldPut(i, old.get(i - 1));
            m.commit();
            m.unlock(rec);
            undone = Undone::Edited;
        }
    }
    for (const std::string& a : articles)
        if (!Ricagia("A", a, false)) return false;
    if (tell) {
        std::string numbers;
        for (const auto& [key, rec] : moved)
            numbers += (numbers.empty() ? "" : ", ") + key.substr(0, 4) + "/" +
                       (key.size() > 4 ? key.substr(4) : std::string());
        const bool one = moved.size() == 1;
        ui::Msg("Ripristino",
                (one ? "Movimento di magazzino " : "Movimenti di magazzino ") + numbers +
                    (undone == Undone::Added    ? (one ? ";non salvato: annullato dopo un'interruzione."
                                                       : ";non salvati: annullati dopo un'interruzione.")
                     : undone == Undone::Edited ? ";modifica non salvata: annullata dopo un'interruzione."
                                                : ";giacenza ricalcolata dopo un'interruzione.") +
                    later.told(),
                "K", "!");
    }
    return true;
}

void redisplayRead() {
    for (const get::GetPtr& g : ui::Getlist()) {
        if (!g) continue;
        if (g->hasFocus()) g->display();
        else g->updateBuffer();
    }
}

bool pr51(std::optional<std::string> warehouse) {
    macro::RunningProgram running("pr51");
    macro::PrivateScope scope;
    for (const char* name : {"annomag", "num_mag", "newNum", "nmag", "continuo", "tiporeg", "cod_art", "old_art",
                             "log_mov", "tipo"})
        scope.declare(name, std::string());
    scope.declare("isMercKesmo", false);

    if (ui::GSelect("Q_ARTICO")) table::current()->setOrder(1);
    const masters::Company company = masters::company();
    Entry e;
    e.fixedWarehouse = warehouse.has_value();
    e.nmag = base::Padr(warehouse.value_or(company.nmag), 2);
    e.ndecim = company.ndecim;
    scope.declare("nmag", e.nmag);
    std::optional<Components> components;
    if (warehouse && *warehouse == "02") {
        components.emplace(scope);
        e.components = &*components;
        scope.declare("isMercKesmo", true);
    }
    table::WorkArea& w = movements();
    w.setOrder(kMovByNumber);
    w.goTop();

    ui::GForm(ui::seasonTitle(kTitle), 32, 114, "L");
    for (;;) {
        if (!e.lEdit) {
            const int key = keyForm(e);
            if (key == event::K_ESC) break;
            if (key != event::K_PGDN) continue;
            const std::string typed = textVar("annomag") + textVar("num_mag");
            const bool found = ui::GSeek(Value(typed), false, kMovByNumber);
            e.lNew = !found || typed == textVar("newNum");
            e.lEdit = true;
        }
        if (!openMovement(e)) {
            e.keepTyped = !e.continued;
            e.lEdit = e.lNew = e.continued = false;
            continue;
        }
        const int key = movementForm(e);
        afterRead(e, key);
    }
    ui::GForm();
    return true;
}

bool pr51_cli(window::StaticText* oDescriz) {
    table::KeepArea keep;
    table::WorkArea* m = table::area("Q_MOVMAG");
    std::string name;
    bool found = false;
    const std::string tipo = m ? textField(*m, "TIPO") : std::string(), code = m ? textField(*m, "CODICE") : std::string();
    if (m && ui::GSelect("Q_CLIENT")) {
        found = ui::GSeek(Value(tipo + code), false, 1);
        if (found) name = textField(*table::current(), "RAG_SOC");
    }
    if (oDescriz) {
        oDescriz->setCaption(name);
        oDescriz->show();
    }
    // Any code of a customer or supplier stands; without the kind a code that
    // names no party would be stored as nobody's. Going back to the kind is
    // let through: the code is checked again on the way forward.
    const get::GetPtr g = get::GETACTIVE();
    if (found || !g || g->exitState == get::GE_NOEXIT || !base::Trim(tipo).empty() || base::Trim(code).empty())
        return true;
    const get::ReadStatus& rs = get::readStatus();
    if (g->exitState == get::GE_UP || g->exitState == get::GE_TOP ||
        (g->exitState == get::GE_JUMP && rs.nextPos < rs.thisPos))
        return true;
    ui::Msg("Cliente / Fornitore",
            "Codice " + base::Trim(code) + " senza tipo:;indicare prima C (cliente) o F (fornitore).", "K", "!");
    return false;
}

bool pr51_valcau() {
    const get::GetPtr g = get::GETACTIVE();
    const get::GetPtr causale = fieldNamed("CAUSALE"), quantit = fieldNamed("QUANTIT");
    const bool result = ui::PostMatch(nullptr, true);
    std::string movNeg;
    if (table::WorkArea* c = table::area("Q_CAUVEN"); c && !c->eof()) movNeg = textField(*c, "MOV_NEG");
    table::WorkArea& w = movements();
    if (!result || !g || !ui::fieldChanged(*g)) return result;
    if (causale && base::Trim(textField(w, "CAUSALE")).empty()) {
        std::string des;
        if (table::WorkArea* c = table::area("Q_CAUVEN"); c && !c->eof()) des = textField(*c, "DES_VEN");
        w.fieldPut("CAUSALE", des);
        causale->updateBuffer();
        causale->display();
        event::ClearTypeahead();
        event::PostAppEvent(event::K_TAB);
    }
    w.fieldPut("QUANTIT", quantityForCausal(numberField(w, "QUANTIT"), movNeg));
    if (quantit) {
        quantit->updateBuffer();
        quantit->display();
    }
    return result;
}

bool pr51_Art(window::StaticText* oDescriz, bool defaults) {
    table::KeepArea keep;
    table::WorkArea& w = movements();
    const std::string code = textField(w, "COD_ART");
    const std::optional<masters::Article> a = masters::readArticle(code);
    if (oDescriz) {
        oDescriz->setCaption(a ? a->descriz : std::string());
        oDescriz->show();
    }
    const masters::Article art = a.value_or(masters::Article{});
    const int nd = std::clamp(masters::company().ndecim, 0, 4);
    if (window::Form* f = ui::currentForm()) {
        ui::Ubarra(26.5, 1, 28.9, f->MaxCol() - 41, true);
        label(27, kLabelEnd, "Dati Anagrafica:");
        ui::GSay(27, 24, Value("Prezzo: " + base::Str(art.prezzo, 14, nd)), {.clr = 2});
        ui::GSay(27, 44, Value("Costo: " + base::Str(art.costo, 14, nd)), {.clr = 2});
        ui::GSay(28, 24, Value("Giacenza:" + base::Str(art.giacenz, 13, 3)), {.clr = 2});
    }
    if (defaults) {
        table::WorkArea& m = movements();
        if (numberField(m, "PREZZO") == 0) m.fieldPut("PREZZO", art.costo);
        const double s[3] = {numberField(m, "SCONTO"), numberField(m, "SCONTO1"), numberField(m, "SCONTO2")};
        if (s[0] == 0 && s[1] == 0 && s[2] == 0) {
            m.fieldPut("SCONTO", art.sconto3);
            m.fieldPut("SCONTO1", art.sconto4);
            m.fieldPut("SCONTO2", art.sconto5);
        }
        const double d[3] = {numberField(m, "SCONTO"), numberField(m, "SCONTO1"), numberField(m, "SCONTO2")};
        if (numberField(m, "PREZZO") == 0 && (d[0] != 0 || d[1] != 0 || d[2] != 0)) {
            double v = art.prezzo;
            for (double x : d) v -= v * x / 100;
            m.fieldPut("PREZZO", v);
        }
    }
    const get::GetPtr g = get::GETACTIVE();
    if (g) redisplayRead();
    if (a || logicalVar("isMercKesmo")) return true;
    if (g && g->exitState != get::GE_NOEXIT) {
        if (base::Trim(code).empty())
            ui::Msg("Articolo", "Indicare il codice dell'articolo;(F4 o il pulsante accanto per cercarlo).", "K", "!");
        else
            masters::tellNotOnFile("Articolo", code, "Q_ARTICO");
    }
    return false;
}

bool Pr51_log(window::Mle* oLog, bool lSkip) {
    const int last = event::LastAppEvent().code;
    if (oLog) window::SetAppFocus(oLog);
    if (last == event::K_ENTER || last == event::K_DOWN)
        event::PostAppEvent(lSkip ? event::K_TAB : event::K_SH_TAB);
    else if (last == event::K_UP)
        event::PostAppEvent(event::K_SH_TAB);
    return true;
}

} // namespace stock
