// The agenda's notice after the login.
#include <optional>
#include <string>
#include <vector>

#include "admin/agenda.hpp"
#include "admin/agenda_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/log_add.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

// Writes the user's open entries of the coming week to the log; returns how
// many of them are messages, or nullopt when the agenda cannot be opened.
std::optional<int> logComingEntries() {
    table::KeepArea keep;
    if (!ui::GSelect("AGENDA")) return std::nullopt;
    table::WorkArea& w = *table::current();
    const int order = w.order();
    w.setOrder("DATA");
    const std::string utnr = ui::sysUtnr();
    const base::Date limit = ui::sysData() + 7;
    const std::string rule(38, '-');
    int listed = 0, messages = 0;
    // The log puts each line above the earlier ones: visited from the latest
    // entry back, the block reads from the earliest down, each entry's date
    // line over its subject.
    for (w.goBottom(); !w.eof(); ) {
        const Entry e = readEntry(w);
        const bool other = !base::Trim(e.utn_a).empty() && e.utn_a != utnr;
        if (!other && e.data <= limit && e.stato != kStatoChiuso) {
            if (listed++ == 0) shell::LogAdd(rule);
            if (e.stato == kStatoMessaggio) ++messages;
            shell::LogAdd(" - " + e.descriz);
            shell::LogAdd(slashDate(e.data) + " " + e.ora + " " + e.stato + " " +
                          (base::Trim(e.utn_a).empty() ? "<tutti> " : "PERSONAL"));
        }
        if (w.skip(-1) != -1) break;
    }
    if (listed > 0) shell::LogAdd(std::string(10, '-') + " Agenda Attivita' " + std::string(10, '-'));
    w.setOrder(order);
    return messages;
}

} // namespace

bool ag_avviso() {
    const int messages = logComingEntries().value_or(0);
    if (messages > 0) {
        // Two characters, as the box was laid out; a larger count in full.
        const std::string count = messages < 100 ? base::Str(messages, 2) : base::Alltrim(base::Str(messages));
        ui::Msg("--== MESSAGGIO ==--",
                "Hai " + count + " nuovi messaggi presenti in Agenda.;;"
                "N.B.: Cambiare di stato ogni messaggio per rimuovere questo avviso.",
                "K", "!");
    }
    return true;
}

} // namespace admin
