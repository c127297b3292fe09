// Garment status postings: the whole transition table, each pair against the
// movement it writes and the status it leaves; the stock summed once per
// article; workstations posting together; a garment or the movements held
// elsewhere; and a workstation killed at every write of a posting.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "customers/kesmo/garments/bar_movmag.hpp"
#include "documents/save_intent.hpp"
#include "garments_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/headless.hpp"
#include "platform/headless/recording_pres_space.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/full_disk.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

using base::Value;
using window::Answer;

namespace {

const char* const kStatuses[] = {"ANN", "   ", "ASS", "FAL", "APP", "SPE"};
// Row: old status, column: new status, in the order above; "-" nothing
// posted, "?" unexpected.
const char* const kRule[6][6] = {
    {"-", "CR", "CR", "CR", "CR", "CR"}, {"SR", "-", "CA", "CA", "CA", "VE"}, {"SR", "SA", "-", "?", "?", "VE"},
    {"SR", "SA", "?", "-", "?", "VE"},   {"SR", "SA", "?", "?", "-", "VE"},   {"SR", "RE", "RE", "RE", "RE", "-"},
};
const std::string kArt = "GIACCA TES1BL       ";

} // namespace

class PostingsTest : public GarmentsTest {
protected:
    void SetUp() override {
        GarmentsTest::SetUp();
        articles();
    }
    // The articles, the one with the earlier movements at their stock.
    void articles() {
        Row abito = article("ABITO  TES2RS");
        abito["GIACENZ"] = 3;
        abito["CARICHI"] = 3;
        makeTable("Q_ARTICO", {article(kArt), abito});
    }
    // The movements of the year: 2025 ends at 99, 2026 at 41, another
    // article's row among them.
    void earlierMovements() {
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000041"}, {"COD_ART", "ABITO  TES2RS"}, {"QUANTIT", 1}},
                               {{"ANNOMAG", "2025"}, {"NUM_MAG", "000099"}, {"COD_ART", "ABITO  TES2RS"}, {"QUANTIT", 1}},
                               {{"ANNOMAG", "2026"}, {"NUM_MAG", "000007"}, {"COD_ART", "ABITO  TES2RS"}, {"QUANTIT", 1}}});
    }
    std::vector<Fields> garmentMovements() {
        std::vector<Fields> out;
        for (const Fields& f : rows("Q_MOVMAG"))
            if (f.at("BARCODE") != std::string(12, ' ')) out.push_back(f);
        return out;
    }
};

TEST_F(PostingsTest, TheTransitionTableDrivesEveryStatusChangeAndItsMovement) {
    for (int o = 0; o < 6; ++o)
        for (int n = 0; n < 6; ++n) {
            const std::string from = kStatuses[o], to = kStatuses[n], expect = kRule[o][n];
            const std::string what = "'" + from + "' -> '" + to + "'";
            earlierMovements();
            makeTable("KS_R_BAR", {garment("W25", "25AB00999999", "ABITO  TES2RS", "ASS"),
                                   garment("S26", "26AB00123456", kArt, from, "C0001234", 129.5, 40.25)});
            const std::size_t before = hl.messageBoxes().size();
            if (expect == "?") hl.answer(Answer::Ok);
            standOn("S26", "26AB00123456");
            kesmo::PostingList list;
            const bool ok = kesmo::Bar_movmag(list, "C0005555", "RIL. S26-AB00000042", from, to, "S26");
            const std::vector<Fields> moved = garmentMovements();
            const Fields g = garmentRow("S26", "26AB00123456");
            if (expect == "-" || expect == "?") {
                EXPECT_EQ(ok, expect == "-") << what;
                EXPECT_TRUE(moved.empty()) << what;
                EXPECT_TRUE(list.empty()) << what;
                EXPECT_EQ(g.at("X_STATUS"), from) << what;
                if (expect == "?") {
                    ASSERT_EQ(hl.messageBoxes().size(), before + 1) << what;
                    EXPECT_EQ(hl.messageBoxes().back().text, "Situazione imprevista\r\nAnnotarsi questi codici e "
                                                         "comunicarli a Zerlo:\r\n\r\n" + from + "\r\n" + to);
                }
                continue;
            }
            EXPECT_TRUE(ok) << what;
            EXPECT_EQ(hl.messageBoxes().size(), before) << what;
            EXPECT_EQ(g.at("X_STATUS"), to) << what;
            ASSERT_EQ(moved.size(), 1u) << what;
            const Fields& m = moved[0];
            const int sign = expect == "CA" || expect == "RE" || expect == "CR" ? 1 : -1;
            EXPECT_EQ(m.at("COD_VEN"), expect) << what;
            EXPECT_EQ(base::Val(m.at("QUANTIT")), sign) << what;
            EXPECT_EQ(m.at("ANNOMAG") + m.at("NUM_MAG"), "2026000042") << what;
            EXPECT_EQ(m.at("DAT_MAG"), "20261219");
            EXPECT_EQ(m.at("TIPO") + m.at("CODICE") + m.at("NMAG") + m.at("STAG"), "CC000555500S26");
            EXPECT_EQ(m.at("COD_ART"), kArt);
            EXPECT_EQ(base::Val(m.at("PREZZO")), 129.5);
            EXPECT_EQ(base::Val(m.at("COSTO")), 40.25);
            EXPECT_EQ(m.at("CAUSALE"), base::Padr("RIL. S26-AB00000042", 20));
            EXPECT_EQ(m.at("ZZ") + base::Trim(m.at("NUM_BOL")), " ");
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].key, kArt + "C0005555" + expect);
        }
}

TEST_F(PostingsTest, TheFirstPostingOfAYearIsOneAndEachArticleIsSummedOnce) {
    makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   "), garment("S26", "26AB00000002", "ABITO  TES2RS", "   "),
                           garment("S26", "26AB00000003", kArt, "   ")});
    kesmo::PostingList list;
    const auto post = [&](const char* barcode, const char* from, const char* to) {
        standOn("S26", barcode);
        EXPECT_TRUE(kesmo::Bar_movmag(list, "C0001234", "RIL. S26", from, to, "S26"));
    };
    post("26AB00000001", "   ", "ASS");
    post("26AB00000003", "   ", "FAL");
    post("26AB00000001", "ASS", "   ");
    post("26AB00000002", "   ", "ASS");
    post("26AB00000003", "FAL", "SPE");
    const std::vector<Fields> moved = garmentMovements();
    ASSERT_EQ(moved.size(), 5u);
    EXPECT_EQ(moved[0].at("NUM_MAG"), "000001");
    EXPECT_EQ(moved[4].at("NUM_MAG"), "000005");
    // The card's form shows where the recomputation is: the first posting of
    // each article, of five (the second article first seen at position 4).
    ui::GForm("Scheda", 10, 60);
    headless::RecordingPresSpace& shown = headless::Headless::recording(*ui::currentForm());
    shown.clearCalls();
    kesmo::Bar_ricagia(list);
    std::vector<std::string> progress;
    for (const headless::DrawCall& c : shown.callsOf(headless::Op::Text)) progress.push_back(c.text);
    ui::GForm();
    EXPECT_EQ(progress, (std::vector<std::string>{"    1/    5", "    4/    5"}));
    const std::vector<std::string> found = testsupport::booksFindings();
    EXPECT_TRUE(found.empty()) << testsupport::booksReport(found);
    for (const Fields& a : rows("Q_ARTICO"))
        EXPECT_EQ(base::Val(a.at("GIACENZ")), a.at("COD_ART") == kArt ? 0 : 1) << a.at("COD_ART");
}

TEST_F(PostingsTest, WorkstationsPostingAtOnceDrawDistinctNumbersAndKeepStatusAndStockTogether) {
    std::vector<Row> garments;
    for (int w = 0; w < 3; ++w)
        for (int k = 0; k < 6; ++k)
            garments.push_back(garment("S26", "26AB0" + std::to_string(w) + "00000" + std::to_string(k), kArt, "   "));
    makeTable("KS_R_BAR", garments);
    earlierMovements();
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(3, [](int w) {
        kesmo::PostingList list;
        bool all = true;
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < 6; ++k) {
                if (!ui::GSelect(kesmo::kGarments)) return false;
                table::WorkArea& g = *table::current();
                g.setOrder(kesmo::kTagBarcode);
                if (!g.seek(Value("S2626AB0" + std::to_string(w) + "00000" + std::to_string(k)), false)) return false;
                const char* from = round == 1 ? "ASS" : "   ";
                const char* to = round == 1 ? "   " : "ASS";
                all = kesmo::Bar_movmag(list, "C0001234", "RIL.", from, to, "S26") && all;
            }
        kesmo::Bar_ricagia(list);
        table::closeAll();
        return all;
    });
    for (bool b : ok) EXPECT_TRUE(b);
    std::set<std::string> numbers;
    for (const Fields& m : rows("Q_MOVMAG"))
        if (m.at("ANNOMAG") == "2026") numbers.insert(m.at("NUM_MAG"));
    EXPECT_EQ(numbers.size(), 2u + 54u);
    EXPECT_EQ(*numbers.rbegin(), "000095");
    for (const Fields& g : rows("KS_R_BAR")) EXPECT_EQ(g.at("X_STATUS"), "ASS") << g.at("BARCODE");
    const std::vector<std::string> found = testsupport::booksFindings();
    EXPECT_TRUE(found.empty()) << testsupport::booksReport(found);
}

// Two workstations posting the same garment's same change at once, each
// having read its status before either holds it: it is posted once, the
// second told the garment changed.
TEST_F(PostingsTest, TheSamePostingAtTwoWorkstationsAtOnceIsPostedOnce) {
    makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   ")});
    earlierMovements();
    articles();
    table::closeAll();
    const std::vector<bool> ok = testsupport::sameActionAtOnce("KS_R_BAR", [&](int) {
        hl.setTimedWaitsScripted(false);
        hl.answerEveryBox(Answer::Ok);
        kesmo::PostingList list;
        standOn("S26", "26AB00000001");
        kesmo::Bar_movmag(list, "C0001234", "RIL.", "   ", "ASS", "S26");
        kesmo::Bar_ricagia(list);
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(garmentRow("S26", "26AB00000001").at("X_STATUS"), "ASS");
    EXPECT_EQ(garmentMovements().size(), 1u);
    const std::vector<std::string> found = testsupport::booksFindings();
    EXPECT_TRUE(found.empty()) << testsupport::booksReport(found);
}

// Two workstations summing the same article at once after each posted a
// garment of it, each having looked before either holds the article: each
// sums under the article's lock what the movements hold then, so the figures
// follow both postings and no record is left.
TEST_F(PostingsTest, TheSameRecomputeAtTwoWorkstationsAtOnceSumsEveryPosting) {
    makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   "), garment("S26", "26AB00000003", kArt, "   ")});
    earlierMovements();
    articles();
    table::closeAll();
    const std::vector<bool> ok = testsupport::sameActionAtOnce("Q_ARTICO", [&](int w) {
        hl.setTimedWaitsScripted(false);
        hl.answerEveryBox(Answer::Ok);
        kesmo::PostingList list;
        standOn("S26", w == 0 ? "26AB00000001" : "26AB00000003");
        const bool posted = kesmo::Bar_movmag(list, "C0001234", "RIL.", "   ", "ASS", "S26");
        const bool summed = kesmo::Bar_ricagia(list);
        table::closeAll();
        return posted && summed;
    });
    EXPECT_EQ(ok, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    for (const Fields& g : rows("KS_R_BAR")) EXPECT_EQ(g.at("X_STATUS"), "ASS") << g.at("BARCODE");
    EXPECT_EQ(garmentMovements().size(), 2u);
    const std::vector<std::string> found = testsupport::booksFindings();
    EXPECT_TRUE(found.empty()) << testsupport::booksReport(found);
}

TEST_F(PostingsTest, AGarmentOrTheMovementsHeldElsewhereLeaveStatusAndStockAsTheyWere) {
    for (const char* held : {"KS_R_BAR", "Q_MOVMAG"}) {
        makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   ")});
        earlierMovements();
        testsupport::LockHolder other(held, std::string(held) == "KS_R_BAR" ? 1 : 0);
        ASSERT_TRUE(other.locked());
        keys({event::K_ESC});     // the retries given up
        hl.answer(Answer::Ok);    // the toolkit's "interrotta" box
        hl.answer(Answer::Ok);    // "ERRORE BAR_MOVMAG"
        standOn("S26", "26AB00000001");
        kesmo::PostingList list;
        EXPECT_FALSE(kesmo::Bar_movmag(list, "C0001234", "RIL. S26-X", "   ", "ASS", "S26")) << held;
        EXPECT_TRUE(list.empty());
        ASSERT_FALSE(hl.messageBoxes().empty()) << held;
        EXPECT_EQ(hl.messageBoxes().back().text, "Comunicare al programmatore:\r\n26AB00000001 RIL. S26-X") << held;
        other.release();
        EXPECT_TRUE(garmentMovements().empty()) << held;
        EXPECT_EQ(garmentRow("S26", "26AB00000001").at("X_STATUS"), "   ") << held;
        EXPECT_NE(screenLog().find("ERR Bar_movmag 26AB00000001 RIL. S26-X"), std::string::npos) << held;
    }
}

// A data folder that takes no record: the posting writes nothing and is
// told as one given up.
TEST_F(PostingsTest, AFolderThatTakesNoRecordPostsNothing) {
    makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   ")});
    earlierMovements();
    hl.answer(Answer::Ok);  // "ERRORE BAR_MOVMAG"
    standOn("S26", "26AB00000001");
    auto disk = std::make_shared<testsupport::FullDisk>();
    table::setFileSystem(disk);
    disk->fill(".TXT");
    kesmo::PostingList list;
    EXPECT_FALSE(kesmo::Bar_movmag(list, "C0001234", "RIL. S26-X", "   ", "ASS", "S26"));
    table::setFileSystem(nullptr);
    EXPECT_TRUE(list.empty());
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text, "Comunicare al programmatore:\r\n26AB00000001 RIL. S26-X");
    // The garment's lock let go: another workstation takes it.
    EXPECT_TRUE(testsupport::changeElsewhere("KS_R_BAR", 1, [](table::WorkArea&) {}));
    table::closeAll();
    EXPECT_TRUE(garmentMovements().empty());
    EXPECT_EQ(garmentRow("S26", "26AB00000001").at("X_STATUS"), "   ");
}

TEST_F(PostingsTest, AWorkstationKilledAtAnyWriteLeavesTheStatusWithItsMovementOrWithout) {
    int killed = 0;
    for (long n = 1; n < 60; ++n) {
        makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   "), garment("S26", "26AB00000002", kArt, "ASS")});
        earlierMovements();
        articles();
        table::closeAll();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            kesmo::PostingList list;
            standOn("S26", "26AB00000001");
            fs.arm(n);
            kesmo::Bar_movmag(list, "C0001234", "RIL.", "   ", "ASS", "S26");
            kesmo::Bar_ricagia(list);
        });
        table::closeAll();
        if (!died) break;
        ++killed;
        hl.answer(Answer::Ok);   // told of the posting finished, when there was one to finish
        documents::recoverInterruptedSaves({}, {}, true);
        table::closeAll();
        const std::vector<Fields> moved = garmentMovements();
        const std::string status = garmentRow("S26", "26AB00000001").at("X_STATUS");
        const std::string at = "killed at write " + std::to_string(n);
        if (moved.empty()) {
            EXPECT_EQ(status, "   ") << at;
        } else {
            ASSERT_EQ(moved.size(), 1u) << at;
            EXPECT_EQ(moved[0].at("COD_VEN"), "CA") << at;
            EXPECT_EQ(status, "ASS") << at;
        }
        for (const Fields& m : rows("Q_MOVMAG"))
            EXPECT_FALSE(base::Trim(m.at("COD_ART")).empty()) << at << ": a numbered movement left blank";
        const std::vector<std::string> found = testsupport::booksFindings();
        EXPECT_TRUE(found.empty()) << at << "\n" << testsupport::booksReport(found);
    }
    EXPECT_GE(killed, 4);
}

// A posting and its recompute killed where their records stand (the
// movement numbered but blank; written, the status not yet; the status
// written; the recompute of the article half-way), then the next start
// killed at each of its writes, then a third start: the garment stands with
// its movement or without, the blank row gone, the stock following the
// movements; posted again, the change stands once.
TEST_F(PostingsTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveThePostingWhole) {
    const auto blankRow = [this] {
        for (const Fields& m : rows("Q_MOVMAG"))
            if (base::Trim(m.at("COD_ART")).empty()) return true;
        return false;
    };
    const auto status = [this] { return garmentRow("S26", "26AB00000001").at("X_STATUS"); };
    struct Shape {
        const char* what;
        std::function<bool()> recorded;
        bool finished;
    };
    const Shape shapes[] = {
        {"the movement numbered, blank", [&] { return shell::intentLeft("Bar_movmag") && blankRow(); }, false},
        {"the movement written, the status not",
         [&] { return shell::intentLeft("Bar_movmag") && garmentMovements().size() == 1 && status() == "   "; }, true},
        {"the status written", [&] { return shell::intentLeft("Bar_movmag") && status() == "ASS"; }, true},
        {"the recompute half-way", [&] { return shell::intentLeft("Bar_ricagia") && !shell::intentLeft("Bar_movmag"); },
         true},
    };
    const auto post = [this] {
        kesmo::PostingList list;
        standOn("S26", "26AB00000001");
        const bool ok = kesmo::Bar_movmag(list, "C0001234", "RIL.", "   ", "ASS", "S26");
        kesmo::Bar_ricagia(list);
        return ok;
    };
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const Shape& shape : shapes) {
        makeTable("KS_R_BAR",
                  {garment("S26", "26AB00000001", kArt, "   "), garment("S26", "26AB00000002", kArt, "ASS")});
        earlierMovements();
        articles();
        table::closeAll();
        testsupport::startKilledAfterTheAction(
            shape.what, folder, [&] { post(); }, shape.recorded,
            [&] {
                EXPECT_FALSE(blankRow());
                EXPECT_EQ(status(), shape.finished ? "ASS" : "   ");
                EXPECT_EQ(garmentMovements().size(), shape.finished ? 1u : 0u);
                table::closeAll();
                if (!shape.finished) {
                    EXPECT_TRUE(post());
                }
                table::closeAll();
                testsupport::expectBooksAgreeAfter("the posting done again after the third start");
                EXPECT_EQ(status(), "ASS");
                ASSERT_EQ(garmentMovements().size(), 1u);
                EXPECT_EQ(garmentMovements()[0].at("COD_VEN"), "CA");
            },
            4);
    }
}

// A power cut right after a posting and the recompute of its article told
// done, losing the removal of their records or every change of the folder's
// names since its last sync: the next start takes neither back, and every
// file stands as the two left it on the disk.
TEST_F(PostingsTest, APostingAndItsRecomputeToldDoneStandAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   ")});
        earlierMovements();
        articles();
        table::closeAll();
        const auto done = testsupport::cutAfter(std::filesystem::current_path(), names, [this] {
            kesmo::PostingList list;
            standOn("S26", "26AB00000001");
            EXPECT_TRUE(kesmo::Bar_movmag(list, "C0001234", "RIL.", "   ", "ASS", "S26"));
            kesmo::Bar_ricagia(list);
            EXPECT_FALSE(shell::intentLeft("Bar_movmag"));
            EXPECT_FALSE(shell::intentLeft("Bar_ricagia"));
        });
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::filesChangedSince(done), std::vector<std::string>{});
        testsupport::expectBooksAgreeAfter("the power cut and the next start");
        EXPECT_EQ(garmentRow("S26", "26AB00000001").at("X_STATUS"), "ASS");
        EXPECT_EQ(garmentMovements().size(), 1u);
    }
}

// A card's postings and the recompute of their articles at another
// workstation, the power cut at each of their writes under each way a cut
// loses the folder's names, then the next start: each garment stands posted
// with its one movement or as it was with none, no blank row is left, and
// the stock follows the movements; posted again, each change stands once.
TEST_F(PostingsTest, APowerCutAtEachWriteOfAPostingOrARecomputeLeavesItWholeOrNone) {
    const char* const kAbito = "26AB00000002";  // of the article with the earlier movements
    struct Shape {
        const char* what;
        std::vector<const char*> posted;  // the garments of the card, in the order posted
    };
    const Shape shapes[] = {
        {"a posting and its recompute", {"26AB00000001"}},
        {"a card of two articles' postings and their recompute", {"26AB00000001", kAbito}},
    };
    const auto card = [this](const std::vector<const char*>& garments) {
        kesmo::PostingList list;
        for (const char* barcode : garments) {
            standOn("S26", barcode);
            EXPECT_TRUE(kesmo::Bar_movmag(list, "C0001234", "RIL.", "   ", "ASS", "S26"));
        }
        kesmo::Bar_ricagia(list);
        table::closeAll();
    };
    const auto movementsOf = [this](const char* barcode) {
        std::vector<std::string> out;
        for (const Fields& m : garmentMovements())
            if (m.at("BARCODE") == barcode) out.push_back(m.at("COD_VEN"));
        return out;
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   "), garment("S26", kAbito, "ABITO  TES2RS", "   "),
                               garment("S26", "26AB00000003", kArt, "ASS")});
        earlierMovements();
        articles();
        table::closeAll();
        const testsupport::FolderSnapshot before(std::filesystem::current_path(), "before");
        const int cuts = testsupport::powerCutAtEachWrite(
            before, [&] { card(shape.posted); },
            [&] {
                std::vector<const char*> left;  // the garments the cut left unposted
                for (const char* barcode : shape.posted) {
                    const bool posted = garmentRow("S26", barcode).at("X_STATUS") == "ASS";
                    EXPECT_EQ(movementsOf(barcode), posted ? std::vector<std::string>{"CA"} : std::vector<std::string>{})
                        << barcode;
                    if (!posted) left.push_back(barcode);
                }
                for (const Fields& m : rows("Q_MOVMAG"))
                    EXPECT_FALSE(base::Trim(m.at("COD_ART")).empty()) << "a numbered movement left blank";
                table::closeAll();
                card(left);
                testsupport::expectBooksAgreeAfter("the card posted again after the start");
                for (const char* barcode : shape.posted) {
                    EXPECT_EQ(garmentRow("S26", barcode).at("X_STATUS"), "ASS") << barcode;
                    EXPECT_EQ(movementsOf(barcode), std::vector<std::string>{"CA"}) << barcode;
                }
            },
            5);
        std::printf("%s: the power cut at %d writes\n", shape.what, cuts);
        EXPECT_GT(cuts, 3);
    }
}

// A posting killed while its record stands (its movement written, its
// status written or not yet), then the garment posted on from that posting's
// status at another workstation: that posting's look under its lock finishes
// the dead one first, so its own follows it and stands; the next start finds
// nothing left, and the books agree.
TEST_F(PostingsTest, APostingCutShortIsFinishedByTheNextPostingOfItsGarmentWhichStands) {
    for (const char* killedAt : {"   ", "ASS"}) {
        SCOPED_TRACE(std::string("killed at '") + killedAt + "'");
        makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "ASS")});
        earlierMovements();
        articles();
        table::closeAll();
        const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
        const long step = testsupport::killAtLastRecordedStep(
            fresh,
            [&] {
                kesmo::PostingList list;
                standOn("S26", "26AB00000001");
                kesmo::Bar_movmag(list, "C0001234", "RIL.", "ASS", "   ", "S26");
                kesmo::Bar_ricagia(list);
            },
            [&] {
                return shell::intentLeft("Bar_movmag") && garmentMovements().size() == 1 &&
                       garmentRow("S26", "26AB00000001").at("X_STATUS") == killedAt;
            },
            1);
        ASSERT_GT(step, 0);
        ASSERT_TRUE(postElsewhere("S26", "26AB00000001", "   ", "ASS"));
        EXPECT_FALSE(shell::intentLeft("Bar_movmag"));
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(garmentRow("S26", "26AB00000001").at("X_STATUS"), "ASS");
        EXPECT_EQ(garmentMovements().size(), 2u);  // the dead posting's, finished, and the later one's
        const std::vector<std::string> found = testsupport::booksFindings();
        EXPECT_TRUE(found.empty()) << testsupport::booksReport(found);
    }
}

TEST_F(PostingsTest, APostingWaitsForTheWorkstationThatHoldsTheNumberingAndTakesTheNextNumber) {
    makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   ")});
    earlierMovements();
    table::closeAll();
    // Another workstation draws 2026/000042 and stores it a moment later.
    testsupport::NumberingHolder other("Q_MOVMAG", [](table::WorkArea& m) {
        if (!m.appendBlank()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m.fieldPut("ANNOMAG", Value(std::string("2026")));
        m.fieldPut("NUM_MAG", Value(std::string("000042")));
        m.fieldPut("COD_ART", Value(std::string("ABITO  TES2RS")));
        m.commit();
        m.unlock();
        return true;
    });
    kesmo::PostingList list;
    standOn("S26", "26AB00000001");
    EXPECT_TRUE(kesmo::Bar_movmag(list, "C0001234", "RIL.", "   ", "ASS", "S26"));
    EXPECT_TRUE(kesmo::Bar_ricagia(list, false));   // as the screen sums its postings
    table::closeAll();
    EXPECT_TRUE(other.ended());
    const std::vector<Fields> moved = garmentMovements();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].at("NUM_MAG"), "000043");
    EXPECT_EQ(garmentRow("S26", "26AB00000001").at("X_STATUS"), "ASS");
}

// A card's recompute killed at each of its writes (its two articles posted
// whole before it) while another workstation (a fresh process) has posted a
// garment of one of them and sums it after the kill: that recompute's look
// under the article's lock finishes the dead one, both of its articles, so
// before any start no record is left and the figures follow the movements;
// the next start changes nothing, and every posting stands once.
TEST_F(PostingsTest, TheSameRecomputeAtAnotherWorkstationAfterAKillStands) {
    namespace fs = std::filesystem;
    const fs::path posted = fs::current_path() / "POSTED.FLG", dead = fs::current_path() / "KILLED.FLG";
    const auto waitFor = [](const fs::path& p) {
        for (int i = 0; i < 2000 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return fs::exists(p);
    };
    const auto mark = [](const fs::path& p) { std::ofstream(p) << 'x'; };
    int killed = 0;
    for (long n = 1; n < 80; ++n) {
        const std::string at = "killed at write " + std::to_string(n);
        makeTable("KS_R_BAR", {garment("S26", "26AB00000001", kArt, "   "), garment("S26", "26AB00000002", "ABITO  TES2RS", "   "),
                               garment("S26", "26AB00000003", kArt, "   ")});
        earlierMovements();
        articles();
        table::closeAll();
        fs::remove(posted);
        fs::remove(dead);
        const std::vector<bool> ended = testsupport::runWorkstations(2, [&](int w) {
            table::closeAll();
            if (w == 1) {
                if (!waitFor(posted)) return false;
                const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& kfs) {
                    kesmo::PostingList list;
                    for (const char* barcode : {"26AB00000001", "26AB00000002"}) {
                        standOn("S26", barcode);
                        kesmo::Bar_movmag(list, "C0001234", "RIL.", "   ", "ASS", "S26");
                    }
                    kfs.arm(n);
                    kesmo::Bar_ricagia(list);
                });
                mark(dead);
                return died;
            }
            kesmo::PostingList list;
            standOn("S26", "26AB00000003");
            const bool ok = kesmo::Bar_movmag(list, "C0005555", "ALTRA", "   ", "ASS", "S26");
            mark(posted);
            if (!waitFor(dead)) return false;
            kesmo::Bar_ricagia(list);
            table::closeAll();
            return ok;
        });
        fs::remove(posted);
        fs::remove(dead);
        ASSERT_TRUE(ended[0]) << at;
        if (!ended[1]) break;
        ++killed;
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0) << at;
        const std::vector<std::string> before = testsupport::booksFindings();
        EXPECT_TRUE(before.empty()) << at << ", before the next start\n" << testsupport::booksReport(before);
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        const std::vector<std::string> found = testsupport::booksFindings();
        EXPECT_TRUE(found.empty()) << at << "\n" << testsupport::booksReport(found);
        for (const Fields& g : rows("KS_R_BAR")) EXPECT_EQ(g.at("X_STATUS"), "ASS") << at << " " << g.at("BARCODE");
        EXPECT_EQ(garmentMovements().size(), 3u) << at;
        for (const Fields& a : rows("Q_ARTICO"))
            EXPECT_EQ(base::Val(a.at("GIACENZ")), a.at("COD_ART") == kArt ? 2 : 4) << at << " " << a.at("COD_ART");
    }
    std::printf("recompute killed at %d writes\n", killed);
    EXPECT_GT(killed, 3);
}
