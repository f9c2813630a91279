/*
 * Reads an IFC axis placement into a location, an axis and a reference direction, and turns these
 * into an OCCT coordinate system, a transform or a moved shape. Faults travel as text, and an
 * empty string means success. Read fetches each part through ReadPointOf or ReadDirectionOf, which
 * check the reference before the numbers, and keeps the first fault in m_fault. GetTrsf and Apply
 * change nothing until Read has run.
 */
#include "ifc/ifcaxis2placement3d.h"

#include "ifc/ifcread.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>

namespace {

// Why the list `listName` of `holder` holds no two or three usable numbers (each within
// kFarthest: a direction ratio of 1e308 is no more a direction than a coordinate of 1e308 is a
// position), `noun` naming its members ("coordinate"); the numbers are stored in `out` when it
// does.
std::string Axis2ListFault(SdaiInstance holder, const char* listName, const std::string& what, const char* noun,
                           double out[3])
{
    // The values are checked before the count, so a list of four with an unusable number is
    // reported for that number.
    const std::vector<double> v = IfcRead::Reals(IfcRead::Aggregate(holder, listName));
    for (const double value : v) {
        if (const char* fault = IfcRead::NumberFault(value))
            return what + " has a " + noun + " that " + fault;
    }
    if (v.size() != 2 && v.size() != 3)
        return what + " has " + std::to_string(v.size()) + " " + noun + (v.size() == 1 ? "" : "s") + ", not 2 or 3";
    // Reached only when the whole list is good, so `out` is never half filled. A list of two gets
    // z = 0: (3, 4) becomes (3, 4, 0).
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v.size() == 3 ? v[2] : 0.0;
    return std::string();
}

} // namespace

std::string ReadCheckedPoint(SdaiInstance point, const std::string& what, CZorvGePoint3d& p)
{
    if (!IfcRead::IsKindOf(point, "IfcCartesianPoint"))
        return point == 0 ? what + " is not given" : IfcRead::WrongKindReason(what, IfcRead::WithArticle(IfcRead::EntityName(point)), "a point");
    // Left unset on purpose: it is read only when the fault is empty.
    double c[3];
    std::string fault = Axis2ListFault(point, "Coordinates", what, "coordinate", c);
    if (fault.empty())
        p.set(c[0], c[1], c[2]);
    return fault;
}

std::string ReadCheckedDirection(SdaiInstance direction, const std::string& what, CZorvGeVector3d& v)
{
    if (!IfcRead::IsKindOf(direction, "IfcDirection"))
        return direction == 0 ? what + " is not given"
                              : IfcRead::WrongKindReason(what, IfcRead::WithArticle(IfcRead::EntityName(direction)), "a direction");
    double c[3];
    std::string fault = Axis2ListFault(direction, "DirectionRatios", what, "direction ratio", c);
    if (!fault.empty())
        return fault;
    // Only exact zeros are refused. A tiny ratio such as 1e-200 still gives a direction, because
    // UnitDirection scales it up first.
    if (c[0] == 0.0 && c[1] == 0.0 && c[2] == 0.0)
        return what + " has zero length";
    // Stored as read, not normalized; UnitDirection does that when the axes are built.
    v.set(c[0], c[1], c[2]);
    return std::string();
}

namespace {

// Reads the instance of `entityName` that `attribute` of `owner` names with `read`; the reason
// it cannot be followed or read, empty when it is read or unset.
template <class Value>
std::string Axis2ReadReferenced(SdaiInstance owner, const char* attribute, const std::string& what,
                                const char* entityName, const char* expected,
                                std::string (*read)(SdaiInstance, const std::string&, Value&), Value& value)
{
    if (std::string fault = IfcRead::ReferenceFault(owner, attribute, entityName, what, expected); !fault.empty())
        return fault;
    const SdaiInstance instance = IfcRead::Instance(owner, attribute);
    // An unset attribute is no fault and leaves `value` untouched, so a default the caller put
    // there stays in force.
    return instance == 0 ? std::string() : read(instance, what, value);
}

} // namespace

std::string ReadPointOf(SdaiInstance owner, const char* attribute, const std::string& what, CZorvGePoint3d& p)
{
    return Axis2ReadReferenced(owner, attribute, what, "IfcCartesianPoint", "a point", &ReadCheckedPoint, p);
}

std::string ReadDirectionOf(SdaiInstance owner, const char* attribute, const std::string& what, CZorvGeVector3d& v)
{
    return Axis2ReadReferenced(owner, attribute, what, "IfcDirection", "a direction", &ReadCheckedDirection, v);
}

// Reads nothing itself: `placement` must already have been through Read. The reference is checked
// first, then the fault found by that Read is passed on with `what` in front.
std::string PlacementFault(SdaiInstance owner, const char* attribute, const std::string& what,
                           const CIfcAxis2Placement3D& placement)
{
    if (std::string fault = IfcRead::ReferenceFault(owner, attribute, "IfcPlacement", what, "an axis placement");
        !fault.empty())
        return fault;
    return placement.GetFault().empty() ? std::string() : what + ": " + placement.GetFault();
}

gp_Dir UnitDirection(const CZorvGeVector3d& v)
{
    // Scaled first, so that ratios near the largest double do not overflow on the way.
    const double largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    // For example (3e200, 4e200, 0) is scaled to (0.75, 1, 0) and becomes (0.6, 0.8, 0), while its
    // unscaled squares would overflow. A zero or non-finite largest value keeps the scale at 1.
    const double scale = largest > 0.0 && std::isfinite(largest) ? 1.0 / largest : 1.0;
    return gp_Dir(v.x * scale, v.y * scale, v.z * scale);
}

void CIfcAxis2Placement3D::Read(SdaiInstance placement)
{
    // Set even when a fault follows, so m_fault and not m_read tells whether the placement is
    // usable.
    m_read = 1;
    m_instance = placement;
    m_fault.clear();
    // These defaults, X and Z, remain when the file leaves the directions unset.
    m_refDirection.set(1.0, 0.0, 0.0);
    m_axis.set(0.0, 0.0, 1.0);
    if (placement == 0)
        return;
    m_fault = ReadPointOf(placement, "Location", "location", m_location);
    if (m_fault.empty())
        m_fault = ReadDirectionOf(placement, "RefDirection", "reference direction", m_refDirection);
    if (m_fault.empty())
        m_fault = ReadDirectionOf(placement, "Axis", "axis", m_axis);
    if (!m_fault.empty())
        return;
    try {
        // The result is dropped; the call is a trial that raises when no axes can be built, as
        // with axis (0, 0, 1) and reference direction (0, 0, 2).
        GetAx3();
    } catch (const Standard_Failure&) {
        m_fault = "axis and reference direction are parallel";
    }
}

gp_Ax3 CIfcAxis2Placement3D::GetAx3() const
{
    // The reference direction need not be perpendicular to the axis: gp_Ax3 keeps the part that
    // is, so axis (0, 0, 1) with (1, 0, 1) gives X as (1, 0, 0).
    return gp_Ax3(gp_Pnt(m_location.x, m_location.y, m_location.z), UnitDirection(m_axis),
                  UnitDirection(m_refDirection));
}

gp_Trsf CIfcAxis2Placement3D::GetTrsf() const
{
    gp_Trsf t;
    // Maps the world axes onto the placement's, so the local origin lands on the location. Without
    // a Read, `t` stays the identity.
    if (m_read != 0)
        t.SetDisplacement(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), GetAx3());
    return t;
}

TopoDS_Shape CIfcAxis2Placement3D::Apply(TopoDS_Shape shape) const
{
    if (m_read == 0 || shape.IsNull())
        return shape;
    // Copy is off, so the moved shape can share its geometry with the one passed in.
    BRepBuilderAPI_Transform transform(shape, GetTrsf(), Standard_False);
    return transform.Shape();
}
