// Intersections of the elliptical arc with lines, arcs and polylines, checked against a dense
// sampling: the argument curve is walked in small steps and every place where its distance to
// the ellipse falls to zero is found by refining the sampled minimum.
#include "geentity2d_test_helpers.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace {

using ZorvGe::kPi;
constexpr int kSamples = 300;

struct Reference {
    bool usable = true;
    std::vector<CZorvGePoint2d> roots;
};

// Zeros of the distance from the sampled curve to the ellipse. A case with a near miss (a
// tangency), a root near an end of either curve or a vertex of the ellipse's polyline, or two
// roots close together, is not usable:
// there the bounded tests and the merging of neighbouring points decide, not the geometry.
Reference sampleRoots(std::function<CZorvGePoint2d(double)> const& curve, CZorvGeEllipArc2d const& e,
                      CZorvGePoint2d const& eStart, CZorvGePoint2d const& eEnd)
{
    Reference ref;
    auto dist = [&](double t) { return e.distanceTo(curve(t), 1e-9); };
    std::vector<double> d(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i)
        d[i] = dist(static_cast<double>(i) / kSamples);
    double const h = 1.0 / kSamples;
    // A root within a few samples of an end of the curve shows no sampled minimum.
    if (d[0] < 3 * curve(0).distanceTo(curve(h)) || d[kSamples] < 3 * curve(1).distanceTo(curve(1 - h)))
        ref.usable = false;
    for (int i = 1; i < kSamples; ++i) {
        if (!(d[i] <= d[i - 1] && d[i] <= d[i + 1]))
            continue;
        double lo = (i - 1) * h, hi = (i + 1) * h;
        for (int k = 0; k < 75 && hi - lo > 1e-15; ++k) {
            double const m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (dist(m1) < dist(m2))
                hi = m2;
            else
                lo = m1;
        }
        double const t = (lo + hi) / 2;
        double const dt = dist(t);
        if (dt < 1e-9) {
            CZorvGePoint2d const p = curve(t);
            if (p.distanceTo(eStart) < 1e-3 || p.distanceTo(eEnd) < 1e-3)
                ref.usable = false;
            // At a vertex of the ellipse's polyline two arcs meet at a slight kink, and the arcs'
            // own test of lying on them reaches 0.001 radians past their ends: there a crossing
            // may be taken from the neighbouring arc's circle, a little off the polyline.
            CZorvGePolyline2d pl;
            CZorvGeEllipArc2d(e).getGePolyline(pl);
            double const reach = 0.002 * e.majorRadius() * e.majorRadius() / e.minorRadius();
            for (unsigned int k = 0; k < pl.numVerts(); ++k) {
                CZorvGePoint2d v;
                pl.getPointAt(k, v);
                if (v.distanceTo(p) < reach)
                    ref.usable = false;
            }
            // A crossing at a very shallow angle places its root only roughly.
            for (double dt : {h, h / 100}) {
                double const step = p.distanceTo(curve(t + dt));
                if (std::min(dist(t - dt), dist(t + dt)) < 0.05 * step)
                    ref.usable = false;
            }
            for (CZorvGePoint2d const& q : ref.roots)
                if (q.distanceTo(p) < 1e-2)
                    ref.usable = false;
            ref.roots.push_back(p);
        } else if (dt < 1e-3) {
            ref.usable = false;
        }
    }
    return ref;
}

CZorvGeEllipArc2d randomEllipse(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double const a = 1.0 + 4.0 * u(rng);
    double const b = a * (0.3 + 0.7 * u(rng));
    double const phi = 2 * kPi * u(rng);
    bool const full = u(rng) < 0.4;
    double const start = full ? 0.0 : 2 * kPi * u(rng);
    double const end = full ? 2 * kPi : 2 * kPi * u(rng);
    return CZorvGeEllipArc2d(CZorvGePoint2d(4 * u(rng) - 2, 4 * u(rng) - 2),
                             CZorvGeVector2d(std::cos(phi), std::sin(phi)),
                             CZorvGeVector2d(-std::sin(phi), std::cos(phi)), a, b, start, end);
}

CZorvGePoint2d randomPoint(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-8.0, 8.0);
    return CZorvGePoint2d(u(rng), u(rng));
}

// Every reported point lies on both curves within 1e-6, and every sampled root was reported.
void compare(std::vector<CZorvGePoint2d> const& found, Reference const& ref, CZorvGeEllipArc2d const& e,
             std::function<double(CZorvGePoint2d const&)> const& distToArgument, int& checked)
{
    if (!ref.usable)
        return;
    ++checked;
    EXPECT_EQ(found.size(), ref.roots.size());
    for (CZorvGePoint2d const& p : found) {
        EXPECT_LE(e.distanceTo(p, 1e-9), 1e-6);
        EXPECT_LE(distToArgument(p), 1e-6);
    }
    for (CZorvGePoint2d const& r : ref.roots) {
        double best = 1e300;
        for (CZorvGePoint2d const& p : found)
            best = std::min(best, p.distanceTo(r));
        EXPECT_LE(best, 1e-6);
    }
}

CZorvGePoint2d ellipseEnd(CZorvGeEllipArc2d e, bool start)
{
    CZorvGePolyline2d pl;
    e.getGePolyline(pl);
    CZorvGePoint2d p;
    pl.getPointAt(start ? 0 : pl.numVerts() - 1, p);
    return p;
}

} // namespace

TEST(GeEllipseIntersections, WithLinesAgreeWithSampling)
{
    std::mt19937 rng(20251);
    int checked = 0;
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        CZorvGeEllipArc2d const e = randomEllipse(rng);
        CZorvGeLine2d line(randomPoint(rng), randomPoint(rng));
        Reference const ref = sampleRoots([&](double t) { return line.pointAtParam(t); }, e, ellipseEnd(e, true),
                                          ellipseEnd(e, false));
        int count = 0;
        std::vector<CZorvGePoint2d> found{CZorvGePoint2d(99, 99)};
        bool const ok = line.intersectWith(e, count, found, CZorvGeEntity2d::kOnBoth, 1e-9);
        EXPECT_EQ(ok, !found.empty());
        EXPECT_EQ(count, static_cast<int>(found.size()));
        compare(found, ref, e, [&](CZorvGePoint2d const& p) { return line.distanceTo(p, 1e-9); }, checked);
    }
    EXPECT_GT(checked, 120);
}

TEST(GeEllipseIntersections, WithArcsAgreeWithSampling)
{
    std::mt19937 rng(777);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int checked = 0;
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        CZorvGeEllipArc2d const e = randomEllipse(rng);
        CZorvGeCircArc2d arc(randomPoint(rng) * 0.5, 0.5 + 5 * u(rng), 2 * kPi * u(rng), 2 * kPi * u(rng),
                             CZorvGeVector2d::kXAxis, false);
        CZorvGeCircArc2d sampled = arc;
        Reference const ref = sampleRoots([&](double t) { return sampled.pointAtParam(t); }, e, ellipseEnd(e, true),
                                          ellipseEnd(e, false));
        int count = 0;
        std::vector<CZorvGePoint2d> found;
        arc.intersectWith(e, count, found, CZorvGeEntity2d::kOnBoth, 1e-9);
        compare(found, ref, e, [&](CZorvGePoint2d const& p) { return arc.distanceTo(p, 1e-9); }, checked);
    }
    EXPECT_GT(checked, 80);
}

TEST(GeEllipseIntersections, WithPolylinesAgreeWithSampling)
{
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int checked = 0;
    for (int n = 0; n < 150; ++n) {
        SCOPED_TRACE(n);
        CZorvGeEllipArc2d const e = randomEllipse(rng);
        CZorvGePolyline2d pl;
        for (int k = 0; k < 4; ++k)
            pl.appendVertex(randomPoint(rng), u(rng) < 0.5 ? 0.0 : 1.2 * u(rng) - 0.6, -1, -1);
        // Sampled segment by segment, each on its own line or arc.
        Reference ref;
        for (unsigned int k = 0; k + 1 < pl.numVerts(); ++k) {
            CZorvGeLine2d line;
            CZorvGeCircArc2d arc;
            std::function<CZorvGePoint2d(double)> segment;
            if (pl.segType(k) == CZorvGePolyline2d::kArcSeg) {
                pl.getArcSegAt(k, arc);
                segment = [&](double t) { return arc.pointAtParam(t); };
            } else {
                pl.getLineSegAt(k, line);
                segment = [&](double t) { return line.pointAtParam(t); };
            }
            Reference const part = sampleRoots(segment, e, ellipseEnd(e, true), ellipseEnd(e, false));
            ref.usable = ref.usable && part.usable;
            ref.roots.insert(ref.roots.end(), part.roots.begin(), part.roots.end());
        }
        // Roots at the polyline's inner vertices are reported by both neighbouring segments.
        for (unsigned int k = 1; k + 1 < pl.numVerts(); ++k) {
            CZorvGePoint2d v;
            pl.getPointAt(k, v);
            if (e.distanceTo(v, 1e-9) < 1e-3)
                ref.usable = false;
        }
        int count = 0;
        std::vector<CZorvGePoint2d> found;
        pl.intersectWith(e, count, found, CZorvGeEntity2d::kOnBoth, 1e-9);
        EXPECT_EQ(count, static_cast<int>(found.size()));
        compare(found, ref, e, [&](CZorvGePoint2d const& p) { return pl.distanceTo(p, 1e-9); }, checked);

        // The keyed form finds the same points, in order along the polyline.
        std::map<double, CZorvGePoint2d> keyed;
        int keyedCount = 0;
        pl.intersectWith(e, keyedCount, keyed, CZorvGeEntity2d::kOnBoth, 1e-9);
        if (ref.usable) {
            EXPECT_EQ(keyed.size(), found.size());
        }
    }
    EXPECT_GT(checked, 60);
}

TEST(GeEllipseIntersections, ModesAndTheTwoPointLineForm)
{
    CZorvGeEllipArc2d e(CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0), CZorvGeVector2d(0, 1), 2.0, 1.0, 0.0, 2 * kPi);
    CZorvGeLine2d shortLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0));
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    EXPECT_FALSE(shortLine.intersectWith(e, count, pts, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_TRUE(shortLine.intersectWith(e, count, pts, CZorvGeEntity2d::kThisUnbounded, 1e-9));
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(std::fabs(pts[0].x), 2.0, 1e-6);
    EXPECT_NEAR(std::fabs(pts[1].x), 2.0, 1e-6);
    EXPECT_FALSE(shortLine.intersectWith(e, count, pts, static_cast<CZorvGeEntity2d::Intersect>(7), 1e-9));
    EXPECT_EQ(count, 0);

    CZorvGePoint2d p1(9, 9), p2(9, 9);
    EXPECT_TRUE(e.intersectWith(CZorvGeLine2d(CZorvGePoint2d(1, -5), CZorvGePoint2d(1, 5)), count, p1, p2,
                                CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 2);
    // On the ellipse's polyline, which follows the ellipse closely.
    EXPECT_LE(e.distanceTo(p1, 1e-9), 1e-9);
    EXPECT_NEAR(p1.x, 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(p1.y), std::sqrt(0.75), 1e-4);
    EXPECT_NEAR(p1.y, -p2.y, 1e-9);

    CZorvGeEllipArc2d other(CZorvGePoint2d(0, 0), CZorvGeVector2d(0, 1), CZorvGeVector2d(-1, 0), 2.0, 1.0, 0.0,
                            2 * kPi);
    pts.clear();
    EXPECT_TRUE(e.intersectWith(other, count, pts, CZorvGeEntity2d::kOnBoth, 1e-9));
    EXPECT_EQ(count, 4);
}
