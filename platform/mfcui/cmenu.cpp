/*
 * Wraps a native menu handle and tracks in m_owned whether this object must destroy it. The
 * loading, creating and attaching calls refuse when a handle is already held, so a menu is not
 * lost by overwriting. Wrappers for submenus and foreign handles are cached and do not own their
 * menus.
 */
#include "mfcui/cmenu.h"

#include "mfcui/zorvmodal.h"
#include "mfcui/zorvqtmenu.h"
#include "mfcwnd/wnd.h"

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT id)
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = ZorvLoadMenu(id);
    m_owned = m_hMenu != nullptr;
    return m_owned;
}

BOOL CMenu::CreateMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = ::CreateMenu();
    m_owned = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = ::CreatePopupMenu();
    m_owned = true;
    return TRUE;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !::IsMenu(menu))
        return FALSE;
    m_hMenu = menu;
    m_owned = true;
    return TRUE;
}

// Hands the menu to the caller, who must now destroy it; pointers got from GetSubMenu become
// invalid.
HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    m_owned = false;
    m_subMenus.clear();
    return h;
}

BOOL CMenu::DestroyMenu()
{
    m_subMenus.clear();
    BOOL ok = FALSE;
    if (m_hMenu && m_owned)
        ok = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_owned = false;
    return ok;
}

CMenu* CMenu::GetSubMenu(int position) const
{
    HMENU sub = ::GetSubMenu(m_hMenu, position);
    if (!sub)
        return nullptr;
    // Cached per handle, so repeated calls give the same pointer.
    auto& wrapper = m_subMenus[sub];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = sub; // not owned
    }
    return wrapper.get();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!::IsMenu(menu))
        return nullptr;
    static std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
    // Wrappers of menus destroyed since the last call are dropped here, so a pointer from
    // FromHandle must not outlive its menu.
    for (auto it = wrappers.begin(); it != wrappers.end();)
        it = ::IsMenu(it->first) ? std::next(it) : wrappers.erase(it);
    auto& wrapper = wrappers[menu];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = menu;
    }
    return wrapper.get();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*)
{
    if (!m_hMenu)
        return FALSE;
    if (owner)
        ZorvUpdateMenuItems(m_hMenu, owner);
    UINT id = CZorvModal::PopupMenu(m_hMenu, POINT{x, y});
    // A command that is disabled cannot be chosen.
    if (id != 0) {
        // A state of -1 means the id is not in the menu, perhaps because it changed while open.
        UINT state = ::GetMenuState(m_hMenu, id, MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)))
            id = 0;
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    if (id != 0 && owner && !(flags & TPM_NONOTIFY))
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return id != 0;
}
