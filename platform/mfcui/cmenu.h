#pragma once
// CMenu: a menu handle with the framework's calls. A CMenu made by LoadMenu or Create...Menu
// owns its menu and destroys it; one given by GetSubMenu or FromHandle does not.
#include "mfcui/winmenu.h"
#include "mfc/cobject.h"

#include <map>
#include <memory>

class CWnd;

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL LoadMenu(UINT id);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();

    // The popup at `position` (valid while this menu lives), nullptr when there is none.
    CMenu* GetSubMenu(int position) const;
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    UINT EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
    UINT CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr)
    {
        return ::AppendMenuA(m_hMenu, flags, id, text);
    }
    BOOL AppendMenu(UINT flags, UINT_PTR id, const wchar_t* text) { return ::AppendMenuW(m_hMenu, flags, id, text); }
    BOOL DeleteMenu(UINT item, UINT flags) { return ::DeleteMenu(m_hMenu, item, flags); }

    // Shows the menu at a screen point for `owner`: its items are updated through the owner's
    // command routing first. The chosen command goes to the owner as WM_COMMAND, or, with
    // TPM_RETURNCMD, is returned instead (0: nothing chosen).
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);

    static CMenu* FromHandle(HMENU menu);

private:
    bool m_owned = false;
    mutable std::map<HMENU, std::unique_ptr<CMenu>> m_subMenus;
};
