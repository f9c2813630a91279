// Editing of the polyline entity: trim, extend, offsets, division of a segment, joining and
// explosion, with the undo records of each.
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cfloat>
#include <cmath>
#include <iterator>

// Every record of one operation shares the same first flag: the first one leaves bContinue false
// and clears the flag, and the later ones chain to it. Callers pass the old value, so they call
// this before they overwrite the vertex or bulge. An operation that starts with first already
// false chains all its records to one written earlier, as DivideSegment does.
void CZorvDbPolyline::record(int kind, int index, const CZorvGePoint2d& point, double x, bool& first)
{
    tagUndoEditEntity r;
    r.bContinue = !first;
    first = false;
    r.nEditKind = kind;
    r.idEntity = objectId();
    r.nIndex = index;
    r.ptBase = point;
    r.xyValue = ZorvXY(x, 0.0);
    ZorvDbAddUndo(r);
}

namespace {
// The new bulge of arc segment (a to b, bulge bulge) whose end (moveEnd) or start moves to q on
// its circle.
double ReangledBulge(const CZorvGePoint2d& a, const CZorvGePoint2d& b, double bulge, const CZorvGePoint2d& q, bool moveEnd)
{
    CZorvGeCircArc2d arc(a, b, bulge, true);
    // Only an angle of the arc changes, its centre and radius stay, so q has to lie on the same
    // circle. A half circle from (1,0) to (-1,0) with bulge 1 whose end moves to (0,1) becomes a
    // quarter circle of bulge about 0.414.
    const double angle = arc.center().angleTo(q);
    // The stored arc runs counter-clockwise: for a negative bulge from b to a.
    const bool endAngle = moveEnd == (bulge > 0);
    if (endAngle) arc.setEndAngle(angle);
    else arc.setStartAngle(angle);
    // The arc has lost the direction of the segment, so the sign of the old bulge is put back
    // here.
    return bulge < 0 ? -arc.bulge() : arc.bulge();
}
} // namespace

// Keeps the part up to w. With five vertices and w in segment 1, k is 1: vertices 3 and 4 go, and
// vertex 2 moves to the cut point.
void CZorvDbPolyline::cutEnd(double w, bool rec, bool& first)
{
    int k = 0;
    SegParamAtParam(w, k);
    // Taken before any vertex goes, because w refers to the polyline as it is now.
    const CZorvGePoint2d q = pointAtParam(w);
    // Without a vertex k + 1 there is no end to move, so nothing is changed or recorded. This also
    // excludes a closing segment, which is why Trim opens a closed polyline first.
    if (k < 0 || static_cast<unsigned long>(k) + 1 >= NumVerts()) return;
    const unsigned int ku = static_cast<unsigned int>(k);
    // The index stays at k + 2, since each removal brings the next vertex down to it. The bulge is
    // recorded ahead of the removal: played back from the last record, the vertex is there again
    // before its bulge is set.
    while (m_pline.numVerts() > ku + 2) {
        const unsigned int idx = ku + 2;
        CZorvGePoint2d v;
        m_pline.getPointAt(idx, v);
        // Every bulge the vertex holds is recorded, not only an arc segment's: the end vertex of
        // a polyline that a trim opened holds the bulge of its former closing arc, which undoing
        // the opening closes again. A closed polyline (25.642,19.058), (21.694,20.687),
        // (18.761,16.924), (22.118,11.794), (22.494,11.220) with its closing segment of bulge
        // 0.126, trimmed once at its end vertex and again from vertex 2, came back from two undos
        // with a straight closing segment.
        if (rec && m_pline.getBulgeAt(idx) != 0.0)
            record(ZorvDbUndo::kBulge, static_cast<int>(idx), CZorvGePoint2d(), m_pline.getBulgeAt(idx), first);
        if (rec) record(ZorvDbUndo::kRemoveVertex, static_cast<int>(idx), v, 0.0, first);
        m_pline.removeVertexAt(static_cast<int>(idx), static_cast<int>(idx));
    }
    CZorvGePoint2d a, b;
    m_pline.getPointAt(ku, a);
    m_pline.getPointAt(ku + 1, b);
    if (rec) record(ZorvDbUndo::kMovePoint, k + 1, b, 0.0, first);
    if (m_pline.segType(ku) == CZorvGePolyline2d::kArcSeg) {
        const double bulge = m_pline.getBulgeAt(ku);
        if (rec) record(ZorvDbUndo::kBulge, k, CZorvGePoint2d(), bulge, first);
        // Keeping the old bulge over the new chord would bend the segment along a different
        // circle. The angle is worked out from a and b as they were before the end moves.
        m_pline.setBulgeAt(ku, ReangledBulge(a, b, bulge, q, true));
    }
    m_pline.setPointAt(ku + 1, q);
}

// Mirror of cutEnd: keeps the part from w on. With five vertices and w in segment 2, vertices 0
// and 1 go, the former vertex 2 becomes vertex 0 and moves to the cut point, and three vertices
// remain.
void CZorvDbPolyline::cutStart(double w, bool rec, bool& first)
{
    int k = 0;
    SegParamAtParam(w, k);
    const CZorvGePoint2d q = pointAtParam(w);
    if (k < 0 || static_cast<unsigned long>(k) + 1 >= NumVerts()) return;
    while (k > 0) {
        CZorvGePoint2d v;
        m_pline.getPointAt(0, v);
        // As at the end: every bulge a removed vertex holds.
        if (rec && m_pline.getBulgeAt(0) != 0.0)
            record(ZorvDbUndo::kBulge, 0, CZorvGePoint2d(), m_pline.getBulgeAt(0), first);
        if (rec) record(ZorvDbUndo::kRemoveVertex, 0, v, 0.0, first);
        m_pline.removeVertexAt(0, 0);
        // Each removal shifts the indices down by one, so k keeps naming the segment that holds
        // the cut, until that is segment 0.
        --k;
    }
    CZorvGePoint2d a, b;
    m_pline.getPointAt(0, a);
    m_pline.getPointAt(1, b);
    if (rec) record(ZorvDbUndo::kMovePoint, 0, a, 0.0, first);
    if (m_pline.segType(0) == CZorvGePolyline2d::kArcSeg) {
        const double bulge = m_pline.getBulgeAt(0);
        if (rec) record(ZorvDbUndo::kBulge, 0, CZorvGePoint2d(), bulge, first);
        m_pline.setBulgeAt(0, ReangledBulge(a, b, bulge, q, false));
    }
    m_pline.setPointAt(0, q);
}

// Removes the stretch around pick between the neighbouring crossings with the boundaries. This
// polyline keeps one side; a new polyline comes back only when a stretch inside is cut out, and
// the caller has to take it over. Null therefore means either that nothing was trimmed or that one
// remaining piece is left in this object.
CZorvDbEntity* CZorvDbPolyline::Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    // Sorted by this polyline's parameter, so the first and last entries are the outermost
    // crossings and the neighbours of pick can be looked up directly.
    std::map<double, CZorvGePoint2d> cuts;
    for (CZorvDbEntity* b : boundaries) {
        if (!b || b == this) continue;
        int count = 0;
        intersectWith(*b, count, cuts, CZorvGeEntity2d::kOnBoth, tol);
    }
    if (cuts.empty() || NumVerts() < 2) return nullptr;
    // The pick need not lie on the polyline; its nearest point on it supplies the parameter that
    // is compared with the cuts.
    const double p = paramAtPoint(m_pline.closestPointTo(pick, FLT_EPSILON), tol);
    bool first = true;
    if (IsClosed()) {
        // Opened with a copy of vertex 0 as the new end; recorded, so that one undo closes it
        // again without the extra vertex, and with the closing arc it had (opening and closing
        // work out the closing arc anew).
        CZorvGePoint2d v0;
        m_pline.getPointAt(0, v0);
        const int last = static_cast<int>(NumVerts()) - 1;
        record(ZorvDbUndo::kBulge, last, CZorvGePoint2d(), m_pline.getBulgeAt(static_cast<unsigned int>(last)), first);
        record(ZorvDbUndo::kReopen, 0, CZorvGePoint2d(), 0.0, first);
        SetClosed(false);
        // The copy keeps the number of segments, so the cuts and p found on the closed outline
        // still apply. Four vertices closed make four segments; opened they make three, and the
        // fifth vertex brings back the fourth.
        m_pline.appendVertex(v0, 0.0, -1.0, -1.0);
        record(ZorvDbUndo::kInsertVertex, static_cast<int>(NumVerts() - 1), v0, 0.0, first);
    }
    CZorvDbPolyline* piece = nullptr;
    // With cuts at 0.2 and 0.7, a pick at 0.1 removes the start up to 0.2 and a pick at 0.9
    // removes the end after 0.7. A pick at 0.5 leaves this polyline up to 0.2 and gives the part
    // from 0.7 on to the new piece.
    if (cuts.begin()->first >= p) {
        cutStart(cuts.begin()->first, true, first);
    } else if (cuts.rbegin()->first <= p) {
        cutEnd(cuts.rbegin()->first, true, first);
    } else {
        // Both neighbours exist, since the first cut lies below p and the last above it. A cut
        // exactly at p is passed over on both sides.
        const double high = cuts.upper_bound(p)->first;
        const double low = std::prev(cuts.lower_bound(p))->first;
        // Copied before cutEnd, which removes the vertices the piece needs.
        piece = new CZorvDbPolyline(*this);
        cutEnd(low, true, first);
        bool none = false;
        // The cut of the piece is not recorded: it changes the new object, not one that an undo
        // has to restore.
        piece->cutStart(high, false, none);
        piece->setGripPoints();
    }
    setGripPoints();
    return piece;
}

// Moves the end of the polyline nearer to pick, by parameter, to a crossing of its unbounded
// continuation with a boundary. False means that nothing was changed or recorded.
bool CZorvDbPolyline::Extend(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol)
{
    const unsigned int n = m_pline.numVerts();
    if (n < 2) return false;
    std::map<double, CZorvGePoint2d> targets;
    for (CZorvDbEntity* b : boundaries) {
        if (!b || b == this) continue;
        int count = 0;
        std::vector<CZorvGePoint2d> points;
        intersectWith(*b, count, points, CZorvGeEntity2d::kThisUnbounded, tol);
        // Points already on the polyline are no targets. The rest are sorted by their distance
        // from pick, and of two at equal distance the first found stays.
        for (const CZorvGePoint2d& pt : points)
            if (isOn(pt, tol) == 0) targets.emplace(pick.distanceTo(pt), pt);
    }
    if (targets.empty()) return false;
    const CZorvGePoint2d target = targets.begin()->second;
    const double p = paramAtPoint(m_pline.closestPointTo(pick, FLT_EPSILON), tol);
    bool first = true;
    // Below 0.5 the first vertex moves, otherwise the last. With two vertices both branches work
    // on the same segment, from opposite ends.
    if (p < 0.5) {
        CZorvGePoint2d a, b;
        m_pline.getPointAt(0, a);
        m_pline.getPointAt(1, b);
        record(ZorvDbUndo::kMovePoint, 0, a, 0.0, first);
        if (m_pline.segType(0) == CZorvGePolyline2d::kArcSeg) {
            const double bulge = m_pline.getBulgeAt(0);
            record(ZorvDbUndo::kBulge, 0, CZorvGePoint2d(), bulge, first);
            m_pline.setBulgeAt(0, ReangledBulge(a, b, bulge, target, false));
        }
        m_pline.setPointAt(0, target);
    } else {
        CZorvGePoint2d a, b;
        m_pline.getPointAt(n - 2, a);
        m_pline.getPointAt(n - 1, b);
        record(ZorvDbUndo::kMovePoint, static_cast<int>(n - 1), b, 0.0, first);
        if (m_pline.segType(n - 2) == CZorvGePolyline2d::kArcSeg) {
            const double bulge = m_pline.getBulgeAt(n - 2);
            record(ZorvDbUndo::kBulge, static_cast<int>(n - 2), CZorvGePoint2d(), bulge, first);
            m_pline.setBulgeAt(n - 2, ReangledBulge(a, b, bulge, target, true));
        }
        m_pline.setPointAt(n - 1, target);
    }
    setGripPoints();
    return true;
}

bool CZorvDbPolyline::getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist)
{
    // The copy is offset in place, so this polyline stays as it is. On success the caller takes
    // over the new entity; on failure it is deleted and result is null.
    auto* pl = new CZorvDbPolyline(0, nullptr);
    *pl = *this;
    if (!pl->m_pline.offset(side, dist)) {
        delete pl;
        result = nullptr;
        return false;
    }
    pl->setGripPoints();
    result = pl;
    return true;
}

// New entities are appended to results and the size of the whole vector is returned: with two
// entries already there and two new curves, that is 4.
int CZorvDbPolyline::Offset(CZorvGePoint2d& side, std::vector<CZorvDbEntity*>& results, double dist, bool bothSides)
{
    std::vector<void*> curves;
    m_pline.offset(side, dist, curves, bothSides);
    for (void* c : curves) {
        // The void pointers hold polylines that this method has to delete; each is copied into its
        // entity first.
        auto* curve = static_cast<CZorvGePolyline2d*>(c);
        auto* pl = new CZorvDbPolyline(0, nullptr);
        pl->CopyEntProperties(*this);
        pl->m_pline = *curve;
        pl->setGripPoints();
        results.push_back(pl);
        delete curve;
    }
    return static_cast<int>(results.size());
}

// Splits a segment into equal parts by inserting parts - 1 vertices. With recordUndo, the caller
// must have written the head record beforehand.
bool CZorvDbPolyline::DivideSegment(int parts, int seg, bool recordUndo)
{
    const unsigned int n = m_pline.numVerts();
    if (parts < 1 || seg < 0 || static_cast<unsigned int>(seg) >= n) return false;
    const unsigned int s = static_cast<unsigned int>(seg);
    const CZorvGePolyline2d::SegType type = m_pline.segType(s);
    if (type != CZorvGePolyline2d::kArcSeg && type != CZorvGePolyline2d::kLineSeg) return false;
    const double step = 1.0 / parts;
    const double b = m_pline.getBulgeAt(s);
    double sw = -1.0, ew = -1.0;
    m_pline.getWidthsAt(s, sw, ew);
    // The closing segment runs from the last vertex back to vertex 0, so its new vertices go after
    // the last one.
    const bool closing = IsClosed() && s == n - 1;
    bool first = false; // every record of this operation chains to the caller's head record
    CZorvGeCircArc2d arc;
    CZorvGeLine2d line;
    double nb = b;
    const bool isArc = type == CZorvGePolyline2d::kArcSeg;
    if (isArc) {
        m_pline.getArcSegAt(s, arc);
        const CZorvGePoint2d a0 = arc.pointAtParam(0.0), a1 = arc.pointAtParam(step), am = arc.pointAtParam(step / 2);
        const CZorvGePoint2d m((a0.x + a1.x) / 2, (a0.y + a1.y) / 2);
        // A bulge is twice the height of the arc over its chord, divided by the chord. Halving a
        // half circle of radius 1 gives a height of 0.2929 and a chord of 1.4142, so each part
        // gets 0.4142.
        nb = 2.0 * m.distanceTo(am) / a0.distanceTo(a1);
        if (b < 0) nb = -nb;
    } else {
        m_pline.getLineSegAt(s, line);
    }
    // Parameters in the order of insertion: inserting each at seg + 1 (or appending on the
    // closing segment) leaves the new vertices sorted along the segment.
    const bool descending = closing ? (isArc && b < 0) : !(isArc && b < 0);
    for (int i = 1; i < parts; ++i) {
        // A straight segment in four parts takes 0.75, 0.5, 0.25: each goes in at seg + 1 and
        // pushes the earlier ones back. For a negative bulge the stored arc runs from the
        // segment's end to its start, which turns the order round.
        const double t = descending ? 1.0 - i * step : i * step;
        const CZorvGePoint2d pt = isArc ? arc.pointAtParam(t) : line.pointAtParam(t);
        unsigned int at = s + 1;
        if (closing) at = m_pline.numVerts();
        m_pline.addVertexAt(at, pt, isArc ? nb : b, ew, sw);
        if (recordUndo) {
            record(ZorvDbUndo::kInsertVertex, static_cast<int>(at), pt, 0.0, first);
            if (isArc) record(ZorvDbUndo::kBulge, static_cast<int>(at), CZorvGePoint2d(), 0.0, first);
        }
    }
    if (isArc) {
        // The original vertex now starts only the first part, so it takes the bulge of one part
        // too.
        m_pline.setBulgeAt(s, nb);
        if (recordUndo) record(ZorvDbUndo::kBulge, seg, CZorvGePoint2d(), b, first);
    }
    setGripPoints();
    return true;
}

bool CZorvDbPolyline::AppendPolyline(CZorvDbPolyline* other, int& where)
{
    // Grips may still be pending after appended vertices; they are settled while the geometry is
    // as it was before the join. No undo record is written here.
    settleGrips();
    return other && other != this && m_pline.appendPolyline(&other->m_pline, where);
}

bool CZorvDbPolyline::AppendPolyline(CZorvDbLine* other, int& where)
{
    if (!other) return false;
    // The join works on a local copy of the line's geometry.
    CZorvGeLine2d line = other->geLine();
    settleGrips();
    return m_pline.appendPolyline(&line, where);
}

bool CZorvDbPolyline::AppendPolyline(CZorvDbArc* other, int& where)
{
    if (!other) return false;
    CZorvGeCircArc2d arc = other->geArc();
    settleGrips();
    return m_pline.appendPolyline(&arc, where);
}

// Only adds the pieces: the polyline itself stays in the database. Without a database nothing
// happens.
void CZorvDbPolyline::Explode()
{
    CZorvDbDatabase* db = database();
    if (!db) return;
    bool first = true;
    // Runs over vertices rather than gaps between them, so the closing segment is included. A
    // vertex that starts neither a line nor an arc gives no piece.
    for (unsigned int i = 0; i < m_pline.numVerts(); ++i) {
        CZorvDbCurve* piece = nullptr;
        const CZorvGePolyline2d::SegType type = m_pline.segType(i);
        if (type == CZorvGePolyline2d::kLineSeg) {
            CZorvGeLine2d line;
            m_pline.getLineSegAt(i, line);
            piece = new CZorvDbLine(line.startPoint(), line.endPoint());
        } else if (type == CZorvGePolyline2d::kArcSeg) {
            CZorvGeCircArc2d arc;
            m_pline.getArcSegAt(i, arc);
            piece = new CZorvDbArc(arc.center(), arc.radius(), arc.startAng(), arc.endAng());
        } else {
            continue;
        }
        // Colour, layer, line type and line weight carry over; the widths of the segment do not.
        piece->setColor(ColorId());
        piece->setLayer(LayerId());
        piece->setLineType(LineTypeId());
        piece->setLineWeight(LineWeight());
        // The first piece starts the undo step and the others continue it, so they belong
        // together.
        ZorvDbAddEntityWithUndo(*db, piece, !first);
        first = false;
    }
}
