// The component fields of the movement entry and the article they compose.
#include <algorithm>

#include "masters/article.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "stock/entry.hpp"
#include "stock/entry_components.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace stock {
namespace {

using base::Value;

// The instance that Pr51_comp_valid forwards to. The constructor sets it, so the newest Components
// takes over the field checks.
Components* active = nullptr;

// A missing or non-text variable counts as an empty string and is still padded to width, so codes
// joined from these parts keep their columns.
std::string textVar(const char* name, int width) {
    const Value* v = macro::findVariable(name);
    return base::Padr(v && v->isText() ? v->text() : std::string(), width);
}
// An absent column and a non-text value both come back as an empty string, so callers need no
// check of their own.
std::string textField(const table::WorkArea& w, std::string_view name) {
    if (!w.fieldPos(name)) return {};
    const Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}
bool contains(const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
// The text items of a public array ("" for a missing or short one).
std::string arrayItem(const char* name, std::size_t i) {
    const Value* v = macro::findVariable(name);
    if (!v || !v->isArray() || i >= v->array().size()) return {};
    const Value& item = v->array()[i];
    return item.isText() ? item.text() : std::string();
}
std::size_t arraySize(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isArray() ? v->array().size() : 0;
}

} // namespace

// Carries the last code from ensureArticle to the next Components, whose fields start from it.
// Until then it is twenty blanks.
std::string& lastComposedCode() {
    static std::string code(20, ' ');
    return code;
}

// Splits the last code by position: 0-9 component, 10-15 colour, 16 a blank separator that is
// skipped, 17 drop, 18-19 size. "ABCDEFGHIJRED001 746" gives "ABCDEFGHIJ", "RED001", "7" and "46".
// The Padr to 20 keeps every substr within range. valid() joins the parts in the same layout, so
// the two must change together.
Components::Components(macro::PrivateScope& scope) {
    const std::string last = base::Padr(lastComposedCode(), 20);
    scope.declare("comp_cod", last.substr(0, 10));
    scope.declare("col_tess", last.substr(10, 6));
    scope.declare("drop", last.substr(17, 1));
    scope.declare("taglia", last.substr(18, 2));
    {
        table::KeepArea keep;
        // If KS_TAG cannot be selected, aDropTot stays empty and componentChosen falls back to the
        // dash entries.
        if (ui::GSelect("KS_TAG")) {
            table::WorkArea& t = *table::current();
            t.setOrder(1);
            t.setScope(Value(std::string("IT")), Value(std::string("IT")));
            for (t.goTop(); !t.eof(); t.skip(1)) aDropTot.push_back(textField(t, "DROP"));
            t.goTop();
        }
    }
    active = this;
}

Components::~Components() {
    // A newer instance may already have taken over; destroying an older one must not detach it.
    if (active == this) active = nullptr;
}

// Lays the four fields out on one row. After each field the cursor is put just past its right
// edge, and the next field starts two columns after wherever GetSet leaves the cursor. All four
// share one validator, which tells them apart by variable name.
void Components::addFields(get::GetList& list, int row, int labelEnd) {
    ui::GSay(row, labelEnd, Value(std::string("Comp. Esteso")), {.justy = 1});
    auto valid = [](get::Get&) { return Pr51_comp_valid(); };
    get::addGetAtCursor(list, get::varByName("comp_cod"), "m->comp_cod", "@K!");
    window::Form* f = ui::currentForm();
    f->setCursor(row, list.back()->col() + list.back()->width());
    ui::GetSet("...", list, valid);
    for (const char* name : {"col_tess", "drop", "taglia"}) {
        get::addGet(list, row, f->cursorCol() + 2, get::varByName(name), std::string("m->") + name, "@K!");
        f->setCursor(row, list.back()->col() + list.back()->width());
        ui::GetSet("list", list, valid);
    }
}

// The size list of a drop: T01 to T12 and DESCRIZ of its KS_TAG row, sought
// within the scope of the nation; KS_TAG is left on that row.
std::vector<std::string> Components::sizesOf(const std::string& drop) {
    // Stays empty when KS_TAG cannot be selected or the drop is not found, so callers test for
    // that before using front().
    std::vector<std::string> sizes;
    if (!ui::GSelect("KS_TAG")) return sizes;
    table::WorkArea& t = *table::current();
    t.setOrder(1);
    if (!ui::GSeek(Value(drop), false, 1)) return sizes;
    for (int i = 3; i < t.fieldCount(); ++i) {
        const Value v = t.fieldGet(i);
        sizes.push_back(v.isText() ? v.text() : std::string());
    }
    return sizes;
}

// Rebuilds the choices that depend on the component. The CAT_COD of KS_COMP leads to a KS_CAT_C
// row, whose TAB_COL_C names the column of KS_TAB_C that holds the colours. Current colour, drop
// and size survive only if the new lists still contain them.
void Components::componentChosen() {
    std::string category, colourColumn;
    bool sized = false;
    if (ui::GSelect("KS_COMP")) {
        table::current()->setOrder(1);
        ui::GSeek(Value(textVar("comp_cod", 10)), true, 1);
        category = textField(*table::current(), "CAT_COD");
        sized = !base::Trim(textField(*table::current(), "TG")).empty();
    }
    if (ui::GSelect("KS_CAT_C")) {
        table::current()->setOrder(1);
        ui::GSeek(Value(category), true, 1);
        colourColumn = base::Trim(textField(*table::current(), "TAB_COL_C"));
    }
    aColTess.clear();
    if (ui::GSelect("KS_TAB_C")) {
        table::WorkArea& c = *table::current();
        c.setOrder(1);
        // The column name is data from another table, so it may be blank or unknown; the colour
        // list then stays empty and the colour is blanked below.
        if (!colourColumn.empty() && c.fieldPos(colourColumn))
            for (c.goTop(); !c.eof(); c.skip(1)) {
                const std::string colour = textField(c, colourColumn);
                if (!contains(aColTess, colour)) aColTess.push_back(colour);
            }
        std::sort(aColTess.begin(), aColTess.end());
    }
    if (!contains(aColTess, textVar("col_tess", 6))) macro::assignVariable("col_tess", std::string(6, ' '));

    if (sized && !aDropTot.empty()) {
        aDrop = aDropTot;
        const std::string drop = textVar("drop", 1);
        // A drop outside the list is replaced by the first one, and the size is reset with it. A
        // drop that stands keeps its size too, unless its own list lacks it.
        if (!contains(aDrop, drop)) {
            aTaglia = sizesOf(aDropTot.front());
            macro::assignVariable("drop", aDropTot.front());
            macro::assignVariable("taglia", aTaglia.empty() ? std::string("  ") : aTaglia.front());
        } else {
            aTaglia = sizesOf(drop);
            if (!aTaglia.empty() && !contains(aTaglia, textVar("taglia", 2)))
                macro::assignVariable("taglia", aTaglia.front());
        }
    } else {
        // Without sizes, and for a size table without drops of the nation.
        aDrop = {"-"};
        // The dashes are one and two characters wide like real values, so the composed code keeps
        // its length.
        aTaglia = {"--"};
        macro::assignVariable("drop", std::string("-"));
        macro::assignVariable("taglia", std::string("--"));
    }
}

// Runs the check for the named field, then rebuilds COD_ART whatever the result, so the entry
// follows the variables even after a refused value.
bool Components::valid(const std::string& name) {
    bool result = true;
    {
        table::KeepArea keep;
        if (name == "M->COMP_COD") {
            result = ui::PostMatch();
            if (result) componentChosen();
        } else if (name == "M->COL_TESS") {
            // With no colours to offer, the field is refused without opening a list.
            result = !aColTess.empty() && ui::CmdList(aColTess);
        } else if (name == "M->DROP") {
            result = ui::CmdList(aDrop);
            const std::string drop = textVar("drop", 1);
            // "-" stands for no drop and has no sizes to look up, so the size list is left alone.
            if (result && drop != "-") {
                aTaglia = sizesOf(drop);
                if (!aTaglia.empty() && !contains(aTaglia, textVar("taglia", 2)))
                    macro::assignVariable("taglia", aTaglia.front());
            }
        } else if (name == "M->TAGLIA") {
            result = ui::CmdList(aTaglia);
        }
    }
    if (table::WorkArea* m = table::area("Q_MOVMAG"))
        m->fieldPut("COD_ART", textVar("comp_cod", 10) + textVar("col_tess", 6) + " " + textVar("drop", 1) +
                                   textVar("taglia", 2));
    // A check can change other fields' variables, such as the size after a new drop.
    redisplayRead();
    return result;
}

// Creates the article for the entry's COD_ART, taking price and discounts from the entry, and
// category and unit from the component. It moves the current area without a KeepArea, hence the
// explicit return to Q_MOVMAG at the end.
void Components::ensureArticle() {
    table::WorkArea* m = table::area("Q_MOVMAG");
    if (!m) return;
    const std::string code = base::Padr(textField(*m, "COD_ART"), 20);
    lastComposedCode() = code;
    // An article that stands is left as it is (appendArticle finds it under
    // its lock, and takes back one a workstation left being created).
    if (!base::Trim(code).empty()) {
        const double prezzo = m->fieldGet("PREZZO").number();
        const double s0 = m->fieldGet("SCONTO").number(), s1 = m->fieldGet("SCONTO1").number(),
                     s2 = m->fieldGet("SCONTO2").number();
        std::string sup, unit;
        if (ui::GSelect("KS_COMP")) {
            table::current()->setOrder(1);
            std::string category;
            if (ui::GSeek(Value(textVar("comp_cod", 10)), false, 1)) {
                category = textField(*table::current(), "CAT_COD");
                unit = textField(*table::current(), "UM");
            }
            if (ui::GSelect("KS_CAT_C")) {
                table::current()->setOrder(1);
                if (ui::GSeek(Value(category), false, 1)) sup = textField(*table::current(), "SUP");
            }
        }
        // The first super-category whose name begins with the category's letter.
        std::size_t x = 0;
        // The empty test matters because an empty prefix would match the first item. With no match
        // x stays 0, so the first super-category is used. The same index then reads sys_catMerc,
        // so both arrays must keep the same order.
        for (std::size_t i = 0; i < arraySize("sys_aSupCat"); ++i)
            if (!sup.empty() && arrayItem("sys_aSupCat", i).rfind(sup, 0) == 0) {
                x = i;
                break;
            }
        // Stored whole in the write that appends it.
        const masters::NewArticle made = masters::appendArticle(code, [&](table::WorkArea& a) {
            a.fieldPut("DESCRIZ", arrayItem("sys_aSupCat", x));
            a.fieldPut("CATEGOR", arrayItem("sys_catMerc", x));
            a.fieldPut("UNIMIS", unit);
            a.fieldPut("STAG", textVar("sys_stag", 3));
            a.fieldPut("COSTO", prezzo);
            a.fieldPut("SCONTO", s0);
            a.fieldPut("SCONTO1", s1);
            a.fieldPut("SCONTO2", s2);
        });
        // Only a row appended by this call is unlocked here.
        if (made == masters::NewArticle::Appended) {
            table::WorkArea& a = *table::area("Q_ARTICO");
            a.unlock(a.recNo());
        }
    }
    ui::GSelect("Q_MOVMAG");
}

// With no active Components or no active field there is nothing to check, so the value is
// accepted.
bool Pr51_comp_valid() {
    const get::GetPtr g = get::GETACTIVE();
    if (!active || !g) return true;
    return active->valid(get::GetVarName(*g));
}

} // namespace stock
