// A new invoice made from the screen, run as the menu runs it, when the index
// of a table the screen reads and writes was damaged while no one had it
// open: the screen meets the damage where it first reads that index (the
// headers' and rows' as it opens, the movements' as the new number is taken,
// the due rows' at the save) and closes, the clerk told which index and to
// rebuild it, never of a run-time error. The invoice is not left half saved:
// a numbered header without its save's record is taken back at once, a save
// recorded is finished by the recovery of interrupted saves after the
// rebuild; the books find nothing amiss, and the next invoice takes the
// number after the last one kept. The other document screens, which open and
// save as the invoice's does, take back a new number the same way.
#include <filesystem>

#include "documents/save_intent.hpp"
#include "sales/invoice_screen_fixture.hpp"
#include "shell/my_error.hpp"
#include "shell/startup.hpp"
#include "support/damaged_index.hpp"

using window::Answer;

TEST_F(InvoiceScreenTest, ASaveOverADamagedIndexTellsTheWayOutAndLeavesNothingHalfSaved) {
    typeInvoice();
    // How far the clerk gets before the screen meets the damage.
    enum class Reached { Opening, NewNumber, Save };
    // A new number of the other document screens meets the damaged movements
    // as the invoice's does.
    struct Case {
        const char* program;
        const char* headers;
        const char* damaged;
        Reached reached;
    };
    for (const char* t : {"Q_RICEVU", "Q_RIRICE", "Q_FTACQ", "Q_RIACQ", "Q_SCAFOR"}) makeTable(t);
    int last = 1;  // the number of the last invoice kept
    // Each case after the last, over the tables it left sound.
    for (const Case c : {Case{"pr41_menu", "Q_FATTUR", "Q_MOVMAG", Reached::NewNumber},
                         Case{"pr41_menu", "Q_FATTUR", "Q_FATTUR", Reached::Opening},
                         Case{"pr41_menu", "Q_FATTUR", "Q_RIFATT", Reached::Opening},
                         Case{"pr41_menu", "Q_FATTUR", "Q_SCARIG", Reached::Save},
                         Case{"pr42", "Q_BOLLE", "Q_MOVMAG", Reached::NewNumber},
                         Case{"pr46_menu", "Q_FATACC", "Q_MOVMAG", Reached::NewNumber},
                         Case{"pr49", "Q_RICEVU", "Q_MOVMAG", Reached::NewNumber},
                         Case{"pr59", "Q_FTACQ", "Q_MOVMAG", Reached::NewNumber}}) {
        SCOPED_TRACE(std::string(c.program) + " " + c.damaged);
        table::closeAll();
        const std::vector<std::string> rowsBefore = rowsText(), movesBefore = movements();
        const std::size_t headersBefore = count(c.headers);
        ASSERT_GT(testsupport::damageIndexLeaves(base::dataFolder() / (std::string(c.damaged) + ".CDX")), 0);

        const std::size_t from = hl.messageBoxes().size();
        if (c.reached != Reached::Opening) keys({event::K_PGDN});  // the proposal: a new invoice
        if (c.reached == Reached::Save) {
            header("CLI1");
            row("ART3", "7");
            keys({event::K_ESC});
            hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
        }
        hl.answer(Answer::Ok);  // what the clerk is told
        try {
            macro::callFunction(c.program);
        } catch (const shell::ProgramEnd&) {
            ADD_FAILURE() << "the program ended";
        } catch (const std::exception& error) {
            shell::MyError(error);
        }
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        const auto& shown = hl.messageBoxes();
        ASSERT_EQ(shown.size(), from + (c.reached == Reached::Save ? 2 : 1));  // the save's question, what is told
        EXPECT_TRUE(testsupport::toldDamagedIndex(shown.back().title, shown.back().text, c.damaged));

        ASSERT_EQ(table::use(c.damaged, table::OpenMode::Exclusive), table::OpenResult::IndexDamaged);
        ASSERT_TRUE(table::current()->reindex());
        table::closeAll();
        // A save that met the damage at its postings stays recorded, and the
        // recovery finishes it from the rows typed; one met earlier left nothing.
        const bool finished = c.reached == Reached::Save;
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), finished ? 1 : 0);
        table::closeAll();
        expectBooksAgree();
        std::vector<std::string> rowsKept = rowsBefore, movesKept = movesBefore;
        if (finished) {
            rowsKept.push_back("2026" + base::StrZero(++last, 6) + "|1|ART3|7.000|2.50|22 ");
            movesKept.push_back("4|" + base::StrZero(last, 6) + "|ART3|-7.000|2.50");
        }
        EXPECT_EQ(rowsText(), rowsKept);
        EXPECT_EQ(movements(), movesKept);
        EXPECT_EQ(count(c.headers), headersBefore + finished);

        typeNewInvoice("ART3", "7");
        table::closeAll();
        expectBooksAgree();
        rowsKept.push_back("2026" + base::StrZero(++last, 6) + "|1|ART3|7.000|2.50|22 ");
        EXPECT_EQ(rowsText(), rowsKept);
        EXPECT_EQ(movements().size(), movesKept.size() + 1);
    }
}
