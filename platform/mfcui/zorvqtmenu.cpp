/*
 * Builds Qt menus from menu handles and keeps the two in step, with the handle as the source.
 * Filling walks a handle recursively and makes the actions; ZorvUpdateMenuItems asks a command
 * target about the commands and writes the answers into the handle alone. ZorvSyncQMenu then
 * carries texts and states over to the actions, so it has to run after the update to show its
 * results. It pairs actions with items by position, which needs a QMenu that still has the layout
 * it was filled with.
 */
#include "mfcui/zorvqtmenu.h"

#include "mfc/cmdtarget.h"
#include "mfcui/winmenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

const char* const kMenuProperty = "zorvHmenu";

QActionGroup* RadioGroup(QMenu* qmenu)
{
    // The radio items of one QMenu share one group. Only direct children are searched, because a
    // submenu is itself a child of this menu and its group must not be taken for this one.
    auto* group = qmenu->findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(qmenu);
        // Lets at most one action be checked, and also none.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return group;
}

void ApplyState(QMenu* qmenu, QAction* action, UINT state)
{
    action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
    bool radio = (state & MFT_RADIOCHECK) != 0;
    bool checked = (state & MF_CHECKED) != 0;
    // Membership follows the radio bit each time the state is applied, so an item that is no
    // longer a radio item stops unchecking the others.
    if (radio && action->actionGroup() == nullptr)
        RadioGroup(qmenu)->addAction(action);
    else if (!radio && action->actionGroup())
        action->actionGroup()->removeAction(action);
    // A plain item is checkable only while checked; a radio item stays checkable when it is not
    // the chosen one.
    action->setCheckable(checked || radio);
    action->setChecked(checked);
}

} // namespace

HMENU ZorvMenuOf(const QMenu* qmenu)
{
    return qmenu ? reinterpret_cast<HMENU>(qmenu->property(kMenuProperty).value<quintptr>()) : nullptr;
}

void ZorvFillQMenu(QMenu* qmenu, HMENU menu)
{
    qmenu->setProperty(kMenuProperty, QVariant::fromValue(reinterpret_cast<quintptr>(menu)));
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        QString text = QString::fromStdString(GetMenuStringUtf8(menu, static_cast<UINT>(i), MF_BYPOSITION));
        // The popup test comes before the separator test: Win32's GetMenuState puts a popup's item
        // count in the high byte, so a popup of 8 items gives 8 << 8 = 0x800, the same bit as
        // MF_SEPARATOR.
        if (HMENU sub = GetSubMenu(menu, i)) {
            QMenu* child = qmenu->addMenu(text);
            ZorvFillQMenu(child, sub);
        } else if (state & MF_SEPARATOR) {
            qmenu->addSeparator();
        } else {
            QAction* action = qmenu->addAction(text);
            action->setData(GetMenuItemID(menu, i));
            ApplyState(qmenu, action, state);
        }
    }
}

void ZorvFillMenuBar(QMenuBar* bar, HMENU menu)
{
    bar->clear();
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        QString text = QString::fromStdString(GetMenuStringUtf8(menu, static_cast<UINT>(i), MF_BYPOSITION));
        if (HMENU sub = GetSubMenu(menu, i)) {
            QMenu* child = bar->addMenu(text);
            ZorvFillQMenu(child, sub);
        } else if (GetMenuItemID(menu, i) != 0) {
            // Items with id 0, such as separators, get no action, so the bar may hold fewer
            // actions than the menu has items.
            QAction* action = bar->addAction(text);
            action->setData(GetMenuItemID(menu, i));
        }
    }
}

void ZorvUpdateMenuItems(HMENU menu, CCmdTarget* target)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            ZorvUpdateMenuItems(sub, target);
            continue;
        }
        UINT id = GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pMenu = menu;
        ui.DoUpdate(target, TRUE);
        UINT pos = static_cast<UINT>(i);
        // Only what the handler set is written; the rest of the item's state stays as it was.
        if (ui.m_bEnableChanged)
            EnableMenuItem(menu, pos, MF_BYPOSITION | (ui.m_bEnabled ? MF_ENABLED : MF_GRAYED));
        // Read after EnableMenuItem, so that the new enabled state is among the flags handed to
        // ModifyMenuA, which replaces the item's flags as a whole.
        UINT state = GetMenuState(menu, pos, MF_BYPOSITION);
        // A radio setting wins over a check setting. Both outcomes keep MFT_RADIOCHECK, so an item
        // that is not chosen still counts as a radio item in ApplyState.
        if (ui.m_bRadioSet)
            state = ui.m_bRadio ? (state | MFT_RADIOCHECK | MF_CHECKED) : ((state | MFT_RADIOCHECK) & ~MF_CHECKED);
        else if (ui.m_bCheckSet)
            state = ui.m_nCheck ? (state | MF_CHECKED) : (state & ~MF_CHECKED);
        if (ui.m_bRadioSet || ui.m_bCheckSet) {
            std::string text = GetMenuStringUtf8(menu, pos, MF_BYPOSITION);
            ModifyMenuA(menu, pos, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK)),
                id, text.c_str());
        }
        if (ui.m_bTextSet) {
            // Reads the state once more, so the new text keeps the marks written just above.
            UINT keep = GetMenuState(menu, pos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK);
            ModifyMenuA(menu, pos, MF_BYPOSITION | MF_STRING | keep, id, ui.m_strText.c_str());
        }
    }
}

void ZorvSyncQMenu(QMenu* qmenu, HMENU menu)
{
    int index = 0;
    const auto actions = qmenu->actions();
    int count = GetMenuItemCount(menu);
    for (QAction* action : actions) {
        if (index >= count)
            break;
        // The position advances for separators and popups too; otherwise the later actions would
        // be paired with the wrong items.
        UINT pos = static_cast<UINT>(index++);
        if (HMENU sub = GetSubMenu(menu, static_cast<int>(pos))) {
            if (action->menu())
                ZorvSyncQMenu(action->menu(), sub);
            continue;
        }
        UINT state = GetMenuState(menu, pos, MF_BYPOSITION);
        if (state & MF_SEPARATOR)
            continue;
        action->setData(GetMenuItemID(menu, static_cast<int>(pos)));
        action->setText(QString::fromStdString(GetMenuStringUtf8(menu, pos, MF_BYPOSITION)));
        ApplyState(qmenu, action, state);
    }
}

QAction* ZorvFindAction(QWidget* widget, unsigned id)
{
    if (!widget)
        return nullptr;
    for (QAction* action : widget->actions()) {
        if (action->menu()) {
            // Searches depth first and returns the first match; an action that opens a popup is
            // never a match itself.
            if (QAction* found = ZorvFindAction(action->menu(), id))
                return found;
        } else if (!action->isSeparator() && action->data().isValid() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}
