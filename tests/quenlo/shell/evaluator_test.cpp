#include "shell/expressionevaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Row {
    const char* expression;
    double value;  // NaN: the result must be NaN
    const char* note;
};

void ExpectValue(const Row& row, double got)
{
    if (std::isnan(row.value))
        EXPECT_TRUE(std::isnan(got)) << '"' << row.expression << "\" gave " << got << " " << row.note;
    else
        EXPECT_DOUBLE_EQ(got, row.value) << '"' << row.expression << "\" " << row.note;
}

const double kNaN = std::nan("");

}  // namespace

TEST(ExpressionEvaluator, TableOfExpressions)
{
    const Row rows[] = {
        {"", 0.0, ""},
        {"   \t", 0.0, ""},
        {"1+2*3", 7, ""},
        {"(1+2)*3", 9, ""},
        {"2^-1", 0.5, ""},
        {"-(2)", -2, ""},
        {"1+2==3", 1.0, ""},
        {"2<1", 0.0, ""},
        {"1<2<3", 1.0, "(the rest is ignored)"},
        {"3!=3", 0.0, ""},
        // Mended: a division by exactly zero gives NaN (it kept the dividend: 6, 7 and 6).
        {"6/0", kNaN, "[mended: was 6]"},
        {"6/0+1", kNaN, "[mended: was 7]"},
        {"6/0*2", kNaN, "[mended: was 6]"},
        {"SQRT(16)", 4, ""},
        {"sqrt(16)", 4, ""},
        {"abs(-3)", 3, ""},
        {"sqrt(abs(-16))", 4, ""},
        {"sin(0)", 0, ""},
        {"A=2", 2, ""},
        {"3E+2", 5, ""},
        {"1e3", 1000, ""},
    };
    for (const Row& row : rows) {
        ExpressionEvaluator e;
        ExpectValue(row, e.Evaluate(row.expression));
    }
}

TEST(ExpressionEvaluator, KeptQuirks)
{
    const Row rows[] = {
        {"7%2", 7, "a character that starts no token ends the expression"},
        {"2(3)", 2, "a token no level uses ends it"},
        {"-2^2", 4, "the sign binds tighter than ^"},
        {"2^3^2", 64, "left-associative"},
        {"1 2", 1, "a number token runs over blanks"},
        {"2E", 2, ""},
        {"2*(3+4", 14, "a missing ) keeps the value inside"},
        {"2^(1+2)", 8, ""},
        {"10-2-3", 5, ""},
        {"8/2/2", 2, ""},
        {"+5", 5, ""},
        {"!3", kNaN, "a lone ! reads its right side and leaves the (missing) left value"},
        {"1!3", 1, ""},
        {"log10(1000)", 3, ""},
        {"floor(2.7)+ceil(2.2)", 5, ""},
        {"atan(1)*4", std::atan(1.0) * 4, ""},
        {"B=C=3", 3, ""},
        {"a+1", 1, "variables start at 0"},
        {"2>=2", 1, ""},
        {"2<=1", 0, ""},
        {"sqrt(16)+1", 5, "the text after the call is read"},
        {"cos(sin(0))", 1, ""},
        // Mended: each sign of a run counts, as -(-1) does (one sign only left the second where
        // an operand was expected: no value, or -1 and 1 with the receiving place at 0).
        {"--1", 1, "[mended: was NaN]"},
        {"---1", -1, "[mended: was NaN]"},
        {"----2", 2, "[mended: was NaN]"},
        {"-+-1", 1, "[mended: was NaN]"},
        {"+-1", -1, "[mended: was NaN]"},
        {"10--5", 15, "a binary minus, then a sign"},
        {"10---5", 5, "[mended: was NaN]"},
        {"--2^2", 4, "the signs bind tighter than ^"},
        {"-(-1)", 1, ""},
        {"2^--1", 2, "[mended: was NaN]"},
        {"2^-+-1", 2, "[mended: was NaN]"},
        {"--", kNaN, "signs without an operand"},
    };
    for (const Row& row : rows) {
        ExpressionEvaluator e;
        ExpectValue(row, e.Evaluate(row.expression));
    }
}

// Mended: an operand that yields no value is NaN (it used to be whatever the place held).
TEST(ExpressionEvaluator, MissingOperandIsNaN)
{
    const Row rows[] = {
        {"2*", kNaN, "[mended: uninitialised]"},
        {"2+", kNaN, "[mended: uninitialised]"},
        {"foo", kNaN, "unknown name"},
        {"foo+1", kNaN, ""},
        {"sqrt", kNaN, "function without arguments"},
        {"sqrt 4", kNaN, ""},
        {"sqrt(4", kNaN, "no matching )"},
        {"*3", kNaN, "operator where an operand is expected"},
        {"1<", 0.0, "comparison with NaN is false"},
        {"1!=", 1.0, "... except !="},
    };
    for (const Row& row : rows) {
        ExpressionEvaluator e;
        ExpectValue(row, e.Evaluate(row.expression));
    }
}

// Mended: these used to loop forever (the failing character left the operator as the token).
TEST(ExpressionEvaluator, CharactersThatStartNoTokenEndTheExpression)
{
    const Row rows[] = {
        {"2+%", kNaN, ""}, {"2*%3", kNaN, ""}, {"2^%", kNaN, ""}, {"(2)%", 2, ""},
        {"3;4", 3, ""},    {"1+2 # c", 3, ""}, {"\xed\x95\x9c", 0, ""},
    };
    for (const Row& row : rows) {
        ExpressionEvaluator e;
        ExpectValue(row, e.Evaluate(row.expression));
    }
}

TEST(ExpressionEvaluator, VariablesAndAssignment)
{
    ExpressionEvaluator e;
    EXPECT_EQ(e.Evaluate("A=2"), 2);
    EXPECT_EQ(e.GetVariable('A'), 2);
    EXPECT_EQ(e.GetVariable('a'), 2);
    EXPECT_EQ(e.Evaluate("a*3"), 6);
    e.SetVariable('P', 3.141592653589793);
    EXPECT_DOUBLE_EQ(e.Evaluate("2*P"), 2 * 3.141592653589793);
    e.ClearVariables();
    EXPECT_EQ(e.GetVariable('P'), 0.0);
    EXPECT_TRUE(std::isnan(e.GetVariable('1')));
    EXPECT_EQ(ExpressionEvaluator::LookupVariable("z"), 25);
    EXPECT_EQ(ExpressionEvaluator::LookupVariable("AB"), -1);
    EXPECT_EQ(ExpressionEvaluator::LookupVariable("_"), -1);
    EXPECT_EQ(ExpressionEvaluator::LookupFunction("LOG10"), 13);
    EXPECT_EQ(ExpressionEvaluator::LookupFunction("sqr"), -1);
    EXPECT_EQ(ExpressionEvaluator::LookupRelational("!="), 5);
    EXPECT_EQ(ExpressionEvaluator::LookupRelational("!"), -1);
}

TEST(ExpressionEvaluator, TokensOfAnyLength)
{
    // Mended: the token buffer held 255 characters; longer numbers and names now read whole.
    ExpressionEvaluator e;
    std::string big = "1" + std::string(300, '0');
    EXPECT_DOUBLE_EQ(e.Evaluate(big + "/" + big), 1.0);
    std::string zeros = "0." + std::string(300, '0') + "1";
    EXPECT_GT(e.Evaluate(zeros + "+1"), 1.0 - 1e-12);
    EXPECT_TRUE(std::isnan(e.Evaluate(std::string(1000, 'x') + "+1")));
}

TEST(ExpressionEvaluator, TokenizerKindsAndLeftovers)
{
    ExpressionEvaluator e;
    e.SetExpression("<= = sin abc 1.5e3 )");
    ASSERT_EQ(e.GetToken(), 1);
    EXPECT_EQ(e.Token(), "<=");
    EXPECT_EQ(e.TokenKind(), ExpressionEvaluator::kRelational);
    e.GetToken();
    EXPECT_EQ(e.TokenKind(), ExpressionEvaluator::kAssign);
    e.GetToken();
    EXPECT_EQ(e.Token(), "sin abc 1.5e3 ");  // blanks do not end a name
    EXPECT_EQ(e.TokenKind(), ExpressionEvaluator::kDelimiter);
    e.GetToken();
    EXPECT_EQ(e.Token(), ")");
    EXPECT_EQ(e.GetToken(), 0);
    EXPECT_EQ(e.Token(), "");

    // The unused token is put back: the rest of the text is still there.
    e.SetExpression("2(3)");
    double r = 0;
    e.EvalExpression(r);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(e.Rest(), "(3)");

    // A call leaves the text unchanged.
    e.SetExpression("sqrt(16)");
    e.EvalExpression(r);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(e.Rest(), "");
}

namespace {

std::string Nested(const std::string& open, int depth, const std::string& inner)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    return text + inner + std::string(static_cast<std::size_t>(depth), ')');
}

}  // namespace

TEST(ExpressionEvaluator, NestingIsBoundedAndSaidSo)
{
    // Mended: every level of parentheses took a few frames of the stack, and about 30,000 of
    // them ran it out. Up to 256 levels evaluate; deeper, the value is NaN and the evaluator
    // says why. Functions' parentheses and assignments count as levels too.
    const int limit = ExpressionEvaluator::kMaxNesting;
    struct Case {
        std::string text;
        double value;
        bool tooDeep;
    };
    const Case cases[] = {
        {Nested("(", limit, "7"), 7, false},
        {Nested("(", limit + 1, "7"), kNaN, true},
        {Nested("(", 30000, "7"), kNaN, true},
        {"1+" + Nested("(", limit + 1, "7") + "+1", kNaN, true},
        {Nested("sqrt(", limit, "16"), 1, false},
        {Nested("sqrt(", 30000, "16"), kNaN, true},
        {Nested("-(", limit, "2"), 2, false},
        {Nested("2^(", 30000, "1"), kNaN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12) + "... (" + std::to_string(c.text.size()) + " characters)");
        ExpressionEvaluator e;
        const double got = e.Evaluate(c.text);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_NEAR(got, c.value, 1e-9);
        EXPECT_EQ(e.TooDeep(), c.tooDeep);
    }
    // A chain of assignments nests as deep as it is long.
    std::string chain;
    for (int i = 0; i < 30000; ++i)
        chain += "A=";
    ExpressionEvaluator e;
    EXPECT_TRUE(std::isnan(e.Evaluate(chain + "1")));
    EXPECT_TRUE(e.TooDeep());
    EXPECT_DOUBLE_EQ(e.Evaluate("A=B=3"), 3);
    EXPECT_FALSE(e.TooDeep());
    EXPECT_DOUBLE_EQ(e.GetVariable('A'), 3);
    // A run of signs is read in one loop, however long: it nests nothing.
    EXPECT_DOUBLE_EQ(e.Evaluate(std::string(1000000, '-') + "1"), 1.0);
    EXPECT_FALSE(e.TooDeep());
}

TEST(ExpressionEvaluator, FunctionsFindTheirClosingParenthesisAsBefore)
{
    // A function's argument list is paired with its ")" in one pass over the text: the same ")"
    // a scan from its "(" finds, and none where the text has none.
    const Row rows[] = {
        {"sqrt((4)*(4))+1", 5, ""},
        {"abs(-(1+(2)))*sqrt(sqrt(16))", 6, ""},
        {"sqrt(16", kNaN, "(no closing parenthesis)"},
        {"1+sqrt(abs(-9)", kNaN, "(the inner call takes the only one)"},
        {"sqrt(9))+1", 3, "(one too many ends the expression)"},
    };
    for (const Row& row : rows) {
        ExpressionEvaluator e;
        ExpectValue(row, e.Evaluate(row.expression));
    }
}
