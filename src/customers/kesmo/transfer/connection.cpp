/*
 * Takes data-source names from public variables, with fixed defaults, and opens ODBC sessions with
 * the user and password kept under a named entry.
 */
#include "customers/kesmo/transfer/connection.hpp"

#include "platform/devices/odbc_session.hpp"
#include "platform/devices/registry.hpp"
#include "platform/macro/variables.hpp"

namespace kesmo::transfer {

namespace {

// A variable that is missing, not text or empty gives the fallback; a text of blanks counts as
// set.
std::string setting(const char* name, const char* fallback) {
    const base::Value* v = macro::findPublic(name);
    return v && v->isText() && !v->text().empty() ? v->text() : std::string(fallback);
}

// `credentialsOf` names the entry holding UID and PWD and may differ from `dsn`: the common
// database is opened with the company entry's. Autocommit is set once the connection stands, so a
// failed connect returns before it.
bool open(devices::OdbcSession& session, const std::string& dsn, const std::string& credentialsOf,
          const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    const std::string user = devices::odbcSetting(credentialsOf, "UID");
    const std::string password = devices::odbcSetting(credentialsOf, "PWD");
    if (!session.connectDsn(dsn, user, password, extra)) return false;
    session.setProperty(devices::OdbcSession::kAutoCommit, true);
    return true;
}

} // namespace

std::string siglaCompanySource() { return setting("sys_siglaDsn", "QKESMO"); }
std::string siglaCommonSource() { return setting("sys_siglaComDsn", "QSIGLAPP"); }

bool openSigla(devices::OdbcSession& session, const std::string& dsn) {
    return open(session, dsn, siglaCompanySource());
}

std::string adhocSource() { return setting("sys_adhocDsn", "VEST"); }
std::string adhocDatabase() { return setting("sys_adhocDb", "AHR_65"); }

bool openAdhoc(devices::OdbcSession& session) {
    return open(session, adhocSource(), adhocSource(), {{"DATABASE", adhocDatabase()}});
}

} // namespace kesmo::transfer
