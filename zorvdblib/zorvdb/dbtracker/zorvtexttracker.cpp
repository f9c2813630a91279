/*
 * Edits a text by dragging a work copy, while the entity itself keeps its old values to compare
 * with. TrackHandle fixes the start point and runs the inherited loop. During the drag the work
 * copy is changed either by UpdateEntity, for one grip, or by the four transform methods, which
 * work from m_start to m_current. At the end ControlEnd reads what undo needs from the entity and
 * the work copy, and only then commits.
 */
#include "zorvdb/dbtracker/zorvtexttracker.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbtracker/zorvowntransforms.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

namespace O = ZorvOwnTransforms;

namespace {
using ZorvGe::kHalfPi;
}

CZorvTextTracker::CZorvTextTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd) { m_type = kText; }

CZorvTextTracker::CZorvTextTracker(CWnd* wnd, CZorvDbDatabase* db, bool create) : CZorvDbEntityTracker(wnd, db, create)
{
    m_type = kText;
}

CZorvTextTracker::CZorvTextTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    m_type = kText;
}

CZorvTextTracker::~CZorvTextTracker() = default;

int CZorvTextTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    // With neither a grip nor a transform there is nothing to drag, so the state is left
    // untouched.
    if (grip < 0 && m_transOption == ZorvDb::kTransNone) return 0;
    // The transforms start at the text position (a grip drag measures from the text itself, see
    // UpdateEntity).
    auto* text = dynamic_cast<CZorvDbText*>(m_entity);
    if (grip < 0 && text) SetStartPoint(text->position(), false);
    // The loop runs with m_create cleared, so a tracker built with create set still edits the
    // existing text; the flag is put back afterwards.
    const bool wasCreate = m_create;
    m_create = false;
    // After the arrow keys a bare Enter takes the current point, wherever the mouse went since.
    LoopStyle style;
    style.mouseForgetsArrowKeys = false;
    const int r = EntityTrackHandle(wnd, point, grip, style);
    m_create = wasCreate;
    return r;
}

void CZorvTextTracker::EraseWorkImage()
{
    // A TrueType text is not drawn in XOR: its image is painted over with the background.
    auto* text = dynamic_cast<CZorvDbText*>(m_work);
    if (text && text->isTTF()) {
        if (m_dc) text->UnDrawTTF(m_dc);
        return;
    }
    CZorvDbEntityTracker::EraseWorkImage();
}

CZorvDbEntity* CZorvTextTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* text = dynamic_cast<CZorvDbText*>(entity);
    return text ? new CZorvDbText(*text) : nullptr;
}

void CZorvTextTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* text = dynamic_cast<CZorvDbText*>(work);
    if (!text) return;
    // Cases 1 and 2 measure from the stored grips, so these must match the text before the switch.
    text->setGripPoints();
    const CZorvGePoint2d p = ZorvTrackerTransforms::World(m_current);
    switch (grip) {
    case 0:
        // The position lands on the cursor.
        text->translateBy(p - text->position());
        break;
    case 1: {
        const CZorvGePoint2d g0 = text->getGripPoint(0);
        const double base = g0.distanceTo(text->getGripPoint(1));
        // The factor grows by the ratio of the cursor's distance to the present box width: factor
        // 1.0, a width of 40 and a cursor 60 away give 1.5. A box without width is left alone, as
        // it would divide by zero.
        if (base > 0.0) text->setWidthFactor(text->widthFactor() * g0.distanceTo(p) / base);
        break;
    }
    case 2: {
        const CZorvGePoint2d s = text->getGripPoint(1);
        // The slant is what the direction from grip 1 to the cursor lacks from upright. In
        // unrotated text a cursor straight above gives 0, one at 60 degrees gives 30. Equal points
        // have no direction and change nothing.
        if (s != p) text->setOblique(text->rotation() + kHalfPi - s.angleTo(p));
        break;
    }
    case 3:
        text->setHeight(text->position().distanceTo(p));
        break;
    default: break;
    }
    text->setGripPoints();
}

void CZorvTextTracker::MoveEntity(CZorvDbEntity* work) { O::Move(work, m_start, m_current); }
void CZorvTextTracker::RotateEntity(CZorvDbEntity* work) { O::Rotate(work, m_start, m_current); }
void CZorvTextTracker::MirrorEntity(CZorvDbEntity* work) { O::Mirror(work, m_start, m_current); }
void CZorvTextTracker::ScaleEntity(CZorvDbEntity* work) { O::Scale(work, m_start, m_current, ScaleReference()); }

bool CZorvTextTracker::ControlEnd(int grip)
{
    auto* text = dynamic_cast<CZorvDbText*>(m_entity);
    auto* work = dynamic_cast<CZorvDbText*>(m_work);
    tagUndoEditEntity record;
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (text && work && grip >= 0 && grip <= 3) {
        // The index and the coordinate used below are the ones CZorvUndoHandler::UndoText reads,
        // so both places must change together.
        record.nIndex = grip;
        if (grip == 0) {
            record.nEditKind = ZorvDbUndo::kMove;
            const CZorvGeVector2d d = work->position() - text->position();
            record.xyValue = ZorvXY(d.x, d.y);
        } else {
            record.nEditKind = ZorvDbUndo::kScale;
            if (grip == 1) {
                record.xyValue = ZorvXY(text->widthFactor(), 0.0);
            } else if (grip == 2) {
                CZorvGeVector2d v;
                // The old slant is kept as a unit vector, so a slant of 0 is stored as (1, 0).
                v.setAngle(text->oblique(), 1.0);
                record.xyValue = ZorvXY(v.x, v.y);
            } else {
                record.xyValue = ZorvXY(0.0, text->height());
            }
        }
    }
    // A kind still 0 means that no record was filled, and the commit then gets none.
    const bool done = CommitWorkCopy(record.nEditKind != 0 ? &record : nullptr);
    if (text) {
        text->setGripPoints();
        if (text->isTTF() && m_window && m_window->m_hWnd) m_window->InvalidateRect(nullptr, TRUE);
    }
    return done;
}

CZorvDbEntityTracker* CZorvTextTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                             bool create)
{
    return new CZorvTextTracker(wnd, entity, option, create);
}
