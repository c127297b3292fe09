#pragma once
// The backup and restore programs at work on a data folder with tables and
// indexes: archives made by the program or by hand (hostile ones too), the
// folder's files as they are now, and what an independent reader sees of
// the tables. Header-only.
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "admin/backup.hpp"
#include "settings_fixture.hpp"
#include "shell/arc_reset.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

class BackupTest : public SettingsTest {
protected:
    using Answer = window::Answer;

    void SetUp() override {
        SettingsTest::SetUp();
        base::Date::setToday(base::Date::fromYmd(2017, 3, 27));
        ASSERT_TRUE(dict::createMissingTables(dir_.path()).failed.empty());
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C1"}, {"RAG_SOC", "Primo"}},
                               {{"TIPO", "C"}, {"CODICE", "C2"}, {"RAG_SOC", "Secondo"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite"}}});
        // A folder in use: every index built.
        ASSERT_TRUE(shell::ArcReset());
        runAs("000");
        table::closeAll();
    }

    // Every file of the data folder but the backups, by relative path.
    std::map<std::string, std::string> folderFiles() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
            const std::string rel = fs::relative(e.path(), dir_.path()).generic_string();
            if (rel.rfind("Backup", 0) == 0 || rel.rfind("ostile", 0) == 0) continue;
            // The engine's journal of writes under way beside each index is
            // its own working file, not the folder's data.
            if (rel.size() > 4 && rel.substr(rel.size() - 4) == ".JNL") continue;
            out[rel] = e.is_regular_file() ? testsupport::readFile(e.path()) : std::string("<dir>");
        }
        return out;
    }
    std::map<std::string, std::string> tableFiles() {
        std::map<std::string, std::string> out;
        for (const auto& [name, bytes] : folderFiles())
            if (name.size() > 4 && name.substr(name.size() - 4) == ".DBF") out[name] = bytes;
        return out;
    }
    std::string backupTo(const std::string& chosen) {
        hl.answerFile(chosen);
        EXPECT_TRUE(admin::ToBackup());
        return chosen.size() > 4 && chosen.substr(chosen.size() - 4) == ".zip" ? chosen : chosen + ".zip";
    }
    // The warning, the dialog's choice and the confirmation answered Yes
    // (and, when it is to fail, its error box OK).
    bool restoreFrom(const std::string& archive, bool fails = false) {
        hl.answer(Answer::Yes);
        hl.answerFile(archive);
        hl.answer(Answer::Yes);
        if (fails) hl.answer(Answer::Ok);
        return admin::FromBackup();
    }
    std::string archivePath(const std::string& name) { return (dir_.path() / "Backup" / name).string(); }

    // An archive of the given entries ({name, bytes}; a link when bytes is "->target").
    std::string hostile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        fs::create_directories(dir_.path() / "ostile");
        const std::string path = (dir_.path() / "ostile" / name).string();
        int code = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(z, nullptr);
        for (const auto& [entry, bytes] : entries) {
            const bool link = bytes.rfind("->", 0) == 0;
            const std::string body = link ? bytes.substr(2) : bytes;
            char* copy = static_cast<char*>(malloc(body.size() + 1));
            memcpy(copy, body.data(), body.size());
            zip_source_t* src = zip_source_buffer(z, copy, body.size(), 1);
            const zip_int64_t i = zip_file_add(z, entry.c_str(), src, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(i, 0) << entry;
            if (link)
                zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    // An archive of the folder's tables as they are now, some replaced by other bytes.
    std::string archiveOf(const std::string& name, const std::map<std::string, std::string>& replaced) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (auto [file, bytes] : tableFiles()) {
            if (auto it = replaced.find(file); it != replaced.end()) bytes = it->second;
            entries.emplace_back(file, bytes);
        }
        return hostile(name, entries);
    }
    // Every table of the folder as an independent reader sees it: per file,
    // its record count ("!" and the reader's complaint when it cannot read it).
    std::map<std::string, std::string> readByDbfread() {
        const fs::path script = dir_.path().parent_path() / (dir_.path().filename().string() + "-read.py");
        int status = 0;
        std::string text;
        auto out = testsupport::pythonKeyValues(script, R"(
import sys, os, dbfread
for name in sorted(os.listdir(sys.argv[1])):
    if not name.upper().endswith('.DBF'):
        continue
    try:
        t = dbfread.DBF(os.path.join(sys.argv[1], name), load=True)
        print('%s=%d' % (name, len(t.records)))
    except Exception as e:
        print('%s=!%s' % (name, str(e).replace('\n', ' ')))
)", dir_.path().string(), status, &text);
        EXPECT_EQ(status, 0) << text;
        fs::remove(script);
        return out;
    }
    bool noScratchFolder() {
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().filename().string()[0] == '.') return false;
        return true;
    }

    // Every file and folder under `root` by relative path: a file's bytes,
    // a link's target.
    static std::map<std::string, std::string> snapshot(const fs::path& root) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string rel = fs::relative(e.path(), root).generic_string();
            if (e.is_symlink()) out[rel] = "->" + fs::read_symlink(e.path()).string();
            else out[rel] = e.is_regular_file() ? testsupport::readFile(e.path()) : std::string("<dir>");
        }
        return out;
    }
    // The data folder moved one level down (dati), the current folder with
    // it, and a file beside it that no restore is to reach.
    fs::path moveDataDown() {
        table::closeAll();
        const fs::path data = dir_.path() / "dati";
        fs::create_directory(data);
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.path() != data) fs::rename(e.path(), data / e.path().filename());
        fs::current_path(data);
        base::setDataFolder(data);
        fs::create_directories(data / "Backup");  // where the dialogs open
        testsupport::writeFile(dir_.path() / "FUORI.TXT", "accanto alla cartella dei dati");
        return data;
    }
    // The bytes of a copy of table `file` of the current folder once `edit` changed it.
    std::string editedCopy(const std::string& file, const std::function<void(table::WorkArea&)>& edit) {
        testsupport::TempDir scratch;
        fs::copy_file(file, scratch / file);
        EXPECT_EQ(table::use((scratch / file).string(), table::OpenMode::Exclusive, "COPIA"), table::OpenResult::Ok);
        edit(*table::current());
        table::closeAll();
        return testsupport::readFile(scratch / file);
    }

    std::vector<std::pair<std::string, std::string>> tagsOf(const std::string& name) {
        std::vector<std::pair<std::string, std::string>> out;
        EXPECT_EQ(table::use(name), table::OpenResult::Ok) << name;
        table::WorkArea& w = *table::current();
        for (int n = 1; n <= w.orderCount(); ++n) out.emplace_back(w.orderName(n), w.orderKey(n));
        EXPECT_TRUE(w.indexConsistent()) << name;
        table::closeAll();
        return out;
    }
};
