/*
 * Keeps a rotated rectangle as base, size and rotation plus a stored diagonal corner, and answers
 * geometry queries from them. Setters and transforms change the describing fields and then rebuild
 * the corner from them. Transforms that need a new size or angle first move both base and corner,
 * measure the diagonal between them and write the result back into the fields. Edge tests walk the
 * corners from getVertex, while length, parameter and intersection queries mostly go through a
 * temporary closed polyline. A read replaces the fields only once a whole record has arrived.
 */
#include "zorvge/geentity2d/zorvgerect2d.h"

#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/geentity2d/zorvgerecordlimit.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgerecord.h"

#include <cmath>

CZorvGeRect2d::CZorvGeRect2d()
    : m_base(CZorvGePoint2d::kOrigin), m_corner(CZorvGePoint2d::kOrigin)
{
    setKind(ZorvGe::kRect2d);
}

CZorvGeRect2d::CZorvGeRect2d(CZorvGeRect2d const& src)
    : CZorvGeEntity2d(src), m_base(src.m_base), m_width(src.m_width), m_height(src.m_height),
      m_rotation(src.m_rotation), m_corner(src.m_corner)
{
    setKind(ZorvGe::kRect2d);
}

CZorvGeRect2d::CZorvGeRect2d(CZorvGePoint2d const& base, CZorvGeVector2d const& size, double rotation)
    : CZorvGeRect2d()
{
    set(base, size, rotation);
}

CZorvGeRect2d::CZorvGeRect2d(CZorvGePoint2d const& base, double width, double height, double rotation)
    : CZorvGeRect2d()
{
    set(base, width, height, rotation);
}

CZorvGeRect2d::~CZorvGeRect2d() = default;

CZorvGeRect2d& CZorvGeRect2d::operator=(CZorvGeRect2d const& src)
{
    m_base = src.m_base;
    m_width = src.m_width;
    m_height = src.m_height;
    m_rotation = src.m_rotation;
    m_corner = src.m_corner;
    setKind(ZorvGe::kRect2d);
    return *this;
}

// Turns a copy of the size vector by the rotation and adds it to the base to get the corner. With
// base (1, 1), size (4, 3) and a quarter turn, the diagonal (4, 3) becomes (-3, 4) and the corner
// is (-2, 5).
CZorvGeRect2d& CZorvGeRect2d::set(CZorvGePoint2d const& base, CZorvGeVector2d const& size, double rotation)
{
    m_base = base;
    m_width = size.x;
    m_height = size.y;
    m_rotation = rotation;
    CZorvGeVector2d diag = size;
    diag.rotateBy(rotation);
    m_corner = base + diag;
    return *this;
}

CZorvGeRect2d& CZorvGeRect2d::set(CZorvGePoint2d const& base, double width, double height, double rotation)
{
    return set(base, CZorvGeVector2d(width, height), rotation);
}

// Uses only the four describing fields, so whatever m_corner held before is overwritten. Call it
// after the last field has changed.
void CZorvGeRect2d::rebuildCorner()
{
    CZorvGeVector2d diag(m_width, m_height);
    diag.rotateBy(m_rotation);
    m_corner = m_base + diag;
}

CZorvGeRect2d& CZorvGeRect2d::setWidth(double width)
{
    m_width = width;
    rebuildCorner();
    return *this;
}

CZorvGeRect2d& CZorvGeRect2d::setHeight(double height)
{
    m_height = height;
    rebuildCorner();
    return *this;
}

CZorvGeRect2d& CZorvGeRect2d::setRotation(double rotation)
{
    m_rotation = rotation;
    rebuildCorner();
    return *this;
}

CZorvGeRect2d& CZorvGeRect2d::setBasePoint(CZorvGePoint2d& p)
{
    m_base = p;
    rebuildCorner();
    return *this;
}

double CZorvGeRect2d::diagonal() const
{
    return m_base.distanceTo(m_corner);
}

// The midpoint of the diagonal is the centre for any rotation, and also when width or height is
// negative.
CZorvGePoint2d CZorvGeRect2d::centerPoint() const
{
    return CZorvGePoint2d((m_base.x + m_corner.x) / 2.0, (m_base.y + m_corner.y) / 2.0);
}

// Works from the stored corner, not from width and height: the diagonal is turned back into the
// rectangle's frame, split into its x and y parts, and each part is turned forward again. For base
// (0, 0), width 4, height 2 and a quarter turn, the corner is (-2, 4), the local diagonal (4, 2),
// and the vertices are (0, 0), (0, 4), (-2, 4), (-2, 0).
int CZorvGeRect2d::getVertex(std::vector<CZorvGePoint2d>& pts) const
{
    // The corner's coordinates in the rectangle's own frame.
    CZorvGeVector2d local = m_corner - m_base;
    local.rotateBy(-m_rotation);
    CZorvGeVector2d along(local.x, 0.0);
    CZorvGeVector2d across(0.0, local.y);
    along.rotateBy(m_rotation);
    across.rotateBy(m_rotation);
    pts.clear();
    pts.push_back(m_base);
    pts.push_back(m_base + along);
    pts.push_back(m_corner);
    pts.push_back(m_base + across);
    return 4;
}

void CZorvGeRect2d::getPolyline(CZorvGePolyline2d& pl) const
{
    std::vector<CZorvGePoint2d> corners;
    getVertex(corners);
    pl.setSize(4);
    for (CZorvGePoint2d const& p : corners)
        pl.appendVertex(p, 0.0, -1.0, -1.0);
    // Closing supplies the fourth edge, from K3 back to the base; without it, length and
    // intersections would miss that side.
    pl.setClosed(true);
}

// Built afresh on each call, so it follows the current fields, and changes made to the returned
// polyline do not reach the rectangle.
CZorvGePolyline2d CZorvGeRect2d::outline() const
{
    CZorvGePolyline2d pl;
    getPolyline(pl);
    return pl;
}

bool CZorvGeRect2d::operator==(CZorvGeRect2d const& other) const
{
    return m_base == other.m_base && m_width == other.m_width && m_height == other.m_height &&
           m_rotation == other.m_rotation;
}

bool CZorvGeRect2d::operator!=(CZorvGeRect2d const& other) const
{
    return !(*this == other);
}

// One tolerance serves both lengths and radians. Rotations are compared as plain numbers, so 0 and
// a full turn count as different.
bool CZorvGeRect2d::isEqualTo(CZorvGeRect2d const& other, double const& tol) const
{
    return m_base.distanceTo(other.m_base) <= tol && std::fabs(m_width - other.m_width) <= tol &&
           std::fabs(m_height - other.m_height) <= tol && std::fabs(m_rotation - other.m_rotation) < tol;
}

bool CZorvGeRect2d::isEqualTo(CZorvGeEntity2d const& other, double const& tol) const
{
    // The kind must be checked first, because the static_cast below does no check of its own.
    if (!other.isKindOf(ZorvGe::kRect2d))
        return false;
    return isEqualTo(static_cast<CZorvGeRect2d const&>(other), tol);
}

int CZorvGeRect2d::isOn(CZorvGePoint2d const& p, double const& tol) const
{
    std::vector<CZorvGePoint2d> k;
    getVertex(k);
    for (int i = 0; i < 4; ++i) {
        // The modulo wraps the last edge round from K3 to K0. Only the edges are tested, so a
        // point well inside gives 0.
        if (CZorvGeLine2d(k[i], k[(i + 1) % 4]).isOn(p, tol))
            return 1;
    }
    return 0;
}

// Scales both ends of the diagonal and reads the new size from it in the unchanged rotation. An
// unrotated 4 by 2 rectangle at the origin, scaled by 2 and 3 about the origin, gets the corner
// (8, 6) and so width 8 and height 6.
CZorvGeEntity2d& CZorvGeRect2d::scaleBy(double sx, double sy, CZorvGePoint2d const& base)
{
    m_base.scaleBy(sx, sy, base);
    m_corner.scaleBy(sx, sy, base);
    // Take the diagonal before calling the setters: setWidth rebuilds m_corner with the old
    // height, which would spoil a later measurement.
    CZorvGeVector2d local = m_corner - m_base;
    local.rotateBy(-m_rotation);
    setWidth(local.x);
    setHeight(local.y);
    return *this;
}

CZorvGeEntity2d& CZorvGeRect2d::scaleBy(double factor, CZorvGePoint2d const& base)
{
    return scaleBy(factor, factor, base);
}

// Example: base (1, 1), width 4, height 2, rotation 0, mirrored in the y axis. The base becomes
// (-1, 1), the rotation half a turn and the height -2; the rebuilt corner is (-5, 3), the mirror
// image of (5, 3).
CZorvGeEntity2d& CZorvGeRect2d::mirror(CZorvGeLine2d const& axis)
{
    // The mirrored x direction gives the rotation; the reflection turns the y direction round,
    // so the height changes sign and the corner rebuilt from the fields is the mirrored corner.
    CZorvGeVector2d xDir(1.0, 0.0);
    xDir.rotateBy(m_rotation);
    // A direction has no position, so only the direction of the axis matters here; its position
    // counts when the base is mirrored.
    xDir.mirror(axis.endPoint() - axis.startPoint());
    m_base.mirror(axis);
    m_rotation = xDir.angle();
    m_height = -m_height;
    rebuildCorner();
    return *this;
}

// Adds the change in the diagonal's angle to the rotation; width and height stay as they are. The
// turned corner serves only to measure that change and is then replaced by the rebuilt one.
CZorvGeEntity2d& CZorvGeRect2d::rotateBy(double angle, CZorvGePoint2d const& centre)
{
    // Must be measured before either point moves, since the change of angle is taken against it.
    double const before = (m_corner - m_base).angle();
    m_base.rotateBy(angle, centre);
    m_corner.rotateBy(angle, centre);
    m_rotation += (m_corner - m_base).angle() - before;
    rebuildCorner();
    return *this;
}

CZorvGeEntity2d& CZorvGeRect2d::translateBy(CZorvGeVector2d const& v)
{
    m_base += v;
    rebuildCorner();
    return *this;
}

// Takes the turn of the diagonal as the turn of the rectangle, then turns the new diagonal back to
// read width and height. For a 4 by 2 rectangle at the origin, doubled and given a quarter turn,
// the corner goes from (4, 2) to (-4, 8), the rotation grows by a quarter turn and the size
// becomes 8 by 4.
CZorvGeEntity2d& CZorvGeRect2d::transformBy(CZorvGeMatrix2d const& m)
{
    double const before = (m_corner - m_base).angle();
    m_base.transformBy(m);
    m_corner.transformBy(m);
    CZorvGeVector2d diag = m_corner - m_base;
    m_rotation += diag.angle() - before;
    // Needs the new rotation, so m_rotation is updated first; the setters below rebuild the corner
    // with it too.
    diag.rotateBy(-m_rotation);
    setWidth(diag.x);
    setHeight(diag.y);
    return *this;
}

bool CZorvGeRect2d::isInsidePoint(CZorvGePoint2d& p)
{
    return outline().isInsidePoint(p);
}

double CZorvGeRect2d::length()
{
    return outline().length();
}

double CZorvGeRect2d::length(double fromParam, double toParam, double tol)
{
    return outline().length(fromParam, toParam, tol);
}

// The tolerance argument is ignored; the base class helper gets only the start, distance and
// direction.
double CZorvGeRect2d::paramAtDist(double fromParam, double dist, bool forward, double)
{
    return stdParamAtDist(fromParam, dist, forward);
}

double CZorvGeRect2d::paramAtPoint(CZorvGePoint2d p, double tol)
{
    return outline().paramAtPoint(p, tol);
}

double CZorvGeRect2d::distAtParam(double t)
{
    return stdDistAtParam(t);
}

double CZorvGeRect2d::distAtPoint(CZorvGePoint2d p, double tol)
{
    return outline().distAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeRect2d::pointAtDist(double d)
{
    return outline().pointAtDist(d);
}

CZorvGePoint2d CZorvGeRect2d::pointAtParam(double t)
{
    return outline().pointAtParam(t);
}

CZorvGeVector2d CZorvGeRect2d::normalAtParam(double t)
{
    return outline().normalAtParam(t);
}

CZorvGeVector2d CZorvGeRect2d::normalAtPoint(CZorvGePoint2d p, double tol)
{
    return outline().normalAtPoint(p, tol);
}

CZorvGePoint2d CZorvGeRect2d::closestPointTo(CZorvGePoint2d const& p, double tol) const
{
    std::vector<CZorvGePoint2d> k;
    getVertex(k);
    // The search limit comes from the tolerance: 0.001 lets edge points nearer than 1000 be taken.
    // A negative tolerance would accept none.
    double best = 1.0 / tol;
    CZorvGePoint2d result;
    for (int i = 0; i < 4; ++i) {
        CZorvGePoint2d const e = CZorvGeLine2d(k[i], k[(i + 1) % 4]).closestPointTo(p, tol);
        double const d = e.distanceTo(p);
        if (d < best) {
            best = d;
            result = e;
        }
    }
    return result;
}

// Each edge yields a pair of points, one on the edge and one on the line, and the pair with the
// smallest gap wins.
CZorvGePoint2d CZorvGeRect2d::closestPointTo(CZorvGeLine2d const& line, CZorvGePoint2d& pointOnLine,
                                             double tol) const
{
    std::vector<CZorvGePoint2d> k;
    getVertex(k);
    double best = 1.0 / tol;
    CZorvGePoint2d result;
    CZorvGePoint2d partner;
    for (int i = 0; i < 4; ++i) {
        CZorvGePoint2d q;
        CZorvGePoint2d const e = CZorvGeLine2d(k[i], k[(i + 1) % 4]).closestPointTo(line, q, tol);
        double const d = e.distanceTo(q);
        if (d < best) {
            best = d;
            result = e;
            // Stored together with the edge point, so that both returned points belong to the same
            // edge.
            partner = q;
        }
    }
    pointOnLine = partner;
    return result;
}

double CZorvGeRect2d::distanceTo(CZorvGeLine2d const& line, double tol) const
{
    return stdDistanceToLine(line, tol);
}

double CZorvGeRect2d::distanceTo(CZorvGePoint2d const& p, double tol) const
{
    return stdDistanceToPoint(p, tol);
}

// The edges are straight, so the curvature is 0 whatever the parameter; corners get no special
// value.
double CZorvGeRect2d::curvatureAtParam(double)
{
    return 0.0;
}

double CZorvGeRect2d::curvatureAtPoint(CZorvGePoint2d, double)
{
    return 0.0;
}

bool CZorvGeRect2d::perpVecFromPoint(CZorvGePoint2d& p, CZorvGeVector2d& v, double tol)
{
    return outline().perpVecFromPoint(p, v, tol);
}

// The order must match read. Three doubles take 24 of the 44 bytes, which leaves 20 for the base
// point record. The corner is not written because it follows from these fields.
void CZorvGeRect2d::save(CFile* file) const
{
    m_base.save(file);
    ZorvGeRecord::write(file, m_width);
    ZorvGeRecord::write(file, m_height);
    ZorvGeRecord::write(file, m_rotation);
}

// Reads into locals first, so that a record cut short cannot leave a mixture of old and new
// fields.
void CZorvGeRect2d::read(CFile* file)
{
    // Also turns away a null file before it is dereferenced below.
    if (!ZorvGeRecordLimit::fits(file, kZorvGeRect2dRecordSize))
        return;
    ULONGLONG const begin = file->GetPosition();
    CZorvGePoint2d base;
    double width = 0.0, height = 0.0, rotation = 0.0;
    base.read(file);
    ZorvGeRecord::read(file, width);
    ZorvGeRecord::read(file, height);
    ZorvGeRecord::read(file, rotation);
    // The position must have advanced by exactly one record; otherwise the values are dropped.
    if (file->GetPosition() - begin != kZorvGeRect2dRecordSize)
        return;
    set(base, width, height, rotation);
}

bool CZorvGeRect2d::intersectWith(CZorvGeLine2d const& line, int& count, std::vector<CZorvGePoint2d>& points,
                                  CZorvGeEntity2d::Intersect mode, double tol) const
{
    return outline().intersectWith(line, count, points, mode, tol);
}

bool CZorvGeRect2d::intersectWith(CZorvGeCircArc2d const& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                  CZorvGeEntity2d::Intersect mode, double tol) const
{
    return outline().intersectWith(arc, count, points, mode, tol);
}

bool CZorvGeRect2d::intersectWith(CZorvGeEllipArc2d const& ellipse, int& count,
                                  std::vector<CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                  double tol) const
{
    return outline().intersectWith(ellipse, count, points, mode, tol);
}

bool CZorvGeRect2d::intersectWith(CZorvGePolyline2d const& polyline, int& count,
                                  std::vector<CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode,
                                  double tol) const
{
    return outline().intersectWith(polyline, count, points, mode, tol);
}

// Offsets a temporary outline and takes the result from its vertices. A 4 by 2 rectangle at the
// origin offset outwards by 1 gets the base (-1, -1), the corner (5, 3), width 6 and height 4.
bool CZorvGeRect2d::offset(CZorvGePoint2d& side, double dist)
{
    // Working on a copy leaves the fields untouched if the offset fails. Four vertices are
    // required because indexes 0 to 3 are read below.
    CZorvGePolyline2d pl = outline();
    if (!pl.offset(side, dist) || pl.numVerts() < 4)
        return false;
    CZorvGePoint2d k1, k3;
    pl.getPointAt(0, m_base);
    pl.getPointAt(1, k1);
    pl.getPointAt(2, m_corner);
    pl.getPointAt(3, k3);
    m_width = m_base.distanceTo(k1);
    m_height = m_base.distanceTo(k3);
    return true;
}
