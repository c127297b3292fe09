/*
 * Builds a 20-character article code out of component, colour, drop and size, and puts it into the
 * article field the user was editing. comp_ext declares four private variables, starts them from
 * the last confirmed code and runs the form. comp_ext_valid checks each field and keeps the lists
 * for the later ones in step, through the Lists object that active points to. On confirmation the
 * pieces are joined, remembered, written to the field and passed to makeComponentArticle. The
 * look-ups change the current work area, so they run under a KeepArea.
 */
#include "customers/kesmo/haberdashery/comp_ext.hpp"

#include <algorithm>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/article.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "stock/entry_components.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

// The lists of one form, read and replaced by its validation.
struct Lists {
    // Until a component is validated the form offers a blank colour and the marks "-" and "--",
    // which stand for no drop and no size.
    std::vector<std::string> colours{std::string(6, ' ')};
    std::vector<std::string> drops{"-"};
    std::vector<std::string> sizes{"--"};
    std::vector<std::string> allDrops;
};
// The validation is a plain function without access to comp_ext's locals, so it finds the lists
// here. Null while no form is open.
Lists* active = nullptr;

bool contains(const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Selects the area and sets its order as a side effect, and returns null when the area cannot be
// selected. Callers test the result before using it.
table::WorkArea* open(const char* alias, int order) {
    if (!ui::GSelect(alias)) return nullptr;
    table::current()->setOrder(order);
    return table::current();
}

// The component's category and whether it goes by size; its category's colour column.
struct Component {
    std::string category, unit, group, column;
    bool sized = false;
};
// Two look-ups in a chain: the component by season and 10-character code, then its category by
// season and 4-character code. A failed look-up leaves its members empty, so an unknown component
// has no colour column and counts as not sized.
Component componentOf(const std::string& code) {
    Component c;
    const std::string stag = season();
    if (table::WorkArea* comp = open("KS_COMP", 1); comp && comp->seekIn(1, Value(stag + base::Padr(code, 10)), false)) {
        c.category = raw(*comp, "CAT_COD");
        c.unit = raw(*comp, "UM");
        c.sized = !text(*comp, "TG").empty();
    }
    if (table::WorkArea* cat = open("KS_CAT_C", 1);
        cat && !base::Trim(c.category).empty() && cat->seekIn(1, Value(stag + base::Padr(c.category, 4)), false)) {
        c.group = text(*cat, "SUP");
        c.column = text(*cat, "TAB_COL_C");
    }
    return c;
}

// Runs after the component is accepted. It rebuilds the lists from that component and replaces
// just those values of colour, drop and size that the new lists no longer contain.
void componentChosen(Lists& l) {
    const Component c = componentOf(variableText("comp_cod", 10));
    l.colours.clear();
    // With no category column, or one that names no field of KS_TAB_C, the list stays empty and
    // comp_ext_valid then refuses every colour.
    if (table::WorkArea* t = open("KS_TAB_C", 1); t && !c.column.empty() && t->fieldPos(c.column)) {
        const std::string stag = season();
        for (t->seek(Value(stag), true); !t->eof() && raw(*t, "STAG") == stag; t->skip(1)) {
            const std::string colour = base::Padr(raw(*t, c.column.c_str()), 6);
            // Several rows of the season may hold the same colour; it is offered once.
            if (!contains(l.colours, colour)) l.colours.push_back(colour);
        }
        std::sort(l.colours.begin(), l.colours.end());
    }
    if (!contains(l.colours, variableText("col_tess", 6))) macro::assignVariable("col_tess", std::string(6, ' '));
    if (c.sized && !l.allDrops.empty()) {
        l.drops = l.allDrops;
        const std::string drop = variableText("drop", 1);
        // A "-" left by an unsized component, when KS_TAG has no such drop, is replaced by the
        // first drop and that drop's first size.
        if (!contains(l.drops, drop)) {
            l.sizes = dropSizes(l.drops.front());
            macro::assignVariable("drop", l.drops.front());
            macro::assignVariable("taglia", l.sizes.front());
        } else {
            // The drop still fits, so it stays, and the size changes just when this drop does not
            // list it.
            l.sizes = dropSizes(drop);
            if (!contains(l.sizes, variableText("taglia", 2))) macro::assignVariable("taglia", l.sizes.front());
        }
    } else {
        // Not by size, and by size when the table has no drop of the nation.
        l.drops = {"-"};
        l.sizes = {"--"};
        macro::assignVariable("drop", std::string("-"));
        macro::assignVariable("taglia", std::string("--"));
    }
}

// The widths are fixed, 10 + 6 + 1 + 1 + 2 = 20, because comp_ext cuts the remembered code at the
// same places. Each part is padded, so a short component code does not shift the colour.
std::string composed() {
    return variableText("comp_cod", 10) + variableText("col_tess", 6) + " " + variableText("drop", 1) +
           variableText("taglia", 2);
}

} // namespace

std::string& lastExtendedCode() {
    static std::string code(20, ' ');
    return code;
}

std::vector<std::string> dropSizes(const std::string& drop) {
    // There are twelve entries whatever the look-up gives, so callers may take front() without
    // testing for an empty list.
    std::vector<std::string> sizes(12, std::string(2, ' '));
    table::KeepArea keep;
    table::WorkArea* t = open("KS_TAG", 1);
    if (!t || !t->seekIn(1, Value("IT" + base::Padr(drop, 1)), false)) return sizes;
    // The field name is built from the index: 0 reads T01 and 11 reads T12.
    for (int i = 0; i < 12; ++i) sizes[static_cast<std::size_t>(i)] = base::Padr(raw(*t, ("T" + base::StrZero(i + 1, 2)).c_str()), 2);
    return sizes;
}

bool makeComponentArticle(const std::string& code, const std::string& comp) {
    table::KeepArea keep;
    // An article that stands is left as it is (appendArticle finds it under
    // its lock, and takes back one a workstation left being created).
    const Component c = componentOf(comp);
    const std::vector<std::string> groups = siteList("sys_aSupCat"), categories = siteList("sys_catMerc");
    // The two site lists are parallel: the position of the group in the first picks the goods
    // category in the second. When no entry begins with the group, or the component has none, x
    // stays 0 and the first entries are used.
    std::size_t x = 0;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (!c.group.empty() && groups[i].rfind(c.group, 0) == 0) {
            x = i;
            break;
        }
    // Stored whole in the write that appends it.
    const masters::NewArticle made = masters::appendArticle(base::Padr(code, 20), [&](table::WorkArea& a) {
        // Each list is tested against x separately, so a shorter one gives a blank field instead
        // of a read past its end.
        a.fieldPut("DESCRIZ", Value(x < groups.size() ? groups[x] : std::string()));
        a.fieldPut("CATEGOR", Value(x < categories.size() ? categories[x] : std::string()));
        a.fieldPut("UNIMIS", Value(c.unit));
        a.fieldPut("STAG", Value(season()));
    });
    if (made != masters::NewArticle::Appended) return false;
    table::WorkArea& a = *table::area("Q_ARTICO");
    // The appended record is complete at this point, so its lock is released at once.
    a.unlock(a.recNo());
    return true;
}

Value comp_ext(const std::string& cQuantit) {
    macro::RunningProgram program("comp_ext");
    table::WorkArea* caller = table::current();
    // Both the calling area and the edited field are taken before the form opens, since the form's
    // own gets become the active ones.
    const get::GetPtr field = get::GETACTIVE();
    Lists lists;
    if (!field || get::GetVarName(*field).find("COD_ART") == std::string::npos) return Value(false);
    {
        table::KeepArea keep;
        if (table::WorkArea* t = open("KS_TAG", 1)) {
            const Value it(std::string("IT"));
            // Limits KS_TAG to the rows of nation "IT". The scope stays on while the form is open
            // and is cleared after it closes.
            t->setScope(it, it);
            for (t->goTop(); !t->eof(); t->skip(1)) lists.allDrops.push_back(base::Padr(raw(*t, "DROP"), 1));
            t->goTop();
        }
    }
    const bool withQuantity = !base::Trim(cQuantit).empty();
    macro::PrivateScope scope;
    const std::string last = base::Padr(lastExtendedCode(), 20);
    // Offsets count from 0: 0 to 9 component, 10 to 15 colour, 16 the blank that is skipped, 17
    // drop, 18 and 19 size.
    scope.declare("comp_cod", Value(last.substr(0, 10)));
    scope.declare("col_tess", Value(last.substr(10, 6)));
    scope.declare("drop", Value(last.substr(17, 1)));
    scope.declare("taglia", Value(last.substr(18, 2)));
    scope.declare("numero", Value(1.0));
    // The earlier pointer is kept and put back after the read, so a form opened from within
    // another returns the outer one its lists, and active does not outlive the local object.
    Lists* before = active;
    active = &lists;

    ui::GForm(std::string_view("Componente esteso"), withQuantity ? 15 : 12, 32, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    const auto valid = [](get::Get&) { return comp_ext_valid(); };
    struct Input {
        int row, col;
        const char* label;
        const char* name;
        const char* kind;
    };
    // The four gets share one validation, which tells them apart by variable name, so a name
    // changed here must be changed in comp_ext_valid too.
    for (const Input& in : {Input{1, 13, "Componente", "comp_cod", "..."}, Input{3, 17, "Cod. Colore", "col_tess", "list"},
                            Input{5, 22, "Drop", "drop", "list"}, Input{7, 21, "Taglia", "taglia", "list"}}) {
        ui::labelTo(in.row, 12, in.label);
        get::addGet(list, in.row, in.col, get::varByName(in.name), std::string("m->") + in.name, "@K!");
        ui::GetSet(in.kind, list, valid);
    }
    if (withQuantity) {
        window::Form* f = ui::currentForm();
        ui::Ubarra(8.5, 1, 8.5, f ? f->MaxCol() : 31);
        ui::labelTo(10, 12, "Quantita'");
        get::addGet(list, 10, 16, get::varByName("numero"), "m->numero", "@K 9999999.999");
    }
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    ui::GForm();
    active = before;
    if (table::WorkArea* t = table::area("KS_TAG")) t->setScope(std::nullopt, std::nullopt);

    if (key == event::K_PGDN) {
        // The code is composed while the four privates are still in scope. Ending the form with
        // another key leaves field, row and remembered code as they were.
        const std::string code = composed();
        lastExtendedCode() = code;
        field->varPut(Value(code));
        field->display();
        if (withQuantity && caller) {
            const Value* n = macro::findVariable("numero");
            // A value that is not a number is stored as 0.
            const double q = n && n->isNumber() ? n->number() : 0;
            caller->fieldPut("QUANTIT", Value(q));
            caller->fieldPut("QTAORD", Value(q));
            caller->fieldPut("STATUS", Value(std::string(" ")));
        }
        // The result is not needed: false is also the answer for an article already on file.
        makeComponentArticle(code, code.substr(0, 10));
    }
    // Confirmed or not, the caller finds its own area current again.
    if (caller) table::select(caller->alias());
    return Value(true);
}

bool comp_ext_valid() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || !active) return true;
    Lists& l = *active;
    const std::string name = get::GetVarName(*g);
    bool result = true;
    {
        table::KeepArea keep;
        if (name == "M->COMP_COD") {
            result = ui::PostMatch();
            // The dependent lists are rebuilt just for an accepted component; a refused one leaves
            // them as they were.
            if (result) componentChosen(l);
        } else if (name == "M->COL_TESS") {
            result = !l.colours.empty() && ui::CmdList(l.colours);
        } else if (name == "M->DROP") {
            result = ui::CmdList(l.drops);
            const std::string drop = variableText("drop", 1);
            // The mark "-" has no row of sizes to load, so the list stays at "--".
            if (result && drop != "-") {
                l.sizes = dropSizes(drop);
                if (!contains(l.sizes, variableText("taglia", 2))) macro::assignVariable("taglia", l.sizes.front());
            }
        } else if (name == "M->TAGLIA") {
            result = ui::CmdList(l.sizes);
        }
    }
    // A check may have assigned colour, drop or size besides the field being left, so the whole
    // read is shown again.
    stock::redisplayRead();
    return result;
}

} // namespace kesmo::haberdashery
