// The assignment screen and its session, the reader played on a
// pseudo-terminal: the garments and movements stored, what the reader's
// display got, the locks let go, the relations card and the port failure.
#include <gtest/gtest.h>

#include "customers/kesmo/readers/bar_ass.hpp"
#include "customers/kesmo/readers/bar_ass_lettore.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/headless/recording_pres_space.hpp"
#include "platform/window/form.hpp"
#include "readers_fixture.hpp"
#include "ui/form_stack.hpp"

using base::Value;
using namespace event;

namespace {

// The labels are indexed from zero while the screen counts actions from one, so action 2, the
// load, is actions()[1].
const std::vector<std::string>& actions() { return kesmo::readers::assignmentActions(); }

// Reads the session's running log from its macro variable. When the variable is absent or not text
// the result is an empty string, so a check made too early fails as a comparison instead of
// following a null pointer.
std::string memoNow() {
    const Value* v = macro::findVariable("cMemo");
    return v && v->isText() ? v->text() : std::string();
}

} // namespace

class AssignmentTest : public ReadersTest {
protected:
    void SetUp() override {
        ReadersTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone. Without this test the
        // tables would still be made for a test that is not going to run.
        if (IsSkipped()) return;
        // The scripts end an entry with a key of their own, such as C0001234 and then Tab, and
        // count on that key being the one that leaves the field.
        get::setReadSetting(get::ReadSet::Confirm, true);
        // Both codes serve below as owners and as values for the customer field. C0000000, the
        // owner of stock garments, has no row here.
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"RAG_SOC", "Boutique Rossi"}},
                               {{"TIPO", "C"}, {"CODICE", "C0009999"}, {"RAG_SOC", "Atelier Bianchi"}}});
        table::closeAll();
    }
    // Scripts are queued on the player beforehand and played while the screen runs, so whatever is
    // checked after this call is the state left once the screen has closed.
    void runScreen() { run([] { kesmo::readers::bar_ass(); }, "S26"); }
};

TEST_F(AssignmentTest, AScanSplitAndPrefixedLoadsTheGarmentWhileRefusalsChangeNothing) {
    // The same barcode stands in two seasons, so a lookup by barcode alone could change the W25
    // row. The third garment is already assigned and must be refused.
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "   ", "C0000000"),
                           garment("W25", "26PA00000001", "GIACCA TES1BL", "   ", "C0000000"),
                           garment("S26", "26PA00000002", "GIACCA TES1BL", "ASS", "C0001234")});
    makeTable("Q_ARTICO", {article("GIACCA TES1BL")});
    table::closeAll();
    const std::string load = actions()[1];
    player.keys({K_TAB, K_TAB, K_TAB, K_ENTER});   // Enter leaving the option starts the session
    player.type("26PA");                      // typing begun, then dropped with Esc
    player.keys({K_ESC});
    player.scan(">\r");                       // action 2 from the reader
    // The session has to keep the first piece until the carriage return comes. With the leading
    // 0001;0000 dropped, 26PA00 and 000001 join into the twelve characters of 26PA00000001.
    player.scan("0001;0000" "26PA00");        // one scan in two pieces, with the terminal's address
    player.scan("000001\r");
    // This runs between two scans with the session still open, so it shows that the record lock is
    // let go after the scan and not merely when the screen closes.
    player.then([&] {
        EXPECT_EQ(macro::findVariable("cScelta")->text(), load);
        EXPECT_TRUE(lockableElsewhere("S26", "26PA00000001"));
    });
    player.scan("26PA00000002*\r");           // assigned already; the star ends the code
    player.then([&] { EXPECT_TRUE(lockableElsewhere("S26", "26PA00000002")); });
    player.type("26PA00000002");              // the same from the keyboard: no reader message
    player.keys({K_ENTER});
    player.scan("26PA0000001\r");             // eleven characters: passed over
    // The whole log is compared, newest line first. Neither the two refusals nor the short code
    // may have added a line to it.
    player.then([&] {
        EXPECT_EQ(memoNow(), "26PA00000001 -> ASSEGNATO\r\n" + kesmo::readers::memoStart());
    });
    // The first Esc leaves the session, the second the screen.
    player.keys({K_ESC, K_ESC});
    runScreen();

    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ASS");
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("CODICE"), "C0000000");
    EXPECT_EQ(garmentRow("W25", "26PA00000001").at("X_STATUS"), "   ");
    EXPECT_EQ(garmentRow("S26", "26PA00000002").at("X_STATUS"), "ASS");
    // A single movement is expected from all the scans: the refused garment must leave no trace in
    // the warehouse either.
    EXPECT_EQ(movements(), (std::vector<std::string>{"CA 1.0000 26PA00000001 RIL. S26-PA00000042"}));
    // The display text is compared from its first byte to its last. 26PA00000002 was refused twice
    // but appears once, because the refusal of the typed code is not sent to the reader.
    EXPECT_EQ(pty.shown(), displayChoice(load) + displayOk(load, "26PA00000001", "      OK!") +
                               displayError(load, "26PA00000002", "Barcode gia' ", "ASSEGNATO"));
    // The stock of the article moved is summed when the screen is left.
    const auto stock = rows("Q_ARTICO");
    // A fatal check, since the next line indexes the first row and would read past the end of an
    // empty result.
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(stock[0].at("GIACENZ"), "1.0000");
}

TEST_F(AssignmentTest, EachActionMovesOnlyTheStatusesItAllows) {
    // One row is one complete run of the screen: what the garment holds beforehand, what is typed
    // in the fields, and what must be found afterwards. A status of three spaces is a missing
    // garment, MANCANTE in the messages.
    struct Case {
        int action;
        const char* status;
        const char* owner;
        // Typed in the field after the action. Empty means no restriction; otherwise it must match
        // the garment's release, which is PA00000042 here, so PA00000041 is refused.
        const char* releaseFilter;
        // Its role depends on the action. For action 2 it restricts the owners accepted, so
        // C0009999 refuses a garment of C0001234; for action 6 it is the new owner and may not be
        // empty.
        const char* customer;   // the customer field
        const char* newStatus;
        const char* newOwner;
        // Type and quantity alone; the barcode and the release reference are appended when the
        // comparison is made.
        const char* movement;   // "" none
        const char* l1;         // refusal lines ("" accepted)
        const char* l2;
    };
    // Actions 2 and 4 bring a garment in with a movement of 1, and 3 and 5 take it out with -1.
    // Actions 6, 7 and 8 change status or owner without a movement: 6 gives a stock garment to the
    // customer, 7 and 8 put the owner back to C0000000. In the refused rows status and owner stay
    // as they were.
    const Case cases[] = {
        {3, "ASS", "C0001234", "", "", "   ", "C0001234", "SA -1.0000", "", ""},
        {4, "   ", "C0000000", "", "", "FAL", "C0000000", "CA 1.0000", "", ""},
        {5, "FAL", "C0000000", "", "", "   ", "C0000000", "SA -1.0000", "", ""},
        {6, "ASS", "C0000000", "", "C0001234", "APP", "C0001234", "", "", ""},
        {6, "ASS", "C0000000", "", "", "ASS", "C0000000", "", "Capo NON app.", "MANCA CLIENTE"},
        {6, "ASS", "C0009999", "", "C0001234", "ASS", "C0009999", "", "Capo NON app.", "NON e' STOCK!"},
        {7, "APP", "C0001234", "", "", "ASS", "C0000000", "", "", ""},
        {8, "ASS", "C0001234", "", "", "ASS", "C0000000", "", "", ""},
        {3, "   ", "C0001234", "", "", "   ", "C0001234", "", "Barcode gia' ", "MANCANTE "},
        {2, "ANN", "C0001234", "", "", "ANN", "C0001234", "", "Barcode gia' ", "ANNULLATO"},
        {2, "SPE", "C0001234", "", "", "SPE", "C0001234", "", "Barcode gia' ", "SPEDITO  "},
        {2, "   ", "C0001234", "", "C0009999", "   ", "C0001234", "", "CLIENTE non", "corrispondente."},
        {2, "   ", "C0001234", "PA00000041", "", "   ", "C0001234", "", "RILASCIO non", "corrispondente"},
        {2, "   ", "C0001234", "PA00000042", "C0001234", "ASS", "C0001234", "CA 1.0000", "", ""},
    };
    const std::string code = "26PA00000007";
    for (const Case& c : cases) {
        // Names the case in any failure message, since the expectations below are shared by all
        // the rows.
        SCOPED_TRACE(std::to_string(c.action) + " on '" + c.status + "' " + c.l1);
        // The scanned garment is the second record, so code that stayed on the first one instead
        // of finding the barcode would be noticed.
        makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS"),
                               garment("S26", code, "GIACCA TES1BL", c.status, c.owner)});
        // Emptied for each case, so that the count of movements below belongs to this run alone.
        makeTable("Q_MOVMAG");
        table::closeAll();
        player.keys({K_TAB});
        player.type(c.releaseFilter);
        player.keys({K_TAB});
        player.type(c.customer);
        player.keys({K_PGDN});
        // The session starts on action 1 and a scanned > goes one further, hence one scan less
        // than the action number: one for action 2, seven for action 8.
        for (int k = 1; k < c.action; ++k) player.scan(">\r");
        player.scan(code + "\r");
        player.keys({K_ESC, K_ESC});
        // The result is dropped on purpose: this takes away display output left from the preceding
        // case before the new run begins.
        pty.shown();
        runScreen();
        const Fields g = garmentRow("S26", code);
        EXPECT_EQ(g.at("X_STATUS"), c.newStatus);
        EXPECT_EQ(g.at("CODICE"), c.newOwner);
        const std::vector<std::string> moved = movements();
        // Looks at the first character, which is the terminator when no movement is expected.
        if (*c.movement) {
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(moved[0], std::string(c.movement) + " " + code + " RIL. S26-PA00000042");
        } else {
            EXPECT_TRUE(moved.empty());
        }
        const std::string shown = pty.shown();
        const std::string action = actions()[static_cast<std::size_t>(c.action - 1)];
        // Either line being filled marks a refusal, which shows both lines; otherwise the
        // acceptance text is expected.
        const std::string last = *c.l1 || *c.l2 ? displayError(action, code, c.l1, c.l2)
                                                : displayOk(action, code, "      OK!");
        // The action choices come first on the display, so the end of the text is compared. The
        // length is checked beforehand because the unsigned subtraction would wrap and substr
        // would throw. A failure here ends the whole test, not just this case.
        ASSERT_GE(shown.size(), last.size());
        EXPECT_EQ(shown.substr(shown.size() - last.size()), last);
    }
}

TEST_F(AssignmentTest, TheSecondWorkstationSeesTheStatusTheFirstWroteUnderTheLock) {
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "   ", "C0000000")});
    table::closeAll();
    // The other workstation holds the garment while it is read: the lock is
    // waited for, then given up with Esc; nothing is written.
    testsupport::LockHolder other(kesmo::kGarments, 1);
    // The script depends on this lock. Without it the first scan would succeed and the Esc meant
    // for the wait would close the session instead.
    ASSERT_TRUE(other.locked());
    player.keys({K_PGDN});
    player.scan(">\r");
    player.scan("26PA00000001\r");
    player.keys({K_ESC});                     // NetFunz's wait: give up
    // The answer is queued ahead, because the message box opens while the script is being played.
    hl.answer(window::Answer::Ok);            // "L'operazione sul file e' stata interrotta."
    // Released as a step of the script, after the first scan has failed and before the second is
    // sent. A direct call here would free the record before the screen had even started.
    player.then([&] { other.release(); });
    player.scan("26PA00000001\r");            // now free: loaded
    player.scan("26PA00000001\r");            // and refused the second time
    player.keys({K_ESC, K_ESC});
    runScreen();
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ASS");
    // Three scans, one movement: the first never got the lock, and the third read the status
    // written by the second.
    EXPECT_EQ(movements().size(), 1u);
    const std::string load = actions()[1];
    // A lock given up shows as an error with both lines empty, unlike a refusal by status, which
    // names its reason.
    EXPECT_EQ(pty.shown(), displayChoice(load) + displayError(load, "26PA00000001", "", "") +
                               displayOk(load, "26PA00000001", "      OK!") +
                               displayError(load, "26PA00000001", "Barcode gia' ", "ASSEGNATO"));
}

TEST_F(AssignmentTest, APortThatCannotBeOpenedIsToldByNameAndTheKeyboardStillWorks) {
    // The port name is put both in the station's settings and in the saved configuration, so the
    // two agree on a device that does not exist.
    station.set("percorsi", "com1", "/dev/quivo-no-such-port");
    ASSERT_TRUE(shell::SaveIni("SYSTEM", "com1", "/dev/quivo-no-such-port"));
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "   ", "C0000000")});
    table::closeAll();
    hl.answer(window::Answer::Ok);
    player.keys({K_PGDN});
    player.scan("26PA00000001\r");            // nobody reads the reader now
    player.keys({K_TAB, '!', K_SPACE, K_F5});  // keys that start no code are dropped
    player.type("26pa00000001");              // upper-cased as typed
    player.keys({K_ENTER, K_ESC});            // the relations card of action 1 opens: Esc
    player.keys({K_ESC, K_ESC});
    runScreen();
    // Checked before the first box is indexed.
    ASSERT_GE(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Porta NON aperta");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "La porta COM1 non e' disponibile/funzionante.\r\nIl dispositivo /dev/quivo-no-such-port non esiste.\r\n"
              "Verificare l'hardware e/o i parametri di configurazione della porta.\r\n\r\n"
              "E' comunque possibile inserire i codici a barre via tastiera,\r\n"
              "o attraverso lettore emulatore di tastiera via USB");
    // Action 1 is a query, so the typed code opens the card but writes neither status nor
    // movement.
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "   ");
    EXPECT_TRUE(movements().empty());
}

TEST_F(AssignmentTest, TheFirstReaderRowGreetsAndTakesLeaveAndAScanLeftOverIsTold) {
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "   ", "C0000000")});
    table::closeAll();
    hl.answer(window::Answer::Ok);
    player.keys({K_PGDN});
    // The scans and the Esc are produced in one step, so the session closes with both codes still
    // unprocessed.
    player.then([&] {   // arrives as Esc is pressed
        pty.scan("26PA00000009\r26PA00000008\r");
        event::PostAppEvent(K_ESC);
    });
    // The posted Esc has already ended the session; this one leaves the screen.
    player.keys({K_ESC});
    // Called directly to pass the last argument as 1. It brings the greeting and the farewell,
    // which the exact display comparisons of the other tests do not contain.
    run([] { kesmo::readers::bar_ass(); }, "S26", 1);
    // Kept as a separate string because a hexadecimal escape takes in all the hex digits that
    // follow: written together with the letter E, \x1b would be read as one larger number.
    const std::string E = "\x1b";
    // Greeting and farewell begin alike, but the [0q and [1q sequences come in opposite order.
    EXPECT_EQ(pty.shown(), "\x12" + E + "[0m" + E + "[2J" + E + "[0q" + E + "[1q" + E + "E   R E A D Y ! \r" +
                               "\x12" + E + "[0m" + E + "[2J" + E + "[1q" + E + "[0q" + E + "E  FINE LETTURA\r");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Letture del lettore non elaborate (sessione chiusa):\r\n26PA00000009\r\n26PA00000008");
}

TEST_F(AssignmentTest, TheRelationsCardShowsTheOrdersSituationAndPutsTheTableBack) {
    makeTable("KS_R_BAR",
              {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234"),
               garment("S26", "26PA00000002", "GIACCA TES1BL", "   ", "C0001234"),
               garment("S26", "26PA00000003", "BOTT   B10 NE", "ASS", "C0001234", 0, 0, "PA00000042", "A"),
               garment("S26", "26PB00000001", "GIACCA TES1BL", "SPE", "C0001234", 0, 0, "PB00000001")});
    table::closeAll();
    // All four carry the order 2026-PA6-000042-0001; two rows of it wait.
    {
        // Opened exclusively to rewrite the order on all the rows, then closed again so that the
        // screen can open the table itself. The braces keep the work area reference from being
        // used after closeAll.
        ASSERT_EQ(table::use("KS_R_BAR", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (w.goTop(); !w.eof(); w.skip(1)) w.fieldPut("SGL_ORDEXT", Value(std::string("2026-PA6-000042-0001")));
        table::closeAll();
    }
    // The first two rows belong to order 000042 and give 2 + 3 = 5. Order 000043 must stay out, or
    // the total would be 14.
    makeTable("Q_RIORD", {{{"STAG", "S26"}, {"SGL_ORDEXT", "2026-PA6-000042-0001"}, {"QTAORD", 2}},
                          {{"STAG", "S26"}, {"SGL_ORDEXT", "2026-PA6-000042-0002"}, {"QTAORD", 3}},
                          {{"STAG", "S26"}, {"SGL_ORDEXT", "2026-PA6-000043-0001"}, {"QTAORD", 9}}});
    table::closeAll();
    player.keys({K_PGDN});
    player.scan("26PA00000001\r");            // action 1: the card
    player.then([&] { EXPECT_NE(topFormTexts().find("RILASCIO:|PA00000042|"), std::string::npos); });
    player.keys({altLetter('O')});
    player.then([&] {
        const std::string t = topFormTexts();
        EXPECT_NE(t.find("ORDINE:|2026-PA6-000042|Riga |0001|"), std::string::npos) << t;
        // Five to deliver; of the garments (the accessory left out) one
        // missing, one assigned, one shipped.
        EXPECT_NE(t.find("ORD:|5|MAN:|1|ASS:|1|FAL:|0|APP:|0|SPE:|1|"), std::string::npos) << t;
    });
    player.keys({K_ALT_PGDN});
    player.then([&] { EXPECT_NE(topFormTexts().find("RILASCIO:"), std::string::npos); });
    // The top form is looked up when the step runs, at which point it is the card. Taken while the
    // script was being written, it would not exist yet.
    player.then([] { event::PostAppEvent(E_CLOSE, {}, {}, ui::topForm()); });   // the close box leaves the card
    // The card moves about the same garments table the session works on. Index order, current
    // record and season scope must be back in place, or the next scan would search from the wrong
    // state. The query is logged with ==, where a change of status uses ->.
    player.then([&] {
        table::WorkArea& g = *table::area(kesmo::kGarments);
        EXPECT_EQ(g.order(), kesmo::kTagBarcode);
        EXPECT_EQ(g.fieldGet("BARCODE").text(), "26PA00000001");
        EXPECT_EQ(g.scopeTop().value_or(Value()).text(), "S26");
        EXPECT_NE(memoNow().find("26PA00000001 == ASSEGNATO\r\n"), std::string::npos);
    });
    player.keys({K_ESC, K_ESC});
    runScreen();
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ASS");
}

TEST_F(AssignmentTest, AnAccessoryCodeOrAMarkedModelOfTheSeasonGivesTheDoubleSignal) {
    // Its model is not marked for the season, so the accessory code is the one reason left for the
    // double signal.
    Row accessory = garment("S26", "26PA00000002", "ABITO  TES2RS", "   ", "C0000000");
    accessory["COD_ACC"] = std::string("BOTT   B10 NE");
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "   ", "C0000000"), accessory,
                           garment("S26", "26PA00000003", "ABITO  TES2RS", "   ", "C0000000")});
    // The mark counts by season and model together. GIACCA is marked in S26; ABITO is marked in
    // W25 but not in S26, so 26PA00000003, with no accessory code, gets the single signal.
    makeTable("KS_MOD", {{{"STAG", "S26"}, {"COD", "GIACCA "}, {"F_CHECK1", "X"}},
                         {{"STAG", "W25"}, {"COD", "ABITO  "}, {"F_CHECK1", "X"}},
                         {{"STAG", "S26"}, {"COD", "ABITO  "}, {"F_CHECK1", " "}}});
    table::closeAll();
    player.keys({K_PGDN});
    player.scan(">\r");
    for (const char* code : {"26PA00000001\r", "26PA00000002\r", "26PA00000003\r"}) player.scan(code);
    player.keys({K_ESC, K_ESC});
    runScreen();
    const std::string load = actions()[1];
    // The last argument asks for the double signal: model mark for the first garment, accessory
    // code for the second, neither for the third.
    EXPECT_EQ(pty.shown(), displayChoice(load) + displayOk(load, "26PA00000001", "      OK!", true) +
                               displayOk(load, "26PA00000002", "      OK!", true) +
                               displayOk(load, "26PA00000003", "      OK!", false));
}

TEST_F(AssignmentTest, TheGarmentPanelShowsCustomerAndOrderUnlessShortInformationIsAsked) {
    Row other = garment("S26", "26PA00000002", "GIACCA TES1BL", "ASS", "C0001234");
    other["SGL_ORDEXT"] = std::string("2026-PA6-000099-0003");
    Row one = garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234");
    one["SGL_ORDEXT"] = std::string("2026-PA6-000042-0001");
    // Copied after the order was set, so it shares order 000042 with the first garment. That gives
    // the panel one missing and one assigned garment, while the one of order 000099 is not
    // counted.
    Row missing = one;
    missing["BARCODE"] = std::string("26PA00000003");
    missing["X_STATUS"] = std::string("   ");
    makeTable("KS_R_BAR", {one, other, missing});
    // Order 000099 exists under W25 only, so an S26 garment carrying it must show NON TROVATO.
    makeTable("Q_RIORD", {{{"STAG", "S26"}, {"SGL_ORDEXT", "2026-PA6-000042-0001"}, {"QTAORD", 4}},
                          {{"STAG", "W25"}, {"SGL_ORDEXT", "2026-PA6-000099-0003"}, {"QTAORD", 1}}});
    table::closeAll();
    window::Form* screen = nullptr;
    // Returns the texts drawn on the screen since the last call and then clears the recording, so
    // each check sees just the drawing of its own scan. The pointer is followed without a test, so
    // the step that sets it has to come first.
    const auto panel = [&] {
        std::string out;
        for (const headless::DrawCall& c : headless::Headless::recording(*screen).callsOf(headless::Op::Text))
            out += c.text + "|";
        headless::Headless::recording(*screen).clearCalls();
        return out;
    };
    // Kept now, while the screen is the top form. After an action 1 scan the card lies above it,
    // and topForm would give the card instead of the panel.
    player.then([&] { screen = ui::topForm(); });
    player.keys({K_PGDN});
    player.scan("26PA00000001\r");
    player.then([&] {
        const std::string t = panel();
        EXPECT_NE(t.find("BARCODE:|26PA00000001|STATUS:|ASSEGNATO|RILASCIO:|PA00000042|PRODOTTO:|GIACCA -TES1-BL |"
                         "tg.|46|CLIENTE:|C0001234|Boutique Rossi                |ORDINE:|2026-PA6-000042|Riga |0001|"),
                  std::string::npos)
            << t;
        EXPECT_NE(t.find("ORD|   4|MAN|   1|ASS|   1|FAL|   0|APP|   0|SPE|   0|"), std::string::npos) << t;
    });
    player.keys({K_ESC});                         // the card
    player.scan("26PA00000002\r");                // its order is another season's
    player.then([&] { EXPECT_NE(panel().find("ORDINE:|NON TROVATO|"), std::string::npos); });
    player.keys({K_ESC, K_ESC});                  // the card, the session
    player.keys({K_TAB, K_TAB, K_TAB});
    player.type("X");                             // "meno info. (piu' veloce)"
    player.keys({K_PGDN});
    // Empties the recording before the next scan. The checks that follow look for texts that must
    // be absent, and the earlier drawing contains them.
    player.then([&] { panel(); });
    player.scan("26PA00000001\r");
    // The customer's code is still drawn; the name and the order are what the option leaves out.
    player.then([&] {
        const std::string t = panel();
        EXPECT_NE(t.find("CLIENTE:|C0001234|"), std::string::npos) << t;
        EXPECT_EQ(t.find("Boutique Rossi"), std::string::npos) << t;
        EXPECT_EQ(t.find("ORDINE:"), std::string::npos) << t;
    });
    player.keys({K_ESC, K_ESC, K_ESC});
    runScreen();
}

TEST_F(AssignmentTest, TabAndShiftTabPassOverTheHiddenFieldWithoutStartingASession) {
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "   ", "C0000000")});
    table::closeAll();
    // With no active field the name is empty, so the comparison fails instead of following a null
    // pointer.
    const auto active = [] {
        const get::GetPtr g = get::GETACTIVE();
        return g ? g->name() : std::string();
    };
    // Three Tabs reach the option, as in the other scripts; the fourth must go beyond it without
    // starting a session.
    player.keys({K_TAB, K_TAB, K_TAB, K_TAB});   // from the action past the option
    player.then([&] { EXPECT_EQ(active(), "GETMEMO"); });
    player.keys({K_SH_TAB});
    player.then([&] { EXPECT_EQ(active(), "m->cNoInfo"); });
    // One Esc is enough because no session is open. Had a Tab started one, this key would leave
    // just the session and the screen would stay up.
    player.keys({K_ESC});
    runScreen();
    EXPECT_EQ(pty.shown(), "");
    EXPECT_TRUE(movements().empty());
}

TEST_F(AssignmentTest, TheCustomerFieldLooksUpOnlyACodeNoCustomerHas) {
    // Replaces the table made in SetUp with one customer and one supplier, told apart by TIPO.
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"RAG_SOC", "Boutique Rossi"}},
                           {{"TIPO", "F"}, {"CODICE", "F0000001"}, {"RAG_SOC", "Tessiture Verdi"}}});
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "   ", "C0000000")});
    table::closeAll();
    player.keys({K_TAB, K_TAB, K_TAB});           // a blank code passes
    // A depth of one is the screen alone, so no lookup list has opened.
    player.then([] { EXPECT_EQ(ui::formStackDepth(), 1u); });
    player.keys({K_SH_TAB});
    player.type("C0001234");                      // a customer's code passes
    player.keys({K_TAB});
    player.then([] { EXPECT_EQ(ui::formStackDepth(), 1u); });
    player.keys({K_SH_TAB});
    player.type("F0000001");                      // a supplier's code is not a customer's
    player.keys({K_TAB});
    player.then([] {
        // A fatal check inside a step leaves that step only and the script goes on. It stops the
        // title from being read off the wrong form.
        ASSERT_EQ(ui::formStackDepth(), 2u);
        EXPECT_EQ(ui::topForm()->title(), "Anagrafica Clienti/Piano dei Conti");
    });
    player.keys({K_ESC});                         // the list left: the value stays
    // Leaving the list without a choice neither clears nor replaces what was typed, even though no
    // customer has that code.
    player.then([] { EXPECT_EQ(macro::findVariable("codice")->text(), "F0000001"); });
    player.keys({K_ESC});
    runScreen();
}
