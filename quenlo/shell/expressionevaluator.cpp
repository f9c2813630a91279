/*
 * Evaluates an arithmetic text by recursive descent, from assignment through comparison, sum,
 * term, power and sign down to a single operand. The levels share one current token, its kind and
 * the read position: a level is entered with its first token already read, and the token it cannot
 * use stays current for its caller. An operand without a value becomes NaN, which carries through
 * sums and products instead of raising an error. Variables keep their values from one expression
 * to the next; SetExpression resets the rest of the state.
 */
#include "shell/expressionevaluator.h"

#include "shell/numbertext.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <strings.h>

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The position of a name here is the case number in ApplyFunction, so both must change together.
const char* const kFunctions[] = {"sin",  "cos",  "tan",   "asin", "acos", "atan", "sinh", "cosh",
                                  "tanh", "ceil", "abs",   "floor", "log", "log10", "sqrt"};
// The position is the case number in EvalRelational, so the order matters.
const char* const kRelationals[] = {"<", ">", "<=", ">=", "==", "!="};

bool In(char c, const char* set)
{
    // strchr also finds the terminating zero of the set, so a zero character is ruled out first.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

bool IsWhite(char c)
{
    return In(c, " \t\n\r");
}
bool IsDelimiter(char c)
{
    return In(c, "+-*/^%=;(),'!<>&~@#$\\:?[]{}|");
}
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

double ApplyFunction(int index, double x)
{
    // Angles are in radians, "log" is the natural logarithm, and arguments outside a function's
    // domain, such as sqrt(-1), give NaN.
    switch (index) {
    case 0: return std::sin(x);
    case 1: return std::cos(x);
    case 2: return std::tan(x);
    case 3: return std::asin(x);
    case 4: return std::acos(x);
    case 5: return std::atan(x);
    case 6: return std::sinh(x);
    case 7: return std::cosh(x);
    case 8: return std::tanh(x);
    case 9: return std::ceil(x);
    case 10: return std::fabs(x);
    case 11: return std::floor(x);
    case 12: return std::log(x);
    case 13: return std::log10(x);
    case 14: return std::sqrt(x);
    default: return kNoValue;
    }
}

}  // namespace

ExpressionEvaluator::ExpressionEvaluator()
{
    ClearVariables();
}

// Leaves the variables alone: after "A=3", evaluating "A*2" gives 6.
void ExpressionEvaluator::SetExpression(const std::string& text)
{
    // The text ends at its first zero character, as a C string would.
    m_text = text.substr(0, text.find('\0'));
    m_pos = 0;
    // Kept apart from the text's size because EvalPrimary lowers it for a while to read a
    // function's argument.
    m_end = m_text.size();
    m_token.clear();
    m_kind = kDelimiter;
    m_dividedByZero = false;
    m_nesting = 0;
    m_tooDeep = false;
    m_closing.clear();
    m_closingMade = false;
}

double ExpressionEvaluator::Evaluate(const std::string& text)
{
    SetExpression(text);
    double result = 0.0;
    EvalExpression(result);
    return result;
}

void ExpressionEvaluator::SetVariable(char letter, double value)
{
    // A character that is not a letter has no slot and the call does nothing.
    int i = LookupVariable(std::string(1, letter));
    if (i >= 0)
        m_vars[static_cast<std::size_t>(i)] = value;
}

double ExpressionEvaluator::GetVariable(char letter) const
{
    int i = LookupVariable(std::string(1, letter));
    return i >= 0 ? m_vars[static_cast<std::size_t>(i)] : kNoValue;
}

void ExpressionEvaluator::ClearVariables()
{
    m_vars.fill(0.0);
}

std::string ExpressionEvaluator::Rest() const
{
    return m_pos < m_end ? m_text.substr(m_pos, m_end - m_pos) : std::string();
}

int ExpressionEvaluator::LookupVariable(const std::string& token)
{
    // An underscore may start a name but is no variable.
    if (token.size() != 1 || !IsLetter(token[0]) || token[0] == '_')
        return -1;
    // Both cases share one slot, with an index from 0 to 25: "c" and "C" give 2.
    char c = token[0];
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return c - 'A';
}

int ExpressionEvaluator::LookupFunction(const std::string& token)
{
    for (int i = 0; i < static_cast<int>(std::size(kFunctions)); ++i)
        if (strcasecmp(token.c_str(), kFunctions[i]) == 0)
            return i;
    return -1;
}

int ExpressionEvaluator::LookupRelational(const std::string& token)
{
    for (int i = 0; i < static_cast<int>(std::size(kRelationals)); ++i)
        if (token == kRelationals[i])
            return i;
    return -1;
}

int ExpressionEvaluator::GetToken()
{
    // An expression nested too deep is read no further: every level ends where it is.
    if (m_tooDeep) {
        m_token.clear();
        m_kind = kDelimiter;
        return 0;
    }
    while (!AtEnd() && IsWhite(m_text[m_pos]))
        ++m_pos;
    if (AtEnd()) {
        m_token.clear();
        m_kind = kDelimiter;
        return 0;
    }
    const char c = m_text[m_pos];
    if (In(c, "!<>=")) {
        m_token.assign(1, c);
        ++m_pos;
        if (!AtEnd() && m_text[m_pos] == '=') {
            m_token += '=';
            ++m_pos;
        }
        // A single "=" assigns and "==" compares; "!" alone is also of the relational kind, though
        // LookupRelational does not find it.
        m_kind = m_token == "=" ? kAssign : kRelational;
        return 1;
    }
    if (In(c, "+-*/^*(),'")) {
        m_token.assign(1, c);
        ++m_pos;
        m_kind = kDelimiter;
        return 1;
    }
    if (IsLetter(c)) {
        std::size_t start = m_pos;
        while (!AtEnd() && !IsDelimiter(m_text[m_pos]))
            ++m_pos;
        m_token = m_text.substr(start, m_pos - start);
        // One letter is a variable; a longer name must be a known function. An unknown name gets
        // the delimiter kind, so EvalPrimary gives NaN for it and does not step past it.
        if (LookupVariable(m_token) >= 0)
            m_kind = kVariable;
        else if (LookupFunction(m_token) >= 0)
            m_kind = kFunction;
        else
            m_kind = kDelimiter;
        return 1;
    }
    if (In(c, "0123456789.Ee")) {
        std::size_t start = m_pos;
        while (!AtEnd()) {
            char d = m_text[m_pos];
            // E and e stay inside the number, so "2e3" is one token, while in "12a" the number
            // ends before the "a".
            if (IsDelimiter(d) || (IsLetter(d) && d != 'E' && d != 'e'))
                break;
            ++m_pos;
        }
        m_token = m_text.substr(start, m_pos - start);
        m_kind = kNumber;
        return 1;
    }
    // A character that starts no token ends the expression. (Keeping the previous token here
    // made a level that loops on an operator, as in "2+%", read that operator forever.)
    m_token.clear();
    m_kind = kDelimiter;
    return 0;
}

void ExpressionEvaluator::PutBack()
{
    // Steps back by the token's length, so it undoes just the latest GetToken and needs m_token
    // unchanged since then. An empty token moves nothing.
    m_pos = m_token.size() <= m_pos ? m_pos - m_token.size() : 0;
}

std::size_t ExpressionEvaluator::ClosingParenthesis(std::size_t open)
{
    if (!m_closingMade) {
        // One pass pairs every "(" with its ")", as a scan from each "(" would.
        m_closing.assign(m_text.size(), std::string::npos);
        // Holds the "(" still open, innermost last: in "((1)+2)" the ")" at 3 pairs with 1 and the
        // one at 6 with 0. A "(" never closed keeps npos.
        std::vector<std::size_t> opened;
        for (std::size_t i = 0; i < m_text.size(); ++i) {
            if (m_text[i] == '(') {
                opened.push_back(i);
            } else if (m_text[i] == ')' && !opened.empty()) {
                m_closing[opened.back()] = i;
                opened.pop_back();
            }
        }
        m_closingMade = true;
    }
    return open < m_closing.size() ? m_closing[open] : std::string::npos;
}

void ExpressionEvaluator::EvalExpression(double& result)
{
    if (GetToken() == 0) {
        result = 0.0;
        return;
    }
    EvalAssign(result);
    // The token that stopped the evaluation goes back to the text, so Rest starts with it: "1)2"
    // gives 1 and leaves ")2".
    if (!m_token.empty())
        PutBack();
}

void ExpressionEvaluator::EvalAssign(double& result)
{
    // Every nested level (a parenthesis, a function's argument, an assignment's right side)
    // comes through here.
    if (m_nesting > kMaxNesting) {
        m_tooDeep = true;
        m_token.clear();
        m_kind = kDelimiter;
        result = kNoValue;
        return;
    }
    ++m_nesting;
    // Lowers the count on every way out, the early return of an assignment included. The refusal
    // above returns before the count is raised, so the two stay matched.
    struct Leave {
        int& nesting;
        ~Leave() { --nesting; }
    } leave{m_nesting};
    // Only the next token tells an assignment from a use of the variable. If it is not "=", it is
    // put back and the variable becomes the current token again.
    if (m_kind == kVariable) {
        const std::string keptToken = m_token;
        const int keptKind = m_kind;
        GetToken();
        if (m_token == "=") {
            GetToken();
            // Recursing makes assignments group from the right: "A=B=3" sets B first, then A, and
            // yields 3.
            EvalAssign(result);
            SetVariable(keptToken[0], result);
            return;
        }
        PutBack();
        m_token = keptToken;
        m_kind = keptKind;
    }
    EvalRelational(result);
}

void ExpressionEvaluator::EvalRelational(double& result)
{
    EvalAdditive(result);
    // One comparison per level: "1<2<3" yields 1 from "1<2" and leaves "<3" unread. With a NaN on
    // either side "!=" gives 1 and the other comparisons 0.
    if (m_kind != kRelational)
        return;
    const int op = LookupRelational(m_token);
    GetToken();
    double right = kNoValue;
    EvalAdditive(right);
    switch (op) {
    case 0: result = result < right ? 1.0 : 0.0; break;
    case 1: result = result > right ? 1.0 : 0.0; break;
    case 2: result = result <= right ? 1.0 : 0.0; break;
    case 3: result = result >= right ? 1.0 : 0.0; break;
    case 4: result = result == right ? 1.0 : 0.0; break;
    case 5: result = result != right ? 1.0 : 0.0; break;
    default: break;  // "!" alone: the right side is read, the result stays
    }
}

void ExpressionEvaluator::EvalAdditive(double& result)
{
    EvalTerm(result);
    // Looping rather than recursing groups from the left: "10-4-3" is (10-4)-3 = 3.
    while (m_token == "+" || m_token == "-") {
        const char op = m_token[0];
        GetToken();
        double right = kNoValue;
        EvalTerm(right);
        result = op == '+' ? result + right : result - right;
    }
}

void ExpressionEvaluator::EvalTerm(double& result)
{
    EvalPower(result);
    while (m_token == "*" || m_token == "/") {
        const char op = m_token[0];
        GetToken();
        double right = kNoValue;
        EvalPower(right);
        if (op == '*') {
            result *= right;
        } else if (right != 0.0) {
            result /= right;
        } else {
            // Division by exactly zero: no value (it used to keep the dividend). The term
            // ends here, as before.
            result = kNoValue;
            m_dividedByZero = true;
            return;
        }
    }
}

void ExpressionEvaluator::EvalParenthesised(double& result)
{
    // The current token is "(".
    GetToken();
    // Starts again at the top level, so assignments and comparisons work inside parentheses. A
    // missing ")" is tolerated: "(1+2" gives 3.
    EvalAssign(result);
    if (m_token == ")")
        GetToken();
}

bool ExpressionEvaluator::ReadSigns()
{
    // Each sign counts, as if the rest were in parentheses: "--1" is -(-1). (One sign only, as
    // designed, left the second "-" where an operand was expected: "--1" came out as the
    // negated nothing minus 1, -1 if that nothing was 0, and "---1" as 1.)
    bool negative = false;
    while (m_token == "+" || m_token == "-") {
        negative = negative != (m_token[0] == '-');
        GetToken();
    }
    return negative;
}

void ExpressionEvaluator::EvalPower(double& result)
{
    EvalUnary(result);
    // Powers group from the left, so "2^3^2" is 8^2 = 64. The base's sign was already applied by
    // EvalUnary, so "-2^2" is 4, and the exponent takes its own sign: "2^-1" is 0.5.
    while (m_token == "^") {
        GetToken();
        const bool negative = ReadSigns();
        double exponent = kNoValue;
        if (m_token == "(")
            EvalParenthesised(exponent);
        else
            EvalPrimary(exponent);
        if (negative)
            exponent = -exponent;
        result = std::pow(result, exponent);
    }
}

void ExpressionEvaluator::EvalUnary(double& result)
{
    const bool negative = ReadSigns();
    if (m_token == "(")
        EvalParenthesised(result);
    else
        EvalPrimary(result);
    if (negative)
        result = -result;
}

void ExpressionEvaluator::EvalPrimary(double& result)
{
    switch (m_kind) {
    case kFunction: {
        const int index = LookupFunction(m_token);
        if (GetToken() == 0 || m_token != "(") {
            result = kNoValue;
            // The flag is also raised for a function name without a closed argument list, so it
            // covers more than division.
            m_dividedByZero = true;
            return;
        }
        // The ")" that closes the argument list, within the text read now.
        const std::size_t i = ClosingParenthesis(m_pos - 1);
        if (i == std::string::npos || i >= m_end) {
            result = kNoValue;
            m_dividedByZero = true;
            return;
        }
        // The argument is read as if the text ended at that ")".
        const std::size_t savedEnd = m_end;
        // In "sin(1)+2" the end moves from 8 to 5, so the argument stops before the ")". The old
        // end must return before the ")" can be read.
        m_end = i;
        GetToken();
        double argument = kNoValue;
        EvalAssign(argument);
        m_end = savedEnd;
        if (m_pos > i)
            m_pos = i;
        GetToken();  // the ")"
        GetToken();  // the token after it
        result = ApplyFunction(index, argument);
        return;
    }
    case kVariable:
        result = GetVariable(m_token[0]);
        GetToken();
        return;
    case kNumber:
        result = CNumberText::ToDouble(m_token);
        GetToken();
        return;
    default:
        result = kNoValue;  // an operand that yields no value
        return;
    }
}
