#pragma once
// The connections of the clothing maker's transfers to its outside ERPs, by
// setting: the data-source names are site settings, with the names of the
// head office as defaults; the user and password are the installation's own,
// kept in the data source's entry of the driver manager's configuration
// (keys UID and PWD), never in the program, a shared table or a log.
//
// Later transfers open their connections here too: the order transfer reads
// the company database and the common database of the order ERP, the quote
// and article exports write the tables of the accounting ERP.
#include <string>

namespace devices {
class OdbcSession;
}

namespace kesmo::transfer {

// The order ERP's company database (site setting sys_siglaDsn, "QKESMO")
// and its common database (sys_siglaComDsn, "QSIGLAPP").
std::string siglaCompanySource();
std::string siglaCommonSource();

// Opens `dsn` with the order ERP's credentials: one user and one password
// serve both of its databases, those of the company database's entry. The
// connection commits each statement on its own (property 65547 set to true,
// as every connection of the system does). False when the connection is not
// established; the session's error() then names no credential.
bool openSigla(devices::OdbcSession& session, const std::string& dsn);

// The accounting ERP: data source sys_adhocDsn ("VEST") and database
// sys_adhocDb ("AHR_65"), its user and password those of the data source's
// entry. Property 65547 as above.
std::string adhocSource();
std::string adhocDatabase();
bool openAdhoc(devices::OdbcSession& session);

} // namespace kesmo::transfer
