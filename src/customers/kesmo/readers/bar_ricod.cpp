#include "customers/kesmo/readers/bar_ricod.hpp"

#include <string>
#include <vector>

#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/readers/reader_intents.hpp"
#include "customers/kesmo/readers/reader_link.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "customers/kesmo/readers/screen_fields.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/look_again.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/table_access.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

const std::vector<std::string>& recodingActions() {
    static const std::vector<std::string> actions{"1) VISUALIZZA SCHEDA ", "2) RICODIFICA CAPO   "};
    return actions;
}

std::string text(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// The garment accepted for one side of a pair.
struct Side {
    std::string barcode, stag, size, status, customer;
    std::uint32_t rec = 0;
};

struct Session {
    ReaderLink& link;
    PostingList& aMovMag;
    bool recode;
    int nQualeGet = 1;
    Side old, fresh;
};

table::WorkArea& garments() {
    ui::GSelect(kGarments);
    return *table::current();
}

// Writes the accepted pair: the old garment cancelled, the new one
// assigned, each with its reassignment movement, as one step for the books
// (PairStep: a kill between the two has the pair finished by the next
// start). False when a posting was given up (Bar_movmag has told why): the
// new garment is not assigned when the old one could not be cancelled, and
// the old one is given its status back when the new one could not be
// assigned, so no garment is left on no barcode.
bool writePair(Session& s) {
    table::WorkArea& g = garments();
    PairStep step;
    if (!step.begin(s.old.rec, s.old.barcode, s.old.status, s.old.stag, s.fresh.rec, s.fresh.barcode, s.fresh.stag)) {
        garments().unlock();
        s.nQualeGet = 1;
        return false;
    }
    g.goTo(s.old.rec);
    bool done = Bar_movmag(s.aMovMag, raw(g, "CODICE"), recodeOutCausal(s.fresh.stag, s.fresh.barcode),
                           kStatusAssigned, kStatusCancelled, raw(g, "STAG"), s.old.status);
    if (done) {
        table::WorkArea& n = garments();
        n.goTo(s.fresh.rec);
        done = Bar_movmag(s.aMovMag, raw(n, "CODICE"), recodeInCausal(s.old.stag, s.old.barcode), kStatusCancelled,
                          kStatusAssigned, raw(n, "STAG"), kStatusMissing);
        if (!done) {
            table::WorkArea& o = garments();
            o.goTo(s.old.rec);
            if (!Bar_movmag(s.aMovMag, raw(o, "CODICE"), recodeInCausal(s.fresh.stag, s.fresh.barcode),
                            kStatusCancelled, s.old.status, raw(o, "STAG"), kStatusCancelled))
                step.keep();  // the next start finishes the pair
        }
    }
    step.end();
    garments().unlock();
    s.nQualeGet = 1;
    return done;
}

void refuse(Session& s, const Cycle& c, const std::string& l1, const std::string& l2) {
    s.link.showRefusal(l1, l2);
    if (c.fromReader) s.link.sendError(base::Left(text("cScelta"), 16), c.code, l1, l2);
    garments().unlock();
    s.nQualeGet = 1;
}

void handle(Session& s, const Cycle& c) {
    const std::size_t area = static_cast<std::size_t>(s.nQualeGet - 1);
    s.link.showCode(area, c.code);
    table::WorkArea& g = garments();
    if (!ui::GSeek(Value(c.code), false)) return refuse(s, c, "Barcode MANCANTE", "");
    if (!ui::NetFunz("RLOCK")) return refuse(s, c, "", "");
    if (s.recode) {
        // A pair of this garment another workstation left half-way is
        // settled first, under its lock: the garment is judged as it stands
        // (read again, in the session's order for the next scans).
        table::KeepArea kept;
        kept.position(g);
        const std::string code = base::Trim(c.code);
        shell::lookAgainAfterLocks("Bar_ricod", [&](const shell::IntentLines& l) {
            return base::Trim(shell::lineOf(l, "VBARCODE")) == code || base::Trim(shell::lineOf(l, "NBARCODE")) == code;
        });
    }
    const std::string status = raw(g, "X_STATUS");
    std::string msg1;
    if (!s.recode) {
        s.old = Side{c.code, raw(g, "STAG"), raw(g, "TAGLIA"), status, raw(g, "CODICE"), g.recNo()};
        msg1 = "      OK!";
    } else if (s.nQualeGet == 1) {
        if (status != kStatusAssigned && status != kStatusSetAside && status != kStatusFaulty)
            return refuse(s, c, "Status Error", statusName(status));
        s.old = Side{c.code, raw(g, "STAG"), raw(g, "TAGLIA"), status, raw(g, "CODICE"), g.recNo()};
        msg1 = " BARCODE 1";
        s.nQualeGet = 2;
    } else {
        if (status != kStatusMissing) return refuse(s, c, "Status Error", statusName(status));
        if (!base::Trim(text("cCheckTaglia")).empty() && raw(g, "TAGLIA") != s.old.size)
            return refuse(s, c, "Err. Taglia ", s.old.size + " <> " + raw(g, "TAGLIA"));
        s.fresh = Side{c.code, raw(g, "STAG"), raw(g, "TAGLIA"), status, raw(g, "CODICE"), g.recNo()};
        msg1 = " RICOD. OK";
        // The pair is written before it is called done, so that a posting
        // given up is never shown as a recoding.
        if (!writePair(s)) return refuse(s, c, "Movimento NON", "registrato");
        g.goTo(s.fresh.rec);
        s.nQualeGet = 3;
        const Value* n = macro::findVariable("nRiass");
        macro::assignVariable("nRiass", Value((n && n->isNumber() ? n->number() : 0) + 1));
    }
    s.link.showOk(base::Ltrim(msg1));
    if (c.fromReader)
        s.link.sendOk(base::Left(text("cScelta"), 16), c.code, msg1, !base::Trim(raw(g, "COD_ACC")).empty());
    garmentPanel(s.link.callerWindow(), s.link.sessionForm(), g, raw(g, "STAG") + "-" + raw(g, "COD_RIL"),
                 statusName(status));
    if (!s.recode) {
        memoLine("      " + s.old.barcode + " == " + statusName(status) + "\r\n");
        // Nothing is changed by a look: the garment is let go at once.
        garments().unlock();
        return;
    }
    if (s.nQualeGet != 3) return;
    const Value* n = macro::findVariable("nRiass");
    const long count = n && n->isNumber() ? static_cast<long>(n->number()) : 0;
    std::string number = std::to_string(count);
    if (number.size() < 3) number = base::Padl(number, 3);   // a wider count is shown whole
    memoLine("(" + number + ") " + s.old.barcode + " -> " + s.fresh.barcode + "\r\n");
    s.nQualeGet = 1;
}

} // namespace

bool Bar_ricod_lettore(PostingList& aMovMag) {
    const bool recode = text("cScelta") != recodingActions().front();
    ReaderLink link(recodingShape(recode), nullptr);
    link.open();
    Session s{link, aMovMag, recode, 1, {}, {}};
    for (;;) {
        const Cycle c = link.cycle(static_cast<std::size_t>(s.nQualeGet - 1));
        if (c.leave) break;
        if (c.code.size() != 12) continue;
        handle(s, c);
    }
    // A pair left half-way is dropped, and its garment let go with it.
    garments().unlock();
    link.close();
    return true;
}

Value bar_ricod() {
    macro::RunningProgram program("bar_ricod");
    const std::vector<std::string>& aScelta = recodingActions();
    PostingList aMovMag;
    macro::PrivateScope scope;
    scope.declare("cScelta", Value(aScelta.front()));
    scope.declare("cCheckTaglia", Value(std::string("X")));
    scope.declare("nRiass", Value(0.0));
    scope.declare("cMemo", Value(memoStart()));
    table::WorkArea& g = garments();
    g.setOrder(kTagBarcodeAll);
    g.goTop();

    ui::GForm(std::string_view("RiCodifica Barcode"), 30, 90, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("mag\\bar_ricod"), std::string_view("RiCodifica capo con nuovo barcode"));
    window::Form& f = *ui::currentForm();
    get::GetList list;
    actionPanel(f);
    heading(1, "= AZIONE =");
    actionField(list, aScelta);
    heading(6, "= CONTROLLI =");
    ui::labelTo(8, 24, "Corrispondenza Taglia");
    checkField(list, "cCheckTaglia", "m->cCheckTaglia", "!");
    passThrough(list);
    const MemoOnScreen memo(list, f);
    readerButtons(f);
    for (;;) {
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (key == event::K_PGDN) {
            Bar_ricod_lettore(aMovMag);
            garments().setOrder(kTagBarcodeAll);
        }
    }
    Bar_ricagia(aMovMag);
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::readers
