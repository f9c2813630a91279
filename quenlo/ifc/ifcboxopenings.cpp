#include "ifc/ifcboxopenings.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Directions closer than this (one minus the cosine) are taken as parallel; cosines below it
// as perpendicular.
constexpr double kAngular = 1e-9;

// A rectangular box: a corner, its three edges' directions from there and their lengths.
struct Box {
    gp_Pnt corner;
    std::array<gp_Dir, 3> axis;
    std::array<double, 3> length{};
};

// The one solid of a shape that holds nothing else; null otherwise.
TopoDS_Shape OnlySolid(const TopoDS_Shape& shape)
{
    TopoDS_Shape solid;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
        if (!solid.IsNull())
            return TopoDS_Shape();
        solid = e.Current();
    }
    if (solid.IsNull() || TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SOLID).More() ||
        TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More())
        return TopoDS_Shape();
    return solid;
}

// Six planar faces of four straight edges each.
bool HasBoxTopology(const TopoDS_Shape& solid)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(solid, TopAbs_FACE, faces);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(solid, TopAbs_EDGE, edges);
    if (faces.Extent() != 6 || edges.Extent() != 12)
        return false;
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        if (BRepAdaptor_Surface(face, Standard_False).GetType() != GeomAbs_Plane)
            return false;
        int wires = 0;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
            ++wires;
        if (wires != 1)
            return false;
    }
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line)
            return false;
    }
    return true;
}

// The box a solid is, when it is one: eight corners, each at the first corner plus none,
// some or all of the three perpendicular edges that leave it.
bool ReadBox(const TopoDS_Shape& shape, Box& box)
{
    const TopoDS_Shape solid = OnlySolid(shape);
    if (solid.IsNull() || !HasBoxTopology(solid))
        return false;
    TopTools_IndexedDataMapOfShapeListOfShape edgesOf;
    TopExp::MapShapesAndUniqueAncestors(solid, TopAbs_VERTEX, TopAbs_EDGE, edgesOf);
    if (edgesOf.Extent() != 8)
        return false;
    const TopoDS_Vertex& first = TopoDS::Vertex(edgesOf.FindKey(1));
    const TopTools_ListOfShape& leaving = edgesOf.FindFromIndex(1);
    if (leaving.Extent() != 3)
        return false;
    box.corner = BRep_Tool::Pnt(first);
    int n = 0;
    for (const TopoDS_Shape& edge : leaving) {
        TopoDS_Vertex a;
        TopoDS_Vertex b;
        TopExp::Vertices(TopoDS::Edge(edge), a, b);
        const gp_Vec along(box.corner, BRep_Tool::Pnt(a.IsSame(first) ? b : a));
        box.length[n] = along.Magnitude();
        if (box.length[n] <= Precision::Confusion())
            return false;
        box.axis[n++] = gp_Dir(along);
    }
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(box.axis[i].Dot(box.axis[(i + 1) % 3])) > kAngular)
            return false;
    }
    const double tolerance =
        Precision::Confusion() + 1e-9 * std::max({box.length[0], box.length[1], box.length[2]});
    for (int i = 1; i <= edgesOf.Extent(); ++i) {
        const gp_Vec from(box.corner, BRep_Tool::Pnt(TopoDS::Vertex(edgesOf.FindKey(i))));
        for (int k = 0; k < 3; ++k) {
            const double t = from.Dot(gp_Vec(box.axis[k]));
            if (std::fabs(t) > tolerance && std::fabs(t - box.length[k]) > tolerance)
                return false;
        }
    }
    return true;
}

// An opening in the wall's coordinates: from the wall's corner along each of its axes.
struct Extent {
    std::array<double, 3> low{};
    std::array<double, 3> high{};
};

// The opening's extent along the wall's axes; false when its edges are not along them.
bool ExtentInWall(const Box& wall, const Box& opening, Extent& out)
{
    for (const gp_Dir& axis : opening.axis) {
        bool along = false;
        for (const gp_Dir& wallAxis : wall.axis)
            along = along || 1.0 - std::fabs(axis.Dot(wallAxis)) <= kAngular;
        if (!along)
            return false;
    }
    out.low.fill(Precision::Infinite());
    out.high.fill(-Precision::Infinite());
    for (int corner = 0; corner < 8; ++corner) {
        gp_Pnt p = opening.corner;
        for (int k = 0; k < 3; ++k) {
            if (corner & (1 << k))
                p.Translate(gp_Vec(opening.axis[k]) * opening.length[k]);
        }
        const gp_Vec from(wall.corner, p);
        for (int k = 0; k < 3; ++k) {
            const double t = from.Dot(gp_Vec(wall.axis[k]));
            out.low[k] = std::min(out.low[k], t);
            out.high[k] = std::max(out.high[k], t);
        }
    }
    return true;
}

// An opening seen along the wall's thickness: a rectangle in the wall's face, and the side of
// the face it crosses (a notch), if any.
enum class Side { kNone, kLowP, kHighP, kLowQ, kHighQ };
struct Rectangle {
    double p0 = 0.0, p1 = 0.0, q0 = 0.0, q1 = 0.0;
    Side side = Side::kNone;
};

class Outline {
public:
    Outline(double lengthP, double lengthQ, double tolerance)
        : m_lengthP(lengthP), m_lengthQ(lengthQ), m_tolerance(tolerance), m_margin(10.0 * tolerance)
    {
    }

    // Adds an opening spanning [low, high] along the face's two axes; false when it is not a
    // hole or a notch of one side clear of everything added before.
    bool Add(double lowP, double highP, double lowQ, double highQ)
    {
        Rectangle r;
        int crossed = 0;
        if (!Clip(lowP, highP, m_lengthP, r.p0, r.p1, crossed, r.side, Side::kLowP, Side::kHighP) ||
            !Clip(lowQ, highQ, m_lengthQ, r.q0, r.q1, crossed, r.side, Side::kLowQ, Side::kHighQ) || crossed > 1)
            return false;
        for (const Rectangle& other : m_openings) {
            const bool apart = r.p1 + m_margin <= other.p0 || other.p1 + m_margin <= r.p0 ||
                               r.q1 + m_margin <= other.q0 || other.q1 + m_margin <= r.q0;
            if (!apart)
                return false;
        }
        m_openings.push_back(r);
        return true;
    }

    // The face's outline, counter-clockwise, with its notches, and its holes, clockwise.
    std::vector<std::pair<double, double>> Boundary() const;
    std::vector<std::array<std::pair<double, double>, 4>> Holes() const;

private:
    // One axis of an opening clipped to [0, length]; a side crossed is counted and named.
    bool Clip(double low, double high, double length, double& from, double& to, int& crossed, Side& side,
              Side lowSide, Side highSide) const
    {
        const bool crossesLow = low <= m_tolerance;
        const bool crossesHigh = high >= length - m_tolerance;
        // An opening face a hair's breadth inside the wall's would leave a sliver.
        if ((!crossesLow && low < m_margin) || (!crossesHigh && high > length - m_margin))
            return false;
        from = crossesLow ? 0.0 : low;
        to = crossesHigh ? length : high;
        if (to - from < m_margin)
            return false;
        if (crossesLow) {
            ++crossed;
            side = lowSide;
        }
        if (crossesHigh) {
            ++crossed;
            side = highSide;
        }
        return true;
    }
    std::vector<Rectangle> Notches(Side side) const
    {
        std::vector<Rectangle> out;
        for (const Rectangle& r : m_openings)
            if (r.side == side)
                out.push_back(r);
        return out;
    }

    double m_lengthP;
    double m_lengthQ;
    double m_tolerance;
    double m_margin;
    std::vector<Rectangle> m_openings;
};

std::vector<std::pair<double, double>> Outline::Boundary() const
{
    const double lp = m_lengthP;
    const double lq = m_lengthQ;
    std::vector<std::pair<double, double>> points{{0.0, 0.0}};
    // Along q = 0 towards p = lp, the notches by increasing p.
    auto bottom = Notches(Side::kLowQ);
    std::sort(bottom.begin(), bottom.end(), [](const Rectangle& a, const Rectangle& b) { return a.p0 < b.p0; });
    for (const Rectangle& r : bottom)
        points.insert(points.end(), {{r.p0, 0.0}, {r.p0, r.q1}, {r.p1, r.q1}, {r.p1, 0.0}});
    points.emplace_back(lp, 0.0);
    // Along p = lp towards q = lq.
    auto right = Notches(Side::kHighP);
    std::sort(right.begin(), right.end(), [](const Rectangle& a, const Rectangle& b) { return a.q0 < b.q0; });
    for (const Rectangle& r : right)
        points.insert(points.end(), {{lp, r.q0}, {r.p0, r.q0}, {r.p0, r.q1}, {lp, r.q1}});
    points.emplace_back(lp, lq);
    // Along q = lq back towards p = 0.
    auto top = Notches(Side::kHighQ);
    std::sort(top.begin(), top.end(), [](const Rectangle& a, const Rectangle& b) { return a.p0 > b.p0; });
    for (const Rectangle& r : top)
        points.insert(points.end(), {{r.p1, lq}, {r.p1, r.q0}, {r.p0, r.q0}, {r.p0, lq}});
    points.emplace_back(0.0, lq);
    // Along p = 0 back towards q = 0.
    auto left = Notches(Side::kLowP);
    std::sort(left.begin(), left.end(), [](const Rectangle& a, const Rectangle& b) { return a.q0 > b.q0; });
    for (const Rectangle& r : left)
        points.insert(points.end(), {{0.0, r.q1}, {r.p1, r.q1}, {r.p1, r.q0}, {0.0, r.q0}});
    return points;
}

std::vector<std::array<std::pair<double, double>, 4>> Outline::Holes() const
{
    std::vector<std::array<std::pair<double, double>, 4>> holes;
    for (const Rectangle& r : Notches(Side::kNone))
        holes.push_back({{{r.p0, r.q0}, {r.p0, r.q1}, {r.p1, r.q1}, {r.p1, r.q0}}});
    return holes;
}

// A closed polygon in the plane through `origin` spanned by `p` and `q`.
template <typename Points>
TopoDS_Wire Polygon(const gp_Pnt& origin, const gp_Dir& p, const gp_Dir& q, const Points& points)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const auto& [a, b] : points)
        polygon.Add(origin.Translated(gp_Vec(p) * a + gp_Vec(q) * b));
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
        if (!ReadBox(body, wall))
            return false;
        std::vector<Extent> extents(openings.size());
        for (std::size_t i = 0; i < openings.size(); ++i) {
            Box opening;
            if (!ReadBox(openings[i], opening) || !ExtentInWall(wall, opening, extents[i]))
                return false;
        }
        const double tolerance =
            Precision::Confusion() + 1e-9 * std::max({wall.length[0], wall.length[1], wall.length[2]});
        // The axis every opening goes right through.
        int through = -1;
        for (int k = 0; k < 3 && through < 0; ++k) {
            const bool all = std::all_of(extents.begin(), extents.end(), [&](const Extent& e) {
                return e.low[k] <= tolerance && e.high[k] >= wall.length[k] - tolerance;
            });
            if (all)
                through = k;
        }
        if (through < 0)
            return false;
        int p = (through + 1) % 3;
        int q = (through + 2) % 3;
        // The face's normal along the thickness, so that its outline turns the right way.
        if (wall.axis[p].Crossed(wall.axis[q]).Dot(wall.axis[through]) < 0.0)
            std::swap(p, q);
        Outline outline(wall.length[p], wall.length[q], tolerance);
        for (const Extent& e : extents) {
            if (!outline.Add(e.low[p], e.high[p], e.low[q], e.high[q]))
                return false;
        }
        const gp_Pln plane(gp_Ax3(wall.corner, wall.axis[through], wall.axis[p]));
        BRepBuilderAPI_MakeFace face(plane, Polygon(wall.corner, wall.axis[p], wall.axis[q], outline.Boundary()),
                                     Standard_True);
        if (!face.IsDone())
            return false;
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
        return false;
    }
}
