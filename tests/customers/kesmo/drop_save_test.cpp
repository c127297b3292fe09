// A drop's save and its delete are each one recorded action: killed at each
// of their writes, then the next start killed at each of its own, then a
// third start, the drop is whole in every nation, old or new; two
// workstations saving the drop at once leave one of the two grids whole; a
// save told done stands after a power cut, and one cut at any write is
// whole after the next start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "documents/save_intent.hpp"
#include "kesmo_fixture.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

using base::Value;
using namespace event;
using window::Answer;

namespace {

const char* const kNations[] = {"IT", "DE", "FR", "GB", "US"};

class DropSaveTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        lay();
    }
    void lay() {
        std::vector<Row> drops;
        for (const char* naz : kNations)
            drops.push_back({{"NAZ", naz}, {"DROP", "4"}, {"T01", "40"}, {"T02", "42"}, {"T03", "44"}});
        drops[0]["DESCRIZ"] = Value(std::string("Donna"));
        // Another drop's records between the drop's: it is never touched.
        drops.insert(drops.begin() + 2, Row{{"NAZ", "IT"}, {"DROP", "5"}, {"T01", "50"}});
        makeTable("KS_TAG", drops);
        table::closeAll();
    }
    // Drop 4 opened and saved with one size changed in every nation (`base`
    // the first figure typed: the second workstation types others), or
    // deleted; the screen left.
    void save(int base) {
        hl.type("4");
        hl.script(screen::kOk);
        hl.type("Uomo");
        hl.script(K_ENTER);
        hl.type(std::to_string(base));
        hl.script(K_ENTER);
        for (int n = 0; n < 5; ++n) {  // IT size 1, DE size 2, ... US size 5
            hl.type(std::to_string(base + n));
            if (n < 4) hl.script(K_DOWN);
        }
        hl.script(screen::kOk);
        hl.answer(Answer::Ok);  // "Confermi la modifica dei valori?"
        hl.script(K_ESC);
        kesmo::fpr_Kesmo("drop_taglie", "CN");
        table::closeAll();
    }
    void remove() {
        hl.type("4");
        hl.script(screen::kOk);
        hl.script(K_PGUP);
        hl.answer(Answer::Ok);  // the read's own question on delete
        hl.answer(Answer::Ok);  // "Confermi la cancellazione del Drop 4?"
        hl.script(K_ESC);
        kesmo::fpr_Kesmo("drop_taglie", "CN");
        table::closeAll();
    }
    // Drop 4 as the table holds it, nation by nation, and drop 5.
    std::string drops() {
        std::string out;
        for (const Row& r : rowsInFileOrder("KS_TAG", {"NAZ", "DROP", "DESCRIZ", "NUMERATA", "T01", "T02", "T03", "T04", "T05"})) {
            for (const char* f : {"NAZ", "DROP", "DESCRIZ", "NUMERATA", "T01", "T02", "T03", "T04", "T05"})
                out += r.at(f).text() + "|";
            out += "\n";
        }
        return out;
    }
    // `part` run at another workstation killed at its write (or name's
    // change) n: true when it was killed.
    static bool killedAt(long n, const std::function<void()>& part) {
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            base::setWholeFileSteps(fs.wholeFileSteps());
            fs.arm(n);
            part();
        });
        table::closeAll();
        return died;
    }
    // What drop 4 and drop 5 hold after `action`, the folder then put back.
    std::string after(const std::function<void()>& action) {
        table::closeAll();
        const testsupport::FolderSnapshot now(std::filesystem::current_path(), "now");
        action();
        const std::string out = drops();
        now.restore();
        return out;
    }
    void settled(const std::string& round, const std::vector<std::string>& allowed) {
        SCOPED_TRACE(round);
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        const std::string now = drops();
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), now), allowed.end()) << now;
        testsupport::expectBooksAgreeAfter(round);
        table::closeAll();
    }
};

} // namespace

// Killed at each write of the save (and of the delete), then the next start;
// and the next start itself killed at each of its writes, then a third
// start. After every
// round drop 4 is as laid or as the action leaves it in every nation, drop 5
// untouched, no record left.
TEST_F(DropSaveTest, ASaveOrADeleteKilledAnywhereThenAStartKilledAnywhereLeavesTheDropWhole) {
    const std::string old = drops();
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"save", [this] { save(46); }}, {"delete", [this] { remove(); }}};
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const auto& [what, action] : actions) {
        SCOPED_TRACE(what);
        const std::vector<std::string> allowed{old, after(action)};
        ASSERT_NE(allowed[0], allowed[1]);
        const testsupport::FolderSnapshot fresh(folder, "fresh");
        const auto killAt = [&](long n) {
            fresh.restore();
            return killedAt(n, action);
        };
        std::vector<long> recorded;
        int killed = 0;
        bool ended = false;
        for (long n = 1; n < 400 && !ended; ++n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            if ((ended = !killAt(n))) break;
            ++killed;
            if (shell::intentLeft("drop_taglie")) recorded.push_back(n);
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            settled("the next start", allowed);
        }
        // The start killed at each of its writes where it has every nation
        // to write (the action killed with its record whole, before its
        // first change), and where it has part of them.
        ASSERT_GT(recorded.size(), 3u);
        for (const long n : {recorded.front(), recorded[recorded.size() / 2]}) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            ASSERT_TRUE(killAt(n));
            const testsupport::FolderSnapshot cut(folder, "cut");
            const testsupport::StartKills run =
                testsupport::startKilledAtEachWrite(cut, [&] { settled("the third start", allowed); }, 400);
            EXPECT_GT(run.kills, 0);
        }
        std::printf("%s killed at %d writes, %zu of them with its record left\n", what, killed, recorded.size());
        EXPECT_TRUE(ended);
        EXPECT_GT(killed - static_cast<int>(recorded.size()), 0);
        fresh.restore();
    }
}

// Killed at each write of its save, then the same drop saved at another
// workstation (its own figures over the same cells), then the next start:
// that workstation finishes a killed save under its table lock before it
// reads the grid, and its own figures stand whole.
TEST_F(DropSaveTest, TheSameSaveAtAnotherWorkstationAfterAKillStandsWhole) {
    const std::string second = after([this] { save(60); });
    table::closeAll();
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path(), "fresh");
    int recorded = 0;
    bool ended = false;
    for (long n = 1; n < 400 && !ended; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        fresh.restore();
        if ((ended = !killedAt(n, [this] { save(46); }))) break;
        recorded += shell::intentLeft("drop_taglie");
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [this](int) {
                                                   hl.answer(Answer::Ok);  // the killed save finished, told
                                                   save(60);
                                                   return true;
                                               }),
                  std::vector<bool>{true});
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        settled("the other workstation's save, then the next start", {second});
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(recorded, 3);
}

// Two workstations saving drop 4 at once, each with its own figures: both
// end, and the drop holds one of the two grids whole.
TEST_F(DropSaveTest, TheSameSaveAtTwoWorkstationsAtOnceLeavesOneGridWhole) {
    const std::vector<std::string> allowed{after([this] { save(46); }), after([this] { save(60); })};
    table::closeAll();
    const std::vector<bool> ended = testsupport::sameActionAtOnce("KS_TAG", [this](int w) {
        hl.setTimedWaitsScripted(false);
        save(w == 0 ? 46 : 60);
        return true;
    });
    EXPECT_EQ(ended, std::vector<bool>(2, true));
    settled("both saves", allowed);
}

// A save and a delete told done, then a power cut (the record's removal
// lost, or every change of the folder's names since its last sync): the
// next start takes nothing back.
TEST_F(DropSaveTest, ASaveOrADeleteToldDoneStandsAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    for (const bool deleting : {false, true}) {
        const std::string done = after([&] { deleting ? remove() : save(46); });
        for (const Names names : {Names::Kept, Names::RemovalsLost, Names::SinceFolderSync}) {
            SCOPED_TRACE(std::string(deleting ? "delete" : "save") + ", names lost: " +
                         std::to_string(static_cast<int>(names)));
            lay();
            {
                testsupport::PowerCut power(names);
                deleting ? remove() : save(46);
                power.cut();
            }
            EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
            table::closeAll();
            settled("after the cut", {done});
        }
    }
}

// A power cut at each write of the save (and of the delete), under each of
// the cut's ways of losing the folder's names: after the next start drop 4
// is as laid or as the action leaves it in every nation, drop 5 untouched,
// no record left, the books clean.
TEST_F(DropSaveTest, ASaveOrADeleteCutAtAnyWriteLeavesTheDropWhole) {
    using Names = testsupport::PowerCut::Names;
    const std::string old = drops();
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"save", [this] { save(46); }}, {"delete", [this] { remove(); }}};
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path(), "fresh");
    for (const auto& [what, action] : actions) {
        const std::vector<std::string> allowed{old, after(action)};
        for (const Names names : {Names::Kept, Names::RemovalsLost, Names::SinceFolderSync}) {
            SCOPED_TRACE(std::string(what) + ", names: " + std::to_string(static_cast<int>(names)));
            int cuts = 0, recorded = 0;
            bool ended = false;
            for (long n = 1; n < 400 && !ended; ++n) {
                SCOPED_TRACE("cut at write " + std::to_string(n));
                fresh.restore();
                ended = !testsupport::runUntilKilled([&](testsupport::KillingFileSystem&) {
                    testsupport::PowerCut power(names);
                    power.cutAtWrite(n);
                    action();
                });
                cuts += !ended;
                recorded += shell::intentLeft("drop_taglie");
                documents::recoverInterruptedSaves({}, {}, false);
                table::closeAll();
                settled("the next start", allowed);
            }
            std::printf("%s, names %d: cut at %d writes, %d of them with its record left\n", what,
                        static_cast<int>(names), cuts, recorded);
            EXPECT_TRUE(ended);
            EXPECT_GT(recorded, 0);
        }
    }
    fresh.restore();
}
