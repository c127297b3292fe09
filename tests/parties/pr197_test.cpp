// The delivery destinations end to end: rows added in the browse of one
// customer take its type and code, only customers open, a supplier's code
// picked in the lookup opens the customer of the same code, and levels 2 and
// 3 only see the rows.
#include "parties/parties_fixture.hpp"
#include "platform/table/workspace.hpp"

using namespace event;
using base::Value;

namespace {

class Pr197Test : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        appendRows("Q_CLIENT", {party("C", "A1", "ROSSI"), party("C", "B2", "BIANCHI"), party("F", "A1", "FORN A1"),
                                party("F", "F9", "SOLO FORNITORE")});
        appendRows("Q_DESTIN", {{{"TIPO", "C"}, {"CODICE", "B2"}, {"COD_DEST", "S1"}, {"DESTINA", "Sede"}}});
    }
    void run() {
        EXPECT_TRUE(parties::pr197());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    std::vector<Row> rows() { return rowsOf("Q_DESTIN", {"TIPO", "CODICE", "COD_DEST", "DESTINA", "DESPROV"}); }
    // A new row through the browse's Ins: its code and name, saved with PgDn.
    void addRow(const std::string& dest, const std::string& name) {
        keys({K_CTRL_INS});
        type(dest);
        keys({K_ENTER});
        type(name);
        keys({K_PGDN});
    }
};

TEST_F(Pr197Test, RowsTakeTheCustomersTypeAndCodeAndOnlyCustomersOpen) {
    type("a1");
    keys({K_ENTER});
    addRow("d2", "Magazzino nord");
    addRow("D1", "");
    keys({K_ESC});                   // back to the code
    type("F9");                      // a supplier only: asked again, no message
    keys({K_ENTER});
    type("B2");
    keys({K_ENTER});
    addRow("S2", "Filiale");
    keys({K_ESC, K_ESC});
    run();
    const auto r = rows();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].at("TIPO").text(), "C");
    EXPECT_EQ(r[1].at("CODICE").text(), "A1      ");
    EXPECT_EQ(r[1].at("COD_DEST").text(), "D2      ");
    EXPECT_EQ(base::Trim(r[1].at("DESTINA").text()), "Magazzino nord");   // no upper-case picture
    EXPECT_EQ(r[2].at("COD_DEST").text(), "D1      ");
    EXPECT_EQ(base::Trim(r[2].at("DESTINA").text()), "");
    EXPECT_EQ(r[3].at("CODICE").text(), "B2      ");
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_FALSE(table::area("Q_DESTIN"));
}

TEST_F(Pr197Test, ASupplierPickedInTheLookupOpensTheCustomerOfTheSameCode) {
    type("A1");
    keys({K_F4, K_DOWN, K_DOWN, K_ENTER});   // from C A1 past C B2 to F A1, taken
    keys({K_ENTER});
    addRow("X1", "Presso fornitore");
    keys({K_ESC, K_ESC});
    run();
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].at("TIPO").text(), "C");   // the row is the customer's, in its scope
    EXPECT_EQ(r[1].at("CODICE").text(), "A1      ");
}

TEST_F(Pr197Test, LevelsAboveOneSeeTheRowsOnly) {
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        setPublic("sys_liv", level);
        type("B2");
        keys({K_ENTER, K_CTRL_INS, K_ESC, K_ESC});
        run();
        EXPECT_EQ(rows().size(), 1u);
    }
}

} // namespace
