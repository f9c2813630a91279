#pragma once
// The framework's arrays of pointers: CPtrArray (void*) and CObArray (CObject*). Neither owns
// what it points to.
#include "mfc/carray.h"
#include "mfc/cobject.h"

class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
