#pragma once
// The reports database of the import tests: a real server of the reports
// database started for the test run in a temporary folder, listening only on
// a Unix socket there, with a user and password of its own; the driver
// manager's files written beside it (odbcinst.ini naming the Debian driver,
// odbc.ini the data source "rappo_tovq" with its user, password and
// database) and put in force through ODBCSYSINI and ODBCINI. SQL is fed to
// the server's own command-line client.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace servicetest {

class ReportServer {
public:
    static constexpr const char* kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so";
    static constexpr const char* kPassword = "Rapp0-segreto";

    // The one server of the run, started on first use.
    static ReportServer& instance() {
        static ReportServer s;
        return s;
    }

    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::string socket() const { return (dir_ / "sock").string(); }

    // Runs `sql` as the server's administrator; true when the client ends well.
    bool sql(const std::string& sql) const {
        const std::filesystem::path f = dir_ / "input.sql";
        std::ofstream(f, std::ios::trunc) << sql;
        return run(std::string(client()) + " -u root < '" + f.string() + "' > '" + (dir_ / "client.log").string() +
                   "' 2>&1");
    }
    // The server out of reach for a while: its socket moved aside, as when
    // the server is down; back where it was when the object goes.
    class Down {
    public:
        explicit Down(ReportServer& s) : s_(s) { std::filesystem::rename(s_.socket(), s_.socket() + ".via"); }
        ~Down() { std::filesystem::rename(s_.socket() + ".via", s_.socket()); }

    private:
        ReportServer& s_;
    };

    ~ReportServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 100 && kill(pid_, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    ReportServer() {
        namespace fs = std::filesystem;
        if (!fs::exists("/usr/sbin/mariadbd") || !fs::exists("/usr/bin/mariadb-install-db") || !fs::exists(kDriver)) {
            why_ = "the database server or its ODBC driver is not installed";
            return;
        }
        char tmpl[] = "/tmp/quivo-rappo-XXXXXX";
        if (!mkdtemp(tmpl)) {
            why_ = "no temporary folder";
            return;
        }
        dir_ = tmpl;
        const std::string d = dir_.string();
        if (!run("/usr/bin/mariadb-install-db --no-defaults --datadir='" + d + "/data' --user=" + user() +
                 " --auth-root-authentication-method=normal --skip-test-db > '" + d + "/install.log' 2>&1")) {
            why_ = "the database folder could not be prepared (" + d + "/install.log)";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            const std::string datadir = "--datadir=" + d + "/data", sock = "--socket=" + d + "/sock",
                              pidf = "--pid-file=" + d + "/pid", err = "--log-error=" + d + "/err.log",
                              usr = "--user=" + user();
            execl("/usr/sbin/mariadbd", "mariadbd", "--no-defaults", datadir.c_str(), sock.c_str(),
                  "--skip-networking", pidf.c_str(), err.c_str(), usr.c_str(), "--innodb-buffer-pool-size=32M",
                  "--skip-log-bin", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 300 && !fs::exists(socket()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!fs::exists(socket()) ||
            !sql("CREATE DATABASE tovq; CREATE USER 'tovq'@'localhost' IDENTIFIED BY '" + std::string(kPassword) +
                 "'; GRANT ALL ON tovq.* TO 'tovq'@'localhost';")) {
            why_ = "the database server did not start (" + d + "/err.log)";
            return;
        }
        std::ofstream(dir_ / "odbcinst.ini") << "[MariaDB]\nDriver=" << kDriver << "\n";
        std::ofstream(dir_ / "odbc.ini") << "[rappo_tovq]\nDriver=MariaDB\nSOCKET=" << socket()
                                         << "\nDATABASE=tovq\nUID=tovq\nPWD=" << kPassword << "\n";
        setenv("ODBCINI", (dir_ / "odbc.ini").c_str(), 1);
        setenv("ODBCSYSINI", d.c_str(), 1);
        ok_ = true;
    }

    static std::string user() {
        const char* u = std::getenv("USER");
        return geteuid() == 0 ? std::string("root") : std::string(u ? u : "nobody");
    }
    std::string client() const { return "/usr/bin/mariadb --no-defaults --socket='" + socket() + "'"; }
    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    bool ok_ = false;
    std::string why_;
};

} // namespace servicetest
