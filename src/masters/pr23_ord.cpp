// The lists of an article's open order rows, reached from the fields
// "Impegnato" and "Ordinato" of the article form.
#include <algorithm>

#include "masters/form_parts.hpp"
#include "masters/pr23.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

// The rows of one article that are not delivered.
class OpenRowsOf : public base::CodeBlock {
public:
    explicit OpenRowsOf(std::string code) : code_(std::move(code)) {}
    // Judges the record on which the current area stands, so it is meant to run while the filtered
    // table is selected. With no current area no row passes.
    base::Value eval(std::span<const base::Value>) const override {
        const table::WorkArea* w = table::current();
        if (!w) return false;
        return w->fieldGet("COD_ART").text() == code_ && w->fieldGet("STATUS").text() != "E";
    }
    const std::string& text() const override { return text_; }

private:
    std::string code_;
    // The condition in written form only; eval() does not read it, so a change to one has to be
    // made in the other too.
    std::string text_ = "COD_ART == m->cod_art .AND. status <> \"E\"";
};

bool openRows(const char* table, const char* title, const char* entry, const std::string& cod_art) {
    // keep is declared in the if statement and therefore lives until its closing brace, after the
    // filter has been removed.
    if (table::KeepArea keep; ui::GSelect(table)) {
        table::WorkArea& w = *table::current();
        keep.position(w);
        w.setOrder(1);
        // OpenRowsOf compares for equality, so the code is padded to 20 characters. The filter
        // comes before goTop(), which makes eof() mean that the article has no open row; then no
        // form is opened.
        w.setFilter(std::make_shared<OpenRowsOf>(base::Padr(cod_art, 20)));
        w.goTop();
        if (!w.eof()) {
            // At most 158 columns wide, less on a narrow main window: 120 columns give 112.
            ui::GForm(std::string(title), 30, std::min(158, mainWindowColumns() - 8), "C");
            ui::Puli("DN");
            get::GetList list;
            window::Form* f = ui::currentForm();
            ui::GetBrowse(list, 1, 1, f->MaxRow() - 3, f->MaxCol() - 4, std::string(entry), std::string("N"));
            ui::PBUTT("exit");
            // Any key other than Esc that ends the read simply starts it again.
            while (ui::GRead(list) != event::K_ESC) {
            }
            ui::GForm();
        }
        w.setFilter(nullptr);
        w.setScope(std::nullopt, std::nullopt);
    }
    // Placed after the block so that the article table is current on return, whether or not the
    // order table could be selected.
    ui::GSelect("Q_ARTICO");
    return true;
}

} // namespace

bool pr23_imp(const std::string& cod_art) {
    return openRows("Q_RIORD", "Lista Impegno Ordini", "pr23_imp", cod_art);
}

bool pr23_ord(const std::string& cod_art) {
    return openRows("ORDRIG", "Lista Ordini fornitori", "pr23_ord", cod_art);
}

} // namespace masters
