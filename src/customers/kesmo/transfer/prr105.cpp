/*
 * Copies one article's data and texts to another in two files shared with another program. prR105
 * checks access, opens both files, then asks for pairs of codes until the user stops or a pass
 * fails. A pass works on the current record of each area, so the source's values are taken before
 * the pointer moves to the target. The tables stay open between passes and are closed when the
 * program is left.
 */
#include "customers/kesmo/transfer/prr105.hpp"

#include "customers/kesmo/transfer/prr102.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::transfer {

using base::Value;

// Written only when the target article is created; an existing target keeps its own values here.
const std::vector<std::string>& duplicatedBaseFields() {
    static const std::vector<std::string> f = {"ardesart", "ardessup", "arunmis1", "arcodiva", "arflinve"};
    return f;
}

// Written to the target in both cases, over what an existing one holds.
const std::vector<std::string>& duplicatedExtraFields() {
    static const std::vector<std::string> f = {
        "armoltip", "arunmis2", "argrumer", "argrupro", "arcodalt", "arcodpro", "arubicaz", "arcodrag", "arsotric",
        "arscomin", "arscomas", "ardismin", "arlotrio", "armesinv", "argioapp", "arultcos", "arpencos", "arcossta",
        "ar__note", "arpesnet", "arpeslor", "ardesvol", "arumvolu", "artpconf", "arpzconf", "arnomenc", "arumsupp",
        "armolsup", "arcrcpre", "arcodrep", "arcodmix", "ardisprh", "ardisprl", "ardisprp", "arprecon", "arflpeco",
        "arspespo", "arflgvar", "artipart", "armagcod", "arimmagi"};
    return f;
}

std::string adhocTestCompanyFile(const std::string& name) {
    const Value* v = macro::findPublic("sys_adhoc");
    // A text in sys_adhoc is joined as it stands, so it must end with its separator: "H:\" gives
    // "H:\MMM\ART_ICOL" before the path is resolved.
    const std::string drive = v && v->isText() ? v->text() : std::string("H:\\");
    return base::resolveOutsidePath(drive + "MMM\\" + name).string();
}

namespace {

const char* const kArticles = "ART_ICOL";
const char* const kTexts = "LIN_GUE";

std::string text(const table::WorkArea& w, const std::string& name) {
    if (w.eof() || w.fieldPos(name) <= 0) return std::string();
    const Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}

// The values of `fields` of the current record (a field the file lacks
// gives none).
std::vector<std::pair<std::string, Value>> take(const table::WorkArea& w, const std::vector<std::string>& fields) {
    // Names travel with the values, so that put can write them after the pointer has moved to
    // another record.
    std::vector<std::pair<std::string, Value>> out;
    for (const std::string& f : fields)
        if (w.fieldPos(f) > 0) out.emplace_back(f, w.fieldGet(f));
    return out;
}

// Writes to the current record, which the caller must have appended or locked. The names come from
// take on the same area, so the fields exist.
void put(table::WorkArea& w, const std::vector<std::pair<std::string, Value>>& values) {
    for (const auto& [f, v] : values) w.fieldPut(f, v);
}

// One language row of the source.
struct LanguageRow {
    std::vector<std::pair<std::string, Value>> values;   // lgdescod, lgdessup, lgunmis1, lgunmis2, lgcodlin
    std::string description;
};

bool seekExact(table::WorkArea& w, const std::string& key) { return w.seek(Value(key), false) && w.found(); }

// Opens the two files of the test company; false after telling why.
bool openFiles() {
    // Each file is opened with its own name as alias, by which duplicate finds it again. The
    // articles come last and so remain the current area.
    for (const char* name : {kTexts, kArticles}) {
        const std::string path = adhocTestCompanyFile(name);
        const table::OpenResult r = table::use(path, table::OpenMode::Shared, name);
        if (r != table::OpenResult::Ok) {
            ui::Msg("Attenzione", "Archivio AdHoc non disponibile:;" + path, "K", "X");
            return false;
        }
        table::WorkArea& w = *table::current();
        // Another program keeps these files: an index this engine cannot keep
        // whole would be left behind by a write, so nothing is written then.
        if (w.readOnly()) {
            ui::Msg("Attenzione", w.readOnlyReason(), "K", "X");
            return false;
        }
        // All lookups seek through order 1, so a file without an index is of no use here.
        if (w.orderCount() < 1) {
            ui::Msg("Attenzione", "Archivio AdHoc senza indice:;" + path, "K", "X");
            return false;
        }
        w.setOrder(1);
        w.goTop();
    }
    return true;
}

// What a pass ended with.
enum class Pass { Next, Stop };

Pass duplicate(const std::string& source, const std::string& target) {
    table::WorkArea& art = *table::area(kArticles);
    table::WorkArea& lang = *table::area(kTexts);
    const int width = art.fieldPos("arcodart") > 0 ? art.field(art.fieldPos("arcodart")).length : 20;
    table::select(art.number());
    if (!seekExact(art, base::Padr(source, width))) {
        ui::Msg("Attenzione", "Articolo origine non trovato", "K");
        return Pass::Stop;
    }
    // Both sets are taken now because the next seek leaves the source record.
    const auto base = take(art, duplicatedBaseFields());
    const auto extra = take(art, duplicatedExtraFields());
    if (!seekExact(art, base::Padr(target, width))) {
        if (!ui::NetFunz("APPEND")) {
            ui::Msg("Attenzione", "Non riesco a bloccare il file", "K");
            return Pass::Stop;
        }
        art.fieldPut("arcodart", Value(base::Padr(target, width)));
        put(art, base);
    }
    // Reached with a record just appended as well as with one found. The extra fields are written
    // under this lock and committed before it is released.
    if (!ui::NetFunz("RLOCK")) {
        ui::Msg("Attenzione", "record bloccato da un altro operatore", "K");
        return Pass::Stop;
    }
    put(art, extra);
    art.commit();
    art.unlock();

    // The source's article texts, then the target's: copied only to a target
    // that has none.
    table::select(lang.number());
    const std::string sourceKey = "AR" + base::Padr(source, width);
    // Collected first, since the appends further down move the pointer and add to the index this
    // loop walks.
    std::vector<LanguageRow> rows;
    seekExact(lang, sourceKey);
    // Relies on order 1 keeping an article's texts side by side, and stops at the first record of
    // another article or type. If the seek failed, `rows` stays empty.
    for (; !lang.eof() && base::Trim(text(lang, "lgnomarc")) == "AR" &&
           base::Trim(text(lang, "lgcodice")) == base::Trim(source);
         lang.skip(1)) {
        LanguageRow r;
        r.values = take(lang, {"lgdescod", "lgdessup", "lgunmis1", "lgunmis2", "lgcodlin"});
        r.description = text(lang, "lgdescod");
        rows.push_back(std::move(r));
    }
    if (!seekExact(lang, "AR" + base::Padr(target, width))) {
        for (const LanguageRow& r : rows) {
            // Ends the copying, not just this row: of three rows with the second one blank, only
            // the first is written.
            if (base::Trim(r.description).empty()) break;
            if (!ui::NetFunz("APPEND")) break;
            lang.fieldPut("lgnomarc", Value(std::string("AR")));
            lang.fieldPut("lgcodice", Value(base::Padr(target, width)));
            put(lang, r.values);
            lang.commit();
            lang.unlock();
        }
    }
    ui::Msg("MSG", "Duplicazioni Effettuate", "K");
    return Pass::Next;
}

} // namespace

void prR105() {
    macro::RunningProgram program("prR105");
    if (!toolAllowed("PRR105", true)) return;
    ui::GForm(std::string_view("Duplica dati aggiuntivi Articoli Adhoc"), std::nullopt, std::nullopt,
              std::string_view("C"));
    // The destructor closes the tables on each way out from here, also when openFiles gave up
    // after opening the first file.
    struct CloseAll {
        ~CloseAll() { table::closeAll(); }
    } closeAtEnd;
    if (ui::Msg("MSG", "Duplica ?", "SN", "?") != "S" || !openFiles()) {
        ui::GForm();
        return;
    }
    table::WorkArea& art = *table::area(kArticles);
    const int width = art.fieldPos("arcodart") > 0 ? art.field(art.fieldPos("arcodart")).length : 20;
    for (;;) {
        table::select(art.number());
        // A scope for each pass makes both codes start blank again; they must be read back before
        // it ends.
        macro::PrivateScope scope;
        scope.declare("cOrigine", Value(std::string(static_cast<std::size_t>(width), ' ')));
        scope.declare("cDestino", Value(std::string(static_cast<std::size_t>(width), ' ')));
        get::GetList list;
        ui::labelTo(6, 40, "Codice Articolo Origine      :");
        get::addGetAtCursor(list, get::varByName("cOrigine"), "m->cOrigine", "");
        ui::labelTo(8, 40, "Codice Articolo Destinazione :");
        get::addGetAtCursor(list, get::varByName("cDestino"), "m->cDestino", "");
        ui::Getframe(list);
        const int key = ui::GRead(list, 0);
        const Value s = macro::variable("cOrigine"), t = macro::variable("cDestino");
        const std::string source = s.isText() ? s.text() : std::string();
        const std::string target = t.isText() ? t.text() : std::string();
        if (key == event::K_ESC || base::Trim(source).empty()) break;
        // The source is not blank here, so a blank target cannot match it and goes on to the next
        // test, which asks again, while equal codes end the program.
        if (base::Trim(target) == base::Trim(source)) {
            ui::Msg("Attenzione", "Codici articoli Uguali", "K");
            break;
        }
        if (base::Trim(target).empty()) {
            ui::Msg("Attenzione", "Codice articolo destinazione vuoto", "K");
            continue;
        }
        if (duplicate(source, target) == Pass::Stop) break;
    }
    ui::GForm();
}

} // namespace kesmo::transfer
