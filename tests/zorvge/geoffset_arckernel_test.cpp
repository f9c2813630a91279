// The offset's own ways to the kernel arc's answers (zorvgeoffsetsegments.h) give the kernel's
// numbers to the last bit: the arc of a bulge, the parameter of a point and the meeting with a
// whole circle, on arcs of every bulge the offset meets, small and large numbers, and the cases
// each hands back to the kernel (chords too short for the bisectors' test, circles touching from
// outside, numbers beyond 1e6). Where the offset asks them through its segments, the same asked on
// the plain path (zorvgeoffsetplain.h), which takes the kernel's own answers, is the reference.
#include "zorvge/geoffset/zorvgeoffsetpiece.h"
#include "zorvge/geoffset/zorvgeoffsetplain.h"
#include "zorvge/geoffset/zorvgeoffsetsegments.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

bool arcKernelSameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string arcKernelDescribe(CZorvGeCircArc2d const& a)
{
    char text[200];
    std::snprintf(text, sizeof text, "centre (%.17g, %.17g) r %.17g angles %.17g %.17g", a.center().x, a.center().y,
                  a.radius(), a.startAng(), a.endAng());
    return text;
}

bool arcKernelSameArc(CZorvGeCircArc2d const& a, CZorvGeCircArc2d const& b)
{
    return arcKernelSameBits(a.center().x, b.center().x) && arcKernelSameBits(a.center().y, b.center().y) &&
           arcKernelSameBits(a.radius(), b.radius()) && arcKernelSameBits(a.startAng(), b.startAng()) && arcKernelSameBits(a.endAng(), b.endAng());
}

struct ArcKernelCase {
    CZorvGePoint2d p1, p2;
    double bulge;
};

// Arcs of the bulges the offset meets (just past straight, gentle, half turns, beyond) at scales
// from a thousandth to past 1e6, and chords down to 1e-7 (where the kernel may find the bisectors
// along each other).
std::vector<ArcKernelCase> arcKernelCases()
{
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    double const bulges[] = {0.0011, 0.01, 0.2, 0.4142, 1.0, 2.5, 40.0, 1e4};
    double const scales[] = {1e-3, 1.0, 37.0, 1e4, 9e5, 3e6};
    double const chords[] = {1e-7, 1e-5, 1e-3, 0.3, 10.0, 2e3};
    std::vector<ArcKernelCase> cases;
    for (double s : scales)
        for (double c : chords)
            for (double b : bulges)
                for (int k = 0; k < 3; ++k) {
                    CZorvGePoint2d const p1(s * unit(rng), s * unit(rng));
                    double const a = 3.2 * unit(rng);
                    CZorvGePoint2d const p2(p1.x + c * std::cos(a), p1.y + c * std::sin(a));
                    cases.push_back({p1, p2, k == 1 ? -b : b});
                }
    // Axis-aligned chords (angles at 0 and pi) and the offset's own kind of points.
    cases.push_back({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), 0.5});
    cases.push_back({CZorvGePoint2d(10, 0), CZorvGePoint2d(0, 0), -0.5});
    cases.push_back({CZorvGePoint2d(5, -3), CZorvGePoint2d(5, 3), 1.0});
    cases.push_back({CZorvGePoint2d(112.026608604, 9.10003945834), CZorvGePoint2d(112.083992294, 9.17559356754), -0.01});
    // Ends straight along the x axis from the centre, a hair either side of it and on it (a
    // negative zero among them): the angle 0, one just below it that rounds up to a whole turn,
    // and the half turn.
    for (double e : {0.0, -0.0, 1e-300, -1e-300, 1e-17, -1e-17, 1e-15, -1e-15, 3e-12, -3e-12})
        for (double b : {1.0, -1.0, 0.41421356237309503, -0.41421356237309503}) {
            cases.push_back({CZorvGePoint2d(10.0, e), CZorvGePoint2d(-10.0, 0.0), b});
            cases.push_back({CZorvGePoint2d(-10.0, e), CZorvGePoint2d(10.0, -0.0), b});
            cases.push_back({CZorvGePoint2d(1.0, e), CZorvGePoint2d(0.0, 1.0), b});
            cases.push_back({CZorvGePoint2d(0.0, -1.0), CZorvGePoint2d(1.0, e), b});
        }
    return cases;
}

// What fn gives on the plain path.
template <typename Fn>
auto arcKernelPlain(Fn&& fn)
{
    ZorvGeOffsetPlainPath const plain;
    return fn();
}

// The segment from p1 to p2 with the bulge, as the offset or the plain path makes it.
ZorvGeOffsetSegment arcKernelSegment(ArcKernelCase const& c, double bulge, bool plain)
{
    ZorvGeOffsetSegment seg;
    if (plain) {
        ZorvGeOffsetPlainPath const path;
        seg.set(c.p1, c.p2, bulge, false, false);
        seg.arc();
    } else {
        seg.set(c.p1, c.p2, bulge, false, false);
    }
    return seg;
}

} // namespace

TEST(PolylineOffsetArcKernel, AnArcOfABulgeIsTheKernelsTurnedTheWayOfTheBulge)
{
    // The kernel's arc of a bulge, turned the way of the bulge (counter-clockwise from p1 for a
    // positive one) where the turn of its three points, lost in rounding, runs it the long way
    // round; on the plain path the same.
    int made = 0, turned = 0;
    for (ArcKernelCase const& c : arcKernelCases()) {
        // On a fresh arc, and on one that held another arc before (the kernel keeps the centre it
        // had where it finds no meeting of the bisectors).
        for (int reused = 0; reused < 2; ++reused) {
            CZorvGeCircArc2d kernel, own, plain;
            if (reused) {
                kernel.set(CZorvGePoint2d(-7.5, 2.25), 3.0);
                own = plain = kernel;
            }
            kernel.set(c.p1, c.p2, c.bulge, true);
            double const a1 = kernel.center().angleTo(c.p1), a2 = kernel.center().angleTo(c.p2);
            double const start = c.bulge > 0.0 ? a1 : a2, end = c.bulge > 0.0 ? a2 : a1;
            turned += !arcKernelSameBits(kernel.startAng(), start) || !arcKernelSameBits(kernel.endAng(), end);
            kernel.setAngles(start, end);
            zorvGeOffsetArcOfBulge(own, c.p1, c.p2, c.bulge);
            arcKernelPlain([&] {
                zorvGeOffsetArcOfBulge(plain, c.p1, c.p2, c.bulge);
                return 0;
            });
            EXPECT_TRUE(arcKernelSameArc(kernel, own) && arcKernelSameArc(kernel, plain))
                << "(" << c.p1.x << ", " << c.p1.y << ") to (" << c.p2.x << ", " << c.p2.y << ") bulge " << c.bulge
                << "\nkernel " << arcKernelDescribe(kernel) << "\nown    " << arcKernelDescribe(own) << "\nplain  "
                << arcKernelDescribe(plain);
            ++made;
        }
    }
    EXPECT_GT(made, 1000);
    // Flat arcs far out, which the kernel turned the long way round.
    EXPECT_GT(turned, 0);
}

TEST(PolylineOffsetArcKernel, APointsParameterIsTheKernelsToTheLastBit)
{
    // The distance along an arc segment to a point (its arc's parameter of the point times its
    // length), against the same on the plain path (the kernel arc's paramAtPoint and length).
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int on = 0, off = 0;
    for (ArcKernelCase const& c : arcKernelCases()) {
        ZorvGeOffsetSegment const seg = arcKernelSegment(c, c.bulge, false);
        ZorvGeOffsetSegment const plainSeg = arcKernelSegment(c, c.bulge, true);
        if (seg.type != CZorvGePolyline2d::kArcSeg)
            continue;
        CZorvGeCircArc2d const& arc = seg.arc();
        if (!std::isfinite(arc.radius()) || !(arc.radius() > 0.0))
            continue;
        double const sweep = arc.endAng() >= arc.startAng() ? arc.endAng() - arc.startAng()
                                                             : arc.endAng() - arc.startAng() + 2.0 * std::numbers::pi;
        // Points about the ends (within and just past the 0.001 of angle the arc counts), inside,
        // outside, and off the circle by about the tolerance.
        std::vector<CZorvGePoint2d> points = {c.p1, c.p2, arc.center()};
        for (double a : {-0.0012, -0.001, -0.0009, 0.0, 1e-12, 0.3, 0.5, 0.999, 1.0, 1.0009, 1.0011, 1.6}) {
            double const angle = arc.startAng() + a * sweep;
            for (double dr : {0.0, 0.5 * FLT_EPSILON, 2.0 * FLT_EPSILON, 1e-3 * unit(rng)}) {
                double const r = arc.radius() + dr;
                points.emplace_back(arc.center().x + r * std::cos(angle), arc.center().y + r * std::sin(angle));
            }
        }
        for (CZorvGePoint2d const& p : points) {
            double const want = arcKernelPlain([&] { return zorvGeOffsetLocalOn(plainSeg, p, FLT_EPSILON); });
            double const got = zorvGeOffsetLocalOn(seg, p, FLT_EPSILON);
            EXPECT_TRUE(arcKernelSameBits(want, got)) << arcKernelDescribe(arc) << " point (" << p.x << ", " << p.y << "): kernel "
                                             << want << ", own " << got;
            ++(arcKernelPlain([&] { return plainSeg.holds(p, FLT_EPSILON); }) ? on : off);
        }
    }
    EXPECT_GT(on, 500);
    EXPECT_GT(off, 500);
}

TEST(PolylineOffsetArcKernel, AnOnTestWithItsDistanceAlongIsTheSegmentsOwnToTheLastBit)
{
    // zorvGeOffsetHoldsAlong against the segment's on-test and then its distance along, asked one
    // after the other: arcs and lines, points about the ends, inside and past them, off by about
    // the tolerance.
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int held = 0, missed = 0;
    for (ArcKernelCase const& c : arcKernelCases()) {
        for (double bulge : {c.bulge, 0.0}) {
            ZorvGeOffsetSegment seg;
            seg.set(c.p1, c.p2, bulge, false, false);
            if (!seg.measured())
                continue;
            std::vector<CZorvGePoint2d> points = {c.p1, c.p2};
            double const dx = c.p2.x - c.p1.x, dy = c.p2.y - c.p1.y, len = std::hypot(dx, dy);
            for (double a : {-0.0012, -0.001, -0.0009, 0.0, 1e-12, 0.3, 0.5, 0.999, 1.0, 1.0009, 1.0011, 1.6}) {
                for (double dr : {0.0, 0.5 * FLT_EPSILON, 2.0 * FLT_EPSILON, 1e-3 * unit(rng)}) {
                    if (seg.type == CZorvGePolyline2d::kArcSeg) {
                        CZorvGeCircArc2d const& arc = seg.arc();
                        double const sweep = arc.endAng() >= arc.startAng()
                                                 ? arc.endAng() - arc.startAng()
                                                 : arc.endAng() - arc.startAng() + 2.0 * std::numbers::pi;
                        double const angle = arc.startAng() + a * sweep, r = arc.radius() + dr;
                        points.emplace_back(arc.center().x + r * std::cos(angle), arc.center().y + r * std::sin(angle));
                    } else if (len > 0.0) {
                        points.emplace_back(c.p1.x + a * dx - dr * dy / len, c.p1.y + a * dy + dr * dx / len);
                    }
                }
            }
            ZorvGeOffsetSegment const plainSeg = arcKernelSegment(c, bulge, true);
            for (CZorvGePoint2d const& p : points) {
                bool const want = seg.holds(p, FLT_EPSILON);
                double const wantLocal = want ? zorvGeOffsetLocalOn(seg, p, FLT_EPSILON) : -7.0;
                double local = -7.0;
                bool const got = zorvGeOffsetHoldsAlong(seg, p, FLT_EPSILON, local);
                double plainLocal = -7.0;
                bool const plainGot =
                    arcKernelPlain([&] { return zorvGeOffsetHoldsAlong(plainSeg, p, FLT_EPSILON, plainLocal); });
                EXPECT_EQ(plainGot, got) << "plain: point (" << p.x << ", " << p.y << ")";
                EXPECT_TRUE(arcKernelSameBits(plainLocal, local)) << "plain: point (" << p.x << ", " << p.y << ")";
                EXPECT_EQ(want, got) << "(" << c.p1.x << ", " << c.p1.y << ") to (" << c.p2.x << ", " << c.p2.y
                                     << ") bulge " << bulge << " point (" << p.x << ", " << p.y << ")";
                EXPECT_TRUE(arcKernelSameBits(wantLocal, local))
                    << "(" << c.p1.x << ", " << c.p1.y << ") to (" << c.p2.x << ", " << c.p2.y << ") bulge " << bulge
                    << " point (" << p.x << ", " << p.y << "): " << wantLocal << " against " << local;
                ++(want ? held : missed);
            }
        }
    }
    EXPECT_GT(held, 500);
    EXPECT_GT(missed, 500);
}

TEST(PolylineOffsetArcKernel, AMeetingWithAWholeCircleIsTheKernelsToTheLastBit)
{
    // Where an arc segment meets a whole circle, against the same on the plain path (the kernel's
    // own meeting of the arc and the circle): the same points to the last bit, every one of them
    // on both (where the circles touch from outside, the kernel gives the circle's own start near
    // an end of the arc untested: it is kept only where it lies on both).
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int meetings = 0, touching = 0;
    for (ArcKernelCase const& c : arcKernelCases()) {
        ZorvGeOffsetSegment const seg = arcKernelSegment(c, c.bulge, false);
        ZorvGeOffsetSegment const plainSeg = arcKernelSegment(c, c.bulge, true);
        if (seg.type != CZorvGePolyline2d::kArcSeg)
            continue;
        CZorvGeCircArc2d const& arc = seg.arc();
        if (!std::isfinite(arc.radius()) || !(arc.radius() > 0.0))
            continue;
        double const r = arc.radius();
        std::vector<std::pair<CZorvGePoint2d, double>> circles;
        // Circles about points of the arc and near it, of radii that cross it, and one touching it
        // from outside at its start.
        for (int k = 0; k < 6; ++k) {
            CZorvGePoint2d const at = k < 3 ? (k == 0 ? c.p1 : k == 1 ? c.p2 : arc.center())
                                            : CZorvGePoint2d(c.p1.x + r * unit(rng), c.p1.y + r * unit(rng));
            circles.emplace_back(at, std::fabs(r * unit(rng)) + 1e-9);
        }
        CZorvGePoint2d const s = arc.startPoint();
        double const ux = (s.x - arc.center().x) / r, uy = (s.y - arc.center().y) / r;
        circles.emplace_back(CZorvGePoint2d(s.x + ux, s.y + uy), 1.0);
        circles.emplace_back(CZorvGePoint2d(s.x - 1.0, s.y), 1.0);
        // A small one touching it there, whose own start lies within 0.001 of the arc's start.
        circles.emplace_back(CZorvGePoint2d(s.x + 4e-4 * ux, s.y + 4e-4 * uy), 4e-4);
        for (auto const& [centre, radius] : circles) {
            CZorvGeCircArc2d circle;
            circle.set(centre, radius);
            std::vector<CZorvGePoint2d> want, got;
            arcKernelPlain([&] { return zorvGeOffsetMeet(plainSeg, circle, CZorvGeEntity2d::kOnBoth, FLT_EPSILON, want); });
            bool const held = zorvGeOffsetMeet(seg, circle, CZorvGeEntity2d::kOnBoth, FLT_EPSILON, got);
            EXPECT_TRUE(held);
            ASSERT_EQ(want.size(), got.size()) << arcKernelDescribe(arc) << " circle (" << centre.x << ", " << centre.y
                                               << ") r " << radius;
            for (std::size_t k = 0; k < got.size(); ++k) {
                EXPECT_TRUE(arcKernelSameBits(want[k].x, got[k].x) && arcKernelSameBits(want[k].y, got[k].y))
                    << arcKernelDescribe(arc);
                EXPECT_NE(arc.isOn(got[k], FLT_EPSILON), 0) << arcKernelDescribe(arc);
                EXPECT_NE(circle.isOn(got[k], FLT_EPSILON), 0) << arcKernelDescribe(arc);
            }
            int kernelCount = 0;
            CZorvGePoint2d k1, k2;
            arc.intersectWith(circle, kernelCount, k1, k2, CZorvGeEntity2d::kOnBoth, FLT_EPSILON);
            meetings += !got.empty();
            touching += kernelCount > static_cast<int>(got.size());
        }
    }
    EXPECT_GT(meetings, 300);
    EXPECT_GT(touching, 0);
}

namespace {

bool arcKernelSamePoint(CZorvGePoint2d const& a, CZorvGePoint2d const& b)
{
    return arcKernelSameBits(a.x, b.x) && arcKernelSameBits(a.y, b.y);
}

// Points about an arc for its on-test and closest point: its ends as given and as the arc works
// them out, its centre, points of its circle and a hair either side of it at and about the ends,
// within and past the 0.001 of angle the arc counts, and far away.
std::vector<CZorvGePoint2d> arcKernelPointsAbout(ArcKernelCase const& c, CZorvGeCircArc2d const& arc, std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double const sweep = arc.endAng() >= arc.startAng() ? arc.endAng() - arc.startAng()
                                                         : arc.endAng() - arc.startAng() + 2.0 * std::numbers::pi;
    CZorvGePoint2d const o = arc.center();
    double const r = arc.radius();
    std::vector<CZorvGePoint2d> points = {c.p1, c.p2, o, arc.startPoint(), arc.endPoint(),
                                          CZorvGePoint2d(o.x + 1e3 * r, o.y - 7e2 * r), CZorvGePoint2d(-o.x, 4e6)};
    for (double a : {-0.5, -0.0012, -0.0011, -0.001, -0.0009, 0.0, 1e-12, 0.3, 0.5, 0.999, 1.0, 1.0009, 1.001, 1.0011, 1.6})
        for (double dr : {0.0, 0.5 * FLT_EPSILON, 2.0 * FLT_EPSILON, 1e-3 * unit(rng), -0.5 * r, 3.0 * r}) {
            double const angle = arc.startAng() + a * sweep;
            points.emplace_back(o.x + (r + dr) * std::cos(angle), o.y + (r + dr) * std::sin(angle));
        }
    // At the very edges of the 0.001 of angle past each end, and a hair either side.
    for (double edge : {arc.startAng() - 0.001, arc.endAng() + 0.001})
        for (double d : {-1e-12, -1e-15, 0.0, 1e-15, 1e-12})
            points.emplace_back(o.x + r * std::cos(edge + d), o.y + r * std::sin(edge + d));
    // Along the x axis from the centre, either way (the angles 0 and pi), and a hair off it.
    for (double e : {0.0, -0.0, 1e-17, -1e-17})
        for (double dx : {r, -r, 0.5 * r}) {
            points.emplace_back(o.x + dx, o.y + e);
            points.emplace_back(o.x + e, o.y + dx);
        }
    return points;
}

} // namespace

TEST(PolylineOffsetArcKernel, AnOnTestAndAClosestPointAreTheKernelsToTheLastBit)
{
    // An arc segment's on-test and zorvGeOffsetArcClosestPoint against the kernel arc's isOn and
    // closestPointTo, at the tolerances the offset asks them with; arcs of every bulge the offset
    // meets (more than half a turn among them), and each again with its start angle moved part of
    // the way to its end angle (some of those run across the angle 0, the start above the end).
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int held = 0, missed = 0, atEnd = 0;
    for (ArcKernelCase const& c : arcKernelCases()) {
        ZorvGeOffsetSegment const seg = arcKernelSegment(c, c.bulge, false);
        if (seg.type != CZorvGePolyline2d::kArcSeg)
            continue;
        CZorvGeCircArc2d whole = seg.arc();
        if (!std::isfinite(whole.radius()) || !(whole.radius() > 0.0))
            continue;
        CZorvGeCircArc2d cut(whole);
        cut.setStartAngle(whole.startAng() + 0.37 * (whole.endAng() - whole.startAng()));
        for (CZorvGeCircArc2d const* arc : {&whole, &cut}) {
            for (CZorvGePoint2d const& p : arcKernelPointsAbout(c, *arc, rng)) {
                for (double tol : {static_cast<double>(FLT_EPSILON), 0.001}) {
                    bool const want = arc->isOn(p, tol) != 0;
                    if (arc == &whole) {
                        EXPECT_EQ(want, seg.holds(p, tol))
                            << arcKernelDescribe(*arc) << " point (" << p.x << ", " << p.y << ") tol " << tol;
                    }
                    CZorvGePoint2d const wantClosest = arc->closestPointTo(p, tol);
                    CZorvGePoint2d const gotClosest = zorvGeOffsetArcClosestPoint(*arc, p, tol);
                    EXPECT_TRUE(arcKernelSamePoint(wantClosest, gotClosest))
                        << arcKernelDescribe(*arc) << " point (" << p.x << ", " << p.y << ") tol " << tol << ": kernel ("
                        << wantClosest.x << ", " << wantClosest.y << "), own (" << gotClosest.x << ", " << gotClosest.y
                        << ")";
                    ++(want ? held : missed);
                    atEnd += arcKernelSamePoint(wantClosest, arc->startPoint()) ||
                             arcKernelSamePoint(wantClosest, arc->endPoint());
                }
            }
        }
    }
    EXPECT_GT(held, 5000);
    EXPECT_GT(missed, 5000);
    EXPECT_GT(atEnd, 5000);
}

TEST(PolylineOffsetArcKernel, AWholeCirclesInsideTestIsTheKernels)
{
    // zorvGeOffsetInsideWholeCircle against the kernel circle's isInside: points at the centre,
    // on the circle at every quarter and between, a hair inside and outside by about the
    // tolerance, far away, past 1e6, and not numbers; then an arc (not a whole circle), which it
    // hands to the kernel.
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    int inside = 0, outside = 0;
    for (double scale : {1e-3, 1.0, 40.0, 9e5, 3e6, 2e9}) {
        for (int k = 0; k < 12; ++k) {
            CZorvGePoint2d const o(scale * unit(rng), scale * unit(rng));
            double const r = k == 0 ? 0.0 : std::fabs(scale * unit(rng)) + 1e-9;
            CZorvGeCircArc2d circle, arc;
            circle.set(o, r);
            arc.set(o, r);
            arc.setAngles(0.5, 2.0);
            std::vector<CZorvGePoint2d> points = {o, CZorvGePoint2d(o.x + 1e7, o.y), CZorvGePoint2d(nan, o.y),
                                                  CZorvGePoint2d(o.x, nan), CZorvGePoint2d(inf, o.y),
                                                  CZorvGePoint2d(o.x, -inf)};
            for (double a = -3.5; a < 7.0; a += 0.25)
                for (double dr : {0.0, -double{FLT_EPSILON}, double{FLT_EPSILON}, -2.0 * FLT_EPSILON, 0.999 * FLT_EPSILON, 1.001 * FLT_EPSILON,
                                  -0.5 * r, 1e-9 * scale})
                    points.emplace_back(o.x + (r + dr) * std::cos(a), o.y + (r + dr) * std::sin(a));
            for (double e : {0.0, -0.0, 1e-17, -1e-17})
                points.emplace_back(o.x + r, o.y + e);
            for (CZorvGePoint2d const& p : points) {
                for (double tol : {0.0, static_cast<double>(FLT_EPSILON), 0.001, -1.0, nan}) {
                    bool const want = circle.isInside(p, tol);
                    EXPECT_EQ(want, zorvGeOffsetInsideWholeCircle(circle, p, tol))
                        << "centre (" << o.x << ", " << o.y << ") r " << r << " point (" << p.x << ", " << p.y << ") tol " << tol;
                    EXPECT_EQ(arc.isInside(p, tol), zorvGeOffsetInsideWholeCircle(arc, p, tol))
                        << "arc about (" << o.x << ", " << o.y << ") r " << r << " point (" << p.x << ", " << p.y << ")";
                    ++(want ? inside : outside);
                }
            }
        }
    }
    EXPECT_GT(inside, 5000);
    EXPECT_GT(outside, 5000);
}

TEST(PolylineOffsetArcKernel, ALengthAndAParameterAtAnAngleAreTheKernelsToTheLastBit)
{
    // An arc segment's length, and its on-test with the distance along it (which takes the
    // parameter at the point's angle), against the same on the plain path (the kernel arc's
    // length and paramAtPoint): arcs of every bulge the offset meets, points of their circles at,
    // beside and within a hair of each end and of the 0.001 of angle about the start, across the
    // angles 0 and a whole turn, and below the start.
    constexpr double twoPi = 2.0 * std::numbers::pi;
    int counted = 0, held = 0;
    for (ArcKernelCase const& c : arcKernelCases()) {
        ZorvGeOffsetSegment const seg = arcKernelSegment(c, c.bulge, false);
        ZorvGeOffsetSegment const plainSeg = arcKernelSegment(c, c.bulge, true);
        if (seg.type != CZorvGePolyline2d::kArcSeg)
            continue;
        EXPECT_TRUE(arcKernelSameBits(plainSeg.length(), seg.length()))
            << arcKernelDescribe(seg.arc()) << ": kernel " << plainSeg.length() << ", own " << seg.length();
        CZorvGeCircArc2d const& arc = seg.arc();
        if (!std::isfinite(arc.radius()))
            continue;
        double const s = arc.startAng(), e = arc.endAng();
        double const ns = s < 0.0 ? s + twoPi : s, ne = e < 0.0 ? e + twoPi : e;
        std::vector<double> at = {0.0, -0.0, 1e-300, std::numbers::pi, twoPi - 1e-15, twoPi, -0.5, 7.0};
        for (double base : {ns, ne, ns - 0.001, ns + 0.001, ns - 0.0011, ns + 0.5 * (ne - ns)})
            for (double d : {-1e-12, -1e-15, 0.0, 1e-15, 1e-12, -0.0005, 0.0005})
                at.push_back(base + d);
        for (double a : at) {
            CZorvGePoint2d const p(arc.center().x + arc.radius() * std::cos(a), arc.center().y + arc.radius() * std::sin(a));
            double local = -7.0, plainLocal = -7.0;
            bool const got = zorvGeOffsetHoldsAlong(seg, p, FLT_EPSILON, local);
            bool const want = arcKernelPlain([&] { return zorvGeOffsetHoldsAlong(plainSeg, p, FLT_EPSILON, plainLocal); });
            EXPECT_EQ(want, got) << arcKernelDescribe(arc) << " angle " << a;
            EXPECT_TRUE(arcKernelSameBits(plainLocal, local))
                << arcKernelDescribe(arc) << " angle " << a << ": kernel " << plainLocal << ", own " << local;
            ++counted;
            held += got;
        }
    }
    EXPECT_GT(counted, 20000);
    EXPECT_GT(held, 5000);
}

TEST(PolylineOffsetArcKernel, APartsBulgeIsTheKernelPartsToTheLastBit)
{
    // zorvGeOffsetPartBulgeAt against the kernel's own way to it: a copy of the arc with one angle
    // set (setEndAngle up to the cut travelling from the start, setStartAngle else), and its
    // bulge(), none where the part would turn the long way round. Both ways of travel, both
    // parts, cuts inside the arc, at and a hair about its ends and the 0.001 past them, across 0
    // and a whole turn, negative and not a number.
    constexpr double twoPi = 2.0 * std::numbers::pi;
    auto sweepOf = [](CZorvGeCircArc2d const& arc) {
        double const s = arc.startAng() < 0.0 ? arc.startAng() + twoPi : arc.startAng();
        double const e = arc.endAng() < 0.0 ? arc.endAng() + twoPi : arc.endAng();
        return e < s ? e - s + twoPi : e - s;
    };
    int parts = 0, none = 0;
    for (ArcKernelCase const& c : arcKernelCases()) {
        CZorvGeCircArc2d arc;
        arc.set(c.p1, c.p2, c.bulge, true);
        if (!std::isfinite(arc.radius()))
            continue;
        double const s = arc.startAng(), e = arc.endAng();
        double const sweep = sweepOf(arc);
        std::vector<double> cuts = {0.0, -0.0, twoPi - 1e-15, -1e-15, -0.5, std::numeric_limits<double>::quiet_NaN()};
        for (double f : {0.1, 0.5, 0.9, 0.9999})
            cuts.push_back(s + f * sweep);
        for (double base : {s, e, s - 0.001, e + 0.001, e + 0.0017})
            for (double d : {-1e-12, -1e-15, 0.0, 1e-15, 1e-12})
                cuts.push_back(base + d);
        for (double a : cuts)
            for (double bulge : {c.bulge, -c.bulge})
                for (bool upTo : {true, false}) {
                    CZorvGeCircArc2d part(arc);
                    if ((bulge > 0.0) == upTo)
                        part.setEndAngle(a);
                    else
                        part.setStartAngle(a);
                    double want = 0.0;
                    if (!(sweepOf(part) > sweepOf(arc) + 0.01))
                        want = bulge > 0.0 ? part.bulge() : -part.bulge();
                    double const got = zorvGeOffsetPartBulgeAt(arc, bulge, a, upTo);
                    EXPECT_TRUE(arcKernelSameBits(want, got)) << arcKernelDescribe(arc) << " cut at " << a << " bulge "
                                                              << bulge << (upTo ? " up to" : " from") << ": kernel " << want
                                                              << ", own " << got;
                    ++(want == 0.0 ? none : parts);
                }
    }
    EXPECT_GT(parts, 10000);
    EXPECT_GT(none, 1000);
}

namespace {

bool arcKernelSameCurve(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b)
{
    return a.isArc == b.isArc && a.ccwArc == b.ccwArc && arcKernelSameBits(a.x0, b.x0) && arcKernelSameBits(a.y0, b.y0) &&
           arcKernelSameBits(a.x1, b.x1) && arcKernelSameBits(a.y1, b.y1) && arcKernelSameBits(a.cx, b.cx) &&
           arcKernelSameBits(a.cy, b.cy) && arcKernelSameBits(a.r, b.r) && arcKernelSameBits(a.bulge, b.bulge);
}

bool arcKernelSameBox(ZorvGeBox const& a, ZorvGeBox const& b)
{
    return arcKernelSameBits(a.minX, b.minX) && arcKernelSameBits(a.minY, b.minY) && arcKernelSameBits(a.maxX, b.maxX) &&
           arcKernelSameBits(a.maxY, b.maxY);
}

} // namespace

TEST(PolylineOffsetArcKernel, ASegmentTableMadeInPlaceOrWithoutLengthsHoldsTheSetSegments)
{
    // The records a table makes in place, with and without their lengths, against records set
    // one by one: the same type, ends, curves, slack and boxes to the last bit; the lengths of a
    // table made without them are not numbers. A polyline through the arcs of every bulge the
    // offset meets (with a vertex repeated, a coordinate not a number, and a line among them),
    // open and closed.
    std::vector<CZorvGePoint2d> v;
    std::vector<double> b;
    for (ArcKernelCase const& c : arcKernelCases()) {
        v.push_back(c.p1);
        b.push_back(c.bulge);
    }
    v.insert(v.begin() + 5, v[5]);
    b.insert(b.begin() + 5, 0.7);
    v[9] = CZorvGePoint2d(NAN, 1.0);
    b[11] = 0.0;
    for (bool closed : {false, true}) {
        ZorvGeOffsetSegments measured, unmeasured;
        measured.build(v, b, closed);
        unmeasured.build(v, b, closed, false);
        std::size_t const n = v.size();
        ASSERT_EQ(n, measured.count());
        ASSERT_EQ(n, unmeasured.count());
        for (std::size_t k = 0; k < n; ++k) {
            bool const last = k + 1 == n;
            ZorvGeOffsetSegment set;
            set.set(v[k], v[last ? 0 : k + 1], b[k], closed && last, last && !closed);
            for (ZorvGeOffsetSegment const* made : {&measured.segment(k), &unmeasured.segment(k)}) {
                EXPECT_EQ(set.type, made->type) << k;
                EXPECT_TRUE(arcKernelSamePoint(set.start, made->start) && arcKernelSamePoint(set.end, made->end)) << k;
                EXPECT_TRUE(arcKernelSameBits(set.bulge, made->bulge)) << k;
                EXPECT_TRUE(arcKernelSameCurve(set.curve, made->curve)) << k;
                EXPECT_TRUE(arcKernelSameCurve(set.slack, made->slack)) << k;
                EXPECT_TRUE(arcKernelSameBox(set.box, made->box)) << k;
            }
            EXPECT_TRUE(arcKernelSameBits(set.length(), measured.segment(k).length())) << k;
            EXPECT_TRUE(std::isnan(unmeasured.segment(k).length())) << k;
            EXPECT_TRUE(std::isnan(unmeasured.lengthBefore(k))) << k;
        }
        EXPECT_GT(measured.lengthBefore(8), 0.0);
    }
}
