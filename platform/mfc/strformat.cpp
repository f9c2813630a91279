/*
 * Expands printf-style formats into a narrow or wide string. Run parses the format, and for each
 * conversion AppendConversion takes one Arg from a Source and appends its text; ListSource reads a
 * typed array, VaSource a C va_list. A '*' draws its int from the same Source before the value
 * itself, so arguments are used up in the order the format is parsed. Numbers go through snprintf
 * with a rebuilt pattern, strings and characters through UTF-8/wide conversion. Output is appended
 * to what the string already holds.
 */
#include "mfc/strformat.h"

#include "win/unicodeconv.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>

namespace strformat {
namespace {

constexpr int kMaxWidth = 100000; // a larger width or precision in a format is taken as this

// w, I, I32 and I64 are the Windows prefixes; the others are standard C.
enum class Len { None, hh, h, l, ll, L, z, j, t, w, I, I32, I64 };

// One parsed directive. The '-' flag is kept twice: in flags for snprintf, and in minus for
// AppendPadded, which does not look at flags.
struct Directive {
    std::string flags;
    int width = -1;     // -1: none
    int precision = -1; // -1: none
    bool minus = false;
    Len len = Len::None;
    char conv = 0;
};

// Whether a string or character conversion takes the wide kind, by the framework's convention.
bool WantsWide(const Directive& s, bool wideOut)
{
    // These prefixes settle the kind whatever the case of the letter.
    if (s.len == Len::h || s.len == Len::hh) return false;
    if (s.len == Len::l || s.len == Len::w) return true;
    const bool upper = s.conv == 'S' || s.conv == 'C';
    // Lower case follows the output and upper case takes the other kind: in wide output %s gives
    // true != false, wide, and %S gives true != true, narrow.
    return wideOut != upper;
}

// Hands out arguments in order, one per call. Next is given the directive because a va_list can be
// read only by knowing the type; a typed list has no need of it.
class Source {
public:
    virtual ~Source() = default;
    virtual Arg Next(const Directive& pattern, bool wideOut) = 0;
    virtual int NextInt() = 0;
};

// Does not own the array, which must outlive this object.
class ListSource final : public Source {
public:
    ListSource(const Arg* args, std::size_t count) : m_args(args), m_count(count) {}
    // Running out of arguments gives an empty Arg instead of a read past the array.
    Arg Next(const Directive&, bool) override { return m_index < m_count ? m_args[m_index++] : Arg{}; }
    // Uses up one argument even when it is not an integer, which then counts as 0. Larger values
    // are clamped to the range -INT_MAX to INT_MAX, so the result can be negated without overflow.
    int NextInt() override
    {
        const Arg a = Next(Directive{}, false);
        long long v = 0;
        if (a.kind == Arg::Kind::Signed) v = a.i;
        else if (a.kind == Arg::Kind::Unsigned) v = a.u > LLONG_MAX ? LLONG_MAX : static_cast<long long>(a.u);
        if (v > INT_MAX) v = INT_MAX;
        if (v < -INT_MAX) v = -INT_MAX;
        return static_cast<int>(v);
    }

private:
    const Arg* m_args;
    std::size_t m_count;
    std::size_t m_index = 0;
};

class VaSource final : public Source {
public:
    // Works on a copy, so the caller's list is not advanced; the destructor ends the copy only.
    explicit VaSource(va_list ap) { va_copy(m_ap, ap); }
    ~VaSource() override { va_end(m_ap); }
    VaSource(const VaSource&) = delete;
    VaSource& operator=(const VaSource&) = delete;

    int NextInt() override { return va_arg(m_ap, int); }

    // Reads the type that the conversion and prefix promise. va_arg cannot check this, so the
    // caller must have passed exactly that type; a mismatch is undefined and can put the later
    // arguments out of step.
    Arg Next(const Directive& s, bool wideOut) override
    {
        Arg a;
        switch (s.conv) {
        case 'd':
        case 'i':
            a.kind = Arg::Kind::Signed;
            switch (s.len) {
            case Len::l: a.i = va_arg(m_ap, long); a.size = sizeof(long); break;
            case Len::ll:
            case Len::I64:
            case Len::j: a.i = va_arg(m_ap, long long); a.size = 8; break;
            case Len::z:
            case Len::t:
            case Len::I: a.i = va_arg(m_ap, std::ptrdiff_t); a.size = sizeof(std::ptrdiff_t); break;
            // h and hh also land here, because short and char are promoted to int when passed
            // through "..."; SignedValue narrows them later.
            default: a.i = va_arg(m_ap, int); a.size = sizeof(int); break;
            }
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            a.kind = Arg::Kind::Unsigned;
            switch (s.len) {
            case Len::l: a.u = va_arg(m_ap, unsigned long); a.size = sizeof(long); break;
            case Len::ll:
            case Len::I64:
            case Len::j: a.u = va_arg(m_ap, unsigned long long); a.size = 8; break;
            case Len::z:
            case Len::t:
            case Len::I: a.u = va_arg(m_ap, std::size_t); a.size = sizeof(std::size_t); break;
            default: a.u = va_arg(m_ap, unsigned int); a.size = sizeof(int); break;
            }
            break;
        case 'c':
        case 'C':
            a.kind = Arg::Kind::Unsigned;
            a.size = sizeof(int);
            // A negative char keeps its low byte: 0xE9 passed as -23 becomes 0xFFFFFFE9, from
            // which AppendChar takes 0xE9 for a narrow character.
            a.u = static_cast<unsigned int>(va_arg(m_ap, int));
            a.charKind = WantsWide(s, wideOut) ? Arg::CharKind::Wide : Arg::CharKind::Narrow;
            break;
        case 's':
        case 'S':
            a.kind = WantsWide(s, wideOut) ? Arg::Kind::Wide : Arg::Kind::Narrow;
            a.p = va_arg(m_ap, const void*);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            a.kind = Arg::Kind::Double;
            // A long double must be read as such to keep the list in step. It is then reduced to
            // double, the type CFormat is given.
            a.d = s.len == Len::L ? static_cast<double>(va_arg(m_ap, long double)) : va_arg(m_ap, double);
            break;
        case 'p':
        // %n prints nothing, but its pointer is still taken so that the following arguments stay
        // aligned.
        case 'n':
            a.kind = Arg::Kind::Pointer;
            a.p = va_arg(m_ap, const void*);
            break;
        default: break;
        }
        return a;
    }

private:
    va_list m_ap;
};

locale_t ClassicLocale()
{
    // Created once, on first use, and kept for the life of the process. It can be null if
    // newlocale fails, which ClassicLocaleScope allows for.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Formats numbers with the "C" conventions for the duration of one call.
class ClassicLocaleScope {
public:
    // uselocale affects only the calling thread. Without a "C" locale m_old stays null, and
    // nothing is switched or restored.
    ClassicLocaleScope() : m_old(ClassicLocale() ? uselocale(ClassicLocale()) : nullptr) {}
    ~ClassicLocaleScope()
    {
        if (m_old) uselocale(m_old);
    }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t m_old;
};

// The pattern must match T: "ll" for the 64-bit integers, no prefix for double. Results of up to
// 127 characters come from the stack buffer. For a longer one the first call serves as
// measurement: a width of 200 gives n = 200, so 201 bytes are filled, terminator included, and cut
// back to 200. A failure gives an empty string.
template <class T>
std::string CFormat(const std::string& pattern, T value)
{
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, pattern.c_str(), value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), pattern.c_str(), value);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Rebuilds a directive for snprintf with the prefix that fits the widened value, not the one in
// the format: "%-8.3d" with length "ll" becomes "%-8.3lld".
std::string NumberPattern(const Directive& s, const char* length, char conv)
{
    std::string pattern = "%" + s.flags;
    if (s.width >= 0) pattern += std::to_string(s.width);
    if (s.precision >= 0) pattern += "." + std::to_string(s.precision);
    pattern += length;
    pattern += conv;
    return pattern;
}

// Brings an argument of another kind to a signed value instead of misreading it. Strings give 0.
long long SignedValue(const Arg& a, const Directive& s)
{
    long long v = 0;
    switch (a.kind) {
    case Arg::Kind::Signed: v = a.i; break;
    case Arg::Kind::Unsigned:
        switch (a.size) {
        case 1: v = static_cast<signed char>(a.u); break;
        case 2: v = static_cast<short>(a.u); break;
        // An unsigned value is reinterpreted at its own size, so a 4-byte 0xFFFFFFFF gives -1 and
        // not 4294967295.
        case 4: v = static_cast<int>(static_cast<unsigned int>(a.u)); break;
        default: v = static_cast<long long>(a.u); break;
        }
        break;
    case Arg::Kind::Double:
        // Only NaN differs from itself. The bounds lie just inside the 64-bit range, because
        // converting a double outside it is undefined.
        if (a.d != a.d) v = 0;
        else if (a.d >= 9.2e18) v = LLONG_MAX;
        else if (a.d <= -9.2e18) v = LLONG_MIN;
        else v = static_cast<long long>(a.d);
        break;
    case Arg::Kind::Pointer: v = static_cast<long long>(reinterpret_cast<std::intptr_t>(a.p)); break;
    default: break;
    }
    // Only h and hh narrow the value: 70000 under %hd gives 4464. With any other prefix, or none,
    // a 64-bit argument from a typed list prints whole.
    if (s.len == Len::h) v = static_cast<short>(v);
    if (s.len == Len::hh) v = static_cast<signed char>(v);
    return v;
}

unsigned long long UnsignedValue(const Arg& a, const Directive& s)
{
    unsigned long long v = 0;
    switch (a.kind) {
    case Arg::Kind::Unsigned: v = a.u; break;
    case Arg::Kind::Signed:
        switch (a.size) {
        case 1: v = static_cast<unsigned char>(a.i); break;
        case 2: v = static_cast<unsigned short>(a.i); break;
        // The size keeps sign extension out of the result: a 4-byte -1 under %x prints ffffffff,
        // not sixteen digits.
        case 4: v = static_cast<unsigned int>(a.i); break;
        default: v = static_cast<unsigned long long>(a.i); break;
        }
        break;
    // Goes through SignedValue for its NaN and range handling. The empty Directive leaves any h or
    // hh cut to the lines below.
    case Arg::Kind::Double: v = static_cast<unsigned long long>(SignedValue(a, Directive{})); break;
    case Arg::Kind::Pointer: v = reinterpret_cast<std::uintptr_t>(a.p); break;
    default: break;
    }
    if (s.len == Len::h) v = static_cast<unsigned short>(v);
    if (s.len == Len::hh) v = static_cast<unsigned char>(v);
    return v;
}

double DoubleValue(const Arg& a)
{
    switch (a.kind) {
    case Arg::Kind::Double: return a.d;
    case Arg::Kind::Signed: return static_cast<double>(a.i);
    case Arg::Kind::Unsigned: return static_cast<double>(a.u);
    default: return 0.0;
    }
}

// The two overloads let the templates below append snprintf's narrow output to either kind of
// string. Each byte becomes one unit, so the text must be ASCII.
void AppendAscii(std::string& out, const std::string& text) { out += text; }
void AppendAscii(std::wstring& out, const std::string& text)
{
    for (char c : text) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
}

// Removes a multibyte sequence left incomplete at the end by a cut.
void DropIncompleteTail(std::string& text)
{
    // Steps back over trailing continuation bytes to the byte before them and compares their
    // number with what that lead byte needs. For E2 82, cut from E2 82 AC, one is found and two
    // are needed, so both bytes go.
    std::size_t start = text.size();
    int continuation = 0;
    while (start > 0 && continuation < 4 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++continuation;
    }
    // Nothing but continuation bytes: there is no lead byte to judge by, and the text stays as it
    // is.
    if (start == 0) return;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const int need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (need > continuation) text.resize(start - 1);
}

// The text of a string argument in the output's kind, cut to `precision` units when given.
std::string StringText(const Arg& a, int precision, std::string*)
{
    // The unnamed last parameter only selects the overload by output type, so that a template can
    // call it.
    std::string text;
    const std::size_t limit = precision >= 0 ? static_cast<std::size_t>(precision) : std::string::npos;
    if (!a.p) {
        text = "(null)";
    } else if (a.kind == Arg::Kind::Narrow) {
        const char* p = static_cast<const char*>(a.p);
        // A known length wins. Otherwise a precision bounds the scan, so text without a
        // terminating zero is allowed if it has at least that many units; with no precision the
        // zero is required.
        const std::size_t n = a.length != std::string_view::npos ? a.length
                              : precision >= 0 ? strnlen(p, limit)
                                               : std::strlen(p);
        text.assign(p, n);
    } else {
        const wchar_t* p = static_cast<const wchar_t*>(a.p);
        const std::size_t n = a.length != std::string_view::npos ? a.length
                              : precision >= 0 ? wcsnlen(p, limit)
                                               : std::wcslen(p);
        // Convert no more than could survive the cut (every unit gives at least one byte).
        text = unicode::WideToUtf8(std::wstring_view(p, n < limit ? n : limit));
    }
    // The limit counts bytes here and applies to the null text too: "%.3s" with a null pointer
    // gives "(nu".
    if (text.size() > limit) text.resize(limit);
    if (precision >= 0) DropIncompleteTail(text); // a cut never splits a UTF-8 sequence
    return text;
}

std::wstring StringText(const Arg& a, int precision, std::wstring*)
{
    std::wstring text;
    const std::size_t limit = precision >= 0 ? static_cast<std::size_t>(precision) : std::wstring::npos;
    if (!a.p) {
        text = L"(null)";
    } else if (a.kind == Arg::Kind::Wide) {
        const wchar_t* p = static_cast<const wchar_t*>(a.p);
        const std::size_t n = a.length != std::string_view::npos ? a.length
                              : precision >= 0 ? wcsnlen(p, limit)
                                               : std::wcslen(p);
        text.assign(p, n);
    } else {
        const char* p = static_cast<const char*>(a.p);
        // The precision counts wide units, and one of them may come from several bytes, so it
        // cannot bound this scan. The whole text is converted first and cut below.
        const std::size_t n = a.length != std::string_view::npos ? a.length : std::strlen(p);
        text = unicode::Utf8ToWide(std::string_view(p, n));
    }
    if (text.size() > limit) text.resize(limit);
    return text;
}

// Width counts code units, so a two-byte UTF-8 character in a width of 3 gets one space in narrow
// output, but two when it is a single wide unit. Padding is by spaces even with the 0 flag, and
// longer text is not cut.
template <class CharT>
void AppendPadded(std::basic_string<CharT>& out, const std::basic_string<CharT>& text, const Directive& s)
{
    const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    if (!s.minus) out.append(pad, static_cast<CharT>(' '));
    out += text;
    if (s.minus) out.append(pad, static_cast<CharT>(' '));
}

template <class CharT>
void AppendChar(std::basic_string<CharT>& out, const Arg& a, const Directive& s, bool wideOut)
{
    Arg::CharKind kind = a.charKind;
    // An argument that is itself a character keeps its own kind; the format decides only for plain
    // integers.
    if (kind == Arg::CharKind::NotChar) kind = WantsWide(s, wideOut) ? Arg::CharKind::Wide : Arg::CharKind::Narrow;
    const unsigned long long raw = a.kind == Arg::Kind::Signed ? static_cast<unsigned long long>(a.i) : a.u;
    std::basic_string<CharT> text;
    if (kind == Arg::CharKind::Narrow) {
        // Narrow output takes the byte as it stands, so a multibyte character can be built from
        // several %c. In wide output a lone byte from 0x80 up is no character and becomes
        // kReplacement.
        const auto byte = static_cast<unsigned char>(raw);
        if constexpr (std::is_same_v<CharT, char>)
            text += static_cast<char>(byte);
        else
            text += byte < 0x80 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(unicode::kReplacement);
    } else {
        const auto cp = static_cast<char32_t>(static_cast<std::uint32_t>(raw));
        if constexpr (std::is_same_v<CharT, char>)
            unicode::AppendUtf8(text, cp);
        else
            text += static_cast<wchar_t>(cp);
    }
    AppendPadded(out, text, s);
}

// Appends the text of one directive. A conversion that does not suit its argument leaves the
// switch by break and is printed by the argument's own kind below, so with a typed list "%d" given
// a string prints the string and "%s" given 5 prints 5.
template <class CharT>
void AppendConversion(std::basic_string<CharT>& out, const Directive& s, Source& src)
{
    constexpr bool wideOut = std::is_same_v<CharT, wchar_t>;
    // Taken before the early returns, so a directive that prints nothing still uses up its
    // argument.
    const Arg a = src.Next(s, wideOut);
    if (s.conv == 'n') return; // never writes through a pointer
    // A missing argument prints nothing, not even padding.
    if (a.kind == Arg::Kind::None) return;
    switch (s.conv) {
    case 'd':
    case 'i':
        if (a.kind == Arg::Kind::Narrow || a.kind == Arg::Kind::Wide) break;
        AppendAscii(out, CFormat(NumberPattern(s, "ll", s.conv), SignedValue(a, s)));
        return;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        if (a.kind == Arg::Kind::Narrow || a.kind == Arg::Kind::Wide) break;
        AppendAscii(out, CFormat(NumberPattern(s, "ll", s.conv), UnsignedValue(a, s)));
        return;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (a.kind == Arg::Kind::Narrow || a.kind == Arg::Kind::Wide) break;
        AppendAscii(out, CFormat(NumberPattern(s, "", s.conv), DoubleValue(a)));
        return;
    case 'p': {
        // Pointers print as fixed-width upper-case hexadecimal digits.
        Directive hex = s;
        // Two digits per byte, so 16 for an 8-byte pointer, filled with zeros. The precision is
        // removed because printf ignores the 0 flag when one is given. The directive's own width
        // is applied afterwards, with spaces.
        hex.flags = "0";
        hex.width = static_cast<int>(2 * sizeof(void*));
        hex.precision = -1;
        std::basic_string<CharT> text;
        AppendAscii(text, CFormat(NumberPattern(hex, "ll", 'X'), UnsignedValue(a, Directive{})));
        AppendPadded(out, text, s);
        return;
    }
    case 'c':
    case 'C':
        if (a.kind == Arg::Kind::Signed || a.kind == Arg::Kind::Unsigned) {
            AppendChar(out, a, s, wideOut);
            return;
        }
        break;
    default: break;
    }
    // Strings, and any argument whose kind does not fit its conversion.
    if (a.kind == Arg::Kind::Narrow || a.kind == Arg::Kind::Wide) {
        AppendPadded(out, StringText(a, s.precision, static_cast<std::basic_string<CharT>*>(nullptr)), s);
    } else if (a.kind == Arg::Kind::Double) {
        std::basic_string<CharT> text;
        AppendAscii(text, CFormat("%g", a.d));
        AppendPadded(out, text, s);
    } else {
        std::basic_string<CharT> text;
        // Signed values and pointers both print in decimal here; the empty Directive prevents
        // narrowing.
        AppendAscii(text, a.kind == Arg::Kind::Unsigned ? std::to_string(a.u) : std::to_string(SignedValue(a, Directive{})));
        AppendPadded(out, text, s);
    }
}

// Leaves p on the first character that is not a digit. No digits give 0, so "%.f" means precision
// 0, as in C. Clamping at each step keeps v from overflowing however long the number is.
template <class CharT>
int ParseNumber(const CharT*& p)
{
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        if (v > kMaxWidth) v = kMaxWidth;
        ++p;
    }
    return static_cast<int>(v);
}

template <class CharT>
void Run(std::basic_string<CharT>& out, const CharT* format, Source& src)
{
    if (!format) return;
    // Held for the whole run, so the decimal point is '.' whatever the thread's locale, which is
    // restored on every way out.
    ClassicLocaleScope classic;
    const CharT* p = format;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        // Remembers the '%' so that an unknown directive can be copied from its beginning.
        const CharT* start = p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        Directive s;
        for (;; ++p) {
            if (*p == '-') s.minus = true;
            else if (*p == '+' || *p == ' ' || *p == '#' || *p == '0') {}
            else break;
            s.flags += static_cast<char>(*p);
        }
        if (*p == '*') {
            ++p;
            int w = src.NextInt();
            if (w < 0) {
                // As in C, a negative '*' width means left alignment: -8 becomes '-' with width 8.
                // INT_MIN has no positive counterpart, so it is replaced before the clamp.
                s.minus = true;
                s.flags += '-';
                w = w == INT_MIN ? INT_MAX : -w;
            }
            s.width = w > kMaxWidth ? kMaxWidth : w;
        } else if (*p >= '0' && *p <= '9') {
            s.width = ParseNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                const int prec = src.NextInt();
                // A negative '*' precision counts as none given, as in C.
                s.precision = prec < 0 ? -1 : prec > kMaxWidth ? kMaxWidth : prec;
            } else {
                s.precision = ParseNumber(p);
            }
        }
        switch (*p) {
        case 'h':
            ++p;
            s.len = Len::h;
            if (*p == 'h') {
                ++p;
                s.len = Len::hh;
            }
            break;
        case 'l':
            ++p;
            s.len = Len::l;
            if (*p == 'l') {
                ++p;
                s.len = Len::ll;
            }
            break;
        case 'L': ++p; s.len = Len::L; break;
        case 'z': ++p; s.len = Len::z; break;
        case 'j': ++p; s.len = Len::j; break;
        case 't': ++p; s.len = Len::t; break;
        case 'w': ++p; s.len = Len::w; break;
        case 'I':
            ++p;
            // p[1] is looked at only after p[0] has matched, so the test does not run past the
            // terminator. "%Id" takes the last branch, with 'd' still to be read.
            if (p[0] == '6' && p[1] == '4') {
                p += 2;
                s.len = Len::I64;
            } else if (p[0] == '3' && p[1] == '2') {
                p += 2;
                s.len = Len::I32;
            } else {
                s.len = Len::I;
            }
            break;
        default: break;
        }
        const CharT c = *p;
        const bool known = c == 'd' || c == 'i' || c == 'u' || c == 'o' || c == 'x' || c == 'X' || c == 'c' ||
                           c == 'C' || c == 's' || c == 'S' || c == 'e' || c == 'E' || c == 'f' || c == 'F' ||
                           c == 'g' || c == 'G' || c == 'a' || c == 'A' || c == 'p' || c == 'n';
        if (!known) {
            // Not a conversion: copy what was read as it stands.
            out.append(start, static_cast<std::size_t>(p - start));
            // The test keeps p on the terminator when the format ends inside a directive, so
            // "100%" comes out unchanged.
            if (*p) out += *p++;
            continue;
        }
        ++p;
        // c is one of the ASCII letters tested above, so nothing is lost in narrowing it.
        s.conv = static_cast<char>(c);
        AppendConversion(out, s, src);
    }
}

} // namespace

// args must hold count entries for the duration of the call. A null format appends nothing.
void FormatArgs(std::string& out, const char* format, const Arg* args, std::size_t count)
{
    ListSource src(args, count);
    Run(out, format, src);
}

void FormatArgs(std::wstring& out, const wchar_t* format, const Arg* args, std::size_t count)
{
    ListSource src(args, count);
    Run(out, format, src);
}

// The caller still owns ap and must end it. Unlike FormatArgs, this cannot detect missing or
// mismatched arguments.
void FormatList(std::string& out, const char* format, va_list ap)
{
    VaSource src(ap);
    Run(out, format, src);
}

void FormatList(std::wstring& out, const wchar_t* format, va_list ap)
{
    VaSource src(ap);
    Run(out, format, src);
}

} // namespace strformat
