#pragma once
// Menus on Qt: QMenus and menu bars built from menu handles, and the update of their items
// (update-UI through a command target, then the item state shown on the QAction). Each command
// action carries its command id as data.
#include "win/winuser.h"

class CCmdTarget;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Fills an empty QMenu from `menu` (popups become submenus), with each item's state.
void ZorvFillQMenu(QMenu* qmenu, HMENU menu);
// Replaces the menu bar's contents with the popups of `menu`.
void ZorvFillMenuBar(QMenuBar* bar, HMENU menu);
// Runs update-UI for every command item of `menu` (popups included) through `target`; items
// without a handler are disabled. The menu handle's item states change.
void ZorvUpdateMenuItems(HMENU menu, CCmdTarget* target);
// Shows each item's state from `menu` on the actions of `qmenu` (enable, check, radio mark).
void ZorvSyncQMenu(QMenu* qmenu, HMENU menu);
// The menu a QMenu was built from (nullptr if none).
HMENU ZorvMenuOf(const QMenu* qmenu);
// The action of command `id` below `widget` (a QMenuBar, QMenu or QToolBar), or nullptr.
QAction* ZorvFindAction(QWidget* widget, unsigned id);
