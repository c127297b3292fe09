// Undoing is writing too: an action killed once its writes were done (its
// record still there), then another program changing one of the records the
// action wrote before the next start. For every kind of record a recovery
// puts back or writes again, the later change stands, a recovery that left a
// record says which, and the check of the books finds nothing.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "admin/dbf_edit.hpp"
#include "documents/save_intent.hpp"
#include "platform/event/codes.hpp"
#include "production/posting.hpp"
#include "sales/pr41_new.hpp"
#include "sales/pr41_pag.hpp"
#include "sales/pr49s.hpp"
#include "sales/profiles.hpp"
#include "shell/intent_record.hpp"
#include "stock/ricagia.hpp"
#include "support/books_check.hpp"
#include "support/workstations.hpp"
#include "till_receipt_fixture.hpp"

using base::Value;
using window::Answer;

namespace {

// The first visible record of `table` that `pick` takes, in record order (0: none).
std::uint32_t recordWhere(const char* table, const std::function<bool(table::WorkArea&)>& pick) {
    std::uint32_t rec = 0;
    // Tables are closed before and after the walk, so the caller gets a bare record number and
    // this process has no area open when another program changes the record. A table that does not
    // open gives 0, the same as no match.
    table::closeAll();
    if (table::use(table) == table::OpenResult::Ok) {
        table::WorkArea& w = *table::current();
        for (w.goTop(); !w.eof() && !rec; w.skip(1))
            if (!w.deleted() && pick(w)) rec = w.recNo();
    }
    table::closeAll();
    return rec;
}

std::string text(table::WorkArea& w, const char* field) { return base::Trim(w.fieldGet(field).text()); }

} // namespace

// Runs each kind of write-back through one test body. A Case holds closures called in a fixed
// order: prepare, action under the kill helper with done as its test, pick and change on the
// folder the kill left, then stands after the recovery.
class LaterChangeTest : public TillReceiptTest {
protected:
    // One kind of record written back.
    struct Case {
        const char* what;
        std::function<void()> prepare;         // the tables the action meets
        std::function<void()> action;          // at a workstation killed on its way
        // Decides which kill counts. The record alone also stands earlier, with writes still to
        // come, so a case that can count its written rows does that too.
        std::function<bool()> done;            // its writes done, its record still there
        const char* table;                     // the record another program changes after the kill
        std::function<bool(table::WorkArea&)> pick;
        std::function<void(table::WorkArea&)> change;
        std::function<bool(table::WorkArea&)> stands;  // the change, read back after the start
        // When false, the test looks for no name in the boxes; it does not require that none is
        // given.
        bool named;                            // the recovery names the record it left
    };

    void SetUp() override {
        TillReceiptTest::SetUp();
        // The articles' figures those of their movements, as the books have them.
        for (const char* a : {"PANE", "LATTE", "SCOPA", "VARIE"}) ASSERT_TRUE(stock::Ricagia(a, false));
        table::closeAll();
    }
    // One invoice whose figures agree: 5 x 10 + 8 x 5 = 90, VAT at 22 % = 19.80, 109.80 in all.
    // Change a row and the header has to follow, and so does the open item of the payment case.
    void invoiceWorld(const char* magasn = "S") {
        makeTable("Q_TABE02", {{{"COD_PAG", "B1"}, {"TIPOP", "B"}, {"PART", "F"}, {"NRIM", 1}, {"GG1", 30}}});
        makeTable("Q_FATTUR", {header("2026", "000001", {{"CODICE", "ROSSI"}, {"RAG_SOC", "Rossi Mario"},
                                                         {"COD_PAG", "B1"}, {"IMPORTO", 90}, {"IVA", 19.80},
                                                         {"DAT_FAT", base::Date::fromYmd(2026, 12, 1)},
                                                         {"MAGASN", magasn}, {"NMAG", "01"}, {"COD_VEN", "VE"}})});
        makeTable("Q_RIFATT", {line("2026", "000001", 1, {{"COD_ART", "PANE"}, {"QUANTIT", 5}, {"PREZZO", 10}, {"COD_IVA", "22"}}),
                               line("2026", "000001", 2, {{"COD_ART", "SCOPA"}, {"QUANTIT", 8}, {"PREZZO", 5}, {"COD_IVA", "22"}})});
        makeTable("Q_SCARIG");
    }
    static bool left(const char* program) { return shell::intentLeft(program); }
    static std::size_t count(const char* table, const std::function<bool(table::WorkArea&)>& pick) {
        std::size_t n = 0;
        table::closeAll();
        // A table that does not open counts 0, so done answers false for that kill instead of
        // failing the test.
        if (table::use(table) == table::OpenResult::Ok)
            for (table::WorkArea& w = *table::current(); !w.eof(); w.skip(1))
                if (!w.deleted() && pick(w)) ++n;
        table::closeAll();
        return n;
    }

    std::vector<Case> cases() {
        return {
            {"a payment of open items",
             [this] {
                 invoiceWorld("N");
                 // The item is the invoice's whole 109.80, so the payment typed below closes it
                 // without a split and leaves exactly one row marked S, which done counts.
                 makeTable("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                         {"CODICE", "ROSSI"}, {"DAT_FAT", base::Date::fromYmd(2026, 12, 1)},
                                         {"SCAD", base::Date::fromYmd(2026, 12, 31)}, {"IMPO", 109.80}}});
             },
             [this] {
                 // Keys and answers are queued first, since the menu reads them while callFunction
                 // runs: customer, Tab, amount, PgDn, then Yes to the question and Ok to the
                 // closing message.
                 type("ROSSI");
                 keys({event::K_TAB});
                 type("109.80");
                 keys({event::K_PGDN});
                 hl.answer(Answer::Yes);
                 hl.answer(Answer::Ok);
                 macro::callFunction("pr41_pag_menu");
             },
             [] { return left(sales::kPaymentProgram) && count("Q_SCARIG", [](table::WorkArea& w) { return text(w, "PAGATO") == "S"; }) == 1; },
             "Q_SCARIG", [](table::WorkArea& w) { return text(w, "NUM_FAT") == "000001"; },
             [](table::WorkArea& w) { w.fieldPut("DESCRIZ", Value(std::string("Bonifico del 22/12"))); },
             [](table::WorkArea& w) { return text(w, "DESCRIZ") == "Bonifico del 22/12" && text(w, "PAGATO") == "S"; },
             true},
            {"a document's save",
             [this] { invoiceWorld(); },
             [this] {
                 for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);  // a stock warning
                 holdDocument(sales::invoiceProfile(), "2026", "000001");
                 documents::DocumentContext ctx = contextOf(sales::invoiceProfile(), "2026", "000001");
                 ctx.company = documents::loadCompanySwitches();
                 documents::SaveIntent intent;
                 // The order begin, post, done makes the moment this case needs: the record is
                 // written before the postings and ended after them, so a kill between the last
                 // posting and done leaves both movements and the record.
                 ASSERT_TRUE(intent.begin(sales::invoiceScreenKind(), ctx, documents::SaveStep::Edit));
                 documents::Leaving l;
                 l.key = event::K_ESC;
                 holdDocument(sales::invoiceProfile(), "2026", "000001");
                 sales::invoiceScreenKind().post(ctx, l);
                 intent.done();
             },
             [] { return left("pr41_new") && count("Q_MOVMAG", [](table::WorkArea& w) { return text(w, "ZZ") == "4"; }) == 2; },
             "Q_RIFATT", [](table::WorkArea& w) { return w.fieldGet("ITEM").number() == 2; },
             // Another article at the same price: the postings follow the row.
             [](table::WorkArea& w) { w.fieldPut("COD_ART", Value(std::string("VARIE"))); },
             [](table::WorkArea& w) { return text(w, "COD_ART") == "VARIE"; },
             false},
            {"a till receipt's rounding",
             [this] {
                 stored({{"000001", 1, "PANE", 10, 1, 10}, {"000001", 2, "PANE", 10, 1, 10},
                         {"000001", 3, "PANE", 10, 1, 10}, {"000001", 4, "PANE", 10, 1, 10}});
             },
             [this] {
                 scopeReceipt("2026000001");
                 // Only the two totals are passed, so the receipt has to be scoped first. 36 of 40
                 // is nine tenths: each row of 10 becomes 9, which done looks for on four rows.
                 // The later 11 gives 11 + 9 + 9 + 9 = 38.
                 sales::roundReceipt(40, 36);
             },
             [] { return left("pr49s_arrotonda") && count("SCONTRI", [](table::WorkArea& w) { return w.fieldGet("INCASSO").number() == 9; }) == 4; },
             "SCONTRI", [](table::WorkArea& w) { return w.fieldGet("ITEM").number() == 1; },
             // Rounded again elsewhere, to 38 in all.
             [](table::WorkArea& w) { w.fieldPut("INCASSO", Value(11.0)); },
             [](table::WorkArea& w) { return w.fieldGet("INCASSO").number() == 11; },
             true},
            {"a production's posting",
             [] {},
             [this] {
                 for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);  // a stock warning
                 // Making 2 SCOPA from 4 PANE and 2 LATTE gives three movements, one for the
                 // product and one for each component, and done waits for all three.
                 production::postProduction({"2026", "000007", "", base::Date::fromYmd(2026, 12, 19), "01", "01", "SCOPA", 2},
                                            {{"PANE", "E", "", "PZ", 4}, {"LATTE", "E", "", "PZ", 2}});
             },
             [] { return left("Pr93") && count("Q_MOVMAG", [](table::WorkArea& w) { return text(w, "ZZ") == "P"; }) == 3; },
             "Q_MOVMAG", [](table::WorkArea& w) { return text(w, "COD_VEN") == "CP"; },
             [](table::WorkArea& w) { w.fieldPut("QUANTIT", Value(1.0)); },
             [](table::WorkArea& w) { return w.fieldGet("QUANTIT").number() == 1; },
             true},
            {"a table editor's structure change",
             [] {
                 ASSERT_TRUE(table::create("LISTA", {{"CODICE", 'C', 6, 0}, {"NOTA", 'C', 10, 0}}));
                 ASSERT_EQ(table::use("LISTA", table::OpenMode::Exclusive), table::OpenResult::Ok);
                 for (int i = 1; i <= 50; ++i) {
                     ASSERT_TRUE(table::current()->appendBlank());
                     table::current()->fieldPut("CODICE", Value(base::StrZero(i, 6)));
                 }
                 ASSERT_TRUE(table::current()->createTag("CODICE", "CODICE"));
                 table::closeAll();
             },
             [] {
                 // The later change writes "cambiata dopo", 13 characters, which fit the new NOTA
                 // of 20 but not the old one of 10. The text reads back whole only if that change
                 // meets the new structure and the recovery keeps it.
                 admin::changeStructure("LISTA", {{{"CODICE", 'C', 8, 0}, "CODICE"}, {{"NOTA", 'C', 20, 0}, "NOTA"}}, 0, false);
             },
             [] { return left("DbfEdit"); },
             "LISTA", [](table::WorkArea& w) { return text(w, "CODICE") == "000007"; },
             [](table::WorkArea& w) { w.fieldPut("NOTA", Value(std::string("cambiata dopo"))); },
             [](table::WorkArea& w) {
                 // Seeks through the first tag although the test has already gone to the record by
                 // number: the case holds only if the index, too, agrees with the table after the
                 // recovery.
                 w.setOrder(1);
                 return w.seek(Value(std::string("000007")), false) && text(w, "NOTA") == "cambiata dopo";
             },
             false},
        };
    }
};

TEST_F(LaterChangeTest, ATakeBackOverALaterChangeLeavesItStandingAndNamesIt) {
    table::closeAll();
    // Has a name of its own because the loop keeps a second snapshot alive beside it.
    const testsupport::FolderSnapshot pristine(std::filesystem::current_path(), "pristine");
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        // Each case starts from the fixture's own tables; otherwise the movements posted by the
        // invoice's save would still be there when the production is posted.
        pristine.restore();
        c.prepare();
        table::closeAll();
        const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
        // Closing the tables belongs to the killed action, so writes made only on closing are kill
        // points as well. The snapshot was taken after prepare, so the runs start from the case's
        // own tables.
        const long step = testsupport::killAtLastRecordedStep(fresh, [&] {
            c.action();
            table::closeAll();
        }, c.done);
        ASSERT_GT(step, 0) << "no kill left the action's record with its writes done";
        // Looked up only now, because the record may be one the action itself added, as the
        // production's movements are.
        const std::uint32_t rec = recordWhere(c.table, c.pick);
        ASSERT_NE(rec, 0u);
        ASSERT_TRUE(testsupport::changeElsewhere(c.table, rec, c.change));
        // The next start.
        const std::size_t seen = hl.messageBoxes().size();
        // The answers are counted before the recovery runs, since afterwards no record is left to
        // count.
        answerOk(testsupport::recordsLeft("QSAVE_"));  // each recovery's box
        shell::recoverIntents();
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        ASSERT_EQ(table::use(c.table), table::OpenResult::Ok) << "the table opens with its index";
        // Goes back by record number, not through pick, so the row checked is the very one that
        // was changed.
        table::current()->goTo(rec);
        EXPECT_TRUE(c.stands(*table::current()));
        table::closeAll();
        std::string told;
        for (std::size_t b = seen; b < hl.messageBoxes().size(); ++b) told += hl.messageBoxes()[b].text + "\n";
        const std::string name = std::string(c.table) + " record " + std::to_string(rec);
        if (c.named) {
            EXPECT_NE(told.find(name), std::string::npos) << told;
        }
        // Both checks go into one list, so a failure prints the findings of the two together.
        std::vector<std::string> findings = testsupport::booksFindings();
        for (std::string& m : testsupport::moduleFindings()) findings.push_back(std::move(m));
        EXPECT_EQ(testsupport::booksReport(findings), "");
        std::printf("%s: killed at step %ld, the later change on %s stood\n", c.what, step, name.c_str());
    }
}
