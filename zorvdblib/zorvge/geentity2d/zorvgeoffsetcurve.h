#pragma once
// ZorvGeOffsetCurve: one straight or circular segment in plain doubles, the working unit of the
// polyline offset's clipping. Not exported.
//
// A segment runs from p0 to p1 in its direction of travel; u in 0..1 is the fraction of the
// length along it (for an arc: of the swept angle). An arc keeps its centre, radius, the angle
// of p0 and the signed sweep (positive counter-clockwise). A bulge too small, too large or a
// chord too short to give a sound circle makes the segment straight.
#include "zorvge/gemath/zorvgepoint2d.h"

#include <vector>

struct ZorvGeBox {
    double minX, minY, maxX, maxY;
    ZorvGeBox inflated(double by) const { return {minX - by, minY - by, maxX + by, maxY + by}; }
    bool overlaps(ZorvGeBox const& o) const
    {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

struct ZorvGeOffsetCurve {
    bool isArc = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double cx = 0, cy = 0, r = 0, a0 = 0, sweep = 0;

    static ZorvGeOffsetCurve segment(CZorvGePoint2d const& p0, CZorvGePoint2d const& p1, double bulge);
    // The circle of radius r around (x, y), counter-clockwise from angle 0.
    static ZorvGeOffsetCurve circle(double x, double y, double r);
    static ZorvGeOffsetCurve line(double ax, double ay, double bx, double by);

    void pointAt(double u, double& x, double& y) const;
    double length() const;
    ZorvGeBox box() const;
    // Distance from (px, py) to the segment.
    double distanceTo(double px, double py) const;
    // The bulge of the part from u0 to u1 (0 for a straight segment).
    double bulgeBetween(double u0, double u1) const;
    // The fraction of the point, which must lie on the segment's line or circle.
    double paramOf(double px, double py) const;
    // True when the angle lies within the arc's sweep (within tol radians).
    bool angleWithin(double angle, double tol, double& u) const;
};

// Where two segments meet: pairs (u on a, u on b), both within 0..1 widened by tol (in length).
// Collinear or concentric overlaps give no points.
void zorvGeOffsetIntersect(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, double tol,
                           std::vector<std::pair<double, double>>& out);

// The curves that bound the region within dist of the segment: the two parallels (or the two
// concentric arcs, the inner one only when the radius exceeds dist) and the circles around the
// two ends.
void zorvGeOffsetBoundary(ZorvGeOffsetCurve const& s, double dist, std::vector<ZorvGeOffsetCurve>& out);
