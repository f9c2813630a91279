#pragma once
// CZorvGePolyline3d: an ordered list of 3D points joined by straight segments, open or closed.
//
// For n vertices segment i (i < n - 1) runs from vertex i to vertex i + 1; with the closed flag
// set segment n - 1 runs from vertex n - 1 back to vertex 0. Parameters are normalised arc
// length over the segments: 0 at vertex 0, 1 at the end of the last segment.
#include "zorvdb/zorvexport.h"
#include "zorvge/curves3d/zorvgeentity3d.h"
#include "zorvge/gemath/zorvgepoint3d.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <vector>

class CZorvGeLine3d;
class CZorvGePlane;

class ZORVDB_EXPORT CZorvGePolyline3d : public CZorvGeEntity3d {
public:
    // No vertices, open.
    CZorvGePolyline3d();
    CZorvGePolyline3d(CZorvGePolyline3d const& src);
    // Open, with a copy of the points.
    CZorvGePolyline3d(std::vector<CZorvGePoint3d> const& points);
    ~CZorvGePolyline3d() override;
    // Copies the vertices, then the closed flag; assigning a polyline to itself changes nothing.
    CZorvGePolyline3d& operator=(CZorvGePolyline3d const& src);

    // Equal flags and counts, and no pair of vertices farther apart than FLT_EPSILON.
    bool operator==(CZorvGePolyline3d const& other) const;
    bool operator!=(CZorvGePolyline3d const& other) const { return !(*this == other); }
    bool isEqualTo(CZorvGePolyline3d const& other, double const& tol) const;

    // Empties the list and reserves room for n vertices; the closed flag is kept.
    void setSize(unsigned int n);
    unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
    bool getPointAt(unsigned int i, CZorvGePoint3d& p) const;
    bool appendVertex(CZorvGePoint3d const& p);
    // Inserts before index i; i = n appends; false when i > n.
    bool addVertexAt(unsigned int i, CZorvGePoint3d const& p);
    // Removes first..last, both included; last = 0 means last = first.
    bool removeVertexAt(unsigned int first, unsigned int last);
    void reverse();
    bool changeStart(int k);
    // With fewer than 2 vertices nothing happens.
    void setClosed(bool closed);
    bool isClosed() const { return m_closed; }
    // The flag is set, or vertex 0 and vertex n - 1 are at most tol apart.
    bool closed(double const& tol) const;

    bool getLineSegAt(unsigned int i, CZorvGeLine3d& line) const;
    bool onSegAt(unsigned int i, CZorvGePoint3d const& p, double& local, double const& tol) const;
    int isOn(CZorvGePoint3d const& p, double const& tol) const;
    // The first segment holding p, -1 when none does.
    int isOnSegAt(CZorvGePoint3d const& p, double const& tol) const;

    double length() const;
    double length(double from, double to, double tol) const;
    double paramAtDist(double from, double dist, bool forward, double tol) const;
    // -1.0 off the polyline.
    double paramAtPoint(CZorvGePoint3d p, double tol) const;
    double distAtParam(double t) const;
    double distAtPoint(CZorvGePoint3d p, double tol) const;
    CZorvGePoint3d pointAtDist(double d) const;
    // The origin beyond the end.
    CZorvGePoint3d pointAtParam(double t, double tol) const;
    double paramAtSegParam(int seg, double u) const;
    double segParamAtParam(double t, int& seg, double tol) const;

    // Directions lying in the plane; the zero vector where there is no segment.
    CZorvGeVector3d normalAtSegment(int i, CZorvGePlane& plane) const;
    CZorvGeVector3d normalAtPoint(CZorvGePoint3d p, CZorvGePlane& plane, double tol) const;
    CZorvGeVector3d normalAtParam(double t, CZorvGePlane& plane, double tol) const;

    // Empties the list, then appends the crossing of every segment with the plane.
    bool intersectWith(CZorvGePlane const& plane, int& count, std::vector<CZorvGePoint3d>& points,
                       double tol) const;
    CZorvGePoint3d closestPointTo(CZorvGePoint3d const& p, double tol) const;
    CZorvGePoint3d closestPointTo(CZorvGeLine3d const& line, CZorvGePoint3d& onLine, double tol) const;
    double distanceTo(CZorvGePoint3d const& p, double tol) const;
    double distanceTo(CZorvGeLine3d const& line, double tol) const;
    bool perpVecFromPoint(CZorvGePoint3d& p, CZorvGeVector3d& v, double tol) const;

    // Join at a matching end (within 0.001); where tells at which end.
    bool appendPolyline(CZorvGePolyline3d* other, int& where);
    bool appendPolyline(CZorvGeLine3d* line, int& where);

    CZorvGePolyline3d& translateBy(CZorvGeVector3d const& v);
    CZorvGePolyline3d& scaleBy(double s, CZorvGePoint3d const& base);
    CZorvGePolyline3d& scaleBy(double sx, double sy, double sz, CZorvGePoint3d const& base);
    // About the axis through the origin.
    CZorvGePolyline3d& rotateBy(double angle, CZorvGeVector3d const& axis);
    CZorvGePolyline3d& mirror(CZorvGePlane const& plane);

    // The record: count (u32), closed flag (u8), then each vertex's 3D point record. A record
    // whose count does not fit in the rest of the file, or that ends early, leaves the
    // polyline unchanged and the file remembers the short read.
    void save(CFile* file) const override;
    void read(CFile* file) override;

private:
    // Number of segments: n when closed, n - 1 when open (0 for an empty polyline).
    unsigned int segmentCount() const;

    std::vector<CZorvGePoint3d> m_vertices;
    bool m_closed = false;
};

// Size of the record of a polyline with n vertices.
inline constexpr unsigned long long zorvGePolyline3dRecordSize(unsigned long long n)
{
    return 5 + 24 * n;
}
