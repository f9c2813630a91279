/*
 * Edits polylines by their grips and builds the lines, arcs and regular polygons drawn by mouse.
 * During creation CheckCreateOption reshapes the work copy by its type and by m_option; during a
 * grip drag UpdateEntity moves a vertex or bends an arc segment. ControlEnd then records either
 * the transform or the old vertex or bulge, read from m_entity before the commit. The tracker also
 * keeps a cross on the selected vertex, drawn in XOR, so each draw must be matched by a second one
 * at the same place to remove it.
 */
#include "zorvdb/dbtracker/zorvpolylinetracker.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeconstruction.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cfloat>
#include <cmath>

namespace T = ZorvTrackerTransforms;

namespace {
// Vertices and grip points closer than this are the same point.
constexpr double kVertexTol = 0.001;
} // namespace

CZorvPolylineTracker::CZorvPolylineTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd) { Init(); }

CZorvPolylineTracker::CZorvPolylineTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbEntityTracker(wnd, db, create)
{
    Init();
}

CZorvPolylineTracker::CZorvPolylineTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                           bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    Init();
}

CZorvPolylineTracker::~CZorvPolylineTracker()
{
    // The cross is drawn a second time to erase it, as nothing else remembers it after the tracker
    // is gone.
    if (m_SelectedVertex >= 0) DrawSelBoxByProperty();
}

void CZorvPolylineTracker::Init()
{
    m_type = kPolyline;
    m_SelectedVertex = -1;
    m_ArcPoint = CZorvGePoint2d(0.0, 0.0);
}

CZorvDbEntityTracker* CZorvPolylineTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                                 bool create)
{
    return new CZorvPolylineTracker(wnd, entity, option, create);
}

void CZorvPolylineTracker::DrawGripBox(bool undrawFirst)
{
    CZorvDbEntityTracker::DrawGripBox(undrawFirst);
    DrawSelBoxByProperty();
}

// Draws the cross or, when it is already on the view, removes it. That works as long as the
// vertex, the grip size and the view scale are the same for both calls.
void CZorvPolylineTracker::DrawSelBoxByProperty()
{
    if (m_SelectedVertex < 0 || !m_dc || !m_dc->m_hDC) return;
    auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
    CZorvGePoint2d v;
    if (!pl || !pl->GetPointAt(static_cast<unsigned long>(m_SelectedVertex), v)) return;
    // The grip size is in pixels; multiplying by the units per pixel keeps the cross equally large
    // on screen at any zoom.
    const double upp = UnitsPerPixel();
    const double sx = m_gripSize.cx * upp, sy = m_gripSize.cy * upp;
    const double x = v.x * _dDispScale, y = v.y * _dDispScale;
    // A vertex at x 2.0 with a scale of 100 and a width of 10 units gives a cross from 195 to 205.
    const LONG x0 = static_cast<LONG>(std::trunc(x - sx / 2.0));
    const LONG y0 = static_cast<LONG>(std::trunc(y - sy / 2.0));
    const LONG x1 = static_cast<LONG>(std::trunc(x0 + sx));
    const LONG y1 = static_cast<LONG>(std::trunc(y0 + sy));
    CPen pen(PS_SOLID, m_penWidth, m_gripColor);
    CPen* oldPen = m_dc->SelectObject(&pen);
    const int oldRop = m_dc->SetROP2(R2_XORPEN);
    m_dc->MoveTo(x0, y0);
    m_dc->LineTo(x1, y1);
    m_dc->MoveTo(x1, y0);
    m_dc->LineTo(x0, y1);
    m_dc->SetROP2(oldRop);
    m_dc->SelectObject(oldPen);
}

void CZorvPolylineTracker::DrawSelBoxByProperty(int vertex)
{
    // The old cross has to be removed before the index changes, since its place is worked out from
    // m_SelectedVertex.
    if (m_SelectedVertex >= 0) DrawSelBoxByProperty();
    m_SelectedVertex = vertex < 0 ? -1 : vertex;
    if (m_SelectedVertex >= 0) DrawSelBoxByProperty();
}

// Besides polylines this tracker also handles the single lines and arcs of a polyline under
// construction, so the three types are copied. Another type gives null.
CZorvDbEntity* CZorvPolylineTracker::CopyEntity(CZorvDbEntity* entity)
{
    if (auto* arc = dynamic_cast<CZorvDbArc*>(entity)) return new CZorvDbArc(*arc);
    if (auto* line = dynamic_cast<CZorvDbLine*>(entity)) return new CZorvDbLine(*line);
    if (auto* pl = dynamic_cast<CZorvDbPolyline*>(entity)) return new CZorvDbPolyline(*pl);
    return nullptr;
}

void CZorvPolylineTracker::MoveEntity(CZorvDbEntity* work) { T::Move(work, m_start, m_current); }
void CZorvPolylineTracker::RotateEntity(CZorvDbEntity* work) { T::Rotate(work, m_start, m_current); }
void CZorvPolylineTracker::MirrorEntity(CZorvDbEntity* work) { T::Mirror(work, m_start, m_current); }
void CZorvPolylineTracker::ScaleEntity(CZorvDbEntity* work) { T::Scale(work, m_start, m_current, ScaleReference()); }

namespace {

// Grip point number `grip` of the entity's grip list.
bool GripPointOf(CZorvDbEntity* entity, int grip, CZorvGePoint2d& p)
{
    std::vector<CZorvGePoint2d>* grips = nullptr;
    // Callers also ask for grip - 1, so for grip 0 the index is -1 and ends here as not found.
    if (!entity || grip < 0 || !entity->getGripPointVec(grips) || !grips) return false;
    if (static_cast<std::size_t>(grip) >= grips->size()) return false;
    p = (*grips)[static_cast<std::size_t>(grip)];
    return true;
}

} // namespace

// The grip's old place comes from m_entity and is then searched for by position in the work copy.
// The copy must therefore still have its original vertices when this is called, or the vertex is
// not found.
void CZorvPolylineTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* pl = dynamic_cast<CZorvDbPolyline*>(work);
    CZorvGePoint2d p;
    if (!pl || !GripPointOf(m_entity, grip, p)) return;
    const CZorvGePoint2d e = T::World(m_current);
    int v = pl->IsVertex(p, kVertexTol);
    if (v >= 0) {
        pl->SetPointAt(static_cast<unsigned long>(v), e);
        return;
    }
    // The middle grip of an arc: the grip before it is the arc's first vertex.
    CZorvGePoint2d before;
    if (!GripPointOf(m_entity, grip - 1, before)) return;
    v = pl->IsVertex(before, kVertexTol);
    if (v < 0) return;
    const unsigned long n = pl->NumVerts();
    CZorvGePoint2d a, b;
    pl->GetPointAt(static_cast<unsigned long>(v), a);
    // The segment after the last vertex runs back to vertex 0.
    pl->GetPointAt(static_cast<unsigned long>(v) + 1 < n ? static_cast<unsigned long>(v) + 1 : 0, b);
    const double chord = a.distanceTo(b);
    // Coinciding ends have no chord to divide by, so the bulge stays as it is.
    if (!(chord > 1e-12)) return;
    const CZorvGePoint2d m((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    // The bulge is the arc's height over half the chord. With ends (0, 0) and (10, 0) and the
    // cursor at (5, -5), the height is 5 and the bulge 1, a half circle. Just the distance from
    // the chord's middle counts, not the direction.
    double bulge = 2.0 * m.distanceTo(e) / chord;
    const CZorvGePoint2d triangle[3] = {a, m, e};
    // A cursor to the left of the way from a to b makes this triangle counter-clockwise and the
    // bulge negative: (5, 5) in the example above gives -1.
    if (_isCounterClockwise(triangle, 3)) bulge = -bulge;
    pl->SetBulgeAt(static_cast<unsigned long>(v), bulge);
}

// Finds the vertex in the same way as UpdateEntity, so the record names the one that was changed.
// It stores old values, the vertex position or the bulge, and so must run before the commit.
bool CZorvPolylineTracker::FillGripRecord(int grip, tagUndoEditEntity& record) const
{
    auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
    CZorvGePoint2d p;
    if (!pl || !GripPointOf(m_entity, grip, p)) return false;
    int v = pl->IsVertex(p, kVertexTol);
    if (v >= 0) {
        record.nEditKind = ZorvDbUndo::kMovePoint;
        pl->GetPointAt(static_cast<unsigned long>(v), record.ptBase);
        record.nIndex = v;
        return true;
    }
    CZorvGePoint2d before;
    if (!GripPointOf(m_entity, grip - 1, before)) return false;
    v = pl->IsVertex(before, kVertexTol);
    if (v < 0) return false;
    record.nEditKind = ZorvDbUndo::kBulge;
    record.xyValue = ZorvXY(pl->GetBulgeAt(static_cast<unsigned long>(v)), 0.0);
    record.nIndex = v;
    return true;
}

bool CZorvPolylineTracker::RubberAtStart(int) const
{
    // A line under construction is its own rubber band; everything else shows the rubber line.
    return dynamic_cast<CZorvDbLine*>(m_entity) == nullptr;
}

int CZorvPolylineTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    if (!wnd) return 0;
    // Typed points and numbers are placed through the rubber band, and a right click commits
    // and finishes.
    LoopStyle style;
    style.cursorAtCurrent = true;
    style.startUnsnapped = true;
    style.typedPointsArePicks = true;
    style.typedNumbersArePicks = true;
    style.rightButton = LoopStyle::RightButton::kCommitsInPlace;
    return EntityTrackHandle(wnd, point, grip, style);
}

bool CZorvPolylineTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    bool recorded = true;
    if (m_transOption != ZorvDb::kTransNone) FillTransformRecord(record);
    else recorded = FillGripRecord(grip, record);
    // A grip that matches neither a vertex nor an arc is passed on without an undo record.
    return CommitWorkCopy(recorded ? &record : nullptr);
}

// Returns the corners counter-clockwise. In mode 1 s and e are the ends of one side, in mode 2 s
// is the centre and e a corner, in mode 3 s is the centre and e the middle of a side. Arguments
// out of range or coinciding points give an empty list.
std::vector<CZorvGePoint2d> CZorvPolylineTracker::RegularPolygon(int mode, int n, const CZorvGePoint2d& s,
                                                                 const CZorvGePoint2d& e)
{
    std::vector<CZorvGePoint2d> out;
    if (n < 3 || n > kMaxPolygonSides || mode < 1 || mode > 3) return out;
    const double d = s.distanceTo(e);
    if (!(d > 1e-12) || !std::isfinite(d)) return out;
    const double theta = 2.0 * M_PI / n;
    CZorvGePoint2d m = s;
    double r = 0.0, a0 = 0.0;
    if (mode == 1) {
        // Radius of the circle through the corners, from the side length: for a square with side 2
        // it is 1 / sin(45 degrees), about 1.414.
        r = std::fabs((d / 2.0) / std::sin(theta / 2.0));
        CZorvGeVector2d u = (e - s).normal(kVertexTol);
        // Half of what is left of 180 degrees after the central angle is the angle between the
        // side and the radius. For a square from (0, 0) to (2, 0) this is 45 degrees and puts the
        // centre at (1, 1); corner 0 is then s and corner 1 is e.
        u.rotateBy((M_PI - theta) / 2.0);
        m = s + u * r;
        a0 = std::atan2(s.y - m.y, s.x - m.x);
    } else if (mode == 2) {
        r = d;
        a0 = std::atan2(e.y - s.y, e.x - s.x);
    } else {
        // Here d is the distance from the centre to a side, so the corners lie further out: about
        // 1.414 for a square with d = 1. The half step added to the angle puts e between two
        // corners.
        r = std::fabs(d / std::cos(theta / 2.0));
        a0 = std::atan2(e.y - s.y, e.x - s.x) + theta / 2.0;
    }
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.emplace_back(m.x + r * std::cos(a0 + i * theta), m.y + r * std::sin(a0 + i * theta));
    return out;
}

// The centre of an arc that leaves s in a given direction lies both on the normal at s and on the
// perpendicular bisector of s and e, so it is found as their intersection. The direction comes
// from m_prevEntity, or is +x without a usable one.
void CZorvPolylineTracker::TangentArc(CZorvDbArc* arc, const CZorvGePoint2d& s, const CZorvGePoint2d& e) const
{
    if (!(s.distanceTo(e) > 1e-9)) return;
    // N holds the centre; T gives the direction of travel at the start.
    CZorvGeLine2d n(s, s + CZorvGeVector2d(0.0, 1.0));
    CZorvGeLine2d t(s - CZorvGeVector2d(1.0, 0.0), s);
    if (auto* prevArc = dynamic_cast<CZorvDbArc*>(m_prevEntity)) {
        const CZorvGePoint2d o = prevArc->Center();
        const double r = prevArc->Radius();
        n = CZorvGeLine2d(o, s);
        const double a = std::atan2(o.y - s.y, o.x - s.x);
        // The direction of travel is at a right angle to the radius. Leaving from the previous
        // arc's end continues counter-clockwise, from its start clockwise: with centre (0, 0) and
        // s at (1, 0), the end case heads straight up.
        const double turn = s.distanceTo(prevArc->EndPoint()) <= kVertexTol ? a - M_PI / 2.0 : a + M_PI / 2.0;
        t = CZorvGeLine2d(s, s + CZorvGeVector2d(r * std::cos(turn), r * std::sin(turn)));
    } else if (auto* prevLine = dynamic_cast<CZorvDbLine*>(m_prevEntity)) {
        t = CZorvGeLine2d(prevLine->StartPoint(), prevLine->EndPoint());
        // The normal is raised at the line's end point, so the new arc is expected to start there.
        t.getPerpLine(prevLine->EndPoint(), n);
    }
    // Any other previous entity gives no direction: the arc starts as without one.
    const CZorvGeLine2d b = ZorvGeConstruction::perpendicularBisector(s, e);
    CZorvGePoint2d c;
    // The two lines are parallel when e lies straight ahead or behind, as with direction +x, s (0,
    // 0) and e (10, 0). No circle fits then, and an almost straight arc takes its place.
    if (!n.intersectWith(b, c, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON) || !std::isfinite(c.x) ||
        !std::isfinite(c.y)) {
        arc->set(s, e, 0.001);
        return;
    }
    const auto positive = [](double a) { return a < 0.0 ? a + 2.0 * M_PI : a; };
    const CZorvGePoint2d ts = t.startPoint(), te = t.endPoint();
    const double tangentAngle = positive(std::atan2(te.y - ts.y, te.x - ts.x));
    const double chordAngle = positive(std::atan2(e.y - s.y, e.x - s.x));
    // The chord's angle is measured counter-clockwise from the tangent and brought into 0 to 2 pi;
    // below pi, e lies to the left of the direction of travel.
    double d = chordAngle - tangentAngle;
    if (d < 0.0) d += 2.0 * M_PI;
    const double toS = std::atan2(s.y - c.y, s.x - c.x);
    const double toE = std::atan2(e.y - c.y, e.x - c.x);
    // To the left the arc runs counter-clockwise from s to e; to the right the angles are swapped,
    // because it is stored counter-clockwise from e to s. Heading +x from (0, 0) to (5, 5), the
    // centre is (0, 5) and the arc goes from -90 to 0 degrees.
    if (d < M_PI) arc->set(c, c.distanceTo(s), toS, toE);
    else arc->set(c, c.distanceTo(s), toE, toS);
}

void CZorvPolylineTracker::CheckCreateOption(CZorvDbEntity* work, CPoint& cursor)
{
    const CZorvGePoint2d s = T::World(m_start), e = T::World(cursor);
    if (auto* line = dynamic_cast<CZorvDbLine*>(work)) {
        line->setEndPoint(e);
        return;
    }
    if (auto* arc = dynamic_cast<CZorvDbArc*>(work)) {
        switch (m_option) {
        case 100: {
            if (!(s.distanceTo(e) > 1e-9)) break;
            // Collinear points bound no circle: the segment becomes nearly straight.
            CZorvGePoint2d c;
            // The circle through three points has its centre where the bisectors of two of the
            // chords meet.
            const CZorvGeLine2d b1 = ZorvGeConstruction::perpendicularBisector(s, m_ArcPoint);
            const CZorvGeLine2d b2 = ZorvGeConstruction::perpendicularBisector(m_ArcPoint, e);
            if (b1.intersectWith(b2, c, CZorvGeEntity2d::kBothUnbounded, FLT_EPSILON)) arc->set(s, m_ArcPoint, e);
            else arc->set(s, e, 0.001);
            break;
        }
        case 200:
        case 300:
            // The end angle is the direction from m_start to the cursor, so m_start serves as the
            // centre here. A cursor on it gives no direction and changes nothing.
            if (s.distanceTo(e) > 1e-9) arc->setEndAngle(std::atan2(e.y - s.y, e.x - s.x));
            break;
        case 400: TangentArc(arc, s, e); break;
        default: break;
        }
        return;
    }
    if (auto* pl = dynamic_cast<CZorvDbPolyline*>(work)) {
        // For polygons the option packs two numbers, the mode times 10000 plus the number of
        // sides: 20006 means mode 2 with 6 sides.
        if (m_option <= 10000) return;
        const int n = static_cast<int>(m_option % 10000);
        const int mode = static_cast<int>(m_option / 10000);
        const std::vector<CZorvGePoint2d> points = RegularPolygon(mode, n, s, e);
        // When no polygon can be built, for example with the cursor still on the start point, the
        // copy keeps its previous vertices.
        if (!points.empty()) pl->SetVertexes(&points, nullptr);
    }
}
