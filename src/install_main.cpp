// quivo-install <folder>: prepares a data folder for the program by creating,
// empty, every table the program expects to find there and does not create
// itself. Tables already present are left alone, so running it again is safe.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "dictionary/z_stru_install.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Uso: quivo-install <cartella dati>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "quivo-install: cartella dati inesistente: " << folder.string() << "\n";
        return 1;
    }
    try {
        const auto report = dict::createMissingTables(folder);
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
