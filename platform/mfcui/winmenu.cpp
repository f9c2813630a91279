/*
 * Keeps Win32-style menus as plain data: a handle is the address of a heap object holding a vector
 * of items, and a set of live handles decides which of them are valid. FindItem resolves a
 * position or a command id to an item, and MakeItem builds the item that append, insert and modify
 * store, so these share one treatment of flags, ids and popups. A popup item owns its submenu, so
 * menus form a tree that DestroyMenu frees from the top. ZorvLoadMenu builds such a tree from a
 * resource table through the same calls.
 */
#include "mfcui/winmenu.h"

#include "mfcui/zorvresources.h"
#include "win/unicodeconv.h"

#include <set>
#include <vector>

struct HMENU__ {
    struct Item {
        UINT flags = 0; // state and type bits; MF_POPUP for a popup
        UINT id = 0;
        std::string text;
        // The submenu, owned through this item: destroying the menu or deleting the item destroys
        // it too. Null for commands and separators.
        HMENU popup = nullptr;
    };
    std::vector<Item> items;
};

namespace {

// A local static, so the set is built on first use, whichever caller comes first.
std::set<HMENU>& Live()
{
    static std::set<HMENU> live;
    return live;
}

// Looks the pointer up without reading through it, so a stale or foreign handle can be tested
// before any access.
bool Valid(HMENU m) { return m && Live().count(m) != 0; }

HMENU NewMenu()
{
    auto* m = new HMENU__;
    Live().insert(m);
    return m;
}

// The item of `menu` named by position or command (searched through popups too).
HMENU__::Item* FindItem(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr, std::size_t* index = nullptr)
{
    // Also guards the recursion below: a popup whose handle is no longer live is passed over
    // instead of read.
    if (!Valid(menu))
        return nullptr;
    // A position counts in this menu alone and is not carried into popups. The returned pointer
    // points into the vector, so it holds only until items are added or removed.
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return nullptr;
        if (owner) *owner = menu;
        if (index) *index = item;
        return &menu->items[item];
    }
    // This level is searched before any popup, so a command here wins over the same id inside a
    // submenu, even one placed earlier. Popups and separators are skipped because their id stays 0
    // and would match a search for command 0.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        auto& it = menu->items[i];
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (owner) *owner = menu;
            if (index) *index = i;
            return &it;
        }
    }
    // Then depth first: owner and index are filled in by the call that finds the item, so they
    // name the submenu that really holds it.
    for (auto& it : menu->items) {
        if (it.popup)
            if (auto* found = FindItem(it.popup, item, flags, owner, index))
                return found;
    }
    return nullptr;
}

HMENU__::Item MakeItem(UINT flags, UINT_PTR idOrPopup, const char* text, bool* ok)
{
    HMENU__::Item it;
    *ok = true;
    // MF_BYPOSITION says how the caller named a place and is no state of the item, so it is not
    // stored.
    it.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) {
        HMENU popup = reinterpret_cast<HMENU>(idOrPopup);
        // A dead popup handle is refused before anything is stored, so the callers can give up
        // with the menu unchanged.
        if (!Valid(popup)) {
            *ok = false;
            return it;
        }
        it.popup = popup;
    } else if (!(flags & MF_SEPARATOR)) {
        it.id = static_cast<UINT>(idOrPopup);
    }
    if (text && !(flags & MF_SEPARATOR))
        it.text = text;
    return it;
}

// Popups are filled by recursion before being attached; the append then hands their ownership to
// the parent menu.
void Build(HMENU menu, const std::vector<ZorvMenuItem>& items)
{
    for (const auto& item : items) {
        if (item.IsPopup()) {
            HMENU sub = CreatePopupMenu();
            Build(sub, item.items);
            AppendMenuA(menu, MF_POPUP | item.flags, reinterpret_cast<UINT_PTR>(sub), item.text.c_str());
        } else if (item.IsSeparator()) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu, MF_STRING | item.flags, item.id, item.text.c_str());
        }
    }
}

} // namespace

HMENU CreateMenu() { return NewMenu(); }
HMENU CreatePopupMenu() { return NewMenu(); }
BOOL IsMenu(HMENU menu) { return Valid(menu); }

BOOL DestroyMenu(HMENU menu)
{
    if (!Valid(menu))
        return FALSE;
    // The handle leaves the set before the popups are walked, so a menu reached again during the
    // recursion fails Valid and is not deleted twice.
    Live().erase(menu);
    for (auto& it : menu->items)
        if (it.popup)
            DestroyMenu(it.popup);
    delete menu;
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text)
{
    if (!Valid(menu))
        return FALSE;
    bool ok;
    auto it = MakeItem(flags, idOrPopup, text, &ok);
    if (!ok)
        return FALSE;
    menu->items.push_back(std::move(it));
    return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, const wchar_t* text)
{
    std::string utf8 = text ? unicode::WideToUtf8(text) : std::string();
    // A null text is passed on as null, not as an empty string.
    return AppendMenuA(menu, flags, idOrPopup, text ? utf8.c_str() : nullptr);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text)
{
    if (!Valid(menu))
        return FALSE;
    std::size_t at = menu->items.size();
    HMENU owner = menu;
    // Position -1 appends to the menu itself, whatever the flags say.
    if (position != static_cast<UINT>(-1)) {
        std::size_t index = 0;
        // A command may be found inside a popup; owner then becomes that popup and the new item
        // goes in there, before the found one. By position, a place past the end appends: with 3
        // items, position 7 gives at = 3. An unknown command fails.
        if (FindItem(menu, position, flags, &owner, &index))
            at = index;
        else if (flags & MF_BYPOSITION)
            at = menu->items.size();
        else
            return FALSE;
    }
    bool ok;
    auto it = MakeItem(flags, idOrPopup, text, &ok);
    if (!ok)
        return FALSE;
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text)
{
    // The same flags serve twice: MF_BYPOSITION chooses the lookup here, and the rest become the
    // state of the new item.
    HMENU__::Item* item = FindItem(menu, position, flags);
    if (!item)
        return FALSE;
    bool ok;
    auto replacement = MakeItem(flags, idOrPopup, text, &ok);
    if (!ok)
        return FALSE;
    // The replaced popup is destroyed unless the new item carries the same handle, which must
    // survive. This comes after the replacement is known to be good, so a refused change costs
    // nothing.
    if (item->popup && item->popup != replacement.popup)
        DestroyMenu(item->popup);
    *item = std::move(replacement);
    return TRUE;
}

static BOOL Erase(HMENU menu, UINT position, UINT flags, bool destroy)
{
    HMENU owner = nullptr;
    std::size_t index = 0;
    if (!FindItem(menu, position, flags, &owner, &index))
        return FALSE;
    // Read before the erase, which destroys the item holding the handle.
    HMENU popup = owner->items[index].popup;
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (destroy && popup)
        DestroyMenu(popup);
    return TRUE;
}

// Deleting destroys a popup with its item; RemoveMenu leaves it live, and the caller then has to
// attach or destroy it.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Erase(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Erase(menu, position, flags, false); }

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU__::Item* it = FindItem(menu, item, flags);
    if (!it)
        return static_cast<UINT>(-1);
    UINT previous = it->flags & (MF_GRAYED | MF_DISABLED);
    // Replaces both bits together, leaving check marks and type bits alone. On a grayed item
    // (0x1), MF_ENABLED (0) stores 0 and returns 1.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU__::Item* it = FindItem(menu, item, flags);
    if (!it)
        return static_cast<DWORD>(-1);
    DWORD previous = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    if (!Valid(menu))
        return FALSE;
    BOOL found = FALSE;
    if (flags & MF_BYPOSITION) {
        // The size test ends the loop when last lies past the end of the menu.
        for (UINT p = first; p <= last && p < menu->items.size(); ++p) {
            auto& it = menu->items[p];
            it.flags &= ~MF_CHECKED;
            if (p == check) {
                it.flags |= MF_CHECKED | MFT_RADIOCHECK;
                found = TRUE;
            }
        }
        return found;
    }
    // Ids in the range that the menu lacks are skipped, and each lookup searches popups too, so a
    // group may sit in a submenu.
    for (UINT id = first; id <= last; ++id) {
        if (HMENU__::Item* it = FindItem(menu, id, MF_BYCOMMAND)) {
            it->flags &= ~MF_CHECKED;
            if (id == check) {
                it->flags |= MF_CHECKED | MFT_RADIOCHECK;
                found = TRUE;
            }
        }
        // Leaves before the increment: with last at the largest UINT, ++id would wrap to 0 and the
        // loop condition would hold for ever.
        if (id == last)
            break;
    }
    return found;
}

int GetMenuItemCount(HMENU menu)
{
    return Valid(menu) ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    if (!Valid(menu) || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const auto& it = menu->items[static_cast<std::size_t>(position)];
    return it.popup ? static_cast<UINT>(-1) : it.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    if (!Valid(menu) || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return nullptr;
    return menu->items[static_cast<std::size_t>(position)].popup;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    HMENU__::Item* it = FindItem(menu, item, flags);
    if (!it)
        return static_cast<UINT>(-1);
    // For a popup only the low byte of the state is kept, to make room for the count: a grayed
    // popup (0x11) with 3 items gives 0x311.
    UINT state = it->flags & ~MF_BYPOSITION;
    if (it->popup)
        state = (state & 0xFF) | (static_cast<UINT>(it->popup->items.size() & 0xFF) << 8);
    return state;
}

std::string GetMenuStringUtf8(HMENU menu, UINT item, UINT flags)
{
    HMENU__::Item* it = FindItem(menu, item, flags);
    return it ? it->text : std::string();
}

HMENU ZorvLoadMenu(UINT id)
{
    const auto* table = zorvres::FindMenu(id);
    if (!table)
        return nullptr;
    // The new menu belongs to the caller, who frees it, popups included, with DestroyMenu.
    HMENU menu = CreateMenu();
    Build(menu, *table);
    return menu;
}
