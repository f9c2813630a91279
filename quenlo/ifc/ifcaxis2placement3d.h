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
#include <gp_Dir.hxx>
#include <gp_Trsf.hxx>

#include <string>

class CIfcAxis2Placement3D {
public:
    // Location at the origin, zero vectors, not read.
    CIfcAxis2Placement3D() = default;

    // Reads "Location", "RefDirection" and "Axis" of the placement; unset ones give the origin,
    // (1, 0, 0) and (0, 0, 1). Instance 0 gives the identity placement. What makes no coordinate
    // system is kept as the fault (see GetFault).
    void Read(SdaiInstance placement);
    // Why the placement read gives no coordinate system, in a few words ("location has a
    // coordinate that is no finite number", "axis has zero length", "axis and reference
    // direction are parallel"); empty when it gives one. A location, axis or reference direction that refers
    // to a missing instance or to something else than a point or a direction, or whose list
    // holds other than two or three finite numbers (a coordinate beyond kFarthest included), is
    // a fault. (Read as designed, a list of another count kept the origin or the default
    // direction: a location written ((1000.,0.,0.)) put its member at the origin, and an axis
    // written ((0.,1.,0.)) stood it upright again.)
    const std::string& GetFault() const { return m_fault; }

    // The local coordinate system. Raises Standard_ConstructionError (an Open CASCADE failure)
    // for an axis or reference direction of zero length or for parallel ones. Directions of
    // any size make it (they are scaled down before they are made unit vectors).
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
    std::string m_fault;
};

// Reads the IfcCartesianPoint `point` into p (two coordinates give (a, b, 0)), `what` naming it
// in the reason given when it cannot be read: another kind than a point, coordinates other than
// two or three, one that is no finite number or lies beyond kFarthest. Empty when it is read.
std::string ReadCheckedPoint(SdaiInstance point, const std::string& what, CZorvGePoint3d& p);
// The same for the IfcDirection `direction` into v: ratios other than two or three numbers
// within kFarthest, or all of them zero.
std::string ReadCheckedDirection(SdaiInstance direction, const std::string& what, CZorvGeVector3d& v);
// Reads the point that `attribute` of `owner` names as ReadCheckedPoint does; p stays as it
// was when the attribute is unset. The reason also tells a reference to a missing instance and
// a value of another kind.
std::string ReadPointOf(SdaiInstance owner, const char* attribute, const std::string& what, CZorvGePoint3d& p);
// The same for the direction that `attribute` of `owner` names.
std::string ReadDirectionOf(SdaiInstance owner, const char* attribute, const std::string& what,
                            CZorvGeVector3d& v);
// Why the axis placement that `attribute` of `owner` names, read into `placement`, gives no
// coordinate system: the reference cannot be followed to a placement, or the placement's own
// fault; `what` names it ("position: axis has zero length"). Empty when it gives one or is unset.
std::string PlacementFault(SdaiInstance owner, const char* attribute, const std::string& what,
                           const CIfcAxis2Placement3D& placement);
// The unit vector of a direction of any size that is not zero (raises as gp_Dir for zero).
gp_Dir UnitDirection(const CZorvGeVector3d& v);
// Reads the "Coordinates" of an IfcCartesianPoint into p: 2 members give (a, b, 0), 3 members
// all three. False (p untouched) for instance 0 or any other count.
bool ReadIfcPoint(SdaiInstance point, CZorvGePoint3d& p);
// The same, but a coordinate that is no number the reader can hold (one beyond the range of a
// double, a text) is NaN rather than 0: the point is not taken for one on an axis.
bool ReadIfcPointOrNaN(SdaiInstance point, CZorvGePoint3d& p);
