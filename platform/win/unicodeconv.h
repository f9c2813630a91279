#pragma once
// Whole-string conversions between the text forms the system meets:
//   UTF-8 (narrow strings of the main program, paths), wchar_t (32-bit here: one unit per code
//   point), UTF-16 (what files written on Windows store), and the Korean code page CP949.
// Rules, the same everywhere:
// - Malformed UTF-8 (stray continuation bytes, overlong or truncated sequences, surrogates,
//   values above U+10FFFF) decodes to one U+FFFD per bad byte; nothing is dropped silently.
// - A wchar_t that is not a Unicode scalar value (negative, above U+10FFFF) becomes U+FFFD.
// - UTF-16 <-> wchar_t is lossless: a lone surrogate unit read from a file stays a lone surrogate
//   wchar_t, and is written back unchanged, so a name read from a file round-trips byte for byte.
//   Encoding such a lone surrogate as UTF-8 gives U+FFFD (UTF-8 must stay valid).
#include <string>
#include <string_view>

namespace unicode {

constexpr char32_t kReplacement = 0xFFFD;

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

std::u16string WideToUtf16(std::wstring_view wide);
std::wstring Utf16ToWide(std::u16string_view utf16);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Appends the UTF-8 form of one code point (U+FFFD for a surrogate or a value out of range).
void AppendUtf8(std::string& out, char32_t cp);

// Unicode simple case mapping of one code point, the same whatever the process locale.
char32_t ToLower(char32_t cp);
char32_t ToUpper(char32_t cp);
// Whether the code point is a letter (Unicode alphabetic, Hangul included), the same whatever
// the process locale: the locale-independent form of iswalpha. (Digits of scripts other than
// ASCII count as letters here, as in the C library's Unicode tables.)
bool IsAlpha(char32_t cp);
// Compares two UTF-8 texts without regard to case (ASCII and Unicode letters): equal or not.
bool EqualNoCaseUtf8(std::string_view a, std::string_view b);

// True when the bytes are well-formed UTF-8 (an empty text is).
bool IsValidUtf8(std::string_view bytes);

// Text in the Korean code page (CP949, a superset of EUC-KR) to UTF-8 and back, through iconv.
// `ok` (when given) tells whether every byte converted; bytes that do not convert become U+FFFD
// (or "?" toward CP949) so the result is always usable: in CP949 a lead byte with a missing or
// ASCII trail byte is one bad character (the ASCII byte is kept), a lead byte with another trail
// byte that makes no character is one bad character with it; toward CP949 a character it cannot
// hold is one "?", and malformed UTF-8 one "?" per byte.
std::string Cp949ToUtf8(std::string_view cp949, bool* ok = nullptr);
std::string Utf8ToCp949(std::string_view utf8, bool* ok = nullptr);

} // namespace unicode
