// The posting with another workstation in the way: one holding the movements'
// file lock, and one killed half-way; the books checked afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/event/codes.hpp"
#include "production/posting.hpp"
#include "production/intent_file.hpp"
#include "production/programs.hpp"
#include "platform/base/data_path.hpp"
#include "production_fixture.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/temp_dir.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/workstations.hpp"

using namespace production;
using window::Answer;

namespace {

// Whether a posting's or deletion's record is left (one cut while being
// made never began, and is not one).
bool markerLeft() { return shell::intentLeft("Pr93"); }

} // namespace

class ProductionConcurrencyTest : public ProductionTest {
protected:
    // The articles with the stock their movements give: none but C's `c`.
    std::vector<Row> articlesAtStock(double c) {
        std::vector<Row> out = articles();
        for (Row& r : out) {
            const std::string a = base::Trim(r.at("COD_ART").text());
            const double stock = a == "C" || a == "E" ? c : 0.0;
            for (const char* figure : {"GIACENZ", "CARICHI", "QTA01"}) r[figure] = stock;
        }
        return out;
    }
    // Loads of the components, so that no posting warns of a stock below 0.
    static std::vector<Row> loads() {
        return {movement("2026", "000001", code("C"), 50), movement("2026", "000002", code("E"), 50)};
    }
    ProductionPosting threeOfA() const { return {"2026", "000042", "", workingDate, "01", "01", code("A"), 3}; }
    static std::vector<ComprodRow> rowsOfA() {
        openComprod();
        Explosion e;
        fillComprod(e, {code("A"), 3, [](base::Date) { return 0; }, false});
        return comprodRows();
    }
    // The loads, the articles at the stock they give and the bills, laid
    // and closed: the rows of 3 of A exploded on them.
    std::vector<ComprodRow> laidForAPosting() {
        table::closeAll();
        makeTable("Q_MOVMAG", loads());
        makeTable("Q_ARTICO", articlesAtStock(50));
        makeTable("Q_DIBASE", bills());
        const std::vector<ComprodRow> rows = rowsOfA();
        table::closeAll();
        return rows;
    }
    // The tables of a posting of 3 of A on the loads, posted here.
    void posted() {
        table::closeAll();
        makeTable("Q_MOVMAG", loads());
        makeTable("Q_ARTICO", articlesAtStock(50));
        ASSERT_EQ(postProduction(threeOfA(), rowsOfA()), PostOutcome::Posted);
        table::closeAll();
        ASSERT_EQ(movements().size(), 5u);
    }
    // The components of the bill of `article`, sorted.
    std::vector<std::string> billOf(const char* article) {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_DIBASE", {"COD_ART", "COD_ART1"}))
            if (r.at("COD_ART").text() == code(article)) out.push_back(base::Trim(r.at("COD_ART1").text()));
        std::sort(out.begin(), out.end());
        return out;
    }
    void expectBooksAgree() {
        std::vector<std::string> f = testsupport::allFindings();
        std::erase_if(f, [](const std::string& m) { return testsupport::brokenOnPurpose(m); });
        EXPECT_TRUE(f.empty()) << testsupport::booksReport(f);
    }
};

TEST_F(ProductionConcurrencyTest, AMovementRefusedByAnotherWorkstationLeavesNothingPosted) {
    makeTable("Q_MOVMAG", loads());
    makeTable("Q_ARTICO", articlesAtStock(50));
    testsupport::LockHolder other("Q_MOVMAG", 0);
    ASSERT_TRUE(other.locked());
    hl.type("a");
    hl.script(event::K_ENTER);
    hl.type("3");
    for (int i = 0; i < 13; ++i) hl.script(event::K_ENTER);
    hl.type("S");
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);  // the wait for the lock is given up
    hl.answer(Answer::Ok);    // "L'operazione sul file e' stata interrotta..."
    hl.answer(Answer::Ok);    // the production was not posted
    hl.script(event::K_ESC);
    EXPECT_TRUE(Pr93());
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    other.release();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_NE(hl.messageBoxes()[1].text.find("non e' stata scaricata"), std::string::npos);
    EXPECT_EQ(movements().size(), 2u);  // only the loads that were there
    EXPECT_EQ(hl.messageBoxes()[1].text.find("annullati"), std::string::npos);  // nothing was written to undo
    EXPECT_FALSE(markerLeft());
    expectBooksAgree();
}

TEST_F(ProductionConcurrencyTest, APostingKilledAtAnyWriteIsTakenBackWhenProductionStartsAgain) {
    int killed = 0;
    // Each write of the posting of 3 of A is tried.
    for (long n = 1; n <= 14; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        makeTable("Q_MOVMAG");
        makeTable("Q_ARTICO", articlesAtStock(0));
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);  // stock warnings
            openComprod();
            Explosion e;
            fillComprod(e, {code("A"), 3, [](base::Date) { return 0; }, false});
            const std::vector<ComprodRow> rows = comprodRows();
            fs.arm(n);
            postProduction({"2026", "000042", "", workingDate, "01", "01", code("A"), 3}, rows);
        });
        table::closeAll();
        if (died) {
            ++killed;
            const bool recorded = markerLeft();
            for (int i = 0; i < 2; ++i) hl.answer(Answer::Ok);
            ASSERT_TRUE(openComprod());
            EXPECT_EQ(recoverInterruptedPostings(), recorded ? 1 : 0);
            EXPECT_TRUE(movements().empty());
        } else {
            EXPECT_EQ(movements().size(), 3u);
        }
        table::closeAll();
        EXPECT_FALSE(markerLeft());
        expectBooksAgree();
    }
    EXPECT_GE(killed, 6);
}

// The same posting killed at each of its writes, then posted again at
// another workstation (a fresh process): its look under its locks takes the
// killed one back first, so the later posting stands alone: its three
// movements, the books agreeing.
TEST_F(ProductionConcurrencyTest, TheSamePostingAtAnotherWorkstationAfterAKillStandsAlone) {
    int killed = 0;
    const auto post = [&](testsupport::KillingFileSystem* fs, long n) {
        for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);  // stock warnings, a take-back told
        openComprod();
        Explosion e;
        fillComprod(e, {code("A"), 3, [](base::Date) { return 0; }, false});
        const std::vector<ComprodRow> rows = comprodRows();
        if (fs) fs->arm(n);
        return postProduction({"2026", "000042", "", workingDate, "01", "01", code("A"), 3}, rows) == PostOutcome::Posted;
    };
    for (long n = 1; n <= 14; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        makeTable("Q_MOVMAG");
        makeTable("Q_ARTICO", articlesAtStock(0));
        table::closeAll();
        if (!testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) { post(&fs, n); })) break;
        ++killed;
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [&](int) {
                                                   const bool ok = post(nullptr, 0);
                                                   table::closeAll();
                                                   return ok;
                                               }),
                  std::vector<bool>{true});
        EXPECT_FALSE(markerLeft());
        for (int i = 0; i < 2; ++i) hl.answer(Answer::Ok);
        ASSERT_TRUE(openComprod());
        EXPECT_EQ(recoverInterruptedPostings(), 0);
        table::closeAll();
        EXPECT_EQ(movements().size(), 3u);
        expectBooksAgree();
    }
    EXPECT_GE(killed, 6);
}

// Two workstations producing the same article at once, each having its
// bill exploded and its number drawn before either holds the movements:
// each production stands once under its own number, three movements each,
// the articles summed from all six, the books agreeing.
TEST_F(ProductionConcurrencyTest, TheSamePostingAtTwoWorkstationsAtOnceStandsOnceForEachNumber) {
    table::closeAll();
    makeTable("Q_MOVMAG");
    makeTable("Q_ARTICO", articlesAtStock(0));
    // The bill exploded as each workstation's screen explodes it (the
    // explosion's work table is had by one at a time).
    const std::vector<ComprodRow> rows = rowsOfA();
    table::closeAll();
    const std::vector<bool> ok = testsupport::sameActionAtOnce("Q_MOVMAG", [&](int) {
        hl.setTimedWaitsScripted(false);
        hl.answerEveryBox(Answer::Ok);
        ProductionPosting p = threeOfA();
        p.ordpro = drawProductionNumber();
        const PostOutcome done = postProduction(p, rows);
        table::closeAll();
        return !p.ordpro.empty() && done == PostOutcome::Posted;
    });
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    EXPECT_FALSE(markerLeft());
    std::map<std::string, int> each;
    for (const Row& m : movements()) ++each[m.at("NUM_BOL").text()];
    EXPECT_EQ(each, (std::map<std::string, int>{{"000042", 3}, {"000043", 3}}));
    expectBooksAgree();
}

// A power cut right after a posting or a bill's duplication told done that
// loses the removal of its record, or every change of the folder's names
// since its last sync: what it wrote stands, and the next production start
// takes nothing back.
TEST_F(ProductionConcurrencyTest, APostingOrADuplicationToldDoneStandsAfterAPowerCut) {
    testsupport::leavesBrokenBooks("the articles carry the stock figures the explosion reads, without movements",
                                   "articolo ");
    using Names = testsupport::PowerCut::Names;
    for (const bool posting : {true, false})
        for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
            SCOPED_TRACE(posting ? "posting" : "duplication");
            SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
            const std::vector<ComprodRow> rows = laidForAPosting();
            {
                testsupport::PowerCut power(names);
                if (posting) {
                    ASSERT_EQ(postProduction(threeOfA(), rows), PostOutcome::Posted);
                } else {
                    hl.answer(Answer::Ok);  // "Duplicazione eseguita"
                    ASSERT_TRUE(duplicateBill(code("A"), code("X")));
                }
                power.cut();
            }
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            ASSERT_TRUE(openComprod());
            EXPECT_EQ(recoverInterruptedPostings() + recoverInterruptedDuplications(), 0);
            table::closeAll();
            expectBooksAgree();
            EXPECT_EQ(movements().size(), posting ? 5u : 2u);
            if (!posting) {
                EXPECT_EQ(billOf("X"), (std::vector<std::string>{"B", "C", "D"}));
            }
            expectBooksAgree();
        }
}

// A posting of 3 of A and a bill's duplication at another workstation, the
// power cut at each of their writes under each way a cut loses the folder's
// names, then the next start: the movements and the bills are as before the
// action or as after it, the figures following them, and the action made
// again where it was taken back stands once.
TEST_F(ProductionConcurrencyTest, APowerCutAtEachWriteOfAPostingOrADuplicationLeavesItWholeOrNone) {
    testsupport::leavesBrokenBooks("the articles carry the stock figures the explosion reads, without movements",
                                   "articolo ");
    hl.answerEveryBox(Answer::Ok);  // stock warnings, "Duplicazione eseguita", a take-back told
    const std::vector<ComprodRow> rows = laidForAPosting();
    const testsupport::FolderSnapshot laid(std::filesystem::current_path(), "laid");
    const auto ownRecords = [&] {
        std::vector<Row> out = movements();
        for (Row& r : rowsOf("Q_DIBASE", {"COD_ART", "COD_ART1", "CONSUM", "COMPOSIT"})) out.push_back(std::move(r));
        table::closeAll();
        return out;
    };
    const struct {
        const char* what;
        std::function<bool()> act;
        long stride;
    } shapes[] = {
        {"posting", [&] { return postProduction(threeOfA(), rows) == PostOutcome::Posted; }, 5},
        {"duplication", [&] { return duplicateBill(code("A"), code("X")); }, 3},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        laid.restore();
        const std::vector<Row> none = ownRecords();
        const auto action = [&] {
            EXPECT_TRUE(shape.act());
            table::closeAll();
        };
        action();
        const std::vector<Row> whole = ownRecords();
        ASSERT_NE(none, whole);
        const int cuts = testsupport::powerCutAtEachWrite(
            laid, action,
            [&] {
                const std::vector<Row> now = ownRecords();
                EXPECT_TRUE(now == none || now == whole) << now.size();
                if (now == whole) return;
                action();
                EXPECT_EQ(ownRecords(), whole);
                expectBooksAgree();
            },
            shape.stride);
        std::printf("%s: the power cut at %d writes\n", shape.what, cuts);
        EXPECT_GT(cuts, 3);
    }
}

// Another workstation with a component's form open: the posting takes no
// lock and writes nothing, and says it did not post; so does the deletion,
// and neither says "Fatto!".
TEST_F(ProductionConcurrencyTest, AnArticleHeldElsewhereStopsPostingAndDeletionBeforeTheirFirstWrite) {
    makeTable("Q_MOVMAG", loads());
    makeTable("Q_ARTICO", articlesAtStock(50));
    const std::vector<ComprodRow> rows = rowsOfA();
    table::closeAll();
    {
        testsupport::LockHolder form("Q_ARTICO", 3);  // C
        ASSERT_TRUE(form.locked());
        hl.script(event::K_ESC);  // the wait for the lock is given up
        hl.answer(Answer::Ok);
        EXPECT_EQ(postProduction(threeOfA(), rows), PostOutcome::Refused);
        table::closeAll();
    }
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_DOUBLE_EQ(articleRow("C").at("GIACENZ").number(), 50);
    EXPECT_FALSE(markerLeft());
    expectBooksAgree();

    posted();
    {
        testsupport::LockHolder form("Q_ARTICO", 1);  // A, the finished article
        hl.script(event::K_ESC);
        hl.answer(Answer::Ok);
        EXPECT_EQ(deleteProduction("2026", "000042"), -1);
        table::closeAll();
    }
    EXPECT_EQ(movements().size(), 5u);
    EXPECT_FALSE(markerLeft());
    expectBooksAgree();
}

// A posting killed, then its take-back refused (another workstation holds
// the movements): the record stays, and the next start takes it back.
TEST_F(ProductionConcurrencyTest, ATakeBackThatCannotLockKeepsItsRecordForTheNextStart) {
    makeTable("Q_MOVMAG", loads());
    makeTable("Q_ARTICO", articlesAtStock(50));
    const std::vector<ComprodRow> rows = rowsOfA();
    table::closeAll();
    ASSERT_TRUE(testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
        fs.arm(6);
        postProduction(threeOfA(), rows);
    }));
    ASSERT_TRUE(markerLeft());
    {
        testsupport::LockHolder other("Q_MOVMAG", 0);
        hl.script(event::K_ESC);
        hl.answer(Answer::Ok);
        EXPECT_EQ(recoverInterruptedPostings(), 0);
        table::closeAll();
    }
    EXPECT_TRUE(markerLeft());
    hl.answer(Answer::Ok);
    EXPECT_EQ(recoverInterruptedPostings(), 1);
    table::closeAll();
    EXPECT_FALSE(markerLeft());
    EXPECT_EQ(movements().size(), 2u);
    expectBooksAgree();
}

// A deletion killed at any write is finished by the next start: every
// movement of the production gone, every article summed again.
TEST_F(ProductionConcurrencyTest, ADeletionKilledAtAnyWriteIsFinishedWhenProductionStartsAgain) {
    int killed = 0;
    for (long n = 1; n <= 12; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        posted();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.arm(n);
            deleteProduction("2026", "000042");
        });
        table::closeAll();
        if (died) {
            ++killed;
            // As the next start or production program does (a record cut
            // while being made goes, the deletion never began).
            const bool recorded = markerLeft();
            if (recorded) hl.answer(Answer::Ok);
            EXPECT_EQ(recoverInterruptedPostings(), recorded ? 1 : 0);
            table::closeAll();
            if (recorded) {
                EXPECT_EQ(movements().size(), 2u);
            }
        } else {
            EXPECT_EQ(movements().size(), 2u);
        }
        EXPECT_FALSE(markerLeft());
        expectBooksAgree();
    }
    EXPECT_GE(killed, 4);
}

// A bill duplication killed at any write leaves the copy its old bill and
// flag, or the new ones whole, once the production programs start again.
TEST_F(ProductionConcurrencyTest, ABillDuplicationKilledAtAnyWriteIsTakenBackWhole) {
    testsupport::leavesBrokenBooks("the articles carry the stock figures the explosion reads, without movements",
                                   "articolo ");
    struct Case {
        const char* copy;
        std::vector<std::string> old;  // its components before
        const char* primari;           // its flag before
    };
    const Case cases[] = {{"X", {"Y"}, "S"}, {"Z", {}, "N"}};
    const std::vector<std::string> fresh{"B", "C", "D"};
    for (const Case& c : cases) {
        int killed = 0, taken = 0;
        for (long n = 1; n <= 20; ++n) {
            SCOPED_TRACE(std::string(c.copy) + " killed at write " + std::to_string(n));
            table::closeAll();
            makeTable("Q_ARTICO", articles());
            makeTable("Q_DIBASE", bills());
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                hl.answer(Answer::Ok);
                fs.arm(n);
                duplicateBill(code("A"), code(c.copy));
            });
            killed += died;
            table::closeAll();
            bool left = false;
            for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
                left = left || e.path().filename().string().rfind("QSAVE_", 0) == 0;
            if (left) hl.answer(Answer::Ok);
            taken += recoverInterruptedDuplications();
            table::closeAll();
            expectBooksAgree();
            const std::vector<std::string> bill = billOf(c.copy);
            std::string flag;
            for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "PRIMARI"}))
                if (r.at("COD_ART").text() == code(c.copy)) flag = r.at("PRIMARI").text();
            if (bill == fresh) {
                EXPECT_EQ(flag, "S");
            } else {
                EXPECT_EQ(bill, c.old);
                EXPECT_EQ(flag, c.primari);
            }
            EXPECT_EQ(billOf("A"), fresh);  // the source untouched
            for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
                for (const char* record : {"QSAVE_", "QSAVW_", "QDUPL_"})
                    EXPECT_NE(e.path().filename().string().rfind(record, 0), 0u);
            if (!died) break;
        }
        EXPECT_GE(killed, 3);
        EXPECT_GE(taken, 2);
    }
}

// A duplication killed at each of its writes, then the same duplication at
// another workstation (a fresh process): its look under its locks takes the
// killed one back first, so the copy holds the source's bill once, flagged,
// with no record left.
TEST_F(ProductionConcurrencyTest, TheSameDuplicationAtAnotherWorkstationAfterAKillStands) {
    const std::vector<std::string> fresh{"B", "C", "D"};
    int killed = 0;
    for (long n = 1; n <= 20; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        makeTable("Q_ARTICO", articles());
        testsupport::settleStock();
        makeTable("Q_DIBASE", bills());
        table::closeAll();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            hl.answer(Answer::Ok);
            fs.arm(n);
            duplicateBill(code("A"), code("X"));
        });
        if (!died) break;
        ++killed;
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [&](int) {
                                                   for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);
                                                   const bool ok = duplicateBill(code("A"), code("X"));
                                                   table::closeAll();
                                                   return ok;
                                               }),
                  std::vector<bool>{true});
        EXPECT_EQ(recoverInterruptedDuplications(), 0);
        table::closeAll();
        EXPECT_EQ(billOf("X"), fresh);
        std::string flag;
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "PRIMARI"}))
            if (r.at("COD_ART").text() == code("X")) flag = r.at("PRIMARI").text();
        EXPECT_EQ(flag, "S");
        EXPECT_EQ(billOf("A"), fresh);
    }
    EXPECT_GE(killed, 3);
}

// A posting of 3 of A and a duplication of A's bill onto X, each killed at
// the last write where its record stands, then the next start killed at each
// of its writes, then a third start: the movements, or X's bill and flag,
// are as before the action or as after it, and the action done again where
// it was taken back stands once.
TEST_F(ProductionConcurrencyTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveThePostingAndTheDuplicationWhole) {
    struct Case {
        const char* program;
        std::function<void()> lay;
        std::function<bool()> act;
        std::function<std::vector<std::string>()> state;
    };
    const Case cases[] = {
        {"Pr93",
         [this] {
             makeTable("Q_MOVMAG");
             makeTable("Q_ARTICO", articlesAtStock(0));
         },
         [this] {
             for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);  // stock warnings, a take-back told
             openComprod();
             Explosion e;
             fillComprod(e, {code("A"), 3, [](base::Date) { return 0; }, false});
             const std::vector<ComprodRow> rows = comprodRows();
             return postProduction({"2026", "000042", "", workingDate, "01", "01", code("A"), 3}, rows) ==
                    PostOutcome::Posted;
         },
         [this] {
             std::vector<std::string> out;
             for (const Row& r : rowsOf("Q_MOVMAG", {"NUM_MAG", "COD_ART", "QUANTIT"}))
                 out.push_back(r.at("NUM_MAG").text() + " " + base::Trim(r.at("COD_ART").text()) + " " +
                               base::Alltrim(base::Str(r.at("QUANTIT").number(), 12, 3)));
             std::sort(out.begin(), out.end());
             return out;
         }},
        {"pr90",
         [this] {
             makeTable("Q_ARTICO", articles());
             makeTable("Q_MOVMAG", openingLoads());
             testsupport::settleStock();
             makeTable("Q_DIBASE", bills());
         },
         [this] {
             for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);
             return duplicateBill(code("A"), code("X"));
         },
         [this] {
             std::vector<std::string> out = billOf("X");
             for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "PRIMARI"}))
                 if (r.at("COD_ART").text() == code("X")) out.push_back("flag " + r.at("PRIMARI").text());
             return out;
         }},
    };
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        table::closeAll();
        c.lay();
        table::closeAll();
        const auto state = [&] {
            std::vector<std::string> out = c.state();
            table::closeAll();
            return out;
        };
        const auto act = [&] {
            EXPECT_TRUE(c.act());
            table::closeAll();
        };
        const testsupport::FolderSnapshot fresh(folder, "fresh");
        const std::vector<std::string> none = state();
        act();
        const std::vector<std::string> whole = state();
        ASSERT_NE(none, whole);
        ASSERT_GT(testsupport::killAtLastRecordedStep(fresh, act, [&] { return shell::intentLeft(c.program); }), 0);
        const testsupport::FolderSnapshot killed(folder, "killed");
        const testsupport::StartKills run = testsupport::startKilledAtEachWrite(killed, [&] {
            const std::vector<std::string> now = state();
            EXPECT_TRUE(now == none || now == whole) << ::testing::PrintToString(now);
            expectBooksAgree();
            if (now == whole) return;
            act();
            EXPECT_EQ(state(), whole);
            expectBooksAgree();
        });
        std::printf("%s: its next start killed at %d writes\n", c.program, run.kills);
        EXPECT_GT(run.kills, 3);
    }
}

// Two workstations duplicating the same bill onto the same article at once,
// each having found the copy's rows before either holds the bills: the copy
// holds the bill once.
TEST_F(ProductionConcurrencyTest, TheSameDuplicationAtTwoWorkstationsAtOnceLeavesTheBillOnce) {
    const std::vector<std::string> fresh{"B", "C", "D"};
    table::closeAll();
    makeTable("Q_ARTICO", articles());
    testsupport::settleStock();
    makeTable("Q_DIBASE", bills());
    table::closeAll();
    const std::vector<bool> ok = testsupport::sameActionAtOnce("Q_DIBASE", [&](int) {
        hl.setTimedWaitsScripted(false);
        for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);
        const bool done = duplicateBill(code("A"), code("X"));
        table::closeAll();
        return done;
    });
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(billOf("X"), fresh);
    EXPECT_EQ(billOf("A"), fresh);
    expectBooksAgree();
}

// The record the release before kept of a posting ("QPROD_" + year + "_" +
// number) is still taken back, at the start.
TEST_F(ProductionConcurrencyTest, APostingRecordOfTheReleaseBeforeIsTakenBackAtTheStart) {
    posted();
    ASSERT_TRUE(writeIntentFile(base::dataFolder() / "QPROD_2026_000042.TXT",
                                {"2026000042" + std::to_string(2), code("A"), code("C"), code("E")}));
    hl.answer(Answer::Ok);
    shell::recoverIntents();
    table::closeAll();
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(base::dataFolder() / "QPROD_2026_000042.TXT"));
    EXPECT_NE(hl.messageBoxes().back().text.find("Lo scarico della produzione N. 2026/000042"), std::string::npos);
    expectBooksAgree();
}

// Records of the release before planted as a pipe and as a link to an endless
// device: the start waits on neither and reads neither, takes nothing back,
// and leaves both where they are (no record of this program's).
TEST_F(ProductionConcurrencyTest, ARecordOfTheReleaseBeforeThatIsAPipeOrADeviceIsNotRead) {
    testsupport::leavesBrokenBooks("the planted names are no records of the program: they stay", "modifica interrotta: Q");
    posted();
    const std::size_t before = movements().size();
    table::closeAll();
    std::filesystem::create_symlink("/dev/zero", base::dataFolder() / "QPROD_2026_000042.TXT");
    ASSERT_EQ(mkfifo((base::dataFolder() / "QDUPL_00000A.TXT").c_str(), 0600), 0);
    alarm(60);  // a read that waits ends the test here
    shell::recoverIntents();
    alarm(0);
    table::closeAll();
    EXPECT_EQ(movements().size(), before);
    for (const char* name : {"QPROD_2026_000042.TXT", "QDUPL_00000A.TXT"})
        EXPECT_TRUE(std::filesystem::symlink_status(base::dataFolder() / name).type() != std::filesystem::file_type::not_found)
            << name;
    expectBooksAgree();
}
