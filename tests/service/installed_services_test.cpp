// The installed services of a customer: the service form from the browse
// with the article's descriptions and price, a new service left with Esc
// taken away again, the delete from the form and from the browse, and a
// user who may only look.
#include "platform/event/codes.hpp"
#include "service_fixture.hpp"

using namespace event;
using window::Answer;

class InstalledServicesTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        makeTable("Q_ARTICO", {{{"COD_ART", "ASSIST"}, {"DESCRIZ", "Assistenza annuale"}, {"DESCRI2", "server e rete"},
                                {"PREZZO", 480}}});
        makeTable("APPARECC", {{{"TIPO", "C"}, {"CODICE", "VERDI"}, {"DATAINS", day(2, 2, 2025)}, {"COD_ART", "ANTIV"},
                                {"DESCRIZ", "Antivirus"}, {"DATASCA", day(2, 2, 2026)}},
                               {{"TIPO", "C"}, {"CODICE", "ROSSI"}, {"DATAINS", day(1, 6, 2024)}, {"COD_ART", "BACKUP"},
                                {"DESCRIZ", "Backup remoto"}, {"DATASCA", day(1, 6, 2026)}}});
    }
    std::vector<Row> servicesOf(const char* code) {
        std::vector<Row> out;
        for (const Row& r : rowsInFileOrder("APPARECC", {"TIPO", "CODICE", "DATAINS", "COD_ART", "DESCRIZ", "DESCRI2",
                                                          "PREZZO", "DATASCA"}))
            if (base::Trim(r.at("CODICE").text()) == code) out.push_back(r);
        return out;
    }
    void openRossi() {
        type("ROSSI");
        keys({K_ENTER});
    }
};

TEST_F(InstalledServicesTest, ANewServiceTakesTheArticlesTextsAndTheWorkingDate) {
    openRossi();
    keys({K_CTRL_INS, K_ENTER});   // the installation date stays
    type("ASSIST");
    keys({K_ENTER, K_PGDN});
    keys({K_ESC, K_ESC});          // the customer screen, then the code screen
    runProgram("pr25");
    const std::vector<Row> rows = servicesOf("ROSSI");
    ASSERT_EQ(rows.size(), 2u);
    const Row& r = rows[1];
    EXPECT_EQ(r.at("TIPO").text(), "C");
    EXPECT_EQ(r.at("DATAINS").date(), day(19, 12));
    EXPECT_EQ(r.at("DATASCA").date(), day(19, 12));
    EXPECT_EQ(base::Trim(r.at("COD_ART").text()), "ASSIST");
    EXPECT_EQ(base::Trim(r.at("DESCRIZ").text()), "Assistenza annuale");
    EXPECT_EQ(base::Trim(r.at("DESCRI2").text()), "server e rete");
    EXPECT_EQ(r.at("PREZZO").number(), 480);
}

TEST_F(InstalledServicesTest, ANewServiceLeftWithEscLeavesNothingBehind) {
    openRossi();
    keys({K_CTRL_INS, K_ESC});
    keys({K_CTRL_INS});
    type("15");                     // a change, then Esc and "N" to the question
    keys({K_ESC});
    hl.answer(Answer::No);
    keys({K_ESC, K_ESC});
    runProgram("pr25");
    EXPECT_EQ(servicesOf("ROSSI").size(), 1u);
    EXPECT_EQ(rowsOf("APPARECC", {"CODICE"}).size(), 2u);
}

TEST_F(InstalledServicesTest, DeletesFromTheFormAndFromTheBrowseAndAnEmptyListSaysSo) {
    openRossi();
    keys({K_CTRL_ENTER, K_PGUP});
    hl.answer(Answer::Ok);          // "Confermi cancellazione Record?"
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);          // "L'archivio e' vuoto!"
    keys({K_ESC, K_ESC});
    runProgram("pr25");
    EXPECT_TRUE(servicesOf("ROSSI").empty());
    EXPECT_EQ(servicesOf("VERDI").size(), 1u);
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].title + ": " + hl.messageBoxes()[1].text, " Scheda Installazione: L'archivio e' vuoto!");
}

TEST_F(InstalledServicesTest, AViewerGetsNoInsert) {
    setPublic("sys_liv", 3);
    openRossi();
    keys({K_CTRL_INS, K_ESC, K_ESC});
    runProgram("pr25");
    EXPECT_EQ(servicesOf("ROSSI").size(), 1u);
    EXPECT_TRUE(hl.messageBoxes().empty());
}
