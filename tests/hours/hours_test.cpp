// The ledger's record-level behaviour: its settings, the access password,
// the store of a card's totals and the year change on three employees.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <functional>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/whole_file.hpp"
#include "hours/calc.hpp"
#include "hours_fixture.hpp"
#include "shell/intent_record.hpp"
#include "shell/settings_store.hpp"
#include "hours/year_swap.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/value_print.hpp"
#include "support/station_ini.hpp"
#include "support/workstations.hpp"
#include "support/temp_dir.hpp"
#include "ui/table_access.hpp"

using base::Value;
using namespace event;
using window::Answer;

TEST_F(HoursTest, SettingsDefaultsOnlyWhenTheYearIsMissing) {
    hours::Settings s = hours::readSettings();
    EXPECT_EQ(s.anno, "    ");
    EXPECT_EQ(s.lordizz, 0);
    hours::ensureDefaults(s, base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(s.anno, "2026");
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "----------"), "Dati Contabilita' Dipendenti Ostevan");
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "lordizz", 7), " 1.0000");
    EXPECT_EQ(hours::readSettings().lordizz, 1);

    // A year without a coefficient: nothing written, the coefficient 0.
    table::closeAll();
    settings("2025", "");
    s = hours::readSettings();
    hours::ensureDefaults(s, base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(s.anno, "2025");
    EXPECT_EQ(s.lordizz, 0);
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "lordizz"), "");
}

TEST_F(HoursTest, AccessTakesTheShippedPasswordOnceAndThenOnlyTheNewOne) {
    // A wrong password: refused with its message, the try logged.
    access("sbagliata");
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(hours::askAccess());
    EXPECT_EQ(logFileRows(), 1u);
    // The shipped one, then the change it asks for.
    access("gelsomarti");
    chooseNew("nuova7");
    EXPECT_TRUE(hours::askAccess());
    EXPECT_EQ(hl.scripted(), 0u);
    const std::string stored = shell::ReadIni("CONT_DIP", "password");
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("nuova7"), std::string::npos);
    EXPECT_FALSE(hours::checkPassword("gelsomarti"));
    EXPECT_TRUE(hours::checkPassword("nuova7    "));
    access("gelsomarti");
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(hours::askAccess());
    EXPECT_EQ(logFileRows(), 2u);
    access("nuova7");
    EXPECT_TRUE(hours::askAccess());
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

// Once a password is chosen, a row blanked with a DBF tool, or gone with an
// older settings table restored, does not bring the shipped one back: entry
// is refused before the form, logged and sent to the administrator, at this
// workstation (its own mark) as at one that never saw the password (the data
// folder's mark). The administrator alone is asked for a new one.
TEST_F(HoursTest, AChosenPasswordBlankedSinceRefusesEntryUntilTheAdministratorChoosesAnother) {
    ASSERT_TRUE(hours::setPassword("nuova7"));
    const std::string lost = "Contab. Dipendenti: La password di accesso e' stata cancellata\r\ndall'archivio delle "
                             "impostazioni.\r\n\r\nChiedere all'amministratore del programma.";
    struct Case {
        const char* what;
        std::function<void()> undo;
        bool freshWorkstation;
    };
    const Case cases[] = {
        {"row blanked", [] { ASSERT_TRUE(shell::SaveIni("CONT_DIP", "password", "")); }, false},
        {"older settings table", [this] { makeTable("Z_INI"); }, false},
        {"older table, at another workstation", [this] { makeTable("Z_INI"); }, true},
        {"row blanked, the folder's mark gone too", [this] {
             ASSERT_TRUE(shell::SaveIni("CONT_DIP", "password", ""));
             std::filesystem::remove(dir_ / "PASSWORD.LST");
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table::closeAll();
        c.undo();
        table::closeAll();
        std::optional<testsupport::StationIni> other;
        if (c.freshWorkstation) other.emplace();
        const std::size_t logged = logFileRows();
        hl.answer(Answer::Ok);
        EXPECT_FALSE(hours::askAccess());
        EXPECT_EQ(hl.messageBoxes().back().title + ": " + hl.messageBoxes().back().text, lost);
        EXPECT_EQ(logFileRows(), logged + 1);
        EXPECT_FALSE(hours::checkPassword("gelsomarti"));
        EXPECT_TRUE(hours::passwordLost());
        EXPECT_EQ(ui::formStackDepth(), 0u);
    }
    // The administrator chooses a new one, typed twice; then only it opens.
    setPublic("sys_utnr", "000");
    chooseNew("altra9");
    EXPECT_TRUE(hours::askAccess());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_TRUE(hours::checkPassword("altra9"));
    EXPECT_FALSE(hours::checkPassword("gelsomarti"));
}

TEST_F(HoursTest, AnOverflowLeavesTheRecordAsItWasAndNamesTheField) {
    ASSERT_TRUE(ui::GSelect("CONT_DIP"));
    table::WorkArea& w = *table::current();
    w.goTo(2);
    ASSERT_TRUE(w.rlock());
    w.fieldPut("FERIE_MAT", Value(12.0));
    w.fieldPut("FERIE_VAL", Value(40.0));
    w.fieldPut("OFRU01", Value(1100.0));  // 7 + 40 - 1100: below -999.99
    EXPECT_EQ(hours::storeCard(w, 1), "TOT_ORE");
    EXPECT_EQ(w.fieldGet("ORE_MAT").number(), 0);
    EXPECT_EQ(w.fieldGet("ORE_FRU").number(), 0);
    EXPECT_DOUBLE_EQ(w.fieldGet("TOT_ORE").number(), 64.81);
    EXPECT_DOUBLE_EQ(w.fieldGet("SALDO_PR").number(), 710);
    w.fieldPut("OFRU01", Value(30.0));
    EXPECT_EQ(hours::storeCard(w, 1), "");
    EXPECT_DOUBLE_EQ(w.fieldGet("ORE_MAT").number(), 47);
    EXPECT_DOUBLE_EQ(w.fieldGet("TOT_ORE").number(), 17);
    EXPECT_DOUBLE_EQ(w.fieldGet("SALDO_PR").number(), 0);   // no employment period
    w.fieldPut("PR_PROD", Value(99999.0));
    w.fieldPut("RAPP1_MAT", Value(12.0));
    w.fieldPut("RAPP1_VAL", Value(200.0));
    EXPECT_EQ(hours::storeCard(w, 1), "SALDO_PR");
    EXPECT_DOUBLE_EQ(w.fieldGet("TOT_ORE").number(), 17);
    w.unlock();
}

class HoursYearTest : public HoursTest {
protected:
    void SetUp() override {
        HoursTest::SetUp();
        settings("2026", " 1.2500");
        s.settings = hours::readSettings();
    }
    bool change(const std::string& year) {
        const bool ok = hours::changeYear(s, year, 1.5, kLabels, &problem) == hours::YearChange::Done;
        table::closeAll();
        return ok;
    }
    // The change to 2027 at another workstation killed at its n-th write,
    // rename or removal (0: never); whether it was killed.
    static bool changeKilledAt(long n) {
        return testsupport::runUntilKilled([n](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            base::setWholeFileSteps(fs.wholeFileSteps());
            hours::Session here;
            here.settings = hours::readSettings();
            fs.arm(n);
            hours::changeYear(here, "2027", 1.5, kLabels);
        });
    }
    // The change to 2027 made here, from the settings as they are stored.
    static void changeTo2027() {
        hours::Session here;
        here.settings = hours::readSettings();
        EXPECT_EQ(hours::changeYear(here, "2027", 1.5, kLabels), hours::YearChange::Done);
        table::closeAll();
    }
    // What a round leaves: the cards and the settings both the old year's
    // (`old`) or both those of the change (`once`); the change made again
    // then stands once.
    static void expectOldOrNewThenOnce(const std::vector<std::string>& old, const std::vector<std::string>& once);
    static inline const std::string kLabels[5] = {"Patrono", "", "Natale", "", "Sant'Ambrogio  "};
    hours::Session s;
    std::string problem;
};

TEST_F(HoursYearTest, TheNextYearCarriesTheHoursAvailableAndEmptiesTheRest) {
    ASSERT_TRUE(change("2027"));
    const std::vector<Row> after =
        cards({"COD_DIP", "DIPENDENTE", "CONTRATTO", "RES_PR_ORE", "TOT_ORE", "FERIE_MAT", "OFRU03", "PR_PROD",
               "SALDO_PR", "NOTE1", "ACV1_NOT", "ACV2_NOT", "ACV5_NOT"});
    ASSERT_EQ(after.size(), 3u);
    const std::string patrono = "        Patrono", blank(15, ' ');
    auto card = [&](const char* code, const char* name, const char* contract, double hours) {
        return Row{{"COD_DIP", base::Padr(code, 8)},   {"DIPENDENTE", base::Padr(name, 30)},
                   {"CONTRATTO", base::Padr(contract, 30)}, {"RES_PR_ORE", hours}, {"TOT_ORE", hours},
                   {"FERIE_MAT", 0.0}, {"OFRU03", 0.0}, {"PR_PROD", 0.0}, {"SALDO_PR", 0.0},
                   {"NOTE1", std::string(50, ' ')}, {"ACV1_NOT", patrono}, {"ACV2_NOT", blank},
                   {"ACV5_NOT", "  Sant'Ambrogio"}};
    };
    EXPECT_EQ(after[0], card("B20", "VERDI ANNA", "IMPIEGATA", -12.5));
    EXPECT_EQ(after[1], card("A1", "ROSSI MARIO", "OPERAIO 3 LIV.", 64.81));
    EXPECT_EQ(after[2], card("B1", "BIANCHI LUCA", "", 0));
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2027");
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "lordizz"), " 1.5000");
    EXPECT_EQ(s.settings.anno, "2027");
}

TEST_F(HoursYearTest, TheSameYearAgainKeepsTheHoursCarriedBefore) {
    ASSERT_TRUE(change("2026"));
    const std::vector<Row> after = cards({"RES_PR_ORE", "TOT_ORE"});
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], (Row{{"RES_PR_ORE", 5.0}, {"TOT_ORE", 5.0}}));
    EXPECT_EQ(after[1], (Row{{"RES_PR_ORE", 7.0}, {"TOT_ORE", 7.0}}));
    EXPECT_EQ(after[2], (Row{{"RES_PR_ORE", 0.0}, {"TOT_ORE", 0.0}}));
}

TEST_F(HoursYearTest, ACardHeldElsewhereLeavesEverythingAsItWas) {
    const std::vector<std::string> fields{"COD_DIP", "RES_PR_ORE", "TOT_ORE", "FERIE_MAT", "ACV1_NOT"};
    const std::vector<Row> before = cards(fields);
    testsupport::LockHolder other("CONT_DIP", 2);
    ASSERT_TRUE(other.locked());
    // The user gives up the wait for the table.
    hl.answer(Answer::Abort);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(change("2027"));
    EXPECT_EQ(cards(fields), before);
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2026");
    EXPECT_EQ(s.settings.anno, "2026");
}

namespace {

// Every record of a data file as its bytes stand, delete mark included, read
// from the file without opening the table (which could mend what it finds).
std::vector<std::string> rawRecords(const std::filesystem::path& dbf) {
    const std::string b = testsupport::readFile(dbf);
    std::vector<std::string> out;
    if (b.size() < 32) return out;
    auto u = [&](std::size_t at, int n) {
        std::size_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | std::uint8_t(b[at + static_cast<std::size_t>(i)]);
        return v;
    };
    const std::size_t count = u(4, 4), header = u(8, 2), length = u(10, 2);
    for (std::size_t r = 0; r < count && header + (r + 1) * length <= b.size(); ++r)
        out.push_back(b.substr(header + r * length, length));
    return out;
}

} // namespace

// A workstation killed at each write, rename and removal of the year change
// in turn. Before the next opening the table is always one year's cards
// whole; the opening then carries the change to its end or takes it back, so
// cards, settings and index are all the old year's or all the new year's,
// and nothing is left beside the table.
TEST_F(HoursYearTest, AKillAnywhereLeavesTheOldYearOrTheNewOneWhole) {
    namespace fs = std::filesystem;
    hours::setPassword("libro");
    ASSERT_TRUE(ui::GSelect("CONT_DIP"));
    table::current()->goTo(3);
    ASSERT_TRUE(table::current()->rlock());
    table::current()->deleteRecord();   // a card deleted from the list stays as it was
    table::closeAll();
    const std::vector<std::string> files{"CONT_DIP.DBF", "CONT_DIP.CDX", "Z_INI.DBF", "Z_INI.CDX"};
    std::map<std::string, std::string> pristine;
    for (const auto& f : files) pristine[f] = testsupport::readFile(dir_.path() / f);
    // The files of a change beside the table, its work folder, and an
    // action's record.
    auto beside = [](const std::string& n) {
        return n.rfind("CONT_DIP_ANNO", 0) == 0 || n.rfind(".cambio-anno-", 0) == 0 || n.rfind("QSAVE_", 0) == 0 ||
               n.rfind("QSAVW_", 0) == 0;
    };
    auto restore = [&] {
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (beside(e.path().filename().string())) fs::remove_all(e.path());
        for (const auto& [f, bytes] : pristine) testsupport::writeFile(dir_.path() / f, bytes);
    };
    auto changeAt = [&](long n) { return changeKilledAt(n); };
    auto settingsNow = [] {
        const std::string y = shell::ReadIni("CONT_DIP", "anno") + "|" + shell::ReadIni("CONT_DIP", "lordizz");
        table::closeAll();
        return y;
    };
    auto leftBeside = [&] {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (beside(e.path().filename().string())) left.push_back(e.path().filename());
        return left;
    };
    const fs::path dbf = dir_.path() / "CONT_DIP.DBF";
    const std::vector<std::string> oldCards = rawRecords(dbf);
    const std::string oldSettings = "2026| 1.2500", newSettings = "2027| 1.5000";
    ASSERT_EQ(oldCards.size(), 3u);
    ASSERT_EQ(settingsNow(), oldSettings);
    ASSERT_FALSE(changeAt(0));
    const std::vector<std::string> newCards = rawRecords(dbf);
    ASSERT_EQ(settingsNow(), newSettings);
    ASSERT_EQ(newCards.size(), 3u);
    ASSERT_NE(newCards, oldCards);
    EXPECT_EQ(newCards[2].substr(0, 39), oldCards[2].substr(0, 39));   // still deleted, not renewed

    int olds = 0, news = 0, finishedByTheList = 0;
    long n = 1;
    for (; n < 1000; ++n) {
        restore();
        const bool killed = changeAt(n);
        SCOPED_TRACE("killed at step " + std::to_string(n));
        const std::vector<std::string> cut = rawRecords(dbf);
        ASSERT_TRUE(cut == oldCards || cut == newCards);
        const bool recorded = hours::yearChangeRecorded();
        if (!recorded) {
            ASSERT_EQ(settingsNow(), cut == oldCards ? oldSettings : newSettings);
        }
        if (recorded && finishedByTheList == 0) {
            // Another workstation has the table open: the list says why it
            // cannot finish the change and stays shut; nothing moves.
            {
                testsupport::LockHolder other("CONT_DIP", 1);
                ASSERT_TRUE(other.locked());
                access("libro");
                hl.answer(Answer::Ok);
                EXPECT_TRUE(macro::callFunction("cont_dip_lista").logical());
                table::closeAll();
                ASSERT_FALSE(hl.messageBoxes().empty());
                EXPECT_EQ(hl.messageBoxes().back().text,
                          "Il cambio anno all'anno 2027 era stato interrotto\r\ne non puo' essere completato ora:"
                          "\r\nl'archivio CONT_DIP e' in uso su un'altra postazione.\r\n\r\nRiprovare piu' tardi.");
                EXPECT_EQ(rawRecords(dbf), cut);
                EXPECT_TRUE(hours::yearChangeRecorded());
            }
            // The list finds the change cut short, finishes it and says so.
            access("libro");
            hl.answer(Answer::Ok);
            hl.script(K_ESC);
            EXPECT_TRUE(macro::callFunction("cont_dip_lista").logical());
            table::closeAll();
            ASSERT_FALSE(hl.messageBoxes().empty());
            EXPECT_EQ(hl.messageBoxes().back().text,
                      "Il cambio anno era stato interrotto:\r\ne' stato completato ora.\r\n\r\n"
                      "Schede Aggiornate all'anno 2027");
            ++finishedByTheList;
        } else {
            hours::Settings found;
            EXPECT_NE(hours::finishYearChange(found), hours::Interrupted::Busy);
        }
        EXPECT_EQ(leftBeside(), std::vector<std::string>{});
        const std::vector<std::string> after = rawRecords(dbf);
        const std::string stored = settingsNow();
        if (after == oldCards) {
            EXPECT_EQ(stored, oldSettings);
            ++olds;
        } else {
            EXPECT_EQ(after, newCards);
            EXPECT_EQ(stored, newSettings);
            ++news;
        }
        ASSERT_EQ(table::use("CONT_DIP"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        EXPECT_TRUE(w.indexConsistent());
        EXPECT_EQ(w.orderCount(), 2);
        w.setOrder(1);
        EXPECT_TRUE(w.seek(Value(std::string("B20"))));
        table::closeAll();
        if (!killed) break;
    }
    EXPECT_LT(n, 1000);
    std::cout << "year change killed at " << n - 1 << " points: " << olds << " old, " << news << " new\n";
    EXPECT_GT(olds, 5);
    EXPECT_GT(news, 1);
    EXPECT_EQ(finishedByTheList, 1);
}

// The folder as one change to 2027 leaves it (`once`: the cards' records it
// writes), after `what`: the books agreeing, nothing left beside the table,
// the settings the change's own and the index sound.
void expectOneChangeTo2027(const std::vector<std::string>& once, const std::string& what) {
    namespace fs = std::filesystem;
    testsupport::expectBooksAgreeAfter(what);
    for (const auto& e : fs::directory_iterator(fs::current_path())) {
        const std::string name = e.path().filename().string();
        for (const char* left : {"CONT_DIP_ANNO", ".cambio-anno-", "QSAVE_"}) EXPECT_NE(name.rfind(left, 0), 0u) << name;
    }
    EXPECT_EQ(rawRecords(fs::current_path() / "CONT_DIP.DBF"), once);
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2027");
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "lordizz"), " 1.5000");
    ASSERT_EQ(table::use("CONT_DIP"), table::OpenResult::Ok);
    EXPECT_TRUE(table::current()->indexConsistent());
    table::closeAll();
}

void HoursYearTest::expectOldOrNewThenOnce(const std::vector<std::string>& old, const std::vector<std::string>& once) {
    const std::vector<std::string> now = rawRecords(std::filesystem::current_path() / "CONT_DIP.DBF");
    EXPECT_TRUE(now == old || now == once);
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), now == old ? "2026" : "2027");
    table::closeAll();
    changeTo2027();
    expectOneChangeTo2027(once, "the change made again");
}

// A year change killed at each of its writes, renames and removals, then the
// same change at another workstation (a fresh process), which looks for the
// killed one once it holds the table alone, then the next start: every round
// the cards are those of one change to the new year, whole, the settings its
// own, nothing is left beside the table, the books agree, and the start has
// nothing left to finish or take back.
TEST_F(HoursYearTest, TheSameChangeAtAnotherWorkstationAfterAKillStandsOnce) {
    namespace fs = std::filesystem;
    const testsupport::FolderSnapshot pristine(fs::current_path(), "pristine");
    const fs::path dbf = fs::current_path() / "CONT_DIP.DBF";
    ASSERT_FALSE(changeKilledAt(0));
    const std::vector<std::string> once = rawRecords(dbf);
    hl.answerEveryBox(Answer::Ok);  // the change cut short, told where it is found
    int killed = 0, recorded = 0;
    for (long n = 1; n < 400; ++n) {
        SCOPED_TRACE("killed at step " + std::to_string(n));
        pristine.restore();
        if (!changeKilledAt(n)) break;
        ++killed;
        recorded += hours::yearChangeRecorded();
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [&](int) {
                                                   hours::Session here;
                                                   here.settings = hours::readSettings();
                                                   const bool done = hours::changeYear(here, "2027", 1.5, kLabels) ==
                                                                     hours::YearChange::Done;
                                                   table::closeAll();
                                                   return done && here.settings.anno == "2027";
                                               }),
                  std::vector<bool>{true});
        const std::size_t boxes = hl.messageBoxes().size();
        shell::recoverIntents();
        table::closeAll();
        EXPECT_EQ(hl.messageBoxes().size(), boxes) << "the start finds nothing to say: " << hl.messageBoxes().back().text;
        expectOneChangeTo2027(once, "the kill, the change elsewhere and the next start");
    }
    std::cout << "year change killed at " << killed << " points, " << recorded << " of them recorded\n";
    EXPECT_GT(killed, 5);
    EXPECT_GT(recorded, 1);
}

// A year change killed at the last write where its record stands, and at the
// last one before the new cards are in place; then the next start killed at
// each of its writes, then a third start: the cards and the settings are
// both the old year's or both the new one's, nothing is left beside the
// table, its index is sound, and the change made again stands once.
TEST_F(HoursYearTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheChangeWhole) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path(), dbf = folder / "CONT_DIP.DBF";
    const testsupport::FolderSnapshot fresh(folder, "fresh");
    const std::vector<std::string> old = rawRecords(dbf);
    changeTo2027();
    const std::vector<std::string> once = rawRecords(dbf);
    ASSERT_NE(once, old);
    hl.answerEveryBox(Answer::Ok);
    const struct {
        const char* what;
        std::function<bool()> at;
    } points[] = {{"the last write of its record", [] { return hours::yearChangeRecorded(); }},
                  {"the last write before the new cards",
                   [&] { return hours::yearChangeRecorded() && rawRecords(dbf) == old; }}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.what);
        const long n = testsupport::killAtLastRecordedStep(fresh, changeTo2027, p.at);
        ASSERT_GT(n, 0);
        // The change killed again before each start: its record proves its
        // work folder by the inode the kill left it.
        const auto lay = [&] {
            fresh.restore();
            testsupport::runKilledAt(n, changeTo2027);
            table::closeAll();
        };
        const testsupport::StartKills run =
            testsupport::startKilledAtEachWrite(lay, [&] { expectOldOrNewThenOnce(old, once); });
        std::cout << p.what << ": its next start killed at " << run.kills << " writes\n";
        EXPECT_GT(run.kills, 3);
    }
}

// Two workstations changing to the same new year at once: the first reads
// the old year's settings, the second makes the whole change meanwhile, then
// the first makes its own from what it read. Under the table held alone it
// finds the new year already there, so the cards are those of one change to
// the new year (nothing carried twice), the settings its own, nothing is
// left beside the table and the books agree.
TEST_F(HoursYearTest, TheSameChangeAtTwoWorkstationsAtOnceStandsOnce) {
    namespace fs = std::filesystem;
    const testsupport::FolderSnapshot pristine(fs::current_path(), "pristine");
    const fs::path dbf = fs::current_path() / "CONT_DIP.DBF";
    ASSERT_FALSE(changeKilledAt(0));
    const std::vector<std::string> once = rawRecords(dbf);
    pristine.restore();
    table::closeAll();
    int read[2], changed[2];
    ASSERT_EQ(::pipe(read), 0);
    ASSERT_EQ(::pipe(changed), 0);
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        hl.answerEveryBox(Answer::Ok);
        char c = 'x';
        hours::Session here;
        if (w == 1 && ::read(read[0], &c, 1) != 1) return false;
        here.settings = hours::readSettings();
        if (w == 0 && (::write(read[1], &c, 1) != 1 || ::read(changed[0], &c, 1) != 1)) return false;
        const hours::YearChange done = hours::changeYear(here, "2027", 1.5, kLabels);
        table::closeAll();
        if (w == 1 && ::write(changed[1], &c, 1) != 1) return false;
        return done == hours::YearChange::Done;
    });
    for (int fd : {read[0], read[1], changed[0], changed[1]}) ::close(fd);
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    expectOneChangeTo2027(once, "both");
}

// A power cut right after "Schede Aggiornate" that loses the removal of the
// change's record, or every change of the folder's names since its last
// sync: the next start finds nothing to finish or take back, and the cards,
// the settings and the index stand as the change left them.
TEST_F(HoursYearTest, AChangeToldDoneStandsAfterAPowerCut) {
    namespace fs = std::filesystem;
    const std::vector<std::string> files{"CONT_DIP.DBF", "CONT_DIP.CDX", "Z_INI.DBF", "Z_INI.CDX"};
    std::map<std::string, std::string> pristine;
    for (const auto& f : files) pristine[f] = testsupport::readFile(dir_.path() / f);
    ASSERT_TRUE(change("2027"));
    std::map<std::string, std::string> done;
    for (const auto& f : files) done[f] = testsupport::readFile(dir_.path() / f);
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        for (const auto& [f, bytes] : pristine) testsupport::writeFile(dir_.path() / f, bytes);
        s.settings = hours::readSettings();
        table::closeAll();
        {
            testsupport::PowerCut power(names);
            ASSERT_TRUE(change("2027"));
            power.cut();
        }
        EXPECT_FALSE(hours::yearChangeRecorded());
        shell::recoverIntents();
        table::closeAll();
        testsupport::expectBooksAgreeAfter("the power cut and the next start");
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            const std::string name = e.path().filename().string();
            for (const char* left : {"CONT_DIP_ANNO", ".cambio-anno-", "QSAVE_"}) EXPECT_NE(name.rfind(left, 0), 0u) << name;
        }
        for (const auto& f : files) EXPECT_EQ(testsupport::readFile(dir_.path() / f), done[f]) << f;
        EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2027");
        EXPECT_EQ(shell::ReadIni("CONT_DIP", "lordizz"), " 1.5000");
        table::closeAll();
    }
}

// The year change at another workstation, the power cut at each of its
// writes under each way a cut loses the folder's names, then the next start:
// the cards and the settings are both the old year's or both the new one's,
// nothing is left beside the table, its index is sound, and the change made
// again stands once.
TEST_F(HoursYearTest, APowerCutAtEachWriteOfTheChangeLeavesItWholeOrNone) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path(), dbf = folder / "CONT_DIP.DBF";
    const testsupport::FolderSnapshot before(folder, "before");
    const std::vector<std::string> old = rawRecords(dbf);
    changeTo2027();
    const std::vector<std::string> once = rawRecords(dbf);
    ASSERT_NE(once, old);
    hl.answerEveryBox(Answer::Ok);  // a change cut short, told where it is found
    const int cuts = testsupport::powerCutAtEachWrite(before, changeTo2027, [&] { expectOldOrNewThenOnce(old, once); });
    std::cout << "year change: the power cut at " << cuts << " writes\n";
    EXPECT_GT(cuts, 3);
}

// A change killed after its new cards were written in its work folder and
// before its record was made: the next start removes that folder, as its own
// record proves it, even while another workstation has the table open (the
// killed change holds it no more). A colleague's files renamed to the names
// the change's files have beside the table (and to the name of the record of
// the release before, which does not read as one) stay as they are, through
// the start and through a change made then, and none takes the table's
// place; the cards and the settings stay the old year's until it.
TEST_F(HoursYearTest, TheWorkFolderOfAChangeKilledBeforeItsRecordGoesAndNoFileOfThatNameBesideTheTable) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path(), dbf = folder / "CONT_DIP.DBF";
    const testsupport::FolderSnapshot fresh(folder, "fresh");
    const std::vector<std::string> old = rawRecords(dbf);
    const auto workFolders = [&] {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind(".cambio-anno-", 0) == 0) found.push_back(e.path());
        return found;
    };
    const auto written = [&] {
        const std::vector<fs::path> w = workFolders();
        return w.size() == 1 && fs::exists(w[0] / "CONT_DIP_ANNO.DBF") && fs::exists(w[0] / "CONT_DIP_ANNO.CDX") &&
               !hours::yearChangeRecorded();
    };
    testsupport::leavesBrokenBooks("a colleague's files keep the names of the change's own", "modifica interrotta: CONT_DIP_ANNO");
    ASSERT_GT(testsupport::killAtLastRecordedStep(fresh, changeTo2027, written), 0);
    const std::vector<std::string> names{"CONT_DIP_ANNO.DBF", "CONT_DIP_ANNO.CDX", "CONT_DIP_ANNO.TMP",
                                         "CONT_DIP_ANNO.TXT"};
    for (const std::string& n : names) testsupport::writeFile(folder / n, "del collega: " + n);
    {
        testsupport::LockHolder other("CONT_DIP", 1);
        ASSERT_TRUE(other.locked());
        testsupport::startLeavesItWhole("the start with the table open elsewhere", [&] {
            EXPECT_EQ(workFolders(), std::vector<fs::path>{});
            EXPECT_EQ(rawRecords(dbf), old);
            EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2026");
        });
    }
    EXPECT_FALSE(hours::yearChangeRecorded());
    changeTo2027();
    EXPECT_EQ(workFolders(), std::vector<fs::path>{});
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2027");
    EXPECT_EQ(rawRecords(dbf).size(), old.size());
    for (const std::string& n : names) EXPECT_EQ(testsupport::readFile(folder / n), "del collega: " + n) << n;
}

// A year change killed once recorded, then a card written by another program
// before the next start: the start does not carry the change over it. The
// cards stay as the other program left them, the settings the old year's,
// nothing of the change is left, and the clerk is told to change the year
// again.
TEST_F(HoursYearTest, AChangeCutShortIsNotCarriedOverCardsWrittenSince) {
    namespace fs = std::filesystem;
    const std::string before = testsupport::readFile(dir_.path() / "CONT_DIP.DBF");
    bool recorded = false;
    for (long n = 1; n < 400 && !recorded; ++n) {
        ASSERT_TRUE(changeKilledAt(n));
        table::closeAll();
        // Recorded, the old cards still in place.
        recorded = hours::yearChangeRecorded() && testsupport::readFile(dir_.path() / "CONT_DIP.DBF") == before;
    }
    ASSERT_TRUE(recorded);
    ASSERT_TRUE(testsupport::changeElsewhere("CONT_DIP", 1, [](table::WorkArea& w) {
        w.fieldPut("TOT_ORE", Value(99.0));
    }));
    const std::string written = testsupport::readFile(dir_.path() / "CONT_DIP.DBF");
    hl.answer(Answer::Ok);
    shell::recoverIntents();
    table::closeAll();
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_NE(hl.messageBoxes().back().text.find("e' stato modificato da altri dopo l'interruzione"), std::string::npos)
        << hl.messageBoxes().back().text;
    EXPECT_EQ(testsupport::readFile(dir_.path() / "CONT_DIP.DBF"), written);
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2026");
    EXPECT_FALSE(hours::yearChangeRecorded());
    for (const auto& e : fs::directory_iterator(dir_.path())) {
        const std::string name = e.path().filename().string();
        for (const char* left : {"CONT_DIP_ANNO", ".cambio-anno-"}) EXPECT_NE(name.rfind(left, 0), 0u) << name;
    }
    // And the change made again goes through.
    ASSERT_TRUE(change("2027"));
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2027");
}

// A pipe, or a link to an endless device, planted under the names the start
// and the ledger's entry read (the year change's record of the release
// before, the folder's password marks): neither is waited on nor read, and
// the year and the password stand as they were; what was planted stays.
TEST_F(HoursYearTest, APipeOrADevicePlantedUnderARecordsNameIsNotRead) {
    namespace fs = std::filesystem;
    testsupport::leavesBrokenBooks("the planted names are no records of the program: they stay", "modifica interrotta: CONT_DIP_ANNO");
    ASSERT_TRUE(hours::setPassword("nuova7"));
    table::closeAll();
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "link to /dev/zero");
        for (const char* name : {"CONT_DIP_ANNO.TXT", "PASSWORD.LST"}) {
            const fs::path p = dir_ / name;
            fs::remove(p);
            if (pipe) ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
            else fs::create_symlink("/dev/zero", p);
        }
        alarm(60);  // a read that waits ends the test here
        shell::recoverIntents();
        table::closeAll();
        access("nuova7");
        EXPECT_TRUE(hours::askAccess());
        alarm(0);
        EXPECT_EQ(shell::ReadIni("CONT_DIP", "anno"), "2026");
        EXPECT_TRUE(hours::checkPassword("nuova7"));
        table::closeAll();
        EXPECT_NE(fs::symlink_status(dir_ / "CONT_DIP_ANNO.TXT").type(), fs::file_type::not_found);
    }
}
