#pragma once
// The printf-style formatter behind CStringA::Format and CStringW::Format.
//
// Conversions: d i u o x X c C s S e E f F g G a A p %, flags "-+ 0#", width and precision
// (numbers or "*"), length modifiers hh h l ll L z j t w I I32 I64.
// Strings follow the framework's convention: in a narrow format "%s" is a narrow (UTF-8) string
// and "%S" a wide one; in a wide format "%s" is a wide string and "%S" a narrow one ("%hs" is
// always narrow, "%ls"/"%ws" always wide). A string of the other kind is converted (UTF-8 <-> wide).
// A null string prints "(null)". Numbers always use "." as the decimal point, whatever the
// process locale. "%n" writes nothing. An unknown conversion is copied to the output as written.
//
// The typed entry (FormatArgs) records what each argument really is, so a mismatch between the
// format and an argument cannot read the wrong bytes: a wide string passed to "%s" of a narrow
// format is converted, a missing argument prints nothing. Objects with GetString() (the string
// classes), std::string(_view) and std::wstring(_view) are accepted directly.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace strformat {

struct Arg {
    enum class Kind : unsigned char { None, Signed, Unsigned, Double, Narrow, Wide, Pointer };
    enum class CharKind : unsigned char { NotChar, Narrow, Wide };
    Kind kind = Kind::None;
    CharKind charKind = CharKind::NotChar;
    unsigned char size = 0; // bytes of an integer argument
    long long i = 0;
    unsigned long long u = 0;
    double d = 0;
    const void* p = nullptr;
    std::size_t length = std::string_view::npos; // string length; npos: up to the terminating zero
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
Arg MakeArg(const T& v)
{
    using U = std::remove_cv_t<T>;
    Arg a;
    if constexpr (requires { v.GetString(); v.GetLength(); }) {
        using P = std::remove_cv_t<std::remove_pointer_t<decltype(v.GetString())>>;
        a.kind = std::is_same_v<P, wchar_t> ? Arg::Kind::Wide : Arg::Kind::Narrow;
        a.p = v.GetString();
        a.length = static_cast<std::size_t>(v.GetLength());
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        a.kind = Arg::Kind::Narrow;
        a.p = v.data();
        a.length = v.size();
    } else if constexpr (std::is_same_v<U, std::wstring> || std::is_same_v<U, std::wstring_view>) {
        a.kind = Arg::Kind::Wide;
        a.p = v.data();
        a.length = v.size();
    } else if constexpr (std::is_array_v<U>) {
        return MakeArg(static_cast<const std::remove_extent_t<U>*>(v));
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_same_v<P, char> || std::is_same_v<P, unsigned char> ||
                      std::is_same_v<P, signed char>)
            a.kind = Arg::Kind::Narrow;
        else if constexpr (std::is_same_v<P, wchar_t>)
            a.kind = Arg::Kind::Wide;
        else
            a.kind = Arg::Kind::Pointer;
        a.p = static_cast<const void*>(v);
    } else if constexpr (std::is_null_pointer_v<U>) {
        a.kind = Arg::Kind::Pointer;
    } else if constexpr (std::is_enum_v<U>) {
        return MakeArg(static_cast<std::underlying_type_t<U>>(v));
    } else if constexpr (std::is_floating_point_v<U>) {
        a.kind = Arg::Kind::Double;
        a.d = static_cast<double>(v);
    } else if constexpr (std::is_integral_v<U>) {
        if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char> ||
                      std::is_same_v<U, unsigned char>)
            a.charKind = Arg::CharKind::Narrow;
        else if constexpr (std::is_same_v<U, wchar_t> || std::is_same_v<U, char16_t> ||
                           std::is_same_v<U, char32_t>)
            a.charKind = Arg::CharKind::Wide;
        a.size = static_cast<unsigned char>(sizeof(U));
        if constexpr (std::is_signed_v<U>) {
            a.kind = Arg::Kind::Signed;
            a.i = static_cast<long long>(v);
        } else {
            a.kind = Arg::Kind::Unsigned;
            a.u = static_cast<unsigned long long>(v);
        }
    } else {
        static_assert(kAlwaysFalse<T>, "this argument type cannot be formatted");
    }
    return a;
}

// Appends the formatted text to `out`, taking the arguments from the list.
void FormatArgs(std::string& out, const char* format, const Arg* args, std::size_t count);
void FormatArgs(std::wstring& out, const wchar_t* format, const Arg* args, std::size_t count);
// Appends the formatted text to `out`, taking each argument from `ap` as the format says.
void FormatList(std::string& out, const char* format, va_list ap);
void FormatList(std::wstring& out, const wchar_t* format, va_list ap);

} // namespace strformat
