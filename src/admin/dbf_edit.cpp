// The table editor "DB Edit": any table of the data folder in a browse, with
// its order, seek and filter on the page "~Tabella" and its structure as
// editable rows of the work table DBU_STRU on the page "~Struttura".
#include "admin/dbf_edit.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

#include "admin/dbf_edit_table.hpp"
#include "platform/base/folder_open.hpp"
#include "ui/tab_form.hpp"
#include "platform/base/error.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/tab_page.hpp"
#include "platform/base/data_path.hpp"
#include "print/print_job.hpp"
#include "shell/intent_record.hpp"
#include "shell/accessories.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

namespace fs = std::filesystem;
using base::Value;

constexpr const char* kStru = "DBU_STRU";
const std::string kNoIndex = "<NO INDEX>";

DbfEditor* running = nullptr;

// A call of the browse engine's cargo that runs C++.
class CallBlock : public base::CodeBlock {
public:
    CallBlock(std::function<Value()> f, std::string text) : f_(std::move(f)), text_(std::move(text)) {}
    Value eval(std::span<const Value>) const override { return f_(); }
    const std::string& text() const override { return text_; }

private:
    std::function<Value()> f_;
    std::string text_;
};

// The modes the editor sets for its run and puts back at its end.
class EditorModes {
public:
    EditorModes()
        : equality_(base::textEquality()), miss_(base::seekMiss()), hidden_(base::deletedHidden()) {
        base::setTextEquality(base::TextEquality::Prefix);
        base::setSeekMiss(base::SeekMiss::NextGreater);
        base::setDeletedHidden(ui::sysLiv() != 1);
    }
    ~EditorModes() {
        base::setTextEquality(equality_);
        base::setSeekMiss(miss_);
        base::setDeletedHidden(hidden_);
    }
    EditorModes(const EditorModes&) = delete;
    EditorModes& operator=(const EditorModes&) = delete;

private:
    base::TextEquality equality_;
    base::SeekMiss miss_;
    bool hidden_;
};

class RunningEditor {
public:
    explicit RunningEditor(DbfEditor& e) : before_(running) { running = &e; }
    ~RunningEditor() { running = before_; }
    RunningEditor(const RunningEditor&) = delete;
    RunningEditor& operator=(const RunningEditor&) = delete;

private:
    DbfEditor* before_;
};

// The table name of a chosen file: after the last folder separator, without
// an extension of three letters, upper case.
std::string tableNameOf(const std::string& chosen) {
    std::string name = chosen.substr(chosen.find_last_of("/\\") == std::string::npos ? 0 : chosen.find_last_of("/\\") + 1);
    if (name.size() >= 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
    return base::Upper(name);
}

std::string orderStatus(const table::WorkArea& w) { return "Ord.= " + w.orderKey(w.order()); }

// The structure page's work folder removed as its record proves it, with
// its work table, then the record.
void dropStructureTable(DbfEditor& e) {
    e.struTable.clear();
    if (const std::shared_ptr<shell::IntentRecord> record = std::exchange(e.struRecord, nullptr))
        endStructureRecord(*record);
    e.struFolder.reset();
}

// Builds the editor's own work table (alias DBU_STRU, a name drawn for it)
// from the structure and holds it exclusively. Its record names it from
// before it is made to after it is gone: a killed editor's table is removed
// by the next start, or here by the next structure page.
bool buildStructureTable(DbfEditor& e) {
    sweepStructurePages();
    e.struTable = workTableName("STRU");
    e.struRecord = std::make_shared<shell::IntentRecord>();
    std::unique_ptr<table::File> folder;
    const std::string path = beginStructureRecord(*e.struRecord, e.struTable, folder);
    e.struFolder = std::move(folder);
    if (path.empty()) {
        e.struRecord.reset();
        e.struFolder.reset();
        e.struTable.clear();
        ui::Msg("DBFEDIT", "Impossibile creare l'archivio di lavoro " + std::string(kStru) + ".", "K", "X");
        return false;
    }
    try {
        // A name that holds no plain file of its own (a link planted there)
        // is refused by the engine: nothing is written through it.
        if (!table::create(path, {{"ITEM", 'N', 3, 0}, {"CAMPO", 'C', 10, 0}, {"TIPO", 'C', 1, 0},
                                  {"LUNG", 'N', 4, 0}, {"DEC", 'N', 4, 0}, {"ORIG", 'C', 30, 0}})) {
            ui::Msg("DBFEDIT", "Impossibile creare l'archivio di lavoro " + std::string(kStru) + ".", "K", "X");
            dropStructureTable(e);
            return false;
        }
    } catch (const base::RuntimeError&) {
        dropStructureTable(e);  // what a write cut short left of it goes with the folder
        return false;
    }
    const int area = table::currentArea();
    table::select(0);
    if (table::use(path, table::OpenMode::Exclusive, kStru) != table::OpenResult::Ok) {
        dropStructureTable(e);
        return false;
    }
    table::WorkArea& s = *table::current();
    s.createTag("INDEX", "ITEM");
    int item = 0;
    for (const table::FieldDef& f : e.aStructure) {
        s.appendBlank();
        s.fieldPut("ITEM", Value(++item));
        s.fieldPut("CAMPO", Value(f.name));
        s.fieldPut("TIPO", Value(std::string(1, f.type)));
        s.fieldPut("LUNG", Value(f.length));
        s.fieldPut("DEC", Value(f.decimals));
        s.fieldPut("ORIG", Value(f.name));
    }
    s.commit();
    s.goTop();
    table::select(area);
    return true;
}

// Text colour pink for a deleted row, else the browse's own.
void pinkDeleted(ui::TableBrowse* b, int column, std::string alias) {
    b->setColumnColors(column, [b, alias] {
        const table::WorkArea* w = table::area(alias);
        const bool deleted = w && !w->eof() && w->deleted();
        return std::pair{deleted ? window::Color::index(3) : b->foreground(), b->backgroundColor()};
    });
}

window::PushButton* actionButton(double row, double col, const std::string& caption, std::function<void()> action) {
    std::array<double, 2> at{row, col};
    return ui::PushButton(at, {12.5 * ui::defFontWidth(), 2 * ui::defFontHeight()}, caption, std::move(action));
}

// The order, seek, filter, browse and buttons of "~Tabella".
void tablePage(DbfEditor& e, get::GetList& list, Value& ord, Value& seek) {
    window::Form& f = *ui::currentForm();
    table::select(e.cFile);
    table::WorkArea& w = *table::current();
    w.goTop();
    e.oTagVal = nullptr;
    if (w.orderCount() > 0) {
        seek = std::string(20, ' ');
        ord = e.cOrd;
        ui::labelTo(3, 12, "Ordina per");
        get::addGetAtCursor(list, get::varOf(ord), "cOrd", "@K!");
        ui::GetSet("list", list, [&e, &ord](get::Get&) {
            const bool ok = DbfEdit_l1(e.oTB, e.aTag);
            if (ok) e.cOrd = ord.text();
            return ok;
        });
        ui::labelTo(3, 33, "Vai a");
        get::Get& g = get::addGetAtCursor(list, get::varOf(seek), "cSeek", "@K", [&e](get::Get&) { return DbfEdit_l2(e.oTB); });
        const double cw = f.cellWidth(), ch = f.cellHeight();
        const window::Rect r{(g.col() + 21) * cw, (f.MaxRow() - 3) * ch, (f.MaxCol() - 60) * cw, ch};
        e.oTagVal = f.add<window::StaticText>(r, window::StaticType::Text, orderStatus(w));
        e.oTagVal->setFont(window::parseCompoundFont(ui::defCompHead()));
        e.oTagVal->setColors(window::Color::index(9), ui::defClrBg(), true);
    }
    const int width = std::min(f.MaxCol() - 33, 99);
    ui::labelTo(5, 9, "Filtro");
    get::addGetAtCursor(list, {[&e] { return Value(e.cFiltro); }, [&e](const Value& v) { e.cFiltro = base::Padr(v.text(), 200); }},
                        "cFiltro", "@S" + base::Padl(std::to_string(width), 2, '0'),
                        [&e](get::Get&) { return DbfEdit_Filtro(e.oTB); });
    const bool full = ui::sysLiv() == 1;
    e.oTB = ui::GetBrowse(list, 7, 3, f.MaxRow() - 2, f.MaxCol() - 22, Value(), std::string(full ? "C" : "N"));
    if (e.oTB) {
        for (int k = 1; k <= static_cast<int>(e.oTB->columns().size()); ++k) pinkDeleted(e.oTB, k, e.cFile);
        e.oTB->refreshAll();
        e.oTB->setHilite(false);
    }
    const double col = f.MaxCol() - 13;
    const std::string cFile = e.cFile;
    actionButton(7, col, "&Info File", [cFile] { DbfEdit_Info(cFile); });
    actionButton(9, col, "&Config. Filtro", [&e] { DbfEdit_config(e.oTB); });
    if (ui::sysUtnr() == "000") {
        actionButton(11, col, "Replace Field", [&e] { DbfEdit_REPL(e.oTB); });
        actionButton(13, col, "Delete List", [&e] { DbfEdit_DEL(e.oTB); });
    }
}

// The rows of DBU_STRU and the buttons of "~Struttura".
void structurePage(DbfEditor& e, get::GetList& list) {
    window::Form& f = *ui::currentForm();
    table::select(kStru);
    table::current()->goTop();
    e.oTB = ui::GetBrowse(list, 4, 3, f.MaxRow() - 2, f.MaxCol() - 22, Value(), std::string("I"));
    if (e.oTB) {
        ui::TableBrowse* b = e.oTB;
        b->validCall = Value(base::BlockPtr(std::make_shared<CallBlock>([b] { return Value(DBFEdit_STR_R(b)); },
                                                                        "DBFEdit_STR_R(oTB)")));
        const int columns = static_cast<int>(b->columns().size());
        for (int k = 2; k <= columns; ++k) {
            if (k - 1 < static_cast<int>(b->fields.size())) b->fields[static_cast<std::size_t>(k - 1)].picture = "@K!";
            if (k == columns)
                b->setColumnColors(k, [b] { return std::pair{window::Color::index(2), b->backgroundColor()}; });
            else pinkDeleted(b, k, kStru);
        }
        b->refreshAll();
    }
    const double col = f.MaxCol() - 13;
    const std::string cFile = e.cFile;
    actionButton(7, col, "Modif. Struttura", [cFile] { DbfEdit_MOD(cFile); });
    actionButton(9, col, "Append From", [cFile] { DbfEdit_APP(cFile); });
    actionButton(11, col, "ZAP Archivio", [cFile] { DbfEdit_ZAP(cFile); });
}

// Opens the form and the table; false when the table or its work table
// could not be had (`stop`: the editor ends).
bool openTable(DbfEditor& e, bool& stop) {
    ui::GForm("Archivio " + e.cFile, std::nullopt, std::nullopt, std::string_view("C"));
    ui::GInfo(std::string_view("dbfedit"), std::string_view("Mini Editor DB"), std::string_view("DBFEdit"));
    if (!ui::GSelect(e.cFile)) {
        ui::GForm();
        return false;
    }
    table::WorkArea& w = *table::current();
    e.aStructure = w.layout().fields();
    e.aTag = {kNoIndex};
    for (int n = 1; n <= w.orderCount(); ++n) e.aTag.push_back(base::Padr(w.orderName(n), 10));
    if (w.orderCount() > 0) {
        w.setOrder(1);
        e.cOrd = e.aTag[1];
    } else {
        e.cOrd = kNoIndex;
    }
    w.goTop();
    e.cFiltro = std::string(200, ' ');
    if (e.structurePage && !buildStructureTable(e)) {
        ui::GForm();
        table::select(e.cFile);
        table::closeArea();
        stop = true;
        return false;
    }
    return true;
}

void leaveTable(DbfEditor& e) {
    ui::GForm();
    if (e.structurePage) {
        if (table::area(kStru)) {
            table::select(kStru);
            table::closeArea();
        }
        // Its own work table alone: another workstation's editor has its own.
        dropStructureTable(e);
    }
    if (table::area(e.cFile)) {
        table::select(e.cFile);
        table::closeArea();
    }
    e.oTB = nullptr;
    e.oTagVal = nullptr;
}

void pageLoop(DbfEditor& e, const std::vector<std::string>& captions) {
    const int pages = static_cast<int>(captions.size());
    const std::vector<int> direct{event::altLetter('T'), event::altLetter('S')};
    int page = 1;
    Value ord, seek;
    for (;;) {
        window::Form& f = *ui::currentForm();
        ui::Puli("RT");
        ui::GSay(1.5, f.MaxCol() - 7, std::string("AZIONI"),
                 {.justy = 0, .sfont = std::string("IMPACT"), .gr = 2 * ui::defFontHeight()});
        get::GetList list;
        const std::vector<window::TabPage*> tabs = ui::Creatab(2, 1, f.MaxRow(), f.MaxCol() - 17, captions, page, &list);
        std::vector<int> ending;
        if (pages > 1) ending = {direct[0], direct[1], event::K_ALT_PGUP, event::K_ALT_PGDN};
        if (!ui::makerBrand()) ending.push_back(event::K_F9);
        {
            std::optional<event::ScopedBinding> altI, altC;
            if (page == 1) {
                tablePage(e, list, ord, seek);
                const std::string cFile = e.cFile;
                altI.emplace(event::altLetter('I'), [cFile](const Value&, const Value&, event::EventTarget*) {
                    DbfEdit_Info(cFile);
                    return Value();
                });
                altC.emplace(event::altLetter('C'), [&e](const Value&, const Value&, event::EventTarget*) {
                    DbfEdit_config(e.oTB);
                    return Value();
                });
            } else {
                structurePage(e, list);
            }
            ui::PBUTT("ESCI");
            ui::PBUTT("STAMPA");
            ui::ReadEndingKeys keys(ending);
            ui::Getframe(list);
            ui::READMODAL(list);
            list.clear();
        }
        int key = ui::readEndKey();
        if (key == event::K_PGUP) key = event::K_PGDN;
        if (key == event::K_ESC) break;
        if (key == event::K_F9) {
            print::GStampa("DBFEdit_st", 1, 2, 1, 0, 4);
        } else if (pages > 1) {
            if (const int to = ui::pageForKey(key, page, pages, direct)) ui::SwitchTab(tabs, to);
        }
        page = pages > 1 ? ui::frontPage(tabs) : 1;
    }
}

} // namespace

DbfEditor* runningEditor() { return running; }

bool DbfEdit_l1(ui::TableBrowse* oTB, const std::vector<std::string>& aTag) {
    const bool ok = ui::CmdList(aTag);
    DbfEditor* e = running;
    table::WorkArea* w = e ? table::area(e->cFile) : nullptr;
    const get::GetPtr g = get::GETACTIVE();
    if (!ok || !w || !g) return ok;
    const std::string chosen = base::Trim(g->varGet().text());
    for (std::size_t i = 0; i < aTag.size(); ++i)
        if (base::Trim(aTag[i]) == chosen) w->setOrder(static_cast<int>(i));
    if (oTB) {
        oTB->refreshAll();
        oTB->setHilite(false);
    }
    if (e->oTagVal) e->oTagVal->setCaption(orderStatus(*w));
    return ok;
}

bool DbfEdit_l2(ui::TableBrowse* oTB) {
    DbfEditor* e = running;
    table::WorkArea* w = e ? table::area(e->cFile) : nullptr;
    const get::GetPtr g = get::GETACTIVE();
    if (!w || !g) return true;
    const std::string typed = g->varGet().isText() ? g->varGet().text() : std::string();
    std::string sound = "no";
    // Natural order, or an order whose keys are not text: nothing to seek.
    if (w->order() > 0) {
        try {
            const table::KeyFunction key = table::compileKey(w->orderKey(w->order()), w->layout());
            if (key(table::RecordView(w->layout(), table::blankRecord(w->layout()))).isText()) {
                if (w->seek(Value(base::Trim(typed)), true)) {
                    const Value k = key(w->record());
                    sound = k.isText() && base::Left(k.text(), static_cast<int>(typed.size())) == typed ? "si" : "ni";
                } else if (w->eof()) {
                    w->goBottom();
                }
            }
        } catch (const base::RuntimeError&) {
            sound = "no";
        }
    }
    shell::PlaySnd(sound);
    if (oTB) {
        oTB->refreshAll();
        oTB->setHilite(false);
    }
    return true;
}

bool DbfEdit(std::optional<std::string> cFile) {
    macro::RunningProgram program("DbfEdit");
    // The editor changes any table of the folder: the administrator's alone,
    // also when it is called by name with a table.
    if (ui::sysUtnr() != "000") {
        ui::Msg("DBFEDIT", "Privilegi insufficienti per questa funzione.", "K", "X");
        return false;
    }
    EditorModes modes;
    std::vector<std::string> captions{"~Tabella", "~Struttura"};
    if (cFile) captions.resize(1);
    for (;;) {
        DbfEditor e;
        if (!cFile) {
            window::FileDialogRequest req;
            req.title = "Apri l'archivio..";
            req.filters = {{"Archivi", {"*" + ui::sysExt()}}};
            req.folder = base::dataFolder().string();
            const std::optional<std::string> chosen = window::FileDialog(req);
            if (!chosen) break;
            e.cFile = tableNameOf(*chosen);
            if (e.cFile.empty() || !base::isPlainFile(dataTablePath(e.cFile))) {
                ui::Msg("DbfEdit", "File inesistente", "K", "X");
                continue;
            }
        } else {
            e.cFile = base::Upper(base::Trim(*cFile));
        }
        // A work table of the editor itself is edited without a work table of its own.
        e.structurePage = !cFile && base::Left(e.cFile, 4) != "DBU_";
        RunningEditor guard(e);
        bool stop = false;
        if (openTable(e, stop)) {
            pageLoop(e, e.structurePage ? captions : std::vector<std::string>{captions.front()});
            leaveTable(e);
        }
        if (stop || cFile) break;
    }
    return false;
}

} // namespace admin
