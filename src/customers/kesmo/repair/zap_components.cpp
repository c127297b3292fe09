/*
 * Deletes from the article master the current season's records whose category is among the first
 * two goods categories. It works in two passes: the first locks every matching record and notes
 * its number, the second deletes them, so a refused lock ends the run before anything has changed.
 */
#include "customers/kesmo/repair/zap_components.hpp"

#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/repair/tool_support.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::repair {

using base::Value;

// Only the first two entries of sys_catMerc are compared, as whole strings, so trailing blanks
// count. A missing variable, or one that is not an array, gives false and nothing qualifies for
// deletion.
bool generatedComponent(const std::string& categor, const std::string& stag, const std::string& season) {
    const Value* goods = macro::findVariable("sys_catMerc");
    bool kind = false;
    if (goods && goods->isArray())
        for (std::size_t i = 0; i < goods->array().size() && i < 2; ++i)
            kind = kind || (goods->array()[i].isText() && categor == goods->array()[i].text());
    return kind && stag == season;
}

Value ks_test_zap() {
    macro::RunningProgram program("ks_test_zap");
    if (ui::Msg("Azzeramento Anagrafica",
                "Questa procedura cancella i componenti 'complessi' creati automaticamente nella ANAGRAFICA ARTICOLI "
                "(generale) attraverso la procedura di calcolo fabbisogno.;L'archivio dei componenti NON verra' "
                "cancellato.;;Vuoi Procedere?",
                "SN", "!", 2) != "S")
        return Value(false);
    table::KeepArea keep;
    table::WorkArea* a = openOn("Q_ARTICO", 1);
    if (!a) return Value(false);
    const std::string season = currentSeason();
    std::vector<std::uint32_t> aRecord;
    bool held = true;
    for (a->goTop(); !a->eof(); a->skip(1)) {
        if (!generatedComponent(raw(*a, "CATEGOR"), raw(*a, "STAG"), season)) continue;
        if (!ui::NetFunz("RLOCK")) {
            held = false;
            break;
        }
        aRecord.push_back(a->recNo());
    }
    if (!held) {
        // All or nothing: what was locked is let go untouched.
        a->unlock();
        a->goTop();
        return Value(false);
    }
    // Going by record number makes this pass independent of the index position and of a second
    // test of the fields.
    for (std::uint32_t rec : aRecord) {
        a->goTo(rec);
        // The code is taken before the deletion because the log line needs it.
        const std::string art = base::Trim(raw(*a, "COD_ART"));
        a->deleteRecord();
        a->commit();
        logChange("ks_test_zap", "canc. art. " + art);
    }
    a->unlock();
    a->goTop();
    if (!aRecord.empty())
        ui::Msg("Anagrafica Generale", "Cancellazione componenti 'complessi' effettuata.", "K", "I");
    // True also when no record matched, then without a message; false stands for a No, a table not
    // opened or a refused lock.
    return Value(true);
}

} // namespace kesmo::repair
