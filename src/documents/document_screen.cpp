#include "documents/document_screen.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "documents/context.hpp"
#include "documents/document_rows.hpp"
#include "documents/numbering.hpp"
#include "documents/own_locks.hpp"
#include "documents/profile.hpp"
#include "documents/save_intent.hpp"
#include "documents/schedule.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "ui/field_domains.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

const std::string kNoSource(10, ' ');

// A field over one of the context's texts.
get::VarBlock textOf(std::string& s) {
    return {[&s] { return Value(s); }, [&s](const Value& v) { s = v.isText() ? v.text() : std::string(); }};
}

void pastLast(const get::GetList& list) {
    window::Form* f = ui::currentForm();
    if (!f || list.empty()) return;
    const get::Get& g = *list.back();
    f->setCursor(g.row(), g.col() + g.width());
}

void refresh(const get::GetList& list) {
    for (const get::GetPtr& g : list)
        if (g && !g->hasFocus()) g->updateBuffer();
}

int mapClose(int key) { return key == event::E_CLOSE ? event::K_ESC : key; }

// A kind's steps bound to their keys on `ctx` for the life of the result.
std::vector<std::unique_ptr<event::ScopedBinding>> bind(const std::vector<ScreenKind::Action>& actions,
                                                        DocumentContext& ctx) {
    std::vector<std::unique_ptr<event::ScopedBinding>> bound;
    for (const auto& [code, action] : actions) {
        const std::function<void(DocumentContext&)> step = action;
        bound.push_back(std::make_unique<event::ScopedBinding>(
            code, [&ctx, step](const Value&, const Value&, event::EventTarget*) {
                step(ctx);
                return Value(true);
            }));
    }
    return bound;
}

// One run of the screen: the state the Part keeps in locals.
class Screen {
public:
    Screen(const ScreenKind& kind, DocumentContext& ctx) : kind_(kind), p_(*kind.profile), ctx_(ctx) {}

    void run();

private:
    // The key form and the documents opened from it, until the screen is left.
    void loop();
    int keyForm();
    // The year, the number and the import source of the key form.
    void keyFields(get::GetList& list);
    bool open();
    // Whether header record `rec` holds the key of the document opened.
    bool keyedAt(std::uint32_t rec);
    bool reopen();
    void abandonOpening();
    // The edit form of the open document, read until the document is left.
    void edit();
    int editForm();
    // A new document kept while its header names no party: refused, the
    // form read again from the party's field.
    bool partyMissing(int key);
    // A document with settled due rows deleted or kept as a credit note:
    // refused (the clerk told which rows stand), the form read again.
    bool scheduleKept(int key);
    // `remove`: a kind's own edit form asked for the delete.
    void leave(int key, bool remove = false);
    // Deleted, or false when a lock was given up or a due row is settled
    // (`settled`, the clerk told; nothing removed); `summed` false when the
    // figures of an article of its movements were not summed again after it.
    bool deleteDocument(bool& summed, bool& settled);
    void shareKey();
    table::WorkArea& header() {
        ui::GSelect(p_.header);
        return *table::current();
    }

    const ScreenKind& kind_;
    const DocumentProfile& p_;
    DocumentContext& ctx_;
    macro::PrivateScope scope_;
    bool lEdit_ = false, lNew_ = false;
    bool keepTyped_ = false;     // the key form shows the key typed last (its number was taken meanwhile)
    std::string proposed_;       // the key the key form proposed
    bool lockTaken_ = false;     // this opening locked the header
    std::string startAt_;        // the field the edit form is read from next (empty: the first)
    bool reopened_ = false;      // the opening under way follows a document taken away
    std::uint32_t headerRec_ = 0;
    SaveIntent intent_;          // the open document's save, recorded until its postings are done
};

// The key and flags for what reads them by name: the print dialog, the
// dictionary's lookups and calls.
void Screen::shareKey() {
    macro::assignVariable("annofat", ctx_.annofat);
    macro::assignVariable("num_fat", ctx_.num_fat);
    if (kind_.yearName != "annofat") macro::assignVariable(kind_.yearName, ctx_.annofat);
    if (kind_.numberName != "num_fat") macro::assignVariable(kind_.numberName, ctx_.num_fat);
    macro::assignVariable("ord_op", ctx_.ord_op);
}

void Screen::run() {
    for (const char* name : {"annofat", "num_fat", "ord_op", "codice", "tipop"}) scope_.declare(name, std::string());
    for (const std::string& name : {kind_.yearName, kind_.numberName})
        if (name != "annofat" && name != "num_fat") scope_.declare(name, std::string());
    for (const std::string& name : kind_.privates) scope_.declare(name, std::string());
    scope_.declare("fbflg", ctx_.fbflg);
    scope_.declare("sfflg", ctx_.sfflg);
    ctx_.company = loadCompanySwitches();
    ctx_.cambio = 1;
    ctx_.cod_cau = "  ";
    ctx_.ord_op = kNoSource;
    ctx_.old_dat_fat = base::Date();
    for (const std::string& t : kind_.tables) {
        if (!ui::GSelect(t)) return;
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    if (ui::GSelect(p_.rows)) {
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    if (ui::GSelect(p_.header)) {
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    ui::GForm(kind_.seasonTitle.empty() ? kind_.title : ui::seasonTitle(kind_.seasonTitle), {}, kind_.width,
              kind_.placement);
    ui::GInfo(kind_.helpKey, kind_.info);
    ctx_.CurWindow = ui::currentForm();
    runInScreenWindow([this] { loop(); });
}

void Screen::loop() {
    for (;;) {
        if (!lEdit_) {
            const int key = keyForm();
            if (key == event::K_ESC) break;
            if (key == event::K_F9) {
                shareKey();
                if (macro::functionExists(kind_.printProgram)) macro::callFunction(kind_.printProgram);
                else ui::Msg(p_.program, "La stampa non e' disponibile.", "K", "!");
                continue;
            }
            if (key != event::K_PGDN) continue;
            table::WorkArea& w = header();
            w.setOrder(1);
            // The number proposed asks for a new document: stored meanwhile by
            // another workstation, it is that one's, and the new one moves on.
            // Without fbflg the proposal is the year's last document, opened
            // as it stands.
            lNew_ = !w.seek(Value(ctx_.key()), true) || (ctx_.fbflg && ctx_.key() == proposed_);
            lEdit_ = true;
        }
        shareKey();
        if (!open()) {
            abandonOpening();
            continue;
        }
        edit();
    }
}

void Screen::edit() {
    for (;;) {
        const int key = editForm();
        if (!kind_.own.afterEdit) {
            if (partyMissing(key) || scheduleKept(key)) continue;
            leave(key);
            return;
        }
        bool remove = false;
        const Pass pass = kind_.own.afterEdit(ctx_, key, remove);
        if (pass == Pass::Again) continue;
        leave(key, remove);
        // A delete, done or refused, goes back to the key form as every kind's does.
        if (pass == Pass::Leave || remove) return;
    }
}

int Screen::keyForm() {
    table::WorkArea& w = header();
    w.setOrder(1);
    w.goTop();
    ctx_.IsOrdine = false;
    ctx_.ord_op = kNoSource;
    if (!keepTyped_) {
        kind_.propose(ctx_);
        proposed_ = ctx_.key();
    }
    keepTyped_ = false;

    ui::Puli("UP_DN");
    get::GetList list;
    if (kind_.own.keyFields) kind_.own.keyFields(ctx_, list);
    else keyFields(list);
    for (const std::string& b : kind_.keyButtons) ui::PBUTT(b);
    // A kind's own key fields are drawn as its form has them, without frames.
    if (!kind_.own.keyFields) ui::Getframe(list);
    int key;
    {
        std::optional<event::ScopedBinding> f9;
        if (!kind_.printProgram.empty()) f9.emplace(event::K_F9, ui::endReadAction);
        const auto bound = bind(kind_.own.keyActions, ctx_);
        key = mapClose(ui::GRead(list, 0));
    }
    if (kind_.own.keyRead) kind_.own.keyRead(ctx_);
    ctx_.annofat = base::Padr(ctx_.annofat, 4);
    ctx_.num_fat = base::Padr(ctx_.num_fat, 6);
    ctx_.ord_op = base::Padr(ctx_.ord_op, 10);
    return key;
}

void Screen::keyFields(get::GetList& list) {
    ui::GSay(1, kind_.keyLabelEnd, Value(std::string("Anno,Numero")), {.justy = 1, .cType = "B"});
    const get::GetList* listPtr = &list;
    // The key fields are named after the kind's own key: the year's lookup,
    // found by the field's name, lists this kind's documents.
    get::addGetAtCursor(list, textOf(ctx_.annofat), "m->" + kind_.yearName, "@K 9999");
    pastLast(list);
    ui::GetSet("...", list, [this, listPtr](get::Get&) {
        const bool ok = !kind_.yearValid || kind_.yearValid(ctx_);
        refresh(*listPtr);
        return ok;
    });
    window::Form* f = ui::currentForm();
    get::addGet(list, f->cursorRow(), f->cursorCol() + 2, textOf(ctx_.num_fat), "m->" + kind_.numberName, "@K 999999",
                [](get::Get& g) {
                    ui::riempi();
                    const Value v = g.varGet();
                    return base::Val(v.isText() ? v.text() : std::string()) > 0;
                });
    if (mayChange() && !kind_.sources.empty()) {
        ui::GSay(1, kind_.importColumn, Value(std::string("Importa da")), {.justy = 1});
        get::Get& g = get::addGetAtCursor(list, textOf(ctx_.ord_op), "m->ord_op", "@K!");
        if (kind_.importWhen) g.preBlock = [this](get::Get& self) { return kind_.importWhen(ctx_, self); };
        pastLast(list);
        const std::vector<std::string> sources = kind_.sources;
        ui::GetSet("list", list, [sources](get::Get&) { return ui::CmdList(sources); });
    }
}

bool Screen::open() {
    lockTaken_ = false;
    if (p_.headerless) {
        // Its rows carry the document: nothing is written or locked as it
        // opens (the first row typed takes the number).
        if (kind_.opened) kind_.opened(ctx_, lNew_);
        return true;
    }
    table::WorkArea* w = nullptr;
    if (lNew_) {
        // A save of that number left half-way (a delete that got as far as
        // its header) is finished first: its record must not outlive the
        // document numbered now. A kind numbered only by the next number
        // finishes every one of its own.
        if (mayChange()) {
            recoverInterruptedSaves(p_.program, kind_.nextNumberOnly ? std::string() : ctx_.key());
            if (kind_.lookAtOtherMakers) kind_.lookAtOtherMakers(ctx_);
        }
        if (kind_.beforeAppend) kind_.beforeAppend(ctx_);
        const NumberOrigin origin = kind_.nextNumberOnly      ? NumberOrigin::Next
                                    : ctx_.key() == proposed_ ? NumberOrigin::Proposed
                                                              : NumberOrigin::Typed;
        // The save's record is written under the numbering lock, before the
        // header with its key is stored: a kill at any later write leaves the
        // record, and the next start takes the new document back.
        const NewHeader made = appendHeader(
            p_, ctx_, origin,
            [this](table::WorkArea& h) {
                if (kind_.fillNew) kind_.fillNew(ctx_, h);
            },
            [this](table::WorkArea& h) { return intent_.begin(kind_, ctx_, SaveStep::New, h.recNo()); });
        if (made == NewHeader::Taken) keepTyped_ = true;
        if (made != NewHeader::Appended) {
            intent_.end();
            return false;
        }
        w = &header();
        headerRec_ = w->recNo();
        lockTaken_ = true;
        shareKey();
        if (ctx_.ord_op != kNoSource && kind_.importInto) kind_.importInto(ctx_);
        w = &header();
        w->goTo(headerRec_);
    } else {
        w = &header();
        headerRec_ = w->recNo();
        if (mayChange() || kind_.viewerLocks) {
            if (!ui::NetFunz("RLOCK")) return false;
            lockTaken_ = true;
        }
        if (mayChange()) {
            // A save of this document that another workstation left half-way
            // is finished (or taken back) before it is edited again; then the
            // header is read again: one the recovery took away is not edited
            // (its number is looked for again, as the key form does).
            const int dealt = recoverInterruptedSaves(p_.program, ctx_.key()) +
                              (kind_.lookAtOtherMakers ? kind_.lookAtOtherMakers(ctx_) : 0);
            if (dealt > 0 && !keyedAt(headerRec_)) return reopen();
            w = &header();
            w->goTo(headerRec_);
            if (!intent_.begin(kind_, ctx_, SaveStep::Edit, headerRec_)) {
                tellNoRecord(p_.program);
                return false;
            }
        }
        ctx_.old_dat_fat = w->fieldGet(p_.dateField).date();
    }
    if (kind_.opened) {
        kind_.opened(ctx_, lNew_);
        w = &header();
        w->goTo(headerRec_);
    }
    if (!kind_.logName.empty())
        shell::LogAdd(Value(std::string(lNew_ ? "Nuovo " : "Edit  ") + kind_.logName +
                            w->fieldGet(p_.yearField).text() + "/" + w->fieldGet(p_.numberField).text()));
    if (ui::GSelect(p_.rows)) {
        table::WorkArea& r = *table::current();
        r.setOrder(1);
        r.setScope(Value(ctx_.key()), Value(ctx_.key()));
        r.goTop();
    }
    w = &header();
    w->goTo(headerRec_);
    // A kind whose headers do not record their source keeps what its import said.
    if (w->fieldPos("ORD_OP") > 0) ctx_.IsOrdine = w->fieldGet("ORD_OP").text() == "ORDINE    ";
    if (!lNew_ && mayChange() && ctx_.IsOrdine && kind_.fulfil) {
        if (!kind_.fulfil(ctx_, false)) return false;
        intent_.fulfilmentReturned();
    }
    header().goTo(headerRec_);
    return true;
}

bool Screen::keyedAt(std::uint32_t rec) {
    table::WorkArea& w = header();
    w.goTo(rec);
    return !w.eof() && !w.deleted() &&
           w.fieldGet(p_.yearField).text() + w.fieldGet(p_.numberField).text() == ctx_.key();
}

// The document being opened was taken away by the recovery of a save left
// half-way: its lock goes, and its number opens what stands now (another
// header of that key, or a new document). Once only: a document taken away
// again is refused.
bool Screen::reopen() {
    table::WorkArea& w = header();
    if (lockTaken_) w.unlock(headerRec_);
    lockTaken_ = false;
    if (reopened_) {
        ui::Msg(p_.program,
                "Il documento " + base::Trim(ctx_.annofat) + "/" + ctx_.num_fat +
                    " non c'e' piu':;e' stato tolto dal ripristino di un salvataggio interrotto.",
                "K", "!");
        return false;
    }
    reopened_ = true;
    w.setOrder(1);
    lNew_ = !w.seek(Value(ctx_.key()), true);
    const bool opened = open();
    reopened_ = false;
    return opened;
}

// An opening that stopped: the header lock it took and the row scope go.
void Screen::abandonOpening() {
    if (table::WorkArea* r = table::area(p_.rows)) r->setScope(std::nullopt, std::nullopt);
    if (lockTaken_)
        if (table::WorkArea* h = table::area(p_.header)) h->unlock(headerRec_);
    lockTaken_ = false;
    lEdit_ = lNew_ = false;
    intent_.end();
}

int Screen::editForm() {
    if (kind_.own.editForm) return kind_.own.editForm(ctx_);
    const bool change = mayChange();
    ui::Puli(lNew_ ? "UP_DN_NEW" : !change && kind_.viewWatermark ? "UP_DN_VIEW" : "UP_DN_EDIT");
    header().goTo(headerRec_);
    get::GetList list;
    ActiveDocument active(ctx_);
    kind_.headerFields(ctx_, list);
    ui::checkDomains(list, p_.header);
    window::Form& f = *ui::currentForm();
    ctx_.oFBrowse = ui::GetBrowse(list, kind_.browseTop, 2, f.MaxRow() - 6, {}, Value(kind_.rowsBrowse),
                                  Value(std::string(change ? "I" : "N")));
    header().goTo(headerRec_);
    if (kind_.beforeRead) kind_.beforeRead(ctx_, list);
    header().goTo(headerRec_);
    ui::PBUTT("exit");
    if (change) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    std::vector<std::unique_ptr<event::ScopedBinding>> bound = bind(kind_.actions, ctx_);
    for (const auto& [code, program] : kind_.bindings) {
        const std::string name = program;
        bound.push_back(std::make_unique<event::ScopedBinding>(
            code, [name](const Value&, const Value&, event::EventTarget*) {
                return macro::functionExists(name) ? macro::callFunction(name) : Value(false);
            }));
    }
    ui::Getframe(list);
    int start = 0;
    for (std::size_t i = 0; !startAt_.empty() && i < list.size(); ++i)
        if (list[i] && base::Upper(list[i]->name()) == startAt_) start = static_cast<int>(i) + 1;
    startAt_.clear();
    const int key = mapClose(ui::GRead(list, change ? 1 : -1, start));
    bound.clear();
    ctx_.oFBrowse = nullptr;
    return key;
}

// A new document is kept only with its party, as the party's check refuses
// a code not on file: PgDn in a header whose party is blank (at once, after
// the date or the party's kind) stores nothing, and the read goes on in the
// party's field. A headerless kind keeps its party on its rows.
bool Screen::partyMissing(int key) {
    if (key != event::K_PGDN || !lNew_ || p_.headerless || !mayChange()) return false;
    table::WorkArea& w = header();
    w.goTo(headerRec_);
    if (w.fieldPos("CODICE") <= 0 || !base::Trim(w.fieldGet("CODICE").text()).empty()) return false;
    startAt_ = "CODICE";
    return true;
}

// What was paid or presented to the bank stays: a stored document whose due
// rows are settled is neither deleted nor kept with causal "NC", whatever
// else the form says; the clerk is told which rows stand, and the form is
// read again (from the causal for a credit note). The delete checks again
// under its locks (deleteDocument), the credit note's drop keeps such rows.
bool Screen::scheduleKept(int key) {
    if (kind_.scheduleTable.empty() || p_.headerless || lNew_ || !mayChange()) return false;
    const ScheduleKey due{kind_.scheduleTable, ctx_.annofat, ctx_.num_fat, kind_.scheduleTipodoc};
    if (key == event::K_PGUP) return scheduleStays(due, ScheduleLoss::Delete);
    if (key != event::K_PGDN && key != event::K_ESC) return false;
    table::WorkArea& w = header();
    w.goTo(headerRec_);
    if (table::fieldText(w, "COD_VEN") != "NC" || !scheduleStays(due, ScheduleLoss::CreditNote)) return false;
    startAt_ = "COD_VEN";
    return true;
}

void Screen::leave(int key, bool remove) {
    const bool change = mayChange();
    if (!p_.headerless) header().goTo(headerRec_);
    if (kind_.leaving) kind_.leaving(ctx_, key);
    Leaving l;
    l.key = key;
    l.wasNew = lNew_;
    if (!p_.headerless) {
        table::WorkArea& w = header();
        w.goTo(headerRec_);
        if (change) putIfPresent(w, "TIMESTAMP", Value(timeStamp()));
    }
    if (kind_.own.afterEdit) {
        l.deleteRequested = remove;
    } else if (key == event::K_PGDN || (key == event::K_ESC && !lNew_)) {
        // kept as edited
    } else if ((key == event::K_PGUP && (lNew_ || change)) || (key == event::K_ESC && lNew_)) {
        l.deleteRequested = true;
    } else if (key != event::K_PGUP) {
        ui::Msg("System", "Funzione non abilitata.");
    }
    // A new document kept: the clerk confirmed it, and a recovery finishes it.
    if (lNew_ && !l.deleteRequested) intent_.confirm();
    bool summed = true;
    if (l.deleteRequested) {
        intent_.step(SaveStep::Delete);
        bool settled = false;
        l.deleted = deleteDocument(summed, settled);
        if (!l.deleted) intent_.step(SaveStep::Edit);
        if (!l.deleted && !settled)
            ui::Msg("Cancellazione",
                    "La cancellazione del documento " + base::Trim(ctx_.annofat) + "/" + ctx_.num_fat +
                        " NON e' stata eseguita:;" + kind_.noun +
                        " o una sua parte e' in uso presso un'altra postazione.;;Il documento e' rimasto com'era.",
                    "K", "!");
    }
    // Deleted, but an article's figures not summed again: the delete's record
    // stays, and its recovery sums them.
    bool posted = summed;
    if (!summed)
        ui::Msg("Cancellazione",
                "Il documento " + base::Trim(ctx_.annofat) + "/" + ctx_.num_fat +
                    " e' stato cancellato,;ma la giacenza degli articoli sara' ricalcolata al prossimo avvio.",
                "K", "!");
    if (change && kind_.post) {
        if (!l.deleted && !p_.headerless) header().goTo(headerRec_);
        posted = kind_.post(ctx_, l) && posted;
    }
    if (ui::GSelect(p_.rows)) {
        table::WorkArea& r = *table::current();
        r.unlock();
        r.setScope(std::nullopt, std::nullopt);
    }
    if (ui::GSelect(p_.header)) table::current()->unlock();
    // A posting given up leaves the save recorded: the next opening of the
    // document, or the next start, finishes it.
    if (posted) intent_.done();
    else intent_.keep();
    lockTaken_ = false;
    lEdit_ = lNew_ = false;
}

// A delete is whole or nothing: every record it removes is locked first (the
// kind's related records, the document's movements and due rows, its rows);
// one lock given up and nothing is removed. A document with a settled due
// row stays too (`settled`: the clerk was told which rows).
bool Screen::deleteDocument(bool& summed, bool& settled) {
    DeleteLocks locks;
    bool ok = !kind_.lockRelated || kind_.lockRelated(ctx_, locks);
    ok = ok && locks.lockDocument(p_, ctx_, kind_.scheduleTable, kind_.scheduleTipodoc);
    // Its due rows are held: one paid or presented to the bank keeps the document.
    settled = ok && !kind_.scheduleTable.empty() &&
              scheduleStays({kind_.scheduleTable, ctx_.annofat, ctx_.num_fat, kind_.scheduleTipodoc},
                            ScheduleLoss::Delete);
    ok = ok && !settled;
    if (ok) {
        intent_.taking(locks.marks());
        std::vector<std::string> order{"Q_MOVMAG"};
        if (!kind_.scheduleTable.empty()) order.push_back(kind_.scheduleTable);
        order.insert(order.end(), kind_.deleteOrder.begin(), kind_.deleteOrder.end());
        summed = locks.deleteAll(order);
        if (!p_.headerless) {
            table::WorkArea& w = header();
            w.goTo(headerRec_);
            w.deleteRecord();
            w.skip(1);
            if (w.eof()) {
                w.goTop();
                w.goBottom();
            }
        }
        shell::LogAdd(Value(kind_.deleteLog + ctx_.annofat + ctx_.num_fat));
    }
    locks.release();
    return ok;
}

} // namespace

const char* const DeleteLocks::kArticles = "Q_ARTICO";

DeleteLocks::Table& DeleteLocks::table(const std::string& alias) {
    for (Table& t : tables_)
        if (t.alias == alias) return t;
    tables_.push_back({alias, {}, {}, false});
    return tables_.back();
}

bool DeleteLocks::lockRange(const std::string& alias, int tag, const std::string& key,
                            const std::function<bool(const table::WorkArea&)>& belongs,
                            const std::function<bool(table::WorkArea&)>& each,
                            const std::function<bool(const table::WorkArea&)>& take) {
    table::KeepArea keep;
    if (!ui::GSelect(alias)) return false;
    table::WorkArea& w = *table::current();
    keep.order(w);
    w.setOrder(tag);
    Table& t = table(alias);
    bool ok = true;
    std::vector<std::uint32_t> found;
    for (w.seek(Value(key), true); !w.eof() && belongs(w); w.skip(1))
        if (!take || take(w)) found.push_back(w.recNo());
    for (std::uint32_t rec : found) {
        table::select(alias);
        w.goTo(rec);
        if (std::find(t.records.begin(), t.records.end(), rec) != t.records.end()) continue;
        const bool held = holdsLock(w, rec);
        if (!held && !ui::NetFunz("RLOCK")) {
            ok = false;
            break;
        }
        t.records.push_back(rec);
        t.heldBefore.push_back(held);
        if (each) {
            table::select(alias);
            w.goTo(rec);
            if (!each(w)) {
                ok = false;
                break;
            }
        }
    }
    return ok;
}

bool DeleteLocks::lockDocument(const DocumentProfile& p, const DocumentContext& ctx, const std::string& scheduleTable,
                               const std::string& tipodoc) {
    const std::string key = ctx.key();
    const std::string yearField = p.yearField, numberField = p.numberField;
    bool ok = true;
    const bool movements = !p.zz.empty() && !p.headerless && ctx.company.postsStock();
    if (movements) {
        const std::string movKey = base::Padr(ctx.annofat, 4) + p.zz + base::Padr(ctx.num_fat, 6);
        ok = lockRange("Q_MOVMAG", stock::kMovByDocument, movKey, [&](const table::WorkArea& m) {
            return m.fieldGet("ANNOMAG").text() + m.fieldGet("ZZ").text() + m.fieldGet("NUM_BOL").text() == movKey;
        });
    }
    // The articles of the movements, whose figures deleteAll recomputes.
    std::vector<std::string> articles;
    if (ok && movements)
        if (table::WorkArea* m = table::area("Q_MOVMAG"))
            for (std::uint32_t rec : records("Q_MOVMAG")) {
                m->goTo(rec);
                articles.push_back(m->fieldGet("COD_ART").text());
            }
    std::sort(articles.begin(), articles.end());
    articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
    if (!articles.empty()) table(kArticles).holdOnly = true;
    for (std::size_t i = 0; ok && i < articles.size(); ++i) {
        const std::string art = articles[i];
        ok = lockRange(kArticles, 1, art, [&](const table::WorkArea& a) { return a.fieldGet("COD_ART").text() == art; });
    }
    if (ok && !scheduleTable.empty()) {
        // Due rows of another kind under the same key stay.
        ok = lockRange(
            scheduleTable, 1, key,
            [&](const table::WorkArea& s) { return s.fieldGet("ANNOFAT").text() + s.fieldGet("NUM_FAT").text() == key; },
            {}, [&](const table::WorkArea& s) { return s.fieldGet("TIPODOC").text() == tipodoc; });
    }
    return ok && lockRange(p.rows, 1, key, [&](const table::WorkArea& r) {
               return r.fieldGet(yearField).text() + r.fieldGet(numberField).text() == key;
           });
}

std::vector<std::uint32_t> DeleteLocks::records(const std::string& alias) const {
    for (const Table& t : tables_)
        if (t.alias == alias) return t.records;
    return {};
}

bool DeleteLocks::deleteAll(const std::vector<std::string>& order) {
    std::vector<Table*> sequence;
    for (const std::string& alias : order)
        for (Table& t : tables_)
            if (t.alias == alias) sequence.push_back(&t);
    for (Table& t : tables_)
        if (std::find(sequence.begin(), sequence.end(), &t) == sequence.end()) sequence.push_back(&t);
    table::KeepArea keep;
    for (Table* t : sequence) {
        if (t->holdOnly || t->records.empty() || !ui::GSelect(t->alias)) continue;
        table::WorkArea& w = *table::current();
        for (std::uint32_t rec : t->records) {
            w.goTo(rec);
            w.deleteRecord();
        }
        w.goTop();
    }
    // The articles held: their figures from the movements left.
    std::vector<std::string> articles;
    if (table::WorkArea* a = table::area(kArticles))
        for (std::uint32_t rec : records(kArticles)) {
            a->goTo(rec);
            articles.push_back(a->fieldGet("COD_ART").text());
        }
    bool summed = true;
    for (const std::string& art : articles) summed = stock::Ricagia(art, false) && summed;
    return summed;
}

std::vector<std::string> DeleteLocks::marks() const {
    std::vector<std::string> out;
    table::KeepArea keep;
    for (const Table& t : tables_) {
        table::WorkArea* w = t.holdOnly ? nullptr : table::area(t.alias);
        if (!w) continue;
        keep.position(*w);
        for (std::uint32_t rec : t.records) {
            w->goTo(rec);
            std::uint64_t sum = 14695981039346656037ull;  // FNV-1a over the record's bytes
            for (const char c : w->record().bytes()) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            out.push_back(t.alias + "#" + std::to_string(rec) + "#" + std::to_string(sum));
        }
    }
    return out;
}

std::string DeleteLocks::markedRecord(const std::string& mark) {
    const std::size_t a = mark.find('#'), b = mark.find('#', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) return mark;
    return mark.substr(0, a) + " record " + mark.substr(a + 1, b - a - 1);
}

void DeleteLocks::release() {
    for (Table& t : tables_) {
        table::WorkArea* w = table::area(t.alias);
        if (!w) continue;
        for (std::size_t i = 0; i < t.records.size(); ++i)
            if (!t.heldBefore[i]) w->unlock(t.records[i]);
    }
    tables_.clear();
}

void runInScreenWindow(const std::function<void()>& loop) {
    const std::size_t depth = ui::formStackDepth();
    try {
        loop();
    } catch (const std::exception&) {
        // An error leaving the screen (an index found damaged, which the
        // program's handler tells with the way out) closes its forms as its
        // own exit does; the record of a save under way stays, and the
        // recovery finishes the document or takes it back.
        while (ui::formStackDepth() >= depth && ui::GForm()) {
        }
        throw;
    }
    ui::GForm();
}

bool runDocumentScreen(const ScreenKind& kind, DocumentContext& ctx) {
    ctx.profile = kind.profile;
    // A kind without a header records no saves of its own (its rows are
    // stored as they are typed).
    if (!kind.profile->headerless) registerSaveKind(kind);
    macro::RunningProgram running(kind.profile->program);
    Screen(kind, ctx).run();
    return true;
}

get::Get& HeaderLayout::at(int row, double labelEnd, const std::string& label, const std::string& field,
                           const std::string& picture, bool bold) {
    ui::SayStyle style{.justy = 1};
    if (bold) style.cType = "B";
    ui::GSay(row, labelEnd, Value(label), style);
    return get::addGetAtCursor(list_, get::fieldVar(profile_.header, field), field, picture);
}

get::Get& HeaderLayout::at(int row, double labelEnd, const std::string& label, get::VarBlock var,
                           const std::string& name, const std::string& picture) {
    ui::GSay(row, labelEnd, Value(label), ui::SayStyle{.justy = 1});
    return get::addGetAtCursor(list_, std::move(var), name, picture);
}

get::Get& HeaderLayout::next(int gap, const std::string& field, const std::string& picture) {
    return column(list_.back()->row(), past() + gap, field, picture);
}

int HeaderLayout::past() const {
    const get::Get& last = *list_.back();
    // Past the picker button the field before may have left at the cursor.
    int from = end();
    if (const window::Form* f = ui::currentForm(); f && f->cursorRow() == last.row()) from = std::max(from, f->cursorCol());
    return from;
}

get::Get& HeaderLayout::column(int row, int col, const std::string& field, const std::string& picture) {
    return get::addGet(list_, row, col, get::fieldVar(profile_.header, field), field, picture);
}

HeaderLayout& HeaderLayout::kind(const char* k, get::GetBlock valid) {
    pastLast(list_);
    const std::string_view kv = k;
    ui::GetSet(kv, list_, std::move(valid), kv != "false");
    return *this;
}

int HeaderLayout::end() const {
    const get::Get& g = *list_.back();
    return g.col() + g.width();
}

std::string HeaderLayout::filled(const std::string& field, char c) const {
    table::WorkArea* w = table::area(profile_.header);
    const int pos = w ? w->fieldPos(field) : 0;
    const std::size_t width = pos > 0 ? static_cast<std::size_t>(w->field(pos).length) : 1;
    return "@K " + std::string(width, c);
}

} // namespace documents
