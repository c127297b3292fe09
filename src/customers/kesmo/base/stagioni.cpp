/*
 * Lets the user choose or add a production season and keeps the choice in sys_stag. stagioni shows
 * the table KS_STAG and passes control to stag_scheda for a choice, or to stag_ins for a new
 * season, which ends in stag_scheda as well. These functions share the table's record pointer:
 * stag_scheda takes whatever record is current, so its callers must position the table first. The
 * codes are built from the season kinds in sys_aStag.
 */
#include "customers/kesmo/base/stagioni.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "masters/new_code.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "ui/field_domains.hpp"
#include "ui/browse_read.hpp"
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

namespace kesmo {
namespace {

using base::Value;
constexpr const char* kTable = "KS_STAG";

// The rows of sys_aStag: {letter, season characters, description, initial}.
std::vector<std::vector<std::string>> seasonKinds() {
    std::vector<std::vector<std::string>> out;
    const Value* v = macro::findPublic("sys_aStag");
    if (!v || !v->isArray()) return out;
    for (const Value& r : v->array()) {
        std::vector<std::string> row;
        if (r.isArray())
            for (const Value& c : r.array()) row.push_back(c.isText() ? c.text() : std::string());
        // Each row gets exactly four texts, so k[0] and k[2] can be read without a check; an
        // element that is not an array becomes four empty ones.
        row.resize(4);
        out.push_back(row);
    }
    return out;
}

// Padded to four digits before the cut, so 2014 gives "14" and 2005 gives "05", with its zero.
std::string twoDigitYear(int year) { return base::Right(base::StrZero(year, 4), 2); }

// The key of order 1 of a season code: year, then letter.
std::string orderKey(const std::string& code) { return base::Right(code, 2) + base::Left(code, 1); }

} // namespace

std::string seasonCode(const std::string& description, int year) {
    for (const auto& k : seasonKinds())
        if (k[2] == description) return k[0] + twoDigitYear(year);
    // A description that matches no kind gives an empty code, without even the year; stag_ins
    // takes that as nothing to add and asks again.
    return {};
}

void makeSeasonFolders(const std::string& code) {
    const Value* v = macro::findVariable("sys_q_doc");
    // The code is joined on directly, so sys_q_doc must end with its separator: "\Q_DOC\" and S14
    // give "\Q_DOC\S14".
    const std::string docs = v && v->isText() ? v->text() : std::string("\\Q_DOC\\");
    for (const std::string& name : {docs + code, docs + code + "\\MODELLI", docs + code + "\\LINEE"}) {
        const auto path = base::resolveDataPath(name);
        // A name that cannot be resolved is passed over, and the remaining folders are still
        // tried.
        if (!path) continue;
        std::error_code ec;
        base::makeFolders(*path);
    }
}

bool stag_scheda() {
    if (!ui::GSelect(kTable)) return false;
    if (!ui::IsRecord()) return false;
    table::WorkArea& w = *table::current();
    // The season changes before the message is shown, so it is already in force while the user
    // reads it.
    setCurrentSeason(w.fieldGet("COD").text());
    const std::string descriz = w.fieldGet("DESCRIZ").text();
    ui::Msg("Stagione di produzione", "Stagione CORRENTE selezionata:;;" + descriz, "K", "I");
    shell::LogAdd(Value("STAGIONE CORRENTE: " + descriz));
    return true;
}

bool stag_del() {
    ui::Msg("STAG_DEL", "Privilegi Insufficienti.", "K", "X");
    return false;
}

bool stag_ins() {
    std::vector<std::string> descriptions;
    for (const auto& k : seasonKinds()) descriptions.push_back(k[2]);
    // Without season kinds no code can be formed, and front() below needs at least one
    // description.
    if (descriptions.empty()) return false;
    if (!ui::GSelect(kTable)) return false;
    table::WorkArea& w = *table::current();
    // The place to return to when no season is added.
    const std::uint32_t before = w.recNo();

    // Year and kind live outside the loop, so an entry that is refused comes back with the values
    // the user typed.
    Value year(static_cast<double>(base::Date::today().year()));
    Value kind(descriptions.front());
    std::string added;
    ui::GForm(std::string_view("Inserimento Nuova Stagione"), 8, 36, std::string_view("L"));
    ui::Puli("DN");
    ui::GSay(1, 2, Value(std::string("Codice")));
    ui::GSay(1, 10, Value(std::string("Stagione")));
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    for (;;) {
        get::GetList list;
        // A season's year (its code keeps the last two digits): a year of
        // four digits, never a negative or short figure taken as another.
        ui::checkDomain(get::addGet(list, 2, 2, get::varOf(year), "nAnno", "@S 9999"),
                        get::rangeDomain(4, 0, 1900, 2099));
        ui::GetSet("spin", list);
        get::addGet(list, 2, 10, get::varOf(kind), "cStag", "@K");
        ui::GetSet("list", list, [descriptions](get::Get&) { return ui::CmdList(descriptions); });
        const int key = ui::GRead(list);
        const std::string code = seasonCode(kind.isText() ? kind.text() : std::string(),
                                            year.isNumber() ? static_cast<int>(year.number()) : 0);
        // Leaves with `added` still empty, before any folder or record is made.
        if (key == event::K_ESC) break;
        ui::GSelect(kTable);
        if (code.empty()) continue;
        // A season a workstation left being created is taken back here and
        // made again.
        if (w.seekIn(1, Value(orderKey(code)), false) && !w.deleted() && !masters::newCodeTakenBack(w)) {
            // The look uses order 1, whose key has the year first: S14 is sought as "14S". A
            // season found there is refused unless it is deleted or was taken back, and the form
            // stays open for another entry.
            ui::Msg("Errore di inserimento", "Stagione gia' presente", "K", "X");
            continue;
        }
        // The kind's description, an apostrophe and the year's two digits: a kind "Estate" in 2014
        // would give "Estate'14".
        const std::string description = kind.text() + "'" + base::Right(code, 2);
        ui::UniqueRecord season;
        season.key = Value(orderKey(code));
        season.fill = [&](table::WorkArea& a) {
            a.fieldPut("COD", Value(code));
            a.fieldPut("DESCRIZ", Value(description));
        };
        // The form has nothing more to write to the season, so its record need not stay locked
        // after the append.
        season.keepLocked = false;
        // Its folders first: a season that stands has them, and a season
        // not made leaves them empty for the next one of its code.
        makeSeasonFolders(code);
        ui::GSelect(kTable);
        // The look above was made without a lock, so the append can still find the code taken;
        // that case is answered below as a duplicate.
        const ui::Appended result = masters::appendWholeCode(season, code);
        if (result == ui::Appended::Exists) {
            // Another workstation added it since the look above.
            ui::Msg("Errore di inserimento", "Stagione gia' presente", "K", "X");
            continue;
        }
        if (result == ui::Appended::New) {
            // Set for a season really appended and for no other result; the remaining outcome
            // leaves the loop and ends in false.
            added = code;
            shell::LogAdd(Value("Nuova Stagione " + code));
        }
        break;
    }
    ui::GForm();
    ui::GSelect(kTable);
    if (!added.empty()) {
        w.setOrder(1);
        // stag_scheda reads the current record, so the table must stand on the new season before
        // it is called.
        w.seek(Value(orderKey(added)), false);
        stag_scheda();
        return true;
    }
    // Puts the caller's browse back on the row it showed before the form was opened.
    w.goTo(before);
    return false;
}

bool stagioni(std::string_view cCosa) {
    if (cCosa != "stagione") {
        // A key other than "stagione" passes straight through once a season is chosen; the table
        // opens just for the first choice.
        if (!currentSeason().empty()) return true;
        ui::Msg("Stagione di Produzione",
                "Non hai ancora scelto la stagione di produzione:;Verra' aperta la tabella di scelta.", "K", "!");
    }
    // When the table cannot be opened, a season chosen earlier still counts as a valid answer.
    if (!ui::GSelect(kTable)) return !currentSeason().empty();
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();

    ui::GForm(std::string_view("Tabella stagioni di produzione"), 20, 47, std::string_view("L"));
    ui::GInfo(std::string_view("gen\\stag"), std::string_view("Tabella stagioni di produzione."));
    window::Form& f = *ui::currentForm();
    const bool writer = ui::sysLiv() < 3;
    ui::Puli("RT");
    get::GetList list;
    // Order 1 sorts by year and then letter, so the browse opens at the end of that order: "14W"
    // comes after "14S", and both after "13W".
    w.goBottom();
    ui::TableBrowse* browse = ui::GetBrowse(list, 1, 2, f.MaxRow() - 1, f.MaxCol() - 20,
                                            Value(std::string("stag_lista")), Value(std::string("N")));
    ui::PBUTT("ESCI");
    ui::PBUTT("OK");
    if (writer) {
        ui::PBUTT("INS");
        ui::PBUTT("CANC");
    }
    for (;;) {
        ui::GSelect(kTable);
        if (browse) {
            // Drawn afresh on each turn, because stag_ins may have moved the record pointer or
            // changed the table since the last read.
            browse->refreshAll();
            browse->forceStable();
        }
        std::vector<int> bound;
        // The two keys are bound just around the read and released after it, so they do not act
        // inside the form stag_ins opens. Users of level 3 and up never get them.
        if (writer) bound = {event::K_CTRL_INS, event::K_CTRL_DEL};
        for (int k : bound) event::boundEvents().bind(k, ui::endReadAction);
        const int key = ui::GRead(list, 0);
        for (int k : bound) event::boundEvents().unbind(k);
        ui::GSelect(kTable);
        // Esc leaves the current season as it was.
        if (key == event::K_ESC) break;
        if (key == event::K_PGDN) {
            stag_scheda();
            break;
        }
        if (key == event::K_CTRL_DEL && writer) {
            stag_del();
        } else if (key == event::K_CTRL_INS && writer) {
            // A season just added is already the current one, so the table closes; an abandoned
            // entry returns to the list.
            if (stag_ins()) break;
        }
    }
    ui::GForm();
    // Tells whether a season is set, not whether one was chosen here: Esc with an earlier choice
    // still gives true.
    return !currentSeason().empty();
}

} // namespace kesmo
