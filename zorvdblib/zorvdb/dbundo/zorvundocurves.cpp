// The restores of the ellipse, elliptical arc, spline, cubic spline, spiral and cobweb. Like
// the built-in ones, each exchanges the value kept in the record with the entity's current one.
//
// Our choices:
// - A cubic spline vertex keeps its option byte when a move is taken back, and a vertex taken
//   out by undoing an insert remembers its option byte in nIndex2, so that redoing puts it back
//   with it (a record without one, nIndex2 -1, inserts option 0).
// - The spiral's and the cobweb's radius records name the radius by their grip index (nIndex)
//   when they have one, so that a radius of 0 can be taken back; records without it are read
//   by which coordinate is not 0.
#include "zorvdb/dbundo/zorvundohandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvge/gemath/zorvgevector2d.h"

namespace {

using H = CZorvUndoHandler;

// The global object below runs this constructor during static initialization, which registers the
// restores without a call from elsewhere.
struct UndoCurvesRegistration {
    UndoCurvesRegistration()
    {
        H::RegisterClass(ZorvDb::kEllipse, ZorvDb::kEllipse, H::kCurveKinds, [](H& h, bool r) { return h.UndoEllipse(r); });
        H::RegisterClass(ZorvDb::kEllipseArc, ZorvDb::kEllipseArc, H::kCurveKinds,
                         [](H& h, bool r) { return h.UndoEllipseArc(r); });
        H::RegisterClass(ZorvDb::kSpline, ZorvDb::kSpline, H::kCurveKinds, [](H& h, bool r) { return h.UndoSpline(r); });
        H::RegisterClass(ZorvDb::kCSpline, ZorvDb::kCSpline, H::kCurveKinds,
                         [](H& h, bool r) { return h.UndoCSpline(r); });
        H::RegisterClass(ZorvDb::kSpiral, ZorvDb::kSpiral, H::kCurveKinds, [](H& h, bool r) { return h.UndoSpiral(r); });
        // The cobweb is registered with the shape kinds because UndoCobweb handles move, mirror,
        // rotate and scale itself; the five curves above have no case for these.
        H::RegisterClass(ZorvDb::kCobweb, ZorvDb::kCobweb, H::kShapeKinds, [](H& h, bool r) { return h.UndoCobweb(r); });
    }
} g_undoCurvesRegistration;

// Exchanges both radii of an ellipse or elliptical arc with the record's (major, minor).
void ExchangeRadii(CZorvDbEllipseBase* e, tagUndoEditEntity& r)
{
    // Both radii are read before either is set, so the record gets the pair as it stood. An
    // ellipse of 10 by 4 with a record of (8, 4) becomes 8 by 4, and the record then holds (10, 4)
    // for the way back.
    const double major = e->MajorRadius();
    const double minor = e->MinorRadius();
    e->SetMajorRadius(r.xyValue.x);
    e->SetMinorRadius(r.xyValue.y);
    r.xyValue = ZorvXY(major, minor);
}

// Which radius a kind-14 record names: 0 the inner (minimum), 1 the outer (maximum), -1 none.
int RadiusOf(const tagUndoEditEntity& r, int innerGrip, int outerGrip, bool byParity)
{
    // By parity, odd grips name the inner radius and even ones the outer: 5 gives 0, 6 gives 1.
    // Index 0 and negative ones fall through to the coordinates, and the two grip arguments play
    // no part.
    if (byParity && r.nIndex > 0) return r.nIndex % 2 == 1 ? 0 : 1;
    if (!byParity && r.nIndex == innerGrip) return 0;
    if (!byParity && r.nIndex == outerGrip) return 1;
    // Without a usable index, (7, 0) names the inner radius and (0, 12) the outer. For (0, 0) the
    // result is -1, and the callers then change neither entity nor record.
    if (r.xyValue.x != 0.0) return 0;
    if (r.xyValue.y != 0.0) return 1;
    return -1;
}

} // namespace

bool CZorvUndoHandler::UndoEllipse(bool)
{
    auto* e = dynamic_cast<CZorvDbEllipse*>(CurrentEntity());
    // An entity that is gone or of another class counts as handled, and the record stays as it is.
    if (!e) return true;
    if (m_Current.nEditKind == ZorvDbUndo::kRadius) ExchangeRadii(e, m_Current);
    e->setGripPoints();
    // The vertices cached for the curve were made with the old radii, so they must be rebuilt.
    e->invalidateCurveCache();
    return true;
}

bool CZorvUndoHandler::UndoEllipseArc(bool)
{
    auto* e = dynamic_cast<CZorvDbEllipseArc*>(CurrentEntity());
    if (!e) return true;
    if (m_Current.nEditKind == ZorvDbUndo::kRadius) {
        ExchangeRadii(e, m_Current);
    } else if (m_Current.nEditKind == ZorvDbUndo::kArcAngle) {
        // Index 0 means the start angle; every other index means the end angle.
        if (m_Current.nIndex == 0) e->SetStartAngle(ExchangeAngle(e->StartAngle()));
        else e->SetEndAngle(ExchangeAngle(e->EndAngle()));
    }
    e->setGripPoints();
    e->invalidateCurveCache();
    return true;
}

bool CZorvUndoHandler::UndoSpline(bool)
{
    auto* e = dynamic_cast<CZorvDbSpline*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    const unsigned long i = static_cast<unsigned long>(r.nIndex);
    // The sign is tested on nIndex itself, because a negative index cast to unsigned turns into a
    // huge one.
    const bool valid = r.nIndex >= 0 && i < e->NumCtrlVerts();
    switch (r.nEditKind) {
    // For a spline this kind carries the fit parameter in x. It belongs to the whole curve, so no
    // vertex index is checked.
    case ZorvDbUndo::kBulge: {
        const double old = e->GetFitParam();
        e->SetFitParam(r.xyValue.x);
        r.xyValue.x = old;
        break;
    }
    case ZorvDbUndo::kMovePoint:
        if (valid) {
            // The present point waits in a local until the recorded one has been set; written to
            // ptBase at once, it would overwrite the point to restore.
            CZorvGePoint2d old;
            e->GetCtrlVertexAt(i, old);
            e->SetCtrlPointAt(i, r.ptBase);
            r.ptBase = old;
        }
        break;
    case ZorvDbUndo::kInsertVertex:
        if (valid) {
            // The point has to be saved before the vertex goes, since the redo has no other source
            // for it. With the kind turned round, the same record then inserts the point again at
            // the same index.
            e->GetCtrlVertexAt(i, r.ptBase);
            e->RemoveCtrlVertexAt(i);
            r.nEditKind = ZorvDbUndo::kRemoveVertex;
        }
        break;
    case ZorvDbUndo::kRemoveVertex:
        // An index equal to the vertex count is allowed here, unlike in valid, because it appends:
        // with 4 vertices, index 4 puts back the last one. The kind is turned round only after a
        // successful insert, so a refused one keeps its point.
        if (r.nIndex >= 0 && i <= e->NumCtrlVerts() && e->AddCtrlVertexAt(i, r.ptBase)) {
            r.nEditKind = ZorvDbUndo::kInsertVertex;
            r.ptBase = CZorvGePoint2d(0.0, 0.0);
        }
        break;
    // Reversing twice gives the first order again, so the record needs no change for either
    // direction.
    case ZorvDbUndo::kReverse: e->Reverse(); break;
    default: break;
    }
    e->updatePoly();
    e->setGripPoints();
    return true;
}

bool CZorvUndoHandler::UndoCSpline(bool)
{
    auto* e = dynamic_cast<CZorvDbCSpline*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    const unsigned long i = static_cast<unsigned long>(r.nIndex);
    const bool valid = r.nIndex >= 0 && i < e->NumCtrlVerts();
    switch (r.nEditKind) {
    case ZorvDbUndo::kMovePoint:
        if (valid) {
            CZorvGePoint2d old;
            unsigned char option = 0;
            e->GetCtrlVertexAt(i, old, option);
            e->SetCtrlPointAt(i, r.ptBase, option);
            r.ptBase = old;
        }
        break;
    case ZorvDbUndo::kInsertVertex:
        if (valid) {
            unsigned char option = 0;
            e->GetCtrlVertexAt(i, r.ptBase, option);
            // The option has to be read before the removal too; the kRemoveVertex case takes it
            // from here.
            r.nIndex2 = option;
            e->RemoveCtrlVertexAt(i);
            r.nEditKind = ZorvDbUndo::kRemoveVertex;
        }
        break;
    case ZorvDbUndo::kRemoveVertex: {
        // Both -1 and 0 give option 0; a positive value is passed on.
        const unsigned char option = r.nIndex2 > 0 ? static_cast<unsigned char>(r.nIndex2) : 0;
        if (r.nIndex >= 0 && i <= e->NumCtrlVerts() && e->AddCtrlVertexAt(i, r.ptBase, option)) {
            r.nEditKind = ZorvDbUndo::kInsertVertex;
            r.ptBase = CZorvGePoint2d(0.0, 0.0);
        }
        break;
    }
    case ZorvDbUndo::kReverse: e->Reverse(); break;
    case ZorvDbUndo::kToggleOption:
        // The switch between 0 and 1 is its own inverse, so the record stays as it is.
        if (valid) e->SetControlOption(static_cast<unsigned>(i), e->GetCtrlOption(static_cast<unsigned>(i)) == 0 ? 1 : 0);
        break;
    default: break;
    }
    e->setGripPoints();
    return true;
}

bool CZorvUndoHandler::UndoSpiral(bool)
{
    auto* e = dynamic_cast<CZorvDbSpiral*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    if (r.nEditKind == ZorvDbUndo::kRadius) {
        // On a spiral, grip 1 names the minimum radius and grip 3 the maximum.
        const int which = RadiusOf(r, 1, 3, false);
        if (which == 0) {
            const double old = e->MinRadius();
            e->SetMinRadius(r.xyValue.x);
            // The old value returns to the coordinate the new one came from, x for the minimum and
            // y for the maximum. With a minimum of 5 and a record of (3, 0), the spiral gets 3 and
            // the record (5, 0).
            r.xyValue = ZorvXY(old, 0.0);
        } else if (which == 1) {
            const double old = e->MaxRadius();
            e->SetMaxRadius(r.xyValue.y);
            r.xyValue = ZorvXY(0.0, old);
        }
    } else if (r.nEditKind == ZorvDbUndo::kParam) {
        const double old = e->OffsetDist();
        e->SetOffsetDist(r.xyValue.x);
        r.xyValue = ZorvXY(old, 0.0);
    }
    e->updatePoly();
    e->setGripPoints();
    return true;
}

bool CZorvUndoHandler::UndoCobweb(bool redo)
{
    auto* e = dynamic_cast<CZorvDbCobweb*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    switch (r.nEditKind) {
    case ZorvDbUndo::kMirror:
    case ZorvDbUndo::kMove:
    case ZorvDbUndo::kRotate:
    case ZorvDbUndo::kScale:
        // Here the redo flag gives the direction; the radius and count cases below exchange values
        // and do not need it.
        TransformEntity(e, redo, true);
        break;
    case ZorvDbUndo::kRadius: {
        const int which = RadiusOf(r, 0, 0, true);
        if (which == 0) {
            const double old = e->InnerRadius();
            e->SetInnerRadius(r.xyValue.x);
            r.xyValue = ZorvXY(old, 0.0);
        } else if (which == 1) {
            const double old = e->OuterRadius();
            e->SetOuterRadius(r.xyValue.y);
            r.xyValue = ZorvXY(0.0, old);
        }
        break;
    }
    case ZorvDbUndo::kCount: {
        const int old = e->Wings();
        // The wing count itself travels in nIndex. With 8 wings and a record of 6, the cobweb gets
        // 6 and the record 8; if SetWings refuses the number, the record keeps it.
        if (e->SetWings(r.nIndex)) r.nIndex = old;
        break;
    }
    default: break;
    }
    return true;
}
