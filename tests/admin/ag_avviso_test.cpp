// The agenda's notice after the login: which entries it lists, in what order
// the lines stand in the on-screen log, and the box that counts the messages.
#include "admin/agenda.hpp"
#include "agenda_fixture.hpp"
#include "platform/macro/functions.hpp"

using base::Date;
using window::Answer;

using AgAvvisoTest = AgendaTest;

TEST_F(AgAvvisoTest, ListsTheOpenEntriesOfTheUserUpToAWeekAheadAndCountsTheMessages) {
    using admin::kStatoAttivita, admin::kStatoChiuso, admin::kStatoMessaggio, admin::kStatoSospeso;
    appendRows("AGENDA", {
        entry("26/00001", dec(26), "08:00", "002", "   ", "Fiera", kStatoAttivita),            // 7 days on
        entry("26/00002", dec(27), "08:00", "002", "   ", "Oltre la settimana", kStatoAttivita),
        entry("26/00003", Date::fromYmd(2026, 6, 1), "09:00", "002", "007", "Vecchia pratica", kStatoSospeso),
        entry("26/00004", dec(20), "10:00", "002", "007", "Chiamare Rossi", kStatoMessaggio),
        entry("26/00005", dec(22), "15:30", "007", "   ", "Inventario", kStatoMessaggio),    // own, for all
        entry("26/00006", dec(21), "11:00", "002", "007", "Gia' fatto", kStatoChiuso),
        entry("26/00007", dec(21), "12:00", "007", "002", "Per Mario", kStatoMessaggio),   // for another
    });
    hl.answer(Answer::Ok);
    // Reached by name, as the login calls it.
    EXPECT_EQ(macro::callFunction("ag_avviso"), base::Value(true));
    const std::vector<std::string> want{
        "---------- Agenda Attivita' ----------",
        "01/06/2026 09:00 SOSPESO    PERSONAL",
        " - " + pad("Vecchia pratica", 35),
        "20/12/2026 10:00 MESSAGGIO  PERSONAL",
        " - " + pad("Chiamare Rossi", 35),
        "22/12/2026 15:30 MESSAGGIO  <tutti> ",
        " - " + pad("Inventario", 35),
        "26/12/2026 08:00 ATTIVITA'  <tutti> ",
        " - " + pad("Fiera", 35),
        std::string(38, '-'),
    };
    EXPECT_EQ(logLines(), want);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "--== MESSAGGIO ==--");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Hai  2 nuovi messaggi presenti in Agenda.\r\n\r\nN.B.: Cambiare di stato ogni messaggio per "
              "rimuovere questo avviso.");
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Exclamation);
    // It wrote nothing: the log table has no line, the entries are as they were.
    EXPECT_EQ(logFileRows(), 0u);
    EXPECT_EQ(recordCount("AGENDA"), 7u);
}

TEST_F(AgAvvisoTest, NothingDueGivesNoLineAndNoBox) {
    appendRows("AGENDA", {entry("26/00001", dec(28), "08:00", "002", "   ", "Lontano", admin::kStatoMessaggio),
                          entry("26/00002", dec(19), "08:00", "002", "003", "Per Lucia", admin::kStatoMessaggio)});
    EXPECT_TRUE(admin::ag_avviso());
    EXPECT_EQ(screenLog(), "");
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(AgAvvisoTest, OneMessageIsCountedInTwoCharacters) {
    appendRows("AGENDA", {entry("26/00001", dec(19), "08:00", "002", "007", "Oggi", admin::kStatoMessaggio)});
    hl.answer(Answer::Ok);
    EXPECT_TRUE(admin::ag_avviso());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text.substr(0, 6), "Hai  1");
}
