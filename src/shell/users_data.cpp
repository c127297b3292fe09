/*
 * Counts the users of USER, checks UserIDs, appends users and disables them, with no screen beyond
 * message boxes. A record lock is both the sign that a user is logged in and the guard for a
 * change, so which lock is released matters throughout. The walks over the table see the visible
 * records only and put the record back at the end, while appendUser leaves its new record current
 * and locked for the card to fill and release.
 */
#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "shell/log_add.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_settings.hpp"
#include "shell/users.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace shell {
namespace {

// Three digits give the numbers "000" to "999": with 999 records the next user still gets "999",
// with 1000 the append is refused.
constexpr int kMaxUsers = 1000;

std::string text(const table::WorkArea& wa, std::string_view name) { return wa.fieldGet(name).text(); }

void refuse(const std::string& message) { ui::Msg("Cancellazione Utente", message, "K", "X"); }

} // namespace

UserCounts userCounts() {
    UserCounts c;
    table::WorkArea* wa = table::area("USER");
    if (!wa) return c;
    const std::uint32_t here = wa->recNo();
    const std::string me = sysUtnrOrBlank();
    for (wa->goTop(); !wa->eof(); wa->skip()) {
        const std::uint32_t rec = wa->recNo();
        bool online = text(*wa, "UTNR") == me;
        // One's own record and those locked by this workstation are recognised without trying the
        // lock. Trying it could succeed on a lock already held, and the unlock that follows would
        // then give that lock away.
        if (!online) {
            const auto& held = wa->lockList();
            if (std::find(held.begin(), held.end(), rec) != held.end())
                online = true;  // held here: this workstation has the card open
            else if (wa->rlock(rec))
                wa->unlock(rec);
            else
                online = true;
        }
        if (online) c.onlineRecords.push_back(rec);
        if (wa->fieldGet("GRP").number() == 0) ++c.disabled;
        ++c.registered;  // the users listed are the users counted
    }
    c.online = static_cast<int>(c.onlineRecords.size());
    c.offline = c.registered - c.online - c.disabled;
    wa->goTo(here);
    return c;
}

// Two characters, 16 and two make 20, the length read from the settings store, so free and named
// groups line up.
std::string freeGroupName() { return "< " + base::Padc("LIBERO", 16) + " >"; }

std::vector<std::string> groupChoices() {
    std::vector<std::string> out;
    for (int k = 0; k <= 9; ++k) {
        std::string name = ReadIni("MENU_GRP", std::to_string(k), 20);
        if (base::Trim(name).empty()) name = freeGroupName();
        out.push_back(std::to_string(k) + ") " + name);
    }
    return out;
}

std::string userIdProblem(std::uint32_t rec, const std::string& utnr, const std::string& value) {
    const std::string v = base::Padr(value, 10);
    if (base::Trim(v).empty()) return "UserID vuota.";
    if (v == base::Padr("ADMIN", 10) && utnr != "000") return "UserID riservata.";
    // Any name starting with "USER" must go on with the user's own number. For "007", "USER007"
    // passes, while "USER008" and "USERS" are refused. The padding to ten characters above keeps
    // substr within the text.
    if (v.compare(0, 4, "USER") == 0 && v.substr(4, 3) != utnr) return "UserID riservata.";
    table::WorkArea* wa = table::area("USER");
    if (!wa) return {};
    const std::uint32_t here = wa->recNo();
    bool taken = false;
    for (wa->goTop(); !wa->eof() && !taken; wa->skip())
        taken = wa->recNo() != rec && text(*wa, "USERID") == v;
    wa->goTo(here);
    return taken ? "Nome UserID gia' assegnato." : std::string();
}

bool appendUser() {
    table::WorkArea* wa = table::area("USER");
    if (!wa) return false;
    if (wa->recCount() >= kMaxUsers) {
        ui::Msg("Scheda Utente", "Numero massimo di utenti raggiunto (999).;Nuovo utente non creato.", "K", "X");
        return false;
    }
    table::select(wa->number());
    if (!ui::NetFunz("APPEND BLANK")) return false;
    // The number is taken after the append, so the count includes the new record: the 13th record
    // becomes "012". Numbers stay unique because users are disabled and never removed.
    const std::string number = base::StrZero(wa->recCount() - 1, 3);
    wa->fieldPut("UTNR", number);
    wa->fieldPut("USERID", "USER" + number);
    wa->fieldPut("DESCRIZ", "Utente n. " + number);
    wa->commit();
    return true;
}

// The result is true in every case, so it does not tell whether the user was disabled.
bool Utenti_del() {
    table::WorkArea* wa = table::area("USER");
    if (!wa || wa->eof()) return true;
    table::select(wa->number());
    const std::string number = text(*wa, "UTNR");
    if (number == "000") {
        refuse("...sciocchino...");
        return true;
    }
    if (number == sysUtnrOrBlank()) {
        refuse("Non e' una mossa intelligente; cancellare se stessi.");
        return true;
    }
    if (wa->fieldGet("GRP").number() == 0) {
        refuse("Utente gia' disabilitato.");
        return true;
    }
    // The lock is taken before the question, so the record cannot change while the box is open. A
    // user logged in at another workstation holds this lock, hence cannot be disabled until he
    // leaves.
    if (!ui::NetFunz("RLOCK")) return true;
    const std::uint32_t rec = wa->recNo();
    const std::string answer =
        ui::Msg("Cancellazione Utente",
                "Per motivi di sicurezza ed integrita' con lo storico,;l'utente non viene mai cancellato, ma "
                "DISABILITATO. ;Lo stesso potra' in seguito venir RIABILITATO;editandone il livello d'accesso "
                "nella sua scheda.;;Disabilito Utente n. " +
                    number + " ?",
                "SN", "?", 2);
    if (answer == "S") {
        wa->fieldPut("GRP", 0.0);
        wa->commit();
        LogAdd("DISABILITAZIONE UT. N. " + number, true);
        table::select(wa->number());
    }
    wa->unlock(rec);
    return true;
}

} // namespace shell
