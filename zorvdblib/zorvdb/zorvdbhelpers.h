#pragma once
// The library's free helpers: class type of an object, degrees from radians, text tests and
// conversions, the host module's path.
#include "mfc/cstring.h"
#include "win/windef.h"
#include "zorvdb/zorvdbdefs.h"
#include "zorvdb/zorvexport.h"

// The object's class type, or 56 (no object) for a null pointer.
ZORVDB_EXPORT ZorvDb::ClassType _getClassType(const CZorvDbObject* object);
ZORVDB_EXPORT double _radianToDegree(double radians);
// After trimming white space at both ends: every character is a decimal digit (true when empty).
ZORVDB_EXPORT bool _isDigitValue(CStringW text);
// After trimming: no character is a letter (true when empty). Letters are judged without
// regard to the process locale: ASCII letters and, beyond ASCII, alphabetic characters of the
// wide-character classification in the C.UTF-8 locale.
ZORVDB_EXPORT bool _isNumericValue(CStringW text);
// The full path of the host's program file; always true.
ZORVDB_EXPORT bool _GetModulePath(CStringW& path);
// `text` converted to a multibyte code page (949 Korean, 65001 UTF-8, other values: the
// system's narrow encoding), zero-terminated, allocated with new[]; the caller deletes it.
ZORVDB_EXPORT char* _ConvertUnicodeToAnsi(const wchar_t* text, UINT codePage);
// Reads a decimal integer as _wtoi does: leading blanks, an optional sign, digits up to the
// first other character; 0 when there are none. Values beyond the int range are clamped.
ZORVDB_EXPORT int ZorvDbWtoi(const wchar_t* text);
// Degrees to radians: d * pi, then divided by 180.
ZORVDB_EXPORT double _degreeToRadian(double degrees);
