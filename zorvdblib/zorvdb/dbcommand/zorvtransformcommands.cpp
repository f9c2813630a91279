// The transform commands: move (31), copy (26), copy-rotate (27), rotate (29), scale (30) and
// mirror (28). Each works on the grip selection (which stays) or asks for a selection, asks for
// a base point and drags the selection with a multi-entity tracker; a point typed instead of the
// finishing click is applied as that click would be, and a typed angle or factor is applied by
// the command with one undo step for the whole selection.
//
// Choices of our own: a typed scale factor that is 0, not finite, or no number at all is
// refused (reported, nothing changes): such a factor could never be undone.
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbcommand/zorvediting.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbtransformscope.h"
#include "zorvdb/dbtracker/zorvmultientitytracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

std::vector<CZorvDbObjectId> IdsOf(const std::set<CZorvDbEntity*>& set)
{
    std::vector<CZorvDbObjectId> ids;
    for (CZorvDbEntity* e : set)
        if (e) ids.push_back(e->objectId());
    return ids;
}

// The typed value of a loop that ended with a number (3004) or a text (3007).
double TypedValue(CZorvMultiEntityTracker& t, int result)
{
    if (result == Return_Struct::kReal) return t.resBuffer().value.real;
    const CStringW text = t.typedText();
    return std::wcstod(text.GetString(), nullptr);
}

} // namespace

namespace ZorvEditing {

// The selection of an editing command: the grip selection (kept), or a new one. False when
// nothing was selected.
bool SelectForTransform(CZorvCommandHandler& h, std::set<CZorvDbEntity*>& set)
{
    if (h.TrackerCount() == 0) return h.GetEntities(ZorvDb::kPromptSelectEntities, &set) == 1 && !set.empty();
    h.GetSelectedEntity(set);
    return !set.empty();
}

// Rotates (kind 10) or scales (kind 11) every entity about `base`, one undo step.
void ApplyTyped(CZorvDbDatabase* db, const std::vector<CZorvDbEntity*>& entities, int kind, double value,
                const CZorvGePoint2d& base)
{
    tagUndoEditEntity record;
    record.nEditKind = kind;
    record.ptBase = base;
    if (kind == ZorvDbUndo::kRotate) {
        record.xyValue = ZorvXY(std::cos(value), std::sin(value));
    } else {
        record.xyValue = ZorvXY(value, value);
    }
    CDC* dc = db ? db->viewDC() : nullptr;
    const bool draw = dc && dc->m_hDC;
    bool first = true;
    // Each entity turns once: a hatch turns its boundaries, which the selection may hold too.
    ZorvDbTransformScope once;
    for (CZorvDbEntity* e : entities) {
        if (!e) continue;
        record.idEntity = e->objectId();
        record.bContinue = !first;
        first = false;
        ZorvDbAddUndo(db, record);
        ZorvDbTransformScope::SetTransform(kind, value, 0.0, base.x, base.y);
        if (!ZorvDbTransformScope::ClaimOwn(e)) continue;
        int old = 0;
        if (draw) {
            old = dc->SetROP2(R2_MASKNOTPEN);
            e->Draw(dc);
            dc->SetROP2(old);
        }
        if (kind == ZorvDbUndo::kRotate) e->RotateBy(value, base);
        else e->ScaleBy(value, base);
        e->setGripPoints();
        if (draw) e->Draw(dc);
    }
}

bool UsableFactor(double f) { return std::isfinite(f) && std::fabs(f) > 1e-9; }

} // namespace ZorvEditing

using namespace ZorvEditing;

namespace {

// One drag of the selection; answers the loop's result. A typed point is committed as a click.
int Drag(CZorvCommandHandler& h, CWnd* wnd, std::vector<CZorvDbObjectId>& ids, ZorvDb::TransFormOption option,
         bool copy, const CZorvGePoint2d& base, int prompt, std::unique_ptr<CZorvMultiEntityTracker>* keep = nullptr)
{
    auto t = std::make_unique<CZorvMultiEntityTracker>(wnd, &ids, option);
    t->SetCommandHandle(&h);
    t->SetKeepOrigin(copy);
    t->SetStartPoint(base, false);
    h.SetPrompt(prompt);
    const int r = t->Track(wnd, CPoint(0, 0));
    if (r == Return_Struct::kPoint) {
        const auto& xy = t->resBuffer().value.point;
        t->CommitAt(CZorvGePoint2d(xy.x, xy.y));
    }
    if (keep) *keep = std::move(t);
    return r;
}

// What the start of a transform command got: nothing selected, a selection but no base point,
// or both.
enum class Picked { kNothing, kNoBase, kReady };

Picked SelectWithBase(CZorvCommandHandler& h, std::vector<CZorvDbObjectId>& ids, CZorvGePoint2d& base)
{
    std::set<CZorvDbEntity*> set;
    if (!SelectForTransform(h, set)) return Picked::kNothing;
    if (h.GetGePoint(ZorvDb::kPromptEditBasePoint, base) != 1) return Picked::kNoBase;
    ids = IdsOf(set);
    return Picked::kReady;
}

} // namespace

CZorvDbEntity* CZorvCommandHandler::CommandMove(unsigned long&)
{
    std::vector<CZorvDbObjectId> ids;
    CZorvGePoint2d base;
    if (SelectWithBase(*this, ids, base) != Picked::kReady) return nullptr;
    Drag(*this, m_dispWindow, ids, ZorvDb::kTransMove, false, base, ZorvDb::kPromptSecondPoint);
    return nullptr;
}

int CZorvCommandHandler::CommandCopy(unsigned long&)
{
    std::vector<CZorvDbObjectId> ids;
    CZorvGePoint2d base;
    if (const Picked picked = SelectWithBase(*this, ids, base); picked != Picked::kReady)
        return picked == Picked::kNothing ? 0 : 1;
    int r = 0;
    do {
        r = Drag(*this, m_dispWindow, ids, ZorvDb::kTransCopyMove, true, base, ZorvDb::kPromptSecondPoint);
    } while (r != 0);
    return r;
}

int CZorvCommandHandler::CommandCopyRotate(unsigned long&)
{
    std::vector<CZorvDbObjectId> ids;
    CZorvGePoint2d base;
    if (const Picked picked = SelectWithBase(*this, ids, base); picked != Picked::kReady)
        return picked == Picked::kNothing ? 0 : 1;
    std::unique_ptr<CZorvMultiEntityTracker> t;
    int r = Drag(*this, m_dispWindow, ids, ZorvDb::kTransCopyMove, true, base, ZorvDb::kPromptSecondPoint, &t);
    if (r != 1 && r != Return_Struct::kPoint) return r;
    // The placed copies turn about where they were placed.
    t->SetCurrentToOrigin();
    t->SetKeepOrigin(false);
    t->SetTransOpt(ZorvDb::kTransRotate);
    const CZorvGePoint2d pivot = m_database ? m_database->lastPoint() : base;
    t->SetStartPoint(pivot, false);
    SetPrompt(ZorvDb::kPromptRotateAngle);
    const std::vector<CZorvDbEntity*> placed = t->Sources();
    r = t->Track(m_dispWindow, CPoint(0, 0));
    if (r == Return_Struct::kReal || r == Return_Struct::kText) {
        const double angle = _degreeToRadian(TypedValue(*t, r));
        if (std::isfinite(angle)) ApplyTyped(m_database, placed, ZorvDbUndo::kRotate, angle, pivot);
    } else if (r == Return_Struct::kPoint) {
        const auto& xy = t->resBuffer().value.point;
        t->CommitAt(CZorvGePoint2d(xy.x, xy.y));
    }
    return r;
}

CZorvDbEntity* CZorvCommandHandler::CommandRotate(unsigned long&)
{
    std::vector<CZorvDbObjectId> ids;
    CZorvGePoint2d base;
    if (SelectWithBase(*this, ids, base) != Picked::kReady) return nullptr;
    std::unique_ptr<CZorvMultiEntityTracker> t;
    const int r = Drag(*this, m_dispWindow, ids, ZorvDb::kTransRotate, false, base, ZorvDb::kPromptRotateAngle, &t);
    if (r == Return_Struct::kReal || r == Return_Struct::kText) {
        const double angle = _degreeToRadian(TypedValue(*t, r));
        if (std::isfinite(angle)) ApplyTyped(m_database, t->Sources(), ZorvDbUndo::kRotate, angle, base);
    }
    return nullptr;
}

CZorvDbEntity* CZorvCommandHandler::CommandScale(unsigned long&)
{
    std::vector<CZorvDbObjectId> ids;
    CZorvGePoint2d base;
    if (SelectWithBase(*this, ids, base) != Picked::kReady) return nullptr;
    std::unique_ptr<CZorvMultiEntityTracker> t;
    const int r = Drag(*this, m_dispWindow, ids, ZorvDb::kTransScale, false, base, ZorvDb::kPromptScaleFactor, &t);
    if (r == Return_Struct::kReal || r == Return_Struct::kText) {
        const double factor = TypedValue(*t, r);
        if (UsableFactor(factor)) ApplyTyped(m_database, t->Sources(), ZorvDbUndo::kScale, factor, base);
        else RejectTypedValue(ZorvDb::kPromptScaleFactor);
    }
    return nullptr;
}

CZorvDbEntity* CZorvCommandHandler::CommandMirror(unsigned long&)
{
    std::set<CZorvDbEntity*> set;
    if (!SelectForTransform(*this, set)) return nullptr;
    wchar_t key = 0;
    // Only a yes mirrors the selection itself; every other answer keeps it and adds copies.
    const bool inPlace = GetKeyWord(ZorvDb::kPromptMirrorKeep, L"YNyn", key) == 1 && (key == L'Y' || key == L'y');
    CZorvGePoint2d base;
    if (GetGePoint(ZorvDb::kPromptEditBasePoint, base) != 1) return nullptr;
    std::vector<CZorvDbObjectId> ids = IdsOf(set);
    Drag(*this, m_dispWindow, ids, ZorvDb::kTransMirror, !inPlace, base, ZorvDb::kPromptSecondPoint);
    return nullptr;
}

CZorvDbEntity* CZorvCommandHandler::RunCopy(unsigned long& option)
{
    CommandCopy(option);
    return nullptr;
}

CZorvDbEntity* CZorvCommandHandler::RunCopyRotate(unsigned long& option)
{
    CommandCopyRotate(option);
    return nullptr;
}
