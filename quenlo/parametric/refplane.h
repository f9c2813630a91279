#pragma once
// CReferencePlane: a named reference plane of a member ("SELECT_Reference_Plane"): one of the
// three principal planes and a picked point. It is kept as recorded data; a sketch's placement
// comes from its own coordinate system.
#include "ifc/parampoint.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

class CReferencePlane {
public:
    enum PlaneType : int { kUnset = -1, kPlaneXY = 0, kPlaneYZ = 1, kPlaneZX = 2 };

    CReferencePlane() = default;

    // Reads "result_object_name", "plane" (the exact texts "PlaneXY", "PlaneYZ" and "PlaneZX"
    // set the type; any other text keeps it) and "picking_point" (three plain values).
    void Read(const IXMLDOMNodeListPtr& list);

    const CStringA& GetName() const { return m_name; }
    const CStringA& GetPlane() const { return m_plane; }
    int GetPlaneType() const { return m_planeType; }
    const CParamPoint& GetPickingPoint() const { return m_pickingPoint; }

private:
    CStringA m_plane;
    CParamPoint m_pickingPoint;
    CStringA m_name;
    int m_planeType = kUnset;
};
