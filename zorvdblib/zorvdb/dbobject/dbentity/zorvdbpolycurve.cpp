/*
 * Answers extent, selection, intersection and explosion for curves by working on the polyline that
 * the derived class returns from approximation(). Nothing here builds that polyline, so the
 * derived class must have it ready before these calls. Exploding is a free function that takes any
 * polyline together with the entity whose properties the pieces get.
 */
#include "zorvdb/dbobject/dbentity/zorvdbpolycurve.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurvefind.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

namespace {
} // namespace

int ZorvDbExplodePolyline(const CZorvGePolyline2d& pl, CZorvDbEntity& source)
{
    CZorvDbDatabase* db = source.database();
    if (!db) return 0;
    int added = 0;
    // The last vertex is visited too, because the closing segment of a closed polyline starts
    // there. An index whose segment is neither line nor arc is skipped and not counted.
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        CZorvDbCurve* piece = nullptr;
        const CZorvGePolyline2d::SegType type = pl.segType(i);
        if (type == CZorvGePolyline2d::kLineSeg) {
            CZorvGeLine2d line;
            pl.getLineSegAt(i, line);
            piece = new CZorvDbLine(line.startPoint(), line.endPoint());
        } else if (type == CZorvGePolyline2d::kArcSeg) {
            CZorvGeCircArc2d arc;
            pl.getArcSegAt(i, arc);
            piece = new CZorvDbArc(arc.center(), arc.radius(), arc.startAng(), arc.endAng());
        } else {
            continue;
        }
        // The piece was built from geometry alone, so it gets the source's properties here, before
        // it enters the database.
        piece->setColor(source.ColorId());
        piece->setLayer(source.LayerId());
        piece->setLineType(source.LineTypeId());
        piece->setLineWeight(source.LineWeight());
        // The last argument is false for the first piece and true afterwards: three pieces pass
        // false, true, true. Skipped segments do not disturb this, since it depends on the pieces
        // added.
        ZorvDbAddEntityWithUndo(*db, piece, added != 0);
        ++added;
    }
    return added;
}

CZorvDbRect CZorvDbPolyCurve::GetOutRect()
{
    const CZorvGePolyline2d& pl = approximation();
    if (pl.numVerts() == 0) return CZorvDbRect(nullptr);
    return pl.getOutRect();
}

bool CZorvDbPolyCurve::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    const CZorvGePolyline2d& pl = approximation();
    for (unsigned int i = 0; i < pl.numVerts(); ++i) {
        CZorvGePoint2d p;
        pl.getPointAt(i, p);
        if (IsInsideRect(c1, c2, p)) return true;
    }
    // Catches a curve that passes through with no vertex inside: a segment from (0,0) to (10,0)
    // crosses the window (4,-1) to (6,1).
    return crossesWindow(c1, c2);
}

bool CZorvDbPolyCurve::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    // This test reads the grips and not the approximation, so its answer is as current as the last
    // time the grips were made.
    for (const CZorvGePoint2d& g : gripPoints())
        if (!IsInsideRect(c1, c2, g)) return false;
    return true;
}

bool CZorvDbPolyCurve::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    return intersectEntity(other, count, points, mode, tol);
}

bool CZorvDbPolyCurve::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    // The kernel's own return value is dropped; the answer is what ZorvAppendFound makes of the
    // count and list it passes to the lambda. The three overloads below work the same way.
    return ZorvAppendFound(count, points,
                       [&](int& c, std::vector<CZorvGePoint2d>& f) { approximation().intersectWith(arc, c, f, mode, tol); });
}

bool CZorvDbPolyCurve::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points,
                       [&](int& c, std::vector<CZorvGePoint2d>& f) { approximation().intersectWith(arc, c, f, mode, tol); });
}

bool CZorvDbPolyCurve::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points,
                       [&](int& c, std::vector<CZorvGePoint2d>& f) { approximation().intersectWith(line, c, f, mode, tol); });
}

bool CZorvDbPolyCurve::intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points,
                       [&](int& c, std::vector<CZorvGePoint2d>& f) { approximation().intersectWith(pl, c, f, mode, tol); });
}

// The approximation is passed by reference and read throughout the loop, so adding a piece must
// not cause it to be rebuilt.
void CZorvDbPolyCurve::Explode() { ZorvDbExplodePolyline(approximation(), *this); }
