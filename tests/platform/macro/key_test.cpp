/*
 * Checks expressions compiled for a record layout, as used for index keys and filters. The record
 * given to compile supplies the field names, which are turned into positions; the record given to
 * eval supplies the values, read by those positions. A name that is neither a field nor an
 * existing variable is refused at compile time. The tests cover key building, the binding itself,
 * refused names, and filters that join fields with variables.
 */
#include <gtest/gtest.h>

#include "memory_tables.hpp"
#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/variables.hpp"

using base::Value;
using macro::testing::MemoryRecord;
using macro::testing::sameValue;

namespace {

// The order of the fields matters: a later test changes ANNOFAT and ITEM through indexes 0 and 2.
// COD_ART is padded to 10 characters and DATA is an empty date, so the keys show how blanks are
// carried along.
MemoryRecord invoiceRow() {
    return MemoryRecord{
        {"ANNOFAT", "2024"}, {"NUM_FAT", "000123"}, {"ITEM", 7}, {"COD_ART", "ART1      "},
        {"TIPO", "C"}, {"CODICE", "000001"}, {"DAT_FAT", base::Date::fromYmd(2024, 3, 5)},
        {"DATA", base::Date()}, {"DAT_SCO", base::Date::fromYmd(2023, 12, 31)}, {"COD", "S17"},
        {"STAG", "S17"}, {"SGL_ORDEXT", "ABCDE0123456789012345XYZ"}, {"ID_MYSQL", 4711}, {"STATUS", "A"},
    };
}

struct KeyCase {
    const char* key;
    Value expected;
};

// The key expressions of the data-file dictionary, in every form they take.
TEST(KeyExpression, BuildsTheKeysOfTheDictionary) {
    MemoryRecord row = invoiceRow();
    // Worked cases: DTOS of the empty date gives 8 blanks, which keeps the key's width.
    // SUBSTR(SGL_ORDEXT,6,15) takes 15 characters from the sixth on; with length -1 it adds
    // nothing. COD_ART - TIPO + COD moves the 6 trailing blanks of COD_ART behind the "C", giving
    // "ART1C", 6 blanks and "S17".
    const KeyCase cases[] = {
        {"ANNOFAT+NUM_FAT+STR(ITEM,3,0)", "2024000123  7"},
        {"TIPO + CODICE", "C000001"},
        {"TIPO+CODICE", "C000001"},
        {"CODICE + DTOS(DAT_FAT) + STR(ITEM,1,0)", "000001202403057"},
        {"DTOS(DATA)+NUM_FAT", "        000123"},
        {"DAT_SCO", base::Date::fromYmd(2023, 12, 31)},
        {"STAG+SUBSTR(SGL_ORDEXT,6,15)", "S17012345678901234"},
        {"STAG+SUBSTR(SGL_ORDEXT,6,-1)+SUBSTR(COD,2)", "S1717"},
        {"RIGHT(COD,2)+LEFT(COD,1)", "17S"},
        {"STR(ID_MYSQL,11,0)", "       4711"},
        {"COD_ART", "ART1      "},
        {"COD_ART - TIPO + COD", "ART1C      S17"},
        {"ITEM + 1", 8},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        macro::CompileResult r = macro::compile(c.key, row);
        ASSERT_TRUE(r) << r.error().describe();
        EXPECT_TRUE(sameValue(r.expression().eval(row), c.expected));
        // Written in place after what the buffer holds already; other types
        // leave it alone.
        std::string out = "#";
        // The return value tells whether the result was text. The date DAT_SCO and the number ITEM
        // + 1 return false and leave the "#" as it was.
        EXPECT_EQ(r.expression().appendText(row, out), c.expected.isText());
        EXPECT_EQ(out, c.expected.isText() ? "#" + c.expected.text() : "#");
    }
    // 12 does not fit in one place, so STR gives "*" and the key becomes "*C" without an error.
    row["ITEM"] = 12;
    EXPECT_EQ(macro::compile("STR(ITEM,1,0)+TIPO", row).expression().eval(row).text(), "*C");
}

// Names bind to positions once: evaluation reads by position only.
TEST(KeyExpression, BindsNamesToPositionsAtCompileTime) {
    // Field names match in any letter case, as "annofat" and "Num_Fat" show.
    MemoryRecord layout = invoiceRow();
    macro::Expression key = macro::compile("annofat+Num_Fat+STR(ITEM,3,0)", layout).expression();
    MemoryRecord other = invoiceRow();
    // With every field renamed, a lookup by name during evaluation could not succeed; the right
    // key can come only from the stored positions.
    for (auto& f : other.fields) f.first = "RENAMED";
    other.fields[0].second = "2025";
    other.fields[2].second = 42;
    // "2025" from position 0, the unchanged "000123", then 42 padded to 3 places.
    EXPECT_EQ(key.eval(other).text(), "2025000123 42");
    try {
        // An expression bound to fields needs a record; evaluated without one it raises an error
        // and does not treat the fields as blank.
        key.eval();
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Record non disponibile");
    }
}

// With a layout, an unknown name is an error at once and not at evaluation. The position is that
// of the name: "ANNOFAT+" has 8 characters, so NOPE starts at 9.
TEST(KeyExpression, UnknownNamesAreCompileErrors) {
    MemoryRecord row = invoiceRow();
    macro::CompileResult r = macro::compile("ANNOFAT+NOPE", row);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Campo non esistente");
    EXPECT_EQ(r.error().name, "NOPE");
    EXPECT_EQ(r.error().position, 9);
    EXPECT_EQ(macro::compile("FIELD->NOPE", row).error().name, "NOPE");
    EXPECT_EQ(macro::compile("ANNOFAT := '2025'", row).error().message, "Assegnazione non valida");

    // A text field joined to a number is a run-time type error.
    macro::Expression bad = macro::compile("ANNOFAT+ITEM", row).expression();
    EXPECT_THROW(bad.eval(row), base::RuntimeError);
}

// Filters compiled for a layout: fields by position, m-> and existing variables by name.
TEST(KeyExpression, FiltersMixFieldsAndVariables) {
    MemoryRecord row = invoiceRow();
    // The variable has the same name as a field. In the filter the bare COD_ART means the field
    // and m->cod_art the variable.
    macro::setPublic("cod_art", "ART1      ");
    macro::CompileResult r = macro::compile("COD_ART == m->cod_art .AND. status <> \"E\"", row);
    ASSERT_TRUE(r) << r.error().describe();
    EXPECT_TRUE(r.expression().eval(row).logical());
    // The same compiled filter would now see "E", making the second condition false while the
    // first still holds.
    row["STATUS"] = "E";
    EXPECT_FALSE(r.expression().eval(row).logical());

    // The variable must be declared before compiling, since a name found neither in the layout nor
    // among the variables is refused. ITEM is 7, above the limit of 5.
    macro::PrivateScope scope;
    scope.declare("nLimitQ", 5);
    macro::CompileResult v = macro::compile("ITEM > nLimitQ", row);
    ASSERT_TRUE(v) << v.error().describe();
    EXPECT_TRUE(v.expression().eval(row).logical());
}

} // namespace
