// The restores of the entity classes that record their own kinds. Each exchanges the value kept
// in the record with the entity's current one (or applies the change in the direction of the
// redo flag), so that the same record, moved to the other list, takes the entity back the other
// way. Further classes join with CZorvUndoHandler::RegisterClass from their own files.
#include "zorvdb/dbundo/zorvundohandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbtablerecord.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <optional>
#include <cwchar>
#include <utility>

namespace {

using H = CZorvUndoHandler;

wchar_t* HeapCopyText(const wchar_t* s)
{
    const std::size_t n = s ? std::wcslen(s) : 0;
    auto* copy = new wchar_t[n + 1];
    if (n) std::wmemcpy(copy, s, n);
    copy[n] = L'\0';
    return copy;
}

// Exchanges the record's string block with `current`: the record keeps a copy of `current`,
// and the old block is released after `apply` has taken it.
template <typename Apply>
void ExchangeString(tagUndoEditEntity& r, const wchar_t* current, Apply apply)
{
    wchar_t* copy = HeapCopyText(current);
    apply(r.pszData ? r.pszData : L"");
    delete[] r.pszData;
    r.pszData = copy;
}

struct UndoClassesRegistration {
    UndoClassesRegistration()
    {
        H::RegisterClass(ZorvDb::kArc, ZorvDb::kArc, H::kCurveKinds, [](H& h, bool r) { return h.UndoArc(r); });
        H::RegisterClass(ZorvDb::kCircle, ZorvDb::kCircle, H::kCurveKinds, [](H& h, bool r) { return h.UndoCircle(r); });
        H::RegisterClass(ZorvDb::kLine, ZorvDb::kLine, H::kCurveKinds, [](H& h, bool r) { return h.UndoLine(r); });
        H::RegisterClass(ZorvDb::kPolyline, ZorvDb::kPolyline, H::kCurveKinds,
                         [](H& h, bool r) { return h.UndoPolyline(r); });
        H::RegisterClass(ZorvDb::kBox, ZorvDb::kBox, H::kCurveKinds, [](H& h, bool r) { return h.UndoBox(r); });
        H::RegisterClass(ZorvDb::kBlockInsert, ZorvDb::kBlockInsert, H::kShapeKinds,
                         [](H& h, bool r) { return h.UndoBlock(r); });
        // Attribute definitions and attributes are texts and are restored as texts.
        for (int type : {int(ZorvDb::kText), int(ZorvDb::kAttribDefinition), int(ZorvDb::kAttribute)})
            H::RegisterClass(type, ZorvDb::kText, H::kShapeKinds, [](H& h, bool r) { return h.UndoText(r); });
        H::RegisterClass(ZorvDb::kRect, ZorvDb::kRect, H::kShapeKinds, [](H& h, bool r) { return h.UndoRect(r); });
    }
} g_undoClassesRegistration;

} // namespace

bool CZorvUndoHandler::UndoArc(bool)
{
    auto* e = dynamic_cast<CZorvDbArc*>(CurrentEntity());
    if (!e) return true;
    if (m_Current.nEditKind == ZorvDbUndo::kArcAngle) {
        if (m_Current.nIndex == 0) e->setStartAngle(ExchangeAngle(e->StartAngle()));
        else e->setEndAngle(ExchangeAngle(e->EndAngle()));
    } else if (m_Current.nEditKind == ZorvDbUndo::kRadius) {
        const double old = e->Radius();
        e->setRadius(m_Current.xyValue.x);
        m_Current.xyValue = ZorvXY(old, 0.0);
    }
    e->setGripPoints();
    e->invalidateCurveCache();
    return true;
}

bool CZorvUndoHandler::UndoCircle(bool)
{
    auto* e = dynamic_cast<CZorvDbCircle*>(CurrentEntity());
    if (!e) return true;
    if (m_Current.nEditKind == ZorvDbUndo::kRadius) {
        const double old = e->Radius();
        e->setRadius(m_Current.xyValue.x);
        m_Current.xyValue = ZorvXY(old, 0.0);
    }
    e->setGripPoints();
    return true;
}

bool CZorvUndoHandler::UndoLine(bool)
{
    auto* e = dynamic_cast<CZorvDbLine*>(CurrentEntity());
    if (!e) return true;
    if (m_Current.nEditKind == ZorvDbUndo::kMovePoint) {
        const CZorvGeVector2d v(m_Current.xyValue);
        if (m_Current.nIndex == 0) e->setStartPoint(e->StartPoint() - v);
        else e->setEndPoint(e->EndPoint() - v);
        m_Current.xyValue = ZorvXY(-v.x, -v.y);
    }
    e->setGripPoints();
    return true;
}

bool CZorvUndoHandler::UndoBox(bool)
{
    auto* e = dynamic_cast<CZorvDbBox*>(CurrentEntity());
    if (!e) return true;
    if (m_Current.nEditKind == ZorvDbUndo::kMovePoint) {
        const double w = e->Width();
        const double h = e->Height();
        e->SetWidth(m_Current.xyValue.x);
        e->SetHeight(m_Current.xyValue.y);
        m_Current.xyValue = ZorvXY(w, h);
    }
    e->setGripPoints();
    return true;
}

bool CZorvUndoHandler::UndoPolyline(bool)
{
    auto* e = dynamic_cast<CZorvDbPolyline*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    const int i = r.nIndex;
    const bool valid = i >= 0 && static_cast<unsigned long>(i) < e->NumVerts();
    switch (r.nEditKind) {
    case ZorvDbUndo::kBulge:
        if (valid) {
            const double old = e->GetBulgeAt(static_cast<unsigned long>(i));
            e->SetBulgeAt(static_cast<unsigned long>(i), r.xyValue.x);
            r.xyValue.x = old;
        }
        break;
    case ZorvDbUndo::kReclose:
        e->SetClosed(false);
        r.nEditKind = ZorvDbUndo::kReopen;
        break;
    case ZorvDbUndo::kReopen:
        e->SetClosed(true);
        r.nEditKind = ZorvDbUndo::kReclose;
        break;
    case ZorvDbUndo::kMovePoint:
        if (valid) {
            CZorvGePoint2d old;
            e->GetPointAt(static_cast<unsigned long>(i), old);
            e->SetPointAt(static_cast<unsigned long>(i), r.ptBase);
            r.ptBase = old;
        }
        break;
    case ZorvDbUndo::kInsertVertex:
        if (valid) {
            e->GetPointAt(static_cast<unsigned long>(i), r.ptBase);
            e->RemoveVertexAt(i);
            r.nEditKind = ZorvDbUndo::kRemoveVertex;
        }
        break;
    case ZorvDbUndo::kRemoveVertex:
        if (i >= 0 && static_cast<unsigned long>(i) <= e->NumVerts()) {
            e->AddVertexAt(static_cast<unsigned long>(i), r.ptBase, 0.0, -1.0, -1.0);
            r.nEditKind = ZorvDbUndo::kInsertVertex;
            r.ptBase = CZorvGePoint2d(0.0, 0.0);
        }
        break;
    case ZorvDbUndo::kReverse:
        e->Reverse();
        break;
    case ZorvDbUndo::kChangeStart: {
        const int count = static_cast<int>(e->NumVerts());
        // The start moved to the last vertex reverses the polyline (the kernel's rule for the
        // last vertex, open or closed), so reversing again undoes and redoes it (nIndex2 1). Made
        // the designed way, the start of the open polyline (18.433,8.708), (18.319,8.472),
        // (20.776,7.543) moved to its last vertex was undone by moving it to vertex 0: nothing,
        // and the polyline stayed reversed.
        if (r.nIndex2 == 1 || (r.nIndex2 != 0 && i == count - 1)) {
            if (count > 0) e->ChangeStart(count - 1);
            r.nIndex2 = 1;
            break;
        }
        int n = count - i;
        if (!e->IsClosed()) n -= 1;
        if (n >= 0 && n < count) {
            // A turn that would start at the last vertex would reverse instead: it is made in two
            // (a closed square whose start moved to vertex 1 came back reversed).
            if (n == count - 1 && count >= 3) {
                e->ChangeStart(count - 2);
                e->ChangeStart(1);
            } else {
                e->ChangeStart(n);
            }
            r.nIndex = n;
            r.nIndex2 = 0;
        }
        break;
    }
    default: break;
    }
    e->setGripPoints();
    return true;
}

bool CZorvUndoHandler::UndoBlock(bool redo)
{
    TransformEntity(dynamic_cast<CZorvDbBlockInsert*>(CurrentEntity()), redo, true);
    return true;
}

bool CZorvUndoHandler::UndoText(bool redo)
{
    auto* e = dynamic_cast<CZorvDbText*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    switch (r.nEditKind) {
    case ZorvDbUndo::kMove:
    case ZorvDbUndo::kMirror:
    case ZorvDbUndo::kRotate:
        TransformEntity(e, redo, true);
        break;
    case ZorvDbUndo::kScale:
        if (r.nIndex == -1 || r.nIndex == 0) {
            TransformEntity(e, redo, true);
        } else if (r.nIndex == 1) {
            const double old = e->widthFactor();
            e->setWidthFactor(r.xyValue.x);
            r.xyValue = ZorvXY(old, 0.0);
        } else if (r.nIndex == 2) {
            e->setOblique(ExchangeAngle(e->oblique()));
        } else if (r.nIndex == 3) {
            const double old = e->height();
            e->setHeight(r.xyValue.y);
            r.xyValue = ZorvXY(0.0, old);
        }
        break;
    case ZorvDbUndo::kText:
        if (r.nIndex == 1) {
            ExchangeString(r, e->textString(), [e](const wchar_t* s) { e->setTextString(s); });
        } else {
            auto* style = dynamic_cast<CZorvDbTableRecord*>(e->textStyle().getPObject());
            CZorvDbDatabase* db = e->database();
            ExchangeString(r, style ? style->getName() : L"", [e, db](const wchar_t* name) {
                CZorvDbObjectId id;
                if (!db) return;
                CZorvDbTextStyleTable* table = db->textStyleTable();
                CStringW upper(name);
                upper.MakeUpper();
                // A style that no longer exists leaves the text in the style it has.
                if (table->getAt(name, id) || table->getAt(upper.GetString(), id)) e->setTextStyle(id);
            });
        }
        break;
    default: break;
    }
    e->setGripPoints();
    return true;
}

namespace {

// The matrix of the move, mirror or rotation a record applies (kinds 8 to 10).
CZorvGeMatrix2d AppliedTransform(const tagUndoEditEntity& r, bool redo)
{
    const CZorvGeVector2d v(r.xyValue.x, r.xyValue.y);
    if (r.nEditKind == ZorvDbUndo::kMove) return CZorvGeMatrix2d::translation(redo ? v : -v);
    if (r.nEditKind == ZorvDbUndo::kMirror) return CZorvGeMatrix2d::mirroring(CZorvGeLine2d(r.ptBase, v));
    return CZorvGeMatrix2d::rotation(redo ? v.angle() : -v.angle(), r.ptBase);
}

// The scaling that moves one edge of `e` to `to` (1 bottom, 2 right, 3 top, 4 left) with the
// opposite edge fixed, taken before the edge moves; none for a rectangle without that extent.
std::optional<CZorvGeMatrix2d> EdgeScaling(const CZorvDbRect& e, int edge, const ZorvXY& to)
{
    const double w = e.Width();
    const double h = e.Height();
    switch (edge) {
    case 1: if (h > 0.0) return CZorvGeMatrix2d::scaling(1.0, (to.y - e.top) / h, e.LeftTop()); break;
    case 2: if (w > 0.0) return CZorvGeMatrix2d::scaling((to.x - e.left) / w, 1.0, e.LeftBottom()); break;
    case 3: if (h > 0.0) return CZorvGeMatrix2d::scaling(1.0, (e.bottom - to.y) / h, e.LeftBottom()); break;
    case 4: if (w > 0.0) return CZorvGeMatrix2d::scaling((e.right - to.x) / w, 1.0, e.RightBottom()); break;
    default: break;
    }
    return std::nullopt;
}

} // namespace

// After each transform the rectangle's matrix is that of the transform applied.
bool CZorvUndoHandler::UndoRect(bool redo)
{
    auto* e = dynamic_cast<CZorvDbRect*>(CurrentEntity());
    if (!e) return true;
    tagUndoEditEntity& r = m_Current;
    switch (r.nEditKind) {
    case ZorvDbUndo::kMove:
    case ZorvDbUndo::kMirror:
    case ZorvDbUndo::kRotate:
        TransformEntity(e, redo, true);
        if (r.nEditKind != ZorvDbUndo::kMirror || r.xyValue.x != 0.0 || r.xyValue.y != 0.0)
            e->setMatrix(AppliedTransform(r, redo));
        break;
    case ZorvDbUndo::kScale:
        if (r.nIndex == -1) {
            TransformEntity(e, redo, true);
        } else if (r.nIndex >= 1 && r.nIndex <= 4) {
            if (const auto m = EdgeScaling(*e, r.nIndex, r.xyValue)) e->setMatrix(*m);
            double& edge = r.nIndex == 1 ? e->bottom : r.nIndex == 2 ? e->right : r.nIndex == 3 ? e->top : e->left;
            std::swap(edge, r.nIndex == 1 || r.nIndex == 3 ? r.xyValue.y : r.xyValue.x);
        } else if (r.nIndex >= 5 && r.nIndex <= 8) {
            CZorvGePoint2d f, m;
            if (r.nIndex == 5) f = e->RightTop(), m = e->LeftBottom();
            else if (r.nIndex == 6) f = e->LeftTop(), m = e->RightBottom();
            else if (r.nIndex == 7) f = e->LeftBottom(), m = e->RightTop();
            else f = e->RightBottom(), m = e->LeftTop();
            const CZorvGePoint2d t(r.xyValue.x, r.xyValue.y);
            const double dm = f.distanceTo(m);
            // A rectangle shrunk to its fixed corner cannot be scaled back.
            if (dm > 0.0) {
                const double scale = f.distanceTo(t) / dm;
                e->setMatrix(CZorvGeMatrix2d::scaling(scale, f));
                e->scaleBy(scale, f);
                r.xyValue = ZorvXY(m.x, m.y);
            }
        }
        break;
    default: break;
    }
    e->setGripPoints();
    return true;
}
