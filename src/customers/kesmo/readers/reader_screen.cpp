/*
 * Keeps the operations memo and paints the garment panel for the screens that start reader
 * sessions. memoLine puts each new line before the text held in cMemo and, when a screen has
 * registered a field through setMemoField, gives that field the same text, so that variable and
 * display stay alike. garmentPanel reads the current record of the work area it is given and does
 * not move it. While it paints, a DrawOn object keeps the target window current, and its
 * destructor makes the caller's window current again.
 */
#include "customers/kesmo/readers/reader_screen.hpp"

#include "customers/kesmo/garments/garment.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

window::Mle*& memoField() {
    static window::Mle* field = nullptr;
    return field;
}

} // namespace

void labelled(double row, double endCol, const std::string& label, const std::string& value) {
    ui::labelTo(row, endCol, label);
    ui::GSay(row, endCol + 1, Value(value));
}

// A variable that does not exist or holds no text counts as empty, so the result is then `width`
// blanks.
std::string namedText(const char* name, std::size_t width) {
    const Value* v = macro::findVariable(name);
    std::string s = v && v->isText() ? v->text() : std::string();
    return base::Padr(s, static_cast<int>(width));
}

int actionOf(const std::vector<std::string>& aScelta, const std::string& current) {
    for (std::size_t k = 0; k < aScelta.size(); ++k)
        if (aScelta[k] == current) return static_cast<int>(k) + 1;
    return 0;
}

bool doubleSignal(const table::WorkArea& g) {
    if (!base::Trim(raw(g, "COD_ACC")).empty()) return true;
    // An accessory code has answered before this point without touching another table. The model
    // is the first 7 characters of the article, taken before KS_MOD is selected; if that table or
    // the model is not found, the answer stays false.
    const std::string model = base::Left(raw(g, "COD_ART"), 7);
    table::KeepArea keep;
    bool marked = false;
    if (ui::GSelect("KS_MOD")) {
        table::WorkArea& m = *table::current();
        m.setOrder(1);
        marked = ui::GSeek(Value(model), false) && !base::Trim(raw(m, "F_CHECK1")).empty();
    }
    return marked;
}

std::string raw(const table::WorkArea& w, const char* field) {
    const Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

std::string memoStart() { return "\r\n" + base::Padc("--- Operazioni Effettuate ---", 56) + "\r\n"; }

void setMemoField(window::Mle* field) { memoField() = field; }

void memoLine(const std::string& line) {
    const Value* now = macro::findVariable("cMemo");
    // With "B" and its CRLF in cMemo, a line "A" with CRLF gives A above B. A line handed over
    // without CRLF would run into the one below it.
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
    // Read after DrawOn has made `on` current, so that the panel is sized by that window and not
    // by the caller's.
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
