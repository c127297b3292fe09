// A new invoice made from the screen, run as the menu runs it, when the index
// of a table the screen reads and writes was damaged while no one had it
// open: the screen meets the damage where it first reads that index (the
// headers' and rows' as it opens, the movements' as the new number is taken)
// and closes, the clerk told which index and to rebuild it, never of a
// run-time error. The invoice is not left half saved: its numbered header is
// taken back, so after the rebuild the recovery of interrupted saves and the
// books find nothing amiss, and the next invoice takes the number after the
// last one kept.
#include <filesystem>

#include "documents/save_intent.hpp"
#include "sales/invoice_screen_fixture.hpp"
#include "shell/my_error.hpp"
#include "shell/startup.hpp"
#include "support/damaged_index.hpp"

using window::Answer;

TEST_F(InvoiceScreenTest, ASaveOverADamagedIndexTellsTheWayOutAndLeavesNothingHalfSaved) {
    typeInvoice();
    struct Case {
        const char* damaged;
        bool opensTheKeyForm;  // the screen reads the index only once a new number is asked
    };
    int last = 1;  // the number of the last invoice kept
    // Each case after the last, over the tables it left sound.
    for (const Case c : {Case{"Q_MOVMAG", true}, Case{"Q_FATTUR", false}, Case{"Q_RIFATT", false}}) {
        SCOPED_TRACE(c.damaged);
        table::closeAll();
        const std::vector<std::string> rowsBefore = rowsText(), movesBefore = movements();
        ASSERT_GT(testsupport::damageIndexLeaves(base::dataFolder() / (std::string(c.damaged) + ".CDX")), 0);

        const std::size_t from = hl.messageBoxes().size();
        if (c.opensTheKeyForm) keys({event::K_PGDN});  // the proposal: a new invoice
        hl.answer(Answer::Ok);                         // what the clerk is told
        try {
            macro::callFunction("pr41_menu");
        } catch (const shell::ProgramEnd&) {
            ADD_FAILURE() << "the program ended";
        } catch (const std::exception& error) {
            shell::MyError(error);
        }
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        const auto& shown = hl.messageBoxes();
        ASSERT_EQ(shown.size(), from + 1);
        EXPECT_EQ(shown.back().title, "Indice danneggiato");
        const std::string told = shown.back().text;
        EXPECT_NE(told.find("L'indice " + std::string(c.damaged) + ".CDX e' danneggiato"), std::string::npos) << told;
        EXPECT_NE(told.find("Servizi, Riorganizzazione"), std::string::npos) << told;

        ASSERT_EQ(table::use(c.damaged, table::OpenMode::Exclusive), table::OpenResult::IndexDamaged);
        ASSERT_TRUE(table::current()->reindex());
        table::closeAll();
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
        table::closeAll();
        expectBooksAgree();
        EXPECT_EQ(rowsText(), rowsBefore);
        EXPECT_EQ(movements(), movesBefore);

        typeNewInvoice("ART3", "7");
        table::closeAll();
        expectBooksAgree();
        const std::vector<std::string> rowsAfter = rowsText();
        ASSERT_EQ(rowsAfter.size(), rowsBefore.size() + 1);
        EXPECT_EQ(rowsAfter.back().substr(0, 10), "2026" + base::StrZero(++last, 6));
        EXPECT_EQ(movements().size(), movesBefore.size() + 1);
    }
}
