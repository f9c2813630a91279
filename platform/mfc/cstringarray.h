/*
 * Lets the string arrays take plain text pointers: each overload builds a temporary StringT and
 * passes it to the inherited method of the same name.
 */
#pragma once
// CStringArray: an array of strings. CStringArrayA holds CStringA, CStringArrayW holds CStringW;
// CStringArray is the one that matches CString (UNICODE).
#include "mfc/carray.h"
#include "mfc/cstring.h"

template <class StringT>
class CStringArrayT : public CArray<StringT, const StringT&> {
public:
    using CArray<StringT, const StringT&>::Add;
    using CArray<StringT, const StringT&>::InsertAt;
    using CArray<StringT, const StringT&>::SetAt;
    using CArray<StringT, const StringT&>::SetAtGrow;
    using PCXSTR = typename StringT::PCXSTR;
    // Without the using-declarations above, this overload would hide the inherited Add, and as
    // StringT converts to PCXSTR the call would recurse without end. Null text adds an empty
    // string.
    INT_PTR Add(PCXSTR text) { return Add(StringT(text)); }
    void SetAt(INT_PTR index, PCXSTR text) { SetAt(index, StringT(text)); }
    void SetAtGrow(INT_PTR index, PCXSTR text) { SetAtGrow(index, StringT(text)); }
    void InsertAt(INT_PTR index, PCXSTR text, INT_PTR count = 1) { InsertAt(index, StringT(text), count); }
};

using CStringArrayA = CStringArrayT<CStringA>;
using CStringArrayW = CStringArrayT<CStringW>;
#ifdef UNICODE
using CStringArray = CStringArrayW;
#else
using CStringArray = CStringArrayA;
#endif
