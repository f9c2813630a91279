#include "ifc/ifcaxis2placement3d.h"

#include "ifc/ifcread.h"

#include <BRepBuilderAPI_Transform.hxx>

#include <limits>

namespace {

// Two or three reals of an aggregate; false for any other count.
bool ReadTriple(SdaiAggr list, double& a, double& b, double& c)
{
    const std::vector<double> v = IfcRead::Reals(list);
    if (v.size() == 2) {
        a = v[0];
        b = v[1];
        c = 0.0;
        return true;
    }
    if (v.size() == 3) {
        a = v[0];
        b = v[1];
        c = v[2];
        return true;
    }
    return false;
}

} // namespace

bool ReadIfcDirection(SdaiInstance direction, CZorvGeVector3d& v)
{
    if (direction == 0)
        return false;
    double a = 0, b = 0, c = 0;
    if (!ReadTriple(IfcRead::Aggregate(direction, "DirectionRatios"), a, b, c))
        return false;
    v.set(a, b, c);
    return true;
}

bool ReadIfcPoint(SdaiInstance point, CZorvGePoint3d& p)
{
    if (point == 0)
        return false;
    double a = 0, b = 0, c = 0;
    if (!ReadTriple(IfcRead::Aggregate(point, "Coordinates"), a, b, c))
        return false;
    p.set(a, b, c);
    return true;
}

bool ReadIfcPointOrNaN(SdaiInstance point, CZorvGePoint3d& p)
{
    if (point == 0)
        return false;
    const SdaiAggr coordinates = IfcRead::Aggregate(point, "Coordinates");
    const SdaiInteger n = sdaiGetMemberCount(coordinates);
    if (n != 2 && n != 3)
        return false;
    double v[3] = {0.0, 0.0, 0.0};
    for (SdaiInteger i = 0; i < n; ++i)
        if (!IfcRead::TryRealElement(coordinates, i, v[i]))
            v[i] = std::numeric_limits<double>::quiet_NaN();
    p.set(v[0], v[1], v[2]);
    return true;
}

void CIfcAxis2Placement3D::Read(SdaiInstance placement)
{
    m_read = 1;
    m_instance = placement;
    ReadIfcPoint(IfcRead::Instance(placement, "Location"), m_location);
    m_refDirection.set(1.0, 0.0, 0.0);
    m_axis.set(0.0, 0.0, 1.0);
    ReadIfcDirection(IfcRead::Instance(placement, "RefDirection"), m_refDirection);
    ReadIfcDirection(IfcRead::Instance(placement, "Axis"), m_axis);
}

gp_Ax3 CIfcAxis2Placement3D::GetAx3() const
{
    return gp_Ax3(gp_Pnt(m_location.x, m_location.y, m_location.z), gp_Dir(m_axis.x, m_axis.y, m_axis.z),
                  gp_Dir(m_refDirection.x, m_refDirection.y, m_refDirection.z));
}

gp_Trsf CIfcAxis2Placement3D::GetTrsf() const
{
    gp_Trsf t;
    if (m_read != 0)
        t.SetDisplacement(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), GetAx3());
    return t;
}

TopoDS_Shape CIfcAxis2Placement3D::Apply(TopoDS_Shape shape) const
{
    if (m_read == 0 || shape.IsNull())
        return shape;
    BRepBuilderAPI_Transform transform(shape, GetTrsf(), Standard_False);
    return transform.Shape();
}
