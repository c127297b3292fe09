// The bill-of-materials editor of the article form: lists the article's
// components, adds one component at a time and deletes components.
#include "masters/article.hpp"
#include "masters/bill_of_materials.hpp"
#include "masters/pr23.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace masters {
namespace {

constexpr int kFirstRow = 8;
// Exclusive end of a page: the row counter runs from kFirstRow while it is below this value, and
// heading() takes the frame size from the difference, 28 - 8 = 20.
constexpr int kEndRow = 28;  // rows 8 to 27 hold one page

std::string fixedFont() { return "Lucida Console"; }
// Falls back to Verdana when sys_font is not defined or does not hold text, so callers get a font
// name in either case.
std::string systemFont() {
    const base::Value* v = macro::findVariable("sys_font");
    return v && v->isText() ? v->text() : std::string("Verdana");
}

// A label ending at (row, col) and a field right after it.
get::Get& labelled(get::GetList& list, int row, int col, const char* label, base::Value& var, const char* name,
                   const char* picture, get::GetBlock valid = {}) {
    ui::GSay(row, col, std::string(label), {.justy = 1});
    return get::addGetAtCursor(list, get::varOf(var), name, picture, std::move(valid));
}

bool oneOf(const base::Value& v, const char* a, const char* b) {
    return v.isText() && (v.text() == a || v.text() == b);
}

void read(const get::GetList& list) {
    ui::Getframe(list);
    ui::READMODAL(list);
}

// Edits the bill of one article. Each pass redraws the rows, reads one code and then branches on
// whether that code is already in the bill: a known one is offered for deletion, a new one for
// insertion. The table pointers are set by run(), so no other method may be called before it.
class BillEditor {
public:
    BillEditor(std::string parent, AddedComponents* added) : parent_(std::move(parent)), added_(added) {}

    void run() {
        ui::GSelect("Q_ARTICO");
        articles_ = table::current();
        // descriptionOf() moves this table to other articles, so the caller's record number is
        // noted here and gone back to after the form closes.
        rec_ = articles_->recNo();
        ui::GSelect("Q_DIBASE");
        bill_ = table::current();
        // The index has to start with the parent code followed by the component code: pass() seeks
        // both joined, drawRows() the parent alone.
        bill_->setOrder(kBillByParent);
        ui::GForm("Distinta Base", 32, 96, "M");
        while (pass()) {
        }
        ui::GForm();
        ui::GSelect("Q_ARTICO");
        articles_->goTo(rec_);
    }

private:
    // One pass; false when the editor is left.
    bool pass() {
        ui::Puli("DN");
        get::READKILL(true);
        // The rows are drawn anew on every pass, which is how an insertion or deletion of the
        // previous pass becomes visible.
        drawRows();
        get::GetList list;
        base::Value component(std::string(kArticleCodeWidth, ' '));
        window::StaticText* description = nullptr;
        ui::GSay(1, 21, std::string("Codice Componente "), {.justy = 1});
        get::addGetAtCursor(list, get::varOf(component), "m->cod_art1", "@!");
        if (window::Form* f = ui::currentForm())
            f->setCursor(list.back()->row(), list.back()->col() + list.back()->width());
        // The callback holds description by reference: the variable is still null here and is
        // filled by the next statement, before the read starts.
        ui::GetSet("...", list, [&description](get::Get& g) { return ui::Descriz_art(g.varGet(), description); });
        description = ui::Descriz_art(component);
        ui::GSay(2, 4, std::string("(Invio su codice vuoto per uscire)"));
        ui::PBUTT("exit");
        ui::PBUTT("match");
        read(list);
        list.clear();
        // Padding to the full code width keeps the joined key aligned with the index. An untouched
        // field is all blanks, which ends the editor.
        const std::string code = base::Padr(component.text(), kArticleCodeWidth);
        if (base::Trim(code).empty()) return false;
        ui::GSelect("Q_DIBASE");
        // A hit leaves the bill table on the component's record, and removeComponent() relies on
        // that position.
        if (bill_->seek(base::Value(parent_ + code), false)) return removeComponent();
        return addComponent(code);
    }

    // Returns true for each outcome that keeps the editor open, refusals and a changed mind
    // included; only a failed append returns false and so ends run()'s loop.
    bool addComponent(const std::string& code) {
        base::Value ok("S");
        get::GetList list;
        labelled(list, 5, 24, "Componente nuovo [S/N]", ok, "ok", "!", [](get::Get& g) {
            return oneOf(g.varGet(), "S", "N");
        });
        read(list);
        if (ok.text() != "S") return true;
        // Both codes are padded to the same width, so a plain comparison is exact.
        if (code == parent_) {
            ui::Msg("Distinta Base", "Un articolo non puo' essere componente di se stesso.;Componente non inserito.",
                    "K", "!");
            return true;
        }
        base::Value consum(0.0), composit("E");
        list.clear();
        labelled(list, 5, 38, "Consumo", consum, "consum", "@K 999.999");
        labelled(list, 5, 70, "Elem./Composito (E/C)", composit, "composit", "!", [](get::Get& g) {
            return oneOf(g.varGet(), "E", "C");
        });
        read(list);
        int key = event::LastAppEvent().code;
        if (key == event::K_ESC || key == event::E_CLOSE) return true;
        // Guards against a circle in the bills. If article A lists B and A is now entered as a "C"
        // component of B, billReaches(A, B) is true and the row is refused. For "E" the question
        // is not asked.
        if (composit.text() == "C" && billReaches(code, parent_)) {
            ui::Msg("Distinta Base",
                    "Il componente " + base::Trim(code) + " contiene l'articolo " + base::Trim(parent_) +
                        ";nella propria distinta base.;Componente non inserito.",
                    "K", "!");
            return true;
        }
        // NetFunz is given no table, so the bill has to be the current area before the append.
        ui::GSelect("Q_DIBASE");
        if (!ui::NetFunz("APPEND")) return false;
        const std::uint32_t rec = bill_->recNo();
        bill_->fieldPut("COD_ART", parent_);
        bill_->fieldPut("COD_ART1", code);
        bill_->fieldPut("CONSUM", consum);
        bill_->fieldPut("COMPOSIT", composit);
        bill_->unlock(rec);
        // The caller may pass null when it does not need the list; otherwise it receives the
        // record number of each row appended here.
        if (added_) added_->push_back(rec);
        return true;
    }

    // Expects the bill table on the component found by pass(). The answer starts as "N", so just
    // confirming the field deletes nothing.
    bool removeComponent() {
        base::Value ok("N");
        get::GetList list;
        labelled(list, 5, 36, "Componente gia' inserito Cancello [S/N]", ok, "ok", "!", [](get::Get& g) {
            return oneOf(g.varGet(), "S", "N");
        });
        // Noted before the read and gone back to afterwards, so the deletion hits the row that was
        // asked about even if the table was moved in between.
        const std::uint32_t rec = bill_->recNo();
        read(list);
        if (ok.text() != "S") return true;
        ui::GSelect("Q_DIBASE");
        bill_->goTo(rec);
        // A record that cannot be locked is left as it is, and the false return closes the editor.
        if (!ui::NetFunz("RLOCK")) return false;
        bill_->deleteRecord();
        bill_->unlock(rec);
        return true;
    }

    // x is the first data row; the bar and the column titles sit just above it, for x = 8 between
    // rows 6.6 and 7.8.
    void heading(int x) {
        window::Form* f = ui::currentForm();
        const int last = f ? f->MaxCol() : 95;
        ui::Ubarra(x - 1.4, 1.3, x - 0.2, last - 4.2, true);
        ui::GSay(x - 1, 2, std::string(" Cod. Art.     Descrizione                   Q.ta  E/C"), {.sfont = systemFont()});
        ui::G_Frame(kEndRow - 1, 2, kEndRow - x, last - 6, 1);
        ui::G_Frame(kEndRow - 1, 2, kEndRow - x, last - 6, 0);
    }

    // Looks the article up by code and puts the article table back on rec_ at once. A code without
    // an article gives an empty text; the cut to 25 characters keeps it clear of the quantity at
    // column 45.
    std::string descriptionOf(const std::string& code) {
        std::string d;
        if (articles_->seekIn(kArticleByCode, base::Value(code), false, false)) d = articles_->fieldGet("DESCRIZ").text();
        articles_->goTo(rec_);
        return base::Left(d, 25);
    }

    void drawRows() {
        const std::string key = parent_;
        // Seeks the parent code alone to land on its first component. With no component nothing is
        // drawn, not even the heading.
        if (!bill_->seek(base::Value(key), false)) return;
        int x = kFirstRow;
        heading(x);
        const ui::SayStyle fixed{.sfont = fixedFont()};
        for (;;) {
            const std::string code = bill_->fieldGet("COD_ART1").text();
            ui::GSay(x, 3, code, fixed);
            ui::GSay(x, 17, descriptionOf(code), fixed);
            ui::GSay(x, 45, base::Transform(bill_->fieldGet("CONSUM"), "@K 999.999"), fixed);
            ui::GSay(x, 53, bill_->fieldGet("COMPOSIT").text(), fixed);
            bill_->skip(1);
            // Tested before the page limit, so a bill of exactly 20 rows ends without waiting for
            // a key. With 21 rows, x reaches 28 after the twentieth, a key is awaited, and the
            // last row goes to row 8 of a fresh page.
            if (bill_->eof() || bill_->fieldGet("COD_ART").text() != key) return;
            if (++x < kEndRow) continue;
            event::Inkey(0);
            ui::Puli("DN");
            get::READKILL(true);
            x = kFirstRow;
            heading(x);
        }
    }

    std::string parent_;
    // Not owned and possibly null; it must outlive the editor.
    AddedComponents* added_;
    table::WorkArea* articles_ = nullptr;
    table::WorkArea* bill_ = nullptr;
    std::uint32_t rec_ = 0;
};

} // namespace

// Pads the code first, because parent_ is compared with stored fields and used as the front part
// of seek keys. The result is true however the editor was left.
bool pr23_bas(const std::string& cod_art, AddedComponents* added) {
    BillEditor(base::Padr(cod_art, kArticleCodeWidth), added).run();
    return true;
}

} // namespace masters
