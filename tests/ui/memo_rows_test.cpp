#include "table_fixture.hpp"

#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/base/strings.hpp"
#include "ui/memo_rows.hpp"
#include "ui/table_access.hpp"

using window::Answer;

class MemoRowsTest : public TableScreenTest {
protected:
    // AG_MEMO (FILTRO C8, ITEM N3, TEXT C60, order 1 FILTRO + STR(ITEM,3,0))
    // holding a text of `rows` rows under each key.
    void makeMemo(const std::vector<std::pair<std::string, int>>& texts) {
        ASSERT_TRUE(table::create("AG_MEMO", {{"FILTRO", 'C', 8, 0}, {"ITEM", 'N', 3, 0}, {"TEXT", 'C', 60, 0}}));
        ASSERT_EQ(table::use("AG_MEMO", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (const auto& [key, rows] : texts)
            for (int i = 1; i <= rows; ++i) {
                w.appendBlank();
                w.fieldPut("FILTRO", key);
                w.fieldPut("ITEM", double(i));
                w.fieldPut("TEXT", key.substr(7) + "old" + std::to_string(i));
            }
        ASSERT_TRUE(w.createTag("MEMO", "FILTRO+STR(ITEM,3,0)"));
        table::closeAll();
    }
    // Selects AG_MEMO scoped to one text.
    table::WorkArea& scoped(const std::string& key) {
        EXPECT_TRUE(ui::GSelect("AG_MEMO"));
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        w.setScope(base::Value(key), base::Value(key));
        return w;
    }
    std::vector<std::string> rowsOf(table::WorkArea& w) {
        std::vector<std::string> out;
        for (w.goTop(); !w.eof(); w.skip(1))
            out.push_back(base::Str(w.fieldGet("ITEM").number(), 3) + ":" + base::Trim(w.fieldGet("TEXT").text()));
        return out;
    }
};

TEST_F(MemoRowsTest, WriteSlicesReadBackAndDropSurplusRows) {
    makeMemo({{"00000001", 7}, {"00000002", 2}});
    table::WorkArea& w = scoped("00000001");
    std::string text = std::string(55, 'a') + "\r\n" + std::string(193, 'b');  // CR LF across a slice boundary
    ASSERT_EQ(text.size(), 250u);
    table::select(0);  // another area current: it is selected again afterwards
    const int other = table::currentArea();
    EXPECT_TRUE(ui::Memo2Dbf("AG_MEMO", text + "   "));
    EXPECT_EQ(table::currentArea(), other);

    auto rows = rowsOf(w);
    ASSERT_EQ(rows.size(), 5u);  // rows 6 and 7 are gone
    EXPECT_EQ(rows[4], "  5:" + std::string(10, 'b'));
    EXPECT_TRUE(w.lockList().empty());
    EXPECT_EQ(ui::Dbf2Memo("AG_MEMO"), text);
    EXPECT_EQ(w.recCount(), 9u);  // rows rewritten in place, none appended

    // the other text is untouched
    scoped("00000002");
    EXPECT_EQ(ui::Dbf2Memo(), "2old1" + std::string(55, ' ') + "2old2");  // full-width slices joined
}

TEST_F(MemoRowsTest, EmptyTextDeletesTheRowsNewKeyAppendsThem) {
    makeMemo({{"00000001", 3}});
    table::WorkArea& w = scoped("00000001");
    EXPECT_TRUE(ui::Memo2Dbf("AG_MEMO", "    "));
    EXPECT_TRUE(rowsOf(w).empty());
    EXPECT_EQ(ui::Dbf2Memo("AG_MEMO"), "");

    scoped("00000009");
    EXPECT_TRUE(ui::Memo2Dbf("AG_MEMO", std::string(61, 'x')));
    auto rows = rowsOf(w);
    EXPECT_EQ(rows, (std::vector<std::string>{"  1:" + std::string(60, 'x'), "  2:x"}));
    w.goTop();
    EXPECT_EQ(w.fieldGet("FILTRO").text(), "00000009");
    EXPECT_TRUE(w.lockList().empty());
}

TEST_F(MemoRowsTest, AGivenUpLockChangesNothingAndSaysSo) {
    makeMemo({{"00000001", 4}});
    LockHolder other("AG_MEMO", 3);
    ASSERT_TRUE(other.locked());
    table::WorkArea& w = scoped("00000001");
    const std::string before = ui::Dbf2Memo("AG_MEMO");
    const auto records = w.recCount();
    hl.script(event::K_ESC);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(ui::Memo2Dbf("AG_MEMO", std::string(400, 'n')));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Rete Occupata");
    EXPECT_EQ(ui::Dbf2Memo("AG_MEMO"), before);  // no mix of old and new rows
    EXPECT_EQ(w.recCount(), records);
    EXPECT_TRUE(w.lockList().empty());
}

TEST_F(MemoRowsTest, ATableWithoutTheTextFieldsIsRefusedUntouched) {
    makeClients({"A"});
    const std::string before = testsupport::readFile(dir_ / "Q_CLIENT.DBF");
    for (const char* memo : {"", "testo"}) {
        try {
            ui::Memo2Dbf("Q_CLIENT", memo);
            ADD_FAILURE() << "no error";
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.description(), "Campo inesistente");
            EXPECT_EQ(e.operation(), "Q_CLIENT->FILTRO");
        }
    }
    ASSERT_NE(table::area("Q_CLIENT"), nullptr);
    EXPECT_TRUE(table::area("Q_CLIENT")->lockList().empty());
    table::closeAll();
    EXPECT_EQ(testsupport::readFile(dir_ / "Q_CLIENT.DBF"), before);
}

TEST_F(MemoRowsTest, SeekWithinTheScopeAndTableCopy) {
    makeMemo({{"00000001", 3}, {"00000002", 2}});
    table::WorkArea& w = scoped("00000002");
    EXPECT_TRUE(ui::GSeek(base::Str(2, 3)));  // the key after the scope's prefix
    EXPECT_EQ(w.fieldGet("TEXT").text().substr(0, 5), "2old2");
    EXPECT_FALSE(ui::GSeek(base::Str(0, 3)));  // missing: soft by default, on the next key
    EXPECT_FALSE(w.eof());
    EXPECT_EQ(w.fieldGet("ITEM").number(), 1);
    EXPECT_FALSE(ui::GSeek(base::Str(7, 3), false));  // exact: end of file
    EXPECT_TRUE(w.eof());
    EXPECT_EQ(w.order(), 1);

    auto all = ui::Dbf2Arr("AG_MEMO");
    ASSERT_EQ(all.size(), 2u);  // the scope of order 1 still holds
    EXPECT_EQ(all[0].array().size(), 3u);
    EXPECT_EQ(all[1].array()[1].number(), 2);
}

TEST_F(MemoRowsTest, DuplicateCodeAndEmptyTable) {
    makeClients({"A", "B", "B"});
    ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
    table::WorkArea& w = *table::current();
    w.goTo(1);
    EXPECT_FALSE(ui::cod_2(std::string("A"), true));   // only the edited record holds it
    EXPECT_EQ(w.recNo(), 1u);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(ui::cod_2(std::string("B"), true));    // two records hold it
    EXPECT_EQ(hl.messageBoxes().back().text, "Il codice inserito e' gia'presente nell'archivio.");
    hl.answer(Answer::Ok);
    EXPECT_TRUE(ui::cod_2(std::string("A")));          // any record holding it counts
    EXPECT_FALSE(ui::cod_2(std::string("Z")));
    EXPECT_EQ(w.recNo(), 1u);
    EXPECT_TRUE(ui::IsRecord());

    // Record order and a missing tag have no keys: not found, pointer kept.
    w.goTo(2);
    w.setOrder(0);
    EXPECT_FALSE(ui::GSeek(std::string("A")));
    EXPECT_FALSE(ui::GSeek(std::string("A"), true, 0));
    EXPECT_FALSE(ui::GSeek(std::string("A"), false, 7));
    EXPECT_EQ(w.recNo(), 2u);
    EXPECT_EQ(w.order(), 0);
    table::closeAll();
    makeClients({"A", "A"}, false);
    ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
    EXPECT_FALSE(ui::cod_2(std::string("A"), true));
    EXPECT_FALSE(ui::cod_2(std::string("A")));
    EXPECT_EQ(hl.messageBoxes().size(), 2u);  // the two duplicates above only
}
