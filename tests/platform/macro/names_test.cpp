#include <gtest/gtest.h>

#include "memory_tables.hpp"
#include "platform/base/error.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/variables.hpp"
#include "platform/macro/variable_in_place.hpp"
#include "platform/macro/variable_name.hpp"

using base::Value;
using macro::testing::MemoryRecord;
using macro::testing::MemoryTables;

namespace {

TEST(Variables, PublicsCompareWithoutLetterCase) {
    macro::setPublic("sys_utnr", "001");
    EXPECT_EQ(macro::evaluate("SYS_UTNR").text(), "001");
    EXPECT_EQ(macro::evaluate("m->Sys_Utnr").text(), "001");
    EXPECT_EQ(macro::evaluate("MEMVAR->sys_utnr").text(), "001");
    EXPECT_TRUE(macro::variableExists("Sys_UtNr"));
    EXPECT_FALSE(macro::variableExists("sys_nobody_q"));
    macro::setPublic("SYS_UTNR", "002");
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "002");
    // Letters above 127 pair as base::Upper pairs them (0x85 lower, 0xB7 upper).
    macro::setPublic("qt\x85_q", 1);
    ASSERT_NE(macro::findVariable("QT\xB7_Q"), nullptr);
    EXPECT_EQ(macro::findVariable("qt\xB7_q")->number(), 1);
    EXPECT_EQ(macro::findVariable("qt\x85_"), nullptr);
    *macro::visibleVariable("Qt\x85_Q") = 2;  // written in place, no second name
    EXPECT_EQ(macro::findPublic("QT\xB7_Q")->number(), 2);
}

TEST(Variables, PrivatesHidePublicsForTheExtentOfTheScope) {
    macro::setPublic("fbflg_q", "public");
    EXPECT_EQ(macro::evaluate("fbflg_q").text(), "public");  // a name seen before is hidden all the same
    {
        macro::PrivateScope outer;
        outer.declare("FBFLG_Q", "outer");
        EXPECT_EQ(macro::evaluate("fbflg_q").text(), "outer");
        {
            macro::PrivateScope inner;
            inner.declare("fbflg_q", "inner");
            inner.declare("only_inner_q", 1);
            EXPECT_EQ(macro::evaluate("fbflg_q").text(), "inner");
            EXPECT_EQ(macro::findPublic("fbflg_q")->text(), "public");
        }
        EXPECT_EQ(macro::evaluate("fbflg_q").text(), "outer");
        EXPECT_FALSE(macro::variableExists("only_inner_q"));
        outer.declare("fbflg_q", "again");  // same scope: replaced
        EXPECT_EQ(macro::evaluate("fbflg_q").text(), "again");
    }
    EXPECT_EQ(macro::evaluate("fbflg_q").text(), "public");
}

TEST(Variables, AFoldedNameFollowsTheVisibleVariable) {
    // Made before any variable of the name exists: it finds the ones made later.
    const macro::VariableName name("Vnflg_\x85_q");
    EXPECT_EQ(macro::findVariable(name), nullptr);
    macro::setPublic("VNFLG_\xB7_Q", 1);
    ASSERT_NE(macro::findVariable(name), nullptr);
    EXPECT_EQ(macro::findVariable(name)->number(), 1);
    {
        macro::PrivateScope scope;
        scope.declare("vnflg_\x85_q", 2);
        EXPECT_EQ(macro::findVariable(name)->number(), 2);
        macro::assignVariable(name, 3);
        EXPECT_EQ(macro::findVariable("VNFLG_\xB7_Q")->number(), 3);
    }
    EXPECT_EQ(macro::findVariable(name)->number(), 1);
    macro::setPublic(name, 4);
    EXPECT_EQ(macro::findPublic("vnflg_\x85_q")->number(), 4);
    // A new name assigned in a call is the call's private.
    const macro::VariableName fresh("vnnew_q");
    {
        macro::PrivateScope scope;
        macro::assignVariable(fresh, 5);
        EXPECT_EQ(macro::findVariable("VNNEW_Q")->number(), 5);
    }
    EXPECT_EQ(macro::findVariable(fresh), nullptr);
    EXPECT_FALSE(macro::variableExists("vnnew_q"));
}

TEST(Variables, AssignmentReachesTheVisibleVariableOrCreatesOne) {
    macro::setPublic("sfflg_q", 1);
    {
        macro::PrivateScope scope;
        scope.declare("sfflg_q", 2);
        EXPECT_EQ(macro::evaluate("sfflg_q := sfflg_q + 10").number(), 12);
        EXPECT_EQ(macro::evaluate("new_in_call_q := 'x'").text(), "x");
        EXPECT_EQ(macro::evaluate("M->new_in_call_q").text(), "x");
    }
    EXPECT_EQ(macro::findPublic("sfflg_q")->number(), 1);
    EXPECT_FALSE(macro::variableExists("new_in_call_q"));
    macro::evaluate("a_q := b_q := 3");  // no scope open: publics, right to left
    EXPECT_EQ(macro::findPublic("a_q")->number(), 3);
    EXPECT_EQ(macro::findPublic("b_q")->number(), 3);
}

class Fields : public ::testing::Test {
protected:
    Fields() {
        tables.add("Q_RIFATT", MemoryRecord{{"COD_ART", "ART1  "}, {"STATUS", "A"}, {"COD_IVA", "10"}, {"QUANTIT", 3}});
        tables.add("Q_TABE01", MemoryRecord{{"NDECIM", 4}});
    }
    MemoryTables tables;
};

TEST_F(Fields, AliasedAndUnaliasedNamesReachTheWorkAreas) {
    const char* picture = "Padl(\"@K! 999999999.9999\",14+ Q_TABE01->NDECIM)";
    EXPECT_EQ(macro::evaluate(picture).text(), "@K! 999999999.9999");
    macro::evaluate("q_tabe01->ndecim := 2");
    EXPECT_EQ(macro::evaluate(picture).text(), "@K! 999999999.99");

    EXPECT_EQ(macro::evaluate("COD_ART").text(), "ART1  ");
    EXPECT_EQ(macro::evaluate("FIELD->cod_art").text(), "ART1  ");
    EXPECT_EQ(macro::evaluate("Q_RIFATT->QUANTIT * 2").number(), 6);
    tables.select("Q_TABE01");
    EXPECT_THROW(macro::evaluate("FIELD->COD_ART"), base::RuntimeError);
    EXPECT_EQ(macro::evaluate("NDECIM").number(), 2);
}

TEST_F(Fields, FiltersOfTheSystemEvaluate) {
    macro::setPublic("cod_iva1", "05");
    macro::setPublic("cod_iva2", "20");
    macro::Expression iva = macro::compile("m->cod_iva1 <= cod_iva .and. m->cod_iva2 >= cod_iva").expression();
    EXPECT_TRUE(iva.eval().logical());
    macro::setPublic("cod_iva2", "09");
    EXPECT_FALSE(iva.eval().logical());

    macro::setPublic("cod_art", "ART1  ");
    macro::Expression art = macro::compile("COD_ART == m->cod_art .AND. status <> \"E\"").expression();
    EXPECT_TRUE(art.eval().logical());
    EXPECT_TRUE(macro::evaluate("\"RT1\" $ UPPER(cod_art)").logical());
    macro::evaluate("FIELD->STATUS := 'E'");
    EXPECT_FALSE(art.eval().logical());
}

TEST_F(Fields, AFieldWinsOverAVariableUnlessMIsWritten) {
    macro::PrivateScope scope;
    scope.declare("cod_art", "from variable");
    EXPECT_EQ(macro::evaluate("cod_art").text(), "ART1  ");
    EXPECT_EQ(macro::evaluate("m->cod_art").text(), "from variable");
    macro::evaluate("cod_art := 'ART2  '");  // the field, not the variable
    EXPECT_EQ(macro::evaluate("FIELD->COD_ART").text(), "ART2  ");
    EXPECT_EQ(macro::evaluate("m->cod_art").text(), "from variable");
}

TEST_F(Fields, WritesAndMissingFieldsReportThroughTheRuntimeError) {
    try {
        macro::evaluate("FIELD->QUANTIT := 'x'");
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Tipo errato");
    }
    try {
        macro::evaluate("Q_TABE01->NOPE");
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Campo non esistente");
        EXPECT_EQ(e.operation(), "Q_TABE01->NOPE");
    }
}

} // namespace
