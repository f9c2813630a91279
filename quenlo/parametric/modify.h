#pragma once
// CModify: the base of the modifiers a template applies to its objects (arrays). It adds nothing
// to CJexObject: Build and Update are the base's, which do nothing.
#include "ifc/jexobject.h"

class CModify : public CJexObject {
public:
    CModify() = default;
    ~CModify() override;
};
