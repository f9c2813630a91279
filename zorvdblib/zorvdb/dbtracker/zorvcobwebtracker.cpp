/*
 * Drags, turns and resizes a cobweb entity by its grips or transforms it as a whole, and records
 * each change for undo. The number of grips depends on the entity, so LastGrip finds the rotation
 * grip at run time, and UpdateEntity and ControlEnd both rely on it to read a grip number the same
 * way. Unlike a plain call to shared transforms, the move, rotate, mirror and scale steps here act
 * on the entity directly, using the start and current points.
 */
#include "zorvdb/dbtracker/zorvcobwebtracker.h"

#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>

namespace T = ZorvTrackerTransforms;

CZorvDbCobwebTracker::CZorvDbCobwebTracker(CWnd* wnd) : CZorvDbLoopTracker(wnd) { m_type = kCobweb; }

CZorvDbCobwebTracker::CZorvDbCobwebTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbLoopTracker(wnd, db, create)
{
    m_type = kCobweb;
}

CZorvDbCobwebTracker::CZorvDbCobwebTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                           bool create)
    : CZorvDbLoopTracker(wnd, entity, option, create)
{
    m_type = kCobweb;
}

int CZorvDbCobwebTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    return EntityTrackHandle(wnd, point, grip, CurveStyle(false));
}

CPoint CZorvDbCobwebTracker::GripDragStart(int, CPoint pressed) { return FirstGripStart(pressed); }

CZorvDbEntity* CZorvDbCobwebTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* c = dynamic_cast<CZorvDbCobweb*>(entity);
    return c ? new CZorvDbCobweb(*c) : nullptr;
}

// Index of the last grip, which turns the cobweb: nine grips give 8. It is -1 when there is no
// entity or no grip list, or the list is empty; callers have already ruled out negative grips, so
// -1 matches none of them.
int CZorvDbCobwebTracker::LastGrip() const
{
    std::vector<CZorvGePoint2d>* grips = nullptr;
    if (!m_entity || !m_entity->getGripPointVec(grips) || !grips) return -1;
    return static_cast<int>(grips->size()) - 1;
}

// The first and last grips must be tested before the odd and even rule, because the last index is
// itself odd or even and would otherwise change a radius.
void CZorvDbCobwebTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* c = dynamic_cast<CZorvDbCobweb*>(work);
    if (!c || grip < 0) return;
    if (grip == 0) {
        MoveEntity(work);
    } else if (grip == LastGrip()) {
        // The rotation is set to the direction from the start point to the cursor, not added to
        // the old one.
        c->SetRotation(std::atan2(static_cast<double>(m_current.y - m_start.y),
                                  static_cast<double>(m_current.x - m_start.x)));
    } else {
        const double r = c->Center().distanceTo(T::World(m_current));
        // Odd grips set the inner radius and even ones the outer: grip 3 changes the inner, grip 4
        // the outer.
        if (grip % 2 == 1) c->SetInnerRadius(r);
        else c->SetOuterRadius(r);
    }
}

void CZorvDbCobwebTracker::MoveEntity(CZorvDbEntity* work)
{
    if (auto* c = dynamic_cast<CZorvDbCobweb*>(work))
        c->translateBy(CZorvGeVector2d((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale));
}

// Turns by the direction of the cursor as seen from the start point, which is also the pivot; a
// cursor straight along +y turns by pi/2.
void CZorvDbCobwebTracker::RotateEntity(CZorvDbEntity* work)
{
    if (auto* c = dynamic_cast<CZorvDbCobweb*>(work))
        c->rotateBy(std::atan2(static_cast<double>(m_current.y - m_start.y), static_cast<double>(m_current.x - m_start.x)),
                    T::World(m_start));
}

void CZorvDbCobwebTracker::MirrorEntity(CZorvDbEntity* work)
{
    auto* c = dynamic_cast<CZorvDbCobweb*>(work);
    // A mirror line of one point has no direction.
    if (c && m_current != m_start) c->mirror(CZorvGeLine2d(T::World(m_start), T::World(m_current)));
}

void CZorvDbCobwebTracker::ScaleEntity(CZorvDbEntity* work)
{
    auto* c = dynamic_cast<CZorvDbCobweb*>(work);
    const double f = T::ScaleFactor(m_start, m_current, ScaleReference());
    // A factor of zero or less would collapse or flip the shape, so the work copy is then left
    // unscaled.
    if (c && f > 0.0) c->scaleBy(f, T::World(m_start));
}

bool CZorvDbCobwebTracker::ControlEnd(int grip)
{
    tagUndoEditEntity record;
    auto* c = dynamic_cast<CZorvDbCobweb*>(m_entity);
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (c && grip >= 0) {
        record.nIndex = grip;
        if (grip == 0) {
            record.nEditKind = ZorvDbUndo::kMove;
            record.xyValue = ZorvXY((m_current.x - m_start.x) / _dDispScale, (m_current.y - m_start.y) / _dDispScale);
        } else if (grip == LastGrip()) {
            // UpdateEntity sets an absolute rotation, but the record needs the turn, so the old
            // rotation is subtracted: from 0.5 to 2 radians gives 1.5, stored below as a unit
            // vector.
            const double turned = std::atan2(static_cast<double>(m_current.y - m_start.y),
                                             static_cast<double>(m_current.x - m_start.x)) -
                                  c->Rotation();
            CZorvGeVector2d u;
            u.setAngle(turned, 1.0);
            record.nEditKind = ZorvDbUndo::kRotate;
            record.ptBase = T::World(m_start);
            record.xyValue = ZorvXY(u.x, u.y);
        } else {
            record.nEditKind = ZorvDbUndo::kRadius;
            // Only the radius being changed is stored, the inner one in x or the outer one in y,
            // with 0 in the other place.
            record.xyValue = grip % 2 == 1 ? ZorvXY(c->InnerRadius(), 0.0) : ZorvXY(0.0, c->OuterRadius());
        }
    }
    return CommitWorkCopy(&record);
}

CZorvDbEntityTracker* CZorvDbCobwebTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                                 bool create)
{
    return new CZorvDbCobwebTracker(wnd, entity, option, create);
}
