// The company identity form and the general archive's folder.
#include "admin/company_form.hpp"

#include <optional>
#include <string>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "shell/settings_store.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

using base::Value;

constexpr const char* kCompany = "Q_TABE01";
constexpr std::size_t kFolderWidth = 80;

} // namespace

bool config_ditta() {
    macro::RunningProgram running("CONFIG_DITTA");
    if (!ui::GSelect(kCompany)) return false;
    table::WorkArea& w = *table::current();
    w.goTop();
    if (!ui::NetFunz("RLOCK")) return false;
    const bool mayChange = ui::sysLiv() < 3;

    ui::GForm(std::string_view("Configurazione Ditta"), 14, 60, std::string_view("L"));
    ui::Puli("DN");
    ui::Ubarra(4, 0, 4, 60);
    ui::GSay(0, 13, Value(std::string("Ragione Sociale")));
    get::GetList list;
    auto has = [&w](const char* field) { return w.fieldPos(field) != 0; };
    // One field after its label (ending at column 12), when the table has it.
    auto field = [&](int row, const char* label, const char* name, const char* picture) -> get::Get* {
        if (!has(name)) return nullptr;
        ui::labelTo(row, 12, label);
        return &get::addGetAtCursor(list, get::fieldVar(kCompany, name), name, picture);
    };
    field(1, "Nome", "DES_DIT", "");
    ui::GetSet("false", list, {}, false);
    field(2, "Descrizione", "DESCRIZ", "@K");
    field(5, "Indirizzo", "INDIR", "@K");
    if (get::Get* town = field(6, "Citta'", "CITTA", "@K!")) {
        ui::GetSet("...", list, [](get::Get&) { return ui::citta_v(); });
        int col = town->col() + town->width() + 3;
        if (has("PR")) {
            get::addGet(list, 6, col, get::fieldVar(kCompany, "PR"), "PR", "", {}, [](get::Get&) { return false; });
            col += 3;
        }
        if (has("CAP")) get::addGet(list, 6, col, get::fieldVar(kCompany, "CAP"), "CAP", "@K 99999");
    }
    if (get::Get* tel = field(8, "Telefono", "TEL", "")) {
        if (has("FAX")) {
            const int at = tel->col() + tel->width() + 8;
            ui::GSay(8, at, Value(std::string("FAX")));
            get::addGet(list, 8, at + 4, get::fieldVar(kCompany, "FAX"), "FAX");
        }
    }
    field(9, "Email", "EMAIL", "");
    ui::PBUTT("exit");
    if (mayChange) ui::PBUTT("ok");
    ui::Getframe(list);
    ui::GRead(list, mayChange ? 1 : -1);
    ui::GForm();
    table::select(kCompany);
    w.commit();
    w.unlock();
    return true;
}

bool gen_setfolder() {
    macro::RunningProgram running("GEN_SETFOLDER");
    macro::PrivateScope scope;
    scope.declare("sys_genfolder", Value(shell::ReadIni("GEN", "genfolder")));
    window::FileDialogRequest req;
    req.title = "Scegli File";
    req.filters = {{"File", {"*"}}};
    req.folder = macro::variable("sys_genfolder").text();
    const std::optional<std::string> chosen = window::FileDialog(req);
    if (!chosen) return true;
    const std::size_t cut = chosen->find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : chosen->substr(0, cut + 1);
    if (folder.size() <= kFolderWidth) {
        shell::SaveIni("GEN", "genfolder", folder);
        ui::Msg("GEN_SETFOLDER", "Cartella File collegata all'Archivio Generale:;;" + folder, "K", "I");
    } else {
        ui::Msg("GEN_SETFOLDER",
                "Il percorso della cartella e' troppo lungo e mi sono perso:;;devi necessariamente mettere la "
                "cartella altrove.",
                "K", "X");
    }
    return true;
}

} // namespace admin
