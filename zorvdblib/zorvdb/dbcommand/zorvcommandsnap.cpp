// Object snap, grid snap and blips: the cursor pulled onto a grid point, a grip, an
// intersection, a centre or the nearest point of a curve, marked with a blip drawn in XOR.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbcircarcbase.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <cmath>
#include <map>

namespace {

// The point display mode of the blip, set by the snap that drew it.
int g_blipMode = 0;

// These become the point style of the mark in DrawBlip. None may be 0, which there means to draw
// again in the mode used last.
constexpr int kBlipGrid = 8;
constexpr int kBlipGrip = 6;
constexpr int kBlipIntersection = 3;
constexpr int kBlipCentre = 1;
constexpr int kBlipNearest = 7;

std::map<int, CZorvCommandHandler::CentreOf>& Centres()
{
    // Built at the first call, so a class may register its centre function during static
    // initialisation, whatever order the source files are initialised in.
    static std::map<int, CZorvCommandHandler::CentreOf> centres;
    return centres;
}

CZorvDbEntity* EntityOf(const CZorvDbObjectId& id) { return dynamic_cast<CZorvDbEntity*>(id.getPObject()); }

bool FindCentre(CZorvDbEntity* e, CZorvGePoint2d& centre)
{
    const int type = e->classType();
    if (type == ZorvDb::kArc || type == ZorvDb::kCircle) {
        if (auto* round = dynamic_cast<CZorvDbCircArcBase*>(e)) {
            centre = round->Center();
            return true;
        }
        return false;
    }
    if (type != ZorvDb::kEllipse && type != ZorvDb::kEllipseArc && type != ZorvDb::kCobweb) return false;
    auto it = Centres().find(type);
    // A type that was not registered, or was registered with null, simply has no centre.
    return it != Centres().end() && it->second && it->second(e, centre);
}

// The first grip of `e` in the square of half side `half` (world units) around `cursor`. Our
// mend of the grip box: whole world units, as the entity's grip test takes them, make the box
// vanish or miss at any zoom finer than ten pixels to the unit.
bool GripNear(CZorvDbEntity* e, const CZorvGePoint2d& cursor, double half, CZorvGePoint2d& grip)
{
    std::vector<CZorvGePoint2d>* grips = nullptr;
    // The vector pointer starts as null and is tested as well as the result, so an entity without
    // grips counts as a miss.
    if (!e->IsDbEntity() || !e->getGripPointVec(grips) || !grips) return false;
    for (const CZorvGePoint2d& g : *grips)
        if (std::fabs(g.x - cursor.x) <= half && std::fabs(g.y - cursor.y) <= half) {
            grip = g;
            return true;
        }
    return false;
}

} // namespace

// One function per class type: a second registration for the same type replaces the first.
void CZorvCommandHandler::RegisterCentre(int classType, CentreOf centreOf) { Centres()[classType] = centreOf; }

int CZorvCommandHandler::blipMode() { return g_blipMode; }

// Switches a snap on for the running point input and reports whether the letter was one of the
// three. Only capitals match, so callers convert first. Typing a letter again leaves its snap on.
bool CZorvCommandHandler::CheckSnapChar(wchar_t c)
{
    if (!m_database) return false;
    auto& s = m_database->settings();
    switch (c) {
    case L'I': s.snapIntersection = 1; return true;
    case L'C': s.snapCentre = 1; return true;
    case L'N': s.snapNearest = 1; return true;
    default: return false;
    }
}

// Tries the snaps in turn and gives the winner in `result`, marked by a blip. `blip` must be the
// same variable from call to call, as it holds the place of the mark to erase. When nothing is
// found, `result` and `blip` are left unchanged.
bool CZorvCommandHandler::CheckSnapPoint(CZorvGePoint2d& blip, CZorvGePoint2d& cursor, CZorvGePoint2d& result)
{
    if (!m_database) return false;
    CDC* dc = m_database->viewDC();
    CZorvDbDisplayTableRecord* d = m_database->displayTable()->getCurrentRecord();
    // The old mark is erased ahead of the tests below, so a cursor that has left the snap point
    // does not leave its mark behind.
    if (m_blipPending) {
        DrawBlip(blip, dc, 0);
        m_blipPending = false;
    }
    if (!d) return false;
    const auto& s = m_database->settings();
    // The reach in world units grows with the scale, so it stays the same on the screen: at scaleX
    // equal to _dDispScale it is 10 units each way, and the grip box further down takes half of
    // that.
    const double tol = 10.0 * d->scaleX() / _dDispScale;
    const CZorvGePoint2d lower(cursor.x - tol, cursor.y - tol);
    const CZorvGePoint2d upper(cursor.x + tol, cursor.y + tol);
    bool found = false;
    int mode = 0;

    if (s.gridShown && s.gridPointSnap) {
        // gridFactor is the number of extra points inside a grid cell: spacing 10 and factor 4
        // give a step of 2, factor 0 gives the full 10. A step of zero or infinity is passed over.
        const double step = s.gridSpacing / (s.gridFactor + 1.0);
        if (step > 0.0 && std::isfinite(step)) {
            const CZorvGePoint2d grid(RoundToGrid(cursor.x, step), RoundToGrid(cursor.y, step));
            if (CZorvDbRect(lower, upper).isPtInRect(grid)) {
                result = grid;
                found = true;
                mode = kBlipGrid;
            }
        }
    }
    // Not tied to `found`, unlike the snaps below: a grip replaces a grid point found above, and
    // either of them rules out the intersection, centre and nearest point.
    if (s.snapToEntity) {
        CZorvDbObjectId id;
        CZorvGePoint2d at = cursor;
        if (d->selectEntity(at, id)) {
            if (CZorvDbEntity* e = EntityOf(id)) {
                CZorvGePoint2d grip;
                if (GripNear(e, cursor, 5.0 * d->scaleX() / _dDispScale, grip)) {
                    result = grip;
                    found = true;
                    mode = kBlipGrip;
                }
            }
        }
    }
    if (!found && s.snapIntersection) {
        ZorvDbIdSet ids;
        CZorvGePoint2d lo = lower;
        CZorvGePoint2d hi = upper;
        d->selectEntityByCross(lo, hi, ids, false);
        CZorvDbEntity* a = nullptr;
        CZorvDbEntity* b = nullptr;
        auto it = ids.begin();
        if (ids.size() == 1) {
            a = EntityOf(*it);
            const int t = a ? a->classType() : 0;
            // A single polyline, spline or spiral can cross itself, so it is intersected with
            // itself; other single entities give no pair.
            if (t == ZorvDb::kPolyline || t == ZorvDb::kSpline || t == ZorvDb::kSpiral) b = a;
        } else if (ids.size() >= 2) {
            // With more than two entities in the box the first two of the set are tried and the
            // rest passed over.
            a = EntityOf(*it++);
            b = EntityOf(*it);
        }
        if (a && b) {
            int count = 0;
            std::vector<CZorvGePoint2d> points;
            if (a->intersectWith(*b, count, points, CZorvGeEntity2d::Intersect(0), 0.001) && !points.empty()) {
                CZorvGePoint2d best = points[0];
                // Takes the crossing nearest to the cursor among the number reported: for a cursor
                // at 0,0 and crossings at 5,0 and 1,0 the second wins.
                for (std::size_t i = 1; i < points.size() && static_cast<int>(i) < std::max(count, 1); ++i)
                    if (points[i].distanceTo(cursor) < best.distanceTo(cursor)) best = points[i];
                result = best;
                found = true;
                mode = kBlipIntersection;
            }
        }
    }
    if (!found && s.snapCentre) {
        CZorvDbObjectId id;
        CZorvGePoint2d at = cursor;
        CZorvGePoint2d centre;
        // The cursor has to touch the entity, not its centre: picking a circle on its rim jumps to
        // the centre, however far away that is.
        if (d->selectEntity(at, id))
            if (CZorvDbEntity* e = EntityOf(id); e && FindCentre(e, centre)) {
                result = centre;
                found = true;
                mode = kBlipCentre;
            }
    }
    if (!found && s.snapNearest) {
        CZorvDbObjectId id;
        CZorvGePoint2d at = cursor;
        if (d->selectEntity(at, id))
            if (auto* curve = dynamic_cast<CZorvDbCurve*>(EntityOf(id)); curve && curve->IsCurveEntity()) {
                CZorvGeVector2d v;
                CZorvGePoint2d c = cursor;
                // The kernel's vector runs from the foot on the curve to the point: the foot is
                // the nearest point.
                if (curve->PerpVecFromPoint(c, v, 0.001)) {
                    // For a cursor at 5,3 over a curve along y = 0 the vector is 0,3, which gives
                    // 5,0.
                    result = CZorvGePoint2d(cursor.x - v.x, cursor.y - v.y);
                    found = true;
                    mode = kBlipNearest;
                }
            }
    }
    // Only the snap that won is marked: one blip at a time.
    if (found) {
        DrawBlip(result, dc, mode);
        m_blipPending = true;
        // The exact place is kept, because drawing in XOR erases the mark only when it is repeated
        // at the same point.
        blip = result;
    }
    return found;
}

// Called at the end of a point loop with the point of the last mark; does nothing when no mark is
// showing, as drawing it then would put one on the screen.
void CZorvCommandHandler::CheckBlipDraw(CZorvGePoint2d& point)
{
    if (!m_blipPending) return;
    DrawBlip(point, m_database ? m_database->viewDC() : nullptr, 0);
    m_blipPending = false;
}

void CZorvCommandHandler::DrawBlip(CZorvGePoint2d& point, CDC* dc, int mode)
{
    // Mode 0 keeps the last mode, so the erasing pass draws the same figure as the marking pass.
    // The mode is shared by all handlers.
    if (mode != 0) g_blipMode = mode;
    if (!dc || !m_database) return;
    CZorvDbPoint mark(m_database);
    mark.SetPosition(point);
    mark.setColor(4);
    auto& s = m_database->settings();
    // The mark is drawn through the point style and size of the database, which are borrowed for
    // this one Draw and put back, so that the drawing's own points keep their look. No return may
    // come in between.
    const std::uint8_t oldStyle = s.pointStyle;
    const std::uint8_t oldSize = s.pointSize;
    s.pointStyle = static_cast<std::uint8_t>(g_blipMode);
    s.pointSize = 10;
    mark.Draw(dc);
    s.pointStyle = oldStyle;
    s.pointSize = oldSize;
}
