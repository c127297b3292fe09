// The tables a process wrote put on the storage together (syncWritten): after
// a power cut that loses every write since each file's last sync, a table
// written and still open, and one written and closed since, stand as they
// were written, their indexes whole; without it both stand as before. Only
// the files written are synced, each once.
#include <algorithm>

#include "support/power_cut.hpp"
#include "table_fixture.hpp"

using table::OpenMode;
using table::OpenResult;

namespace {

class SyncWrittenTest : public TableTest {
protected:
    void SetUp() override {
        for (const char* t : {"OPENED", "CLOSED", "UNTOUCHED"}) {
            sample({{"A00001", "primo"}});
            table::closeAll();
            std::filesystem::rename("SAMPLE.DBF", std::string(t) + ".DBF");
            std::filesystem::rename("SAMPLE.CDX", std::string(t) + ".CDX");
        }
    }
    // A second record appended to OPENED (left open) and CLOSED (closed), the
    // first of OPENED renamed; UNTOUCHED only read.
    void write() {
        for (const char* t : {"OPENED", "CLOSED", "UNTOUCHED"}) ASSERT_EQ(table::use(t), OpenResult::Ok);
        for (const char* t : {"OPENED", "CLOSED"}) {
            ASSERT_TRUE(table::select(t));
            table::WorkArea& w = *table::current();
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CODE", std::string("B00002"));
            w.unlock();
        }
        table::WorkArea& o = *table::area("OPENED");
        o.goTo(1);
        ASSERT_TRUE(o.rlock());
        o.fieldPut("NAME", std::string("cambiato"));
        o.unlock();
        table::area("UNTOUCHED")->goTop();
        ASSERT_TRUE(table::select("CLOSED"));
        table::closeArea();
    }
    // Records of t as "CODE NAME", in the order of its tag, sought through it.
    std::vector<std::string> records(const char* t) {
        EXPECT_EQ(table::use(t), OpenResult::Ok);
        table::WorkArea& w = *table::current();
        EXPECT_EQ(w.orderCount(), 1);
        w.setOrder(1);
        std::vector<std::string> out;
        for (w.goTop(); !w.eof(); w.skip(1))
            out.push_back(base::Trim(w.fieldGet("CODE").text() + " " + w.fieldGet("NAME").text()));
        if (out.size() == 2) {
            EXPECT_TRUE(w.seek(base::Value(std::string("B00002"))));
        }
        table::closeArea();
        return out;
    }
};

} // namespace

TEST_F(SyncWrittenTest, WrittenTablesOpenOrClosedStandAfterAPowerCutOnceSyncedTogether) {
    const std::vector<std::string> before{"A00001 primo"}, written{"A00001 cambiato", "B00002"};
    // Without the sync both stand as before.
    {
        testsupport::PowerCut power;
        write();
        power.cut();
    }
    EXPECT_EQ(records("OPENED"), before);
    EXPECT_EQ(records("CLOSED"), before);
    // The process that wrote them is gone with the power: nothing is left
    // for it to sync.
    ASSERT_TRUE(table::syncWritten());
    {
        testsupport::PowerCut power;
        write();
        ASSERT_TRUE(table::syncWritten());
        // The data and index files of the two tables written, once each.
        std::vector<std::string> synced = power.synced();
        std::sort(synced.begin(), synced.end());
        EXPECT_EQ(synced, (std::vector<std::string>{"CLOSED.CDX", "CLOSED.DBF", "OPENED.CDX", "OPENED.DBF"}));
        EXPECT_TRUE(table::syncWritten());
        EXPECT_EQ(power.synced().size(), synced.size());
        power.cut();
    }
    EXPECT_EQ(records("OPENED"), written);
    EXPECT_EQ(records("CLOSED"), (std::vector<std::string>{"A00001 primo", "B00002"}));
    EXPECT_EQ(records("UNTOUCHED"), before);
}
