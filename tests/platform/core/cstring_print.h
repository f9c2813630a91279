#pragma once
// Readable failure messages for the string classes in GoogleTest.
#include "mfc/cstring.h"
#include "win/unicodeconv.h"

#include <ostream>

inline void PrintTo(const CStringA& s, std::ostream* os) { *os << '"' << s.GetString() << '"'; }
inline void PrintTo(const CStringW& s, std::ostream* os)
{
    *os << "L\"" << unicode::WideToUtf8(s.View()) << '"';
}
