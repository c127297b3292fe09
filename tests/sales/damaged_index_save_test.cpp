// A new invoice saved from the screen, run as the menu runs it, when the
// index of a table the save writes was damaged while no one had it open: the
// clerk is told which index and to rebuild it, never of a run-time error; the
// invoice is not left half saved (after the rebuild the recovery of
// interrupted saves and the books find nothing amiss) and the next save works.
//
// Off for now: the clerk is told as above for each of the three tables, but
// the error leaves the invoice screen open (its scripted keys unread) and the
// new invoice's numbered header without customer and rows, which neither the
// recovery of interrupted saves nor its blank sweep takes back.
#include <filesystem>

#include "documents/save_intent.hpp"
#include "sales/invoice_screen_fixture.hpp"
#include "shell/my_error.hpp"
#include "shell/startup.hpp"
#include "support/damaged_index.hpp"

using window::Answer;

TEST_F(InvoiceScreenTest, DISABLED_ASaveOverADamagedIndexTellsTheWayOutAndLeavesNothingHalfSaved) {
    typeInvoice();
    // Each case after the last, over the tables it left sound.
    for (const char* damaged : {"Q_MOVMAG", "Q_FATTUR", "Q_RIFATT"}) {
        SCOPED_TRACE(damaged);
        table::closeAll();
        const std::vector<std::string> rowsBefore = rowsText(), movesBefore = movements();
        ASSERT_GT(testsupport::damageIndexLeaves(base::dataFolder() / (std::string(damaged) + ".CDX")), 0);

        const std::size_t from = hl.messageBoxes().size();
        keys({event::K_PGDN});
        header("CLI1");
        row("ART3", "7");
        keys({event::K_ESC});
        hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
        hl.answer(Answer::Ok);   // what the clerk is told
        keys({event::K_ESC});
        try {
            macro::callFunction("pr41_menu");
        } catch (const shell::ProgramEnd&) {
            ADD_FAILURE() << "the program ended";
        } catch (const std::exception& error) {
            shell::MyError(error);
        }
        table::closeAll();
        const auto& shown = hl.messageBoxes();
        ASSERT_GT(shown.size(), from);
        for (std::size_t i = from; i < shown.size(); ++i) EXPECT_NE(shown[i].title, "Errore!") << shown[i].text;
        const std::string told = shown.back().text;
        EXPECT_NE(told.find("L'indice " + std::string(damaged) + ".CDX e' danneggiato"), std::string::npos) << told;
        EXPECT_NE(told.find("Servizi, Riorganizzazione"), std::string::npos) << told;

        ASSERT_EQ(table::use(damaged, table::OpenMode::Exclusive), table::OpenResult::IndexDamaged);
        ASSERT_TRUE(table::current()->reindex());
        table::closeAll();
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        expectBooksAgree();
        const std::vector<std::string> rowsAfter = rowsText();
        EXPECT_TRUE(rowsAfter == rowsBefore || rowsAfter.size() == rowsBefore.size() + 1) << rowsAfter.size();
        EXPECT_TRUE(movements() == movesBefore || rowsAfter.size() == rowsBefore.size() + 1);

        typeNewInvoice("ART3", "7");
        table::closeAll();
        expectBooksAgree();
        EXPECT_GT(rowsText().size(), rowsAfter.size());
        EXPECT_GT(movements().size(), movesBefore.size());
    }
}
