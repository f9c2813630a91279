/*
 * Cuts openings out of a wall by working on rectangles instead of solids. The wall and each
 * opening are read as boxes, and the openings are measured from the wall's corner along the wall's
 * axes. Once one axis is found that they all pierce, the other two span a face whose outline and
 * holes are drawn and then extruded. `out` is written last, so every false leaves it as it was.
 */
#include "ifc/ifcboxopenings.h"

#include "ifc/ifcboxshape.h"
#include "ifc/ifcopeningoutline.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>

namespace {

using IfcBoxShape::Box;
using IfcBoxShape::Extent;

// A closed polygon in the plane through `origin` spanned by `p` and `q`.
template <typename Points>
TopoDS_Wire Polygon(const gp_Pnt& origin, const gp_Dir& p, const gp_Dir& q, const Points& points)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const auto& [a, b] : points)
        polygon.Add(origin.Translated(gp_Vec(p) * a + gp_Vec(q) * b));
    // Close draws the side from the last point back to the first, so the points need not repeat
    // the first one.
    polygon.Close();
    return polygon.Wire();
}

} // namespace

bool IfcBoxOpenings::Cut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& openings, TopoDS_Shape& out)
{
    if (openings.empty())
        return false;
    try {
        Box wall;
        if (!IfcBoxShape::Read(body, wall))
            return false;
        std::vector<Extent> extents(openings.size());
        for (std::size_t i = 0; i < openings.size(); ++i) {
            Box opening;
            if (!IfcBoxShape::Read(openings[i], opening) ||
                !IfcBoxShape::ExtentAlong(wall.corner, wall.axis, opening, extents[i]))
                return false;
        }
        // The slack grows with the longest side: 5000 gives 1e-7 + 5e-6 = 5.1e-6.
        const double tolerance =
            Precision::Confusion() + 1e-9 * std::max({wall.length[0], wall.length[1], wall.length[2]});
        // The axis every opening goes right through.
        int through = -1;
        for (int k = 0; k < 3 && through < 0; ++k) {
            // An opening may stick out of the wall: with a thickness of 200, one from -50 to 250
            // goes through, one from 0 to 150 does not.
            const bool all = std::all_of(extents.begin(), extents.end(), [&](const Extent& e) {
                return e.low[k] <= tolerance && e.high[k] >= wall.length[k] - tolerance;
            });
            if (all)
                through = k;
        }
        if (through < 0)
            return false;
        // The other two axes in cyclic order: through = 1 gives p = 2 and q = 0. A box's axes come
        // in the order its edges are listed, so they may be left-handed; hence the swap below.
        int p = (through + 1) % 3;
        int q = (through + 2) % 3;
        // The face's normal along the thickness, so that its outline turns the right way.
        if (wall.axis[p].Crossed(wall.axis[q]).Dot(wall.axis[through]) < 0.0)
            std::swap(p, q);
        CIfcOpeningOutline outline(wall.length[p], wall.length[q], tolerance);
        for (const Extent& e : extents) {
            if (!outline.Add(e.low[p], e.high[p], e.low[q], e.high[q]))
                return false;
        }
        const gp_Pln plane(gp_Ax3(wall.corner, wall.axis[through], wall.axis[p]));
        BRepBuilderAPI_MakeFace face(plane, Polygon(wall.corner, wall.axis[p], wall.axis[q], outline.Boundary()),
                                     Standard_True);
        if (!face.IsDone())
            return false;
        // The holes must be in the face before it is extruded, so that the prism gets their inner
        // sides too.
        for (const auto& hole : outline.Holes())
            face.Add(Polygon(wall.corner, wall.axis[p], wall.axis[q], hole));
        BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(wall.axis[through]) * wall.length[through]);
        if (!prism.IsDone())
            return false;
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        builder.Add(compound, prism.Shape());
        out = compound;
        return true;
    } catch (const Standard_Failure&) {
        // Wire() throws when no polygon could be made; that ends here as false, like other Open
        // CASCADE failures.
        return false;
    }
}
