/*
 * Runs the upkeep of the production lines as a key screen followed by a record screen, both handed
 * as callbacks to masters::runKeyScreens. The code typed travels from readKey to open in the macro
 * variable cod_linee; open puts the season before it to find or append the line, and notes the
 * record number in rec. The record screen and the deletion work on that record, so the callbacks
 * select KS_LINEE again after a read that may leave another table current.
 */
#include "customers/kesmo/base/linee_prod.hpp"

#include <optional>
#include <string>

#include "customers/kesmo/base/season.hpp"
#include "masters/master_table.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo {
namespace {

using base::Value;
constexpr const char* kLines = "KS_LINEE";

// A label at (row, col) and its field directly below it.
get::Get& labelled(get::GetList& list, int row, int col, const char* label, get::VarBlock var, std::string name,
                   std::string picture) {
    ui::GSay(row, col, Value(std::string(label)));
    // The field goes one row under its label: a call with row 4 writes the label on row 4 and
    // reads on row 5.
    return get::addGet(list, row + 1, col, std::move(var), std::move(name), std::move(picture));
}

// Opens the line `code` of the season: appended (and locked) when new,
// locked when found. Whether it is new; none when nothing may be opened.
std::optional<bool> openLine(const std::string& code) {
    const std::string season = currentSeason();
    masters::OpenRecord line;
    line.code = code;
    // The key is season then code at fixed widths: S14 with the code "A " gives "S14A ". With no
    // season chosen it starts with three blanks.
    line.record.key = Value(base::Padr(season, 3) + code);
    // Writes the same season and code the key was built from, so an appended line can be found
    // again under that key.
    line.record.fill = [season, code](table::WorkArea& a) {
        a.fieldPut("STAG", Value(season));
        a.fieldPut("COD", Value(code));
    };
    line.tellsBlank = true;
    line.logNew = "Nuova linea: ";
    line.logEdit = "Edit  linea: ";
    return masters::openRecord(line);
}

// The record screen of the locked line; the exit key.
int editLine(bool isNew) {
    // From level 3 up the screen has no ok or canc button, and GRead is started with -1 instead of
    // 1.
    const bool view = ui::sysLiv() >= 3;
    ui::Puli(std::string("UP_DN_") + (isNew ? "NEW" : "EDIT"));
    get::GetList list;
    labelled(list, 0, 2, "Cod.", get::fieldVar(kLines, "COD"), "COD", "");
    ui::GetSet("false", list, {}, false);
    ui::GSay(1, 5, Value(std::string("(Codice proveniente da Sigla++)")));
    labelled(list, 4, 2, "Descrizione", get::fieldVar(kLines, "DESCRIZ"), "DESCRIZ", "@K");
    labelled(list, 7, 2, "Marchio", get::fieldVar(kLines, "NOTE"), "NOTE", "@K");
    labelled(list, 7, 35, "Cod. Marchio", get::fieldVar(kLines, "COD_MAR"), "COD_MAR", "@K!");
    labelled(list, 10, 2, "Drop", get::fieldVar(kLines, "DROP"), "DROP", "@!");
    ui::cursorPastLast(list);
    ui::GetSet("...", list);
    ui::Descriz(list, "DESCRIZ", 10);
    ui::PBUTT("exit");
    ui::PBUTT("match");
    if (!view) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    return ui::GRead(list, view ? -1 : 1);
}

} // namespace

bool Linee_prod() {
    // The drop field looks drops up among the reference nation's records.
    if (ui::GSelect("KS_TAG")) {
        table::WorkArea& tags = *table::current();
        tags.setOrder(1);
        // The same value at both ends keeps just the IT records in view. The order is chosen first
        // because the scope belongs to the order in force.
        tags.setScope(Value(std::string("IT")), Value(std::string("IT")));
        tags.goTop();
    }
    // The result is true here too, so it does not tell the caller whether the screen was shown.
    if (!ui::GSelect(kLines)) return true;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();
    // Holds cod_linee; it has to last until runKeyScreens returns, since readKey declares the
    // variable in it and open reads it back.
    macro::PrivateScope scope;
    ui::GForm(currentSeason() + " - Scheda linea produzione", 17, 55, std::string_view("C"));
    ui::GInfo(std::string_view("gen\\linee"), std::string_view("tabella linee di produzione (marchi)"));

    std::uint32_t rec = 0;
    masters::KeyScreens k;
    k.readKey = [&] {
        ui::GSelect(kLines);
        // Proposes the code of the line the table stands on, or two blanks at end of file, as in a
        // season without lines.
        scope.declare("cod_linee", Value(base::Padr(w.eof() ? std::string() : w.fieldGet("COD").text(), 2)));
        ui::Puli("UP_DN");
        get::GetList list;
        labelled(list, 0, 2, "Cod.", get::varByName("cod_linee"), "cod_linee", "@!");
        ui::cursorPastLast(list);
        ui::GetSet("...", list);
        for (const char* b : {"ok", "exit", "match"}) ui::PBUTT(b);
        const int key = ui::GRead(list, 0);
        list.clear();
        ui::GSelect(kLines);
        w.setOrder(1);
        return key;
    };
    k.open = [&]() -> std::optional<bool> {
        // Padded to two characters again, because openLine joins it to the season as a fixed-width
        // key.
        const std::string code = base::Padr(macro::variable("cod_linee").text(), 2);
        const std::optional<bool> isNew = openLine(code);
        if (!isNew) return std::nullopt;
        ui::GSelect(kLines);
        // openLine leaves the table on the opened line; its number is kept because the record
        // screen can move the pointer.
        rec = w.recNo();
        return isNew;
    };
    k.readRecord = [&](bool isNew) {
        const int exit = editLine(isNew);
        ui::GSelect(kLines);
        // leave reads and deletes the current record, so the table must stand on the edited line
        // again, whatever the read did.
        w.goTo(rec);
        return exit;
    };
    k.leave = [&](int exit, bool isNew) {
        if (masters::deletesRecord(exit, isNew, true)) {
            // Logged before the deletion, while the table still stands on the line whose code is
            // named.
            shell::LogAdd(Value("Cancellazione scheda " + w.fieldGet("COD").text()));
            w.deleteRecord();
            w.commit();
            w.unlock(rec);
            // Moves off the deleted line so that the key screen proposes the next one, or the last
            // one when there is none after it.
            w.skip(1);
            if (w.eof()) w.goBottom();
        } else if (masters::otherEnd(exit) && ui::sysLiv() < 3) {
            ui::Msg("", "OTHERWISE");
        }
    };
    k.close = [&] { w.unlock(); };
    masters::runKeyScreens(k);
    ui::GForm();
    return true;
}

} // namespace kesmo
