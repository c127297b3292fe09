#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "shell/login.hpp"
#include "shell/password.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace shell {
namespace {

table::WorkArea* userTable() { return ui::GSelect("USER") ? table::current() : nullptr; }

std::string field(const table::WorkArea& wa, std::string_view name) { return wa.fieldGet(name).text(); }

} // namespace

std::string loginNumber(std::string_view typed) {
    return base::StrZero(base::Val(base::Strtran(typed, " ")), 3);
}

LoginCheck checkLogin(int mode, std::string_view typedUser, std::string_view typedPassword) {
    LoginCheck r;
    const std::string number = loginNumber(typedUser);
    table::WorkArea* wa = userTable();
    r.error = kLoginWrong;
    if (!wa) return r;
    const std::string name = base::Padr(typedUser, 10);
    for (wa->goTop(); !wa->eof(); wa->skip()) {
        if (mode == 1 ? field(*wa, "USERID") == name : field(*wa, "UTNR") == number) break;
    }
    // Every try checks one digest, whoever it names: a user that does not
    // exist (or has no digest) costs the time of a wrong password, so the
    // form tells no one which users there are.
    if (wa->eof()) {
        passwordCheckStandIn(typedPassword);
        return r;
    }
    r.record = wa->recNo();
    const std::string pwd = field(*wa, "PWD");
    if (!passwordIsDigest(pwd)) passwordCheckStandIn(typedPassword);
    if (!passwordMatches(pwd, typedPassword)) return r;
    if (!wa->rlock()) {
        r.error = kLoginActive;
        return r;
    }
    if (wa->fieldGet("GRP").number() == 0) {
        r.error = kLoginDisabled;
        return r;
    }
    if (field(*wa, "UTNR") == "000" && wa->recNo() != 1) {
        r.error = kLoginUnknown;
        return r;
    }
    r.ok = true;
    r.error.clear();
    r.choosePassword = passwordBlank(pwd);
    return r;
}

bool storePassword(std::string_view password) {
    table::WorkArea* wa = table::area("USER");
    if (!wa) return false;
    const std::optional<std::string> made = tryPasswordDigest(password);
    if (!made) {
        ui::Msg("Password", kPasswordNotHashed, "K", "X");
        return false;
    }
    const std::string& digest = *made;
    // A digest cut to the field would match no password ever again: a site's
    // older user table with a narrower PWD keeps the password it has.
    const int pos = wa->fieldPos("PWD");
    const std::size_t width = pos > 0 ? wa->field(pos).length : 0;
    if (digest.size() > width) {
        ui::Msg("Password", "La password non e' stata cambiata:;il campo PWD dell'archivio USER e' di " +
                                std::to_string(width) + " caratteri,;ne servono almeno " +
                                std::to_string(digest.size()) + ".;;Aggiornare la struttura dell'archivio USER.",
                "K", "X");
        return false;
    }
    wa->fieldPut("PWD", digest);
    wa->commit();
    return true;
}

} // namespace shell
