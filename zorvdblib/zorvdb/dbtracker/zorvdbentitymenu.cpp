// The entity context menu: menu 808 and CZorvDbEntityTracker::TrackMenuHandle, which shows the
// popup of the tracker's kind, greys what does not apply and carries out the chosen command on
// the tracked entity through the menu's table (zorvdbentitymenutable.cpp): the transforms of one
// entity, erase and explode, the polyline and spline vertex edits, divide, and the text and
// hatch property dialogs.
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
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbtracker/zorvdbentitymenurun.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/zorvdbdatabase.h"

#include <cstdlib>
#include <optional>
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

using namespace ZorvEntityMenu;

namespace {

// The popup of menu 808 for a tracker's kind, with what does not apply greyed.
CMenu* PreparedPopup(int type, CZorvDbEntity& entity)
{
    using Kind = CZorvDbEntityTracker;
    int position = kEntityPop;
    switch (type) {
    case Kind::kPolyline:
    case Kind::kSpline: position = ZorvEntityMenu::kPolyline; break;
    case Kind::kCSpline: position = ZorvEntityMenu::kCSpline; break;
    case Kind::kText: position = ZorvEntityMenu::kText; break;
    case Kind::kHatch: position = ZorvEntityMenu::kHatch; break;
    default: break;
    }
    CMenu* menu = CZorvDbEntityTracker::m_Menu.GetSubMenu(position);
    if (!menu) return nullptr;
    if (position == ZorvEntityMenu::kPolyline) {
        const bool poly = type == Kind::kPolyline;
        menu->EnableMenuItem(kLineArc, poly ? 0 : MF_GRAYED);
        menu->EnableMenuItem(kBreak, poly ? 0 : MF_GRAYED);
        menu->EnableMenuItem(kJoin, poly ? 0 : MF_GRAYED);
        menu->EnableMenuItem(kChangeParam, poly ? MF_GRAYED : 0);
    } else if (position == kEntityPop) {
        const bool divide = type == Kind::kArc || type == Kind::kLine || type == Kind::kCircle;
        menu->EnableMenuItem(kDivide, divide ? 0 : MF_GRAYED | MF_DISABLED);
        menu->EnableMenuItem(kExplode, entity.classType() == ZorvDb::kBlockInsert ? 0 : MF_GRAYED | MF_DISABLED);
        const UINT inDb = entity.IsDbEntity() ? 0 : MF_GRAYED;
        for (UINT id : {kCopy, kMove, kRotate, kScale, kMirrorX, kMirrorY, kMirrorLine, kErase})
            menu->EnableMenuItem(id, inDb);
    }
    return menu;
}

} // namespace

int CZorvDbEntityTracker::TrackMenuHandle(CWnd* wnd, CPoint point, int grip)
{
    if (!m_entity || !wnd) return 0;
    EnsureLoaded();
    ZorvEntityMenuRun run(*this);
    run.entity = m_entity;
    run.type = m_type;
    run.wnd = wnd;
    run.window = m_window;
    run.point = point;
    run.dc = m_dc ? m_dc : (m_database ? m_database->viewDC() : nullptr);
    run.canDraw = run.dc && run.dc->m_hDC;
    run.savedRop = run.canDraw ? run.dc->GetROP2() : 0;
    run.screen = point;
    wnd->ClientToScreen(&run.screen);

    CMenu* menu = PreparedPopup(m_type, *m_entity);
    if (!menu) return 0;
    m_popup = menu;
    // No owner: the command is returned, and the owner's command routing must not re-grey the
    // items set above (the view holds no handlers for them).
    run.chosen = static_cast<UINT>(menu->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, run.screen.x, run.screen.y, nullptr));
    m_popup = nullptr;
    if (run.chosen == 0) {
        run.RestoreRop();
        return 0;
    }

    // The base point: the grip named, or the first grip without one.
    m_entity->getGripPointVec(run.grips);
    if (!run.grips || run.grips->empty()) {
        m_entity->setGripPoints();
        m_entity->getGripPointVec(run.grips);
    }
    if (!run.grips || run.grips->empty()) {
        run.RestoreRop();
        return 0;
    }
    run.grip = grip < 0 || grip >= static_cast<int>(run.grips->size()) ? 0 : grip;
    run.base = (*run.grips)[static_cast<std::size_t>(run.grip)];
    run.db = m_entity->database() ? m_entity->database() : m_database;
    run.handler = m_handler ? m_handler : (run.db ? dynamic_cast<CZorvCommandHandler*>(run.db->commandHandler()) : nullptr);
    run.id = m_entity->objectId();
    run.start = &m_start;
    run.current = &m_current;

    const ZorvEntityMenuRow* row = ZorvFindEntityMenuCommand(run.chosen);
    if (const std::optional<int> ended = row ? row->run(run) : std::nullopt) {
        run.RestoreRop();
        return *ended;
    }
    if (run.handler) run.handler->SetPrompt(0);
    run.RestoreRop();
    return 0;
}
