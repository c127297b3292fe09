// A record appended only when its key is not in the table, looked at under
// the file lock: what another workstation stored meanwhile is found there.
#include "table_fixture.hpp"

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"

using base::Value;
using window::Answer;

namespace {

// Another workstation appends a client with this code.
bool storedElsewhere(const std::string& code) {
    return testsupport::appendElsewhere("Q_CLIENT", [&](table::WorkArea& w) { w.fieldPut("CODICE", code); });
}

} // namespace

class AppendUniqueTest : public TableScreenTest {
protected:
    void SetUp() override {
        TableScreenTest::SetUp();
        makeClients({"A", "B"});
        ui::GForm("Clienti", 20, 80, "L");
        ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
    }
    table::WorkArea& w() { return *table::current(); }
    ui::UniqueRecord client(const std::string& code) {
        ui::UniqueRecord r;
        r.key = Value(base::Padr(code, 8));
        r.exists = "Codice " + code + " gia' esistente;(creato da un'altra postazione).";
        r.fill = [code](table::WorkArea& a) {
            a.fieldPut("CODICE", code);
            a.fieldPut("RAG_SOC", "Nuova " + code);
        };
        return r;
    }
    int count(const std::string& code) {
        int n = 0;
        const std::uint32_t rec = w().recNo();
        for (w().goTop(); !w().eof(); w().skip(1)) n += base::Trim(w().fieldGet("CODICE").text()) == code;
        w().goTo(rec);
        return n;
    }
};

TEST_F(AppendUniqueTest, AppendsFillsAndKeepsOnlyTheNewRecordLocked) {
    EXPECT_EQ(ui::appendUnique(client("C")), ui::Appended::New);
    EXPECT_EQ(w().recNo(), 3u);
    EXPECT_EQ(base::Trim(w().fieldGet("RAG_SOC").text()), "Nuova C");
    EXPECT_FALSE(w().fileLocked());
    EXPECT_EQ(w().lockList(), (std::vector<std::uint32_t>{3}));
    EXPECT_TRUE(hl.messageBoxes().empty());

    ui::UniqueRecord unlocked = client("D");
    unlocked.keepLocked = false;
    EXPECT_EQ(ui::appendUnique(unlocked), ui::Appended::New);
    EXPECT_TRUE(w().lockList().empty());
    EXPECT_EQ(count("D"), 1);
}

TEST_F(AppendUniqueTest, AKeyStoredMeanwhileElsewhereIsToldAndNotDoubled) {
    ASSERT_FALSE(w().seekIn(1, Value(std::string("C       ")), false));   // the caller's own seek
    ASSERT_TRUE(storedElsewhere("C"));
    hl.answer(Answer::Ok);
    EXPECT_EQ(ui::appendUnique(client("C")), ui::Appended::Exists);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Attenzione");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Codice C gia' esistente\r\n(creato da un'altra postazione).");
    EXPECT_EQ(count("C"), 1);
    EXPECT_EQ(w().recNo(), 3u);                       // the record found is current
    EXPECT_FALSE(w().fileLocked());
    EXPECT_TRUE(w().lockList().empty());

    ui::UniqueRecord quiet = client("A");             // no text: nothing told
    quiet.exists.clear();
    EXPECT_EQ(ui::appendUnique(quiet), ui::Appended::Exists);
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
}

// The caller's check runs under the file lock and decides; with no tag it
// alone decides (a numbering that takes the last number plus one, say).
TEST_F(AppendUniqueTest, TheCallersCheckRunsUnderTheLockAndDecides) {
    bool lockedInCheck = false;
    ui::UniqueRecord r = client("E");
    r.check = [&](table::WorkArea& a) {
        lockedInCheck = a.fileLocked();
        return ui::Appended::Refused;
    };
    EXPECT_EQ(ui::appendUnique(r), ui::Appended::Refused);
    EXPECT_TRUE(lockedInCheck);
    EXPECT_EQ(count("E"), 0);
    EXPECT_FALSE(w().fileLocked());

    std::string next;
    ui::UniqueRecord numbered;
    numbered.tag = 0;
    numbered.check = [&](table::WorkArea& a) {
        a.goBottom();
        next = std::string(1, static_cast<char>(a.fieldGet("CODICE").text()[0] + 1));
        return ui::Appended::New;
    };
    numbered.fill = [&](table::WorkArea& a) { a.fieldPut("CODICE", next); };
    EXPECT_EQ(ui::appendUnique(numbered), ui::Appended::New);
    EXPECT_EQ(base::Trim(w().fieldGet("CODICE").text()), "C");
}

TEST_F(AppendUniqueTest, AFileLockGivenUpAppendsNothing) {
    table::closeAll();
    LockHolder other("Q_CLIENT", 0);
    ASSERT_TRUE(other.locked());
    ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
    hl.script(event::K_ESC);   // Esc in the retry gives up
    hl.answer(Answer::Ok);
    EXPECT_EQ(ui::appendUnique(client("F")), ui::Appended::Refused);
    other.release();
    EXPECT_EQ(count("F"), 0);
    EXPECT_EQ(w().recCount(), 2u);
    EXPECT_TRUE(w().lockList().empty());
}

// A write that fails after the blank record went in (the disk full when the
// record is filled): the error goes on to the caller, the half-made record is
// marked deleted and no lock is left, so another workstation can append.
TEST_F(AppendUniqueTest, AWriteThatFailsHalfWayLeavesNoLockAndNoHalfMadeRecord) {
    ui::UniqueRecord r = client("C");
    r.fill = [](table::WorkArea& a) {
        a.fieldPut("CODICE", "C");
        throw base::NoSpaceError("Q_CLIENT.DBF");
    };
    EXPECT_THROW(ui::appendUnique(r), base::NoSpaceError);
    EXPECT_FALSE(w().fileLocked());
    EXPECT_TRUE(w().lockList().empty());
    ASSERT_EQ(w().recCount(), 3u);
    w().goTo(3);
    EXPECT_TRUE(w().deleted());
    EXPECT_TRUE(storedElsewhere("D"));
    EXPECT_EQ(ui::appendUnique(client("C")), ui::Appended::New);
}
