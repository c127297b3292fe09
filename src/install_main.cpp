// quivo-install <folder>: prepares a data folder for the program by creating,
// empty, every table the program expects to find there and does not create
// itself. Tables already present are left alone, so running it again is safe.
// A settings store made now gets the login by user number, so that the
// administrator "000" logs in (choosing a password at once) and sets the new
// folder up in the configuration form.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "dictionary/z_stru_install.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/table/workspace.hpp"

namespace {

// "SYSTEM"/"log-in" = "2" in the new settings store of `folder`.
bool storeLoginMode(const std::filesystem::path& folder) {
    if (table::use((folder / "Z_INI.DBF").string(), table::OpenMode::Exclusive) != table::OpenResult::Ok) return false;
    table::WorkArea& w = *table::current();
    const bool ok = w.appendBlank();
    if (ok) {
        w.fieldPut("CATEG", std::string("SYSTEM"));
        w.fieldPut("COD", std::string("log-in"));
        w.fieldPut("VALORE", std::string("2"));
    }
    table::closeAll();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Uso: quivo-install <cartella dati>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!base::isFolder(folder)) {
        std::cerr << "quivo-install: cartella dati inesistente: " << folder.string() << "\n";
        return 1;
    }
    // A share whose client caches what the server holds would hide these
    // writes from the other workstations: nothing is written there.
    if (std::string why = table::guardSharedFolder(folder.string()); !why.empty()) {
        std::replace(why.begin(), why.end(), ';', '\n');
        std::cerr << "quivo-install: " << why << "\nNessun archivio creato in " << folder.string() << "\n";
        return 1;
    }
    try {
        const auto report = dict::createMissingTables(folder);
        const bool newStore = std::find(report.created.begin(), report.created.end(), "Z_INI") != report.created.end();
        if (newStore && !storeLoginMode(folder)) {
            std::cerr << "quivo-install: impossibile scrivere le impostazioni in " << folder.string() << "\n";
            return 1;
        }
        for (const auto& file : report.failed)
            std::cerr << "quivo-install: impossibile creare " << file << " in " << folder.string() << "\n";
        if (!report.created.empty())
            std::cout << "quivo-install: " << report.created.size() << " archivi creati in " << folder.string()
                      << "\n";
        return report.failed.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "quivo-install: " << e.what() << "\n";
        return 1;
    }
}
