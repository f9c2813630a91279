#pragma once
// CIfcAxis2Placement3D: one IFC axis placement (a location with an axis and a reference
// direction), read from an IfcAxis2Placement3D or an IfcAxis2Placement2D instance.
//
// Apply moves a shape from the placement's local coordinate system into the system the
// placement is relative to. A two-dimensional placement (two coordinates, two direction
// ratios, no axis) becomes a placement in the XY plane. Direction ratios are kept as read, not
// normalised.
#include "ifcengine/ifcengine.h"
#include "zorvge/gemath/zorvgepoint3d.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

class CIfcAxis2Placement3D {
public:
    // Location at the origin, zero vectors, not read.
    CIfcAxis2Placement3D() = default;

    // Reads "Location", "RefDirection" and "Axis" of the placement; unset ones give the origin,
    // (1, 0, 0) and (0, 0, 1). Instance 0 gives the identity placement.
    void Read(SdaiInstance placement);

    // The local coordinate system. Raises Standard_ConstructionError (an Open CASCADE failure)
    // for an axis or reference direction of zero length or for parallel ones.
    gp_Ax3 GetAx3() const;
    // The displacement from the standard system to the local one (identity when not read);
    // raises as GetAx3.
    gp_Trsf GetTrsf() const;
    // The shape moved into the parent system; unchanged when the placement was never read.
    // Raises as GetAx3.
    TopoDS_Shape Apply(TopoDS_Shape shape) const;

    SdaiInstance GetInstance() const { return m_instance; }
    const CZorvGePoint3d& GetLocation() const { return m_location; }
    const CZorvGeVector3d& GetAxis() const { return m_axis; }
    const CZorvGeVector3d& GetRefDirection() const { return m_refDirection; }
    bool IsRead() const { return m_read != 0; }

private:
    SdaiInstance m_instance = 0;
    CZorvGePoint3d m_location;
    CZorvGeVector3d m_axis;
    CZorvGeVector3d m_refDirection;
    int m_read = 0;
};

// Reads the "DirectionRatios" of an IfcDirection into v: 2 members give (a, b, 0), 3 members
// all three. False (v untouched) for instance 0 or any other count.
bool ReadIfcDirection(SdaiInstance direction, CZorvGeVector3d& v);
// Reads the "Coordinates" of an IfcCartesianPoint into p: 2 members give (a, b, 0), 3 members
// all three. False (p untouched) for instance 0 or any other count.
bool ReadIfcPoint(SdaiInstance point, CZorvGePoint3d& p);
// The same, but a coordinate that is no number the reader can hold (one beyond the range of a
// double, a text) is NaN rather than 0: the point is not taken for one on an axis.
bool ReadIfcPointOrNaN(SdaiInstance point, CZorvGePoint3d& p);
