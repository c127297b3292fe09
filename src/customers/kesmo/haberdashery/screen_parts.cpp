/*
 * Small building blocks shared by the haberdashery screens and prints: labelled fields, messages,
 * field and variable reading, page breaks, and the opening and closing of season records. Much of
 * the state lives outside, in the selected work area and in the print and macro variables, so
 * several helpers depend on the order of their steps. Opening a record is handed to the masters
 * module, with the season and code filled in here.
 */
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/master_table.hpp"

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/toolkit_settings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/gread.hpp"
#include "ui/table_access.hpp"
#include "shell/log_add.hpp"

namespace kesmo::haberdashery {

get::Get& fieldBelow(get::GetList& list, double row, double col, const std::string& label, const std::string& alias,
                     const std::string& field, const std::string& picture) {
    // The label goes first because the field is placed at the cursor position it leaves.
    ui::GSay(row, col, base::Value(label));
    return get::addGetAtCursor(list, get::fieldVar(alias, field), field, picture);
}

void readOnly(get::GetList& list) { ui::GetSet("false", list, {}, false); }

void pickList(get::GetList& list, std::vector<std::string> items) {
    // The items are moved into the callback, which owns them for as long as the field keeps it.
    ui::GetSet("list", list, [items = std::move(items)](get::Get&) { return ui::CmdList(items); });
}

void refuse(const std::string& routine, const std::string& t) { ui::Msg(routine, t, "K", "X"); }

std::string text(const table::WorkArea& w, const char* field) {
    const base::Value v = w.fieldGet(field);
    return v.isText() ? base::Trim(v.text()) : std::string();
}

std::string raw(const table::WorkArea& w, const char* field) {
    // Unlike text(), this one tolerates a field the table doesn't have and keeps the padding,
    // which matters when the value becomes part of a key.
    if (!w.fieldPos(field)) return {};
    const base::Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

std::string variableText(const char* name, int width) {
    const base::Value* v = macro::findVariable(name);
    const std::string t = v && v->isText() ? v->text() : std::string();
    // A variable that is missing or not text yields blanks of the asked width; width 0 leaves the
    // text as it is.
    return width > 0 ? base::Padr(t, width) : t;
}

void pageSay(double row, double col, const std::string& t, int justy, const std::string& font, double height) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = font;
    s.gr = height;
    ui::GSay(row, col, base::Value(t), s);
}

std::string textPageLabel() {
    // The page number is one ahead of prn_page, so a counter of 0 prints as "pag.0001".
    return "pag." + base::StrZero(static_cast<long>(print::num("prn_page")) + 1, 4) + " Data " +
           base::Dtoc(ui::sysData());
}

void newPageWithin(int room) {
    if (print::num("prn_line") + room + print::num("prn_bmar") <= print::num("prn_plen")) return;
    print::put("prn_line", 9999);
    base::Array a = macro::variable("header_").array();
    a[1] = base::Value(std::string(54, ' ') + textPageLabel());
    // The changed heading must be stored back before PageHead runs, or the new page could carry
    // the old label.
    macro::assignVariable("header_", base::Value(a));
    print::PageHead();
}

event::Action runByName(const char* fn) {
    // The function is looked up by name at each run, so it may be registered after the action is
    // made. The name is held as a pointer and must outlive the action, as a string literal does.
    return [fn](const base::Value&, const base::Value&, event::EventTarget*) {
        return macro::findFunction(fn) ? macro::callFunction(fn) : base::Value(false);
    };
}

bool isEsc(int key) { return key == event::K_ESC || key == event::E_CLOSE; }

void closeWithRows(const char* alias, const char* rowsAlias, int rowsOrder) {
    ui::GSelect(rowsAlias);
    table::WorkArea& rows = *table::current();
    rows.unlock();
    rows.setOrder(rowsOrder);
    narrow(rows, "");
    // The main table is selected last, which leaves it as the current area for the caller.
    ui::GSelect(alias);
    table::current()->unlock();
}

std::optional<bool> openSeasonRecord(const std::string& code, bool mayCreate, const std::string& routine,
                                     const std::string& what, const std::function<void(table::WorkArea&)>& fill) {
    const std::string stag = season();
    masters::OpenRecord r;
    r.code = code;
    r.tellsBlank = true;
    r.record.key = base::Value(stag + code);
    // `fill` and `routine` are held by reference, which works because the record is opened before
    // this function returns. The caller's `fill` runs after the two key fields are set.
    r.record.fill = [stag, code, &fill](table::WorkArea& n) {
        n.fieldPut("STAG", base::Value(stag));
        n.fieldPut("COD", base::Value(code));
        if (fill) fill(n);
    };
    r.mayCreate = [mayCreate, &routine] {
        if (!mayCreate) refuse(routine, "Inserimento non abilitato.");
        return mayCreate;
    };
    r.logNew = "Nuovo " + what;
    r.logEdit = "Edit  " + what;
    return masters::openRecord(r);
}

} // namespace kesmo::haberdashery
