#pragma once
// The polyline offset's view of a polyline's segments: each segment as the polyline's own queries
// see it (its type, and the kernel line or arc they build for it), built once, with its length
// and a box that holds every point the kernel counts as lying on it. The clipping asks the same
// questions of the same lines and arcs as the polyline's queries would, but only of the segments
// whose boxes can answer: what a query leaves out could not have added a point. Not exported.
//
// ZorvGeOffsetPath is a run of such segments (a whole polyline, or a piece cut from one); the
// free functions below answer the polyline queries the clipping uses over a path, with the
// results, and the order of the results, of the polyline's own operations.
#include "zorvge/geoffset/zorvgeboxindex.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geoffset/zorvgeoffsetcurve.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct ZorvGeOffsetSegment {
    ZorvGeOffsetSegment() = default;
    // The segment set() makes, made in place (a table of them is made without writing each record
    // twice). Without measured, its length is not worked out (length() is then not a number).
    ZorvGeOffsetSegment(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, bool closing, bool last,
                        bool measured = true);
    // A copy takes the kernel line or arc where it has been made.
    ZorvGeOffsetSegment(ZorvGeOffsetSegment const& other) { *this = other; }
    ZorvGeOffsetSegment& operator=(ZorvGeOffsetSegment const& other);

    CZorvGePolyline2d::SegType type = CZorvGePolyline2d::kEmptySeg;
    CZorvGePoint2d start, end;
    double bulge = 0.0;
    // The segment in plain numbers (a line or an arc by its type), and with the slack past its
    // ends within which the kernel's arc counts a point as lying on it.
    ZorvGeOffsetCurve curve, slack;
    // Holds the segment's ends and every point within FLT_EPSILON of it (for an arc, also the
    // part of its circle within 0.001 of angle past its ends, which the arc counts as on it).
    ZorvGeBox box{0, 0, 0, 0};

    bool measured() const
    {
        return type == CZorvGePolyline2d::kLineSeg || type == CZorvGePolyline2d::kArcSeg;
    }
    // The segment from a to b with the bulge; closing tells the closing segment of a closed
    // polyline (its ends count as one within 0.001 inclusive), last the point segment of an open
    // one.
    void set(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge, bool closing, bool last);
    // The kernel's line of a straight segment and arc of an arc segment, as the polyline builds
    // them (made when first asked for).
    CZorvGeLine2d& line() const;
    CZorvGeCircArc2d& arc() const;
    // The length of a measured segment, 0 for the others.
    double length() const { return m_length; }
    // The kernel's on-test of a line or an arc segment (false for the other types).
    bool holds(CZorvGePoint2d const& p, double tol) const;

private:
    // Made when first asked for (most segments are never asked for theirs): a segment table is
    // made without building a kernel line and arc for each of its segments.
    mutable std::optional<CZorvGeLine2d> m_line;
    mutable std::optional<CZorvGeCircArc2d> m_arc;
    double m_length = 0.0;
    mutable bool m_kernelMade = false;
    void buildKernel() const;
    // The difference of the ends and its length (zorvGeLength), worked out once for the type, the
    // curve and a line's length, and the record's other numbers from them.
    struct Chord {
        double dx, dy, length;
    };
    ZorvGeOffsetSegment(CZorvGePoint2d const& a, CZorvGePoint2d const& e, double bulge, Chord const& chord, bool closing,
                        bool last, bool measured);
    static Chord chordOf(CZorvGePoint2d const& a, CZorvGePoint2d const& e);
    static CZorvGePolyline2d::SegType typeOf(CZorvGePoint2d const& a, CZorvGePoint2d const& e, Chord const& chord,
                                             double bulge, bool closing, bool last);
    static ZorvGeOffsetCurve curveOf(CZorvGePolyline2d::SegType type, CZorvGePoint2d const& a, CZorvGePoint2d const& e,
                                     double bulge, Chord const& chord);
    static ZorvGeBox boxOf(ZorvGeOffsetCurve const& curve, ZorvGeOffsetCurve const& slack, CZorvGePoint2d const& a,
                           CZorvGePoint2d const& e);
    // Works out the length (of a segment whose type, ends and bulge are set).
    void measure(Chord const& chord);
};

// Working lists of the searches below, kept by their caller from one search to the next.
struct ZorvGeOffsetScratch {
    std::vector<std::size_t> near, runNear, holders;
    std::vector<double> angles;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
};

class ZorvGeOffsetPath {
public:
    virtual ~ZorvGeOffsetPath() = default;
    // The vertex count; segment k runs from vertex k (k < count).
    virtual std::size_t count() const = 0;
    virtual CZorvGePoint2d const& vertex(std::size_t k) const = 0;
    virtual ZorvGeOffsetSegment const& segment(std::size_t k) const = 0;
    // Appends, in ascending order, the segments whose boxes overlap the box (and maybe others).
    virtual void segmentsNear(ZorvGeBox const& box, std::vector<std::size_t>& out) const = 0;
    // The length of the measured segments before segment k, and of all of them.
    virtual double lengthBefore(std::size_t k) const = 0;
    // The segments' boxes side by side, where the path keeps them so (null where not): the same
    // as segment(k).box, read without reaching into the segments.
    virtual ZorvGeBox const* boxes() const { return nullptr; }
    // True where a segment is worked out when first asked for (walking all of them costs more
    // than searching them).
    virtual bool madeOnDemand() const { return false; }
    // True when every segment's box (and holding box) is of finite numbers and no arc's bulge
    // lies beyond 1e6: then the boxes hold what the kernel finds of the segments, and searches
    // may pass over those whose boxes miss.
    virtual bool boxesTame() const = 0;
    double length() const { return lengthBefore(count() > 0 ? count() - 1 : 0) + lastLength(); }

private:
    double lastLength() const
    {
        return count() > 0 && segment(count() - 1).measured() ? segment(count() - 1).length() : 0.0;
    }
};

// What the polylines' segment tables keep: the vertices and bulges, the segments, boxes that
// hold them with an index over the boxes, and the count, vertices and searches of a path.
class ZorvGeOffsetTable : public ZorvGeOffsetPath {
public:
    std::size_t count() const override { return m_vertices.size(); }
    CZorvGePoint2d const& vertex(std::size_t k) const override { return m_vertices[k]; }
    void segmentsNear(ZorvGeBox const& box, std::vector<std::size_t>& out) const override;
    // Worked out as the segments or their boxes are made.
    bool boxesTame() const override { return m_tame; }

protected:
    // Takes the polyline's vertices and bulges, with room for a box each, and room reserved for a
    // segment each (appended in order) unless withSegments is false.
    void take(std::span<CZorvGePoint2d const> vertices, std::span<double const> bulges, bool closed,
              bool withSegments = true);
    // Works segment k out into seg (the last one closes a closed polyline, and is a point of an
    // open one).
    void setSegment(std::size_t k, ZorvGeOffsetSegment& seg) const;
    // Appends segment k to the segments made so far (k is their count), with its length where
    // measured.
    void appendSegment(std::size_t k, bool measured);

    std::vector<CZorvGePoint2d> m_vertices;
    std::vector<double> m_bulges;
    // Worked out all at once, or each when first asked for (see ZorvGeOffsetLazySegments).
    mutable std::vector<ZorvGeOffsetSegment> m_segs;
    std::vector<ZorvGeBox> m_boxes;
    ZorvGeBoxIndex m_index;
    bool m_closed = false;
    bool m_tame = true;
};

// A whole polyline's segments with a box index over them.
class ZorvGeOffsetSegments final : public ZorvGeOffsetTable {
public:
    // Without lengths (for a path whose parameters are never asked for), the segments' lengths
    // and lengthBefore are not numbers.
    void build(std::span<CZorvGePoint2d const> vertices, std::span<double const> bulges, bool closed,
               bool lengths = true);

    ZorvGeOffsetSegment const& segment(std::size_t k) const override { return m_segs[k]; }
    ZorvGeBox const* boxes() const override { return m_boxes.data(); }
    std::vector<CZorvGePoint2d> const& vertices() const { return m_vertices; }
    std::vector<double> const& bulges() const { return m_bulges; }
    ZorvGeBoxIndex const& index() const { return m_index; }
    // Summed in order, as the polyline's walk sums them.
    double lengthBefore(std::size_t k) const override { return m_before[k]; }

private:
    std::vector<double> m_before;
};

// A whole polyline's segments, each worked out when first asked for, with a box index over boxes
// that hold each segment's box (found from its ends and bulge alone): for a polyline of which
// only the segments near another's are asked for. No lengths.
class ZorvGeOffsetLazySegments final : public ZorvGeOffsetTable {
public:
    void build(std::span<CZorvGePoint2d const> vertices, std::span<double const> bulges, bool closed);

    ZorvGeOffsetSegment const& segment(std::size_t k) const override;
    double lengthBefore(std::size_t) const override { return 0.0; }
    bool madeOnDemand() const override { return true; }
    // The boxes of the index, side by side: each holds its segment's box (a segment whose
    // holding box misses a box misses it too, and need not be made to tell).
    ZorvGeBox const* holdingBoxes() const { return m_boxes.data(); }

private:
    // The segments made so far, in the order they were asked for, in blocks of kBlock (each
    // keeps its place as more are made), and for each segment its place there plus one (0: not
    // made). Only the segments near the other outline are ever made, so no record is kept for
    // the others.
    static constexpr std::size_t kBlock = 64;
    mutable std::vector<std::uint32_t> m_place;
    mutable std::vector<std::unique_ptr<ZorvGeOffsetSegment[]>> m_blocks;
    mutable std::size_t m_madeCount = 0;
};

// True when the box is of finite numbers, and (for zorvGeOffsetTameSegment) the segment's box
// is, and it is no arc of a bulge beyond 1e6 (-3.1e231 from (10, 0) to (3.2e-322, 0): the
// kernel's arc of its three points has no radius and is not the arc its box was found from).
inline bool zorvGeOffsetTameBox(ZorvGeBox const& b)
{
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}
inline bool zorvGeOffsetTameSegment(ZorvGeOffsetSegment const& s)
{
    return zorvGeOffsetTameBox(s.box) && (s.type != CZorvGePolyline2d::kArcSeg || std::fabs(s.bulge) <= 1e6);
}

// The box of a point grown by tol (inline: asked for every point whose segment is searched).
inline ZorvGeBox zorvGeOffsetPointBox(CZorvGePoint2d const& p, double tol)
{
    return {p.x - tol, p.y - tol, p.x + tol, p.y + tol};
}

// Appends where the segment (as "this") meets the kernel line or arc, as the polyline's
// point-list intersection does for one of its segments.
void zorvGeOffsetMeet(ZorvGeOffsetSegment const& seg, ZorvGeOffsetSegment const& arg, CZorvGeEntity2d::Intersect mode,
                      double tol, std::vector<CZorvGePoint2d>& out);
// With the circle: the points that lie on both (the kernel gives the points where a whole circle
// meets a line, and where circles touch from outside, untested; they are kept where they do);
// true when every point appended passed the segment's own on-test (seg.holds(p, tol)), as with
// kOnBoth.
// angles, when given, gets for each point appended its angle from the arc's centre as the arc's
// on-test took it (NaN for a line, or where the kernel gave the point).
bool zorvGeOffsetMeet(ZorvGeOffsetSegment const& seg, CZorvGeCircArc2d const& circle, CZorvGeEntity2d::Intersect mode,
                      double tol, std::vector<CZorvGePoint2d>& out, std::vector<double>* angles = nullptr);

// The arc from p1 to p2 with the bulge: arc.set(p1, p2, bulge, true), turned the way of the bulge
// (counter-clockwise from p1 for a positive one) where the kernel's turn of its three points,
// lost in rounding, ran a flat arc far out the long way round.
void zorvGeOffsetArcOfBulge(CZorvGeCircArc2d& arc, CZorvGePoint2d const& p1, CZorvGePoint2d const& p2, double bulge);
// arc.closestPointTo(p, tol); circle.isInside(p, tol) (for a whole circle made by set(centre,
// radius) by its distance alone, any other handed to the kernel): the kernel arc's answers by its
// own steps with the same numbers, with fewer angles.
CZorvGePoint2d zorvGeOffsetArcClosestPoint(CZorvGeCircArc2d const& arc, CZorvGePoint2d const& p, double tol);
bool zorvGeOffsetInsideWholeCircle(CZorvGeCircArc2d const& circle, CZorvGePoint2d const& p, double tol);

// The distance along the segment from its start to p, a point it holds, as the polyline's
// parameter of a point measures it.
double zorvGeOffsetLocalOn(ZorvGeOffsetSegment const& seg, CZorvGePoint2d const& p, double tol);
// seg.holds(p, tol), and where it does, local = zorvGeOffsetLocalOn(seg, p, tol): an arc's
// on-test and parameter share their angle.
bool zorvGeOffsetHoldsAlong(ZorvGeOffsetSegment const& seg, CZorvGePoint2d const& p, double tol, double& local);

// No segment known to hold a point.
inline constexpr std::size_t kZorvGeOffsetNoHolder = static_cast<std::size_t>(-1);
// path.isOnSegAt(p, tol): the first segment holding p, -1 when none does. holder, when given, is
// a segment known to hold p (its on-test passed it): the search stops there without asking it
// again, as the first segment holding p comes no later.
int zorvGeOffsetSegAt(ZorvGeOffsetPath const& path, CZorvGePoint2d const& p, double tol, ZorvGeOffsetScratch& scratch,
                      std::size_t holder = kZorvGeOffsetNoHolder);
// path.paramAtPoint(p, tol): -1 when p is not on it; segment, when given, gets the segment holding
// p (zorvGeOffsetSegAt's answer, holder as there). holderAngle, when a number, is the angle of p
// from the centre of the holder's arc as the arc's on-test took it (zorvGeOffsetMeet's angles).
double zorvGeOffsetParamAt(ZorvGeOffsetPath const& path, CZorvGePoint2d const& p, double tol,
                           ZorvGeOffsetScratch& scratch, int* segment = nullptr,
                           std::size_t holder = kZorvGeOffsetNoHolder, double holderAngle = NAN);
// The same search over near, the segments path.segmentsNear gives for p's box grown by tol, in
// its order; where a holder is given, only those up to it (the search ends there).
double zorvGeOffsetParamAmong(ZorvGeOffsetPath const& path, CZorvGePoint2d const& p, double tol,
                              std::span<std::size_t const> near, int* segment = nullptr,
                              std::size_t holder = kZorvGeOffsetNoHolder, double holderAngle = NAN);
// path.intersectWith(other, count, points, kOnBoth, tol): the points are appended, then
// neighbouring repeats removed. With firstOnly the search ends at the first point found (for a
// test whether they meet).
void zorvGeOffsetIntersect(ZorvGeOffsetPath const& path, ZorvGeOffsetPath const& other, double tol,
                           std::vector<CZorvGePoint2d>& points, ZorvGeOffsetScratch& scratch, bool firstOnly = false);
// path.intersectWith(circle, count, points, kOnBoth, tol), the circle a full one. holders, when
// given (points then empty on entry), gets for each point the segment it was found on where that
// segment's on-test passed it, else kZorvGeOffsetNoHolder; angles, when given with holders, the
// points' angles as zorvGeOffsetMeet gives them.
void zorvGeOffsetIntersect(ZorvGeOffsetPath const& path, CZorvGeCircArc2d const& circle, double tol,
                           std::vector<CZorvGePoint2d>& points, ZorvGeOffsetScratch& scratch,
                           std::vector<std::size_t>* holders = nullptr, std::vector<double>* angles = nullptr);
// path.intersectWith(path, count, keyed, kOnBoth, tol): its crossings with itself keyed by
// parameter, each with the segment it was found on, the segment that crossed it there, and
// whether it is where neighbouring segments join (of the points where two neighbouring segments
// meet, the one nearest their shared vertex, when within jointTol of it), and whether it lies on
// both segments within their own ends (not only within an arc's 0.001 of angle past an end).
struct ZorvGeOffsetSelfCrossing {
    CZorvGePoint2d p;
    std::size_t seg, other;
    bool joint, onBoth;
};
// The segments near each run of kRun segments (from a multiple of kRun), as the search for
// self-crossings looks them up on its way: those whose boxes overlap the box that holds the boxes
// of the run's measured segments, ascending (segments first[r] to first[r + 1] of items). covered
// tells the runs whose segments are all measured but a last point segment (the others' lists are
// left empty); none is where the search does not look them up so (a path with a box that is not
// a number).
struct ZorvGeOffsetRunNear {
    static constexpr std::size_t kRun = 8;
    std::vector<std::size_t> items, first;
    std::vector<char> covered;
};
void zorvGeOffsetSelfIntersect(ZorvGeOffsetSegments const& path, double tol, double jointTol,
                               std::map<double, ZorvGeOffsetSelfCrossing>& keyed, ZorvGeOffsetScratch& scratch,
                               ZorvGeOffsetRunNear* runNear = nullptr);
// The same search with every pair of segments taken in both orders, each segment's points
// gathered as it is walked: what the search above gives, worked out the long way (it falls back
// on this one where it cannot find each pair once).
void zorvGeOffsetSelfIntersectEachWay(ZorvGeOffsetSegments const& path, double tol, double jointTol,
                                      std::map<double, ZorvGeOffsetSelfCrossing>& keyed, ZorvGeOffsetScratch& scratch);
// The key of a point of segment k in the keyed intersections: its parameter along the path
// truncated to 8 decimals.
double zorvGeOffsetKeyOn(ZorvGeOffsetPath const& path, std::size_t k, CZorvGePoint2d const& p, double tol);
// The distance between the two segments (0 where they meet), with the nearest point on each.
// apart tells that the caller knows them to lie farther apart than 1e-8 of the largest of their
// coordinates, radii and 1 (far beyond the tolerance within which they count as meeting): the
// points where they meet are not looked for.
double zorvGeOffsetNearest(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, CZorvGePoint2d& pa,
                           CZorvGePoint2d& pb, bool apart = false);
// path.isVertex(p, tol) >= 0: a vertex within tol of p.
bool zorvGeOffsetNearVertex(ZorvGeOffsetSegments const& path, CZorvGePoint2d const& p, double tol);
