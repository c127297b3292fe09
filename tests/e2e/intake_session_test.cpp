// Sessions of the real program under a virtual X display with a window
// manager: what a clerk types, pastes and clicks into a field is stored as
// typed or refused with a word, and the program goes on taking keys.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

// Tabella Agenti: "150.01" typed into the commission (99.99) with no Return
// fills it and is refused as it moves on: the program keeps taking keys and
// clicks, and "12" typed after a click on the field replaces it. A second
// agent's "12,50", copied from its description and pasted by the
// commission's menu ("Incolla"), is 12.50.
TEST_F(SessionTest, ACommissionTypedPastItsWidthIsHeldAndAPastedOneReadsAsTyped) {
    const std::string form = ".*Tabella Agenti";
    ASSERT_NO_FATAL_FAILURE(openTable("e2e_intake_agents.log", 3, form));
    type("A1");
    ASSERT_TRUE(press({"Return"})) << "the record's page not shown: " << titles();
    type("Rossi");
    keys({"Return"});
    type("150.01");
    ASSERT_TRUE(settled());
    screenshot("e2e_intake_commission_held.png");
    // The form is 24 x 56 cells; the commission stands on row 6 from column 12.
    screen_->clickCell(windows(form).back(), 24, 56, 6, 14);
    ASSERT_TRUE(settled());
    type("12");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen_->alive()) << screen_->howItEnded();
    ASSERT_TRUE(press({"F10"})) << titles();
    type("A2");
    ASSERT_TRUE(press({"Return"})) << "the second record's page not shown: " << titles();
    type("12,50");
    keys({"ctrl+c", "Return"});
    ASSERT_TRUE(settled());
    const std::string id = windows(form).back();
    int width = 0, height = 0;
    std::istringstream shell(screen_->xdo({"getwindowgeometry", "--shell", id}).second);
    for (std::string line; std::getline(shell, line);) {
        if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    screen_->xdo({"mousemove", "--window", id, std::to_string(int(13.5 * width / 56)),
                  std::to_string(int(6.5 * height / 24)), "click", "3"});
    ASSERT_TRUE(settled());
    screenshot("e2e_intake_menu.png");
    keys({"v"});
    ASSERT_TRUE(settled());
    screenshot("e2e_intake_pasted.png");
    const auto rows = confirmedAndRead(form, "Q_AGENTE", {"COD_AGE", "PROVVIG"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"A1 ", "12"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"A2 ", "12.5"}));
}

// Tabella Pagamenti: "99999" in the first due days (four digits) is held with
// the word at the Return, never 9999 with a 9 in the second days; "30" typed
// then replaces it.
TEST_F(SessionTest, DueDaysWiderThanTheirFieldAreHeldNotSpilledIntoTheNext) {
    const std::string form = ".*Tabella Tipo Pagamento";
    ASSERT_NO_FATAL_FAILURE(openTable("e2e_intake_payment.log", 2, form));
    type("R3");
    ASSERT_TRUE(press({"Return"})) << "the record's page not shown: " << titles();
    type("Rimessa 30");
    keys({"Return", "Return"});
    type("1");
    keys({"Return"});
    type("99999");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_intake_days_held.png");
    type("30");
    ASSERT_TRUE(settled());
    const auto rows = confirmedAndRead(form, "Q_TABE02", {"COD_PAG", "NRIM", "GG1", "GG2"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"R3 ", "1", "30", "0"}));
}

// Tabella Pagamenti: a new code with its payment type picked from the list
// ("R RICEV. BANC.") and nothing else typed is stored with the type's code
// and a 0 in every number the form shows, as a reader of the file that is
// not ours reads them (python3-dbfread); the expenses, which the form does
// not show, keep the blank of the new record.
TEST_F(SessionTest, ANewPaymentTermStoresItsPickedCodeAndAZeroInEveryNumberShown) {
    const std::string form = ".*Tabella Tipo Pagamento";
    ASSERT_NO_FATAL_FAILURE(openTable("e2e_intake_payment_new.log", 2, form));
    type("R4");
    ASSERT_TRUE(press({"Return"})) << "the record's page not shown: " << titles();
    type("Ricevuta");
    keys({"Return"});
    ASSERT_TRUE(settled());
    keys({"alt+Down"});
    ASSERT_TRUE(settled());
    keys({"Down", "Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_intake_payment_type_picked.png");
    ASSERT_TRUE(press({"F10"})) << titles();
    ASSERT_TRUE(escapeFrom(form)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    testsupport::TempDir work;
    int status = 0;
    const std::string out = testsupport::runPython(work.path() / "read.py",
                                                   "import sys, dbfread\n"
                                                   "for r in dbfread.DBF(sys.argv[1], load=True).records:\n"
                                                   "    print(' '.join(k + '=' + repr(v) for k, v in r.items()))\n",
                                                   (data_.path() / "Q_TABE02.DBF").string(), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out,
              "COD_PAG='R4' DES_PAG='Ricevuta' TIPOP='R' PART='D' NRIM=0 GG1=0 GG2=0 GG3=0 GG4=0 GG5=0 "
              "DATA_FB='D' SPESE=None GV1=0 GV2=0 GV3=0 GV4=0 GV5=0 MESEES1=0 MESEES2=0 MESEES3=0 POSTSN='N'\n");
}

// Tabella Ditta: a click into the empty Partita Iva, past its end, puts the
// caret at its start: the number typed is stored whole, with no blanks
// before it.
TEST_F(SessionTest, AClickIntoTheFirmsEmptyVatNumberStoresItWithNoBlanksBefore) {
    ASSERT_NO_FATAL_FAILURE(openTable("e2e_intake_firm.log", 0, "Tabella Ditta"));
    // The form is 38 x 118 cells; the number stands on row 6 from column 20.
    screen_->clickCell(windows("Tabella Ditta").back(), 38, 118, 6, 30);
    ASSERT_TRUE(settled());
    type("01234567890");
    ASSERT_TRUE(settled());
    screenshot("e2e_intake_firm_vat.png");
    ASSERT_TRUE(press({"Next"}, 60s, "Tabella Ditta")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("Q_TABE01", {"PIVA"}); });
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(base::Trim(rows[0][0]), "01234567890");
    EXPECT_NE(rows[0][0][0], ' ') << "stored after blanks: \"" << rows[0][0] << "\"";
}
