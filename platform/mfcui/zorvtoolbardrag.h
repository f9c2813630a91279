#pragma once
// While the toolbars are customised: a command pressed in the customise dialog's command list
// and let go over a customisable toolbar of the frame becomes a button there (before the button
// under the pointer); a button of a customisable toolbar pressed and let go elsewhere on such a
// toolbar moves there, let go anywhere else it is removed. Pressing a customisable toolbar's
// button runs no command meanwhile. It follows the pointer through the application's events.
#include "win/windef.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class CFrameWnd;
class CToolBar;
class QListWidget;

class CZorvToolbarDrag : public QObject {
public:
    // `commands`: the list whose items carry their command ids (Qt::UserRole).
    CZorvToolbarDrag(CFrameWnd* frame, QListWidget* commands);
    ~CZorvToolbarDrag() override;

    // The customisable toolbar under the screen point, or nullptr.
    CToolBar* ToolbarAt(const QPoint& global) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Press(QObject* watched, const QPoint& global);
    bool Release(const QPoint& global);
    // Where a button dropped at `global` lands; a button moved within its own bar.
    void Drop(CToolBar* target, const QPoint& global);
    void EndDrag();

    CFrameWnd* m_frame;
    QPointer<QListWidget> m_commands;
    // The drag under way: the command and where it came from (bar id 0: the command list).
    bool m_active = false;
    UINT m_command = 0;
    UINT m_fromBar = 0;
    int m_fromIndex = -1;
    QPoint m_start;
    bool m_moved = false;
    bool m_cursorSet = false;
};
