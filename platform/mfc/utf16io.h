#pragma once
// UTF-16LE text in files, and UTF-16 code-unit order.
//
// Files written on Windows store text as UTF-16 little-endian code units, often in fixed fields
// ("a buffer of 81 units": at most 80 units of text, a zero unit, then units of no meaning).
// In memory the text is wide (wchar_t, 32-bit here); these helpers are the one place where the
// two meet, so that every field has its exact size in the file.
//
// Fixed fields:
// - Writing puts at most `units` - 1 code units of text, then zero units up to the field's end:
//   the field always ends with a terminator, and a character outside the basic plane (two units)
//   is never cut in half. Use FitUtf16 to cut a text to a field the same way before storing it.
// - Reading stops at the first zero unit and never looks past the field; a field without any zero
//   unit gives its first `units` - 1 units (its last unit is taken as the terminator).
#include "mfc/afxfile.h"
#include "mfc/cstring.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace utf16 {

// Bytes of a field of `units` UTF-16 code units.
constexpr std::size_t FieldBytes(std::size_t units) { return units * 2; }

// Number of UTF-16 code units the text takes.
std::size_t Length(std::wstring_view text);

// The longest prefix of `text` that takes at most `maxUnits` UTF-16 code units without cutting a
// character in two.
std::wstring_view FitUtf16(std::wstring_view text, std::size_t maxUnits);

// Encodes into exactly FieldBytes(units) bytes at `out` (see the rules above). units == 0 writes nothing.
void EncodeFixed(std::wstring_view text, std::size_t units, BYTE* out);
std::vector<BYTE> EncodeFixed(std::wstring_view text, std::size_t units);
// Decodes a field of `units` code units from `bytes` (which holds FieldBytes(units) bytes).
std::wstring DecodeFixed(const BYTE* bytes, std::size_t units);

// Writes the field; false when the file reports an error.
bool WriteFixed(CFile& file, std::wstring_view text, std::size_t units);
// Reads a field of exactly FieldBytes(units) bytes into `text`; false (and `text` from the bytes
// that were read) when the file ends early.
bool ReadFixed(CFile& file, std::size_t units, CStringW& text);

// Whole texts as UTF-16LE bytes (no terminator) and back; an odd last byte is ignored.
std::vector<BYTE> EncodeLE(std::wstring_view text);
std::wstring DecodeLE(const BYTE* bytes, std::size_t byteCount);

// Compares in UTF-16 code-unit order (as text sorted on Windows): -1, 0 or 1. This differs from
// wchar_t order only between characters outside the basic plane and U+E000..U+FFFF.
int Compare(std::wstring_view a, std::wstring_view b);

// Ordering for maps keyed by name: UTF-16 code-unit order.
struct Less {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const { return Compare(a, b) < 0; }
    bool operator()(const CStringW& a, const CStringW& b) const { return Compare(a.View(), b.View()) < 0; }
    bool operator()(const CStringW& a, std::wstring_view b) const { return Compare(a.View(), b) < 0; }
    bool operator()(std::wstring_view a, const CStringW& b) const { return Compare(a, b.View()) < 0; }
};

} // namespace utf16
