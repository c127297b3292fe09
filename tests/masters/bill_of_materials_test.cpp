#include "masters/bill_of_materials.hpp"

#include "masters/masters_fixture.hpp"

using BillTest = DictionaryTablesTest;

namespace {
DictionaryTablesTest::Row bom(const char* parent, const char* component, double consum, const char* kind) {
    return {{"COD_ART", parent}, {"COD_ART1", component}, {"CONSUM", consum}, {"COMPOSIT", kind}};
}
std::string code(const char* c) { return base::Padr(c, 20); }
} // namespace

TEST_F(BillTest, ConsumptionMultipliesDownCompositeRowsOnly) {
    // X is consumed 2 per S, S 3 per P through a composite row, and P takes 1 X
    // directly: 3 x 2 + 1.
    makeTable("Q_DIBASE", {bom("S", "X", 2, "E"), bom("P", "S", 3, "C"), bom("P", "X", 1, "E")});
    EXPECT_DOUBLE_EQ(masters::ricerca(code("P"), code("X")), 7);
    EXPECT_DOUBLE_EQ(masters::ricerca(code("S"), code("X")), 2);
    EXPECT_DOUBLE_EQ(masters::ricerca(code("X"), code("P")), 0);

    makeTable("Q_DIBASE", {bom("S", "X", 2, "E"), bom("P", "S", 3, "E"), bom("P", "X", 1, "E")});
    EXPECT_DOUBLE_EQ(masters::ricerca(code("P"), code("X")), 1);
    const auto rows = masters::billOf(code("P"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cod_art1, code("S"));  // component order
    EXPECT_EQ(rows[1].cod_art1, code("X"));
}

TEST_F(BillTest, ACycleInStoredBillsIsToldOnceAndNotFollowed) {
    // A holds B, B holds A, both as sub-assemblies; B also takes 5 of X.
    makeTable("Q_DIBASE", {bom("A", "B", 2, "C"), bom("B", "A", 1, "C"), bom("B", "X", 5, "E")});
    hl.answer(window::Answer::Ok);
    EXPECT_DOUBLE_EQ(masters::ricerca(code("A"), code("X")), 10);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Errore Distinta Base");
    EXPECT_NE(hl.messageBoxes()[0].text.find("L'Articolo " + code("A")), std::string::npos);
}
