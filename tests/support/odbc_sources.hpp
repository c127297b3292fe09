#pragma once
// Real databases reached through the driver manager, for the tests of the
// ODBC layer and of the transfers: the driver manager's two files written by
// the test (odbcinst.ini naming the Debian drivers, odbc.ini the data
// sources) and put in force through ODBCSYSINI and ODBCINI; single-file
// databases of the embedded engine's driver; and one throwaway cluster of the
// client-server engine for the whole run, made in a temporary folder and
// listening only on a Unix socket there, with a role and password of its own
// (password checked on the socket, so a connection proves its credentials
// went through).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr const char* kFileDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
inline constexpr const char* kServerDriver = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so";

// The driver manager's configuration of a test run: data sources added by
// name, written into `dir` and put in force on install(). The driver manager
// keeps what it read of the files for the life of the process, so a run
// writes every data source it uses once, before its first connection, each
// under a name of its own.
class OdbcIni {
public:
    explicit OdbcIni(std::filesystem::path dir) : dir_(std::move(dir)) {}
    void add(const std::string& dsn, const std::vector<std::pair<std::string, std::string>>& keys) {
        sources_.emplace_back(dsn, keys);
    }
    void install() const {
        std::ofstream(dir_ / "odbcinst.ini", std::ios::trunc)
            << "[FileEngine]\nDriver=" << kFileDriver << "\nDontDLClose=1\n\n[ServerEngine]\nDriver=" << kServerDriver
            << "\nDontDLClose=1\n";
        std::ofstream ini(dir_ / "odbc.ini", std::ios::trunc);
        for (const auto& [dsn, keys] : sources_) {
            ini << "[" << dsn << "]\n";
            for (const auto& [k, v] : keys) ini << k << "=" << v << "\n";
            ini << "\n";
        }
        ini.close();
        setenv("ODBCINI", (dir_ / "odbc.ini").c_str(), 1);
        setenv("ODBCSYSINI", dir_.c_str(), 1);
    }

private:
    std::filesystem::path dir_;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sources_;
};

inline bool fileDriverPresent() { return std::filesystem::exists(kFileDriver); }

// The cluster of the client-server engine, started on first use.
class ClusterServer {
public:
    static constexpr const char* kRole = "sigla";
    static constexpr const char* kPassword = "Sgl-pw{7}=x";

    static ClusterServer& instance() {
        static ClusterServer s;
        return s;
    }
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& socketDir() const { return dir_; }

    // Creates the database `name` owned by the test's role (dropped first).
    bool createDatabase(const std::string& name) const {
        return adminSql("postgres", "DROP DATABASE IF EXISTS " + name + ";") &&
               adminSql("postgres", "CREATE DATABASE " + name + " OWNER " + kRole + ";");
    }
    // The data-source keys of database `name` for odbc.ini (the role and
    // password left to the connection).
    std::vector<std::pair<std::string, std::string>> source(const std::string& name) const {
        return {{"Driver", "ServerEngine"}, {"Servername", dir_.string()}, {"Port", "5432"}, {"Database", name}};
    }

    ~ClusterServer() {
        if (started_) run(asOwner(bin("pg_ctl") + " -D '" + (dir_ / "data").string() + "' -m immediate stop") +
                          " > /dev/null 2>&1");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    ClusterServer() {
        namespace fs = std::filesystem;
        if (!fs::exists(bin("initdb")) || !fs::exists(kServerDriver) || !fs::exists("/usr/bin/psql")) {
            why_ = "the database cluster tools or their ODBC driver are not installed";
            return;
        }
        char tmpl[] = "/tmp/quivo-cluster-XXXXXX";
        if (!mkdtemp(tmpl)) {
            why_ = "no temporary folder";
            return;
        }
        dir_ = tmpl;
        const std::string d = dir_.string();
        if (geteuid() == 0) {
            chmod(d.c_str(), 0777);
            if (!run("chown postgres '" + d + "'")) {
                why_ = "no user to run the cluster as";
                return;
            }
        }
        if (!run(asOwner(bin("initdb") + " -D '" + d + "/data' -A trust -U postgres --no-sync -E UTF8") + " > '" + d +
                 "/initdb.log' 2>&1")) {
            why_ = "the cluster could not be made (" + d + "/initdb.log)";
            return;
        }
        std::ofstream(dir_ / "data" / "pg_hba.conf", std::ios::trunc)
            << "local all postgres trust\nlocal all all scram-sha-256\n";
        if (!run(asOwner(bin("pg_ctl") + " -D '" + d + "/data' -w -t 30 -l '" + d +
                         "/server.log' -o \"-c listen_addresses='' -k " + d + " -c fsync=off\" start") +
                 " > /dev/null 2>&1")) {
            why_ = "the cluster did not start (" + d + "/server.log)";
            return;
        }
        started_ = true;
        if (!adminSql("postgres", std::string("CREATE ROLE ") + kRole + " LOGIN PASSWORD '" + kPassword + "';")) {
            why_ = "the role could not be made";
            return;
        }
        ok_ = true;
    }

    // The tools of the newest server version installed.
    static std::string bin(const char* tool) {
        std::string newest;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const std::string v = e.path().filename().string();
            const bool number = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos && v.size() < 6;
            if (number && std::filesystem::exists(e.path() / "bin" / "initdb") &&
                (newest.empty() || std::stoi(v) > std::stoi(newest)))
                newest = v;
        }
        return "/usr/lib/postgresql/" + newest + "/bin/" + tool;
    }
    static std::string asOwner(const std::string& command) {
        return geteuid() == 0 ? "runuser -u postgres -- " + command : command;
    }
    // Runs `sql` in database `db` as the cluster's administrator, through the
    // engine's own command-line client.
    bool adminSql(const std::string& db, const std::string& sql) const {
        const std::filesystem::path f = dir_ / "input.sql";
        std::ofstream(f, std::ios::trunc) << sql;
        chmod(f.c_str(), 0644);
        return run("/usr/bin/psql -X -q -v ON_ERROR_STOP=1 -h '" + dir_.string() + "' -U postgres -d " + db + " -f '" +
                   f.string() + "' > '" + (dir_ / "psql.log").string() + "' 2>&1");
    }
    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

    std::filesystem::path dir_;
    bool started_ = false, ok_ = false;
    std::string why_;
};

} // namespace testsupport
