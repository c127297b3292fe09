/*
 * Turns five-character care codes into their picture names, merges two codes into one, and gives
 * the screens a field and a legend form for editing them. In every function a character's meaning
 * depends on its position, which indexes the category letters and the class strings alike. On
 * screen, Alt+S is posted by the button, and the legend form then looks for the SIMBOLI field
 * among the fields of the running read and writes back to it.
 */
#include "customers/labels/care_symbols.hpp"

#include <filesystem>
#include <optional>

#include "platform/base/folder_open.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/bitmap.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/push_buttons.hpp"
#include "ui/puli.hpp"
#include "ui/read_engine.hpp"
#include "ui/toolkit_settings.hpp"

namespace labels {

using base::Value;

std::string combineSymbols(std::string_view a, std::string_view b) {
    std::string out(kCareClasses.size(), ' ');
    for (std::size_t k = 0; k < kCareClasses.size(); ++k) {
        const std::string_view cls = kCareClasses[k];
        // Positions from 1; 0 for a character outside the class.
        auto rank = [cls](std::string_view code, std::size_t k) -> std::size_t {
            const char c = k < code.size() ? code[k] : ' ';
            const std::size_t p = cls.find(c);
            return p == std::string_view::npos ? 0 : p + 1;
        };
        // Taking the smaller rank does two jobs: the earlier character wins, and a rank of 0 from
        // either side beats everything and blanks the position. In the first category M ranks 2
        // and F ranks 7, so M stays; M against a blank (13) also gives M, while M against Z gives
        // a blank. A code shorter than five counts as blank at its end.
        const std::size_t r = std::min(rank(a, k), rank(b, k));
        out[k] = r == 0 ? ' ' : cls[r - 1];
    }
    return out;
}

std::string symbolPicture(std::size_t k, char symbol) {
    if (k >= kCareCategories.size() || symbol == ' ') return {};
    return std::string(".\\KSM\\SYMBOL\\") + kCareCategories[k] + symbol + ".PNG";
}

std::vector<std::pair<std::size_t, std::string>> symbolPictures(std::string_view code) {
    std::vector<std::pair<std::size_t, std::string>> out;
    for (std::size_t k = 0; k < kCareCategories.size() && k < code.size(); ++k)
        if (code[k] != ' ') out.emplace_back(k, symbolPicture(k, code[k]));
    return out;
}

namespace {

// A picture of the data folder, when it is there and loads.
std::optional<window::Bitmap> dataPicture(const std::string& name) {
    const auto path = base::resolveDataPath(name);
    std::error_code ec;
    if (!path || !base::isPlainFile(*path)) return std::nullopt;
    return window::Bitmap::load(path->string());
}

// The category letters at (row, col) in the fixed-pitch console font, one
// above each character of the field under them.
void categoryLetters(int row, int col) {
    ui::SayStyle fixed;
    fixed.sfont = ui::defFontName();
    ui::GSay(row, col, Value(std::string(kCareCategories)), fixed);
}

} // namespace

void placeSymbolsField(get::GetList& list, const std::string& alias, int row, int labelEnd, int col, int buttonCol,
                       bool level1) {
    categoryLetters(row - 1, col);
    ui::labelTo(row, labelEnd, "Simboli");
    get::addGet(list, row, col, get::fieldVar(alias, "SIMBOLI"), "SIMBOLI", "@K!");
    if (!level1) return;
    std::array<double, 2> at{static_cast<double>(row), static_cast<double>(buttonCol)};
    ui::PushButton(at, {160, 24}, std::string("~Simboli"), [] { event::PostAppEvent(kAltS); });
}

bool etich_sym() {
    get::GetList list;
    event::ClearTypeahead();
    get::GetPtr target;
    for (const get::GetPtr& g : ui::Getlist())
        if (g && g->name() == "SIMBOLI") {
            target = g;
            break;
        }
    // With no SIMBOLI field the form still opens on five blanks, and what is typed is dropped.
    const Value current = target ? target->varGet() : Value(std::string(5, ' '));
    Value code(base::Padr(current.isText() ? current.text() : std::string(), 5));
    ui::GForm(std::string_view("Legenda simboli di lavaggio"), 41, 118, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    // A legend picture that is absent or fails to load leaves the form usable, just without it.
    if (std::optional<window::Bitmap> legend = dataPicture(kLegendPicture)) {
        const double w = ui::defFontWidth(), h = ui::defFontHeight();
        f.ps().bitmap(*legend, window::Rect{2 * w, 4 * h, legend->size().w, legend->size().h});
    }
    ui::labelTo(f.MaxRow() - 3, f.MaxCol() / 2.0, "Scelta");
    get::addGetAtCursor(list, get::varOf(code), "m->cScelta", "@k!");
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    const int key = ui::GRead(list);
    ui::GForm();
    // Only K_PGDN stores the code. The waiting field's buffer is refreshed after the variable, or
    // the outer read would go on with the old text.
    if (key == event::K_PGDN && target) {
        target->varPut(code);
        target->updateBuffer();
    }
    return true;
}

} // namespace labels
