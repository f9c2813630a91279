#pragma once
// The expression evaluator: turns the text of an arithmetic expression into a double.
//
// A recursive-descent parser, one level per precedence (assignment, one relational
// comparison, + -, * /, ^, unary sign and parentheses, primary), over a tokenizer that reads the
// text in place. It knows numbers, the variables A to Z (either case), the functions sin cos tan
// asin acos atan sinh cosh tanh ceil abs floor log log10 sqrt (any case), + - * / ^, the
// comparisons < > <= >= == != (1.0 or 0.0) and the assignment "X=...".
//
// Its rules are those stored templates were written against, quirks included: evaluation ends
// at the first token no level uses ("2(3)" is 2) or at a character that starts no token ("7%2"
// is 7); a sign binds tighter than "^" ("-2^2" is 4); "^" is left-associative with an exponent
// that takes no further "^" ("2^3^2" is 64); a sign after an exponent letter is an operator
// ("3E+2" is 5); a number token runs over blanks ("1 2" is 1). A run of signs before an operand
// or an exponent counts sign by sign ("--1" is 1, "2^--1" is 2), as parentheses would.
// Where the old rules gave garbage they now give NaN, so range checks refuse the result:
// a division by exactly zero (it used to keep the dividend), and an operand that yields no value
// (an operator or nothing where a number is expected, an unknown name, a function without a
// usable argument list). Tokens have no length limit. A character that starts no token ends the
// expression, so "2+%" ends instead of looping.
// Parentheses (a function's included) and assignments nest at most kMaxNesting deep: a deeper
// expression gives NaN and says so (TooDeep), instead of running the stack out. A function's
// argument list is found in one pass over the text made when the first one is met.
#include <array>
#include <string>
#include <vector>

class ExpressionEvaluator {
public:
    enum TokenKind { kDelimiter = 0, kFunction = 1, kVariable = 2, kNumber = 3, kAssign = 4, kRelational = 5 };
    // How deep parentheses and assignments may nest.
    static constexpr int kMaxNesting = 256;

    ExpressionEvaluator();

    // Starts reading `text` (a copy is kept): position at its start, current token empty.
    void SetExpression(const std::string& text);
    // Evaluates the expression at the current position into `result`.
    void EvalExpression(double& result);
    // Convenience: SetExpression and EvalExpression.
    double Evaluate(const std::string& text);

    // The variables A to Z; `letter` in either case (others are ignored / read as NaN).
    void SetVariable(char letter, double value);
    double GetVariable(char letter) const;
    void ClearVariables();

    // Reads the next token; 1 when one was read, 0 at the end of the text or at a character
    // that starts no token (which ends the expression).
    int GetToken();
    static int LookupVariable(const std::string& token);
    static int LookupFunction(const std::string& token);
    static int LookupRelational(const std::string& token);

    const std::string& Token() const { return m_token; }
    int TokenKind() const { return m_kind; }
    // The text from the current position to the end.
    std::string Rest() const;
    // Whether the expression set last divided by exactly zero somewhere.
    bool DividedByZero() const { return m_dividedByZero; }
    // Whether the expression set last nests deeper than kMaxNesting (its value is NaN).
    bool TooDeep() const { return m_tooDeep; }

private:
    void EvalAssign(double& result);
    void EvalRelational(double& result);
    void EvalAdditive(double& result);
    void EvalTerm(double& result);
    void EvalPower(double& result);
    void EvalUnary(double& result);
    // Reads a run of "+" and "-" signs; true when they make the value negative.
    bool ReadSigns();
    void EvalPrimary(double& result);
    void EvalParenthesised(double& result);
    void PutBack();
    // The position of the ")" that closes the "(" at `open`; npos when the text has none.
    std::size_t ClosingParenthesis(std::size_t open);
    bool AtEnd() const { return m_pos >= m_end; }

    std::string m_text;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;  // a function's argument is read with the end moved to its ")"
    std::string m_token;
    int m_kind = kDelimiter;
    std::array<double, 26> m_vars{};
    bool m_dividedByZero = false;
    int m_nesting = 0;
    bool m_tooDeep = false;
    // For each "(" of the text, its ")" (npos when none); made when a function is first met.
    std::vector<std::size_t> m_closing;
    bool m_closingMade = false;
};
