#pragma once
// CZorvGePolyline2d: an ordered list of vertices, each carrying the bulge of the segment that
// starts at it and a start and an end width, open or closed.
//
// Segment i runs from vertex i to vertex i + 1; with the closed flag set segment n - 1 runs
// back to vertex 0, otherwise index n - 1 is a point segment. A bulge of 0 is a straight
// segment, any other bulge the circular arc with bulge = tan(sweep / 4), positive for an arc
// running counter-clockwise from the segment's start vertex. Arcs are stored counter-clockwise,
// so the arc of a segment with a negative bulge starts at the segment's end vertex. Widths are
// only carried along; -1.0 marks a width that was never given.
//
// Editing, segments, joining, transforms and the record are in zorvgepolyline2d.cpp; the
// queries (parameters, intersections, distances, inside test, extents) in
// zorvgepolyline2dquery.cpp.
#include "zorvdb/zorvdbobjectpool.h"
#include "zorvdb/zorvexport.h"
#include "zorvge/geentity2d/zorvgeentity2d.h"

#include <cstdint>
#include <map>
#include <vector>

class CZorvGeLine2d;
class CZorvGeCircArc2d;
class CZorvGeEllipArc2d;
class CZorvDbRect;

class ZORVDB_EXPORT CZorvGePolyline2d : public CZorvGeEntity2d {
public:
    enum SegType {
        kLineSeg = 0,       // straight segment
        kArcSeg = 1,        // |bulge| > 0.001
        kCoincidentSeg = 2, // its two vertices coincide
        kPointSeg = 3,      // index n - 1 of an open polyline
        kEmptySeg = 4,      // the polyline has no vertices
    };

    // No vertices, open.
    CZorvGePolyline2d();
    CZorvGePolyline2d(CZorvGePolyline2d const& src);
    // Open, the points as vertices with bulge 0 and widths -1.
    CZorvGePolyline2d(std::vector<CZorvGePoint2d> const& points);
    ~CZorvGePolyline2d() override;
    // Copies the closed flag and the four arrays; the kind stays. Self-assignment is a no-op.
    CZorvGePolyline2d& operator=(CZorvGePolyline2d const& src);
    // This polyline becomes the arc's polyline form.
    CZorvGePolyline2d& operator=(CZorvGeCircArc2d& arc);

    // Empties the arrays and reserves room for n entries; the closed flag is kept.
    void setSize(unsigned int n);
    // The points with bulge 0 and widths -1; the closed flag is kept.
    void set(std::vector<CZorvGePoint2d> const& points);
    // The same with the given bulges (missing ones 0, surplus ones ignored).
    void set(std::vector<CZorvGePoint2d> const& points, std::vector<double> const& bulges);

    unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
    bool getPointAt(unsigned int i, CZorvGePoint2d& p) const;
    bool setPointAt(unsigned int i, CZorvGePoint2d const& p);
    bool appendVertex(CZorvGePoint2d const& point, double bulge, double startWidth, double endWidth);
    // Inserts before index i (i = n appends). The end width comes before the start width.
    bool addVertexAt(unsigned int i, CZorvGePoint2d const& point, double bulge, double endWidth,
                     double startWidth);
    // Removes vertices first to last, both included; last = 0 means last = first.
    bool removeVertexAt(int first, int last);
    // Raises std::out_of_range for an index at or beyond the vertex count.
    double getBulgeAt(unsigned int i) const;
    bool getBulgeAt(unsigned int i, double& bulge) const;
    bool setBulgeAt(unsigned int i, double bulge);
    bool getWidthsAt(unsigned int i, double& startWidth, double& endWidth) const;
    bool setWidthsAt(unsigned int i, double startWidth, double endWidth);
    bool hasBulges() const;
    bool isOnlyLines() const { return !hasBulges(); }
    bool hasWidth() const;
    // Reverses the vertices; each bulge stays with its segment, the widths keep their indices.
    void reverse();
    bool changeStart(int k);

    bool isClosed() const { return m_closed; }
    // Grows with every change of the vertices, bulges, widths or closed flag: what a caller
    // worked out from the polyline is still current while the revision stays the same.
    std::uint64_t revision() const { return m_revision; }
    // The flag, or the first and last vertices less than 0.002 apart.
    bool closed() const;
    // Sets the flag and, when the last open segment is an arc, makes the closing segment the
    // arc tangent to it that ends at the first vertex.
    void setClosed(bool closed);

    // Raises std::out_of_range for an index at or beyond the count of a non-empty polyline.
    SegType segType(unsigned int i) const;
    bool getLineSegAt(unsigned int i, CZorvGeLine2d& line) const;
    bool getArcSegAt(unsigned int i, CZorvGeCircArc2d& arc) const;
    // local: the fraction along a line segment, the stored arc's parameter on an arc segment.
    bool onSegAt(unsigned int i, CZorvGePoint2d const& p, double& local, double const& tol) const;

    bool appendPolyline(CZorvGePolyline2d* other, int& where);
    bool appendPolyline(CZorvGeLine2d* line, int& where);
    bool appendPolyline(CZorvGeCircArc2d* arc, int& where);

    // Vertices within 1e-6, bulges and widths exactly.
    bool operator==(CZorvGePolyline2d const& other) const;
    bool operator!=(CZorvGePolyline2d const& other) const;
    bool isEqualTo(CZorvGePolyline2d const& other, double const& tol) const;
    // Shoelace area of the vertices (closing edge included) strictly positive.
    bool isCCW() const;

    // Virtual operations in the base's slot order.
    bool isEqualTo(CZorvGeEntity2d const& other, double const& tol) const override;
    int isOn(CZorvGePoint2d const& p, double const& tol) const override;
    CZorvGeEntity2d& scaleBy(double sx, double sy, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& scaleBy(double factor, CZorvGePoint2d const& base) override;
    CZorvGeEntity2d& mirror(CZorvGeLine2d const& axis) override;
    CZorvGeEntity2d& rotateBy(double angle, CZorvGePoint2d const& centre) override;
    CZorvGeEntity2d& translateBy(CZorvGeVector2d const& v) override;
    CZorvGeEntity2d& transformBy(CZorvGeMatrix2d const& m) override;
    bool isInsidePoint(CZorvGePoint2d& p) override;
    double length() override;
    double length(double fromParam, double toParam, double tol) override;
    double paramAtDist(double fromParam, double dist, bool forward, double tol) override;
    double paramAtPoint(CZorvGePoint2d p, double tol) override;
    double distAtParam(double t) override;
    double distAtPoint(CZorvGePoint2d p, double tol) override;
    CZorvGePoint2d pointAtDist(double d) override;
    CZorvGePoint2d pointAtParam(double t) override;
    CZorvGeVector2d normalAtParam(double t) override;
    CZorvGeVector2d normalAtPoint(CZorvGePoint2d p, double tol) override;
    CZorvGePoint2d closestPointTo(CZorvGePoint2d const& p, double tol) const override;
    CZorvGePoint2d closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& onLine, double tol) const override;
    double distanceTo(CZorvGeLine2d const& line, double tol) const override;
    double distanceTo(CZorvGePoint2d const& p, double tol) const override;
    double curvatureAtParam(double t) override;
    double curvatureAtPoint(CZorvGePoint2d p, double tol) override;
    bool perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol) override;
    // The record: count (u32), closed flag (u8), then per vertex its point record, bulge,
    // start width and end width (f64): 5 + 44 * n bytes. A record whose count does not fit in
    // the rest of the file, or that ends early, leaves the polyline unchanged and the file
    // remembers the short read.
    void save(CFile* file) const override;
    void read(CFile* file) override;

    double segParamAtParam(double t, int& seg);
    double paramAtSegParam(int seg, double u);

    int isOnSegAt(CZorvGePoint2d const& p, double const& tol) const;
    int isVertex(CZorvGePoint2d const& p, double tol) const;

    // Point lists: the points are appended (the list is not cleared); count is the size of the
    // list after neighbouring repeats were removed.
    bool intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeCircArc2d const& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeEllipArc2d const& ellipse, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGePolyline2d const& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Keyed by the parameter along this polyline truncated to 8 decimals; an existing key keeps
    // its point. The map is not cleared; count is its size.
    bool intersectWith(CZorvGeLine2d const& line, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeCircArc2d const& arc, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGeEllipArc2d const& ellipse, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(CZorvGePolyline2d const& other, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    // Removes a point within 0.001 of the one before it; returns the list's size.
    int CheckSameIntPoints(std::vector<CZorvGePoint2d>& points) const;

    // The segment that gave the closest point goes to seg (-1 for a polyline without vertices).
    CZorvGePoint2d closestPointTo(CZorvGePoint2d const& p, int& seg, double tol) const;
    CZorvGePoint2d closestPointTo(CZorvGeCircArc2d const& arc, CZorvGePoint2d& onArc, double tol) const;

    // Offset (zorvgepolyline2doffset*.cpp). The side point picks the side: +1 when it lies to
    // the left of the direction of travel of the segment nearest to it, -1 otherwise. The
    // results are new polylines, never flagged closed, without widths, owned by the caller from
    // the moment they are appended and released through their virtual destructor. A distance
    // that is not a finite number above 0, a side point or vertex that is not finite gives no
    // offset.
    //
    // The list form: appends the merged pieces (both sides: the side point's side first) and
    // returns the size of the list afterwards, or 0 (list untouched) when nothing results.
    int offset(CZorvGePoint2d& side, double dist, std::vector<void*>& results, bool bothSides) const;
    int getOffsetPolylines(CZorvGePoint2d& side, double dist, std::vector<void*>& results, bool bothSides) const;
    // The in-place form (one side): the polyline becomes the merged piece with the most
    // vertices (the earlier on a tie) and keeps its closed flag; false leaves it unchanged.
    bool offset(CZorvGePoint2d& side, double dist);
    // The pipeline: clears the list, then fills it with the unmerged pieces.
    bool getOffset(CZorvGePoint2d& side, double dist, std::vector<void*>& pieces, bool bothSides) const;
    int getoffsetDirection(CZorvGePoint2d& side, double dist) const;
    // Steps of the pipeline on working copies of the vertex and bulge lists; this polyline is
    // read for its closed flag (and, in the clipping, as the source). The preparation's first
    // step, the near-duplicate vertices' going, is the same for both sides: duplicatesDropped
    // tells that the lists have had it (dropNearDuplicateVertices) and it is not made again.
    void dropNearDuplicateVertices(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges) const;
    void checkLocalSelfIntersect(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                 double distance, int direction, bool duplicatesDropped = false) const;
    void getOffsetPoly(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges, double distance,
                       int direction) const;
    int clipOffsetPoly(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                       std::vector<CZorvGePoint2d>& otherVertices, std::vector<double>& otherBulges,
                       double distance, std::vector<void*>& results) const;

    // The box of the vertices (arc segments do not widen it).
    void getMinMaxpoint(CZorvGePoint2d& min, CZorvGePoint2d& max) const;
    // The same box as a rectangle from (min x, min y) to (max x, max y); callers include
    // "zorvdb/dbobject/dbentity/zorvdbrect.h".
    CZorvDbRect getOutRect() const;

private:
    friend class CZorvGeCircArc2d;

    bool isMeasured(unsigned int i) const;
    double segmentLength(unsigned int i) const;
    // The segment that holds parameter t of the whole polyline (a line or an arc; point segments
    // take no share), with t's parameter u on it in the polyline's direction. A parameter on a
    // vertex belongs to the segment that ends there, or with laterAtVertex to the one that starts
    // there (and then the end to the last segment); a t before the start belongs to the first
    // (u below 0). False past the end or without a segment.
    bool segmentAtParam(double t, unsigned int& index, double& u, bool laterAtVertex);
    // Appends the points where segment i meets the argument (as "this" with mode).
    void segmentIntersections(unsigned int i, CZorvGeLine2d const& line, CZorvGeEntity2d::Intersect mode,
                              double tol, std::vector<CZorvGePoint2d>& out) const;
    void segmentIntersections(unsigned int i, CZorvGeCircArc2d const& arc, CZorvGeEntity2d::Intersect mode,
                              double tol, std::vector<CZorvGePoint2d>& out) const;
    void segmentIntersections(unsigned int i, CZorvGeEllipArc2d const& ellipse, CZorvGeEntity2d::Intersect mode,
                              double tol, std::vector<CZorvGePoint2d>& out) const;
    void segmentIntersections(unsigned int i, CZorvGePolyline2d const& other, CZorvGeEntity2d::Intersect mode,
                              double tol, std::vector<CZorvGePoint2d>& out) const;
    template <typename Argument>
    bool keyedIntersections(Argument const& arg, int& count, std::map<double, CZorvGePoint2d>& points,
                            CZorvGeEntity2d::Intersect mode, double tol) const;
    // Distance along segment i from its start vertex to p.
    double segmentDistAtPoint(unsigned int i, CZorvGePoint2d const& p, double tol) const;
    void insertVertex(unsigned int i, CZorvGePoint2d const& point, double bulge, double startWidth,
                      double endWidth);
    void changed() { ++m_revision; }

    // The arrays of a long polyline come from the library's pool of large blocks (huge pages,
    // kept for reuse): building one vertex by vertex then costs few page faults.
    using PointArray = std::vector<CZorvGePoint2d, ZorvDbLargeArrayAllocator<CZorvGePoint2d>>;
    using ValueArray = std::vector<double, ZorvDbLargeArrayAllocator<double>>;
    PointArray m_vertices;
    ValueArray m_bulges;
    ValueArray m_endWidths;
    ValueArray m_startWidths;
    bool m_closed = false;
    std::uint64_t m_revision = 0;
};

// True when the points, taken as a closed polygon, run counter-clockwise: their shoelace area is
// strictly positive (zero area, no points or an area that is not a number give false).
ZORVDB_EXPORT bool _isCounterClockwise(CZorvGePoint2d const* points, int count);

// Size of the record of a polyline with n vertices.
inline constexpr unsigned long long zorvGePolyline2dRecordSize(unsigned long long n)
{
    return 5 + 44 * n;
}
