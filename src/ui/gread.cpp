#include "ui/gread.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/field_access.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/getframe.hpp"
#include "ui/msg.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace ui {

using base::Value;
using namespace event;

namespace {

// What Getframe reads of an input field.
class FramedGet final : public FramedField {
public:
    explicit FramedGet(get::Get& g) : g_(g) {}
    Value value() const override { return g_.varGet(); }
    std::string picture() const override { return g_.picture(); }
    Value cargo() const override { return g_.cargo; }
    int row() const override { return g_.row(); }
    int col() const override { return g_.col(); }
    std::string buffer() const override { return g_.buffer(); }
    int pos() const override { return g_.pos(); }
    void display() override { g_.display(); }

private:
    get::Get& g_;
};

// No browse of the form keeps the highlight or the focus between passes.
void releaseBrowses() {
    window::Window* w = window::AppWindow();
    if (!w) return;
    for (const auto& c : w->children()) {
        if (auto* b = dynamic_cast<window::BrowseSurface*>(c.get())) {
            b->setHilite(false);
            if (window::AppFocus() == b) window::SetAppFocus(w);
        }
    }
}

int lastEventCode() {
    const Event& e = LastAppEvent();
    return e.code == E_KEYBOARD && e.mp1.isNumber() ? static_cast<int>(e.mp1.number()) : e.code;
}

} // namespace

bool Getframe(const get::GetList& list) {
    std::vector<FramedGet> framed;
    framed.reserve(list.size());
    for (const auto& g : list) framed.emplace_back(*g);
    std::vector<FramedField*> ptrs;
    for (auto& f : framed) ptrs.push_back(&f);
    return Getframe(std::span<FramedField* const>(ptrs));
}

int GRead(const get::GetList& list, int nCtrl, int nStartpos) {
    ReadStatus();
    const Value oldVal = SaveRecord();
    Getframe(list);
    if (nCtrl != 1 && nCtrl != -1) nCtrl = 0;
    bool lUpd = false;

    get::GetList read = list;
    const bool killBefore = get::READKILL();
    if (nCtrl == -1) {
        get::READKILL(true);
        read = {get::placeholderGet(0, 0, "cNil")};
        read.front()->display();
    }
    // A view-only read gives the kill flag back as it found it.
    struct KillBack {
        bool active, value;
        ~KillBack() { if (active) get::READKILL(value); }
    } killBack{nCtrl == -1, killBefore};

    for (bool again = false;; again = true) {
        const std::uint64_t taken = AppEventsTaken();
        ui::READMODAL(read, nStartpos, again);
        releaseBrowses();
        lUpd = lUpd || get::UPDATED();
        // A read that took no event (no field may be entered) ends as Esc:
        // the last event is another read's and would be taken again forever.
        int nEvent = AppEventsTaken() == taken ? K_ESC : lastEventCode();
        if (nEvent == E_CLOSE) nEvent = K_ESC;
        if (nEvent == K_F3 && nCtrl == 1) nEvent = K_PGUP;
        if (nEvent == K_ENTER && nCtrl != 1) nEvent = K_PGDN;
        switch (nEvent) {
        case K_PGDN:
            if (nCtrl != -1) storeShownFields(list);
            return K_PGDN;
        case K_ESC: {
            if (nCtrl != 1 || !lUpd) return K_ESC;
            const std::string a = askSaveChanges();
            if (a == "S") {
                storeShownFields(list);
                return K_PGDN;
            }
            if (a == "N") {
                RestRecord(oldVal);
                return K_ESC;
            }
            break;
        }
        case K_PGUP: {
            if (nCtrl != 1) return K_PGUP;
            if (Msg("Cancellazione", "Confermi cancellazione Record?", "KA", "!", 2) == "K") {
                RestRecord(oldVal);
                return K_PGUP;
            }
            break;
        }
        default:
            if (boundEvents().bound(nEvent)) return nEvent;
        }
    }
}

namespace {

// Whether this workstation may write the current record of `w`: a record
// that stands, of a table not open for reading only, held by its lock, the
// table's lock or an exclusive open.
bool holdsCurrent(const table::WorkArea& w) {
    if (w.eof() || w.deleted() || w.readOnly()) return false;
    const auto& locks = w.lockList();
    return !w.shared() || w.fileLocked() || std::find(locks.begin(), locks.end(), w.recNo()) != locks.end();
}

// Field `n` of the current record, a number or a logical that holds blanks,
// written with the value it reads (0 in its width and decimals, false).
void storeBlankFigure(table::WorkArea& w, int n) {
    const char type = w.field(n).type;
    if (type != 'N' && type != 'F' && type != 'L') return;
    if (base::Trim(w.record().raw(n - 1)).size() != 0) return;
    w.fieldPut(n, w.fieldGet(n));
}

} // namespace

void storeShownFields(const get::GetList& list) {
    macro::FieldAccess* fa = macro::fieldAccess();
    if (!fa) return;
    for (const get::GetPtr& g : list) {
        if (!g || g->tableField().empty()) continue;
        const std::optional<macro::FieldHandle> h = fa->resolve(g->tableAlias(), g->tableField());
        table::WorkArea* w = h ? table::area(h->area) : nullptr;
        if (w && holdsCurrent(*w)) storeBlankFigure(*w, h->field);
    }
}

bool storeBlankFigures(table::WorkArea& w) {
    if (!holdsCurrent(w)) return false;
    // A record blank in every field is an append nobody has written yet,
    // which the start's sweep of blank records knows by those blanks.
    if (w.record().bytes().find_first_not_of(' ', 1) == std::string_view::npos) return false;
    for (int n = 1; n <= w.fieldCount(); ++n) storeBlankFigure(w, n);
    return true;
}

std::string askSaveChanges() { return Msg("Uscita Editing", "Salvo i dati modificati?", "SNA", "!", 3); }

Value endReadAction(const Value&, const Value&, EventTarget*) {
    get::READKILL(true);
    return {};
}

Value SaveRecord() {
    base::Array values;
    if (table::WorkArea* a = table::current())
        for (int k = 1; k <= a->fieldCount(); ++k) values.push_back(a->fieldGet(k));
    return Value(std::move(values));
}

bool RestRecord(const Value& oldVal) {
    table::WorkArea* a = table::current();
    if (!a || !oldVal.isArray()) return true;
    const base::Array& v = oldVal.array();
    // A field that still holds its value keeps its bytes (a number left
    // blank stays blank).
    for (int k = 1; k <= a->fieldCount() && k <= static_cast<int>(v.size()); ++k)
        if (a->fieldGet(k) != v[k - 1]) a->fieldPut(k, v[k - 1]);
    return true;
}

Value ArrLoad(std::string_view cDbf, const Value& xField) {
    base::Array out;
    table::KeepArea keep;
    if (GSelect(cDbf)) {
        table::WorkArea* a = table::current();
        keep.position(*a);
        a->goTop();
        const int field = xField.isNumber() ? static_cast<int>(xField.number())
                          : xField.isText() ? a->fieldPos(base::Alltrim(xField.text()))
                                            : 1;
        while (!a->eof()) {
            out.push_back(field >= 1 && field <= a->fieldCount() ? a->fieldGet(field) : Value());
            a->skip(1);
        }
    }
    return Value(std::move(out));
}

bool riempi() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const Value v = g->varGet();
    if (v.isText()) g->varPut(Value(base::Padl(base::Alltrim(v.text()), static_cast<int>(v.text().size()), '0')));
    return true;
}

bool IsEmpty(const Value& xValore) {
    const bool empty = xValore.isEmpty();
    if (empty) Msg("Cod.", "Campo VUOTO non Consentito.", "K", "X");
    return empty;
}

} // namespace ui
