#include "ifc/ifchalfspaceclip.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A plane whose normal leans less than this (its sine) from an axis is taken as perpendicular
// to it: over 100 m that is 0.01 micrometre.
constexpr double kParallel = 1e-10;
// A bounded half-space whose plane makes a smaller sine than this with the boundary's axis
// lays the boundary too far out along it: the boolean makes it.
constexpr double kSteep = 1e-2;

} // namespace

IfcHalfSpaceClip::Kept IfcHalfSpaceClip::ExtrusionStretch(const gp_Vec& vector, const gp_Pln& plane, bool below,
                                                          double& from, double& to)
{
    const gp_Dir& normal = plane.Axis().Direction();
    if (gp_Vec(normal).Crossed(gp_Vec(0.0, 0.0, 1.0)).Magnitude() > kParallel)
        return Kept::kNotParallel;
    const double length = vector.Magnitude();
    const gp_Vec n(normal);
    const double a = n.Dot(vector);
    // A profile swept along its own plane has no volume; the boolean says what it makes.
    if (length <= Precision::Confusion() || std::fabs(a) <= Precision::Confusion())
        return Kept::kNotParallel;
    // Along the extrusion the plane is crossed at `at`; the half-space holds the side of it
    // that `below` names, the rest is kept.
    const double at = n.Dot(gp_Vec(plane.Location().XYZ())) / a;
    const bool keepAfter = below == (a > 0.0);
    const double tolerance = Precision::Confusion() / length;
    double low = keepAfter ? at : -std::numeric_limits<double>::infinity();
    double high = keepAfter ? std::numeric_limits<double>::infinity() : at;
    if (low <= tolerance)
        low = 0.0;
    if (high >= 1.0 - tolerance)
        high = 1.0;
    low = std::max(low, 0.0);
    high = std::min(high, 1.0);
    if (low == 0.0 && high == 1.0)
        return Kept::kWhole;
    if (high - low <= tolerance)
        return Kept::kNothing;
    from = low;
    to = high;
    return Kept::kStretch;
}

bool IfcHalfSpaceClip::BoundedPrism(const gp_Pln& plane, bool below, const gp_Trsf& boundary,
                                    const TopoDS_Wire& wire, const Bnd_Box& around, TopoDS_Shape& out)
{
    if (around.IsVoid())
        return false;
    try {
        // Everything in the boundary's system: the boundary in its XY plane, its axis Z.
        const gp_Trsf toLocal = boundary.Inverted();
        const gp_Pln local = plane.Transformed(toLocal);
        const gp_Vec normal(local.Axis().Direction());
        const gp_Pnt origin = local.Location();
        // The half-space lies on the side its normal points away from when `below`.
        const double rise = below ? -normal.Z() : normal.Z();
        if (std::fabs(rise) < kSteep)
            return false;
        std::vector<gp_Pnt> corners;
        for (BRepTools_WireExplorer e(wire); e.More(); e.Next()) {
            if (BRepAdaptor_Curve(e.Current()).GetType() != GeomAbs_Line)
                return false;
            const gp_Pnt p = BRep_Tool::Pnt(e.CurrentVertex());
            // The corner moved along Z onto the plane.
            const double z = (normal.Dot(gp_Vec(origin.XYZ())) - normal.X() * p.X() - normal.Y() * p.Y()) / normal.Z();
            corners.emplace_back(p.X(), p.Y(), z);
        }
        if (corners.size() < 3)
            return false;

        // The sweep reaches past the far side of the box around the clipped shape.
        double x0, y0, z0, x1, y1, z1;
        around.Get(x0, y0, z0, x1, y1, z1);
        const double margin = gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)) + 1.0;
        double farthest = rise > 0.0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        for (int k = 0; k < 8; ++k) {
            gp_Pnt p((k & 1) ? x1 : x0, (k & 2) ? y1 : y0, (k & 4) ? z1 : z0);
            p.Transform(toLocal);
            farthest = rise > 0.0 ? std::max(farthest, p.Z()) : std::min(farthest, p.Z());
        }
        double reach = 0.0;
        for (const gp_Pnt& p : corners)
            reach = std::max(reach, rise > 0.0 ? farthest - p.Z() : p.Z() - farthest);
        const double length = reach + margin;

        BRepBuilderAPI_MakePolygon polygon;
        for (const gp_Pnt& p : corners)
            polygon.Add(p);
        polygon.Close();
        if (!polygon.IsDone())
            return false;
        BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
        if (!face.IsDone())
            return false;
        BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(0.0, 0.0, rise > 0.0 ? length : -length));
        if (!prism.IsDone())
            return false;
        out = BRepBuilderAPI_Transform(prism.Shape(), boundary, Standard_False).Shape();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}
