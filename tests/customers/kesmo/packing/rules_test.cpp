// The data rules of the packing lists: the states and their moves, the
// parcel check, the numbering of new lists (also by several workstations at
// once), the deletion of a list, one list per disposition, and the
// accounting file byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "packing_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/whole_file_faults.hpp"
#include "support/workstations.hpp"

using namespace kesmo::packing;
using base::Value;
using window::Answer;

namespace fs = std::filesystem;

// Adds nothing to PackingTest; it gives these tests a suite name of their own.
class RulesTest : public PackingTest {};

// Three moves exist: open to closed, open to suspended, and suspended back to open. Closed and
// cancelled are final for the keys tried here.
TEST_F(RulesTest, AStatusKeyMovesOnlyTheStatesItServes) {
    const struct {
        char key;
        const char* from;
        const char* to;   // nullptr: refused
    } cases[] = {
        {'C', kOpen, kClosed},   {'S', kOpen, kSuspended}, {'A', kSuspended, kOpen},
        {'A', kOpen, nullptr},   {'A', kClosed, nullptr},  {'C', kSuspended, nullptr},
        {'C', kClosed, nullptr}, {'S', kClosed, nullptr},  {'S', kCancelled, nullptr},
        {'A', kCancelled, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " from " + c.from);
        const auto to = transition(c.key, c.from);
        EXPECT_EQ(to.has_value(), c.to != nullptr);
        // Both sides are tested before the dereference: a wrong refusal has already failed the
        // line above and must not read an empty optional.
        if (c.to && to) {
            EXPECT_EQ(*to, c.to);
        }
    }
    EXPECT_EQ(refusal('A'), "Solo un movimento SOSPESO  puo' essere riaperto.");
    EXPECT_EQ(refusal('C'), "Solo un movimento APERTO   puo' essere CHIUSO.");
    EXPECT_EQ(refusal('S'), "Solo un movimento APERTO   puo' essere SOSPESO.");
    // A closed list is the one state that refuses deletion; a cancelled list may be deleted again.
    EXPECT_FALSE(deletable(kClosed));
    for (const char* s : {kOpen, kSuspended, kCancelled}) EXPECT_TRUE(deletable(s)) << s;
}

// The numbers are given in ascending order. Repeats are fine and the first parcel need not be 1,
// so {3, 4} passes. Zero means no parcel: it is reported once however many rows have it, yet it
// still counts as the start of a step. Hence {0, 0, 2, 3} also reports a gap from 0 to 2, while in
// {0, 1, 3, 3, 7} the step from 0 to 1 is none.
TEST_F(RulesTest, TheParcelCheckFindsRowsWithoutParcelAndGaps) {
    const std::string none = "Presenti Righe senza l'abbinamento del COLLO.;;";
    const struct {
        std::vector<int> parcels;
        std::string errors;
    } cases[] = {
        {{}, ""},
        {{1, 1, 2, 3}, ""},
        {{3, 4}, ""},
        {{1, 2, 4}, "Numerazione colli con salto dal   2 al   4;"},
        {{0, 0, 2, 3}, none + "Numerazione colli con salto dal   0 al   2;"},
        {{0, 0}, none},
        {{0, 1, 3, 3, 7}, none + "Numerazione colli con salto dal   1 al   3;Numerazione colli con salto dal   3 al   7;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.parcels));
        EXPECT_EQ(parcelErrors(c.parcels), c.errors);
    }
}

// The check of a list reads its own rows whatever scope the row table has
// (another list's, the season's), tells in one box, and gives the caller its
// area, order and record back.
TEST_F(RulesTest, TheCheckOfAListLooksAtItsOwnRowsOnly) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("S26", "00002", kOpen), header("W25", "00002", kOpen)});
    // S26's list 00001 has a gap from 1 to 3. Its list 00002 is stored as 2, 1, 2 and is valid
    // once sorted. W25's list of the same number has a row without a parcel, which would show up
    // if the season were ignored.
    makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 1), row("S26", "00001", "A", "LIN1-02", 3),
                           row("S26", "00002", "C", "B10", 2), row("S26", "00002", "C", "B12", 1),
                           row("W25", "00002", "V", "SCATOLE", 0), row("S26", "00002", "V", "NASTRO", 2)});
    openSeason("00002");
    ASSERT_TRUE(ui::GSelect(kRows));
    table::WorkArea& rows = *table::current();
    rows.setOrder(kTagCode);
    // The scope is put on list 00001 while the header stands on 00002. A check that trusted the
    // scope would report the gap of 00001 instead of calling 00002 valid.
    rows.setScope(Value(std::string("S2600001")), Value(std::string("S2600001")));
    rows.goTop();
    const std::uint32_t here = rows.recNo();
    // One answer for one box: the call with true tells the result even when the list is valid.
    hl.answer(Answer::Ok);
    EXPECT_TRUE(pack_ext_s_valid(true));
    EXPECT_EQ(table::current(), &rows);
    EXPECT_EQ(rows.order(), kTagCode);
    EXPECT_EQ(rows.recNo(), here);
    EXPECT_TRUE(pack_ext_s_valid(false));   // no box when valid and not asked

    ASSERT_TRUE(ui::GSelect(kHeaders));
    // Moving the header alone changes which list is checked; the row table keeps its scope.
    ASSERT_TRUE(table::current()->seekIn(1, Value(std::string("S2600001")), false));
    hl.answer(Answer::Ok);
    EXPECT_FALSE(pack_ext_s_valid(false));
    // Two boxes for three calls, since the silent call on the valid list added none. The ";" that
    // ends each error has become a line break in the box.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Validazione Spedizione S26-00002: Lista Valida.",
                                                    "Validazione Spedizione S26-00001: Numerazione colli con salto dal "
                                                    "  1 al   3\r\n"}));
}

TEST_F(RulesTest, ANewListTakesTheLastNumberOfItsSeasonPlusOne) {
    const base::Date ship = base::Date::fromYmd(2027, 1, 15);
    // Numbers count per season, so W25's 00020 has no effect: the first case starts at 00001. In
    // the second the highest S26 number is 7, neither first nor last in the file and on a closed
    // list, and the next is 00008.
    const struct {
        std::vector<Row> lists;
        const char* next;
    } cases[] = {
        {{header("W25", "00020", kOpen)}, "00001"},
        {{header("S26", "00003", kOpen), header("W25", "00020", kOpen), header("S26", "00007", kClosed),
          header("S26", "00005", kCancelled)},
         "00008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        makeTable("KS_T_EXT", c.lists);
        openSeason();
        // The plant comes as one text: "01" goes to COD_STAB and what follows " - " goes to
        // DESCRIZ with its trailing blanks.
        EXPECT_EQ(createList("01 - Bulgaria    ", ship), c.next);
        table::WorkArea& h = *table::current();
        EXPECT_EQ(h.alias(), "KS_T_EXT");
        // A lock kept here would hold up the other workstations that create lists.
        EXPECT_TRUE(h.lockList().empty());
        table::closeAll();
        const std::vector<Row> all = rowsInFileOrder("KS_T_EXT", {"STAG", "MOV_NUM", "DATA_APER", "DATA_SPED",
                                                                  "COD_STAB", "DESCRIZ", "MOV_STATUS"});
        EXPECT_EQ(all.back(), (Row{{"STAG", "S26"}, {"MOV_NUM", c.next}, {"DATA_APER", base::Date::fromYmd(2026, 12, 19)},
                                   {"DATA_SPED", ship}, {"COD_STAB", "01"}, {"DESCRIZ", "Bulgaria    "},
                                   {"MOV_STATUS", kOpen}}));
    }
}

// Three workstations create lists of one season at once: every list gets a
// number of its own, and the numbers run from 00001 without a gap.
TEST_F(RulesTest, WorkstationsCreatingAtOnceGetDifferentNumbers) {
    makeTable("KS_T_EXT");
    // The empty table is made once and closed, so that the workstations open it themselves.
    table::closeAll();
    constexpr int kEach = 15;
    const std::vector<bool> ok = testsupport::runWorkstations(3, [](int) {
        kesmo::applySeasonScope("S26");
        // A good number has five digits; any other length counts as a failed creation and ends
        // this workstation's run.
        for (int i = 0; i < kEach; ++i)
            if (createList("02 - Italia      ", base::Date()).size() != 5) return false;
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true, true}));
    std::set<std::string> numbers;
    const std::vector<Row> all = rowsInFileOrder("KS_T_EXT", {"MOV_NUM"});
    for (const Row& r : all) numbers.insert(r.at("MOV_NUM").text());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(3 * kEach));
    // 45 rows with 45 different numbers, the lowest 00001 and the highest 00045, leave no room for
    // a gap. Zero padding makes the text order of the set the numeric order.
    EXPECT_EQ(numbers.size(), all.size());
    EXPECT_EQ(*numbers.begin(), "00001");
    EXPECT_EQ(*numbers.rbegin(), base::StrZero(3 * kEach, 5));
}

TEST_F(RulesTest, DeletingTheLastListGivesItsNumberBackAnyOtherIsCancelled) {
    makeTable("KS_T_EXT", {header("S26", "00001", kOpen), header("S26", "00002", kSuspended),
                           header("W25", "00003", kOpen), header("S26", "00003", kOpen)});
    makeTable("KS_R_EXT", {row("S26", "00002", "A", "LIN1-01", 1), row("S26", "00003", "A", "LIN1-01", 1),
                           row("W25", "00003", "A", "LAN1-02", 1), row("S26", "00002", "C", "B10", 0)});
    openSeason("00002");
    // 00003 follows it, so removing 00002 would leave a hole in the numbering. Its header stays as
    // cancelled and its rows go.
    EXPECT_EQ(deleteList(), Deleted::Cancelled);
    openSeason("00003");
    EXPECT_EQ(deleteList(), Deleted::Removed);
    EXPECT_EQ(table::area(kHeaders)->fieldGet("MOV_NUM"), Value(std::string("00002")));   // the new last list
    table::WorkArea& rows = *table::area(kRows);
    // The deletion must hand back the row table without record or file lock and with the season's
    // scope, as the next steps of the form work on it.
    EXPECT_TRUE(rows.lockList().empty());
    EXPECT_FALSE(rows.fileLocked());
    EXPECT_EQ(rows.scopeTop(), Value(std::string("S26")));
    // 00002 is the last number again, even though cancelled, so the freed 00003 is given out anew.
    EXPECT_EQ(createList("01 - Bulgaria    ", base::Date()), "00003");
    table::closeAll();
    EXPECT_EQ(headers(), (std::vector<std::string>{"S26|00001|APERTO  ", "S26|00002|ANNULL. ", "W25|00003|APERTO  ",
                                                   "S26|00003|APERTO  "}));
    EXPECT_TRUE(listRows("S2600002", {"COD"}).empty());
    EXPECT_TRUE(listRows("S2600003", {"COD"}).empty());
    // W25 has a list 00003 too; its row proves that the deletion goes by season and number
    // together.
    EXPECT_EQ(listRows("W2500003", {"COD"}), std::vector<std::string>{"LAN1-02"});
}

TEST_F(RulesTest, ADispositionStandsInOneListOfItsSeason) {
    makeTable("KS_R_EXT", {row("S26", "00001", "A", "LIN1-01", 0, 0, "  12"), row("W25", "00004", "A", "LIN1-01", 0, 0, "  14"),
                           row("S26", "00002", "C", "B10", 0, 0, "  13")});
    openSeason();
    // A list does not conflict with itself ("  12" in 00001), "  14" is held in W25 alone and so
    // is free in S26, and a blank disposition is held by no list.
    const struct {
        const char* disp;
        const char* list;
        std::optional<std::string> holder;
    } cases[] = {
        {"  12", "00001", std::nullopt}, {"  12", "00003", "00001"}, {"  14", "00003", std::nullopt},
        {"    ", "00003", std::nullopt}, {"  13", "00001", "00002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.disp) + " in " + c.list);
        EXPECT_EQ(listHolding("S26", c.disp, c.list), c.holder);
    }
    EXPECT_EQ(heldText("00002"), "Disposizione gia' inserita nel packlist n. 00002.");
}

// Four workstations put the same dispositions into lists of their own at
// once: each disposition ends in exactly one list, the others' rows get
// their former (blank) disposition back.
TEST_F(RulesTest, WorkstationsClaimingOneDispositionLeaveItInOneList) {
    makeTable("KS_R_EXT");
    table::closeAll();
    constexpr int kDispositions = 12;
    const std::vector<bool> ok = testsupport::runWorkstations(4, [](int w) {
        kesmo::applySeasonScope("S26");
        if (!ui::GSelect(kRows)) return false;
        table::WorkArea& r = *table::current();
        for (int d = 0; d < kDispositions; ++d) {
            if (!ui::NetFunz("APPEND BLANK")) return false;
            r.fieldPut("STAG", Value(std::string("S26")));
            r.fieldPut("MOV_NUM", Value(base::StrZero(w + 1, 5)));
            // The disposition is written before it is claimed, so that workstations competing for
            // it can see each other's rows. A check made before writing could find it free on two
            // of them at once.
            r.fieldPut("DISP", Value(base::Padl(std::to_string(d), 4)));
            // The argument is the value the row had before, which goes back into it when another
            // list holds the disposition.
            claimDisposition("    ");
            r.unlock();
        }
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ok, (std::vector<bool>(4, true)));
    std::map<std::string, int> holders;
    // Of the 48 rows 12 should keep a disposition. The number of holders shows that none was lost
    // by all four giving way, the count of each that none was kept twice.
    for (const Row& r : rowsInFileOrder("KS_R_EXT", {"DISP"}))
        if (!base::Trim(r.at("DISP").text()).empty()) ++holders[r.at("DISP").text()];
    EXPECT_EQ(holders.size(), static_cast<std::size_t>(kDispositions));
    for (const auto& [disp, n] : holders) EXPECT_EQ(n, 1) << disp;
}

// The accounting file: rows with a delivered quantity, by parcel (rows
// without one first), ten columns of fixed width; a "|" typed into a text
// is written unchanged (the columns, not the "|", tell the fields) and a line
// break as a blank.
TEST_F(RulesTest, TheAccountingFileIsLaidOutByteForByte) {
    auto r1 = row("S26", "00012", "A", "LIN1-01", 2, 12.5);
    r1["DESCRIZ"] = "Lino 50|50 naturale";
    r1["UM"] = "MT";
    r1["CONTROVEN"] = "TESS";
    r1["PESO_UN"] = 0.25;
    r1["COSTO_UN"] = 4.5;
    r1["PREZZO_UN"] = 6;
    // A negative quantity is a delivery too and is written; r3 with 0 is left out.
    auto r2 = row("S26", "00012", "C", "B10       ABC123 ---", 0, -3);
    // Exactly 30 characters, the column's width: 7 + 2 + 5 + 12 + 4. Carriage return and line feed
    // each become one blank, so FINE still ends at the column's edge.
    r2["DESCRIZ"] = std::string("Bottone\r\nosso ") + std::string(12, 'X') + "FINE";
    auto r3 = row("S26", "00012", "P", "ETIC01", 1, 0);   // nothing delivered: not written
    auto r4 = row("S26", "00012", "V", "ABCDEFGHIJKLMNOPQRST", 1, 1000);
    r4["DESCRIZ"] = std::string(30, 'D');
    r4["PREZZO_UN"] = -12.5;
    // The rows are stored with parcel 2 first and mixed with those of another list and another
    // season, so the order and the choice of rows must come from the export.
    makeTable("KS_R_EXT", {r1, row("S26", "00011", "A", "LIN1-01", 1, 9), r2, r3, r4, row("W25", "00012", "A", "X", 1, 1)});
    openSeason();
    const std::string text = exportText("S26", "00012");
    const std::string expected =
        "  0|C|B10       ABC123 ---|Bottone  osso XXXXXXXXXXXXFINE|   -3.00|N.|        |   0.000|    0.00|    0.00\r\n"
        "  1|V|ABCDEFGHIJKLMNOPQRST|DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD| 1000.00|N.|        |   0.000|    0.00|  -12.50\r\n"
        "  2|A|LIN1-01             |Lino 50|50 naturale           |   12.50|MT|TESS    |   0.250|    4.50|    6.00\r\n";
    EXPECT_EQ(text, expected);
    // The ten columns take 96 characters and the nine separators 9, so each line break stands at
    // 105 and the next line begins 107 further on.
    for (std::size_t at = 0; at < text.size(); at += 107) EXPECT_EQ(text.substr(at + 105, 2), "\r\n") << at;
    EXPECT_EQ(exportName("S16", "00012"), "EXT-S1600012.TXT");
    EXPECT_EQ(exportText("S26", "00099"), "");
}

// A file that cannot be written whole is not left half-written: the one
// that stood there stays as it was and no side file remains.
TEST_F(RulesTest, AnExportThatCannotBeWrittenLeavesTheOldFile) {
    const fs::path target = dir_.path() / "EXT-S2600001.TXT";
    ASSERT_TRUE(writeExport(target, "vecchio\r\n"));
    {
        // The fault lasts as long as this block, so the writes further down work normally again.
        testsupport::WholeFileFault full(testsupport::WholeFileStep::Write);
        EXPECT_FALSE(writeExport(target, std::string(400, 'x')));
    }
    EXPECT_EQ(testsupport::readFile(target), "vecchio\r\n");
    // The name is compared with a dot after it, so the target itself does not match but a side
    // file with an added ending does.
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_NE(e.path().filename().string().rfind("EXT-S2600001.TXT.", 0), 0u) << "a side file left: " << e.path();
    // A missing folder is not created: the write reports failure.
    EXPECT_FALSE(writeExport(dir_.path() / "nessuna" / "EXT.TXT", "x"));
    // Empty text is a valid export and replaces the old content with a file of 0 bytes.
    EXPECT_TRUE(writeExport(target, ""));
    EXPECT_EQ(fs::file_size(target), 0u);
}
