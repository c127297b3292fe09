// The table editor's record filter: texts built by the configurator and typed
// by hand, as a table of cases over one table, each checked by the records it
// shows; errors; and a filter that tries to run a program.
#include "dbf_edit_fixture.hpp"
#include "platform/macro/functions.hpp"

namespace {

using admin::FilterCondition;

class DbfEditFilterTest : public DbfEditTest {
protected:
    void SetUp() override {
        DbfEditTest::SetUp();
        base::setDeletedHidden(false);
        ASSERT_EQ(table::use("PROVA"), table::OpenResult::Ok);
        w = table::current();
        w->setOrder(1);
    }
    table::WorkArea* w = nullptr;
};

TEST_F(DbfEditFilterTest, ConfiguratorConditionsSelectTheirRecords) {
    struct Case {
        std::vector<FilterCondition> rows;
        const char* text;  // nullptr: not checked
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases{
        // A text field compared over the length of the value: a prefix.
        {{{"CODICE", "UGUALE A     ", "AB"}}, "CODICE =  \"AB\"", {"AB1", "AB2"}},
        {{{"CODICE", "UGUALE A     ", ""}}, nullptr, {"AB1", "AB2", "B07", "C10", "X9"}},
        {{{"CODICE", "DIVERSO DA   ", "AB"}}, nullptr, {"B07", "C10", "X9"}},
        {{{"QTA", "MAGG/UGUALE A", "100"}}, "QTA >= 100", {"AB1", "AB2"}},
        {{{"QTA", "MINORE DI    ", "99.5"}}, nullptr, {"C10", "X9"}},
        {{{"DATA", "MAGGIORE DI  ", "31-12-2025"}}, "DATA >  CtoD(\"31-12-2025\")", {"AB1", "AB2", "C10"}},
        {{{"DATA", "UGUALE A     ", ""}}, nullptr, {"X9"}},
        // Contains ignores the case of the field's text.
        {{{"DESCR", "CONTIENE     ", "ROSSO"}}, "\"ROSSO\" $ Upper(Transform(DESCR,\"\"))", {"AB1", "AB2"}},
        {{{"DESCR", "NON CONTIENE ", "ROSSO"}}, nullptr, {"B07", "C10", "X9"}},
        // A double quote in the value: the value is quoted another way.
        {{{"DESCR", "CONTIENE     ", "\"NEVE\""}}, "'\"NEVE\"' $ Upper(Transform(DESCR,\"\"))", {"X9"}},
        {{{"CODICE", "UGUALE A     ", "AB"}, {"QTA", "MAGGIORE DI  ", "120"}},
         "CODICE =  \"AB\" .AND. QTA >  120", {"AB2"}},
        {{{"FLAG", "UGUALE A     ", ".T."}}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front().field + " " + c.rows.front().operation + " " + c.rows.front().value);
        const auto text = admin::filterText(c.rows, provaFields());
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->size(), 200u);
        if (c.text) {
            EXPECT_EQ(base::Trim(*text), c.text);
        }
        if (c.shown.empty()) {
            EXPECT_FALSE(admin::applyFilter(*w, *text));  // a logical field against a text
            continue;
        }
        ASSERT_TRUE(admin::applyFilter(*w, *text));
        EXPECT_EQ(codes(*w), c.shown);
    }
}

TEST_F(DbfEditFilterTest, TypedFiltersAndTheirErrors) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> shown;  // with ok
    };
    const std::vector<Case> cases{
        {"\"B\" $ CODICE", true, {"AB1", "AB2", "B07"}},
        {"At(\"O\", DESCR) > 0", true, {"AB1"}},
        {"Upper(DESCR) = \"ROSSO\"", true, {"AB1", "AB2"}},
        {"DATA >= CtoD(\"01-02-2026\") .AND. FLAG", true, {"AB2"}},
        {"Year(DATA) = 2025 .OR. Empty(DATA)", true, {"B07", "X9"}},
        {"", true, {"AB1", "AB2", "B07", "C10", "X9"}},
        // Good on the first records, a division by zero on the last: that
        // record is not shown, and nothing stops the browse.
        {"100 / QTA > 0", true, {"AB1", "AB2", "B07", "C10"}},
        {"NOPE = 1", false, {}},       // a name the table does not have
        {"QTA + 1", false, {}},        // not a logical
        {"QTA >= ", false, {}},        // a number left out
        {"CODICE = \"A", false, {}},   // an open text
        {"M->sys_utnr = \"000\"", false, {}},
        {"x := 1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(admin::applyFilter(*w, c.text), c.ok);
        if (c.ok) {
            EXPECT_EQ(codes(*w), c.shown);
        } else {
            EXPECT_EQ(codes(*w).size(), 5u) << "a failed filter is removed";
        }
    }
}

// A filter names no program: a call is refused when the text compiles, so
// the program never runs, however it is written.
TEST_F(DbfEditFilterTest, AFilterThatCallsAProgramIsRefused) {
    int calls = 0;
    macro::registerFunction("SPIA", [&calls](std::span<const base::Value>) -> base::Value {
        ++calls;
        return true;
    });
    for (const char* text : {"SPIA()", "CODICE = \"AB\" .OR. SPIA()", "IIF(.T., .T., SPIA())", "Eval({|| SPIA()})",
                             "&(\"SPIA()\")", "Config()"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(admin::applyFilter(*w, text));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(w->filterText().empty());
}

TEST_F(DbfEditFilterTest, ConditionsThatCannotBeWrittenSafely) {
    // A numeric value that is not a number, a field not in the table, a text
    // holding every quote character.
    EXPECT_FALSE(admin::filterCondition({"QTA", "UGUALE A     ", ""}, provaFields()));
    EXPECT_FALSE(admin::filterCondition({"QTA", "UGUALE A     ", "1) .OR. (1"}, provaFields()));
    EXPECT_FALSE(admin::filterCondition({"NOPE", "UGUALE A     ", "1"}, provaFields()));
    EXPECT_FALSE(admin::filterCondition({"DESCR", "CONTIENE     ", "\"'[]"}, provaFields()));
    // Three conditions on a field of 10 letters make 203 characters: cut, and refused.
    const std::vector<table::FieldDef> wide{{"DESCRIZION", 'C', 20, 0}};
    const FilterCondition longOne{"DESCRIZION", "NON CONTIENE ", std::string(20, 'A')};
    const auto text = admin::filterText({longOne, longOne, longOne}, wide);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 200u);
    ASSERT_TRUE(table::create("LARGA", wide));
    ASSERT_EQ(table::use("LARGA", table::OpenMode::Exclusive), table::OpenResult::Ok);
    ASSERT_TRUE(table::current()->appendBlank());
    EXPECT_FALSE(admin::applyFilter(*table::current(), *text));
    EXPECT_TRUE(admin::applyFilter(*table::current(), admin::filterText({longOne, longOne}, wide).value()));
}

} // namespace
