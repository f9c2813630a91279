/*
 * Turns left-button presses, moves and releases seen anywhere in the application into adding,
 * moving or removing toolbar buttons. A press records the command and its origin, movement beyond
 * Qt's drag distance makes it a drag, and the release looks up the toolbar under the pointer and
 * changes the bars. One reset ends a drag; it runs before a new press, after a release and on
 * destruction.
 */
#include "mfcui/zorvtoolbardrag.h"

#include "mfcui/cframewnd.h"
#include "mfcui/ctoolbar.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolBar>

CZorvToolbarDrag::CZorvToolbarDrag(CFrameWnd* frame, QListWidget* commands) : m_frame(frame), m_commands(commands)
{
    qApp->installEventFilter(this);
}

CZorvToolbarDrag::~CZorvToolbarDrag()
{
    EndDrag();
}

CToolBar* CZorvToolbarDrag::ToolbarAt(const QPoint& global) const
{
    for (CControlBar* bar : m_frame->ControlBars()) {
        auto* toolbar = dynamic_cast<CToolBar*>(bar);
        QToolBar* qt = toolbar ? toolbar->QtToolBar() : nullptr;
        if (!qt || !toolbar->IsCustomizable() || !qt->isVisible())
            continue;
        if (qt->rect().contains(qt->mapFromGlobal(global)))
            return toolbar;
    }
    return nullptr;
}

bool CZorvToolbarDrag::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        return Press(watched, mouse->globalPosition().toPoint());
    }
    case QEvent::MouseMove: {
        if (!m_active)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // m_moved stays set once the distance is reached, so returning to the start still counts
        // as a drag, and the override cursor is pushed once, to match the one restore in EndDrag.
        if (!m_moved && (global - m_start).manhattanLength() >= QApplication::startDragDistance()) {
            m_moved = true;
            QApplication::setOverrideCursor(QCursor(m_fromBar ? Qt::DragMoveCursor : Qt::DragCopyCursor));
            m_cursorSet = true;
        }
        // Moves are swallowed for a drag from a bar; the command list still gets its own.
        return m_fromBar != 0;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_active || mouse->button() != Qt::LeftButton)
            return false;
        return Release(mouse->globalPosition().toPoint());
    }
    default:
        return false;
    }
}

bool CZorvToolbarDrag::Press(QObject* watched, const QPoint& global)
{
    EndDrag();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (m_commands && widget == m_commands->viewport()) {
        QListWidgetItem* item = m_commands->itemAt(widget->mapFromGlobal(global));
        if (!item)
            return false;
        m_active = true;
        m_command = item->data(Qt::UserRole).toUInt();
        m_start = global;
        return false; // the list selects the item as usual
    }
    CToolBar* bar = ToolbarAt(global);
    // The point alone does not do: the widget pressed must lie inside the bar, so a press on
    // another window covering the bar is left to that window.
    if (!bar || !bar->QtToolBar()->isAncestorOf(widget))
        return false;
    QToolBar* qt = bar->QtToolBar();
    const QPoint local = qt->mapFromGlobal(global);
    const int index = bar->ButtonAt(local);
    if (index < 0)
        return false;
    m_active = true;
    m_command = bar->GetItemID(index);
    m_fromBar = bar->GetBarId();
    m_fromIndex = index;
    m_start = global;
    return true;
}

bool CZorvToolbarDrag::Release(const QPoint& global)
{
    // Read before EndDrag clears it: a release is swallowed exactly when its press was.
    const bool fromBar = m_fromBar != 0;
    if (m_moved)
        Drop(ToolbarAt(global), global);
    EndDrag();
    return fromBar;
}

void CZorvToolbarDrag::Drop(CToolBar* target, const QPoint& global)
{
    auto* source = m_fromBar ? dynamic_cast<CToolBar*>(m_frame->GetControlBar(m_fromBar)) : nullptr;
    if (m_fromBar && (!source || source->GetItemID(m_fromIndex) != m_command))
        return; // the bar or the button went meanwhile
    int at = target ? target->DropIndexAt(target->QtToolBar()->mapFromGlobal(global)) : -1;
    if (source && target == source) {
        // Let go over itself or its own edges: it stays.
        if (at == m_fromIndex || at == m_fromIndex + 1)
            return;
        // Removing the button shifts the later ones down: from index 1 to drop index 4, the
        // insertion goes to 3.
        if (at > m_fromIndex)
            --at;
    }
    // Without a target the button is just removed; a command from the list then changes nothing.
    if (source)
        source->RemoveButton(m_fromIndex);
    if (target)
        target->InsertButton(m_command, at);
}

void CZorvToolbarDrag::EndDrag()
{
    m_active = false;
    m_command = 0;
    m_fromBar = 0;
    m_fromIndex = -1;
    m_moved = false;
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}
