/*
 * Guards the head-office tools and runs the viewer of one remote table. prR102 passes the guard,
 * asks for confirmation, connects, and browses with automatic commit off, so that the rollback
 * ends whatever transaction the browse began. Each exit after the form is opened calls GForm
 * without arguments.
 */
#include "customers/kesmo/transfer/prr102.hpp"

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/transfer/adhoc_export.hpp"
#include "customers/kesmo/transfer/connection.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/devices/registry.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::transfer {

const char* const kViewerTable = "provapre_vart";

bool toolAllowed(const std::string& program, bool writes) {
    const bool terminal = salesTerminal();
    // The tables are closed even when the tool is then refused, so a caller must not count on an
    // area it had open before.
    table::closeAll();
    if (terminal) {
        ui::Msg(program, "Questa funzione e' consentita SOLO in casa madre.", "K", "X");
        return false;
    }
    // Level 0 is refused to both kinds of tool, while level 3 may look but not write: (3, false)
    // passes, (3, true) does not.
    const int level = ui::sysLiv();
    if (level == 0 || (writes && level >= 3)) {
        ui::Msg(program, "Funzione non consentita con il proprio livello di accesso.", "K", "X");
        return false;
    }
    return true;
}

std::string shownConnection() {
    return "DSN=" + adhocSource() + ";UID=" + devices::odbcSetting(adhocSource(), "UID") +
           ";DATABASE=" + adhocDatabase();
}

void prR102() {
    macro::RunningProgram program("prR102");
    if (!toolAllowed("PRR102", false)) return;
    ui::GForm(std::string_view("Visualizza File Vestrel .. Sigla e Adhoc"), std::nullopt, std::nullopt,
              std::string_view("C"));
    if (ui::Msg("MSG", "Visualizza File Sigla e Adhoc ?", "SN", "?") != "S") {
        ui::GForm();
        return;
    }
    devices::OdbcSession session;
    if (!openAdhoc(session)) {
        ui::Msg("MSG", "Connessione non riuscita:;" + shownConnection(), "K", "X");
        ui::Msg("MSG", "Ok fine", "K");
        ui::GForm();
        return;
    }
    // Looking only: the table is read within a transaction that is taken back,
    // and the browse lets nothing be changed.
    session.setProperty(devices::OdbcSession::kAutoCommit, false);
    std::string why;
    if (!browseRemote(session, kViewerTable, why))
        ui::Msg("MSG", "Tabella " + std::string(kViewerTable) + " non leggibile:;" + why, "K", "X");
    session.rollback();
    ui::GForm();
}

} // namespace kesmo::transfer
