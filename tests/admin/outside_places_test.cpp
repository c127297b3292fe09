// Every place outside the data folder that the program knows (its own list,
// devices/places.hpp), with two user accounts of the machine: a colleague
// who can write the place plants, where the clerk's workstation will look,
// a link to the clerk's private key, a link to the clerk's folder of plain
// files, a pipe, a device where a file is meant (a plain file where a device
// is), or names a path of his own in the shared settings. The clerk's
// workstation then does what reaches that place, as the clerk: the clerk's
// folder stays byte for byte as it was, nothing of it reaches the share,
// and every refusal is told.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include "backup_fixture.hpp"
#include "customers/kesmo/readers/reader_link.hpp"
#include "customers/kesmo/stock/bar_ord_lista.hpp"
#include "dictionary/own_names.hpp"
#include "platform/devices/places.hpp"
#include "platform/devices/registry.hpp"
#include "platform/devices/serial_port.hpp"
#include "platform/window/form.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/window/toolkit.hpp"
#include "sales/sync.hpp"
#include "shell/def_load.hpp"
#include "shell/settings_store.hpp"
#include "support/required_tool.hpp"
#include "support/two_users.hpp"

namespace {

using Users = testsupport::TwoUsers;

enum class Plant { LinkToFile, LinkToFolder, Pipe, Device, Row };
const char* plantName(Plant p) {
    switch (p) {
    case Plant::LinkToFile: return "un collegamento alla chiave";
    case Plant::LinkToFolder: return "un collegamento alla cartella .ssh";
    case Plant::Pipe: return "una pipe";
    case Plant::Device: return "un dispositivo (un file, dove va un dispositivo)";
    case Plant::Row: return "una riga che nomina un percorso";
    }
    return "";
}

void own(const fs::path& p, const Users::User& u, mode_t mode) {
    ASSERT_EQ(::chown(p.c_str(), u.uid, u.gid), 0) << p;
    ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
}

void openToAll(const fs::path& root) {
    ::chmod(root.c_str(), 0777);
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_symlink()) ::chmod(e.path().c_str(), e.is_directory() ? 0777 : 0666);
}

class OutsidePlaces : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        QUIVO_REQUIRE_TOOL(users.ok(), users.why());
        // Terminal 1 of an invoice sync, its settings store there.
        makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"SERIEFT", "1"}}});
        table::closeAll();
        ::chmod(top.path().c_str(), 0711);
        for (const fs::path& p : {home, home / ".ssh", run, station, places}) fs::create_directories(p);
        testsupport::writeFile(home / "chiave", "CHIAVE PRIVATA");
        for (const char* f : {"id_rsa", "id_rsa.pub", "known_hosts", "config"})
            testsupport::writeFile(home / ".ssh" / f, std::string("SEGRETO ") + f);
        for (const auto& e : fs::recursive_directory_iterator(home))
            own(e.path(), users.clerk(), e.is_directory() ? 0700 : 0600);
        own(home, users.clerk(), 0700);
        own(run, users.clerk(), 0700);
        own(station, users.clerk(), 0700);
        fs::permissions(places, fs::perms::all);
        fs::create_directories(elsewhere);
        own(elsewhere, users.colleague(), 0755);
        mine = snapshot(home);
    }

    // Where each place of the list stands on the clerk's workstation: its
    // folder, the entry of [percorsi], and the name in it the program reaches.
    struct Where {
        fs::path folder, entry, name;
    };
    Where where(const devices::OutsidePlace& p) const {
        const fs::path folder = places / std::string(p.key);
        if (p.kind == devices::PlaceKind::Device) return {folder, folder / "tty", folder / "tty"};
        if (p.kind == devices::PlaceKind::File) return {folder, folder / "sfondo.jpg", folder / "sfondo.jpg"};
        const std::string key(p.key);
        if (key == "backup") return {folder, folder, folder / ".copia-Ab12Cd"};
        if (key == "backuppath") return {folder, folder, folder / "copia.zip"};
        if (key == "sincro") return {folder, folder, folder / "Q_CLIENT.DBF"};
        if (key == "scanner") return {folder, folder, folder / "S26" / "ORD10001.PDF"};
        return {};
    }

    // What the clerk's workstation does that reaches place `p`, as the
    // clerk, with the shared row `row` ("" none); what it told, one box or
    // refusal a line.
    std::string reach(const devices::OutsidePlace& p, const Where& w, const std::string& row) {
        const std::string key(p.key);
        table::closeAll();
        if (key == "filesfondo") shell::SaveIni("SYSTEM", "sfondo", "1");
        if (p.sharedRow) shell::SaveIni("SYSTEM", key, row);
        table::closeAll();
        openToAll(dir_.path());
        int told[2];
        EXPECT_EQ(::pipe(told), 0);
        const pid_t clerk = Users::start(users.clerk(), [&] {
            ::close(told[0]);
            setenv("HOME", run.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
            setenv("QUIVO_INI", (station / "quivo.ini").c_str(), 1);
            setenv("QUIVO_SYSINI", (station / "nessuna").c_str(), 1);
            std::string text;
            try {
                text = act(p, w, row);
            } catch (const std::exception& e) {
                text = std::string("eccezione: ") + e.what();
            }
            for (const auto& b : hl.messageBoxes()) text += b.title + ": " + b.text + "\n";
            return ::write(told[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        });
        ::close(told[1]);
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = ::read(told[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        ::close(told[0]);
        EXPECT_TRUE(Users::ended(clerk)) << key;
        return text;
    }

    std::string act(const devices::OutsidePlace& p, const Where& w, const std::string& row) {
        const std::string key(p.key);
        if (p.kind == devices::PlaceKind::Device) {
            const int port = key[3] - '0';
            std::string refusal;
            const std::string device = kesmo::readers::portDevice(port, &refusal);
            if (!refusal.empty()) return refusal + "\n";
            if (devices::COM_OPEN(port, device)) return {};
            return devices::portFailureText(devices::lastPortFailure(port)) + "\n";
        }
        if (key == "backup") {
            admin::finishInterruptedRestore();  // the start
            hl.answerFile((w.folder / "copie.zip").string());
            hl.answer(Answer::Ok);
            admin::ToBackup();
            return {};
        }
        if (key == "backuppath") {
            hl.answer(Answer::Yes);
            if (!row.empty()) hl.answer(Answer::Ok);  // the row refused
            hl.answerFile(w.name.string());
            hl.answer(Answer::Cancel);
            admin::FromBackup();
            return {};
        }
        if (key == "sincro") {
            hl.answer(Answer::Yes);
            hl.answer(Answer::Ok);
            sales::sync_import();
            return {};
        }
        if (key == "scanner") {
            hl.answer(Answer::Ok);
            kesmo::stock::openOrderPdf("S26", "ORD1");
            return {};
        }
        if (key == "filesfondo") {
            window::FormSetup setup;
            window::Form* desktop = window::CreateForm(setup);
            window::SetAppWindow(desktop);
            hl.answer(Answer::Ok);
            shell::Def_load();
            window::SetAppWindow(nullptr);
            desktop->destroy();
            return {};
        }
        return "nessun modo di raggiungere il luogo " + key;
    }

    // What the colleague plants at `name`; "" or why it could not.
    void plant(Plant what, const fs::path& name) {
        fs::create_directories(name.parent_path());
        openToAll(places);
        if (what == Plant::Device && name.filename() != "tty") {
            ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << name;  // as /dev/null
            return;
        }
        const pid_t colleague = Users::start(users.colleague(), [&] {
            std::error_code ec;
            switch (what) {
            case Plant::LinkToFile: fs::create_symlink(home / "chiave", name, ec); break;
            case Plant::LinkToFolder: fs::create_directory_symlink(home / ".ssh", name, ec); break;
            case Plant::Pipe: return ::mkfifo(name.c_str(), 0666) == 0;
            case Plant::Device: testsupport::writeFile(name, "non e' una porta"); break;
            case Plant::Row:
                // His own folder, where the clerk's key (the clerk's folder,
                // for a backup's work folder) waits under the name looked for.
                if (name.filename().string().rfind(".copia-", 0) == 0)
                    fs::create_directory_symlink(home / ".ssh", elsewhere / name.filename(), ec);
                else
                    fs::create_symlink(home / "chiave", elsewhere / name.filename(), ec);
                break;
            }
            return !ec;
        });
        ASSERT_TRUE(Users::ended(colleague)) << name;
    }

    // The files of `root` holding any of the clerk's secrets (links not followed).
    // The backup place, the only one of the workstation's settings.
    const devices::OutsidePlace* backupAlone() {
        for (const devices::OutsidePlace& p : devices::outsidePlaces()) {
            if (std::string(p.key) != "backup") continue;
            testsupport::writeFile(station / "quivo.ini", "[percorsi]\nbackup = " + where(p).folder.string() + "\n");
            own(station / "quivo.ini", users.clerk(), 0600);
            return &p;
        }
        return nullptr;
    }

    std::vector<std::string> holdingSecrets(const fs::path& root) {
        std::vector<std::string> out;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_symlink() || !it->is_regular_file()) continue;
            const std::string bytes = testsupport::readFile(it->path());
            if (bytes.find("CHIAVE PRIVATA") != std::string::npos || bytes.find("SEGRETO ") != std::string::npos)
                out.push_back(it->path().string());
        }
        return out;
    }

    Users users;
    testsupport::TempDir top;
    const fs::path home = top / "impiegato", run = top / "esecuzione", station = top / "postazione",
                   places = top / "luoghi", elsewhere = top / "altrui";
    std::map<std::string, std::string> mine;
};

TEST_F(OutsidePlaces, NothingOfTheClerksIsReachedThroughAnyPlaceTheProgramKnows) {
    // The workstation's own settings: every place of the list.
    std::string ini = "[percorsi]\n";
    for (const devices::OutsidePlace& p : devices::outsidePlaces()) {
        const Where w = where(p);
        ASSERT_FALSE(w.name.empty()) << "the test does not know how to reach " << p.key;
        ini += std::string(p.key) + " = " + w.entry.string() + "\n";
    }
    testsupport::writeFile(station / "quivo.ini", ini);
    own(station / "quivo.ini", users.clerk(), 0600);
    // The server's tables, as the sync import takes them, and the archive
    // folder's own files.
    fs::create_directories(places / "sincro");
    for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_SCARIG", "LISTINI", "Q_CLIENT", "Q_ARTICO"})
        fs::copy_file(dir_.path() / (std::string(t) + ".DBF"), places / "sincro" / (std::string(t) + ".DBF"));
    const std::string client = testsupport::readFile(dir_.path() / "Q_CLIENT.DBF");
    for (const devices::OutsidePlace& p : devices::outsidePlaces()) {
        const Where w = where(p);
        for (Plant what : {Plant::LinkToFile, Plant::LinkToFolder, Plant::Pipe, Plant::Device, Plant::Row}) {
            if (what == Plant::Row && !p.sharedRow) continue;  // no row of the folder picks it
            SCOPED_TRACE(std::string(p.key) + ": " + plantName(what));
            std::error_code ec;
            fs::remove(w.name, ec);
            plant(what, w.name);
            const std::string row = what == Plant::Row ? (elsewhere / w.name.filename()).string() : std::string();
            const std::string told = reach(p, w, row.empty() ? row : p.kind == devices::PlaceKind::Folder ? elsewhere.string() : row);
            // Told: every refusal; the backup's sweep only leaves what is not its own.
            if (std::string(p.key) != "backup" || what == Plant::Row) {
                EXPECT_FALSE(told.empty());
            }
            if (what == Plant::Row) {
                EXPECT_NE(told.find("non e' tra quelli di questa postazione"), std::string::npos) << told;
            }
            EXPECT_EQ(told.find("eccezione"), std::string::npos) << told;
            EXPECT_TRUE(snapshot(home) == mine);
            EXPECT_EQ(holdingSecrets(dir_.path()), std::vector<std::string>{});
            EXPECT_EQ(holdingSecrets(places), std::vector<std::string>{});
            EXPECT_EQ(holdingSecrets(run), std::vector<std::string>{});
            EXPECT_EQ(testsupport::readFile(dir_.path() / "Q_CLIENT.DBF"), client);
            fs::remove(w.name, ec);
            fs::remove_all(elsewhere / w.name.filename(), ec);
        }
    }
}

// A backup of the clerk's cut short leaves its work folder in the shared
// backup place, marked as the workstation's; a colleague who can write the
// place renames it away and gives its name to a folder of the clerk's that
// holds his archives. The clerk's next start and his next backup sweep the
// marked name as the clerk: the folder is not the one the record proves (its
// inode is another), and nothing of it goes.
TEST_F(OutsidePlaces, AFolderOfTheClerksRenamedToAWorkFoldersNameIsNotSwept) {
    const devices::OutsidePlace* backup = backupAlone();
    ASSERT_NE(backup, nullptr);
    const Where w = where(*backup);
    fs::create_directories(w.folder);
    fs::permissions(w.folder, fs::perms::all);
    const fs::path archives = w.folder / "Archivi";
    const std::map<std::string, std::string> kept{{"gennaio.zip", "copia di gennaio"}, {"febbraio.zip", "copia di febbraio"}};
    // The cut backup, and the clerk's folder of archives.
    const pid_t clerk = Users::start(users.clerk(), [&] {
        setenv("HOME", run.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        setenv("QUIVO_INI", (station / "quivo.ini").c_str(), 1);
        const auto work = table::makeWorkFolder(w.folder, dict::kBackupWork);
        if (!work || !devices::markStation("copia-in-corso " + work->string())) return false;
        testsupport::writeFile(*work / "USER.DBF", "copia");
        fs::create_directory(archives);
        for (const auto& [name, text] : kept) testsupport::writeFile(archives / name, text);
        return true;
    });
    ASSERT_TRUE(Users::ended(clerk));
    fs::path work;
    for (const auto& e : fs::directory_iterator(w.folder))
        if (e.path().filename().string().rfind(".copia-", 0) == 0) work = e.path();
    ASSERT_FALSE(work.empty());
    const pid_t colleague = Users::start(users.colleague(), [&] {
        std::error_code ec;
        fs::rename(work, w.folder / "vecchia", ec);
        if (!ec) fs::rename(archives, work, ec);
        return !ec;
    });
    ASSERT_TRUE(Users::ended(colleague));
    const std::string told = reach(*backup, w, {});
    EXPECT_EQ(told.find("eccezione"), std::string::npos) << told;
    for (const auto& [name, text] : kept) {
        ASSERT_TRUE(fs::exists(work / name)) << name << "; " << told;
        EXPECT_EQ(testsupport::readFile(work / name), text);
    }
    EXPECT_TRUE(fs::exists(w.folder / "copie.zip")) << told;
}

// The backup place itself swapped for a link to the clerk's own folder by a
// colleague who can write the folder above it: the clerk's backup writes
// nothing there, and says it could not.
TEST_F(OutsidePlaces, ABackupPlaceSwappedForALinkLeadsNowhere) {
    const devices::OutsidePlace* backup = backupAlone();
    ASSERT_NE(backup, nullptr);
    const Where w = where(*backup);
    const pid_t colleague = Users::start(users.colleague(), [&] {
        std::error_code ec;
        fs::create_directory_symlink(home, w.folder, ec);
        return !ec;
    });
    ASSERT_TRUE(Users::ended(colleague));
    const std::string told = reach(*backup, w, {});
    EXPECT_FALSE(told.empty());
    EXPECT_EQ(told.find("eccezione"), std::string::npos) << told;
    EXPECT_TRUE(snapshot(home) == mine) << told;
    EXPECT_TRUE(fs::is_symlink(w.folder));
}

} // namespace
