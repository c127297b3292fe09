// Expressions over the work areas: key texts compiled by the expression
// compiler, filters that read fields of the current and of other open tables,
// and field assignment from an expression.
#include "platform/base/error.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/variables.hpp"
#include "table_fixture.hpp"

namespace {

using table::WorkArea;

class Expressions : public TableTest {
protected:
    // PRICES (CODE C6, QTY N8.2) opened exclusively in its own area.
    WorkArea& prices(const std::vector<std::pair<std::string, double>>& rows) {
        EXPECT_TRUE(table::create("PRICES", {{"CODE", 'C', 6, 0}, {"QTY", 'N', 8, 2}}));
        table::select(0);
        EXPECT_EQ(table::use("PRICES", table::OpenMode::Exclusive), table::OpenResult::Ok);
        WorkArea& p = *table::current();
        for (auto& [code, qty] : rows) {
            EXPECT_TRUE(p.appendBlank());
            p.fieldPut("CODE", code);
            p.fieldPut("QTY", qty);
        }
        EXPECT_TRUE(p.createTag("CODE", "CODE"));
        return p;
    }

    static std::vector<std::string> visibleCodes(WorkArea& w) {
        std::vector<std::string> out;
        for (w.goTop(); !w.eof(); w.skip()) out.push_back(base::Trim(w.fieldGet("CODE").text()));
        return out;
    }
};

TEST_F(Expressions, FilterReadsFieldsOfAnotherOpenTable) {
    WorkArea& s = sample({{"A", "x"}, {"B", "y"}, {"C", "x"}});
    WorkArea& p = prices({{"P", 5}});
    p.goTop();
    table::select("SAMPLE");
    // The filter sees unaliased names in SAMPLE, and PRICES->QTY where PRICES stands.
    s.setFilter(macro::evaluate("{|| FIELD->NAME = 'x' .AND. PRICES->QTY > 1 .AND. CODE <> 'C'}").block());
    EXPECT_EQ(visibleCodes(s), (std::vector<std::string>{"A"}));
    table::select("PRICES");
    p.fieldPut("QTY", 0.5);  // the other table's record decides for every record
    EXPECT_TRUE(visibleCodes(s).empty());
    EXPECT_EQ(table::currentArea(), p.number());  // the filter ran with its own area current
    // An alias that no area has is an error of the expression, not a hidden record.
    s.setFilter(macro::evaluate("{|| NOSUCH->QTY > 1}").block());
    EXPECT_THROW(s.goTop(), base::RuntimeError);
}

TEST_F(Expressions, AssignmentWritesTheFieldUnderTheTablesRules) {
    WorkArea& s = sample({{"A", "x"}});
    macro::evaluate("SAMPLE->NAME := 'changed'");
    macro::evaluate("FIELD->QTY := 12.5");
    EXPECT_EQ(base::Trim(s.fieldGet("NAME").text()), "changed");
    EXPECT_EQ(s.fieldGet("QTY").number(), 12.5);
    EXPECT_EQ(base::Trim(s.fieldGet("CODE").text()), "A");
    EXPECT_EQ(s.orderCount(), 1);
    EXPECT_TRUE(s.indexConsistent());
    // A name that is no field of the current area stays a memory variable.
    macro::PrivateScope scope;
    macro::evaluate("NOTAFIELD := 3");
    EXPECT_EQ(macro::evaluate("NOTAFIELD + QTY").number(), 15.5);
    table::closeAll();
    ASSERT_EQ(table::use("SAMPLE", table::OpenMode::Shared), table::OpenResult::Ok);
    EXPECT_THROW(macro::evaluate("FIELD->NAME := 'nolock'"), base::RuntimeError);  // shared, not locked
    ASSERT_TRUE(table::current()->rlock());
    macro::evaluate("FIELD->NAME := 'locked'");
    EXPECT_EQ(base::Trim(table::current()->fieldGet("NAME").text()), "locked");
}

TEST_F(Expressions, KeysAreCompiledByTheExpressionCompiler) {
    WorkArea& w = sample({{"B", "bb"}, {"A", "zz"}, {"C", "aa"}});
    ASSERT_TRUE(w.createTag("UP", "UPPER(NAME)+STR(QTY,8,2)+DTOS(DAY)"));
    EXPECT_EQ(visibleCodes(w), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(w.seek(base::Padr("BB", 10) + "    0.00"));
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "B");
    try {
        w.createTag("BAD", "NAME+");
        FAIL() << "a key text that does not compile was accepted";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Espressione chiave non valida");
    }
    EXPECT_THROW(w.createTag("BAD", "NAME+QTY"), base::RuntimeError);  // text + number
    EXPECT_EQ(w.orderCount(), 2);
}

} // namespace

// STR() of a number field and DTOS() of a date field are written straight from
// the stored bytes when they are plain; whatever else is stored must give the
// text the values themselves give.
TEST(KeyTexts, FromStoredBytesMatchTheValues) {
    table::Layout layout({{"NUM", 'N', 6, 0}, {"DAY", 'D', 8, 0}});
    table::KeyFunction key = table::compileKey("STR(NUM,3,0)+DTOS(DAY)", layout);
    const char* nums[] = {"   123", "     0", "    -0", "   -12", "  -123", "  1234", "999999", "      ",
                          "   1.5", "  12 3", " +12  ", "-     ", "000042"};
    const char* days[] = {"20240131", "20240228", "20240229", "20230229", "20241301", "20240100",
                          "00000115", "        ", "2024013 ", "19991231", "00010101", "21000229",
                          "20000229", "20240431", "20240430"};
    for (const char* n : nums) {
        for (const char* d : days) {
            std::string raw = std::string(" ") + n + d;
            table::RecordView r(layout, raw);
            std::string want = base::Str(base::Val(n), 3, 0) + base::Date::fromDtos(d).dtos();
            EXPECT_EQ(key(r).text(), want) << '[' << n << "] [" << d << ']';
        }
    }
}

// The rebuild's keys of sums of fields, DTOS() and STR() come from the stored
// bytes where they stand as written; whatever is stored, each key is the
// text the expression gives.
TEST(KeyTexts, RebuildKeysFromStoredBytesMatchTheExpression) {
    table::Layout layout({{"CODE", 'C', 4, 0}, {"NUM", 'N', 6, 0}, {"DAY", 'D', 8, 0}, {"AMT", 'N', 6, 2}});
    const char* nums[] = {"   123", "     0", "    -0", "   -12", "000042", "      ", "  12 3", " +12  ", "   1.5", "-     ",
                          "  -123", "  1234", "999999", "     7"};
    const char* days[] = {"20240131", "20240229", "20230229", "        ", "2024013 ", "00000115", "20241301"};
    const char* texts[] = {"CODE+STR(NUM,6)+DTOS(DAY)", " code + str( num , 6 , 0 ) + dtos( day ) ", "STR(NUM,6)+CODE",
                           "DTOS(DAY)+DTOS(DAY)", "STR(NUM,5)+CODE", "STR(AMT,6,2)+CODE", "UPPER(CODE)+DTOS(DAY)",
                           "CODE+STR(NUM,3,0)", "STR(NUM,1)+STR(NUM,4)", "STR(NUM,8)+CODE", "STR(NUM,03)+CODE"};
    for (const char* text : texts) {
        table::KeyFunction key = table::compileKey(text, layout);
        table::KeyAppender append = table::compileKeyAppender(text, layout);
        ASSERT_TRUE(append) << text;
        for (const char* n : nums) {
            for (const char* d : days) {
                std::string raw = std::string(" ") + "Ab c" + n + d + "  1.50";
                table::RecordView r(layout, raw);
                std::string got;
                ASSERT_TRUE(append(r, got)) << text;
                EXPECT_EQ(got, key(r).text()) << text << " [" << n << "] [" << d << ']';
            }
        }
    }
}
