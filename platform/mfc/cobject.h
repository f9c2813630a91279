#pragma once
// CObject, the common base of the framework's polymorphic classes, and POSITION, the opaque
// iterator of its collections.
#include "win/windef.h"

struct __POSITION {};
using POSITION = __POSITION*;

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;
};
