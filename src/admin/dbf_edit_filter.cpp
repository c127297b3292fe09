// The table editor's record filter: the text typed into "Filtro" or built by
// the configurator, compiled with the vocabulary of index keys only, so that
// a filter reads fields and calls pure functions and nothing else.
#include <exception>

#include "admin/dbf_edit.hpp"
#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_browse.hpp"

namespace admin {
namespace {

using base::Value;

// A filter over the current record. Until it is settled an error reaches
// the caller, who reports it; afterwards a record it cannot be evaluated on
// (a division by zero met while browsing) is one it does not show.
class FilterBlock : public base::CodeBlock {
public:
    FilterBlock(table::KeyFunction fn, std::string text) : fn_(std::move(fn)), text_(std::move(text)) {}
    Value eval(std::span<const Value>) const override {
        const table::WorkArea* w = table::current();
        if (!w) return false;
        try {
            Value v = fn_(w->record());
            if (!v.isLogical()) throw base::RuntimeError("Tipo errato", text_);
            return v;
        } catch (const base::RuntimeError&) {
            if (!settled_) throw;
            return false;
        }
    }
    const std::string& text() const override { return text_; }
    void settle() const { settled_ = true; }

private:
    table::KeyFunction fn_;
    std::string text_;
    mutable bool settled_ = false;
};

std::shared_ptr<const FilterBlock> makeFilter(std::string_view text, const table::Layout& layout) {
    const std::string t = base::Alltrim(text);
    table::KeyFunction fn = table::compileKey(t, layout);
    // A filter that gives no logical is refused at once, also on an empty
    // table; one that cannot run on a blank record is left to the records.
    const std::string blank = table::blankRecord(layout);
    bool logical = true;
    try {
        logical = fn(table::RecordView(layout, blank)).isLogical();
    } catch (const base::RuntimeError&) {
    }
    if (!logical) throw base::RuntimeError("Tipo errato", t);
    return std::make_shared<const FilterBlock>(std::move(fn), t);
}

std::string symbolOf(const std::string& op) {
    static const std::pair<const char*, const char*> symbols[] = {
        {"UGUALE A     ", " =  "}, {"DIVERSO DA   ", " != "}, {"MAGGIORE DI  ", " >  "},
        {"MAGG/UGUALE A", " >= "}, {"MINORE DI    ", " <  "}, {"MIN/UGUALE A ", " <= "}};
    for (const auto& [name, symbol] : symbols)
        if (op == name) return symbol;
    return " =  ";
}

// A text literal of the language holding `v` as it is: the first of the
// three quote pairs that `v` does not hold.
std::optional<std::string> quoted(const std::string& v) {
    static const std::pair<char, char> quotes[] = {{'"', '"'}, {'\'', '\''}, {'[', ']'}};
    for (const auto& [open, close] : quotes)
        if (v.find(close) == std::string::npos) return std::string(1, open) + v + close;
    return std::nullopt;
}

void refresh(ui::TableBrowse* oTB) {
    if (!oTB) return;
    oTB->refreshAll();
    oTB->setHilite(false);
}

} // namespace

const std::vector<std::string>& filterOperations() {
    static const std::vector<std::string> ops{"UGUALE A     ", "DIVERSO DA   ", "MAGGIORE DI  ", "MAGG/UGUALE A",
                                              "MINORE DI    ", "MIN/UGUALE A ", "CONTIENE     ", "NON CONTIENE "};
    return ops;
}

std::optional<std::string> filterCondition(const FilterCondition& c, const std::vector<table::FieldDef>& structure) {
    const std::string f = base::Trim(c.field), v = base::Trim(c.value);
    const table::FieldDef* def = nullptr;
    for (const table::FieldDef& d : structure)
        if (base::iequals(d.name, f)) def = &d;
    if (!def) return std::nullopt;
    if (c.operation == "CONTIENE     " || c.operation == "NON CONTIENE ") {
        const auto q = quoted(v);
        if (!q) return std::nullopt;
        if (c.operation == "CONTIENE     ") return *q + " $ Upper(Transform(" + f + ",\"\"))";
        return "At(" + *q + ", Upper(Transform(" + f + ",\"\"))) = 0";
    }
    const std::string symbol = symbolOf(c.operation);
    if (def->type == 'N') {
        // A number stands as itself: anything else is not a number.
        if (!base::ParseNumber(v)) return std::nullopt;
        return f + symbol + v;
    }
    const auto q = quoted(v);
    if (!q) return std::nullopt;
    if (def->type == 'D') return f + symbol + "CtoD(" + *q + ")";
    return f + symbol + *q;
}

std::optional<std::string> filterText(const std::vector<FilterCondition>& rows,
                                      const std::vector<table::FieldDef>& structure) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto c = filterCondition(rows[i], structure);
        if (!c) return std::nullopt;
        if (i) text += " .AND. ";
        text += *c;
    }
    return base::Padr(text, 200);
}

base::BlockPtr compileFilter(std::string_view text, const table::Layout& layout) {
    auto filter = makeFilter(text, layout);
    filter->settle();
    return filter;
}

bool applyFilter(table::WorkArea& w, std::string_view text) {
    const std::string t = base::Alltrim(text);
    if (t.empty()) {
        w.setFilter(nullptr);
        w.goTop();
        return true;
    }
    try {
        const auto filter = makeFilter(t, w.layout());
        w.setFilter(filter);
        w.goTop();
        filter->settle();
        return true;
    } catch (const std::exception&) {
        w.setFilter(nullptr);
        w.goTop();
        return false;
    }
}

bool DbfEdit_Filtro(ui::TableBrowse* oTB, bool lForceTrue) {
    DbfEditor* e = runningEditor();
    if (!e) return true;
    const get::GetPtr active = get::GETACTIVE();
    // The field's edit is taken in before its validation runs: a change shows
    // as a value other than the one the field had when entered.
    if (!lForceTrue && !(active && (active->changed() || !(active->varGet() == active->original())))) return true;
    table::WorkArea* w = table::area(e->cFile);
    if (!w) return true;
    bool result = true;
    if (!applyFilter(*w, e->cFiltro)) {
        ui::Msg("DbfEdit", "Errore nell'importazione del filtro", "K", "X");
        result = false;
    }
    refresh(oTB);
    return result;
}

bool DbfEdit_config(ui::TableBrowse* oTB) {
    DbfEditor* e = runningEditor();
    if (!e) return true;
    event::ClearTypeahead();
    get::GetPtr filterField;
    for (const get::GetPtr& g : ui::Getlist())
        if (g && base::iequals(g->name(), "cFiltro")) filterField = g;
    if (!filterField) return true;
    event::ScopedBinding noAltC(event::altLetter('C'), {});

    std::vector<std::string> campi;
    for (const table::FieldDef& f : e->aStructure) campi.push_back(base::Padr(f.name, 10));
    const std::vector<std::string>& ops = filterOperations();
    Value fields[3], operations[3], values[3], ands[2];
    for (int k = 0; k < 3; ++k) {
        fields[k] = campi.empty() ? std::string(10, ' ') : campi.front();
        operations[k] = ops.front();
        values[k] = std::string(20, ' ');
    }
    ands[0] = ands[1] = std::string(" ");

    ui::GForm(std::string_view("DbfEdit - Configuratore filtro"), 13, 56, std::string_view("C"));
    ui::Puli("DN");
    window::Form& form = *ui::currentForm();
    ui::SayStyle centred;
    centred.justy = 0;
    ui::GSay(1, form.MaxCol() / 2.0, "Mostra tutti i record di " + e->cFile + " dove:", centred);
    ui::Ubarra(2.2, 1, 2.2, form.MaxCol() - 2);
    ui::GSay(3, 2, std::string("Campo"));
    ui::GSay(3, 15, std::string("Operazione"));
    ui::GSay(3, 31, std::string("Valore"));
    ui::GSay(3, 52, std::string("e"));

    get::GetList list;
    // Shows the rows up to the first "and" box left blank; the others stay
    // behind white on white and cannot be entered.
    auto showRows = [&list] {
        std::size_t last = 4;
        if (list.size() >= 8 && !base::Trim(list[3]->varGet().text()).empty())
            last = base::Trim(list[7]->varGet().text()).empty() ? 8 : list.size();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const bool on = i < last;
            list[i]->preBlock = on ? get::GetBlock() : get::GetBlock([](get::Get&) { return false; });
            list[i]->colorSet = on ? "N/W*,W+/B" : "W/W";
            list[i]->display();
        }
        return true;
    };
    for (int k = 0; k < 3; ++k) {
        const int row = 2 * k + 4;
        get::addGet(list, row, 1, get::varOf(fields[k]), "axCampi", "@K!");
        ui::GetSet("list", list, [campi](get::Get&) { return ui::CmdList(campi); });
        get::addGet(list, row, ui::endOfLast(list) + 1, get::varOf(operations[k]), "axOperaz", "@K!");
        ui::GetSet("list", list, [&ops](get::Get&) { return ui::CmdList(ops); });
        get::addGet(list, row, ui::endOfLast(list) + 1, get::varOf(values[k]), "axValore", "@K!");
        if (k < 2) {
            get::addGet(list, row, ui::endOfLast(list) + 1, get::varOf(ands[k]), "axAND", "@K!");
            ui::GetSet("check", list, [&showRows](get::Get&) { return showRows(); }, false);
        }
    }
    showRows();
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    const int key = ui::GRead(list);
    ui::GForm();

    if (key == event::K_ESC) {
        e->cFiltro = std::string(200, ' ');
    } else {
        ui::ElincON();
        int n = 1;
        if (!base::Trim(ands[0].text()).empty()) n = base::Trim(ands[1].text()).empty() ? 2 : 3;
        std::vector<FilterCondition> rows;
        for (int k = 0; k < n; ++k) rows.push_back({fields[k].text(), operations[k].text(), values[k].text()});
        // A condition that cannot be written safely leaves a text that does
        // not compile, which the filter then reports.
        e->cFiltro = filterText(rows, e->aStructure).value_or(base::Padr("?", 200));
        ui::Elincoff();
    }
    filterField->varPut(Value(e->cFiltro));
    filterField->updateBuffer();
    filterField->display();
    DbfEdit_Filtro(oTB, true);
    event::PostAppEvent(event::K_CTRL_END);
    return true;
}

} // namespace admin
