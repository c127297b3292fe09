// A new quote or order made from its screen, run as the menu runs it, when
// the index of a table the screen reads was damaged while no one had it open:
// the screen closes where it meets the damage, the clerk is told which index
// and to rebuild it (one box, never a run-time error), and no new header is
// left behind: one numbered before its save was recorded is taken back at
// once, one recorded is taken back (or finished) by the recovery of
// interrupted saves after the rebuild. The books find nothing amiss and the
// next document takes the number after the last one kept.
#include <gtest/gtest.h>

#include "documents/save_intent.hpp"
#include "order_fixture.hpp"
#include "shell/my_error.hpp"
#include "support/books_check.hpp"
#include "support/damaged_index.hpp"

using namespace event;
using window::Answer;

class DamagedIndexOrderTest : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        // The order world's articles, stored again, over their movements.
        for (const char* a : {"ART1", "ART2"}) stock::Ricagia(a, false);
        table::closeAll();
    }
    // The key form's proposal, the party of a new order typed, the form left
    // with PgDn (the document kept) and the screen with Esc.
    void newDocument(const char* program) {
        keys({K_PGDN});
        if (std::string(program) != "pr61") {
            keys({K_ENTER});
            type(std::string(program) == "pr63" ? "CCLI1" : "FFOR1");
            keys({K_ENTER});
        } else {
            keys({K_PGDN});  // refused before the customer: its field
            type("CLI1");
            keys({K_ENTER});
        }
        keys({K_PGDN, K_ESC});
    }
    // The keys of the headers on file.
    std::vector<std::string> numbers(const documents::DocumentProfile& p) {
        std::vector<std::string> out;
        for (const Row& r : rowsOf(p.header, {p.yearField, p.numberField}))
            out.push_back(r.at(p.yearField).text() + r.at(p.numberField).text());
        return out;
    }
    void expectBooksAgree() { EXPECT_EQ(testsupport::booksReport(testsupport::allFindings()), ""); }
};

TEST_F(DamagedIndexOrderTest, ANewDocumentOverADamagedIndexTellsTheWayOutAndLeavesNoHeaderBehind) {
    // How far the clerk gets before the screen meets the damage.
    enum class Reached { Opening, NewNumber, HeaderForm };
    struct Case {
        const char* program;
        const documents::DocumentProfile& (*profile)();
        const char* damaged;
        Reached reached;
    };
    int last[3] = {0, 0, 0};  // the last number kept of the quotes, customer and supplier orders
    for (const Case c : {// The quote's movements are read as its save is recorded, before its key is stored.
                         Case{"pr61", orders::quoteProfile, "Q_MOVMAG", Reached::NewNumber},
                         // The payment terms, read by the customer rule of the header form: the
                         // quote numbered and recorded, without rows.
                         Case{"pr61", orders::quoteProfile, "Q_TABE02", Reached::HeaderForm},
                         Case{"pr61", orders::quoteProfile, "Q_RIPRE", Reached::Opening},
                         // The order screens read every table they write as they open.
                         Case{"pr63", orders::customerOrderProfile, "Q_RIORD", Reached::Opening},
                         Case{"pr94", orders::supplierOrderProfile, "ORDRIG", Reached::Opening}}) {
        SCOPED_TRACE(std::string(c.program) + " " + c.damaged);
        int& kept = last[std::string(c.program) == "pr61" ? 0 : std::string(c.program) == "pr63" ? 1 : 2];
        table::closeAll();
        const std::vector<std::string> before = numbers(c.profile());
        ASSERT_GT(testsupport::damageIndexLeaves(base::dataFolder() / (std::string(c.damaged) + ".CDX")), 0);

        const std::size_t from = hl.messageBoxes().size();
        // The proposal confirmed: the screen meets the damage before its next read.
        if (c.reached != Reached::Opening) keys({K_PGDN});
        hl.answer(Answer::Ok);  // what the clerk is told
        try {
            macro::callFunction(c.program);
            ADD_FAILURE() << "the screen did not meet the damage";
        } catch (const std::exception& error) {
            shell::MyError(error);
        }
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        const auto& shown = hl.messageBoxes();
        ASSERT_EQ(shown.size(), from + 1);
        EXPECT_TRUE(testsupport::toldDamagedIndex(shown.back().title, shown.back().text, c.damaged));

        ASSERT_EQ(table::use(c.damaged, table::OpenMode::Exclusive), table::OpenResult::IndexDamaged);
        ASSERT_TRUE(table::current()->reindex());
        table::closeAll();
        // A quote recorded takes the recovery to go; one met earlier left nothing.
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), c.reached == Reached::HeaderForm ? 1 : 0);
        table::closeAll();
        EXPECT_EQ(numbers(c.profile()), before);
        expectBooksAgree();

        newDocument(c.program);
        EXPECT_TRUE(macro::callFunction(c.program).logical());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        std::vector<std::string> after = before;
        after.push_back("2026" + base::StrZero(++kept, 6));
        EXPECT_EQ(numbers(c.profile()), after);
        expectBooksAgree();
    }
}
