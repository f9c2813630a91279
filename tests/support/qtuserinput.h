#pragma once
// What a user does to a program's Qt windows, as Qt events on the real widgets: a click on the X
// of an MDI child's title bar, a command chosen from the menu bar with the mouse, a key pressed
// in a widget. For the tests that drive a whole program.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <functional>

#include "mfcui/afxres.h"

namespace zorvtest {

// What an event loop does once an event has returned: Qt's waiting events, then the windows
// deleted later because they went inside an event of their own. (QTest hands its events to the
// application's notify directly, outside the scope Qt counts for them, so that a plain
// processEvents here would keep those windows until a loop runs.)
inline void ProcessWaitingEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Where the close button of a subwindow's title bar is, as the subwindow's style lays it out.
inline QPoint TitleBarCloseButton(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.text = sub->windowTitle();
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub).center();
}

// The mouse comes over the X of the subwindow's title bar and clicks it.
inline void ClickTitleBarClose(QMdiSubWindow* sub)
{
    const QPoint at = TitleBarCloseButton(sub);
    // The move goes to the subwindow itself: on a real display QTest moves the pointer, which
    // reports nothing when it already rests there (over the X of a window closed before).
    QMouseEvent move(QEvent::MouseMove, at, sub->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &move);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, at);
}

// The action of command `id` in `menu` or its submenus.
inline QAction* MenuCommand(QMenu* menu, unsigned id)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* inner = MenuCommand(action->menu(), id))
                return inner;
        } else if (action->data().isValid() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

// Opens the menu-bar popup that holds command `id` with a click on its title and clicks the
// command's item, as a user does. False when the menu bar has no such command. `beforeClick`, when
// given, runs just before the command's item is clicked.
inline bool ChooseMenuCommand(QMainWindow* window, unsigned id, const std::function<void()>& beforeClick = nullptr)
{
    QMenuBar* bar = window->menuBar();
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu || !MenuCommand(menu, id))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        if (auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu = opened;
        // The popup brings its items up to date as it opens, and may rebuild them. An item in a
        // submenu is reached through the submenu's item, which opens it as the mouse rests on it.
        for (int depth = 0; depth < 8; ++depth) {
            if (!menu->isVisible())
                return false;
            QAction* item = nullptr;
            QMenu* inner = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->menu() && MenuCommand(action->menu(), id)) {
                    item = action;
                    inner = action->menu();
                    break;
                }
                if (!action->menu() && action->data().isValid() && action->data().toUInt() == id) {
                    item = action;
                    break;
                }
            }
            if (!item || !menu->actionGeometry(item).isValid())
                return false;
            const QPoint at = menu->actionGeometry(item).center();
            QTest::mouseMove(menu, at);
            if (!inner) {
                if (beforeClick)
                    beforeClick();
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
                return true;
            }
            // The submenu opens as the popup in front (brought up to date, perhaps made anew).
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
            QMenu* opened = nullptr;
            for (int wait = 0; wait < 50 && !opened; ++wait) {
                opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (opened == menu || (opened && !MenuCommand(opened, id)))
                    opened = nullptr;
                if (!opened)
                    QTest::qWait(10);
            }
            if (!opened)
                return false;
            menu = opened;
        }
        return false;
    }
    return false;
}

// The ways a user closes the active document window: the X of its title bar, File > Close and
// Ctrl+F4.
enum class CloseWay { ChildX, FileClose, CtrlF4 };

inline const char* CloseWayName(CloseWay way)
{
    return way == CloseWay::ChildX ? "by the title bar's X" : way == CloseWay::FileClose ? "by File > Close" : "by Ctrl+F4";
}

// Closes `active`, the active document window of `window`, the way given. False when the way
// could not be taken (no such menu command).
inline bool CloseDocumentWindow(QMainWindow* window, QMdiSubWindow* active, CloseWay way)
{
    switch (way) {
    case CloseWay::ChildX:
        ClickTitleBarClose(active);
        return true;
    case CloseWay::FileClose:
        return ChooseMenuCommand(window, ID_FILE_CLOSE);
    case CloseWay::CtrlF4:
        QTest::keyClick(active->widget(), Qt::Key_F4, Qt::ControlModifier);
        return true;
    }
    return false;
}

} // namespace zorvtest
