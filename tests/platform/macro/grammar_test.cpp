/*
 * Exercises the macro language from text to value when no record layout is given. Compiling yields
 * either an expression or an error with a message, a position and a name; evaluating yields a
 * value or raises the run-time error. Tables of cases cover the accepted forms, the refused texts
 * and the failures that show up only at evaluation. Further tests cover the process-wide text
 * comparison mode, the limits on nesting and calls, and random texts. Without a layout, unknown
 * names and functions still compile and fail when they are reached.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "memory_tables.hpp"
#include "platform/base/error.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/variables.hpp"

using base::Value;
using macro::testing::sameValue;

namespace {

Value date(const char* yyyymmdd) { return base::Date::fromDtos(yyyymmdd); }

struct Case {
    const char* text;
    Value expected;
};

// Several cases fix choices that are easy to break. Unary minus binds tighter than power, so -2**2
// is 4; a remainder takes the sign of the left side, so -7%3 is -1. With "=" trailing blanks do
// not matter, with "==" they do. An unknown name or function in a branch that is not taken does no
// harm, since it is looked up only when evaluation gets there.
TEST(Grammar, EvaluatesEveryForm) {
    // Some results show the edges of the functions. SUBSTR with a zero or negative length gives an
    // empty text. STR fills the width with asterisks when the number does not fit, as 1234 in 3
    // places. Padl also shortens: its 18-character text is cut on the right to 14+2 = 16.
    // ROUND(2.675,2) must give 2.68 although the nearest double lies just below 2.675.
    const Case cases[] = {
        // literals
        {"42", 42}, {"3.25", 3.25}, {".5", 0.5}, {"7.", 7}, {"'abc'", "abc"}, {"\"a'b\"", "a'b"},
        {"[x\"y]", "x\"y"}, {".T.", true}, {".f.", false}, {".Y.", true}, {"NIL", Value()}, {"nil", Value()},
        // numbers
        {"1+2*3", 7}, {"(1+2)*3", 9}, {"2**10", 1024}, {"2^3", 8}, {"-2**2", 4}, {"7%3", 1}, {"-7%3", -1},
        {"10/4", 2.5}, {"- -3", 3}, {"+3", 3}, {"10-2-3", 5}, {"14+ 2", 16},
        // texts: "-" moves the left side's trailing blanks to the end
        {"'ab'+'cd'", "abcd"}, {"'ab  '-'cd'", "abcd  "}, {"'a '+'b '-'c'", "a bc "},
        // dates
        {"STOD('20240228')+1", date("20240229")}, {"1+STOD('20240228')", date("20240229")},
        {"STOD('20240301')-1", date("20240229")}, {"STOD('20240301')-STOD('20240201')", 29},
        // comparisons
        {"1<2", true}, {"'a'<'b'", true}, {"2>=2", true}, {"3<=2", false}, {"2>1", true}, {"1=1", true},
        {"1!=2", true}, {"1<>1", false}, {"1#2", true}, {"'AB'$'XABY'", true}, {"'abc'=='abc  '", false},
        {"'abc'='abc  '", true}, {"NIL==NIL", true}, {"STOD('20240101')<STOD('20240102')", true},
        // logic; .NOT. binds looser than the comparisons
        {".T. .AND. .F.", false}, {".T. .or. .F.", true}, {".NOT. .F.", true}, {"!.T.", false}, {"!1=2", true},
        {"1<2 .AND. 2<3 .OR. .F.", true}, {".F. .AND. UNDEFINED_NAME_Q", false}, {".T. .OR. NO_SUCH_FN()", true},
        // conditionals evaluate one branch only
        {"IIF(1<2,'y','n')", "y"}, {"IF(.F.,1,2)", 2}, {"iif(.T., 1, NO_SUCH_FN())", 1},
        // parentheses with several expressions give the last
        {"(1, 2)", 2},
        // functions
        {"LEN('abc')", 3}, {"CHR(27)+'E'", "\x1b" "E"}, {"SUBSTR('ABCDEF',2,3)", "BCD"},
        {"SUBSTR('ABCDEFGHIJ',6)", "FGHIJ"},
        {"SUBSTR('ABCDEF',2,0)+SUBSTR('ABCDEF',2,-3)+SUBSTR('ABC',2,-1+0)", ""}, {"RIGHT('S17',2)+LEFT('S17',1)", "17S"},
        {"Padl(\"@K! 999999999.9999\",14+ 2)", "@K! 999999999.99"}, {"STR(7,3,0)", "  7"},
        {"STR(1234,3,0)", "***"}, {"STR(3.14159,6,2)", "  3.14"}, {"STR(-2,4)", "  -2"}, {"STRZERO(5,3)", "005"},
        {"ALLTRIM('  x ')", "x"}, {"VALTYPE({})", "A"}, {"EMPTY('  ')", true}, {"AT('C','ABC')", 3},
        {"VAL('12.5abc')", 12.5}, {"ROUND(2.675,2)", 2.68}, {"DTOS(STOD('20241231'))", "20241231"},
        {"EVAL({|a,b| a*b}, 6, 7)", 42}, {"TRANSFORM(1234.5, '@E 999,999.99')", "  1.234,50"},
        {"'WORD' $ TRANSFORM('a word here', '@!')", true}, {"DTOC(CTOD('05-03-2024'))", "05-03-2024"}, {"MAX(3, 9)", 9}, {"ASC('A')", 65}, {"PADR('ab', 4, '.')", "ab.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        macro::CompileResult r = macro::compile(c.text);
        // Stops the whole test at the first text that does not compile, because the next lines
        // need the expression; the trace above tells which case it was.
        ASSERT_TRUE(r) << r.error().describe();
        EXPECT_TRUE(sameValue(r.expression().eval(), c.expected));
        // The expression keeps its source exactly as given, blanks and letter case included.
        EXPECT_EQ(r.expression().text(), c.text);
    }
}

// Commas separate positions, and a position with nothing in it becomes NIL, also after the last
// comma: the five commas of the fourth case give six elements. Braces holding nothing or just
// blanks are the exception and give an empty list, not one NIL.
TEST(Grammar, ListsKeepEmptyPositions) {
    const Case cases[] = {
        {"{}", base::Array{}},
        {"{ }", base::Array{}},
        {"{'CODICE' ,,'NUM_BOL'}", base::Array{"CODICE", Value(), "NUM_BOL"}},
        {"{,,,,\"@S 999999999999999.99\",}", base::Array{Value(), Value(), Value(), Value(), "@S 999999999999999.99", Value()}},
        {"{10, 5,  1,  0,  1}", base::Array{10, 5, 1, 0, 1}},
        {"{'a', {1, 2}}", base::Array{"a", base::Array{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(sameValue(macro::evaluate(c.text), c.expected));
    }
}

// In prefix mode "=" holds when the left text starts with the right one, so swapping the sides
// changes the answer. "==" compares whole texts even in this mode.
TEST(Grammar, TextEqualityFollowsTheProcessMode) {
    // The mode belongs to the process and would change comparisons in other tests, so it is put
    // back at the end. The checks are EXPECTs, which let a failed comparison still reach that
    // line.
    const base::TextEquality saved = base::textEquality();
    base::setTextEquality(base::TextEquality::Prefix);
    EXPECT_TRUE(macro::evaluate("'abcdef' = 'abc'").logical());
    EXPECT_FALSE(macro::evaluate("'abc' = 'abcdef'").logical());
    EXPECT_TRUE(macro::evaluate("'abc' != 'abx'").logical());
    EXPECT_FALSE(macro::evaluate("'abcdef' == 'abc'").logical());
    base::setTextEquality(base::TextEquality::WholeText);
    EXPECT_FALSE(macro::evaluate("'abcdef' = 'abc'").logical());
    base::setTextEquality(saved);
}

struct ErrorCase {
    const char* text;
    const char* message;
    // Counted from 1. For something absent at the end it is one past the text: "1 +" has 3
    // characters and reports 4. An unclosed bracket is reported where it was opened, as 7 in
    // "SUBSTR('abc', 1".
    int position;
    // The piece of source at fault, spelled as written, or empty when the text ended too soon.
    const char* name;
};

// IIF has its argument count checked here, at compile time, while SPACE() without an argument
// compiles and fails at evaluation. Block parameters are compared without regard to case, so "a"
// and "A" count as repeated.
TEST(Grammar, CompileErrorsSayWhatAndWhere) {
    const ErrorCase cases[] = {
        {"(1+2", "Parentesi non chiusa", 1, "("},
        {"1+2)", "Parentesi chiusa in eccesso", 4, ")"},
        {"SUBSTR('abc', 1", "Parentesi non chiusa", 7, "("},
        {"{1, 2", "Parentesi graffa non chiusa", 1, "{"},
        {"{|| 1", "Parentesi graffa non chiusa", 1, "{"},
        {"'abc", "Stringa non terminata", 1, "'"},
        {"1 +", "Operando mancante", 4, ""},
        {"", "Espressione vuota", 1, ""},
        {"   ", "Espressione vuota", 4, ""},
        {"1 2", "Errore di sintassi", 3, "2"},
        {"1 'x'", "Errore di sintassi", 3, "'x'"},
        {"1 @ 2", "Carattere non valido", 3, "@"},
        {".X. + 1", "Carattere non valido", 1, "."},
        {"3 := 4", "Assegnazione non valida", 1, "3"},
        {"IIF(.T., 1)", "Numero di argomenti errato", 1, "IIF"},
        {"A->", "Nome di campo atteso", 4, ""},
        {"{|a, A| a}", "Parametro ripetuto", 6, "A"},
        {"{|1| 1}", "Parametro non valido", 3, "1"},
        {"()", "Operando mancante", 2, ")"},
        {"1 +* 2", "Errore di sintassi", 4, "*"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        macro::CompileResult r = macro::compile(c.text);
        ASSERT_FALSE(r);
        const macro::CompileError& e = r.error();
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.position, c.position);
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.text, c.text);
    }
}

// Length alone is not what gets refused: 1000 multiplications are too complex, while 5000
// additions or 5000 list items compile.
TEST(Grammar, DeepTextsAreRefusedAndLongFlatOnesCompile) {
    const std::string nested = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(macro::compile(nested).error().message, "Espressione troppo complessa");
    std::string product = "1";
    for (int i = 0; i < 1000; ++i) product += "*1";
    EXPECT_EQ(macro::compile(product).error().message, "Espressione troppo complessa");
    // The limit has to act while the text is being parsed; a parser that went one call deeper for
    // each sign without one could exhaust the stack.
    EXPECT_EQ(macro::compile(std::string(100000, '-') + "1").error().message, "Espressione troppo complessa");

    std::string sum = "1";
    for (int i = 0; i < 5000; ++i) sum += "+1";
    EXPECT_EQ(macro::evaluate(sum).number(), 5001);
    std::string list = "{";
    for (int i = 0; i < 5000; ++i) list += "1,";
    // The 5000 items each end in a comma, so an empty last position follows and the size is 5001.
    EXPECT_EQ(macro::evaluate(list + "}").array().size(), 5001u);
}

struct RuntimeCase {
    const char* text;
    const char* description;
    // What failed: the operator, the function or the name. Names keep the case of the source, "!"
    // is reported as .NOT., and an ordering comparison as "confronto".
    const char* operation;
};

// Each text has to compile first, so the failure is known to come from evaluation.
TEST(Grammar, EvaluationErrorsRaiseTheRuntimeError) {
    // Oversized arguments must raise the same error type as the rest, not fail in some other way:
    // SPACE(10**12) and a date moved by 10**300 days are refused as invalid arguments. An unknown
    // alias is named together with its field, while FIELD-> and m-> report the bare name.
    const RuntimeCase cases[] = {
        {"1 + 'a'", "Tipo errato", "+"},
        {"'a' - 1", "Tipo errato", "-"},
        {"'a' * 2", "Tipo errato", "*"},
        {"-'a'", "Tipo errato", "-"},
        {"1/0", "Divisione per zero", "/"},
        {"5%0", "Divisione per zero", "%"},
        {"No_Such_Fn(1)", "Funzione non definita", "No_Such_Fn"},
        {"UNKNOWN_VAR_Q + 1", "Variabile non definita", "UNKNOWN_VAR_Q"},
        {"m->UNKNOWN_VAR_Q", "Variabile non definita", "UNKNOWN_VAR_Q"},
        {"IIF(1, 2, 3)", "Tipo errato", "IIF"},
        {".T. .AND. 1", "Tipo errato", ".AND."},
        {"!'x'", "Tipo errato", ".NOT."},
        {"1 < 'a'", "Tipo errato", "confronto"},
        {"1 $ 'a'", "Tipo errato", "$"},
        {"STR('x',3,0)", "Tipo errato", "STR"},
        {"SUBSTR(1,2)", "Tipo errato", "SUBSTR"},
        {"DTOS('20240101')", "Tipo errato", "DTOS"},
        {"SPACE(10**12)", "Argomento non valido", "SPACE"},
        {"SPACE()", "Tipo errato", "SPACE"},
        {"STOD('20240101') + 10**300", "Argomento non valido", "+"},
        {"NOALIAS->FLD", "Campo non esistente", "NOALIAS->FLD"},
        {"FIELD->FLD", "Campo non esistente", "FLD"},
    };
    for (const RuntimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        macro::CompileResult r = macro::compile(c.text);
        ASSERT_TRUE(r) << r.error().describe();
        try {
            r.expression().eval();
            // Reached only when eval returned normally, so a missing error counts as a failure
            // too.
            ADD_FAILURE() << "no error";
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.description(), c.description);
            EXPECT_EQ(e.operation(), c.operation);
        }
    }
}

TEST(Grammar, ABlockCallingItselfEndsInAnError) {
    // The block is built before the variable exists and looks the name up each time it runs, so it
    // finds itself. A limit on call levels ends the recursion with an error that can be caught.
    macro::setPublic("b_self_q", macro::evaluate("{|| EVAL(b_self_q)}"));
    try {
        macro::evaluate("EVAL(b_self_q)");
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Troppi livelli di chiamata");
    }
}

// Whatever the text, compiling returns a result and evaluating raises at most the
// system's run-time error.
TEST(Grammar, AnyTextCompilesOrFailsCleanly) {
    // The list mixes whole tokens with broken ones, such as a lone quote or a text that is never
    // closed, so joined pieces may run into each other and form new tokens.
    const std::string pieces[] = {"(", ")", "{", "}", "|", ",", "+", "-", "*", "/", "%", "**", "=", "==", "!=",
                                  "<", ">=", "$", ".AND.", ".OR.", "!", ".T.", "NIL", ":=", "->", "'a'", "\"b",
                                  "[c]", "1", "2.5", "X", "M", "FIELD", "IIF", "STR", "SUBSTR", "EVAL", "{||",
                                  " ", "'", "@", ".", "DTOS", "LEFT", "0"};
    // A fixed seed makes the run repeatable with the same standard library, so a failing text
    // comes up again.
    std::mt19937 rng(20240601);
    // Both bounds are inclusive, hence the size minus one. Each text is made of 1 to 14 pieces.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), len(1, 14);
    int compiled = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (std::size_t n = len(rng); n > 0; --n) text += pieces[pick(rng)];
        macro::CompileResult r = macro::compile(text);
        if (!r) continue;
        ++compiled;
        try {
            Value v = r.expression().eval();
            // Evaluating a block literal just yields the block, so its body is run here too, with
            // no arguments. Any exception other than the run-time error gets past the catch and
            // fails the test.
            if (v.isBlock()) v.eval(std::span<const Value>());
        } catch (const base::RuntimeError&) {
        }
    }
    // Guards the test itself: if nearly all of the 20000 texts were refused, evaluation would
    // hardly be tried.
    EXPECT_GT(compiled, 100);
}

} // namespace
