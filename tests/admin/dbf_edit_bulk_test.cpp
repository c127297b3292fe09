// The table editor's bulk operations: delete, recall and toggle over the
// visible records, replace of a field, and the zap and the append, which are
// refused while another workstation has the table open and done when none has.
#include "dbf_edit_fixture.hpp"
#include "support/workstations.hpp"

namespace {

using admin::MarkOperation;
using admin::Rebuild;

class DbfEditBulkTest : public DbfEditTest {
protected:
    // The codes of the records marked deleted, in record order (read afresh).
    std::vector<std::string> deletedCodes() {
        table::closeAll();
        EXPECT_EQ(table::use("PROVA"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        std::vector<std::string> out;
        for (std::uint32_t r = 1; r <= w.recCount(); ++r) {
            w.goTo(r);
            if (w.deleted()) out.push_back(base::Trim(w.fieldGet("CODICE").text()));
        }
        table::closeAll();
        return out;
    }
    void makeClients() {
        std::vector<Row> rows;
        for (const char* c : {"000300", "000100", "000200"})
            rows.push_back({{"TIPO", std::string("C")}, {"CODICE", std::string(c)}, {"RAG_SOC", std::string("Ditta ") + c}});
        makeTable("Q_CLIENT", rows);
    }
    static std::vector<std::string> tagsOf(table::WorkArea& w) {
        std::vector<std::string> out;
        for (int n = 1; n <= w.orderCount(); ++n) out.push_back(w.orderName(n));
        return out;
    }
};

TEST_F(DbfEditBulkTest, MarksReachTheVisibleRecordsOnly) {
    struct Case {
        MarkOperation op;
        bool hidden;
        const char* filter;
        std::vector<std::string> deleted;  // afterwards, record order
    };
    const std::vector<Case> cases{
        {MarkOperation::Delete, false, "CODICE = \"AB\"", {"AB2", "AB1", "X9"}},
        {MarkOperation::Delete, true, "", {"AB2", "C10", "AB1", "X9", "B07"}},
        {MarkOperation::Recall, false, "", {}},
        // Deleted records hidden: RECALL and TOGGLE never reach them.
        {MarkOperation::Recall, true, "", {"X9"}},
        {MarkOperation::Toggle, false, "", {"AB2", "C10", "AB1", "B07"}},
        {MarkOperation::Toggle, true, "QTA > 50", {"AB2", "AB1", "X9", "B07"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + " " + c.filter);
        makeProva();
        base::setDeletedHidden(c.hidden);
        ASSERT_EQ(table::use("PROVA"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        ASSERT_TRUE(admin::applyFilter(w, c.filter));
        ASSERT_TRUE(w.flock());
        admin::markVisible(w, c.op);
        w.unlock();
        EXPECT_EQ(deletedCodes(), c.deleted);
    }
}

TEST_F(DbfEditBulkTest, ReplaceReachesEachVisibleRecordOnceAndComesBack) {
    base::setDeletedHidden(false);
    ASSERT_EQ(table::use("PROVA"), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    ASSERT_TRUE(admin::applyFilter(w, "QTA >= 99"));
    w.goTop();
    w.skip(1);  // on AB2
    const std::uint32_t rec = w.recNo();
    ASSERT_TRUE(w.flock());
    // The key of the controlling order: each record is written once, however
    // far the new key moves it.
    admin::replaceVisible(w, 1, std::string("ZZ"));
    EXPECT_EQ(w.order(), 1);
    EXPECT_EQ(w.recNo(), rec);
    admin::replaceVisible(w, 2, std::string());
    w.unlock();
    ASSERT_TRUE(admin::applyFilter(w, ""));
    std::vector<std::string> seen;
    for (w.goTop(); !w.eof(); w.skip(1))
        seen.push_back(base::Trim(w.fieldGet("CODICE").text()) + "/" + base::Trim(w.fieldGet("DESCR").text()));
    EXPECT_EQ(seen, (std::vector<std::string>{"C10/Verde", "X9/Bianco \"neve\"", "ZZ/", "ZZ/", "ZZ/"}));
    EXPECT_TRUE(w.indexConsistent());

    EXPECT_EQ(admin::replacePicture({"QTA", 'N', 10, 2}), "@S 9999999.99");
    EXPECT_EQ(admin::replacePicture({"QTA", 'N', 5, 0}), "@S 99999");
    EXPECT_EQ(admin::replacePicture({"FLAG", 'L', 1, 0}), "Y");
    EXPECT_EQ(admin::replacePicture({"CODICE", 'C', 8, 0}), "");
}

TEST_F(DbfEditBulkTest, ZapIsRefusedWhileAnotherWorkstationHasTheTable) {
    makeClients();
    {
        LockHolder other("Q_CLIENT", 1);
        ASSERT_TRUE(other.locked());
        EXPECT_EQ(admin::zapTable("Q_CLIENT"), Rebuild::Busy);
        EXPECT_EQ(recordCount("Q_CLIENT"), 3u);
    }
    EXPECT_EQ(admin::zapTable("Q_CLIENT"), Rebuild::Done);
    EXPECT_FALSE(exists("DBU_TEMP.DBF"));
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    EXPECT_EQ(w.recCount(), 0u);
    EXPECT_EQ(tagsOf(w), (std::vector<std::string>{"Q_CLIEK1", "Q_CLIEK2", "Q_CLIEK3", "Q_CLIEK4"}));
}

TEST_F(DbfEditBulkTest, AppendFillsTheFieldsOfEqualNamesOnceNoneHasTheTable) {
    makeClients();
    ASSERT_TRUE(table::create("SORGENTE", {{"CODICE", 'C', 8, 0}, {"RAG_SOC", 'C', 60, 0}, {"EXTRA", 'C', 5, 0},
                                           {"TIPO", 'N', 1, 0}}));
    ASSERT_EQ(table::use("SORGENTE", table::OpenMode::Exclusive), table::OpenResult::Ok);
    for (const char* c : {"000050", "000250"}) {
        ASSERT_TRUE(table::current()->appendBlank());
        table::current()->fieldPut("CODICE", std::string(c));
        table::current()->fieldPut("RAG_SOC", std::string("Nuova ") + c + std::string(40, '.'));
        table::current()->fieldPut("EXTRA", std::string("x"));
        table::current()->fieldPut("TIPO", 7);
    }
    table::closeAll();
    const std::string source = (dir_.path() / "SORGENTE.DBF").string();
    {
        LockHolder other("Q_CLIENT", 1);
        // The exclusive open is retried until the user gives up.
        hl.script(event::K_ESC);
        hl.answer(window::Answer::Ok);
        EXPECT_EQ(admin::appendFrom("Q_CLIENT", source), Rebuild::Busy);
        EXPECT_EQ(recordCount("Q_CLIENT"), 3u);
    }
    EXPECT_EQ(admin::appendFrom("Q_CLIENT", (dir_.path() / "NESSUNO.DBF").string()), Rebuild::Source);
    EXPECT_EQ(recordCount("Q_CLIENT"), 3u);
    EXPECT_EQ(admin::appendFrom("Q_CLIENT", source), Rebuild::Done);
    const std::vector<Row> rows = rowsInFileOrder("Q_CLIENT", {"TIPO", "CODICE", "RAG_SOC"});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].at("CODICE").text(), "000050  ");
    EXPECT_EQ(base::Trim(rows[3].at("RAG_SOC").text()), base::Left("Nuova 000050" + std::string(40, '.'), 37));
    EXPECT_EQ(rows[4].at("TIPO").text(), " ");  // a number there, a text here: left empty
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    EXPECT_TRUE(table::current()->indexConsistent());
    table::current()->setOrder(2);
    EXPECT_EQ(codes(*table::current()), (std::vector<std::string>{"000050", "000100", "000200", "000250", "000300"}));
}

} // namespace
