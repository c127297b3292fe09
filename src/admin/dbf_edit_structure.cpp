// The table editor's structure editor: the cell check of the "~Struttura"
// rows and the change of the table to the structure they describe.
#include <algorithm>

#include "admin/dbf_edit.hpp"
#include "admin/dbf_edit_table.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace admin {
namespace {

using base::Value;

constexpr const char* kStru = "DBU_STRU";
constexpr const char* kTitle = "Modify Structure";

// Whether `v` is a value field `f` takes whole.
bool fits(const Value& v, const table::FieldDef& f) {
    switch (f.type) {
    case 'C': return v.isText();
    case 'D': return v.isDate();
    case 'L': return v.isLogical();
    case 'N': return v.isNumber() && base::Str(v.number(), f.length, f.decimals).find('*') == std::string::npos;
    default: return false;
    }
}

std::string placeholderName(table::WorkArea& stru) {
    return "FIELD__" + base::StrZero(stru.fieldGet("ITEM").number(), 3);
}

int number(const Value& v) { return v.isNumber() ? static_cast<int>(v.number()) : 0; }

void putActive(get::Get& g, const Value& v) {
    g.varPut(v);
    g.updateBuffer();
    g.display();
}

// The name typed into a CAMPO cell: blanks inside become "_", upper case, 10 wide.
std::string fieldName(const std::string& typed) { return base::Padr(base::Upper(base::Strtran(base::Alltrim(typed), " ", "_")), 10); }

} // namespace

Value emptyValueOf(char type) {
    switch (type) {
    case 'C': return Value(std::string());
    case 'D': return Value(base::Date());
    case 'L': return Value(false);
    case 'N': return Value(0.0);
    default: return Value();
    }
}

StructureChange changeStructure(const std::string& cFile, const std::vector<TargetField>& target, int sortOrder,
                                bool autoPack) {
    StructureChange out;
    std::vector<table::FieldDef> fields;
    for (const TargetField& t : target) {
        if (t.orig.empty() && emptyValueOf(t.field.type).isNil()) {
            out.failedStep = 1;
            return out;
        }
        fields.push_back(t.field);
    }
    if (fields.empty()) {
        out.failedStep = 1;
        return out;
    }
    TableRebuild r;
    r.cFile = cFile;
    r.fields = fields;
    r.backup = (base::dataFolder() / (cFile + ".BAK")).string();
    r.tagShown = [](const std::string& tag) { shell::Gauge2("  Indice " + tag); };
    r.fill = [&](table::WorkArea& old, table::WorkArea& fresh) {
        shell::Gauge2("Import Dati");
        // Each source reads the old record's fields through pure functions only.
        std::vector<table::KeyFunction> sources;
        std::vector<Value> empty;
        for (const TargetField& t : target) {
            sources.push_back(t.orig.empty() ? table::KeyFunction() : table::compileKey(t.orig, old.layout()));
            empty.push_back(emptyValueOf(t.field.type));
        }
        std::vector<Value> values(target.size());
        auto carry = [&]() {
            if (autoPack && old.deleted()) return true;
            const table::RecordView rec = old.record();
            for (std::size_t i = 0; i < target.size(); ++i) {
                values[i] = sources[i] ? sources[i](rec) : empty[i];
                if (!fits(values[i], target[i].field)) return false;
            }
            if (!fresh.appendBlank()) return false;
            for (std::size_t i = 0; i < target.size(); ++i) fresh.fieldPut(static_cast<int>(i) + 1, values[i]);
            if (old.deleted()) fresh.deleteRecord();
            return true;
        };
        if (sortOrder > 0 && old.setOrder(sortOrder)) {
            for (old.goTop(); !old.eof(); old.skip(1))
                if (!carry()) return Rebuild::Fill;
        } else {
            old.setOrder(0);
            const std::uint32_t n = old.recCount();
            for (std::uint32_t rec = 1; rec <= n; ++rec) {
                old.goTo(rec);
                if (!carry()) return Rebuild::Fill;
            }
        }
        shell::Gauge2("Salvataggio dati");
        return Rebuild::Done;
    };
    shell::Gauge2("Verifica Preliminare");
    switch (rebuildTable(r)) {
    case Rebuild::Done: out.failedStep = 0; break;
    case Rebuild::Backup: out.failedStep = 1; break;
    case Rebuild::Create: out.failedStep = 2; break;
    case Rebuild::Fill:
    case Rebuild::Source: out.failedStep = 3; break;
    case Rebuild::Busy:
    case Rebuild::Replace: out.failedStep = 4; break;
    case Rebuild::Index: out.failedStep = 5; break;
    }
    return out;
}

bool DBFEdit_STR_R(ui::TableBrowse* oTB) {
    const get::GetPtr g = get::GETACTIVE();
    return g ? structureCell(*g, oTB) : true;
}

bool structureCell(get::Get& cell, ui::TableBrowse* oTB) {
    get::Get* g = &cell;
    table::WorkArea* stru = table::area(kStru);
    if (!stru) return true;
    const std::string name = base::Lower(base::Trim(g->name()));
    const std::string field = name.substr(name.rfind('>') == std::string::npos ? 0 : name.rfind('>') + 1);
    const Value v = g->varGet();
    const std::uint32_t rec = stru->recNo();
    bool result = true;
    if (field == "campo") {
        std::string campo = fieldName(v.isText() ? v.text() : std::string());
        if (base::Trim(campo).empty()) campo = base::Padr(placeholderName(*stru), 10);
        putActive(*g, Value(campo));
        stru->fieldPut("CAMPO", Value(campo));
        int same = 0;
        for (stru->goTop(); !stru->eof(); stru->skip(1))
            if (stru->recNo() != rec && stru->fieldGet("CAMPO").text() == campo) ++same;
        stru->goTo(rec);
        if (same) {
            ui::Msg("Errore", "Nome Campo gia' esistente.", "K", "!");
            campo = base::Padr(placeholderName(*stru), 10);
            putActive(*g, Value(campo));
            stru->fieldPut("CAMPO", Value(campo));
            result = false;
        }
        if (base::Trim(stru->fieldGet("TIPO").text()).empty()) {
            stru->fieldPut("TIPO", Value(std::string("C")));
            stru->fieldPut("LUNG", Value(10.0));
            stru->fieldPut("DEC", Value(0.0));
        }
    } else if (field == "tipo") {
        result = ui::CmdList({"Carattere", "Data     ", "Logico   ", "Numerico "});
        const Value t = g->varGet();
        const std::string type = t.isText() ? base::Left(t.text(), 1) : std::string();
        stru->fieldPut("TIPO", Value(type));
        if (type == "C") stru->fieldPut("DEC", Value(0.0));
        if (type == "D") {
            stru->fieldPut("LUNG", Value(8.0));
            stru->fieldPut("DEC", Value(0.0));
        }
        if (type == "L") {
            stru->fieldPut("LUNG", Value(1.0));
            stru->fieldPut("DEC", Value(0.0));
        }
    } else if (field == "lung") {
        int lung = std::clamp(number(v), 1, 160);
        const std::string type = base::Trim(stru->fieldGet("TIPO").text());
        if (type == "D") lung = 8;
        if (type == "L") lung = 1;
        putActive(*g, Value(static_cast<double>(lung)));
    } else if (field == "dec") {
        int dec = 0;
        if (base::Trim(stru->fieldGet("TIPO").text()) == "N") {
            const int lung = number(stru->fieldGet("LUNG"));
            dec = lung < 3 ? 0 : std::clamp(number(v), 0, lung - 2);
        }
        putActive(*g, Value(static_cast<double>(dec)));
    } else if (field == "orig") {
        putActive(*g, Value(base::Upper(base::Ltrim(v.isText() ? v.text() : std::string()))));
    }
    if (oTB) oTB->refreshCurrent();
    return result;
}

bool DbfEdit_MOD(const std::string& cFile) {
    DbfEditor* e = runningEditor();
    const std::string savedOrd = e ? e->cOrd : std::string();
    const int area = table::currentArea();
    const table::WorkArea* w = table::area(cFile);
    const std::uint32_t rec = table::current() ? table::current()->recNo() : 0;
    const int order = w ? w->order() : 0;
    const std::vector<std::string> tags = e ? e->aTag : std::vector<std::string>{base::Padr("<NO INDEX>", 10)};

    Value newFile{base::Padr(base::Upper(cFile), 8)}, sortIndex{tags.front()}, autoPack{std::string(" ")};
    ui::GForm(std::string_view(kTitle), 10, 28, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(1, 12, "File:");
    get::addGetAtCursor(list, get::varOf(newFile), "cNewFile", "XXXXXXXX");
    ui::GetSet("false", list);
    ui::labelTo(3, 12, "Sort Index:");
    get::addGetAtCursor(list, get::varOf(sortIndex), "cSortIndex", "@K!");
    ui::GetSet("list", list, [tags](get::Get&) { return ui::CmdList(tags); });
    ui::labelTo(5, 12, "Auto Pack:");
    get::addGetAtCursor(list, get::varOf(autoPack), "cAutoPack", "!");
    ui::GetSet("check", list);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list);
    ui::GForm();
    if (key == event::K_ESC ||
        ui::Msg(kTitle, "Modifica Struttura " + cFile + ";Confermi Modifiche?", "KA", "!", 2) != "K") {
        if (e) e->cOrd = savedOrd;
        return false;
    }

    ui::ElincON();
    shell::GaugeGuard gauge("MODIFY STRUCTURE");
    std::vector<TargetField> target;
    if (table::WorkArea* stru = table::area(kStru)) {
        for (stru->goTop(); !stru->eof(); stru->skip(1)) {
            if (stru->deleted()) continue;
            TargetField t;
            t.field.name = base::Alltrim(stru->fieldGet("CAMPO").text());
            const std::string type = base::Trim(stru->fieldGet("TIPO").text());
            t.field.type = type.empty() ? ' ' : type[0];
            t.field.length = number(stru->fieldGet("LUNG"));
            t.field.decimals = number(stru->fieldGet("DEC"));
            t.orig = base::Alltrim(stru->fieldGet("ORIG").text());
            target.push_back(t);
        }
    }
    int sortOrder = 0;
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (base::Trim(tags[i]) == base::Trim(sortIndex.text())) sortOrder = static_cast<int>(i);
    const StructureChange change = changeStructure(cFile, target, sortOrder, !base::Trim(autoPack.text()).empty());
    gauge.close();
    ui::Elincoff();
    static const char* errors[] = {"Verifica Struttura fallita.", "DBCreate DBU_TEMP fallito.",
                                   "Errori nell'origine dati.", nullptr, "Reindex fallita"};
    if (change.failedStep == 0) {
        ui::Msg(kTitle, "Operazione Eseguita correttamente", "K", "I");
    } else {
        const std::string text = change.failedStep == 4 ? "DBU_TEMP-> " + cFile + " Fallito"
                                                        : std::string(errors[change.failedStep - 1]);
        ui::Msg(kTitle, "ERRORE:;" + text + ";; Operazione Abortita", "K", "X");
    }
    if (e) e->cOrd = savedOrd;
    if (ui::GSelect(cFile)) {
        table::WorkArea& t = *table::current();
        t.setOrder(order);
        t.goTop();
        if (e) e->aStructure = t.layout().fields();
    }
    table::select(area);
    if (table::current() && rec) table::current()->goTo(rec);
    return true;
}

} // namespace admin
