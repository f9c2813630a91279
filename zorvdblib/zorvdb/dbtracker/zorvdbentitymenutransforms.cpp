// The entity menu's transforms of one entity (copy, move, rotate, scale, the mirrors), erase,
// explode and divide, and the steps every menu command shares.
#include "zorvdb/dbtracker/zorvdbentitymenurun.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbcommand/zorvediting.h"
#include "zorvdb/dbdialog/dlggetvalue.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbtracker/zorvdbentitymenu.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <cwchar>
#include <memory>

// Does nothing without a usable device context, since savedRop was then never read from one.
void ZorvEntityMenuRun::RestoreRop() const
{
    if (canDraw) dc->SetROP2(savedRop);
}

// Must run before the entity changes: the image is removed by drawing the old geometry once more.
// R2_MASKNOTPEN clears the pen's bits on the screen, so a white line under a white pen turns
// black.
void ZorvEntityMenuRun::BeginRedraw()
{
    tracker.UnDrawGripBox();
    if (canDraw) {
        dc->SetROP2(R2_MASKNOTPEN);
        entity->Draw(dc);
        // XOR mode is left set on purpose, as EndRedraw draws the changed entity with it.
        dc->SetROP2(R2_XORPEN);
    }
}

// Pairs with BeginRedraw and relies on the XOR mode it left. The raster mode found when the menu
// opened comes back last.
void ZorvEntityMenuRun::EndRedraw()
{
    if (canDraw) entity->Draw(dc);
    tracker.DrawGripBox(false);
    RestoreRop();
}

// Callers add the values their kind needs, such as xyValue and ptBase, and send the record
// themselves.
tagUndoEditEntity ZorvEntityMenuRun::Record(int kind) const
{
    tagUndoEditEntity r;
    r.nEditKind = kind;
    r.bContinue = false;
    r.idEntity = id;
    return r;
}

int ZorvEntityMenuRun::VertexIndex(bool fallback) const
{
    auto* pl = dynamic_cast<CZorvDbPolyline*>(entity);
    if (!pl) return -1;
    int i = pl->IsVertex(base, 0.001);
    // With base grip 3 on no vertex, grip 2 is tried. Grip 0 has none before it, so the result
    // stays negative.
    if (i < 0 && fallback && grip > 0) i = pl->IsVertex((*grips)[static_cast<std::size_t>(grip - 1)], 0.001);
    return i;
}

// On cancel, out is left as it was.
bool ZorvEntityMenuRun::AskValue(const wchar_t* label, const CStringW& value, CStringW& out) const
{
    CDlgGetValue dlg(wnd);
    dlg.m_label = label;
    dlg.m_value = value;
    dlg.m_position = screen;
    if (dlg.DoModal() != IDOK) return false;
    out = dlg.m_value;
    return true;
}

// Option, start point and prompt are set before Track, which runs the whole drag. Only a real,
// point or text result reaches the callback; other results need no edit here. The option returns
// to kTransNone however the drag ended.
void ZorvEntityMenuRun::Drag(ZorvDb::TransFormOption option, int prompt, const std::function<bool(int)>& typed)
{
    tracker.SetTransOpt(option);
    tracker.SetStartPoint(base, true);
    if (handler) handler->SetPrompt(prompt);
    const int r = tracker.Track(wnd, point, -1);
    if (r == Return_Struct::kReal || r == Return_Struct::kPoint || r == Return_Struct::kText) {
        // The callback records its own undo step before it edits. When it returns false, neither
        // grips nor window are refreshed.
        if (typed(r)) {
            entity->setGripPoints();
            wnd->Invalidate(TRUE);
        }
    }
    tracker.SetTransOpt(ZorvDb::kTransNone);
}

namespace {

// Meaningful only after Track returned kPoint.
CZorvGePoint2d TypedPoint(ZorvEntityMenuRun& run)
{
    const auto& xy = run.tracker.resBuffer().value.point;
    return CZorvGePoint2d(xy.x, xy.y);
}

// A kReal result is taken from the result buffer, other results are parsed from the typed text.
// Text without a leading number gives 0, which callers must be ready for.
double TypedNumber(ZorvEntityMenuRun& run, int result)
{
    if (result == Return_Struct::kReal) return run.tracker.resBuffer().value.real;
    const CStringW text = run.tracker.typedText();
    return std::wcstod(text.GetString(), nullptr);
}

} // namespace

namespace ZorvEntityMenuCommands {

std::optional<int> UnSelect(ZorvEntityMenuRun&)
{
    // The -1 goes straight back through TrackMenuHandle, which then leaves the prompt alone.
    return -1;
}

// The drag works on a copy, so the original is never moved. The copy belongs to work until it is
// added to the drawing, and a cancelled drag frees it.
std::optional<int> Copy(ZorvEntityMenuRun& run)
{
    std::unique_ptr<CZorvDbEntity> work{run.tracker.CopyEntity(run.entity)};
    if (!work) work.reset(run.entity->CopyEntity(true));
    if (!work) return std::nullopt;
    if (!work->database()) work->setDatabase(run.db);
    std::unique_ptr<CZorvDbEntityTracker> second{
        run.handler ? run.handler->CreateTracker(run.window ? run.window : run.wnd, work.get(), ZorvDb::kTransCopyMove, false)
                    : nullptr};
    int r = 0;
    if (second) {
        second->SetStartPoint(run.base, true);
        if (run.handler) run.handler->SetPrompt(ZorvDb::kPromptSecondPoint);
        r = second->Track(run.wnd, run.point, -1);
        // A typed point still has to be applied here: from base (10, 10) to (25, 5) the copy moves
        // by (15, -5). For result 1 no move is made here.
        if (r == Return_Struct::kPoint && run.db) work->TranslateBy(run.db->lastPoint() - run.base);
    }
    // The second tracker goes first: it takes its grip boxes of the copy away as it goes.
    second.reset();
    if ((r == 1 || r == Return_Struct::kPoint) && run.db) {
        // Ownership is given up before the insert, so the pointer may be used afterwards only when
        // the returned id is not null.
        CZorvDbEntity* added = work.release();
        // (An insert refused by the drawing is gone.)
        if (!ZorvDbAddEntityWithUndo(*run.db, added, false).isNull()) added->setGripPoints();
    }
    run.wnd->Invalidate(TRUE);
    return std::nullopt;
}

// Only a typed point is handled in the callback. The record keeps the displacement, not the
// target.
std::optional<int> Move(ZorvEntityMenuRun& run)
{
    run.Drag(ZorvDb::kTransMove, ZorvDb::kPromptSecondPoint, [&](int r) {
        if (r != Return_Struct::kPoint) return false;
        const CZorvGeVector2d d = TypedPoint(run) - run.base;
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kMove);
        rec.xyValue = ZorvXY(d.x, d.y);
        ZorvDbAddUndo(run.db, rec);
        run.entity->TranslateBy(d);
        return true;
    });
    return std::nullopt;
}

std::optional<int> Rotate(ZorvEntityMenuRun& run)
{
    run.Drag(ZorvDb::kTransRotate, ZorvDb::kPromptRotateAngle, [&](int r) {
        if (r == Return_Struct::kPoint) return false;
        const double a = _degreeToRadian(TypedNumber(run, r));
        // Checked before recording, so no infinite or undefined angle enters the undo data. A
        // typed 90 is stored as (0, 1).
        if (!std::isfinite(a)) return false;
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kRotate);
        rec.xyValue = ZorvXY(std::cos(a), std::sin(a));
        rec.ptBase = run.base;
        ZorvDbAddUndo(run.db, rec);
        run.entity->RotateBy(a, run.base);
        return true;
    });
    return std::nullopt;
}

std::optional<int> Scale(ZorvEntityMenuRun& run)
{
    run.Drag(ZorvDb::kTransScale, ZorvDb::kPromptScaleFactor, [&](int r) {
        if (r == Return_Struct::kPoint) return false;
        const double f = TypedNumber(run, r);
        // The factor is tested before the record is made, so a refused one leaves no undo step. A
        // factor of 2 about (10, 10) takes (15, 10) to (20, 10).
        if (!ZorvEditing::UsableFactor(f)) return false;
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kScale);
        rec.xyValue = ZorvXY(f, f);
        rec.ptBase = run.base;
        ZorvDbAddUndo(run.db, rec);
        run.entity->ScaleBy(f, run.base);
        return true;
    });
    return std::nullopt;
}

std::optional<int> MirrorLine(ZorvEntityMenuRun& run)
{
    run.Drag(ZorvDb::kTransMirror, ZorvDb::kPromptMenuPoint, [&](int r) {
        if (r != Return_Struct::kPoint) return false;
        const CZorvGePoint2d t = TypedPoint(run);
        // Two equal points define no line. The record holds the direction from the base: base (10,
        // 10) and point (10, 30) give (0, 20).
        if (t.distanceTo(run.base) <= 0.0) return false;
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kMirror);
        rec.xyValue = ZorvXY(t.x - run.base.x, t.y - run.base.y);
        rec.ptBase = run.base;
        ZorvDbAddUndo(run.db, rec);
        run.entity->Mirror(CZorvGeLine2d(run.base, t));
        return true;
    });
    return std::nullopt;
}

// Mirror X and Mirror Y: about the axis through the base point.
std::optional<int> MirrorAxis(ZorvEntityMenuRun& run)
{
    run.tracker.UnDrawGripBox();
    const CZorvGePoint2d& B = run.base;
    // The cast drops fractions of a display unit. The record is therefore built from these same
    // points turned back into world coordinates, not from the exact base.
    const CPoint s(static_cast<int>(B.x * _dDispScale), static_cast<int>(B.y * _dDispScale));
    // The 100 units only give the axis a direction: level for Mirror X, upright for Mirror Y.
    const CPoint p = run.chosen == ZorvEntityMenu::kMirrorX ? CPoint(s.x + 100, s.y) : CPoint(s.x, s.y + 100);
    const CZorvGePoint2d ws = ZorvTrackerTransforms::World(s);
    const CZorvGePoint2d wp = ZorvTrackerTransforms::World(p);
    tagUndoEditEntity rec = run.Record(ZorvDbUndo::kMirror);
    rec.xyValue = ZorvXY(wp.x - ws.x, wp.y - ws.y);
    rec.ptBase = ws;
    ZorvDbAddUndo(run.db, rec);
    *run.start = s;
    *run.current = p;
    // Takes only the entity, so the tracker's start and current points must be set first.
    run.tracker.MirrorEntity(run.entity);
    run.entity->setGripPoints();
    run.tracker.DrawGripBox(false);
    // Returning 0 as a value, not nullopt, ends the command without clearing the prompt.
    return 0;
}

std::optional<int> Erase(ZorvEntityMenuRun& run)
{
    // The grip boxes come off while the entity still exists.
    run.tracker.UnDrawGripBox();
    ZorvEditing::EraseWithRecord(run.entity, false);
    return -1;
}

std::optional<int> Explode(ZorvEntityMenuRun& run)
{
    // A refused explode ends the ordinary way, and the entity and its tracker stay.
    if (!ZorvEditing::ExplodeEntity(run.entity, true)) return std::nullopt;
    return -1;
}

namespace {

// The polyline a line, an arc or a circle becomes when divided, null for other kinds.
std::unique_ptr<CZorvDbPolyline> DividedCopy(ZorvEntityMenuRun& run, long n)
{
    using Kind = CZorvDbEntityTracker;
    // The kind and the actual class must both match. A line or an arc ignores n here and is
    // divided by the caller, while a circle uses n in its constructor.
    if (run.type == Kind::kLine) {
        if (auto* l = dynamic_cast<CZorvDbLine*>(run.entity)) return std::make_unique<CZorvDbPolyline>(*l, false);
    } else if (run.type == Kind::kArc) {
        if (auto* a = dynamic_cast<CZorvDbArc*>(run.entity)) return std::make_unique<CZorvDbPolyline>(*a, false);
    } else if (run.type == Kind::kCircle) {
        if (auto* c = dynamic_cast<CZorvDbCircle*>(run.entity))
            return std::make_unique<CZorvDbPolyline>(*c, static_cast<int>(n), false);
    }
    return nullptr;
}

} // namespace

// A polyline is divided in place. A line, arc or circle is replaced by a new polyline, and its own
// tracker ends.
std::optional<int> Divide(ZorvEntityMenuRun& run)
{
    CStringW text;
    CStringW zero;
    zero.Format(L"%d", 0);
    if (!run.AskValue(L"Number of Divide:", zero, text)) return std::nullopt;
    // "12abc" counts as 12 and "abc" as 0. The popup starts with 0, so pressing OK at once changes
    // nothing.
    const long n = std::wcstol(text.GetString(), nullptr, 10);
    // A count beyond what a view can show is refused like a count of none.
    if (n <= 0 || n > 100000) return std::nullopt;
    if (run.type == CZorvDbEntityTracker::kPolyline) {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(run.entity);
        if (!pl) return std::nullopt;
        tagUndoEditEntity rec = run.Record(ZorvDbUndo::kNothing);
        ZorvDbAddUndo(run.db, rec);
        // The base may be a grip between vertices, so the grip before it may name the segment.
        const int i = run.VertexIndex(true);
        if (i >= 0) pl->DivideSegment(static_cast<int>(n), i, true);
        run.entity->setGripPoints();
        run.wnd->Invalidate(TRUE);
        return std::nullopt;
    }
    std::unique_ptr<CZorvDbPolyline> owned = DividedCopy(run, n);
    if (!owned || !run.db) return std::nullopt;
    // The circle already got its count in DividedCopy. Line and arc are divided from index 0.
    if (run.type != CZorvDbEntityTracker::kCircle) owned->DivideSegment(static_cast<int>(n), 0, false);
    owned->setGripPoints();
    // From here the drawing is handed the polyline, and pl is kept only to give it a tracker.
    CZorvDbPolyline* pl = owned.release();
    ZorvDbAddEntityWithUndo(*run.db, pl, false);
    ZorvEditing::EraseWithRecord(run.entity, true);
    if (run.handler) {
        run.handler->AddTracker(run.window ? run.window : run.wnd, pl);
        if (CWnd* disp = run.handler->GetDispWindow(); disp && disp->m_hWnd) disp->SendMessage(WM_PAINT, 0, 0);
    }
    // The tracked entity has been erased, so this ends as Erase does.
    return -1;
}

} // namespace ZorvEntityMenuCommands
