/*
 * Looks up one Q_ARTICO record by its code and appends a new one, over tables rebuilt for each
 * case. The reader has to return the record and leave the caller's current work area as it was.
 * The append is judged by what it leaves behind, a current and locked record ready to be filled
 * in, and then by its answer while the file lock is held elsewhere.
 */
#include "masters/article.hpp"

#include "masters/masters_fixture.hpp"
#include "masters/stock_figures.hpp"
#include "platform/table/workspace.hpp"

using ArticleRecordTest = DictionaryTablesTest;

TEST_F(ArticleRecordTest, AReaderFindsTheWholeCodeOnlyAndKeepsItsArea) {
    makeTable("Q_ARTICO", {{{"COD_ART", "VITE10"}, {"DESCRIZ", "Vite 10 mm"}, {"PREZZO", 0.25}, {"SCONTO3", 5},
                            {"PRIMARI", "S"}, {"QTA07", 12.5}, {"ULT_MOV", base::Date::fromYmd(2026, 1, 31)}},
                           {{"COD_ART", "VITE"}, {"DESCRIZ", "Vite"}}});
    // The movement carries the same 12.5 for warehouse 07 as QTA07 of the article above.
    makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "1"}, {"COD_ART", "VITE10"}, {"QUANTIT", 12.5},
                            {"NMAG", "07"}}});
    testsupport::sumArticleStock();
    makeTable("Q_CLIENT");
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    const int area = table::currentArea();

    const auto a = masters::readArticle("VITE10");
    ASSERT_TRUE(a);
    // Text fields keep their stored width, so the expected description is padded to 34 characters.
    EXPECT_EQ(a->descriz, base::Padr("Vite 10 mm", 34));
    EXPECT_EQ(a->prezzo, 0.25);
    EXPECT_EQ(a->sconto3, 5);
    EXPECT_TRUE(a->hasBill());
    EXPECT_EQ(a->qta[7], 12.5);
    EXPECT_EQ(a->ult_mov, base::Date::fromYmd(2026, 1, 31));
    EXPECT_EQ(masters::readArticle("VITE")->descriz, base::Padr("Vite", 34));
    EXPECT_FALSE(masters::readArticle("VIT"));  // a part of a code finds nothing
    EXPECT_EQ(table::currentArea(), area);
}

TEST_F(ArticleRecordTest, AppendingACodeChecksItAgainUnderTheFileLock) {
    makeTable("Q_ARTICO", {{{"COD_ART", "A"}}});
    EXPECT_EQ(masters::appendArticle("A"), masters::NewArticle::Exists);
    EXPECT_EQ(masters::appendArticle("B"), masters::NewArticle::Appended);
    table::WorkArea& w = *table::current();
    EXPECT_EQ(w.alias(), "Q_ARTICO");
    EXPECT_FALSE(w.fileLocked());
    // Record 2 is the one just appended: its own lock is held although the file lock is already
    // gone.
    EXPECT_EQ(w.lockList(), std::vector<std::uint32_t>{2});
    w.fieldPut("DESCRIZ", "Nuovo");
    table::closeAll();

    {
        LockHolder other("Q_ARTICO", 0);  // another workstation holds the file
        ASSERT_TRUE(other.locked());
        // The answers are queued before the call, because the questions are put inside it.
        hl.answer(window::Answer::Cancel);
        hl.answer(window::Answer::Ok);
        EXPECT_EQ(masters::appendArticle("C"), masters::NewArticle::Refused);
        table::closeAll();
    }
    const auto rows = rowsOf("Q_ARTICO", {"COD_ART", "DESCRIZ"});
    // Still two rows: the refused C left no blank record behind.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(base::Trim(rows[1].at("DESCRIZ").text()), "Nuovo");
}
