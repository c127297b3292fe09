#include "table_fixture.hpp"

#include <fstream>

#include "platform/event/codes.hpp"
#include "platform/window/push_button.hpp"
#include "ui/table_access.hpp"

using window::Answer;

namespace {

const char* const kGivenUp =
    "L'operazione sul file e' stata interrotta.\r\n\r\nIl/i file interessati risultano ancora occupati da altro "
    "utente.";

} // namespace

class NetFunzTest : public TableScreenTest {
protected:
    void SetUp() override {
        TableScreenTest::SetUp();
        makeClients({"A", "B", "C"});
        ui::GForm("Clienti", 20, 80, "L");
    }
    // Opens the table as this workstation, positioned on record 1.
    table::WorkArea& openClients() {
        EXPECT_TRUE(ui::GSelect("q_client "));
        table::current()->goTo(1);
        return *table::current();
    }
    // Watches the screen inside the retry loop: the highest count of open forms
    // and the text of the wait window once it shows.
    void watch() {
        timer_ = event::SetTimer(0.25, [this] {
            maxDepth = std::max(maxDepth, ui::formStackDepth());
            if (ui::topForm() && ui::topForm()->title() == "NetFunz" && waitText.empty())
                waitText = ui::topForm()->cellRow(2);
        });
    }
    void TearDown() override {
        event::KillTimer(timer_);
        TableScreenTest::TearDown();
    }

    int timer_ = 0;
    std::size_t maxDepth = 0;
    std::string waitText;
};

TEST_F(NetFunzTest, LockGrantedAfterFiveOrSevenRefusals) {
    for (double releaseAt : {4.5, 6.5}) {
        LockHolder other("Q_CLIENT", 1);
        ASSERT_TRUE(other.locked());
        table::WorkArea& w = openClients();
        const double start = clock.now();
        maxDepth = 0;
        watch();
        const int release = event::SetTimer(releaseAt, [&] { other.release(); });
        EXPECT_TRUE(ui::NetFunz("RLO"));
        event::KillTimer(release);
        event::KillTimer(timer_);
        EXPECT_EQ(w.lockList(), (std::vector<std::uint32_t>{1}));
        EXPECT_EQ(clock.now() - start, releaseAt + 0.5);  // one second per refusal
        EXPECT_EQ(maxDepth, releaseAt < 5 ? 1u : 2u) << releaseAt;  // the wait window from the 6th on
        EXPECT_EQ(ui::formStackDepth(), 1u);
        EXPECT_EQ(form().pointer(), window::Pointer::Arrow);
        EXPECT_TRUE(hl.messageBoxes().empty());
        table::closeAll();
    }
}

TEST_F(NetFunzTest, AskedAtTheNinetiethRetryCountsFromSevenCancelGivesUp) {
    LockHolder other("Q_CLIENT", 1);
    table::WorkArea& w = openClients();
    watch();
    hl.answer(Answer::Retry);
    hl.answer(Answer::Cancel);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(ui::NetFunz("RLOCK"));
    EXPECT_TRUE(w.lockList().empty());
    EXPECT_EQ(clock.now(), 90 + 83);
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Rete Occupata");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Tentativo di lock archivio fallito. Ritento?");
    EXPECT_EQ(hl.messageBoxes()[0].buttons, window::Buttons::RetryCancel);
    EXPECT_EQ(hl.messageBoxes()[1].text, hl.messageBoxes()[0].text);
    EXPECT_EQ(hl.messageBoxes()[2].text, kGivenUp);
    EXPECT_EQ(hl.messageBoxes()[2].icon, window::Icon::Exclamation);
    EXPECT_EQ(maxDepth, 2u);
    EXPECT_EQ(waitText.substr(2, 2), "\xDF\xDB");  // the sign of the 6th failure
    EXPECT_EQ(waitText.substr(5, 30), " ..file bloccato, attendere...");
    EXPECT_EQ(ui::formStackDepth(), 1u);
}

TEST_F(NetFunzTest, PointerMotionIsNotCountedAndEscGivesUp) {
    LockHolder other("Q_CLIENT", 0);  // the whole file
    openClients();
    watch();
    for (int i = 0; i < 8; ++i)
        hl.script(event::E_MOTION);
    hl.script(event::K_ESC);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(ui::NetFunz("FLOCK"));
    EXPECT_EQ(clock.now(), 0);      // no attempt waited: nothing was counted
    EXPECT_EQ(maxDepth, 0u);        // so no wait window either
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, kGivenUp);
}

TEST_F(NetFunzTest, TheWaitWindowsExitButtonGivesUp) {
    LockHolder other("Q_CLIENT", 1);
    openClients();
    const int press = event::SetTimer(7.5, [] {
        for (const auto& c : ui::topForm()->children())
            if (c->kind() == window::Kind::PushButton)
                static_cast<window::PushButton*>(c.get())->press();
    });
    hl.answer(Answer::Ok);
    EXPECT_FALSE(ui::NetFunz("RLOCK"));
    event::KillTimer(press);
    EXPECT_EQ(clock.now(), 7.5);  // the press ends the wait; the Esc it posts gives up
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(ui::formStackDepth(), 1u);
}

TEST_F(NetFunzTest, OpensSelectsAndAppends) {
    EXPECT_TRUE(ui::GSelect("q_client "));
    table::WorkArea* w = table::current();
    EXPECT_EQ(w->alias(), "Q_CLIENT");
    EXPECT_EQ(w->orderCount(), 1);
    ui::GSelect("Q_CLIENT");
    EXPECT_EQ(table::current(), w);  // selected, not opened again

    const auto before = w->recCount();
    for (const char* cmd : {"APPEND BLANK", "APPEND", "app"})
        EXPECT_TRUE(ui::NetFunz(cmd)) << cmd;
    EXPECT_EQ(w->recCount(), before + 3);
    EXPECT_EQ(w->lockList().size(), 3u);  // each new record stays locked

    // a table without its index opens with no orders
    std::filesystem::copy_file(dir_ / "Q_CLIENT.DBF", dir_ / "Q_NOIDX.DBF");
    EXPECT_TRUE(ui::NetFunz("USE Q_NOIDX"));
    EXPECT_EQ(table::current()->alias(), "Q_NOIDX");
    EXPECT_EQ(table::current()->orderCount(), 0);

    // a missing table is said at once, not retried
    hl.answer(Answer::Ok);
    EXPECT_FALSE(ui::NetFunz("USE  Q_CLIENT"));  // the name begins with a blank
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "L'archivio  Q_CLIENT non esiste.");
    EXPECT_EQ(clock.now(), 0);
    EXPECT_EQ(table::current()->alias(), "Q_NOIDX");
}

TEST_F(NetFunzTest, DeleteAsksDeletesAndReleasesOnlyItsOwnLock) {
    table::WorkArea& w = openClients();
    hl.answer(Answer::Yes);
    EXPECT_TRUE(ui::NetFunz("DEL"));
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi cancellazione?");
    EXPECT_EQ(hl.messageBoxes()[0].defaultButton, 2);
    EXPECT_EQ(w.recNo(), 2u);              // moved on to the next record
    EXPECT_TRUE(w.lockList().empty());     // the lock it took is gone
    w.goTop();
    EXPECT_EQ(w.fieldGet("CODICE").text(), "B       ");

    hl.answer(Answer::No);                 // declined: false, no closing message
    EXPECT_FALSE(ui::NetFunz("DEL"));
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_TRUE(w.lockList().empty());

    ASSERT_TRUE(w.rlock());                // a lock the caller holds stays
    hl.answer(Answer::No);
    ui::NetFunz("DEL");
    EXPECT_EQ(w.lockList(), (std::vector<std::uint32_t>{2}));

    // the last record deleted: the area stays on the last visible one
    w.unlock();
    w.goBottom();
    hl.answer(Answer::Yes);
    EXPECT_TRUE(ui::NetFunz("DEL"));
    EXPECT_FALSE(w.eof());
    EXPECT_EQ(w.fieldGet("CODICE").text(), "B       ");
}

TEST_F(NetFunzTest, DeleteOnAnEmptyTableOnlySaysSo) {
    table::WorkArea& w = openClients();
    w.goTo(99);  // end of file
    hl.answer(Answer::Ok);
    EXPECT_FALSE(ui::NetFunz("DEL"));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Fine del File");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Operazione non disponibile:\r\nl'archivio in uso e' VUOTO.");
    EXPECT_EQ(form().pointer(), window::Pointer::Arrow);
}

// A table open here already is not opened a second time: USE selects it, XUSE
// makes a shared area exclusive in place, and a refused XUSE leaves it shared.
TEST_F(NetFunzTest, UseAndXuseOfATableOpenHere) {
    {
        LockHolder other("Q_CLIENT", 1);  // another workstation has it open
        table::WorkArea& shared = openClients();
        shared.setOrder(0);
        shared.goTo(2);
        table::select(0);
        EXPECT_TRUE(ui::NetFunz("USE Q_CLIENT"));
        EXPECT_EQ(table::current(), &shared);
        EXPECT_EQ(form().pointer(), window::Pointer::Arrow);

        hl.script(event::K_ESC);
        hl.answer(Answer::Ok);
        EXPECT_FALSE(ui::NetFunz("XUSE Q_CLIENT"));
        EXPECT_EQ(form().pointer(), window::Pointer::Arrow);
        ASSERT_NE(table::current(), nullptr);
        EXPECT_EQ(table::current()->alias(), "Q_CLIENT");
        EXPECT_TRUE(table::current()->shared());
        EXPECT_EQ(table::current()->recNo(), 2u);
    }

    table::current()->setOrder(1);
    table::current()->goTo(3);
    EXPECT_TRUE(ui::NetFunz("XUSE Q_CLIENT"));
    table::WorkArea* w = table::current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->alias(), "Q_CLIENT");
    EXPECT_FALSE(w->shared());
    EXPECT_EQ(w->order(), 1);
    EXPECT_EQ(w->recNo(), 3u);
    EXPECT_TRUE(ui::NetFunz("XUSE Q_CLIENT"));  // exclusive already: the same area
    EXPECT_EQ(table::current(), w);
    EXPECT_EQ(form().pointer(), window::Pointer::Arrow);
    EXPECT_EQ(hl.messageBoxes().size(), 1u);  // only the given-up XUSE spoke
}

// A table that opens read-only (here its folder is set so) is said with its
// reason at the first open, once: every open after it goes on in silence.
TEST_F(NetFunzTest, ATableOpenReadOnlyIsSaidOnceWithItsReason) {
    table::setReadOnlyFolder(dir_.path().string(), "Archivi in sola lettura;per la prova di NetFunz.");
    hl.answer(Answer::Ok);
    EXPECT_TRUE(ui::NetFunz("USE Q_CLIENT"));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Apertura archivio");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Archivi in sola lettura\r\nper la prova di NetFunz.");
    EXPECT_TRUE(table::current()->readOnly());
    table::closeAll();
    EXPECT_TRUE(ui::NetFunz("USE Q_CLIENT"));
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
    table::closeAll();
    table::setReadOnlyFolder(dir_.path().string(), "");
}

// A table its open refuses for what the file holds (here a length running far
// past its records: a sparse tail of zeros) is named with the reason, not
// only called unreadable.
TEST_F(NetFunzTest, ATableRefusedForItsContentIsToldWithTheReason) {
    const auto path = dir_.path() / "Q_CLIENT.DBF";
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + (std::uintmax_t{64} << 20));
    {
        // The count set to what the length holds, as a grown file would say.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        unsigned char h[12] = {};
        f.read(reinterpret_cast<char*>(h), sizeof h);
        const std::uintmax_t header = h[8] | (h[9] << 8), record = h[10] | (h[11] << 8);
        const auto count = static_cast<std::uint32_t>((std::filesystem::file_size(path) - header) / record);
        const char bytes[4] = {static_cast<char>(count), static_cast<char>(count >> 8), static_cast<char>(count >> 16),
                               static_cast<char>(count >> 24)};
        f.seekp(4);
        f.write(bytes, 4);
    }
    hl.answer(Answer::Ok);
    EXPECT_FALSE(ui::NetFunz("USE Q_CLIENT"));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text.rfind("L'archivio Q_CLIENT non viene aperto:\r\nla sua lunghezza va molto oltre", 0), 0u)
        << hl.messageBoxes()[0].text;
}
