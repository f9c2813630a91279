/*
 * Cuts box openings through a wall by listing the faces of the result instead of running a
 * boolean. IfcPrismOpenings::Cut tries each choice of top, bottom and long sides that fits. For
 * one choice, Prism::Read turns the corners into wall coordinates (p along, t across, z up), Place
 * turns each opening into ranges of p and z, and Prism::Cut hands the faces to CIfcPolyhedron.
 * Read must come first, since it sets the offsets, tolerances and sides the others use. A failure
 * at any stage moves on to the next choice.
 */
#include "ifc/ifcprismopenings.h"

#include "ifc/ifcboxshape.h"
#include "ifc/ifcflatsolid.h"
#include "ifc/ifcopeningoutline.h"
#include "ifc/ifcpolyhedron.h"

#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Point2 = std::pair<double, double>;

// Whether `value` is within `tolerance` of `target`; if so, it becomes the target.
bool Snap(double& value, double target, double tolerance)
{
    // The value becomes exactly the target, so later code can compare with ==, as OnLongSide does.
    if (std::fabs(value - target) > tolerance)
        return false;
    value = target;
    return true;
}

double OpeningCross(const Point2& o, const Point2& a, const Point2& b)
{
    // Twice the signed area of the triangle, positive when b lies left of the line from o to a.
    // Divided by the length of o-a it is b's distance from that line. For (0,0), (2,0), (1,3) it
    // gives 6, and 6 / 2 = 3.
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

// The part of a convex polygon between p = low and p = high.
std::vector<Point2> Between(const std::vector<Point2>& polygon, double low, double high, double tolerance)
{
    // Keeps one side of the line p = at: sign 1 the higher p, -1 the lower. Corners up to the
    // tolerance beyond the line still count as inside. The corners stay in their order round the
    // polygon.
    auto clip = [tolerance](const std::vector<Point2>& in, double at, double sign) {
        std::vector<Point2> out;
        auto inside = [&](const Point2& v) { return sign * (v.first - at) >= -tolerance; };
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Point2& u = in[i];
            const Point2& v = in[(i + 1) % in.size()];
            if (inside(u) != inside(v)) {
                // The two ends lie on different sides of the limit, so their p differ and the
                // division is defined.
                const double s = (at - u.first) / (v.first - u.first);
                out.emplace_back(at, u.second + s * (v.second - u.second));
            }
            if (inside(v))
                out.push_back(v);
        }
        return out;
    };
    // Clipping a rectangle from p = 0 to 10 with low 2 and high 4 first leaves 2 to 10, then 2 to
    // 4.
    return clip(clip(polygon, low, 1.0), high, -1.0);
}

// An opening right through the wall, in the wall's coordinates.
struct Opening {
    // p along the wall, z from its bottom, held within the wall's height by Place. The flags say
    // that the opening runs out through the bottom or the top, where it has no face of its own.
    double p0, p1, z0, z1;
    bool bottom, top;
};

// The wall read as a prism: its profile seen from above (counter-clockwise), its height, and its
// two long sides: A along t = 0, B along t = thickness. A long side may be made of several faces
// in line: each side is kept as the p where its faces begin and end, in order.
class Prism {
public:
    Prism(const gp_Pnt& reference, const gp_Dir& along, const gp_Dir& across, const gp_Dir& up)
        : m_reference(reference), m_axes{along, across, up}
    {
    }

    // The way back from wall coordinates to a point. It holds only after Read has set m_t0 and
    // m_z0, which shift t and z; p has no shift.
    gp_Pnt At(double p, double t, double z) const
    {
        return m_reference.Translated(gp_Vec(m_axes[0]) * p + gp_Vec(m_axes[1]) * (t + m_t0) +
                                      gp_Vec(m_axes[2]) * (z + m_z0));
    }

    // Fills the members from the body's corners. It appends to the profile and sides, so each
    // reading needs a new Prism.
    bool Read(const IfcFlatSolid::Solid& faces, const gp_Pnt& onA, const gp_Pnt& onB, const gp_Pnt& onBottom,
              const gp_Pnt& onTop, double tolerance);
    bool Place(const TopoDS_Shape& shape, Opening& opening) const;
    bool Cut(const std::vector<Opening>& openings, TopoDS_Shape& out) const;

private:
    double Coordinate(const gp_Pnt& point, int k) const { return gp_Vec(m_reference, point).Dot(gp_Vec(m_axes[k])); }
    void AddCap(CIfcPolyhedron& solid, const std::vector<Opening>& openings, bool top) const;
    bool AddLongFace(CIfcPolyhedron& solid, const std::vector<Opening>& openings, double t, double from,
                     double to) const;
    // Exact comparison works because Read snaps t to 0 or the thickness.
    bool OnLongSide(const Point2& v) const { return v.second == 0.0 || v.second == m_thickness; }

    gp_Pnt m_reference;
    // In the order along, across, up; the index is the `k` of Coordinate.
    std::array<gp_Dir, 3> m_axes;
    double m_t0 = 0.0, m_z0 = 0.0;
    double m_thickness = 0.0, m_height = 0.0;
    // The margin is ten tolerances. Lengths between the two are too short to build and too long to
    // ignore, so they make the reading fail.
    double m_tolerance = 0.0, m_margin = 0.0;
    // Corners of the bottom as (p, t), counter-clockwise seen from above.
    std::vector<Point2> m_profile;
    // In rising order. 0, 4, 10 means two faces in line, 0 to 4 and 4 to 10.
    std::vector<double> m_sideA, m_sideB;
};

bool Prism::Read(const IfcFlatSolid::Solid& faces, const gp_Pnt& onA, const gp_Pnt& onB, const gp_Pnt& onBottom,
                 const gp_Pnt& onTop, double tolerance)
{
    m_tolerance = tolerance;
    m_margin = 10.0 * tolerance;
    m_t0 = Coordinate(onA, 1);
    m_z0 = Coordinate(onBottom, 2);
    m_thickness = Coordinate(onB, 1) - m_t0;
    m_height = Coordinate(onTop, 2) - m_z0;
    if (m_thickness <= m_margin || m_height <= m_margin)
        return false;
    std::vector<Point2> top;
    for (const gp_Pnt& corner : faces.corners) {
        Point2 at{Coordinate(corner, 0), Coordinate(corner, 1) - m_t0};
        double z = Coordinate(corner, 2) - m_z0;
        if (at.second < -tolerance || at.second > m_thickness + tolerance)
            return false;
        // A corner between the long sides keeps its own t; it belongs to an end of the wall only.
        if (!Snap(at.second, 0.0, tolerance))
            Snap(at.second, m_thickness, tolerance);
        if (Snap(z, 0.0, tolerance))
            m_profile.push_back(at);
        else if (Snap(z, m_height, tolerance))
            top.push_back(at);
        else
            return false;
    }
    const std::size_t n = m_profile.size();
    // Each bottom corner needs one above it, so the counts must match.
    if (n < 3 || top.size() != n)
        return false;
    // Seen from above, the corners round their centre; they must turn one way all round.
    Point2 centre{0.0, 0.0};
    for (const Point2& v : m_profile) {
        centre.first += v.first / static_cast<double>(n);
        centre.second += v.second / static_cast<double>(n);
    }
    // Sorting by angle about the mean point gives the order round a convex outline. It is
    // counter-clockwise from above because along, across and up form a right-handed set.
    std::sort(m_profile.begin(), m_profile.end(), [&](const Point2& a, const Point2& b) {
        return std::atan2(a.second - centre.second, a.first - centre.first) <
               std::atan2(b.second - centre.second, b.first - centre.first);
    });
    for (std::size_t i = 0; i < n; ++i) {
        const Point2& u = m_profile[i];
        const Point2& v = m_profile[(i + 1) % n];
        const Point2& w = m_profile[(i + 2) % n];
        const double length = std::hypot(v.first - u.first, v.second - u.second);
        if (length <= m_margin)
            return false;
        // Corners in line only where long faces meet in line.
        const bool inLine = (u.second == 0.0 && v.second == 0.0 && w.second == 0.0) ||
                            (u.second == m_thickness && v.second == m_thickness && w.second == m_thickness);
        // The next corner must lie more than the margin to the left of the side u-v. With
        // tolerance 0.01 that is 0.1, so a flat or inward corner fails unless all three lie on one
        // long side.
        if (!inLine && OpeningCross(u, v, w) <= m_margin * length)
            return false;
        if (u.second == 0.0)
            m_sideA.push_back(u.first);
        if (u.second == m_thickness)
            m_sideB.push_back(u.first);
    }
    // The top is the bottom raised.
    for (const Point2& v : top) {
        // A prism that leans has its top corners beside the bottom ones and fails here.
        const bool below = std::any_of(m_profile.begin(), m_profile.end(), [&](const Point2& b) {
            return std::hypot(b.first - v.first, b.second - v.second) <= tolerance;
        });
        if (!below)
            return false;
    }
    std::sort(m_sideA.begin(), m_sideA.end());
    std::sort(m_sideB.begin(), m_sideB.end());
    // A long side needs two corners to be a face; a profile that only touches it in a point is
    // refused.
    return m_sideA.size() >= 2 && m_sideB.size() >= 2;
}

bool Prism::Place(const TopoDS_Shape& shape, Opening& opening) const
{
    IfcBoxShape::Box box;
    IfcBoxShape::Extent extent;
    // The extent is measured from m_reference, so t and z still need their shifts taken off.
    if (!IfcBoxShape::Read(shape, box) || !IfcBoxShape::ExtentAlong(m_reference, m_axes, box, extent))
        return false;
    // Right through the wall.
    if (extent.low[1] - m_t0 > m_tolerance || extent.high[1] - m_t0 < m_thickness - m_tolerance)
        return false;
    // Within both long sides: at a long side's end only where the wall's end is slanted, so
    // that the opening's side meets that end in its corner alone.
    const double a0 = m_sideA.front(), a1 = m_sideA.back();
    const double b0 = m_sideB.front(), b1 = m_sideB.back();
    // The stretch both long sides share. With A from 0 to 10 and B from 1 to 9, it is 1 to 9.
    const double low = std::max(a0, b0);
    const double high = std::min(a1, b1);
    opening.p0 = extent.low[0];
    opening.p1 = extent.high[0];
    const bool lowEndSlanted = std::fabs(a0 - b0) > m_margin;
    const bool highEndSlanted = std::fabs(a1 - b1) > m_margin;
    // Snap runs first and only at a slanted end. With low 1, tolerance 0.01 and margin 0.1, a
    // start at 1.005 becomes 1 and passes, 1.05 is refused and 1.2 passes as it is. At a square
    // end even a start at 1 is refused.
    if (!(lowEndSlanted && Snap(opening.p0, low, m_tolerance)) && opening.p0 < low + m_margin)
        return false;
    if (!(highEndSlanted && Snap(opening.p1, high, m_tolerance)) && opening.p1 > high - m_margin)
        return false;
    opening.z0 = extent.low[2] - m_z0;
    opening.z1 = extent.high[2] - m_z0;
    // Set before the heights are cut back to the wall. In a wall 3000 high, -5 to 2100 gives
    // bottom true, top false and the range 0 to 2100.
    opening.bottom = opening.z0 <= m_tolerance;
    opening.top = opening.z1 >= m_height - m_tolerance;
    opening.z0 = std::max(opening.z0, 0.0);
    opening.z1 = std::min(opening.z1, m_height);
    // Also refuses an opening wholly above or below the wall, whose cut-back range is negative.
    return opening.p1 - opening.p0 > m_margin && opening.z1 - opening.z0 > m_margin;
}

void Prism::AddCap(CIfcPolyhedron& solid, const std::vector<Opening>& openings, bool top) const
{
    // The cap is what the notches leave of the profile: one more piece than there are notches.
    // Notches 2 to 3 and 6 to 7 in a wall from 0 to 10 leave 0 to 2, 3 to 6 and 7 to 10.
    std::vector<std::pair<double, double>> notches;
    for (const Opening& o : openings) {
        if (top ? o.top : o.bottom)
            notches.emplace_back(o.p0, o.p1);
    }
    std::sort(notches.begin(), notches.end());
    const double z = top ? m_height : 0.0;
    const gp_Dir outward = top ? m_axes[2] : m_axes[2].Reversed();
    // Without a limit the first and last pieces keep the wall's slanted ends. With no notch the
    // single piece is the whole profile.
    double from = -Precision::Infinite();
    for (std::size_t i = 0; i <= notches.size(); ++i) {
        const double to = i < notches.size() ? notches[i].first : Precision::Infinite();
        std::vector<gp_Pnt> piece;
        for (const auto& [p, t] : Between(m_profile, from, to, m_tolerance))
            piece.push_back(At(p, t, z));
        // Notches that touch or overlap leave a piece of fewer than three corners, which marks the
        // solid broken, and so Build fails.
        solid.AddFace(outward, piece);
        if (i < notches.size())
            from = notches[i].second;
    }
}

bool Prism::AddLongFace(CIfcPolyhedron& solid, const std::vector<Opening>& openings, double t, double from,
                        double to) const
{
    const gp_Dir outward = t == 0.0 ? m_axes[1].Reversed() : m_axes[1];
    // Takes points in the face's own coordinates: u from its start, v as height.
    auto place = [&](const auto& points) {
        std::vector<gp_Pnt> placed;
        for (const auto& [u, v] : points)
            placed.push_back(At(from + u, t, v));
        return placed;
    };
    // An opening as wide as the face or wider leaves the bands below and above it.
    const Opening* across = nullptr;
    std::vector<const Opening*> within;
    for (const Opening& o : openings) {
        // Zero or negative when the opening misses this face.
        const double overlap = std::min(o.p1, to) - std::max(o.p0, from);
        if (overlap <= m_tolerance)
            continue;
        // A sliver wider than the tolerance but below the margin cannot be built well, so the
        // reading is given up.
        if (overlap < m_margin)
            return false;
        if (o.p0 <= from + m_tolerance && o.p1 >= to - m_tolerance)
            across = &o;
        within.push_back(&o);
    }
    if (across) {
        // The two bands describe one opening only; a second one on the same face is refused.
        if (within.size() != 1)
            return false;
        const double width = to - from;
        // With a height of 3000 and an opening from 0 to 2100, the lower band has no height and is
        // skipped, and the upper runs from 2100 to 3000.
        for (const auto& [low, high] : {std::pair{0.0, across->z0}, std::pair{across->z1, m_height}}) {
            if (high - low <= m_tolerance)
                continue;
            if (high - low < m_margin)
                return false;
            solid.AddFace(outward, place(std::vector<Point2>{{0.0, low}, {width, low}, {width, high}, {0.0, high}}));
        }
        return true;
    }
    CIfcOpeningOutline outline(to - from, m_height, m_tolerance);
    for (const Opening* o : within) {
        // Where faces meet in line, an opening across the joint is given to both. For 3 to 5 on
        // faces 0 to 4 and 4 to 10, the first gets 3 to 5 and the second -1 to 1.
        if (!outline.Add(o->p0 - from, o->p1 - from, o->z0, o->z1))
            return false;
    }
    std::vector<std::vector<gp_Pnt>> holes;
    for (const auto& hole : outline.Holes())
        holes.push_back(place(hole));
    solid.AddFace(outward, place(outline.Boundary()), holes);
    return true;
}

bool Prism::Cut(const std::vector<Opening>& openings, TopoDS_Shape& out) const
{
    // The long faces, each with its holes and notches.
    CIfcPolyhedron solid(m_tolerance);
    for (const auto& [side, t] : {std::pair{&m_sideA, 0.0}, std::pair{&m_sideB, m_thickness}}) {
        for (std::size_t i = 0; i + 1 < side->size(); ++i) {
            if (!AddLongFace(solid, openings, t, (*side)[i], (*side)[i + 1]))
                return false;
        }
    }
    // The wall's ends as they were.
    const std::size_t n = m_profile.size();
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [p, t] = m_profile[i];
        const auto [q, u] = m_profile[(i + 1) % n];
        // The shoelace sum, positive as the profile is counter-clockwise. Sides 0 to 10 and 2 to 8
        // with thickness 1 give 8.
        area += (p * u - q * t) / 2.0;
        // Sides of the profile that lie on a long side were added above; adding them again would
        // count their edges twice.
        if (OnLongSide({p, t}) && t == u)
            continue;
        // The side turned a quarter to the right, which points out of a counter-clockwise profile.
        // From (10, 0) to (8, 1) it is (1, 2).
        const gp_Vec outward = gp_Vec(m_axes[0]) * (u - t) - gp_Vec(m_axes[1]) * (q - p);
        solid.AddFace(gp_Dir(outward), {At(p, t, 0.0), At(q, u, 0.0), At(q, u, m_height), At(p, t, m_height)});
    }
    AddCap(solid, openings, false);
    AddCap(solid, openings, true);
    // Each opening's sides.
    double expected = area * m_height;
    for (const Opening& o : openings) {
        expected -= (o.p1 - o.p0) * m_thickness * (o.z1 - o.z0);
        // Outward means away from the wall's material, into the opening: at p0 it points to higher
        // p, at p1 to lower.
        for (const auto& [p, outward] : {std::pair{o.p0, m_axes[0]}, std::pair{o.p1, m_axes[0].Reversed()}})
            solid.AddFace(outward, {At(p, 0.0, o.z0), At(p, m_thickness, o.z0), At(p, m_thickness, o.z1),
                                    At(p, 0.0, o.z1)});
        // An opening that runs out at the bottom has no lower face there; AddCap leaves the
        // matching gap.
        if (!o.bottom)
            solid.AddFace(m_axes[2], {At(o.p0, 0.0, o.z0), At(o.p1, 0.0, o.z0), At(o.p1, m_thickness, o.z0),
                                      At(o.p0, m_thickness, o.z0)});
        if (!o.top)
            solid.AddFace(m_axes[2].Reversed(), {At(o.p0, 0.0, o.z1), At(o.p1, 0.0, o.z1),
                                                 At(o.p1, m_thickness, o.z1), At(o.p0, m_thickness, o.z1)});
    }
    // The faces must enclose what the wall less its openings holds.
    return solid.BuildEnclosing(expected, out);
}

} // namespace

bool IfcPrismOpenings::Cut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& openings, TopoDS_Shape& out)
{
    if (openings.empty())
        return false;
    try {
        IfcFlatSolid::Solid faces;
        if (!IfcFlatSolid::ReadBody(body, faces))
            return false;
        const int n = static_cast<int>(faces.outward.size());
        const int sides = n - 2;
        // A prism with s sides has s + 2 faces, 3s edges and 2s corners: a box has 6, 12 and 8.
        // This turns most other bodies away before the loops.
        if (sides < 3 || faces.edges != 3 * sides || static_cast<int>(faces.corners.size()) != 2 * sides)
            return false;
        const double tolerance = IfcFlatSolid::Tolerance(faces);
        // Top and bottom: two opposite faces square to all the others. Long sides: two more
        // opposite faces. Some bodies (boxes) can be read more than one way.
        for (int bottom = 0; bottom < n; ++bottom) {
            for (int top = 0; top < n; ++top) {
                // Top must lie on the side its outward direction points to, so two faces looking
                // at each other across a gap do not pass.
                const bool above = gp_Vec(faces.on[bottom], faces.on[top]).Dot(gp_Vec(faces.outward[top])) > 0.0;
                if (!IfcFlatSolid::Opposite(faces, bottom, top) || !above)
                    continue;
                bool square = true;
                for (int k = 0; k < n && square; ++k)
                    square = k == bottom || k == top ||
                             std::fabs(faces.outward[k].Dot(faces.outward[top])) <= IfcBoxShape::kAngular;
                if (!square)
                    continue;
                for (int a = 0; a < n; ++a) {
                    for (int b = 0; b < n; ++b) {
                        if (a == bottom || a == top || b == bottom || b == top || !IfcFlatSolid::Opposite(faces, a, b))
                            continue;
                        const gp_Dir& up = faces.outward[top];
                        const gp_Dir& across = faces.outward[b];
                        // This order of the product makes along, across and up right-handed, which
                        // the counter-clockwise profile and the outward directions depend on.
                        Prism prism(faces.corners.front(), across.Crossed(up), across, up);
                        if (!prism.Read(faces, faces.on[a], faces.on[b], faces.on[bottom], faces.on[top], tolerance))
                            continue;
                        std::vector<Opening> placed(openings.size());
                        bool all = true;
                        for (std::size_t i = 0; i < openings.size() && all; ++i)
                            all = prism.Place(openings[i], placed[i]);
                        // `out` is set only when the solid closes with the expected volume, so a
                        // failed reading leaves it as it was for the next.
                        if (all && prism.Cut(placed, out))
                            return true;
                    }
                }
            }
        }
        return false;
    } catch (const Standard_Failure&) {
        // An Open CASCADE failure, such as a direction made from a zero vector, counts as not
        // being of this kind.
        return false;
    }
}
