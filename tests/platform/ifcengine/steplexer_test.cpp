// The lexical rules of exchange files.
#include "ifcengine/steplexer.h"

#include <gtest/gtest.h>

#include <string>

using namespace stepsyntax;

namespace {

// Returns the part of `text` that SkipValue passes over. The returned pointer marks where the
// value ends, so the delimiter stays out: "$,#2)" gives "$".
std::string Skipped(const std::string& text)
{
    const char* b = text.data();
    return std::string(b, SkipValue(b, b + text.size()));
}

} // namespace

TEST(StepLexer, SkipValueStopsAtItsOwnDelimiter)
{
    // The rows cover delimiters hidden in quotes, in nested lists and in comments, then input that
    // ends too early. An unclosed string or list runs to the end of the buffer, and a lone ")"
    // gives an empty value.
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"$,#2)", "$"},
        {"'a,b)',x", "'a,b)'"},
        {"'it''s',x", "'it''s'"},
        {"(1.,(2.,3.)),x", "(1.,(2.,3.))"},
        {"IFCLABEL('x,y'),z", "IFCLABEL('x,y')"},
        {"/* , ) */ 5,x", "/* , ) */ 5"},
        {"\"0FF\",x", "\"0FF\""},
        {"(1.,2.;#3=X()", "(1.,2."}, // a ';' ends the record whatever the nesting
        {"'never closed", "'never closed"},
        {"((((", "(((("},
        {")", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Skipped(c.text), c.value) << c.text;
}

TEST(StepLexer, ClassifiesValues)
{
    struct Case {
        const char* text;
        ValueKind kind;
    } cases[] = {
        {"$", ValueKind::Unset},        {"*", ValueKind::Derived},    {"#12", ValueKind::Reference},
        {"'x'", ValueKind::String},     {".T.", ValueKind::Enum},     {"-1.5E3", ValueKind::Number},
        {"+2", ValueKind::Number},      {"\"01\"", ValueKind::Binary}, {"(1)", ValueKind::List},
        {"IFCREAL(1.)", ValueKind::Typed}, {"", ValueKind::Missing},  {",", ValueKind::Missing},
        {"@", ValueKind::Bad},
    };
    for (const auto& c : cases) {
        // The string must outlive the call, because Classify gets bare pointers into its buffer.
        const std::string t = c.text;
        EXPECT_EQ(Classify(t.data(), t.data() + t.size()), c.kind) << c.text;
    }
}

TEST(StepLexer, NumbersReferencesAndStrings)
{
    // "1.E400" is well formed but beyond the range of a double (about 1.8E308), so it has to fail
    // like "-" and "abc".
    struct Num {
        const char* text;
        bool ok;
        double value;
    } nums[] = {
        {"0.", true, 0.0},   {"1.E-5", true, 1e-5}, {"-3.5E2", true, -350.0}, {"+2.5", true, 2.5},
        {"12", true, 12.0},  {"1.E400", false, 0},  {"-", false, 0},          {"abc", false, 0},
    };
    for (const auto& n : nums) {
        const std::string t = n.text;
        double v = 0;
        EXPECT_EQ(ParseNumber(t.data(), t.data() + t.size(), v), n.ok) << n.text;
        // The value is compared only after a success; the 0 in the failing rows is a filler.
        if (n.ok) {
            EXPECT_DOUBLE_EQ(v, n.value) << n.text;
        }
    }
    std::uint64_t id = 0;
    // This id is above 4294967295, so it would not survive in 32 bits; the next one does not fit
    // in 64 bits either.
    const std::string ref = "#9876543210,";
    EXPECT_TRUE(ParseReference(ref.data(), ref.data() + ref.size(), id));
    EXPECT_EQ(id, 9876543210u);
    const std::string huge = "#99999999999999999999999";
    EXPECT_FALSE(ParseReference(huge.data(), huge.data() + huge.size(), id));
    // Inside the quotes a doubled quote stands for one, so four in a row give two. The single
    // quote after c closes the string, and "rest" is not copied.
    const std::string s = "'a''b''''c'rest";
    std::string out;
    AppendStringContent(s.data(), s.data() + s.size(), out);
    EXPECT_EQ(out, "a'b''c");
    // Unwrap has to pass three nested type names, with and without blanks around the brackets, to
    // reach the opening quote of 'x'.
    const std::string typed = "IFCA ( IFCB(IFCC( 'x' )))";
    const char* inner = Unwrap(typed.data(), typed.data() + typed.size());
    EXPECT_EQ(*inner, '\'');
}
