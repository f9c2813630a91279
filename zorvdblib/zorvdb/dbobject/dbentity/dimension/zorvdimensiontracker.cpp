/*
 * Edits dimensions by dragging their grips or by transforming them as a whole. UpdateEntity
 * applies the cursor position to a work copy, and ControlEnd compares that copy with the untouched
 * original to build the undo record before it commits. Most functions branch on dimType and then
 * cast without a check, so a dimension's type value must match its class. The grip numbers form
 * one contract between GripPoint, UpdateEntity and ControlEnd; a new grip has to be entered in all
 * that concern it.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdimensiontracker.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdiametricdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbverticaldimension.h"
#include "zorvdb/dbtracker/zorvowntransforms.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfilestructs.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cwchar>

namespace O = ZorvOwnTransforms;
using D = CZorvDbDimension;

namespace {

double ArrowSize(CZorvDbEntity* e)
{
    // Without an entity or a database the arrow size of a default-built style is used, so the
    // caller always gets a number to compare with.
    CZorvDbDatabase* db = e ? e->database() : nullptr;
    return db ? db->dimensionStyle().arrowSize : ZorvDbDimensionStyle_tag().arrowSize;
}

// The defining point grip `grip` of a dimension moves (null for grips that are no point).
bool GripPoint(CZorvDbDimension* d, int grip, CZorvGePoint2d& out)
{
    switch (d->dimType()) {
    case D::kLeader: {
        auto* l = static_cast<CZorvDbLeaderDimension*>(d);
        if (grip == 1) out = l->leadEndPoint();
        else if (grip == 2) out = l->defPoint();
        else return false;
        return true;
    }
    case D::kAligned:
    case D::kHorizontal:
    case D::kVertical: {
        auto* a = static_cast<CZorvDbAlignedDimension*>(d);
        if (grip == 1) out = a->dimLinePoint();
        else if (grip == 2) out = a->startPoint();
        else if (grip == 3) out = a->endPoint();
        else return false;
        return true;
    }
    case D::kRadial:
    case D::kDiametric:
        // Grip 2, the leader end, is refused here because ControlEnd records it as a length and
        // not as a displaced point.
        if (grip != 1) return false;
        out = static_cast<CZorvDbChordDimension*>(d)->chordPoint();
        return true;
    case D::k3PointAngular: {
        auto* a = static_cast<CZorvDb3PointAngularDimension*>(d);
        if (grip == 1) out = a->arcPoint();
        else if (grip == 2) out = a->startPoint();
        else if (grip == 3) out = a->endPoint();
        else if (grip == 4) out = a->centerPoint();
        else return false;
        return true;
    }
    case D::k2LineAngular:
        if (grip != 1) return false;
        out = static_cast<CZorvDb2LineAngularDimension*>(d)->arcPoint();
        return true;
    default: return false;
    }
}

} // namespace

CZorvDimensionTracker::CZorvDimensionTracker(CWnd* wnd) : CZorvDbEntityTracker(wnd) { m_type = kDimension; }

CZorvDimensionTracker::CZorvDimensionTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
    : CZorvDbEntityTracker(wnd, db, create)
{
    m_type = kDimension;
}

CZorvDimensionTracker::CZorvDimensionTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                             bool create)
    : CZorvDbEntityTracker(wnd, entity, option, create)
{
    m_type = kDimension;
}

CZorvDimensionTracker::~CZorvDimensionTracker() = default;

int CZorvDimensionTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    // No creation here: the dimension command builds its dimensions itself.
    const bool wasCreate = m_create;
    // The flag is off only while the drag runs and is put back afterwards, so the tracker keeps
    // the mode it was built with.
    m_create = false;
    const int r = EntityTrackHandle(wnd, point, grip);
    m_create = wasCreate;
    // The tracker's own window has precedence over the one passed in; a window without a handle
    // cannot be repainted and is passed over.
    CWnd* view = m_window ? m_window : wnd;
    if (view && view->m_hWnd) view->InvalidateRect(nullptr, TRUE);
    return r;
}

CZorvDbEntity* CZorvDimensionTracker::CopyEntity(CZorvDbEntity* entity)
{
    // Entities that are no dimension, and dimension types not listed below, give null. Otherwise
    // the copy is a new object of the exact class, since copying through the base type would lose
    // the fields of the kind.
    auto* d = dynamic_cast<CZorvDbDimension*>(entity);
    if (!d) return nullptr;
    switch (d->dimType()) {
    case D::kLeader: return new CZorvDbLeaderDimension(*static_cast<CZorvDbLeaderDimension*>(d));
    case D::kAligned: return new CZorvDbAlignedDimension(*static_cast<CZorvDbAlignedDimension*>(d));
    case D::kHorizontal: return new CZorvDbHorizontalDimension(*static_cast<CZorvDbHorizontalDimension*>(d));
    case D::kVertical: return new CZorvDbVerticalDimension(*static_cast<CZorvDbVerticalDimension*>(d));
    case D::kRadial: return new CZorvDbRadialDimension(*static_cast<CZorvDbRadialDimension*>(d));
    case D::kDiametric: return new CZorvDbDiametricDimension(*static_cast<CZorvDbDiametricDimension*>(d));
    case D::k3PointAngular:
        return new CZorvDb3PointAngularDimension(*static_cast<CZorvDb3PointAngularDimension*>(d));
    case D::k2LineAngular: return new CZorvDb2LineAngularDimension(*static_cast<CZorvDb2LineAngularDimension*>(d));
    default: return nullptr;
    }
}

void CZorvDimensionTracker::UpdateEntity(CZorvDbEntity* work, int grip)
{
    auto* d = dynamic_cast<CZorvDbDimension*>(work);
    if (!d || grip < 0) return;
    const CZorvGePoint2d p = ZorvTrackerTransforms::World(m_current);
    // The text grip is handled before the switch because it works alike for all kinds: the offset
    // is the way from the computed text position to the cursor.
    if (grip == 0) {
        d->setTextOffsetVector(p - d->textPosition());
        return;
    }
    switch (d->dimType()) {
    case D::kLeader: {
        auto* l = static_cast<CZorvDbLeaderDimension*>(d);
        // The origin stands for "no direction point", so dragging the lead end brings back the
        // mode's default text direction.
        if (grip == 1) l->setLeadEndPoint(p, CZorvGePoint2d::kOrigin);
        else if (grip == 2) l->setDefPoint(p);
        break;
    }
    case D::kAligned:
    case D::kHorizontal:
    case D::kVertical: {
        auto* a = static_cast<CZorvDbAlignedDimension*>(d);
        if (grip == 1) a->setDimLinePoint(p);
        else if (grip == 2) a->setStartPoint(p);
        else if (grip == 3) a->setEndPoint(p);
        else if (grip == 4 && d->dimType() == D::kAligned) {
            const CZorvGeVector2d v = p - a->startPoint();
            CZorvGeLine2d line(a->startPoint(), a->endPoint());
            CZorvGePoint2d dimLine = a->dimLinePoint();
            CZorvGeVector2d w;
            // A dimension line lying on the measured line, or a cursor on the start point, has no
            // direction to take an angle from; the old oblique angle then stays.
            if (line.perpVecFromPoint(dimLine, w, 0.001) && !w.isZeroLength(1e-12) && !v.isZeroLength(1e-12))
                a->setOblique(v.angle() - w.angle());
        }
        break;
    }
    case D::kRadial:
    case D::kDiametric: {
        auto* c = static_cast<CZorvDbChordDimension*>(d);
        const CZorvGePoint2d centre = c->center();
        if (grip == 1) {
            CZorvGeVector2d dir = p - centre;
            // The chord point slides around the circle and the radius stays: with centre (0,0) and
            // chord (5,0), a cursor at (0,20) gives (0,5). A cursor within 0.001 of the centre
            // gives no usable direction and changes nothing.
            if (dir.length() > 0.001) {
                dir.normalize(0.001);
                c->setChordPoint(centre + dir * centre.distanceTo(c->chordPoint()));
                d->markForRegeneration();
            }
        } else if (grip == 2) {
            const double r = centre.distanceTo(c->chordPoint());
            const double q = centre.distanceTo(p);
            // The length follows the two ways a radius is drawn: from the centre when the leader
            // runs outside, from the chord point otherwise. With radius 5 and arrow size 1, a
            // cursor 8 from the centre gives 8; one at 2 on the chord's side gives 3.
            c->seLeaderLength(q > r + ArrowSize(d) ? q : c->chordPoint().distanceTo(p));
            double value = 0.0;
            CStringW text;
            d->formatMeasurement(value, text);
            d->setDimensionText(text);
        }
        break;
    }
    case D::k3PointAngular: {
        auto* a = static_cast<CZorvDb3PointAngularDimension*>(d);
        if (grip == 1) a->setArcPoint(p);
        else if (grip == 2) a->setStartPoint(p);
        else if (grip == 3) a->setEndPoint(p);
        else if (grip == 4) a->setCenterPoint(p);
        break;
    }
    case D::k2LineAngular:
        if (grip == 1) {
            static_cast<CZorvDb2LineAngularDimension*>(d)->setArcPoint(p);
            d->markForRegeneration();
        }
        break;
    default: break;
    }
}

void CZorvDimensionTracker::MoveEntity(CZorvDbEntity* work) { O::Move(work, m_start, m_current); }
void CZorvDimensionTracker::RotateEntity(CZorvDbEntity* work) { O::Rotate(work, m_start, m_current); }
void CZorvDimensionTracker::MirrorEntity(CZorvDbEntity* work) { O::Mirror(work, m_start, m_current); }
void CZorvDimensionTracker::ScaleEntity(CZorvDbEntity* work)
{
    O::Scale(work, m_start, m_current, ScaleReference());
}

bool CZorvDimensionTracker::ControlEnd(int grip)
{
    auto* d = dynamic_cast<CZorvDbDimension*>(m_entity);
    auto* w = dynamic_cast<CZorvDbDimension*>(m_work);
    tagUndoEditEntity record;
    // A typed text that the drag replaced with the measurement.
    bool textReplaced = false;
    CStringW oldText;
    // A whole-entity transform has its own record form; the branches below serve grip drags. All
    // values are taken before the commit, while the original still holds its old state.
    if (m_transOption != ZorvDb::kTransNone) {
        FillTransformRecord(record);
    } else if (d && w && grip >= 0) {
        const D::DimType type = d->dimType();
        CZorvGeVector2d v;
        bool known = true;
        CZorvGePoint2d from, to;
        if (grip == 0) {
            v = w->textOffset() - d->textOffset();
        } else if ((type == D::kRadial || type == D::kDiametric) && grip == 2) {
            // The old leader length itself travels in x, not a difference, so undo has to read
            // this record by dimension type and grip number.
            v = CZorvGeVector2d(static_cast<CZorvDbChordDimension*>(d)->leaderLength(), 0.0);
            oldText = d->dimensionText();
            textReplaced = oldText != CStringW(w->dimensionText());
        } else if (type == D::kAligned && grip == 4) {
            // The old oblique angle is stored as a unit vector, since the record has room for a
            // pair of coordinates: 90 degrees becomes (0,1).
            v.setAngle(static_cast<CZorvDbAlignedDimension*>(d)->oblique(), 1.0);
        } else if (GripPoint(d, grip, from) && GripPoint(w, grip, to)) {
            // Both ends come from the entities and not from the cursor. A chord point slid from
            // (5,0) to (0,5) is recorded as (-5,5), wherever the cursor was.
            v = to - from;
        } else {
            known = false;
        }
        if (known) {
            record.nEditKind = ZorvDbUndo::kMovePoint;
            record.nIndex = grip;
            record.xyValue = ZorvXY(v.x, v.y);
        }
    }
    // A grip with no known meaning has left the edit kind at 0, and the commit then gets no
    // record.
    const bool done = CommitWorkCopy(record.nEditKind != 0 ? &record : nullptr);
    if (textReplaced && d) {
        tagUndoEditEntity text;
        text.nEditKind = ZorvDbUndo::kText;
        text.nIndex = 1;
        // This joins the text record to the one before it, so it must be added after the commit
        // and with no other record between.
        text.bContinue = true;
        text.idEntity = d->objectId();
        const int n = oldText.GetLength();
        // One character more than the length holds the terminator, so an empty old text is still a
        // valid string.
        text.pszData = new wchar_t[static_cast<std::size_t>(n) + 1];
        if (n) std::wmemcpy(text.pszData, oldText.GetString(), static_cast<std::size_t>(n));
        text.pszData[n] = L'\0';
        ZorvDbAddUndo(text);
    }
    if (d) d->setGripPoints();
    return done;
}

CZorvDbEntityTracker* CZorvDimensionTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                                  bool create)
{
    return new CZorvDimensionTracker(wnd, entity, option, create);
}
