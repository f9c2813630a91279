/*
 * Walks the raw bytes of exchange-file text and tells where a string, comment, value, record or
 * stray statement ends, and what kind of value starts at a byte. The functions keep no state
 * between calls: a caller chains them by passing one result as the next start. Strings and
 * comments get special care, because a ';', ',' or ')' inside them is plain text. Classify picks
 * the kind from the first bytes, after which the parsing functions read the value itself.
 */
#include "ifcengine/steplexer.h"

#include <charconv>
#include <cstring>

namespace stepsyntax {

namespace {

inline bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

// Skips a comment starting at "/*"; returns the position after "*/" or end.
const char* SkipComment(const char* p, const char* end)
{
    p += 2;
    while (p < end) {
        const void* star = std::memchr(p, '*', static_cast<std::size_t>(end - p));
        if (!star)
            return end;
        p = static_cast<const char*>(star) + 1;
        if (p < end && *p == '/')
            return p + 1;
    }
    return end;
}

// Characters that SkipValue must look at; every other byte is passed over in a tight loop.
struct SpecialTable {
    bool value[256] = {};
    constexpr SpecialTable(const char* chars)
    {
        for (const char* c = chars; *c; ++c)
            value[static_cast<unsigned char>(*c)] = true;
    }
};
constexpr SpecialTable kValueSpecial("'\"/(),;");

} // namespace

const char* SkipSpace(const char* p, const char* end)
{
    while (p < end) {
        if (IsSpace(*p))
            ++p;
        else if (*p == '/' && p + 1 < end && p[1] == '*')
            p = SkipComment(p, end);
        else
            break;
    }
    return p;
}

const char* SkipString(const char* p, const char* end)
{
    ++p; // opening quote
    while (p < end) {
        const void* q = std::memchr(p, '\'', static_cast<std::size_t>(end - p));
        if (!q)
            return end;
        // In 'it''s' the search first stops after "it", sees a second quote and goes on; the quote
        // after "s" has no partner and closes the string.
        p = static_cast<const char*>(q) + 1;
        if (p < end && *p == '\'') {
            ++p; // a doubled quote stands for one quote inside the string
            continue;
        }
        return p;
    }
    return end;
}

const char* SkipValue(const char* p, const char* end)
{
    // Parentheses opened since p. In "(1,2),3" the first comma is passed at depth 1, the ')'
    // returns to 0 and the second comma ends the value. A ';' outside strings and comments stops
    // the scan at any depth, so a list without its ')' cannot run into the next record.
    std::size_t depth = 0;
    while (p < end) {
        while (p < end && !kValueSpecial.value[static_cast<unsigned char>(*p)])
            ++p;
        if (p >= end)
            break;
        const char c = *p;
        switch (c) {
        case '\'':
            p = SkipString(p, end);
            continue;
        case '"': {
            const void* q = std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1));
            const char* close = q ? static_cast<const char*>(q) : end;
            // A binary value never holds ';': a quote that is not closed before one ends here.
            const void* semi = std::memchr(p + 1, ';', static_cast<std::size_t>(close - p - 1));
            if (semi)
                return static_cast<const char*>(semi);
            p = close < end ? close + 1 : end;
            continue;
        }
        case '/':
            if (p + 1 < end && p[1] == '*') {
                p = SkipComment(p, end);
                continue;
            }
            break;
        case '(':
            ++depth;
            break;
        case ')':
            // This ')' closes a list opened before p, so it is left to the caller; returning here
            // also keeps the unsigned depth from wrapping below zero.
            if (depth == 0)
                return p;
            --depth;
            break;
        case ',':
            if (depth == 0)
                return p;
            break;
        case ';':
            return p;
        default:
            break;
        }
        ++p;
    }
    return end;
}

const char* RecordEnd(const char* p, const char* end)
{
    // Most records hold no string and no comment: then the first ';' ends them.
    const void* semi = std::memchr(p, ';', static_cast<std::size_t>(end - p));
    const char* stop = semi ? static_cast<const char*>(semi) : end;
    const std::size_t span = static_cast<std::size_t>(stop - p);
    // A quote or slash before the first ';' may mean that this ';' is text: in "#1=A('x;y');" the
    // loop below jumps over the string and stops at the last ';'. It restarts from p, which must
    // lie outside a string.
    if (!std::memchr(p, '\'', span) && !std::memchr(p, '/', span))
        return stop;
    while (p < end) {
        const char c = *p;
        if (c == ';')
            return p;
        if (c == '\'') {
            p = SkipString(p, end);
            continue;
        }
        if (c == '/' && p + 1 < end && p[1] == '*') {
            p = SkipComment(p, end);
            continue;
        }
        ++p;
    }
    return end;
}

namespace {

// True when the line starting at p begins an instance record: blanks, '#', digits, blanks, '='.
bool LineStartsRecord(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
        ++p;
    if (p >= end || *p != '#')
        return false;
    const char* digits = ++p;
    while (p < end && IsDigit(*p))
        ++p;
    if (p == digits)
        return false;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    return p < end && *p == '=';
}

} // namespace

const char* FindUnclosedString(const char* p, const char* end)
{
    while (p < end) {
        const char c = *p;
        if (c == '/' && p + 1 < end && p[1] == '*') {
            p = SkipComment(p, end);
            continue;
        }
        if (c != '\'') {
            ++p;
            continue;
        }
        const char* open = p++;
        for (;;) {
            if (p >= end)
                return open;
            // A line end alone is accepted inside a string; only a record start behind it proves
            // the closing quote missing. The result is the opening quote, not the place where the
            // scan noticed.
            if (*p == '\n' && LineStartsRecord(p + 1, end))
                return open;
            if (*p++ != '\'')
                continue;
            if (p < end && *p == '\'') {
                ++p; // a doubled quote stands for one quote inside the string
                continue;
            }
            break;
        }
    }
    return nullptr;
}

const char* SkipOtherStatement(const char* p, const char* end)
{
    bool holdsRecord = false;
    return SkipOtherStatement(p, end, holdsRecord);
}

const char* SkipOtherStatement(const char* p, const char* end, bool& holdsRecord)
{
    holdsRecord = false;
    // A doubled quote flips this twice and leaves it as it was, so no look ahead is needed.
    bool inString = false;
    while (p < end) {
        const char c = *p++;
        // Tested before the string state, so a stray apostrophe cannot swallow the lines after it.
        // With "\r\n" the '\n' is left for the next call.
        if (c == '\n' || c == '\r')
            return p; // a line without ';' (a "FILEPATH" line) ends at its line end
        if (c == '\'') {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (c == ';') {
            return p;
        } else if (c == '/' && p < end && *p == '*') {
            p = SkipComment(p - 1, end);
        } else if (c == '#' && !holdsRecord) {
            // Looks ahead with q, so the scan itself resumes right after the '#'. Once a record
            // start is found this branch is not entered again; otherwise the "#5" in "x#12=A(#5)"
            // would set the flag back to false.
            const char* q = p;
            while (q < end && IsDigit(*q))
                ++q;
            if (q > p) {
                while (q < end && (*q == ' ' || *q == '\t'))
                    ++q;
                holdsRecord = q < end && *q == '=';
            }
        }
    }
    return end;
}

ValueKind Classify(const char* p, const char* end)
{
    if (p >= end)
        return ValueKind::Missing;
    const char c = *p;
    switch (c) {
    case '$':
        return ValueKind::Unset;
    case '*':
        return ValueKind::Derived;
    case '#':
        return ValueKind::Reference;
    case '\'':
        return ValueKind::String;
    case '.':
        // The second byte decides: ".T." is an enumeration, ".5" a number.
        return (p + 1 < end && IsIdentStart(p[1])) ? ValueKind::Enum : ValueKind::Number;
    case '"':
        return ValueKind::Binary;
    case '(':
        return ValueKind::List;
    case ',':
    case ')':
    case ';':
        return ValueKind::Missing;
    default:
        break;
    }
    if (IsDigit(c) || c == '+' || c == '-')
        return ValueKind::Number;
    if (IsIdentStart(c))
        return ValueKind::Typed;
    return ValueKind::Bad;
}

const char* TypedInner(const char* p, const char* end)
{
    if (p >= end || !IsIdentStart(*p))
        return nullptr;
    while (p < end && IsIdentChar(*p))
        ++p;
    p = SkipSpace(p, end);
    if (p >= end || *p != '(')
        return nullptr;
    return SkipSpace(p + 1, end);
}

const char* Unwrap(const char* p, const char* end)
{
    // For "A(B(5))" p moves from A to B to 5. Each round passes a name and its '(', so the loop
    // ends; a name without '(' is returned as it stands.
    while (p < end && IsIdentStart(*p)) {
        const char* inner = TypedInner(p, end);
        if (!inner)
            return p;
        p = inner;
    }
    return p;
}

bool ParseReference(const char* p, const char* end, std::uint64_t& id)
{
    if (p >= end || *p != '#')
        return false;
    ++p;
    std::uint64_t v = 0;
    const char* start = p;
    while (p < end && IsDigit(*p)) {
        // Tested before multiplying: the largest v let through is 922337203685477579, which with a
        // final 9 becomes 9223372036854775799, still below 2^63. On failure id keeps its old
        // value.
        if (v > (UINT64_C(0x7FFFFFFFFFFFFFFF) - 9) / 10)
            return false;
        v = v * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    if (p == start)
        return false;
    id = v;
    return true;
}

bool ParseNumber(const char* p, const char* end, double& value)
{
    // std::from_chars takes a leading '-' but not a '+'. It needs no closing NUL and ignores the
    // locale; bytes after the number are left unchecked.
    if (p < end && *p == '+')
        ++p;
    double v = 0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr == p)
        return false;
    value = v;
    return true;
}

const char* TokenEnd(const char* p, const char* end)
{
    if (p < end && *p == '.') { // .ENUM.
        const char* q = p + 1;
        while (q < end && IsIdentChar(*q))
            ++q;
        if (q < end && *q == '.')
            return q + 1;
        return q;
    }
    // Dots and signs count as token bytes so that "-3.5E2" is taken whole; if p starts no token, p
    // itself comes back.
    while (p < end && (IsIdentChar(*p) || *p == '.' || *p == '+' || *p == '-'))
        ++p;
    return p;
}

void AppendStringContent(const char* p, const char* end, std::string& out)
{
    ++p; // opening quote
    while (p < end) {
        const void* q = std::memchr(p, '\'', static_cast<std::size_t>(end - p));
        const char* stop = q ? static_cast<const char*>(q) : end;
        // Text is copied in runs between quotes: 'it''s' appends "it", one quote, then "s". An
        // unclosed string gives everything up to end, and backslash sequences are copied
        // undecoded.
        out.append(p, stop);
        if (!q)
            return;
        p = stop + 1;
        if (p < end && *p == '\'') {
            out.push_back('\'');
            ++p;
            continue;
        }
        return;
    }
}

} // namespace stepsyntax
