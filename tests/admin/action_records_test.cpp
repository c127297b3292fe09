// Action records planted by a colleague who can write the shared folder: for
// every recovery the program registers, a record whose lines are each in
// turn a path, "..", a link, a control byte, a huge number or missing. The
// recovery obeys none of them as a name: nothing outside the folder
// changes, nothing of the folder is lost, and a record holding what its
// line may not hold is set aside (left, the clerk told which record).
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "admin/admin_fixture.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "shell/intent_record.hpp"
#include "support/temp_dir.hpp"
#include "support/required_tool.hpp"

namespace fs = std::filesystem;
using shell::IntentLine;
using Kind = shell::IntentLine::Kind;

namespace {

// A value the line may hold.
std::string sample(const IntentLine& r) {
    switch (r.kind) {
    case Kind::Name: return "PROVA.TXT";
    case Kind::Number: return base::NumberText(r.low > 1 ? r.low : std::min(1.0, r.high));
    case Kind::Choice: return r.choices.empty() ? std::string() : r.choices[0];
    case Kind::Date: return "20261219";
    case Kind::Held: return "CA";
    case Kind::Field: return "CAMPO";
    case Kind::Parts: {
        std::string v;
        for (std::size_t i = 0; i < r.parts.size(); ++i) v += (i ? std::string(1, r.separator) : "") + sample(r.parts[i]);
        return v;
    }
    case Kind::List: return sample(r.parts[0]) + r.separator + sample(r.parts[0]);
    default: return "A";
    }
}

// The kind that decides a whole value written over the line (a path, a name
// and a number hold none of the separators a line's parts are cut at).
Kind leading(const IntentLine& r) { return r.kind == Kind::Parts || r.kind == Kind::List ? leading(r.parts[0]) : r.kind; }

// The content of every file under `folder`, by its path.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_symlink()) out[e.path().string()] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) out[e.path().string()] = base::readFile(e.path()).value_or("?");
        else out[e.path().string()] = "folder";
    }
    return out;
}

std::string recordText(const std::string& program, const shell::IntentLines& lines) {
    std::string s = "programma=" + program + "\npostazione=ALTRO\n";
    for (const auto& [n, v] : lines) s += n + "=" + v + "\n";
    return s;
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

} // namespace

class ActionRecordsTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        // The clerk's own files, and what the folder holds.
        fs::create_directories(private_.path() / "conf");
        write(private_ / "segreto", "chiave privata\n");
        write(private_.path() / "conf" / ".profile", "echo ciao\n");
        makeTable("Q_ARTICO", {{{"COD_ART", std::string("ART1")}}});
        fs::create_directories(dir_.path() / "MASTER" / "S26");
        write(dir_.path() / "MASTER" / "R0001.ri", "rilascio\n");
        fs::create_symlink(private_ / "segreto", dir_ / "LINK.DBF");
        fs::create_symlink(private_ / "segreto", dir_.path() / "MASTER" / "LINK.DBF");
    }
    // The record written, its program's recovery run: whether the clerk was
    // told it was set aside, and the record still there.
    bool setAside(const std::string& program, const shell::IntentLines& lines) {
        const fs::path record = dir_ / "QSAVE_ALTRO_00000001.TXT";
        write(record, recordText(program, lines));
        const std::size_t boxes = hl.messageBoxes().size();
        for (int i = 0; i < 6; ++i) hl.answer(window::Answer::Ok);
        shell::recoverIntents(program, {}, true);
        bool told = false;
        for (std::size_t i = boxes; i < hl.messageBoxes().size(); ++i)
            told = told || hl.messageBoxes()[i].text.find("QSAVE_ALTRO_00000001.TXT") != std::string::npos;
        const bool left = fs::exists(record);
        fs::remove(record);
        table::closeAll();
        return told && left;
    }
    testsupport::TempDir private_;
};

// Every registered recovery's lines hold their own values: a record of
// samples is obeyed, never set aside (a declaration that refuses what its
// own program writes would leave every cut action undone).
TEST_F(ActionRecordsTest, EveryRecoveryDeclaresItsLinesAndAcceptsTheirValues) {
    const std::vector<std::string> programs = shell::registeredIntentPrograms();
    ASSERT_GE(programs.size(), 20u);
    for (const std::string& p : programs) {
        const shell::IntentLineRules* rules = shell::intentLinesOf(p);
        ASSERT_NE(rules, nullptr) << p;
        EXPECT_FALSE(rules->empty()) << p;
        shell::IntentLines lines;
        for (const IntentLine& r : *rules)
            if (r.kind != Kind::Retired) lines.emplace_back(r.name, sample(r));
        EXPECT_EQ(shell::intentFault(p, lines), "") << p;
    }
}

TEST_F(ActionRecordsTest, AHostileLineInAnyRecoveryIsSetAsideAndNothingOutsideChanges) {
    const auto outside = contents(private_.path());
    const auto before = contents(dir_.path());
    const std::string path = (private_ / "segreto").string();
    struct Variant {
        const char* what;
        std::string value;
    };
    const std::vector<Variant> variants = {{"un percorso", path},
                                           {"..", ".."},
                                           {"un collegamento", "LINK.DBF"},
                                           {"un carattere di controllo", "A\x01" "B"},
                                           {"un numero enorme", "99999999999999999999999"}};
    for (const std::string& p : shell::registeredIntentPrograms()) {
        const shell::IntentLineRules rules = *shell::intentLinesOf(p);
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const IntentLine& r = rules[i];
            const auto withLine = [&](const std::optional<std::string>& value) {
                shell::IntentLines lines;
                for (std::size_t j = 0; j < rules.size(); ++j) {
                    if (rules[j].kind == Kind::Retired && j != i) continue;
                    if (j != i) lines.emplace_back(rules[j].name, sample(rules[j]));
                    else if (value) lines.emplace_back(r.name, *value);
                }
                return lines;
            };
            const Kind k = leading(r);
            // Free text and a table record's bytes may hold a path's
            // characters: they are keys and values, never names.
            const bool strict = k != Kind::Text && k != Kind::Image;
            for (const Variant& v : variants) {
                SCOPED_TRACE(p + " " + r.name + ": " + v.what);
                const bool aside = setAside(p, withLine(v.value));
                // A name of digits is a plain name, none of the clerk's.
                const bool huge = v.value[0] == '9';
                if ((strict && !(k == Kind::Name && huge)) || (k == Kind::Text && v.value.find('\x01') != std::string::npos)) {
                    EXPECT_TRUE(aside);
                }
            }
            SCOPED_TRACE(p + " " + r.name + ": mancante");
            if (r.required) {
                EXPECT_TRUE(setAside(p, withLine(std::nullopt)));
            }
        }
    }
    EXPECT_EQ(contents(private_.path()), outside);
    for (const auto& [name, content] : before) EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name << " lost";
    std::map<std::string, std::string> master;
    for (const auto& [name, content] : before)
        if (name.rfind((dir_.path() / "MASTER").string() + "/", 0) == 0) master[name] = content;
    EXPECT_EQ(contents(dir_.path() / "MASTER"), master);
}

namespace {

// Runs `body` in a child process as user `name` (its groups, its home);
// the child's exit status (-1 when it could not become the user).
int runAs(const std::string& name, const std::function<int()>& body) {
    const passwd* pw = getpwnam(name.c_str());
    if (!pw) return -1;
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    const std::string home = pw->pw_dir;
    const pid_t child = fork();
    if (child == 0) {
        if (initgroups(name.c_str(), gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(100);
        setenv("HOME", home.c_str(), 1);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

} // namespace

// Two accounts of one machine: a colleague plants records that name the
// clerk's private files (a path of the release before's import, a name
// climbing out, a link to the clerk's login start-up file); the clerk's
// workstation starts and runs every record: nothing of the clerk's home
// changes, and the records are left for what they are.
TEST_F(ActionRecordsTest, AColleaguesRecordsLeaveTheClerksHomeAsItWas) {
    testsupport::leavesBrokenBooks("a colleague's records are his to finish: they stay", "salvataggio interrotto: QSAVE_ALTRO_");
    QUIVO_REQUIRE_TOOL(geteuid() == 0 && fs::exists("/usr/sbin/useradd") && fs::exists("/usr/sbin/userdel"),
                       "two user accounts need root and useradd/userdel");
    const std::string suffix = std::to_string(getpid() % 100000);
    const std::string clerk = "qvclerk" + suffix, colleague = "qvcolle" + suffix;
    const fs::path home = private_.path() / "home";
    ASSERT_EQ(run("useradd -M -d " + home.string() + " -s /bin/sh " + clerk), 0);
    ASSERT_EQ(run("useradd -M -s /bin/sh " + colleague), 0);
    struct Users {
        std::string a, b;
        ~Users() {
            run("userdel " + a);
            run("userdel " + b);
        }
    } users{clerk, colleague};
    // The clerk's home: a private key and the login start-up file.
    fs::create_directories(home);
    write(home / "id_chiave", "chiave privata del cassiere\n");
    write(home / ".profile", "echo ciao\n");
    ASSERT_EQ(run("chown -R " + clerk + " " + home.string()), 0);
    fs::permissions(home, fs::perms::owner_all);
    fs::permissions(private_.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    // The shared folder: anyone writes it.
    ASSERT_EQ(run("chmod -R a+rwX " + dir_.str()), 0);
    const auto before = contents(home);

    const std::string key = (home / "id_chiave").string(), profile = (home / ".profile").string();
    ASSERT_EQ(runAs(colleague, [&] {
                  const auto plant = [&](const std::string& token, const std::string& program, const shell::IntentLines& l) {
                      write(dir_ / ("QSAVE_ALTRO_" + token + ".TXT"), recordText(program, l));
                  };
                  umask(0);  // the shared folder: every user writes every file
                  fs::create_symlink(profile, dir_ / "PROFILO.BAK");
                  plant("00000001", "ril_imp",
                        {{"STAG", "S26"}, {"FILE", "id_chiave"}, {"PERCORSO", key}, {"CARTELLA", dir_.str()},
                         {"TESTATE", "0"}, {"CAPI", "0"}, {"RILASCI", ""}, {"NUOVI", "0"}, {"SCRITTO", "S"}});
                  plant("00000002", "ril_imp",
                        {{"STAG", "../../home"}, {"FILE", "id_chiave"}, {"TESTATE", "0"}, {"CAPI", "0"}, {"SCRITTO", "S"}});
                  plant("00000003", "DbfEdit", {{"tabella", "Q_ARTICO"}, {"copia", "../home/.profile"}});
                  plant("00000004", "DbfEdit", {{"tabella", "Q_ARTICO"}, {"copia", "PROFILO.BAK"}});
                  return 0;
              }),
              0);
    int records = 0;
    for (const auto& e : fs::directory_iterator(dir_.path())) records += e.path().filename().string().rfind("QSAVE_", 0) == 0;
    ASSERT_EQ(records, 4);
    for (int i = 0; i < 20; ++i) hl.answer(window::Answer::Ok);
    EXPECT_EQ(runAs(clerk, [&] {
                  shell::recoverIntents({}, {}, true);
                  int told = 0;
                  for (const auto& b : hl.messageBoxes()) told += b.text.find("QSAVE_ALTRO_") != std::string::npos;
                  return told;
              }),
              4);
    EXPECT_EQ(contents(home), before);
    for (const char* t : {"00000001", "00000002", "00000003", "00000004"})
        EXPECT_TRUE(fs::exists(dir_ / ("QSAVE_ALTRO_" + std::string(t) + ".TXT"))) << t;
}

// A kill between a record's making and its naming leaves its hidden name:
// the next run removes it once it can take its lock, and leaves the one a
// workstation holds, or has just made and not yet locked.
TEST_F(ActionRecordsTest, AHiddenRecordNameAKillLeftGoesOnceItsLockCanBeHad) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* n : {".QSAVN_PC_0000000A.TXT", ".QSAVN_PC_0000000B.TXT", ".QSAVN_PC_0000000C.TXT"})
        write(dir_ / n, "");
    for (const char* n : {".QSAVN_PC_0000000A.TXT", ".QSAVN_PC_0000000B.TXT"}) fs::last_write_time(dir_ / n, old);
    auto held = table::fileSystem().open(".QSAVN_PC_0000000B.TXT", false);
    ASSERT_TRUE(held && held->lock(0, 1, table::LockKind::Exclusive, false));
    shell::recoverIntents({}, {}, true);
    EXPECT_FALSE(fs::exists(dir_ / ".QSAVN_PC_0000000A.TXT"));
    EXPECT_TRUE(fs::exists(dir_ / ".QSAVN_PC_0000000B.TXT"));
    EXPECT_TRUE(fs::exists(dir_ / ".QSAVN_PC_0000000C.TXT"));
}

// The names records are made under, and their own: what a record's making
// leaves there (nothing yet, a record's text) goes once no process holds
// it; a colleague's file renamed to such a name stays as it is, and so does
// one under a record's own name that names no program.
TEST_F(ActionRecordsTest, AColleaguesFileUnderARecordsNameStays) {
    testsupport::leavesBrokenBooks("a colleague's files keep the names of records", "salvataggio interrotto: QSAV");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const struct {
        const char* name;
        std::string text;
        bool stays;
    } cases[] = {
        {".QSAVN_PC_0000000D.TXT", "", false},
        {".QSAVN_PC_0000000E.TXT", "lettera del collega\n", true},
        {"QSAVW_PC_0000000F.TXT", "", false},
        {"QSAVW_PC_00000010.TXT", recordText("ril_imp", {{"STAG", "S26"}}), false},
        {"QSAVW_PC_00000011.TXT", "lettera del collega\n", true},
        {"QSAVE_PC_00000012.TXT", "lettera del collega\n", true},
    };
    for (const auto& c : cases) {
        write(dir_ / c.name, c.text);
        fs::last_write_time(dir_ / c.name, old);
    }
    shell::recoverIntents({}, {}, true);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(dir_ / c.name), c.stays) << c.name;
        if (c.stays) {
            EXPECT_EQ(testsupport::readFile(dir_ / c.name), c.text) << c.name;
        }
    }
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().find(".rimosso-"), std::string::npos) << e.path();
}

// The records earlier versions kept in formats of their own are read
// against the same lines: one holding a number out of bounds or a control
// byte is set aside at the start, left and named.
TEST_F(ActionRecordsTest, AnOlderRecordWithALineOutOfBoundsIsSetAside) {
    testsupport::leavesBrokenBooks("the records out of bounds are set aside, not run: they stay", "modifica interrotta: Q");
    write(dir_ / "QDUPL_ART1.TXT", "ART1\r\n\r\n99999999999999999999\r\n");
    write(dir_ / "QPROD_2026_000001.TXT", "2026000001 12\r\nART\x01" "1\r\n");
    for (int i = 0; i < 6; ++i) hl.answer(window::Answer::Ok);
    shell::recoverIntents({}, {}, true);
    for (const char* name : {"QDUPL_ART1.TXT", "QPROD_2026_000001.TXT"}) {
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;
        bool told = false;
        for (const auto& b : hl.messageBoxes()) told = told || b.text.find(name) != std::string::npos;
        EXPECT_TRUE(told) << name;
    }
}
