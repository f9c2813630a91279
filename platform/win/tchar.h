#pragma once
// The generic-text names: TCHAR, LPTSTR, LPCTSTR and _T() mean wide text when UNICODE is defined
// (the library) and narrow UTF-8 text otherwise (the main program). Also the number parsers of
// the C runtime that the code uses on wide text.
#include "win/windef.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#ifdef UNICODE
using TCHAR = wchar_t;
#define ZORV_TEXT_(x) L##x
#else
using TCHAR = char;
#define ZORV_TEXT_(x) x
#endif
using LPTSTR = TCHAR*;
using LPCTSTR = const TCHAR*;
#ifndef _T
#define _T(x) ZORV_TEXT_(x)
#endif
#ifndef TEXT
#define TEXT(x) ZORV_TEXT_(x)
#endif

// Decimal integers: leading white space, an optional sign, then digits up to the first other
// character; 0 when there are none. A value out of range gives the nearest limit. A null text gives 0.
int _wtoi(const wchar_t* text);
long _wtol(const wchar_t* text);
long long _wtoi64(const wchar_t* text);
// A floating-point number as strtod reads it, always with "." as the decimal point whatever the
// process locale; 0.0 when the text does not start with a number.
double _wtof(const wchar_t* text);
// The same for narrow text: atof with "." as the decimal point in every locale.
double ZorvAtof(const char* text);

#ifdef UNICODE
#define _ttoi _wtoi
#define _ttol _wtol
#define _ttoi64 _wtoi64
#define _tstof _wtof
#define _ttof _wtof
#define _tcslen wcslen
#define _tcscmp wcscmp
#else
#define _ttoi atoi
#define _ttol atol
#define _ttoi64 atoll
#define _tstof ZorvAtof
#define _ttof ZorvAtof
#define _tcslen strlen
#define _tcscmp strcmp
#endif
