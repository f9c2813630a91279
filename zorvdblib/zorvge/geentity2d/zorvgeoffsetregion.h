#pragma once
// ZorvGeOffsetRegion: what an offset by a distance covers about its source polyline, for the
// clipping of the offset outline: the points nearer to the source than the distance, and the
// corners where the outline's segments were extended to meet beyond the distance. Not exported.
//
// The region nearer than the distance is the union, over the source segments, of the points
// within the distance of each. Its boundary lies on the two parallels (or concentric arcs) of each
// segment and on the circle of the distance about each vertex; of such a circle only the part on
// the outside of the turn at the vertex can bound the union (the rest lies within the
// neighbouring segments' reach), so only that part is cut, once per vertex. An open source's two
// ends add the half circles beyond them.
#include "zorvge/geentity2d/zorvgeboxindex.h"
#include "zorvge/geentity2d/zorvgeoffsetcurve.h"

#include <vector>

class ZorvGeOffsetRegion {
public:
    // Sets the region up for a source: its segments in order (for a closed one, the closing
    // segment last) and their boxes, both referred to, not copied (they must outlive the
    // region's use). The storage of an earlier use is kept.
    void reset(std::vector<ZorvGeOffsetCurve> const& source, std::vector<ZorvGeBox> const& boxes, bool closed,
               double distance, double tol);

    // Appends the source segments whose boxes come within the distance of the box.
    void candidates(ZorvGeBox const& box, std::vector<int>& out) const;
    // Appends where the curve crosses the boundary of the region nearer than the distance;
    // touching it is no crossing. box is the curve's box; candidates hold every source segment
    // that can come within the distance of it (candidates() of a box holding it). The source
    // segments that can come within the distance of the curve are appended to near.
    void crossings(ZorvGeOffsetCurve const& c, ZorvGeBox const& box, int const* candidates, std::size_t count,
                   std::vector<ZorvGeOffsetHit>& out, std::vector<int>& near) const;

    // Takes the corners of the outline where two segments were extended to meet beyond the
    // distance: each covers the region between the source vertex, the two points where the
    // offsets reach the distance and the corner. The outline must outlive the region's use.
    void addCorners(std::vector<ZorvGeOffsetCurve> const& outline, bool wraps);

    // True when the point is nearer to the source than the distance (by more than the tolerance).
    bool tooNear(double x, double y) const;
    // True when the point lies in what the offset covers: too near, or inside an extended corner.
    bool covered(double x, double y) const;
    // The same for a point of the outline's segment seg, whose near source segments crossings()
    // gave.
    bool covered(double x, double y, std::size_t seg, int const* near, std::size_t count) const;

private:
    struct Disc {
        double x, y, r;
    };
    // A candidate extended corner between outline segments a and b: the source vertex v and
    // the points e and s where the two offsets reach the distance from it; with the corner (the
    // end of a) they bound its region. Whether the source vertex lies on the source and the
    // corner beyond the distance is checked when a point first falls in its box.
    struct Corner {
        std::size_t a, b;
        double vx, vy, ex, ey, sx, sy;
        mutable int state; // 0 not yet checked, 1 a corner, -1 none
    };

    // The boundary curves of one source segment, worked out when first asked for and kept in a
    // small cache: neighbouring outline segments ask for the same few source segments.
    struct Bounds {
        std::size_t j = static_cast<std::size_t>(-1);
        int count = 0;
        ZorvGeOffsetCurve curves[6];
        ZorvGeBox boxes[6];
        void add(ZorvGeOffsetCurve const& c);
    };
    Bounds const& boundsOf(std::size_t j) const;
    void addBounds(std::size_t j, Bounds& out) const;
    void addTurn(double vx, double vy, ZorvGeOffsetCurve const* in, ZorvGeOffsetCurve const* next, Bounds& out) const;
    void addHalfCircle(double vx, double vy, double nx, double ny, bool ccw, Bounds& out) const;
    void addCircle(double vx, double vy, Bounds& out) const;
    // A cut where a boundary piece ends on the curve (not at the curve's own ends).
    void endOn(ZorvGeOffsetCurve const& c, ZorvGeBox const& box, double x, double y,
               std::vector<ZorvGeOffsetHit>& out) const;
    // The distance to the source when it is below the limit, else the limit.
    double nearestWithin(double x, double y, double limit) const;
    int sourceSide(std::vector<ZorvGeOffsetCurve> const& outline) const;
    bool cornerAt(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, int side, Corner& corner) const;
    bool contains(Corner const& c, double x, double y) const;
    bool inCorner(double x, double y, std::size_t seg) const;

    std::vector<ZorvGeOffsetCurve> const* m_source = nullptr;
    std::vector<ZorvGeBox> const* m_boxes = nullptr;
    std::vector<Disc> m_discs;
    mutable std::vector<Bounds> m_cache;
    ZorvGeBoxIndex m_index;
    bool m_closed = false;
    double m_distance = 0.0;
    double m_tol = 0.0;
    std::vector<Corner> m_corners;
    std::vector<ZorvGeBox> m_cornerBoxes;
    ZorvGeBoxIndex m_cornerIndex;
    std::vector<ZorvGeOffsetCurve> const* m_outline = nullptr;
};

// The smallest circle about the middle of a segment's chord that holds the segment (for an arc
// of more than half a turn, its own circle).
void zorvGeOffsetDisc(ZorvGeOffsetCurve const& c, double& x, double& y, double& r);
