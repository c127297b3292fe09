/*
 * Asks for the company of an export and returns it only once the user has confirmed and the typed
 * text names a known one. The season and the company are private variables edited through the
 * form, checked after the read ends. The paths that return nullptr close the form themselves.
 */
#include "customers/kesmo/transfer/adhoc_form.hpp"

#include "customers/kesmo/base/season.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"

namespace kesmo::transfer {

using base::Value;

const AdhocCompany* adhocExportForm(const AdhocFormText& text) {
    const std::string stag = currentSeason();
    const AdhocSeason season = adhocSeason(stag);
    // The two variables live only as long as this scope, so the company is read back before the
    // function returns.
    macro::PrivateScope scope;
    scope.declare("cStagAh", Value(season.code));
    scope.declare("cAzienda", Value(adhocCompanies().front().code));
    ui::GForm(std::string_view(stag + text.title), 12, 60, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view(text.helpKey), std::string_view(text.info));
    get::GetList list;
    ui::labelTo(2, 12, "Stagione:");
    get::addGetAtCursor(list, get::varByName("cStagAh"), "m->cStagAh", "");
    ui::GetSet("false", list);
    // The caption starts two columns past the end of the code: for "S16" at column 18.
    ui::GSay(2, 13 + 2 + static_cast<double>(season.code.size()), Value(adhocSeasonCaption(stag)));
    ui::labelTo(5, 12, "Azienda:");
    get::addGetAtCursor(list, get::varByName("cAzienda"), "m->cAzienda", "@K!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(adhocCompanyCodes()); });
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    const Value typed = macro::variable("cAzienda");
    const AdhocCompany* company = adhocCompany(typed.isText() ? typed.text() : std::string());
    // Esc is tested first, so leaving that way asks no question.
    if (key == event::K_ESC || ui::Msg(text.program, text.question, "KA", "?", 2) != "K") {
        ui::GForm();
        return nullptr;
    }
    if (!company) {
        // Only the two companies have tables of their own: any other text
        // would name a table the export was never meant to empty.
        ui::Msg(text.program, "Azienda AdHoc non prevista:;scegliere PROVA o KESMO.", "K", "!");
        ui::GForm();
        return nullptr;
    }
    // Points into the static list of adhocCompanies(), not into the form's variables, so it
    // outlives this call.
    return company;
}

} // namespace kesmo::transfer
