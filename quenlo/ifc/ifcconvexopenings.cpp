/*
 * Rebuilds a flat-faced convex solid with box-shaped holes from its own faces. Pairs of opposite
 * faces are tried in turn as the two sides of the wall, and for a pair each opening becomes a
 * rectangle on the first side, is tested against the other faces and the earlier rectangles, and
 * is then added as a hole in both sides plus four inner faces. A second polyhedron without holes
 * supplies the volume from which the openings are subtracted. A test that fails rejects the pair,
 * and the next one is tried.
 */
#include "ifc/ifcconvexopenings.h"

#include "ifc/ifcboxshape.h"
#include "ifc/ifcflatsolid.h"
#include "ifc/ifcpolyhedron.h"

#include <Standard_Failure.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// An opening seen along the wall's thickness: a rectangle from `corner` along `u` and `v`.
struct Window {
    gp_Pnt corner;
    gp_Dir u, v;
    double lengthU = 0.0, lengthV = 0.0;

    // The corners go round the rectangle, so i and (i + 1) % 4 share a side while 0 and 2 are
    // diagonal; CutBetween relies on both when it builds the inner faces.
    std::array<gp_Pnt, 4> Corners(const gp_Vec& shift) const
    {
        const gp_Pnt a = corner.Translated(shift);
        const gp_Vec du = gp_Vec(u) * lengthU;
        const gp_Vec dv = gp_Vec(v) * lengthV;
        return {a, a.Translated(du), a.Translated(du + dv), a.Translated(dv)};
    }
};

// Every corner on or inside every face's plane.
bool IsConvex(const IfcFlatSolid::Solid& solid, double tolerance)
{
    for (std::size_t k = 0; k < solid.outward.size(); ++k) {
        for (const gp_Pnt& corner : solid.corners) {
            // The product is the corner's distance from the plane, positive on the outward side.
            if (gp_Vec(solid.on[k], corner).Dot(gp_Vec(solid.outward[k])) > tolerance)
                return false;
        }
    }
    return true;
}

// The opening right through the wall from side `a` (at `origin`, thickness along `across`) as a
// rectangle on side a; false when it is no box with an edge along the thickness, or it does not
// reach right through.
bool ReadWindow(const TopoDS_Shape& shape, const gp_Pnt& origin, const gp_Dir& across, double thickness,
                double tolerance, Window& window)
{
    IfcBoxShape::Box box;
    if (!IfcBoxShape::Read(shape, box))
        return false;
    int through = -1;
    for (int k = 0; k < 3; ++k) {
        if (IfcBoxShape::Parallel(box.axis[k], across))
            through = k;
    }
    if (through < 0)
        return false;
    const gp_Vec along(across);
    // The box's extent along the thickness, measured from side a. With a thickness of 0.3, a box
    // from -0.1 to 0.4 passes, and one from 0.1 to 0.4 does not. An axis running against `across`
    // makes `to` the smaller end, hence the min and max.
    const double from = gp_Vec(origin, box.corner).Dot(along);
    const double to = from + box.length[through] * box.axis[through].Dot(across);
    if (std::min(from, to) > tolerance || std::max(from, to) < thickness - tolerance)
        return false;
    window.u = box.axis[(through + 1) % 3];
    window.v = box.axis[(through + 2) % 3];
    window.lengthU = box.length[(through + 1) % 3];
    window.lengthV = box.length[(through + 2) % 3];
    // The rectangle laid on side a.
    window.corner = box.corner.Translated(-along * from);
    return true;
}

// How far a rectangle reaches along `axis` from `origin`: [low, high].
std::pair<double, double> Reach(const Window& w, const gp_Pnt& origin, const gp_Dir& axis)
{
    double low = 1e300, high = -1e300;
    for (const gp_Pnt& p : w.Corners(gp_Vec(0, 0, 0))) {
        const double t = gp_Vec(origin, p).Dot(gp_Vec(axis));
        low = std::min(low, t);
        high = std::max(high, t);
    }
    return {low, high};
}

// Two rectangles of the same turn at least `margin` apart along one of their sides.
bool Apart(const Window& a, const Window& b, double margin)
{
    // A box's axes come in no set order, so one window's u may match the other's v.
    const bool alike = (IfcBoxShape::Parallel(a.u, b.u) && IfcBoxShape::Parallel(a.v, b.v)) ||
                       (IfcBoxShape::Parallel(a.u, b.v) && IfcBoxShape::Parallel(a.v, b.u));
    if (!alike)
        return false;
    // For rectangles of the same turn these two directions are enough to find a gap. Both reaches
    // are measured from a's corner, so they can be compared: 0 to 1 and 1.5 to 2.5 are 0.5 apart.
    for (const gp_Dir& axis : {a.u, a.v}) {
        const auto [lowA, highA] = Reach(a, a.corner, axis);
        const auto [lowB, highB] = Reach(b, a.corner, axis);
        if (highA + margin <= lowB || highB + margin <= lowA)
            return true;
    }
    return false;
}

bool CutBetween(const IfcFlatSolid::Solid& solid, int a, int b, const std::vector<TopoDS_Shape>& openings,
                double tolerance, TopoDS_Shape& out)
{
    const double margin = 10.0 * tolerance;
    const gp_Dir across = solid.outward[b];
    // Positive only when b lies on its outward side of a.
    const double thickness = gp_Vec(solid.on[a], solid.on[b]).Dot(gp_Vec(across));
    if (thickness <= margin)
        return false;
    const gp_Vec through = gp_Vec(across) * thickness;
    std::vector<Window> windows(openings.size());
    for (std::size_t i = 0; i < openings.size(); ++i) {
        if (!ReadWindow(openings[i], solid.on[a], across, thickness, tolerance, windows[i]))
            return false;
        // Clear of every face but the two sides, on both sides.
        for (const gp_Vec& shift : {gp_Vec(0, 0, 0), through}) {
            // Testing the corners at both ends is enough: the faces are planes, so what lies
            // between the corners is clear of them too.
            for (const gp_Pnt& p : windows[i].Corners(shift)) {
                for (std::size_t k = 0; k < solid.outward.size(); ++k) {
                    if (static_cast<int>(k) != a && static_cast<int>(k) != b &&
                        gp_Vec(solid.on[k], p).Dot(gp_Vec(solid.outward[k])) > -margin)
                        return false;
                }
            }
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (!Apart(windows[i], windows[j], margin))
                return false;
        }
    }
    CIfcPolyhedron whole(tolerance);
    CIfcPolyhedron cut(tolerance);
    double removed = 0.0;
    for (std::size_t k = 0; k < solid.faces.size(); ++k) {
        const std::vector<gp_Pnt> corners = IfcFlatSolid::Corners(solid.faces[k]);
        whole.AddFace(solid.outward[k], corners);
        std::vector<std::vector<gp_Pnt>> holes;
        if (static_cast<int>(k) == a || static_cast<int>(k) == b) {
            for (const Window& w : windows) {
                const auto rectangle = w.Corners(static_cast<int>(k) == a ? gp_Vec(0, 0, 0) : through);
                holes.emplace_back(rectangle.begin(), rectangle.end());
            }
        }
        cut.AddFace(solid.outward[k], corners, holes);
    }
    for (const Window& w : windows) {
        // The wall's thickness counts, not the box's length, which may stick out: 1.2 by 1.0
        // through 0.3 removes 0.36. The plain sum holds because the windows are apart.
        removed += w.lengthU * w.lengthV * thickness;
        const auto near = w.Corners(gp_Vec(0, 0, 0));
        const auto far = w.Corners(through);
        const gp_Pnt middle = near[0].Translated(0.5 * gp_Vec(near[0], near[2]));
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            // Pointing from the side's middle to the window's middle gives the inward direction
            // whichever way u and v turn.
            const gp_Pnt side = near[i].Translated(0.5 * gp_Vec(near[i], near[j]));
            // The window's sides face into the window.
            cut.AddFace(gp_Dir(gp_Vec(side, middle)), {near[i], near[j], far[j], far[i]});
        }
    }
    return cut.BuildEnclosing(whole.Volume() - removed, out);
}

} // namespace

bool IfcConvexOpenings::Cut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& openings, TopoDS_Shape& out)
{
    if (openings.empty())
        return false;
    try {
        IfcFlatSolid::Solid faces;
        // Fewer than four flat faces cannot enclose a volume.
        if (!IfcFlatSolid::ReadBody(body, faces) || faces.faces.size() < 4)
            return false;
        const double tolerance = IfcFlatSolid::Tolerance(faces);
        if (!IsConvex(faces, tolerance))
            return false;
        const int n = static_cast<int>(faces.outward.size());
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                // Both orders of a pair come up, and a pair the openings do not run through, such
                // as a wall's two ends, just fails in ReadWindow.
                if (IfcFlatSolid::Opposite(faces, a, b) && CutBetween(faces, a, b, openings, tolerance, out))
                    return true;
            }
        }
        return false;
    } catch (const Standard_Failure&) {
        // Open CASCADE throws for such things as a direction made from a zero vector; that counts
        // as a wall not handled here.
        return false;
    }
}
