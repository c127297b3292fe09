// The F4 lookup of articles by code (FineArt2, Fineart).
#include "masters/fine_art.hpp"

#include "masters/article.hpp"
#include "masters/form_parts.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

// The comparison and seek modes the lookup runs with, put back on every exit.
class LookupModes {
public:
    // The current modes are saved by the initialisers before the body changes them. With the
    // next-greater mode, a typed "AB" that is not itself a code lands on the first code after it,
    // such as "AB01", instead of at the end of the file.
    LookupModes() : equality_(base::textEquality()), seek_(base::seekMiss()) {
        base::setTextEquality(base::TextEquality::Prefix);
        base::setSeekMiss(base::SeekMiss::NextGreater);
    }
    ~LookupModes() {
        base::setTextEquality(equality_);
        base::setSeekMiss(seek_);
    }

private:
    base::TextEquality equality_;
    base::SeekMiss seek_;
};

void addStockColumns(ui::TableBrowse& b) {
    const double fw = ui::defFontWidth();
    for (int i = 0; i < kWarehouseColumns; ++i) {
        const std::string field = warehouseField(i);
        const std::string heading = "Magazz." + base::Right(field, 2);
        b.fields.push_back({field, ""});
        window::BrowseColumn col;
        col.heading = heading;
        // Headings such as "Magazz.01" have 9 characters, so the minimum of 13 applies: with a
        // font width of 8 the column is 13 * 8 + 4 + 8 - 7 = 109 wide.
        col.width = static_cast<double>(std::max<std::size_t>(13, heading.size())) * fw + 4 + fw - 7;
        // Called whenever a cell is needed, after this loop has ended: the field name is therefore
        // captured by value, while the browse is captured by reference and must outlive its
        // columns. No record or no such field gives an empty cell.
        col.data = [&b, field]() -> std::string {
            table::WorkArea* a = b.area();
            if (!a || a->eof()) return {};
            const int pos = a->fieldPos(field);
            if (pos == 0) return {};
            return ui::browseCellText(a->fieldGet(pos), "", a->field(pos).length, a->field(pos).decimals);
        };
        b.addColumn(std::move(col));
    }
}

} // namespace

bool FineArt2() {
    table::KeepArea keep;
    LookupModes modes;
    // Taken while the caller's read is the running one, because the list starts a read of its own
    // further down and the result must go back to this field.
    const get::GetPtr g = get::GETACTIVE();
    // Tested before the name is registered on the next line; the other way round the lookup would
    // find itself running and refuse every call.
    if (ui::ProcLoop("FineArt2")) return false;
    macro::RunningProgram running("FineArt2");
    // At gives 0 when the text is not found, so a longer variable name that contains COD_ART is
    // accepted too.
    if (!g || base::At("COD_ART", base::Upper(get::READVAR())) == 0) return false;

    if (!ui::GSelect("Q_ARTICO")) return false;
    table::WorkArea& a = *table::current();
    // The order is noted before it is changed, so that the caller gets back the one it had.
    keep.order(a);
    a.setOrder(kArticleByCode);
    a.goTop();
    ui::GSeek(g->varGet());

    ui::GForm("Lista Articoli per Codice", 35, mainWindowColumns() - 8, "C");
    ui::Puli("DN");
    get::GetList list;
    window::Form* form = ui::currentForm();
    ui::TableBrowse* b =
        ui::GetBrowse(list, 1, 1, form->MaxRow() - 4, form->MaxCol() - 4, std::string("cod_art"), std::string("N"));
    // If the browse cannot be made, this value stands and the lookup ends as cancelled.
    int key = event::K_ESC;
    if (b) {
        addStockColumns(*b);
        b->setFrozenLeft(1);
        // Set again after the browse is built and before its rows are read, so that the list runs
        // in code order.
        a.setOrder(kArticleByCode);
        b->refreshAll();
        b->forceStable();
        b->setHilite(false);
        ui::PBUTT("exit");
        ui::PBUTT("ok");
        key = ui::GRead(list, 0);
    }
    // The list form is closed before the field is redrawn, so that the drawing happens on the
    // caller's form.
    ui::GForm();

    bool result = false;
    // Only this key counts as a confirmation; any other leaves the field untouched. The chosen
    // article is simply the record the table stands on, and at the end of the file the field gets
    // blanks of the full code width.
    if (key == event::K_PGDN) {
        g->varPut(a.eof() ? base::Value(std::string(kArticleCodeWidth, ' ')) : a.fieldGet("COD_ART"));
        // The value was put in by the program rather than typed, so the field is marked as changed
        // by hand.
        g->setChanged(true);
        g->display();
        result = true;
    }
    return result;
}

bool Fineart() {
    event::KeyBindings& bound = event::boundEvents();
    // Copies of both handlers are taken before the list opens, since its read may bind these keys
    // for itself. They are bound again whatever the lookup returned, so a cancelled or refused one
    // also leaves the keys as they were.
    const event::Action up = bound.find(event::K_UP), down = bound.find(event::K_DOWN);
    const bool result = FineArt2();
    bound.bind(event::K_UP, up);
    bound.bind(event::K_DOWN, down);
    return result;
}

} // namespace masters
