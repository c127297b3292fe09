// The table editor's operations on many records: delete list, replace of a
// field, append from another table and zap.
#include "admin/dbf_edit.hpp"
#include "admin/dbf_edit_table.hpp"
#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/base/data_path.hpp"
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
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

using base::Value;

constexpr const char* kDone = "Operazione effettuata con successo.";

void refresh(ui::TableBrowse* oTB) {
    if (oTB) oTB->refreshAll();
}

// A small form of one labelled field; the key that ended its read.
int oneFieldForm(const std::string& title, int cols, const std::string& label, Value& var, const std::string& name,
                 const std::string& picture, const std::vector<std::string>& list) {
    ui::GForm(std::string_view(title), 6, cols, std::string_view("C"));
    ui::Puli("DN");
    ui::labelTo(1, 12, label);
    get::GetList fields;
    get::addGetAtCursor(fields, get::varOf(var), name, picture);
    if (!list.empty()) ui::GetSet("list", fields, [list](get::Get&) { return ui::CmdList(list); });
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(fields);
    ui::GForm();
    return key;
}

bool confirmed(const std::string& title, const std::string& text) { return ui::Msg(title, text, "KA", "!", 2) == "K"; }

// The table back open shared under its alias on `order`; the caller's area current again.
void reopen(const std::string& cFile, int order, int area) {
    if (ui::GSelect(cFile)) table::current()->setOrder(order);
    table::select(area);
}

Rebuild copyAll(table::WorkArea& old, table::WorkArea& fresh) {
    const std::uint32_t n = old.recCount();
    for (std::uint32_t rec = 1; rec <= n; ++rec) {
        old.goTo(rec);
        if (!fresh.appendBlank()) return Rebuild::Fill;
        copyByName(old, fresh);
        if (old.deleted()) fresh.deleteRecord();
    }
    return Rebuild::Done;
}

} // namespace

void markVisible(table::WorkArea& w, MarkOperation op) {
    for (w.goTop(); !w.eof(); w.skip(1)) {
        const bool mark = op == MarkOperation::Delete || (op == MarkOperation::Toggle && !w.deleted());
        if (mark) w.deleteRecord();
        else w.recall();
    }
    w.commit();
}

void replaceVisible(table::WorkArea& w, int n, const Value& value) {
    const int order = w.order();
    const std::uint32_t rec = w.recNo();
    w.setOrder(0);
    for (w.goTop(); !w.eof(); w.skip(1)) w.fieldPut(n, value);
    w.commit();
    w.setOrder(order);
    w.goTo(rec);
}

std::string replacePicture(const table::FieldDef& f) {
    if (f.type == 'N') {
        std::string mask(static_cast<std::size_t>(f.length), '9');
        if (f.decimals > 0) mask[static_cast<std::size_t>(f.length - f.decimals - 1)] = '.';
        return "@S " + mask;
    }
    if (f.type == 'L') return "Y";
    return {};
}

Rebuild appendFrom(const std::string& cFile, const std::string& source) {
    TableRebuild r;
    r.cFile = cFile;
    r.retry = true;
    r.tagShown = [](const std::string& tag) { shell::Gauge2("  Indice " + tag); };
    r.fill = [&source](table::WorkArea& old, table::WorkArea& fresh) {
        if (copyAll(old, fresh) != Rebuild::Done) return Rebuild::Fill;
        table::select(0);
        const table::OpenResult o = table::use(source, table::OpenMode::Shared, "DBU_SOURCE");
        if (o != table::OpenResult::Ok && o != table::OpenResult::IndexDamaged) return Rebuild::Source;
        table::WorkArea& from = *table::current();
        Rebuild result = Rebuild::Done;
        try {
            const std::uint32_t n = from.recCount();
            for (std::uint32_t rec = 1; rec <= n && result == Rebuild::Done; ++rec) {
                from.goTo(rec);
                if (!fresh.appendBlank()) result = Rebuild::Fill;
                else copyByName(from, fresh);
            }
        } catch (const base::RuntimeError&) {
            result = Rebuild::Source;
        }
        table::select(from.number());
        table::closeArea();
        return result;
    };
    return rebuildTable(r);
}

Rebuild zapTable(const std::string& cFile) {
    TableRebuild r;
    r.cFile = cFile;
    r.tagShown = [](const std::string& tag) { shell::Gauge2("  Indice " + tag); };
    return rebuildTable(r);
}

bool DbfEdit_DEL(ui::TableBrowse* oTB) {
    DbfEditor* e = runningEditor();
    table::WorkArea* w = e ? table::area(e->cFile) : nullptr;
    if (!w) return false;
    const std::uint32_t rec = w->recNo();
    static const std::vector<std::string> ops{"DELETE", "RECALL", "TOGGLE"};
    Value op{std::string("DELETE")};
    const int key = oneFieldForm("Delete/Restore", 28, "Operazione", op, "cDelRest", "@K!", ops);
    const std::string text = base::Trim(op.text());
    MarkOperation mark;
    if (text == "DELETE") mark = MarkOperation::Delete;
    else if (text == "RECALL") mark = MarkOperation::Recall;
    else if (text == "TOGGLE") mark = MarkOperation::Toggle;
    else return false;
    if (key != event::K_PGDN) return false;
    if (!confirmed("DbfEdit DEL", "Confermi l'operazione di " + text + "?")) return false;
    table::select(w->number());
    if (!ui::NetFunz("FLOCK")) return false;
    markVisible(*w, mark);
    w->unlock();
    w->goTo(rec);
    refresh(oTB);
    ui::Msg("DbfEdit DEL", kDone, "K", "I");
    return true;
}

bool DbfEdit_REPL(ui::TableBrowse* oTB) {
    DbfEditor* e = runningEditor();
    table::WorkArea* w = e ? table::area(e->cFile) : nullptr;
    if (!w || !oTB || w->fieldCount() == 0) return true;
    const int n = std::clamp(oTB->colPos(), 1, w->fieldCount());
    const table::FieldDef f = w->field(n);
    Value value = w->eof() ? table::RecordView(w->layout(), table::blankRecord(w->layout())).get(n - 1) : w->fieldGet(n);
    const int key = oneFieldForm("DbfEdit REPLACE", std::max(f.length + 15, 28), f.name, value, f.name,
                                 replacePicture(f), {});
    if (key != event::K_PGDN) return true;
    if (!confirmed("DbfEdit REPLACE", "Confermi la sostituzione di TUTTI i valori di " + f.name + "?")) return true;
    table::select(w->number());
    if (!ui::NetFunz("FLOCK")) return true;
    ui::ElincON();
    replaceVisible(*w, n, value);
    w->unlock();
    refresh(oTB);
    ui::Elincoff();
    ui::Msg("DbfEdit REPLACE", kDone, "K", "I");
    return true;
}

bool DbfEdit_APP(const std::string& cFile) {
    const int area = table::currentArea();
    window::FileDialogRequest req;
    req.title = "Append From...";
    req.filters = {{"Archivi", {"*" + ui::sysExt()}}};
    req.folder = base::dataFolder().string();
    const std::optional<std::string> chosen = window::FileDialog(req);
    if (!chosen) return false;
    if (!confirmed("Append From..", "Confermi l'importazione dei record?")) return false;
    ui::ElincON();
    const table::WorkArea* w = table::area(cFile);
    const int order = w ? w->order() : 0;
    shell::GaugeGuard gauge;  // opened by the first step shown
    const Rebuild r = appendFrom(cFile, base::resolveOutsidePath(*chosen).string());
    gauge.close();
    ui::Elincoff();
    if (r == Rebuild::Busy) ui::Msg("Append From..", "File " + cFile + " Occupato");
    else if (r == Rebuild::Source) ui::Msg("Append From..", "File SORGENTE non disponibile");
    else if (r != Rebuild::Done)
        ui::Msg("Append From..", "Record NON accodati:;gli indici dell'archivio non sono ricostruibili.");
    else ui::Msg("Append From..", kDone, "K", "I");
    reopen(cFile, order, area);
    return true;
}

bool DbfEdit_ZAP(const std::string& cFile) {
    const int area = table::currentArea();
    if (!confirmed("DbfEdit ZAP", "Conferma ZAP archivio " + cFile + "?; la cancellazione e' PERMANENTE!")) return false;
    const table::WorkArea* w = table::area(cFile);
    const int order = w ? w->order() : 0;
    shell::GaugeGuard gauge("Ricostruzione indici..");
    const Rebuild r = zapTable(cFile);
    gauge.close();
    if (r == Rebuild::Done) ui::Msg("DbfEdit ZAP", kDone, "K", "I");
    else ui::Msg("DbfEdit ZAP", "ZAP Archivio non effettuato");
    reopen(cFile, order, area);
    return true;
}

} // namespace admin
