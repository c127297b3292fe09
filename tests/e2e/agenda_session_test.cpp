// Two sessions of the real program under a virtual X display through the
// agenda: the notice after each login, a new entry with its note saved and
// then deleted by the administrator, and a user of level 2 who sees only his
// own entries and those for all. The tables are read back afterwards.
#include "e2e/session.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "shell/password.hpp"

using namespace e2e;
using base::Date;
using base::Value;

namespace {

Fields agendaEntry(const std::string& num, Date data, const char* da, const char* a, const char* descriz,
                   const char* stato) {
    return {{"N_EVENTO", Value(num)},  {"DATA", Value(data)},   {"ORA", Value(std::string("08:30"))},
            {"UTN_DA", Value(std::string(da))}, {"UTN_A", Value(std::string(a))},
            {"DESCRIZ", Value(std::string(descriz))}, {"STATO", Value(std::string(stato))}};
}

} // namespace

class AgendaSession : public SessionTest {
protected:
    // The notice after the login, answered; then Servizi > Agenda by its letter.
    void noticeThenAgenda(const std::string& shot) {
        ASSERT_TRUE(window("--== MESSAGGIO ==--")) << "agenda notice not shown: " << titles();
        screenshot(shot);
        keys({"Return"});
        ASSERT_TRUE(gone("--== MESSAGGIO ==--")) << titles();
        ASSERT_NO_FATAL_FAILURE(dismissFirmNotice());   // a new folder's, after the agenda's
        ASSERT_TRUE(window("Quivo.*")) << titles();
        keys({"alt+s", "a"});
        ASSERT_TRUE(window("Agenda")) << "agenda not shown: " << titles();
    }
    // Ctrl+Del on the list's entry, OK chosen over the proposed Cancel; then
    // the agenda left with Esc and the program with its exit question.
    void deleteAndLeave() {
        keys({"ctrl+Delete"});
        ASSERT_TRUE(window("Cancellazione record")) << "delete question not shown: " << titles();
        keys({"Tab", "space"});
        ASSERT_TRUE(gone("Cancellazione record")) << titles();
        ASSERT_TRUE(window("Agenda")) << titles();
        keys({"Escape"});
        ASSERT_TRUE(gone("Agenda")) << titles();
        ASSERT_NO_FATAL_FAILURE(quit());
    }
};

TEST_F(AgendaSession, TheAgendaOfTwoUsersAndTheNoticeAtLogin) {
    ASSERT_NO_FATAL_FAILURE(install());
    const Date today = Date::today();
    const std::string yy = base::StrZero(today.year() % 100, 2);
    inData([&] {
        // A message for all from Mario, and a personal entry of user 001,
        // the earlier of the two.
        appendRow("AGENDA", agendaEntry(yy + "/00001", today - 1, "002", "   ", "Riunione di reparto", "MESSAGGIO "));
        appendRow("AGENDA", agendaEntry(yy + "/00002", today - 3, "001", "001", "Privato di 001", "ATTIVITA' "));
        // The agenda runs at level 2 for Mario's group.
        appendRow("Z_GRUPPI", {{"VALORE", Value(std::string("AGENDA"))}, {"G0", Value(1.0)}, {"G1", Value(1.0)},
                               {"G2", Value(2.0)}});
    });

    // The administrator: the notice counts the message for all.
    start("e2e_agenda_000.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1", false));
    ASSERT_NO_FATAL_FAILURE(noticeThenAgenda("e2e_agenda_notice.png"));
    screenshot("e2e_agenda.png");
    // A new entry for user 001 (a full field moves on), with a note; F10 saves.
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("Scheda Evento")) << "entry form not shown: " << titles();
    keys({"Return"});
    type("001");
    keys({"Return"});  // typed at once: stays in the field reached
    keys({"Return", "Return"});
    type("Consegna campioni");
    keys({"Return"});
    type("Portare i campioni in sala riunioni");
    screenshot("e2e_agenda_entry.png");
    keys({"F10"});
    ASSERT_TRUE(gone("Scheda Evento")) << titles();
    ASSERT_TRUE(window("Agenda")) << titles();
    screenshot("e2e_agenda_saved.png");
    std::vector<std::vector<std::string>> saved, memo;
    inData([&] {
        saved = readTable("AGENDA", {"N_EVENTO", "UTN_DA", "UTN_A", "DESCRIZ", "STATO"});
        memo = readTable("AG_MEMO", {"FILTRO", "TEXT"});
    });
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2], (std::vector<std::string>{yy + "/00003", "000", "001", base::Padr("Consegna campioni", 35),
                                                  "ATTIVITA' "}));
    ASSERT_EQ(memo.size(), 1u);
    EXPECT_EQ(memo[0][0], yy + "/00003");
    EXPECT_EQ(base::Trim(memo[0][1]), "Portare i campioni in sala riunioni");
    // The list stands on the new entry: deleted with its note.
    ASSERT_NO_FATAL_FAILURE(deleteAndLeave());
    inData([&] {
        saved = readTable("AGENDA", {"N_EVENTO"});
        memo = readTable("AG_MEMO", {"FILTRO"});
    });
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_TRUE(memo.empty());

    // Mario, level 2: his notice; the agenda opens on his message for all,
    // not on the earlier personal entry of 001, which he does not see; as its
    // author he may delete it.
    inData([] {
        appendRow("USER", {{"UTNR", Value(std::string("002"))}, {"USERID", Value(std::string("MARIO"))},
                           {"PWD", Value(shell::passwordDigest("Segreto2"))}, {"GRP", Value(2.0)}});
    });
    start("e2e_agenda_002.log");
    ASSERT_NO_FATAL_FAILURE(login("2", "Segreto2", false));
    ASSERT_NO_FATAL_FAILURE(noticeThenAgenda("e2e_agenda_notice_002.png"));
    screenshot("e2e_agenda_002.png");
    ASSERT_NO_FATAL_FAILURE(deleteAndLeave());
    inData([&] { saved = readTable("AGENDA", {"N_EVENTO", "DESCRIZ"}); });
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0][0], yy + "/00002");
}
