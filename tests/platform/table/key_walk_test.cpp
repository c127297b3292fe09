// The records of one key, wherever the file holds them.
#include "platform/table/key_walk.hpp"

#include "table_fixture.hpp"

namespace {

class KeyWalkTest : public TableTest {
protected:
    // Rows of documents A and B as two workstations leave them, A's third row
    // added last; tag CODE (1) on CODE, tag NAME (2) on NAME.
    table::WorkArea& rows() {
        table::WorkArea& w = sample({{"A1", "e"}, {"B1", "d"}, {"A2", "c"}, {"B2", "b"}, {"A3", "a"}});
        EXPECT_TRUE(w.createTag("NAME", "NAME"));
        return w;
    }
    static std::vector<std::string> codes(table::WorkArea& w, int order, const std::string& key) {
        std::vector<std::string> out;
        table::eachOfKey(w, order, base::Value(key), [&out](table::WorkArea& a) {
            out.push_back(base::Trim(a.fieldGet("CODE").text()));
            return true;
        });
        return out;
    }
};

TEST_F(KeyWalkTest, WalksTheKeyInItsOrderAndLeavesTheCallersOrdersAndScopesAlone) {
    table::WorkArea& w = rows();
    // The caller's own scope on tag 1, then its controlling order tag 2 with another.
    ASSERT_TRUE(w.setOrder(1));
    w.setScope(base::Value("B"), base::Value("B"));
    ASSERT_TRUE(w.setOrder(2));
    w.setScope(base::Value("b"), base::Value("d"));
    EXPECT_EQ(codes(w, 1, "A"), (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(codes(w, 1, "B2"), (std::vector<std::string>{"B2"}));
    EXPECT_TRUE(codes(w, 1, "C").empty());
    EXPECT_EQ(w.order(), 2);
    EXPECT_EQ(w.scopeTop()->text(), "b");
    EXPECT_EQ(w.scopeBottom()->text(), "d");
    ASSERT_TRUE(w.setOrder(1));
    EXPECT_EQ(w.scopeTop()->text(), "B");

    // A record marked deleted is passed over when deleted records are hidden;
    // the visit may stop the walk, which stays on the record it stopped at.
    w.setScope(std::nullopt, std::nullopt);
    ASSERT_TRUE(w.seek(base::Value("A2")));
    w.deleteRecord();
    base::setDeletedHidden(true);
    EXPECT_EQ(codes(w, 1, "A"), (std::vector<std::string>{"A1", "A3"}));
    const long visited = table::eachOfKey(w, 1, base::Value("A"), [](table::WorkArea&) { return false; });
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "A1");
}

TEST_F(KeyWalkTest, RecordNumbersComeInKeyOrderAndTheRecordStaysWhereItWas) {
    table::WorkArea& w = rows();
    w.setOrder(0);
    w.goTo(4);
    EXPECT_EQ(table::recordsOfKey(w, 2, base::Value("")), (std::vector<std::uint32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(table::recordsOfKey(w, 1, base::Value("A")), (std::vector<std::uint32_t>{1, 3, 5}));
    EXPECT_EQ(w.recNo(), 4u);
    EXPECT_EQ(w.order(), 0);
    // No such order: nothing, and nothing moved.
    EXPECT_TRUE(table::recordsOfKey(w, 3, base::Value("A")).empty());
    EXPECT_EQ(table::eachOfKey(w, 0, base::Value("A"), [](table::WorkArea&) { return true; }), 0);
    EXPECT_EQ(w.recNo(), 4u);
}

} // namespace
