/*
 * Exercises the shell's user administration against a small USER table: who counts as online,
 * which user ids are accepted, how a user is added or disabled, and how the groups are listed.
 * SetUp rebuilds the tables before each test, so changes made by one test don't reach the next.
 * Tests reach the data through the selected USER work area and check the records, the message
 * boxes and the log that the shell calls leave behind.
 */
#include "platform/macro/compile.hpp"
#include "shell/settings_store.hpp"
#include "shell/users.hpp"
#include "ui/table_access.hpp"
#include "shell_fixture.hpp"

class UsersTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Rows take record numbers from 1 in this order, so a record number is UTNR plus one:
        // "002" is record 3.
        makeTable("USER", {user("000", "ADMIN", 1), user("001", "USER001", 1), user("002", "MARIO", 2),
                           user("003", "LUCIA", 0), user("004", "PIERO", 3)});
        makeTable("LOGFILE");
        makeTable("Z_INI");
        makeTags("Z_INI", {{"COD", "CATEG + COD"}});
        // The session's own user, "001": record 2 is expected online without a LockHolder, and the
        // log line starts with this number.
        setPublic("sys_utnr", std::string("001"));
        setPublic("sys_logfile", 1.0);
    }
    static Row user(const char* n, const char* id, double grp) {
        return {{"UTNR", std::string(n)}, {"USERID", std::string(id)}, {"GRP", grp}};
    }
    table::WorkArea& users() {
        // EXPECT, since ASSERT needs a function returning void.
        EXPECT_TRUE(ui::GSelect("USER"));
        return *table::current();
    }
    std::vector<std::string> logLines() {
        std::vector<std::string> out;
        // Closes every work area, USER included, so references from users() end here; call this
        // last.
        table::closeAll();
        EXPECT_EQ(table::use("LOGFILE"), table::OpenResult::Ok);
        for (table::WorkArea& w = *table::current(); !w.eof(); w.skip())
            out.push_back(w.fieldGet("CHI").text() + " " + base::Trim(w.fieldGet("COSA").text()));
        table::closeAll();
        return out;
    }
};

TEST_F(UsersTest, CountsTestOtherWorkstationsByTheirLock) {
    LockHolder mario("USER", 3);  // "002" runs a program elsewhere
    LockHolder lucia("USER", 4);  // "003" is disabled and still running
    ASSERT_TRUE(mario.locked() && lucia.locked());
    table::WorkArea& wa = users();
    // Parks the pointer on a known record, to show below that counting puts it back.
    wa.goTo(2);
    shell::UserCounts c = shell::userCounts();
    EXPECT_EQ(c.registered, 5);  // every user listed, "000" too
    EXPECT_EQ(c.onlineRecords, (std::vector<std::uint32_t>{2, 3, 4}));
    EXPECT_EQ(c.disabled, 1);
    // Record 4 is both online and disabled and is taken off under both, leaving 1.
    EXPECT_EQ(c.offline, 5 - 3 - 1);
    EXPECT_EQ(wa.recNo(), 2u);
    EXPECT_TRUE(wa.lockList().empty());  // the offline test left no lock behind
    // a user other than "000" neither sees nor counts "000"
    wa.setFilter(macro::evaluate("{|| UTNR <> '000'}").block());
    c = shell::userCounts();
    EXPECT_EQ(c.registered, 4);
    EXPECT_EQ(c.online, 3);
    mario.release();
    c = shell::userCounts();
    EXPECT_EQ(c.onlineRecords, (std::vector<std::uint32_t>{2, 4}));
}

TEST_F(UsersTest, UserIdChecks) {
    users();
    struct Case {
        std::uint32_t rec;
        const char* utnr;
        const char* value;
        const char* problem;
    };
    // An empty problem means accepted. The record number tells a user's own name from a duplicate:
    // MARIO passes on record 3, LUCIA belongs to record 4.
    const Case cases[] = {
        {3, "002", "          ", "UserID vuota."},
        {3, "002", "ADMIN", "UserID riservata."},
        {1, "000", "ADMIN", ""},
        {3, "002", "USER001", "UserID riservata."},
        {3, "002", "USER002", ""},  // the default proposal passes
        {3, "002", "LUCIA", "Nome UserID gia' assegnato."},
        {3, "002", "MARIO", ""},  // its own name
        {3, "002", "mario", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::userIdProblem(c.rec, c.utnr, c.value), c.problem) << c.utnr << " " << c.value;
}

TEST_F(UsersTest, NewUserTakesTheNextNumberDisabled) {
    users();
    ASSERT_TRUE(shell::appendUser());
    table::WorkArea& wa = *table::area("USER");
    // Five rows exist, so the new one is record 6; its number follows the highest, "004", and
    // feeds both the id and the description.
    EXPECT_EQ(wa.recNo(), 6u);
    EXPECT_EQ(wa.fieldGet("UTNR").text(), "005");
    EXPECT_EQ(base::Trim(wa.fieldGet("USERID").text()), "USER005");
    EXPECT_EQ(base::Trim(wa.fieldGet("DESCRIZ").text()), "Utente n. 005");
    EXPECT_EQ(wa.fieldGet("GRP").number(), 0);
    EXPECT_TRUE(base::Trim(wa.fieldGet("PWD").text()).empty());
}

TEST_F(UsersTest, GroupChoicesWithFreePlaceholders) {
    ASSERT_TRUE(shell::SaveIni("MENU_GRP", "2", "Magazzino"));
    const std::vector<std::string> g = shell::groupChoices();
    ASSERT_EQ(g.size(), 10u);
    // The index is the group number. Names are padded to 20, the width of the free placeholder.
    EXPECT_EQ(g[2], "2) " + base::Padr("Magazzino", 20));
    EXPECT_EQ(g[5], "5) <      LIBERO      >");
}

TEST_F(UsersTest, DisablingRefusalsQuestionAndLog) {
    struct Case {
        std::uint32_t rec;
        window::Answer answer;  // Answer::None: no question expected
        const char* text;       // the first box's text (its start)
        double grp;             // GRP afterwards
    };
    // Order matters: the No on record 3 must precede the Yes, which leaves it disabled.
    const Case cases[] = {
        {1, window::Answer::Ok, "...sciocchino...", 1},
        {2, window::Answer::Ok, "Non e' una mossa intelligente", 1},
        {4, window::Answer::Ok, "Utente gia' disabilitato.", 0},
        {3, window::Answer::No, "Per motivi di sicurezza", 2},
        {3, window::Answer::Yes, "Per motivi di sicurezza", 0},
    };
    for (const Case& c : cases) {
        table::WorkArea& wa = users();
        wa.goTo(c.rec);
        hl.answer(c.answer);
        const std::size_t before = hl.messageBoxes().size();
        // True even for a refusal, so the outcome is read from the box and GRP.
        EXPECT_TRUE(shell::Utenti_del());
        ASSERT_EQ(hl.messageBoxes().size(), before + 1);
        // rfind from position 0 matches only at the start of the text.
        EXPECT_EQ(hl.messageBoxes().back().text.rfind(c.text, 0), 0u) << hl.messageBoxes().back().text;
        wa.goTo(c.rec);
        EXPECT_EQ(wa.fieldGet("GRP").number(), c.grp) << c.rec;
        EXPECT_TRUE(wa.lockList().empty());
    }
    // The question is the last 26 characters of the final box.
    EXPECT_EQ(hl.messageBoxes().back().text.substr(hl.messageBoxes().back().text.size() - 26),
              "Disabilito Utente n. 002 ?");
    // A single line: the refusals and the No logged nothing.
    EXPECT_EQ(logLines(), std::vector<std::string>{"001 DISABILITAZIONE UT. N. 002"});
}
