#pragma once
// The lexical rules of ISO 10303-21 exchange files, as small functions over a byte range.
// Every function stays inside [p, end) whatever the bytes are, and none recurses, so nesting
// of any depth is safe.
#include <cstdint>
#include <string>

namespace stepsyntax {

enum class ValueKind {
    Missing,   // nothing before the delimiter
    Unset,     // $
    Derived,   // *
    Reference, // #123
    String,    // 'text'
    Enum,      // .NAME.
    Number,    // 12, -3.5E2, 0.
    Binary,    // "0A1"
    List,      // (...)
    Typed,     // IFCLABEL('x')
    Bad,       // anything else
};

// Skips blanks, line ends and /* ... */ comments.
const char* SkipSpace(const char* p, const char* end);
// Skips a quoted string starting at its opening quote; returns the position after the closing
// quote (doubled quotes inside belong to the string), or end when it is not closed.
const char* SkipString(const char* p, const char* end);
// Skips one value: stops at the ',' or ')' that ends it, at a ';' (which always ends a
// record outside strings) or at end.
const char* SkipValue(const char* p, const char* end);
// The position of the ';' that ends the record containing p (strings and comments skipped),
// or end.
const char* RecordEnd(const char* p, const char* end);
// The opening quote of the first string that is not closed where it should be: one that runs
// to end, or over a line end into the start of an instance record ("#12="), which no writer
// puts inside a string. nullptr when every string closes. Comments are skipped.
const char* FindUnclosedString(const char* p, const char* end);
// Skips a statement that is not an instance record: up to and past the first ';' or line end
// outside strings.
const char* SkipOtherStatement(const char* p, const char* end);
// As above; `holdsRecord` tells whether the statement holds the start of an instance record
// ("#12=") outside its strings and comments: bytes written in front of a record (a NUL, stray
// text) make it part of a statement that is no record.
const char* SkipOtherStatement(const char* p, const char* end, bool& holdsRecord);

// The kind of the value starting at p (after SkipSpace).
ValueKind Classify(const char* p, const char* end);
// For a typed value NAME(inner): the start of its inner value (after SkipSpace); nullptr when p
// is not a typed value.
const char* TypedInner(const char* p, const char* end);
// Follows typed values to the innermost value; nesting depth is unlimited.
const char* Unwrap(const char* p, const char* end);

// #digits: the number; false when there is none or it does not fit in 63 bits.
bool ParseReference(const char* p, const char* end, std::uint64_t& id);
// A number token (integer or real, optional sign); false when there is none or it is out of range.
bool ParseNumber(const char* p, const char* end, double& value);
// The end of the number, enumeration or identifier token starting at p.
const char* TokenEnd(const char* p, const char* end);

// Appends the text of a string value starting at its quote, doubled quotes made single.
void AppendStringContent(const char* p, const char* end, std::string& out);

} // namespace stepsyntax
