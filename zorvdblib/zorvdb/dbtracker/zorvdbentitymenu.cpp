// The entity context menu: menu 808 and CZorvDbEntityTracker::TrackMenuHandle, which shows the
// popup of the tracker's kind, greys what does not apply and carries out the chosen command on
// the tracked entity: the transforms of one entity, erase and explode, the polyline and spline
// vertex edits, divide, and the text and hatch property dialogs.
//
// Choices of our own:
// - Without a grip under the point, the commands take the entity's first grip as their base.
// - Move, Rotate, Scale and Mirror by Line with a typed point, angle or factor record the same
//   undo step as the click would, so a typed edit can be taken back too.
// - A typed scale factor that is 0, not finite or no number changes nothing.
// - Explode chosen for an entity that cannot explode changes nothing (it is not erased).
#include "zorvdb/dbtracker/zorvdbentitymenu.h"

#include "mfcui/zorvresources.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbcommand/zorvediting.h"
#include "zorvdb/dbdialog/dlggetvalue.h"
#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbdialog/dlgtextproperty.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbtracker/zorvtrackertransforms.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace ZorvEntityMenu {

namespace {

std::vector<ZorvMenuItem> Transforms(bool explode, bool divide)
{
    using I = ZorvMenuItem;
    std::vector<I> v = {I::Command("Copy", kCopy),       I::Command("Move", kMove),
                        I::Command("Rotate ", kRotate),  I::Command("Scale", kScale),
                        I::Command("Mirror X", kMirrorX), I::Command("Mirror Y", kMirrorY),
                        I::Command("Mirror by Line", kMirrorLine)};
    if (explode) v.push_back(I::Command("Explode", kExplode));
    if (divide) v.push_back(I::Command("Divide", kDivide));
    v.push_back(I::Command("Erase", kErase));
    return v;
}

std::vector<ZorvMenuItem> Join(std::vector<ZorvMenuItem> head, const std::vector<ZorvMenuItem>& tail)
{
    head.push_back(ZorvMenuItem::Separator());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
} // namespace

void RegisterResource()
{
    static bool done = false;
    if (done) return;
    done = true;
    using I = ZorvMenuItem;
    zorvres::RegisterMenu(kMenuId, {
        I::Popup("EntityPop", Join({I::Command("UnSelect", kUnSelect)}, Transforms(true, true))),
        I::Popup("Polyline", Join({I::Command("Change Start", kChangeStart), I::Command("Reverse Polyline", kReverse),
                                   I::Command("Break", kBreak), I::Command("Join", kJoin),
                                   I::Command("Insert Vertex", kInsertVertex), I::Command("Delete Vertex", kDeleteVertex),
                                   I::Command("Line/Arc", kLineArc), I::Command("Change Param", kChangeParam)},
                                  Transforms(true, true))),
        I::Popup("CSpline", Join({I::Command("Reverse", kReverse), I::Command("Insert Vertex", kInsertVertex),
                                  I::Command("Delete Vertex", kDeleteVertex), I::Command("Line/Arc", kLineArc)},
                                 Transforms(false, false))),
        I::Popup("Text", Join({I::Command("Properties..", kTextProperties)}, Transforms(false, false))),
        I::Popup("Hatch", Join({I::Command("Properties..", kHatchProperties), I::Command("Explode", kExplode)},
                               Transforms(false, false))),
        I::Popup("General", {I::Command("Move", kGeneralMove), I::Command("Copy", kGeneralCopy),
                             I::Command("Copy-Rotate", kGeneralCopyRotate), I::Command("Rotate", kGeneralRotate),
                             I::Command("Mirror", kGeneralMirror), I::Command("Scale", kGeneralScale)}),
    });
}

void EnsureLoaded()
{
    RegisterResource();
    if (CZorvDbEntityTracker::m_Menu.m_hMenu) return;
    CZorvDbEntityTracker::m_Menu.LoadMenu(kMenuId);
    // The menu goes before the framework's menu table does at exit.
    static bool atExit = false;
    if (!atExit) {
        atExit = true;
        std::atexit([] { CZorvDbEntityTracker::m_Menu.DestroyMenu(); });
    }
}


} // namespace ZorvEntityMenu

namespace {

using namespace ZorvEntityMenu;

CZorvGePoint2d TypedPoint(CZorvDbEntityTracker& t)
{
    const auto& xy = t.resBuffer().value.point;
    return CZorvGePoint2d(xy.x, xy.y);
}

double TypedNumber(CZorvDbEntityTracker& t, int result)
{
    if (result == 3004) return t.resBuffer().value.real;
    const CStringW text = t.typedText();
    return std::wcstod(text.GetString(), nullptr);
}

wchar_t* HeapCopy(const wchar_t* text)
{
    const std::size_t n = text ? std::wcslen(text) : 0;
    auto* block = new wchar_t[n + 1];
    if (n) std::wmemcpy(block, text, n);
    block[n] = 0;
    return block;
}

// Runs the value popup over `owner`; true on OK with the text typed.
bool AskValue(CWnd* owner, const wchar_t* label, const CStringW& value, CPoint screen, CStringW& out)
{
    CDlgGetValue dlg(owner);
    dlg.m_label = label;
    dlg.m_value = value;
    dlg.m_position = screen;
    if (dlg.DoModal() != IDOK) return false;
    out = dlg.m_value;
    return true;
}

} // namespace

int CZorvDbEntityTracker::TrackMenuHandle(CWnd* wnd, CPoint point, int grip)
{
    if (!m_entity || !wnd) return 0;
    EnsureLoaded();
    CDC* dc = m_dc ? m_dc : (m_database ? m_database->viewDC() : nullptr);
    const bool canDraw = dc && dc->m_hDC;
    const int savedRop = canDraw ? dc->GetROP2() : 0;
    auto restoreRop = [&] {
        if (canDraw) dc->SetROP2(savedRop);
    };
    CPoint screen = point;
    wnd->ClientToScreen(&screen);

    int position = kEntityPop;
    switch (m_type) {
    case kPolyline:
    case kSpline: position = ZorvEntityMenu::kPolyline; break;
    case kCSpline: position = ZorvEntityMenu::kCSpline; break;
    case kText: position = ZorvEntityMenu::kText; break;
    case kHatch: position = ZorvEntityMenu::kHatch; break;
    default: break;
    }
    CMenu* menu = m_Menu.GetSubMenu(position);
    if (!menu) return 0;
    m_popup = menu;
    if (position == ZorvEntityMenu::kPolyline) {
        const bool poly = m_type == kPolyline;
        menu->EnableMenuItem(kLineArc, poly ? 0 : MF_GRAYED);
        menu->EnableMenuItem(kBreak, poly ? 0 : MF_GRAYED);
        menu->EnableMenuItem(kJoin, poly ? 0 : MF_GRAYED);
        menu->EnableMenuItem(kChangeParam, poly ? MF_GRAYED : 0);
    } else if (position == kEntityPop) {
        const bool divide = m_type == kArc || m_type == kLine || m_type == kCircle;
        menu->EnableMenuItem(kDivide, divide ? 0 : MF_GRAYED | MF_DISABLED);
        menu->EnableMenuItem(kExplode, m_entity->classType() == ZorvDb::kBlockInsert ? 0 : MF_GRAYED | MF_DISABLED);
        const UINT inDb = m_entity->IsDbEntity() ? 0 : MF_GRAYED;
        for (UINT id : {kCopy, kMove, kRotate, kScale, kMirrorX, kMirrorY, kMirrorLine, kErase})
            menu->EnableMenuItem(id, inDb);
    }
    // No owner: the command is returned, and the owner's command routing must not re-grey the
    // items set above (the view holds no handlers for them).
    const UINT chosen = static_cast<UINT>(menu->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, nullptr));
    m_popup = nullptr;
    if (chosen == 0) {
        restoreRop();
        return 0;
    }

    // The base point: the grip named, or the first grip without one.
    std::vector<CZorvGePoint2d>* grips = nullptr;
    m_entity->getGripPointVec(grips);
    if (!grips || grips->empty()) {
        m_entity->setGripPoints();
        m_entity->getGripPointVec(grips);
    }
    if (!grips || grips->empty()) {
        restoreRop();
        return 0;
    }
    if (grip < 0 || grip >= static_cast<int>(grips->size())) grip = 0;
    const CZorvGePoint2d B = (*grips)[static_cast<std::size_t>(grip)];
    CZorvDbDatabase* db = m_entity->database() ? m_entity->database() : m_database;
    CZorvCommandHandler* handler = m_handler ? m_handler : (db ? dynamic_cast<CZorvCommandHandler*>(db->commandHandler()) : nullptr);
    const CZorvDbObjectId id = m_entity->objectId();

    auto beginRedraw = [&] {
        UnDrawGripBox();
        if (canDraw) {
            dc->SetROP2(R2_MASKNOTPEN);
            m_entity->Draw(dc);
            dc->SetROP2(R2_XORPEN);
        }
    };
    auto endRedraw = [&] {
        if (canDraw) m_entity->Draw(dc);
        DrawGripBox(false);
        restoreRop();
    };
    auto record = [&](int kind, bool cont) {
        tagUndoEditEntity r;
        r.nEditKind = kind;
        r.bContinue = cont;
        r.idEntity = id;
        return r;
    };
    // A polyline vertex at B, or at the grip before it.
    auto vertexIndex = [&](bool fallback) {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
        if (!pl) return -1;
        int i = pl->IsVertex(B, 0.001);
        if (i < 0 && fallback && grip > 0) i = pl->IsVertex((*grips)[static_cast<std::size_t>(grip - 1)], 0.001);
        return i;
    };
    // A drag of the entity by the tracker's own loop, with a typed value applied by `typed`.
    auto drag = [&](ZorvDb::TransFormOption option, int prompt, auto typed) {
        SetTransOpt(option);
        SetStartPoint(B, true);
        if (handler) handler->SetPrompt(prompt);
        const int r = Track(wnd, point, -1);
        if (r == 3004 || r == 3005 || r == 3007) {
            if (typed(r)) {
                m_entity->setGripPoints();
                wnd->Invalidate(TRUE);
            }
        }
        SetTransOpt(ZorvDb::kTransNone);
    };

    int result = 0;
    switch (chosen) {
    case kUnSelect: return -1;
    case kCopy: {
        CZorvDbEntity* work = CopyEntity(m_entity);
        if (!work) work = m_entity->CopyEntity(true);
        if (!work) break;
        if (!work->database()) work->setDatabase(db);
        CZorvDbEntityTracker* second = handler ? handler->CreateTracker(m_window ? m_window : wnd, work,
                                                                        ZorvDb::kTransCopyMove, false)
                                               : nullptr;
        int r = 0;
        if (second) {
            second->SetStartPoint(B, true);
            if (handler) handler->SetPrompt(ZorvDb::kPromptSecondPoint);
            r = second->Track(wnd, point, -1);
            if (r == 3005 && db) work->TranslateBy(db->lastPoint() - B);
        }
        // The second tracker goes first: it takes its grip boxes of the copy away as it goes.
        delete second;
        if ((r == 1 || r == 3005) && db) {
            ZorvDbAddEntityWithUndo(*db, work, false);
            work->setGripPoints();
        } else {
            delete work;
        }
        wnd->Invalidate(TRUE);
        break;
    }
    case kMove:
        drag(ZorvDb::kTransMove, ZorvDb::kPromptSecondPoint, [&](int r) {
            if (r != 3005) return false;
            const CZorvGeVector2d d = TypedPoint(*this) - B;
            tagUndoEditEntity rec = record(ZorvDbUndo::kMove, false);
            rec.xyValue = ZorvXY(d.x, d.y);
            ZorvDbAddUndo(db, rec);
            m_entity->TranslateBy(d);
            return true;
        });
        break;
    case kRotate:
        drag(ZorvDb::kTransRotate, ZorvDb::kPromptRotateAngle, [&](int r) {
            if (r == 3005) return false;
            const double a = _degreeToRadian(TypedNumber(*this, r));
            if (!std::isfinite(a)) return false;
            tagUndoEditEntity rec = record(ZorvDbUndo::kRotate, false);
            rec.xyValue = ZorvXY(std::cos(a), std::sin(a));
            rec.ptBase = B;
            ZorvDbAddUndo(db, rec);
            m_entity->RotateBy(a, B);
            return true;
        });
        break;
    case kScale:
        drag(ZorvDb::kTransScale, ZorvDb::kPromptScaleFactor, [&](int r) {
            if (r == 3005) return false;
            const double f = TypedNumber(*this, r);
            if (!ZorvEditing::UsableFactor(f)) return false;
            tagUndoEditEntity rec = record(ZorvDbUndo::kScale, false);
            rec.xyValue = ZorvXY(f, f);
            rec.ptBase = B;
            ZorvDbAddUndo(db, rec);
            m_entity->ScaleBy(f, B);
            return true;
        });
        break;
    case kMirrorLine:
        drag(ZorvDb::kTransMirror, ZorvDb::kPromptMenuPoint, [&](int r) {
            if (r != 3005) return false;
            const CZorvGePoint2d t = TypedPoint(*this);
            if (t.distanceTo(B) <= 0.0) return false;
            tagUndoEditEntity rec = record(ZorvDbUndo::kMirror, false);
            rec.xyValue = ZorvXY(t.x - B.x, t.y - B.y);
            rec.ptBase = B;
            ZorvDbAddUndo(db, rec);
            m_entity->Mirror(CZorvGeLine2d(B, t));
            return true;
        });
        break;
    case kMirrorX:
    case kMirrorY: {
        UnDrawGripBox();
        const CPoint s(static_cast<int>(B.x * _dDispScale), static_cast<int>(B.y * _dDispScale));
        const CPoint p = chosen == kMirrorX ? CPoint(s.x + 100, s.y) : CPoint(s.x, s.y + 100);
        const CZorvGePoint2d ws = ZorvTrackerTransforms::World(s);
        const CZorvGePoint2d wp = ZorvTrackerTransforms::World(p);
        tagUndoEditEntity rec = record(ZorvDbUndo::kMirror, false);
        rec.xyValue = ZorvXY(wp.x - ws.x, wp.y - ws.y);
        rec.ptBase = ws;
        ZorvDbAddUndo(db, rec);
        m_start = s;
        m_current = p;
        MirrorEntity(m_entity);
        m_entity->setGripPoints();
        DrawGripBox(false);
        restoreRop();
        return 0;
    }
    case kErase: {
        UnDrawGripBox();
        ZorvEditing::EraseWithRecord(m_entity, false);
        restoreRop();
        return -1;
    }
    case kExplode: {
        if (!ZorvEditing::ExplodeEntity(m_entity, true)) break;
        restoreRop();
        return -1;
    }
    case kChangeStart: {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
        const int i = vertexIndex(false);
        if (pl && i > 0 && pl->ChangeStart(i)) {
            tagUndoEditEntity rec = record(ZorvDbUndo::kChangeStart, false);
            rec.nIndex = i;
            ZorvDbAddUndo(db, rec);
            m_entity->setGripPoints();
            wnd->Invalidate(TRUE);
        }
        break;
    }
    case kReverse: {
        auto* curve = dynamic_cast<CZorvDbCurve*>(m_entity);
        if (!curve) break;
        beginRedraw();
        curve->Reverse();
        m_entity->setGripPoints();
        tagUndoEditEntity rec = record(ZorvDbUndo::kReverse, false);
        ZorvDbAddUndo(db, rec);
        endRedraw();
        break;
    }
    case kBreak: {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
        const int i = vertexIndex(false);
        if (!pl || i < 0 || !handler) break;
        if (CZorvDbEntity* piece = handler->CommandBreakPolyline(pl, i, false)) {
            if (db) {
                ZorvDbAddEntityWithUndo(*db, piece, true);
            } else {
                delete piece;
            }
        }
        wnd->Invalidate(TRUE);
        break;
    }
    case kJoin: {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
        if (!pl) break;
        if (pl->IsClosed()) {
            ZorvDbHost::MessageBox(L"Can not join with Closed Polyline");
            break;
        }
        if (!handler) break;
        std::set<CZorvDbEntity*> set;
        handler->GetEntities(ZorvDb::kPromptSelectEntities, &set);
        handler->CommandJoinPolyline(pl, set, false);
        wnd->Invalidate(TRUE);
        break;
    }
    case kInsertVertex: {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
        const int i = pl ? vertexIndex(true) : grip;
        if (pl && i < 0) break;
        CZorvGePoint2d at;
        if (!handler || handler->GetGePoint(ZorvDb::kPromptMenuPoint, at, B, 0) != 1) break;
        beginRedraw();
        bool done = false;
        if (pl) done = pl->AddVertexAt(static_cast<unsigned long>(i), at, 0.0, -1.0, -1.0);
        else if (auto* cs = dynamic_cast<CZorvDbCSpline*>(m_entity)) done = cs->AddCtrlVertexAt(static_cast<unsigned long>(i), at, 0);
        else if (auto* sp = dynamic_cast<CZorvDbSpline*>(m_entity)) done = sp->AddCtrlVertexAt(static_cast<unsigned long>(i), at) && sp->updatePoly();
        if (done) {
            tagUndoEditEntity rec = record(ZorvDbUndo::kInsertVertex, false);
            rec.nIndex = i;
            ZorvDbAddUndo(db, rec);
            m_entity->setGripPoints();
        }
        endRedraw();
        break;
    }
    case kDeleteVertex: {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
        const int i = pl ? vertexIndex(true) : grip;
        if (pl && i < 0) break;
        beginRedraw();
        tagUndoEditEntity rec = record(ZorvDbUndo::kBulge, false);
        rec.nIndex = i;
        CZorvGePoint2d removed;
        bool done = false;
        if (pl) {
            double bulge = 0.0;
            pl->GetBulgeAt(static_cast<unsigned long>(i), bulge);
            if (pl->GetPointAt(static_cast<unsigned long>(i), removed)) {
                rec.xyValue = ZorvXY(bulge, 0.0);
                ZorvDbAddUndo(db, rec);
                rec.bContinue = true;
                done = pl->RemoveVertexAt(i);
            }
        } else if (auto* cs = dynamic_cast<CZorvDbCSpline*>(m_entity)) {
            done = cs->GetCtrlVertexAt(static_cast<unsigned long>(i), removed) && cs->RemoveCtrlVertexAt(static_cast<unsigned long>(i));
        } else if (auto* sp = dynamic_cast<CZorvDbSpline*>(m_entity)) {
            done = sp->GetCtrlVertexAt(static_cast<unsigned long>(i), removed) && sp->RemoveCtrlVertexAt(static_cast<unsigned long>(i));
            if (done) sp->updatePoly();
        }
        if (done) {
            rec.nEditKind = ZorvDbUndo::kRemoveVertex;
            rec.ptBase = removed;
            ZorvDbAddUndo(db, rec);
            m_entity->setGripPoints();
        }
        endRedraw();
        break;
    }
    case kLineArc: {
        if (auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity)) {
            const int i = vertexIndex(true);
            if (i < 0) break;
            beginRedraw();
            const double old = pl->SegType(static_cast<unsigned long>(i)) == CZorvGePolyline2d::kArcSeg
                                   ? pl->GetBulgeAt(static_cast<unsigned long>(i))
                                   : 0.0;
            pl->SetBulgeAt(static_cast<unsigned long>(i), old != 0.0 ? 0.0 : 0.01);
            tagUndoEditEntity rec = record(ZorvDbUndo::kBulge, false);
            rec.nIndex = i;
            rec.xyValue = ZorvXY(old, 0.0);
            ZorvDbAddUndo(db, rec);
            m_entity->setGripPoints();
            endRedraw();
        } else if (auto* cs = dynamic_cast<CZorvDbCSpline*>(m_entity)) {
            beginRedraw();
            const unsigned char o = cs->GetCtrlOption(static_cast<unsigned int>(grip));
            cs->SetControlOption(static_cast<unsigned int>(grip), o == 0 ? 1 : 0);
            tagUndoEditEntity rec = record(ZorvDbUndo::kToggleOption, false);
            rec.nIndex = grip;
            ZorvDbAddUndo(db, rec);
            endRedraw();
        } else {
            beginRedraw();
            endRedraw();
        }
        break;
    }
    case kChangeParam: {
        auto* sp = dynamic_cast<CZorvDbSpline*>(m_entity);
        if (!sp) break;
        const double old = sp->GetFitParam();
        CStringW text;
        CStringW current;
        current.Format(L"%.3f", old);
        if (!AskValue(wnd, L"Fit Parameter:", current, screen, text)) break;
        const double v = std::wcstod(text.GetString(), nullptr);
        if (!(v < 1.0) || !std::isfinite(v)) break;
        beginRedraw();
        sp->SetFitParam(v);
        sp->updatePoly();
        tagUndoEditEntity rec = record(ZorvDbUndo::kBulge, false);
        rec.xyValue = ZorvXY(old, 0.0);
        ZorvDbAddUndo(db, rec);
        m_entity->setGripPoints();
        endRedraw();
        break;
    }
    case kDivide: {
        CStringW text;
        CStringW zero;
        zero.Format(L"%d", 0);
        if (!AskValue(wnd, L"Number of Divide:", zero, screen, text)) break;
        const long n = std::wcstol(text.GetString(), nullptr, 10);
        // A count beyond what a view can show is refused like a count of none.
        if (n <= 0 || n > 100000) break;
        if (m_type == kPolyline) {
            auto* pl = dynamic_cast<CZorvDbPolyline*>(m_entity);
            if (!pl) break;
            tagUndoEditEntity rec = record(ZorvDbUndo::kNothing, false);
            ZorvDbAddUndo(db, rec);
            const int i = vertexIndex(true);
            if (i >= 0) pl->DivideSegment(static_cast<int>(n), i, true);
            m_entity->setGripPoints();
            wnd->Invalidate(TRUE);
            break;
        }
        CZorvDbPolyline* pl = nullptr;
        if (m_type == kLine) {
            if (auto* l = dynamic_cast<CZorvDbLine*>(m_entity)) pl = new CZorvDbPolyline(*l, false);
        } else if (m_type == kArc) {
            if (auto* a = dynamic_cast<CZorvDbArc*>(m_entity)) pl = new CZorvDbPolyline(*a, false);
        } else if (m_type == kCircle) {
            if (auto* c = dynamic_cast<CZorvDbCircle*>(m_entity)) pl = new CZorvDbPolyline(*c, static_cast<int>(n), false);
        }
        if (!pl || !db) {
            delete pl;
            break;
        }
        if (m_type != kCircle) pl->DivideSegment(static_cast<int>(n), 0, false);
        pl->setGripPoints();
        ZorvDbAddEntityWithUndo(*db, pl, false);
        ZorvEditing::EraseWithRecord(m_entity, true);
        if (handler) {
            if (CZorvDbEntityTracker* t = handler->CreateTracker(m_window ? m_window : wnd, pl, ZorvDb::kTransNone, false)) {
                t->SetKeyWords(L"");
                handler->m_trackers.push_back(t);
                handler->m_selected.insert(pl);
            }
            if (CWnd* disp = handler->GetDispWindow(); disp && disp->m_hWnd) disp->SendMessage(WM_PAINT, 0, 0);
        }
        restoreRop();
        return -1;
    }
    case kTextProperties: {
        auto* text = dynamic_cast<CZorvDbText*>(m_entity);
        if (!text) break;
        CDlgTextProperty dlg(wnd);
        const double oldRotation = _radianToDegree(text->rotation());
        const double oldHeight = text->height();
        const double oldOblique = _radianToDegree(text->oblique());
        const double oldWidth = text->widthFactor();
        const CStringW oldText(text->textString() ? text->textString() : L"");
        CStringW oldStyle;
        if (auto* rec = dynamic_cast<CZorvDbTableRecord*>(text->textStyle().getPObject())) oldStyle = rec->getName();
        dlg.m_dRotation = oldRotation;
        dlg.m_dHeight = oldHeight;
        dlg.m_dOblique = oldOblique;
        dlg.m_dWidthFactor = oldWidth;
        dlg.m_strValue = oldText;
        dlg.m_strStyleName = oldStyle;
        if (dlg.DoModal() != IDOK) break;
        CZorvDbObjectId styleId;
        const bool styleKnown = db && db->textStyleTable()->getAt(dlg.m_strStyleName.GetString(), styleId, false);
        tagUndoEditEntity rec = record(ZorvDbUndo::kNothing, false);
        auto send = [&] {
            ZorvDbAddUndo(db, rec);
            rec.bContinue = true;
            rec.pszData = nullptr;
            rec.nIndex = -1;
        };
        if (styleKnown && dlg.m_strStyleName.CompareNoCase(oldStyle) != 0) {
            rec.nEditKind = ZorvDbUndo::kText;
            rec.pszData = HeapCopy(oldStyle.GetString());
            send();
        }
        if (dlg.m_dHeight != oldHeight) {
            rec.nEditKind = ZorvDbUndo::kScale;
            rec.nIndex = 3;
            rec.xyValue = ZorvXY(0.0, oldHeight);
            send();
        }
        if (std::fabs(dlg.m_dRotation - oldRotation) > 0.001) {
            const double a = _degreeToRadian(dlg.m_dRotation - oldRotation);
            rec.nEditKind = ZorvDbUndo::kRotate;
            rec.xyValue = ZorvXY(std::cos(a), std::sin(a));
            rec.ptBase = text->position();
            send();
        }
        if (std::fabs(dlg.m_dOblique - oldOblique) > 0.001) {
            const double a = _degreeToRadian(oldOblique);
            rec.nEditKind = ZorvDbUndo::kScale;
            rec.nIndex = 2;
            rec.xyValue = ZorvXY(std::cos(a), std::sin(a));
            send();
        }
        if (dlg.m_dWidthFactor != oldWidth) {
            rec.nEditKind = ZorvDbUndo::kScale;
            rec.nIndex = 1;
            rec.xyValue = ZorvXY(oldWidth, 0.0);
            send();
        }
        if (dlg.m_strValue.CompareNoCase(oldText) != 0) {
            rec.nEditKind = ZorvDbUndo::kText;
            rec.nIndex = 1;
            rec.pszData = HeapCopy(oldText.GetString());
            send();
        }
        beginRedraw();
        text->setRotation(_degreeToRadian(dlg.m_dRotation));
        text->setHeight(dlg.m_dHeight);
        text->setOblique(_degreeToRadian(dlg.m_dOblique));
        text->setWidthFactor(dlg.m_dWidthFactor);
        text->setTextString(dlg.m_strValue.GetString());
        if (styleKnown) text->setTextStyle(styleId);
        m_entity->setGripPoints();
        endRedraw();
        break;
    }
    case kHatchProperties: {
        auto* hatch = dynamic_cast<CZorvDbHatch*>(m_entity);
        if (!hatch) break;
        CDlgHatchPattern dialog(wnd);
        dialog.m_strAngle.Format(L"%f", _radianToDegree(hatch->Rotation()));
        dialog.m_dScale = hatch->Scale();
        dialog.m_strPattern = hatch->Pattern();
        const CStringW oldPattern = dialog.m_strPattern;
        const double oldScale = dialog.m_dScale;
        const double oldRotation = hatch->Rotation();
        if (dialog.DoModal() != IDOK || !dialog.PatternFileRead()) break;
        struct {
            CStringW angle;
            double scale;
            CStringW pattern;
        } const v{dialog.m_strAngle, dialog.m_dScale, dialog.m_strPattern};
        const double newRotation = _degreeToRadian(std::wcstod(v.angle.GetString(), nullptr));
        tagUndoEditEntity rec = record(ZorvDbUndo::kNothing, false);
        auto send = [&] {
            ZorvDbAddUndo(db, rec);
            rec.bContinue = true;
            rec.pszData = nullptr;
        };
        if (v.pattern.CompareNoCase(oldPattern) != 0) {
            rec.nEditKind = ZorvDbUndo::kText;
            rec.pszData = HeapCopy(oldPattern.GetString());
            send();
        }
        if (v.scale != oldScale) {
            rec.nEditKind = ZorvDbUndo::kParam;
            rec.xyValue = ZorvXY(oldScale, 0.0);
            send();
        }
        if (newRotation != oldRotation) {
            rec.nEditKind = ZorvDbUndo::kArcAngle;
            rec.xyValue = ZorvXY(std::cos(oldRotation), std::sin(oldRotation));
            send();
        }
        beginRedraw();
        if (std::isfinite(newRotation)) hatch->SetRotation(newRotation);
        hatch->SetScale(v.scale);
        hatch->SetPattern(v.pattern);
        endRedraw();
        break;
    }
    default: break;
    }
    if (handler) handler->SetPrompt(0);
    restoreRop();
    return result;
}
