// The report form from the service-report screen: a new report of the
// filter's customer with its hours from the times, an edit undone by "N", a
// new report left untouched, and a delete.
#include "platform/event/codes.hpp"
#include "service_fixture.hpp"

using namespace event;
using window::Answer;

class ReportFormTest : public ServiceTest {
protected:
    void filterRossi() {
        keys({K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB});
        type("C");
        type("ROSSI");
        keys({K_ENTER, K_CTRL_END});
    }
    std::vector<Row> rossi() {
        std::vector<Row> out;
        for (const Row& r : rowsOf("RAPPO", {"TIPO", "CODICE", "DATA", "NRAPPO", "DALLE", "ALLE", "PAUSA", "ORE",
                                             "DESCRIZ", "FATTSN", "COD_AGE", "ID_MYSQL"}))
            if (r.at("TIPO").text() == "C" && base::Trim(r.at("CODICE").text()) == "ROSSI") out.push_back(r);
        return out;
    }
};

TEST_F(ReportFormTest, ANewReportTakesTheFilterCustomerAndItsHoursFromTheTimes) {
    filterRossi();
    keys({K_CTRL_INS});
    type("0123");           // fills the number: on to the date
    keys({K_ENTER});        // typed at once: stays on the date
    keys({K_ENTER});        // the working date stays
    type("0830");
    type("1245");
    type("15");
    keys({K_ENTER});
    type("Sostituzione alimentatore");
    keys({K_PGDN});
    probe([] {
        const service::ReportScreen* s = service::reportScreen();
        EXPECT_EQ(s->totals.righe, 3);
        EXPECT_EQ(s->totals.oreLavoro, 9);
    });
    keys({K_ESC});
    runProgram("tovq_cli");
    const std::vector<Row> rows = rossi();
    ASSERT_EQ(rows.size(), 5u);
    const Row& r = rows.back();
    EXPECT_EQ(r.at("DATA").date(), day(19, 12));
    EXPECT_EQ(r.at("NRAPPO").text(), "0123");
    EXPECT_EQ(r.at("DALLE").text(), "08:30");
    EXPECT_EQ(r.at("ALLE").text(), "12:45");
    EXPECT_EQ(r.at("ORE").number(), 4);
    EXPECT_EQ(base::Trim(r.at("DESCRIZ").text()), "Sostituzione alimentatore");
    EXPECT_EQ(r.at("FATTSN").text(), " ");
    EXPECT_EQ(r.at("ID_MYSQL").number(), 0);
}

TEST_F(ReportFormTest, EscUndoesAnEditOnNoAndDropsANewReportLeftAsItCame) {
    const std::vector<Row> before = rossi();
    filterRossi();
    keys({K_CTRL_ENTER});   // the report of 3 March
    type("9999");
    keys({K_ENTER, K_ENTER});
    type("0700");           // the start moves: the hours too, until undone
    keys({K_ESC});
    hl.answer(Answer::No);  // "Salvo le modifiche effettuate?"
    keys({K_CTRL_INS, K_ESC});
    keys({K_ESC});
    runProgram("tovq_cli");
    EXPECT_EQ(rossi(), before);
    EXPECT_EQ(recordCount("RAPPO"), 8u);    // the new one is there, deleted
    EXPECT_EQ(rowsOf("RAPPO", {"TIPO"}).size(), 7u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Salvo le modifiche effettuate?");
}

TEST_F(ReportFormTest, DeleteAsksAndAnEmptyListSaysSo) {
    filterRossi();
    keys({K_CTRL_DEL});
    hl.answer(Answer::No);
    keys({K_CTRL_DEL});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    runProgram("tovq_cli");
    EXPECT_EQ(rossi().size(), 3u);
    // A customer without reports: nothing to edit or delete.
    keys({K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB});
    type("C");
    type("NESSUNO");
    keys({K_ENTER, K_CTRL_END, K_CTRL_ENTER});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("tovq_cli");
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[2].title + ": " + hl.messageBoxes()[2].text, "Gestione Clienti: L'archivio e' vuoto!");
}
