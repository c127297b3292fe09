#include "customers/kesmo/readers/reader_screen.hpp"

#include "customers/kesmo/garments/garment.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

window::Mle*& memoField() {
    static window::Mle* field = nullptr;
    return field;
}

void labelled(double row, double endCol, const std::string& label, const std::string& value) {
    ui::labelTo(row, endCol, label);
    ui::GSay(row, endCol + 1, Value(value));
}

} // namespace

std::string raw(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

std::string memoStart() { return "\r\n" + base::Padc("--- Operazioni Effettuate ---", 56) + "\r\n"; }

void setMemoField(window::Mle* field) { memoField() = field; }

void memoLine(const std::string& line) {
    const Value* now = macro::findVariable("cMemo");
    const std::string memo = line + (now && now->isText() ? now->text() : std::string());
    macro::assignVariable("cMemo", Value(memo));
    if (window::Mle* f = memoField()) f->setText(memo);
}

std::string statusName(const std::string& code) {
    const std::string label = statusLabel(code);
    return label.empty() ? "?" + code + "?" : label;
}

DrawOn::DrawOn(window::Window* on, window::Window* back) : back_(back) { window::SetAppWindow(on); }
DrawOn::~DrawOn() { window::SetAppWindow(back_); }

void garmentPanel(window::Window* on, window::Window* back, const table::WorkArea& g, const std::string& release,
                  const std::string& status) {
    const DrawOn draw(on, back);
    const int lastCol = window::MaxCol();
    ui::Ubarra(0, 31, 10, lastCol - 2, true);
    labelled(1, 44, "BARCODE:", raw(g, "BARCODE"));
    labelled(1, 66, "STATUS:", status);
    labelled(2, 44, "RILASCIO:", release);
    labelled(3, 44, "PRODOTTO:", base::Transform(Value(raw(g, "COD_ART")), "@R XXXXXXX-XXXX-XX "));
    labelled(3, 66, "tg.", raw(g, "TAGLIA"));
    labelled(4, 44, "CLIENTE:", raw(g, "CODICE"));
}

} // namespace kesmo::readers
