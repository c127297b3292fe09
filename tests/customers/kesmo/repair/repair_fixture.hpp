#pragma once
// The repair tools over a fresh data folder: the garment tables, the
// movement documents, the till rows, the placements and the supplier orders,
// empty; builders of movements and readers of what the tools left.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/garments/garments_fixture.hpp"
#include "documents/save_intent.hpp"
#include "platform/base/date.hpp"
#include "platform/event/codes.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

using window::Answer;
using namespace event;

class RepairTest : public GarmentsTest {
protected:
    void SetUp() override {
        GarmentsTest::SetUp();
        for (const char* t : {"KS_T_MAG", "KS_R_MAG", "KS_T_BAR", "SCONTRI", "KS_PIAZZ", "ORDFOR", "ORDRIG", "Z_INI"})
            makeTable(t);
        table::closeAll();
    }
    static base::Date day(int m, int d, int y = 2026) { return base::Date::fromYmd(y, m, d); }
    // A stock movement.
    static Row mov(const std::string& year, const std::string& num, const std::string& nmag, const std::string& stag,
                   const std::string& art, const std::string& barcode, double q, const std::string& code = "CA",
                   base::Date date = base::Date::fromYmd(2026, 3, 1), const std::string& causale = "MOV.",
                   double cost = 40) {
        return {{"ANNOMAG", year}, {"NUM_MAG", num},   {"NMAG", nmag},       {"STAG", stag},
                {"COD_ART", art},  {"BARCODE", barcode}, {"QUANTIT", q},    {"COD_VEN", code},
                {"DAT_MAG", date}, {"CAUSALE", causale}, {"COSTO", cost},   {"TIPO", "C"}};
    }
    // A garment movement document row.
    static Row docRow(const std::string& stag, const std::string& num, const std::string& barcode) {
        return {{"STAG", stag}, {"MOV_NUM", num}, {"BARCODE", barcode}};
    }
    // The activity log file's lines.
    std::vector<std::string> logFile() {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder("LOGFILE", {"COSA"})) out.push_back(base::Trim(r.at("COSA").text()));
        return out;
    }
    std::vector<std::string> booksFindings() { return testsupport::booksFindings(); }
    // For each power cut (the writes since each file's sync lost, and with
    // them nothing of the folder's names, the record's removal, or every
    // change of them since the folder's last sync): the tables laid by `lay`,
    // `action` told done, the cut; then the next start, which must take
    // nothing back, `check`, and the books.
    void afterEachPowerCut(const std::function<void()>& lay, const std::function<void()>& action,
                           const std::function<void()>& check) {
        using Names = testsupport::PowerCut::Names;
        for (const Names names : {Names::Kept, Names::RemovalsLost, Names::SinceFolderSync}) {
            SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
            lay();
            table::closeAll();
            {
                testsupport::PowerCut power(names);
                action();
                power.cut();
            }
            EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
            table::closeAll();
            check();
            EXPECT_EQ(booksFindings(), std::vector<std::string>{});
        }
    }
    // `part` run at another workstation killed at its write n = 1, 2, ...
    // until a run ends by itself; after each kill the next start's recovery
    // (untold), then `check` on what is left and `reset` to lay the tables
    // again. The number of runs killed.
    // `afterKill`, when set, runs between the kill and the next start.
    int killedAtEachWrite(const std::function<void()>& part, const std::function<void()>& check,
                          const std::function<void()>& reset, const std::function<void()>& afterKill = {}) {
        int killed = 0;
        bool ended = false;
        for (long n = 1; n <= 200 && !ended; ++n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            table::closeAll();
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                fs.arm(n);
                part();
            });
            table::closeAll();
            if ((ended = !died)) break;
            ++killed;
            if (afterKill) afterKill();
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            check();
            reset();
        }
        EXPECT_TRUE(ended) << "still killed after " << killed << " writes";
        return killed;
    }
    // `part` killed at its last write with the record of `program` left and
    // garment S26 `barcode` at status `killedAt`; then that garment posted
    // from `from` to `to` at another workstation, and the next start run,
    // its box answered. The text of the start's last box, empty for none.
    std::string cutThenMovedElsewhere(const char* program, const std::function<void()>& part, const char* barcode,
                                      const std::string& killedAt, const char* from, const char* to) {
        table::closeAll();
        const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
        const long step = testsupport::killAtLastRecordedStep(
            fresh, part,
            [&] { return shell::intentLeft(program) && garmentRow("S26", barcode).at("X_STATUS") == killedAt; }, 1);
        EXPECT_GT(step, 0);
        EXPECT_TRUE(postElsewhere("S26", barcode, from, to));
        const std::size_t before = hl.messageBoxes().size();
        hl.answer(Answer::Ok);
        documents::recoverInterruptedSaves();
        table::closeAll();
        EXPECT_FALSE(shell::intentLeft(program));
        return hl.messageBoxes().size() > before ? hl.messageBoxes().back().text : std::string();
    }
    // No lock is left on `name` while its tables stay open here: another
    // workstation takes its file lock.
    static bool freeElsewhere(const std::string& name) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The tables this process had open are its own no more.
            table::closeAll();
            _exit(table::use(name, table::OpenMode::Shared) == table::OpenResult::Ok && table::current()->flock() ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};
