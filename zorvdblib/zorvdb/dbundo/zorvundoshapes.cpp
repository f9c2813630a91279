// The restores of dimensions, hatches and symbols, which join the undo handler from here.
#include "zorvdb/dbundo/zorvundohandler.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbchorddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbsymbol.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cwchar>

namespace {

using H = CZorvUndoHandler;
using D = CZorvDbDimension;

// Exchanges the record's string block with `current` (kept as a fresh copy); the old block is
// released after `apply` has taken it.
template <typename Apply>
void ExchangeText(tagUndoEditEntity& r, const wchar_t* current, Apply apply)
{
    // The copy is made before `apply` runs, because `current` may point into the very text that
    // `apply` replaces. A null text is kept as an empty string. With "A" in the record and "B" in
    // the entity, the entity ends with "A" and the record with "B", so the next call swaps them
    // back.
    const std::size_t n = current ? std::wcslen(current) : 0;
    auto* copy = new wchar_t[n + 1];
    if (n) std::wmemcpy(copy, current, n);
    copy[n] = L'\0';
    apply(r.pszData ? r.pszData : L"");
    // The block must come from new[], and `apply` may not hold on to the pointer it was given; the
    // callers here build a CStringW from it.
    delete[] r.pszData;
    r.pszData = copy;
}

struct UndoShapesRegistration {
    UndoShapesRegistration()
    {
        // The loop relies on the dimension types being consecutive numbers. It includes kDimension
        // itself, under which all of them are stored, so a stored record can be looked up again. A
        // dimension type outside this range would need a registration of its own.
        for (int type = ZorvDb::kDimension; type <= ZorvDb::kVerticalDimension; ++type)
            H::RegisterClass(type, ZorvDb::kDimension, H::kShapeKinds, [](H& h, bool r) { return h.UndoDimension(r); });
        // kHatchKinds leaves out kinds 6 and 7, which kShapeKinds contains, so those records keep
        // the hatch class and reach UndoHatch, where the boundaries are updated as well.
        H::RegisterClass(ZorvDb::kHatch, ZorvDb::kHatch, H::kHatchKinds, [](H& h, bool r) { return h.UndoHatch(r); });
        H::RegisterClass(ZorvDb::kSymbol, ZorvDb::kSymbol, H::kShapeKinds, [](H& h, bool r) { return h.UndoSymbol(r); });
    }
} g_undoShapesRegistration;

} // namespace

bool CZorvUndoHandler::UndoDimension(bool redo)
{
    auto* e = dynamic_cast<CZorvDbDimension*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    // Point records hold a displacement and stay unchanged. For a stored (5, 0), undo adds (-5, 0)
    // and redo adds (5, 0).
    const CZorvGeVector2d v = redo ? CZorvGeVector2d(r.xyValue.x, r.xyValue.y)
                                   : CZorvGeVector2d(-r.xyValue.x, -r.xyValue.y);
    switch (r.nEditKind) {
    case ZorvDbUndo::kMove:
    case ZorvDbUndo::kMirror:
    case ZorvDbUndo::kRotate:
    case ZorvDbUndo::kScale:
        TransformEntity(e, redo, true);
        break;
    case ZorvDbUndo::kText:
        ExchangeText(r, e->dimensionText(), [e](const wchar_t* s) { e->setDimensionText(CStringW(s)); });
        break;
    case ZorvDbUndo::kMovePoint: {
        const int i = r.nIndex;
        // Index 0 is the text offset in every dimension kind; the meaning of the higher indexes
        // depends on dimType.
        if (i == 0) {
            e->setTextOffsetVector(e->textOffset() + v);
            break;
        }
        // The static casts below have only dimType to go by, so its value must agree with the
        // object's real class.
        switch (e->dimType()) {
        case D::kAligned:
        case D::kHorizontal:
        case D::kVertical: {
            auto* a = static_cast<CZorvDbAlignedDimension*>(e);
            if (i == 1) a->setDimLinePoint(a->dimLinePoint() + v);
            else if (i == 2) a->setStartPoint(a->startPoint() + v);
            else if (i == 3) a->setEndPoint(a->endPoint() + v);
            else if (i == 4) a->setOblique(ExchangeAngle(a->oblique()));
            break;
        }
        case D::kRadial:
        case D::kDiametric: {
            auto* c = static_cast<CZorvDbChordDimension*>(e);
            if (i == 1) {
                c->setChordPoint(c->chordPoint() + v);
            } else if (i == 2) {
                // Also a swap: with 10 in the record and a leader length of 4, the dimension gets
                // 10 and the record keeps (4, 0) for the way back.
                const double old = c->leaderLength();
                c->seLeaderLength(r.xyValue.x);
                r.xyValue = ZorvXY(old, 0.0);
            }
            break;
        }
        case D::k3PointAngular: {
            auto* a = static_cast<CZorvDb3PointAngularDimension*>(e);
            if (i == 1) a->setArcPoint(a->arcPoint() + v);
            else if (i == 2) a->setStartPoint(a->startPoint() + v);
            else if (i == 3) a->setEndPoint(a->endPoint() + v);
            else if (i == 4) a->setCenterPoint(a->centerPoint() + v);
            break;
        }
        case D::k2LineAngular:
            if (i == 1) {
                auto* a = static_cast<CZorvDb2LineAngularDimension*>(e);
                a->setArcPoint(a->arcPoint() + v);
            }
            break;
        case D::kLeader: {
            auto* l = static_cast<CZorvDbLeaderDimension*>(e);
            if (i == 1) l->setLeadEndPoint(l->leadEndPoint() + v, CZorvGePoint2d::kOrigin);
            else if (i == 2) l->setDefPoint(l->defPoint() + v);
            break;
        }
        default: break;
        }
        break;
    }
    default: break;
    }
    // Reached for every kind and index, so a new case above needs no refresh of its own.
    e->markForRegeneration();
    e->setGripPoints();
    return true;
}

// Only the transforms look at `redo`. The other kinds flip the record's kind or swap its value, so
// that the same code serves both directions.
bool CZorvUndoHandler::UndoHatch(bool redo)
{
    auto* e = dynamic_cast<CZorvDbHatch*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    switch (r.nEditKind) {
    case ZorvDbUndo::kAddedEntity:
        e->setErased();
        r.nEditKind = ZorvDbUndo::kEraseEntity;
        // The boundaries' flag follows the hatch: it is cleared when the hatch is erased and set
        // when the hatch returns. Null entries in the boundary list are skipped.
        for (CZorvDbEntity* b : e->Boundaries())
            if (b) b->SetBoundary(0);
        break;
    case ZorvDbUndo::kEraseEntity:
        e->resetObjectStatus(CZorvDbObject::kErased);
        r.nEditKind = ZorvDbUndo::kAddedEntity;
        for (CZorvDbEntity* b : e->Boundaries())
            if (b) b->SetBoundary(1);
        break;
    case ZorvDbUndo::kMove:
    case ZorvDbUndo::kMirror:
    case ZorvDbUndo::kRotate:
    case ZorvDbUndo::kScale:
        TransformEntity(e, redo, true);
        break;
    case ZorvDbUndo::kText:
        ExchangeText(r, e->Pattern().GetString(), [e](const wchar_t* s) { e->SetPattern(CStringW(s)); });
        break;
    case ZorvDbUndo::kArcAngle:
        e->SetRotation(ExchangeAngle(e->Rotation()));
        break;
    case ZorvDbUndo::kParam: {
        // The old scale is read before it is overwritten and goes back into the record, in x as
        // the restore expects it.
        const double old = e->Scale();
        e->SetScale(r.xyValue.x);
        r.xyValue = ZorvXY(old, 0.0);
        break;
    }
    default: break;
    }
    return true;
}

// The selection transforms move, turn and scale a symbol's placement and record it; doing nothing
// here would leave the user no way back, so the record is applied through the symbol's own
// transforms, as a block reference's is.
bool CZorvUndoHandler::UndoSymbol(bool redo)
{
    // TransformEntity accepts the null that the cast gives when the record names no symbol. Kinds
    // other than the four transforms change nothing.
    TransformEntity(dynamic_cast<CZorvDbSymbol*>(CurrentEntity()), redo, true);
    return true;
}
