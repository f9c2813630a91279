// The entity menu's edits of a polyline's or a spline's vertices and of a curve's direction:
// change start, reverse, break, join, insert and delete a vertex, line/arc, change the fit
// parameter.
#include "zorvdb/dbtracker/zorvdbentitymenurun.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbundoedit.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <set>

namespace ZorvEntityMenuCommands {

// Vertex 0 is already the start, so only an index above 0 goes to the polyline. The undo record is
// added only after the polyline reports success, so a refused change leaves the undo list as it
// was.
std::optional<int> ChangeStart(ZorvEntityMenuRun& run)
{
    auto* pl = dynamic_cast<CZorvDbPolyline*>(run.entity);
    const int i = run.VertexIndex(false);
    if (pl && i > 0 && pl->ChangeStart(i)) {
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kChangeStart);
        rec.nIndex = i;
        ZorvDbAddUndo(run.db, rec);
        run.entity->setGripPoints();
        run.wnd->Invalidate(TRUE);
    }
    return std::nullopt;
}

// Works on any curve, not just polylines and splines. No index or old value is put in the record
// here, because reversing a second time gives the old direction back.
std::optional<int> Reverse(ZorvEntityMenuRun& run)
{
    auto* curve = dynamic_cast<CZorvDbCurve*>(run.entity);
    if (!curve) return std::nullopt;
    run.BeginRedraw();
    curve->Reverse();
    run.entity->setGripPoints();
    tagUndoEditEntity rec = run.Record(ZorvDbUndo::kReverse);
    ZorvDbAddUndo(run.db, rec);
    run.EndRedraw();
    return std::nullopt;
}

std::optional<int> Break(ZorvEntityMenuRun& run)
{
    auto* pl = dynamic_cast<CZorvDbPolyline*>(run.entity);
    const int i = run.VertexIndex(false);
    // Vertex 0 is accepted here, unlike in ChangeStart. The command handler does the cutting, so
    // without one nothing is changed or redrawn.
    if (!pl || i < 0 || !run.handler) return std::nullopt;
    // The piece broken off goes to the drawing, which takes it; without one it is dropped.
    std::unique_ptr<CZorvDbEntity> piece{run.handler->CommandBreakPolyline(pl, i, false)};
    if (piece && run.db) ZorvDbAddEntityWithUndo(*run.db, piece.release(), true);
    run.wnd->Invalidate(TRUE);
    return std::nullopt;
}

std::optional<int> Join(ZorvEntityMenuRun& run)
{
    auto* pl = dynamic_cast<CZorvDbPolyline*>(run.entity);
    if (!pl) return std::nullopt;
    // A closed polyline has no free end to attach to, so it is refused before the user is asked to
    // select anything.
    if (pl->IsClosed()) {
        ZorvDbHost::MessageBox(L"Can not join with Closed Polyline");
        return std::nullopt;
    }
    if (!run.handler) return std::nullopt;
    // The set keeps each pointer once, so an entity picked twice reaches the join once.
    std::set<CZorvDbEntity*> set;
    run.handler->GetEntities(ZorvDb::kPromptSelectEntities, &set);
    run.handler->CommandJoinPolyline(pl, set, false);
    run.wnd->Invalidate(TRUE);
    return std::nullopt;
}

std::optional<int> InsertVertex(ZorvEntityMenuRun& run)
{
    auto* pl = dynamic_cast<CZorvDbPolyline*>(run.entity);
    // A polyline's index comes from VertexIndex, while both spline kinds use the grip number
    // itself as the control vertex index.
    const int i = pl ? run.VertexIndex(true) : run.grip;
    if (pl && i < 0) return std::nullopt;
    CZorvGePoint2d at;
    // The point is asked for before BeginRedraw, so a cancelled prompt returns without leaving a
    // redraw open.
    if (!run.handler || run.handler->GetGePoint(ZorvDb::kPromptMenuPoint, at, run.base, 0) != 1) return std::nullopt;
    run.BeginRedraw();
    const auto index = static_cast<unsigned long>(i);
    bool done = false;
    if (pl) done = pl->AddVertexAt(index, at, 0.0, -1.0, -1.0);
    else if (auto* cs = dynamic_cast<CZorvDbCSpline*>(run.entity)) done = cs->AddCtrlVertexAt(index, at, 0);
    else if (auto* sp = dynamic_cast<CZorvDbSpline*>(run.entity)) done = sp->AddCtrlVertexAt(index, at) && sp->updatePoly();
    if (done) {
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kInsertVertex);
        rec.nIndex = i;
        ZorvDbAddUndo(run.db, rec);
        run.entity->setGripPoints();
    }
    run.EndRedraw();
    return std::nullopt;
}

std::optional<int> DeleteVertex(ZorvEntityMenuRun& run)
{
    auto* pl = dynamic_cast<CZorvDbPolyline*>(run.entity);
    const int i = pl ? run.VertexIndex(true) : run.grip;
    if (pl && i < 0) return std::nullopt;
    run.BeginRedraw();
    // A polyline's deletion takes two records. Removing vertex 3 with bulge 0.5 first adds kBulge
    // with index 3 and value (0.5, 0), then kRemoveVertex with index 3 and the removed point, with
    // bContinue set to tie it to the first. The spline kinds add the second record alone.
    tagUndoEditEntity rec = run.Record(ZorvDbUndo::kBulge);
    rec.nIndex = i;
    const auto index = static_cast<unsigned long>(i);
    CZorvGePoint2d removed;
    bool done = false;
    if (pl) {
        // Bulge and point have to be read before RemoveVertexAt, since the vertex cannot be asked
        // for them afterwards.
        double bulge = 0.0;
        pl->GetBulgeAt(index, bulge);
        if (pl->GetPointAt(index, removed)) {
            rec.xyValue = ZorvXY(bulge, 0.0);
            ZorvDbAddUndo(run.db, rec);
            rec.bContinue = true;
            done = pl->RemoveVertexAt(i);
        }
    } else if (auto* cs = dynamic_cast<CZorvDbCSpline*>(run.entity)) {
        done = cs->GetCtrlVertexAt(index, removed) && cs->RemoveCtrlVertexAt(index);
    } else if (auto* sp = dynamic_cast<CZorvDbSpline*>(run.entity)) {
        done = sp->GetCtrlVertexAt(index, removed) && sp->RemoveCtrlVertexAt(index);
        if (done) sp->updatePoly();
    }
    if (done) {
        rec.nEditKind = ZorvDbUndo::kRemoveVertex;
        rec.ptBase = removed;
        ZorvDbAddUndo(run.db, rec);
        run.entity->setGripPoints();
    }
    run.EndRedraw();
    return std::nullopt;
}

std::optional<int> LineArc(ZorvEntityMenuRun& run)
{
    if (auto* pl = dynamic_cast<CZorvDbPolyline*>(run.entity)) {
        const int i = run.VertexIndex(true);
        if (i < 0) return std::nullopt;
        const auto index = static_cast<unsigned long>(i);
        run.BeginRedraw();
        // A bulge of 0.4 becomes 0, and 0.4 goes into the record. The next call finds 0 and sets
        // 0.01, a slight arc, so the old 0.4 comes back through the record and not by toggling
        // again.
        const double old = pl->SegType(index) == CZorvGePolyline2d::kArcSeg ? pl->GetBulgeAt(index) : 0.0;
        pl->SetBulgeAt(index, old != 0.0 ? 0.0 : 0.01);
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kBulge);
        rec.nIndex = i;
        rec.xyValue = ZorvXY(old, 0.0);
        ZorvDbAddUndo(run.db, rec);
        run.entity->setGripPoints();
        run.EndRedraw();
    } else if (auto* cs = dynamic_cast<CZorvDbCSpline*>(run.entity)) {
        run.BeginRedraw();
        const auto g = static_cast<unsigned int>(run.grip);
        const unsigned char o = cs->GetCtrlOption(g);
        cs->SetControlOption(g, o == 0 ? 1 : 0);
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kToggleOption);
        rec.nIndex = run.grip;
        ZorvDbAddUndo(run.db, rec);
        run.EndRedraw();
    } else {
        run.BeginRedraw();
        run.EndRedraw();
    }
    return std::nullopt;
}

std::optional<int> ChangeParam(ZorvEntityMenuRun& run)
{
    auto* sp = dynamic_cast<CZorvDbSpline*>(run.entity);
    if (!sp) return std::nullopt;
    const double old = sp->GetFitParam();
    CStringW text;
    CStringW current;
    // The prompt shows three decimals, but the undo record below keeps the old value in full
    // precision.
    current.Format(L"%.3f", old);
    if (!run.AskValue(L"Fit Parameter:", current, text)) return std::nullopt;
    const double v = std::wcstod(text.GetString(), nullptr);
    // The negated comparison refuses NaN as well as values from 1 up, and isfinite then stops
    // minus infinity. Negative values pass.
    if (!(v < 1.0) || !std::isfinite(v)) return std::nullopt;
    run.BeginRedraw();
    sp->SetFitParam(v);
    sp->updatePoly();
    // The kBulge kind serves for the spline too, with the old fit parameter in the x part of
    // xyValue.
    tagUndoEditEntity rec = run.Record(ZorvDbUndo::kBulge);
    rec.xyValue = ZorvXY(old, 0.0);
    ZorvDbAddUndo(run.db, rec);
    run.entity->setGripPoints();
    run.EndRedraw();
    return std::nullopt;
}

} // namespace ZorvEntityMenuCommands
