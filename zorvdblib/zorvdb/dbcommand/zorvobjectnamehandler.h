#pragma once
// CZorvObjectNameHandler: the display names of the class types and of the polyline kinds, for a
// host's property displays. A number outside the names answers an empty text.
#include "mfc/cstring.h"
#include "zorvdb/zorvexport.h"

#include <vector>

class ZORVDB_EXPORT CZorvObjectNameHandler {
public:
    CZorvObjectNameHandler() = default;
    ~CZorvObjectNameHandler() = default;

    // Append the 55 class-type names / "None" and "Composite"; answer how many were appended.
    // The argument is not read.
    int LoadName(CStringW = CStringW());
    int LoadType(CStringW = CStringW());
    CStringW getName(int type) const;
    CStringW getPolyType(int kind) const;

private:
    std::vector<CStringW> m_names;
    std::vector<CStringW> m_types;
};
