// The real program's start under a virtual X display, where the leftovers of
// a killed backup are swept before the login: the workstation's backup
// folder holds, under the names a backup's work folder has, a link to a
// folder of the clerk's holding only plain files, a link to a file of the
// clerk's, a pipe, a device and a folder of plain files it did not make; at
// the second start the shared settings name another folder holding the same.
// Nothing of it is removed or followed, and the clerk's folder stays byte for
// byte as it was. At the third start the workstation's desktop picture is a
// link to the clerk's key: refused and told, before the login.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "e2e/session.hpp"
#include "shell/settings_store.hpp"
#include "support/station_ini.hpp"

using namespace e2e;

namespace {

class OutsidePlacesSession : public SessionTest {
protected:
    // Every file under `root` by relative path: a file's bytes, a link's target.
    static std::map<std::string, std::string> snapshot(const fs::path& root) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string rel = fs::relative(e.path(), root).generic_string();
            if (e.is_symlink()) out[rel] = "->" + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file()) out[rel] = testsupport::readFile(e.path());
            else out[rel] = e.is_directory() ? "<dir>" : "<altro>";
        }
        return out;
    }
    // What a colleague plants in `folder` under the names of a backup's work folder.
    void plant(const fs::path& folder) {
        fs::create_directories(folder);
        fs::create_directory_symlink(home_.path() / ".ssh", folder / ".copia-Ab12Cd");
        fs::create_symlink(home_.path() / "chiave", folder / ".copia-Cd34Ef");
        ASSERT_EQ(::mkfifo((folder / ".copia-Ef56Gh").c_str(), 0666), 0);
        ASSERT_EQ(::mknod((folder / ".copia-Gh78Ij").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        fs::create_directory(folder / ".copia-Ij90Kl");
        testsupport::writeFile(folder / ".copia-Ij90Kl" / "Q_CLIENT.DBF", "del collega");
    }
    void startAndQuit(const std::string& log, bool first) {
        start(log, kBareMachine);
        if (first) {
            ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
        } else {
            ASSERT_NO_FATAL_FAILURE(login("0", "Segreto1"));
        }
        screenshot(log + ".png");
        ASSERT_NO_FATAL_FAILURE(quit());
    }
    testsupport::TempDir home_, places_;
};

TEST_F(OutsidePlacesSession, TheStartSweepsNothingItDidNotMakeWhereverTheSettingsPoint) {
    fs::create_directories(home_.path() / ".ssh");
    for (const char* f : {"id_rsa", "id_rsa.pub", "known_hosts", "config"})
        testsupport::writeFile(home_.path() / ".ssh" / f, std::string("SEGRETO ") + f);
    testsupport::writeFile(home_.path() / "chiave", "CHIAVE PRIVATA");
    const auto mine = snapshot(home_.path());
    const fs::path ours = places_.path() / "copie", theirs = places_.path() / "altrui";
    ASSERT_NO_FATAL_FAILURE(plant(ours));
    ASSERT_NO_FATAL_FAILURE(plant(theirs));
    const auto planted = snapshot(places_.path());
    testsupport::StationIni station;
    station.set("percorsi", "backup", ours.string());
    ASSERT_NO_FATAL_FAILURE(install());

    ASSERT_NO_FATAL_FAILURE(startAndQuit("e2e_places_start", true));
    EXPECT_TRUE(snapshot(home_.path()) == mine);
    EXPECT_TRUE(snapshot(places_.path()) == planted);

    inData([&] { ASSERT_TRUE(shell::SaveIni("SYSTEM", "backup", theirs.string())); });
    ASSERT_NO_FATAL_FAILURE(startAndQuit("e2e_places_start_row", false));
    EXPECT_TRUE(snapshot(home_.path()) == mine);
    EXPECT_TRUE(snapshot(places_.path()) == planted);

    // The desktop picture the start shows, a link to the clerk's key now:
    // refused and told before the login, and nothing of the key shown.
    fs::create_directories(places_.path() / "sfondo");
    fs::create_symlink(home_.path() / "chiave", places_.path() / "sfondo" / "sfondo.jpg");
    station.set("percorsi", "filesfondo", (places_.path() / "sfondo" / "sfondo.jpg").string());
    inData([&] {
        ASSERT_TRUE(shell::SaveIni("SYSTEM", "sfondo", "1"));
        ASSERT_TRUE(shell::SaveIni("SYSTEM", "filesfondo", "filesfondo"));  // the row picks the workstation's
    });
    start("e2e_places_start_picture", kBareMachine);
    ASSERT_TRUE(window("Sfondo", 120s)) << "the refused picture not told: " << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_places_start_picture.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Sfondo")) << titles();
    ASSERT_NO_FATAL_FAILURE(login("0", "Segreto1"));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_TRUE(snapshot(home_.path()) == mine);
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

} // namespace
