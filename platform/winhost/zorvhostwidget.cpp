#include "winhost/zorvhostwidget.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "gdi/zorvwindowdc.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvqtpump.h"

namespace {

Qt::CursorShape ShapeFor(HCURSOR cursor)
{
    switch (ZorvCursorId(cursor)) {
    case 0: return cursor ? Qt::CrossCursor : Qt::BlankCursor;
    case 32512: return Qt::ArrowCursor;
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    default: return Qt::CrossCursor; // host-defined cursors (selection, cross)
    }
}

void PaintWindow(QPainter& p, HWND hwnd, QPoint at)
{
    if (QImage* img = ZorvWindowSurface(hwnd))
        p.drawImage(at, *img);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // An embedded widget shows that window (and what lies inside it).
        if (!IsWindowVisible(c) || ZorvEmbeddedWidgetOf(c))
            continue;
        POINT o{0, 0};
        ClientToScreen(c, &o);
        POINT base{0, 0};
        ClientToScreen(hwnd, &base);
        PaintWindow(p, c, at + QPoint(o.x - base.x, o.y - base.y));
    }
}

} // namespace

CZorvHostWidget::CZorvHostWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    CZorvQtPump::Install();
    ZorvAddWindowListener(this);
    RECT rc{0, 0, 0, 0};
    if (GetClientRect(hwnd, &rc) && rc.right > 0 && rc.bottom > 0)
        resize(rc.right, rc.bottom);
    // Where the window is on the screen is wherever Qt's layout put this widget.
    ZorvSetWindowScreenOriginSource(hwnd, [this] {
        const QPoint g = mapToGlobal(QPoint(0, 0));
        return POINT{g.x(), g.y()};
    });
    ZorvEmbedHostAppeared(this);
}

CZorvHostWidget::~CZorvHostWidget()
{
    if (m_hwnd)
        ZorvSetWindowScreenOriginSource(m_hwnd, {});
    ZorvEmbedHostGone(this);
    ZorvRemoveWindowListener(this);
}

HWND CZorvHostWidget::ChildUnder(HWND parent, POINT screen)
{
    // Later children lie on top. A disabled child takes no input: its clicks go to its parent. A
    // child that answers the hit test as transparent (a group box) lets the pointer through to the
    // siblings under it.
    for (HWND c = ::GetWindow(::GetWindow(parent, GW_CHILD), GW_HWNDLAST); c; c = ::GetWindow(c, GW_HWNDPREV)) {
        RECT r{};
        if (!IsWindowVisible(c) || !IsWindowEnabled(c) || !GetWindowRect(c, &r))
            continue;
        if (screen.x >= r.left && screen.y >= r.top && screen.x < r.right && screen.y < r.bottom
            && SendMessageW(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) != HTTRANSPARENT)
            return ChildUnder(c, screen);
    }
    return parent;
}

bool CZorvHostWidget::Ours(HWND hwnd) const
{
    return hwnd && m_hwnd && (hwnd == m_hwnd || IsChild(m_hwnd, hwnd));
}

void CZorvHostWidget::OnWindowDestroyed(HWND hwnd)
{
    if (hwnd == m_hwnd) {
        ZorvSetWindowScreenOriginSource(m_hwnd, {});
        m_hwnd = nullptr;
        update();
    }
}

void CZorvHostWidget::OnWindowNeedsRepaint(HWND hwnd)
{
    if (Ours(hwnd))
        update();
}

void CZorvHostWidget::OnWindowMoved(HWND hwnd)
{
    if (hwnd == m_hwnd) {
        RECT rc;
        if (GetClientRect(hwnd, &rc) && (rc.right != width() || rc.bottom != height()) && rc.right > 0 && rc.bottom > 0)
            resize(rc.right, rc.bottom);
        update();
    }
}

void CZorvHostWidget::OnCursorChanged(HCURSOR cursor)
{
    setCursor(ShapeFor(cursor));
}

void CZorvHostWidget::OnCaptureChanged(HWND capture)
{
    bool ours = Ours(capture);
    if (ours && !m_grabbing && isVisible()) {
        grabMouse();
        m_grabbing = true;
    } else if (!ours && m_grabbing) {
        releaseMouse();
        m_grabbing = false;
    }
}

void CZorvHostWidget::OnCursorMoved(POINT screen)
{
    if (Ours(GetCapture()))
        QCursor::setPos(screen.x, screen.y);
}

void CZorvHostWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_hwnd) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.fillRect(rect(), Qt::white);
    PaintWindow(p, m_hwnd, QPoint(0, 0));
}

void CZorvHostWidget::SyncScreenOrigin()
{
    if (!m_hwnd)
        return;
    QPoint g = mapToGlobal(QPoint(0, 0));
    ZorvSetWindowScreenOrigin(m_hwnd, POINT{g.x(), g.y()});
}

void CZorvHostWidget::resizeEvent(QResizeEvent*)
{
    if (!m_hwnd)
        return;
    SyncScreenOrigin();
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    if (rc.right != width() || rc.bottom != height())
        SetWindowPos(m_hwnd, nullptr, 0, 0, width(), height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZorvHostWidget::moveEvent(QMoveEvent*)
{
    SyncScreenOrigin();
}

void CZorvHostWidget::SyncModifiers(Qt::KeyboardModifiers modifiers)
{
    const struct {
        Qt::KeyboardModifier qt;
        int vk;
    } map[] = {{Qt::ShiftModifier, VK_SHIFT}, {Qt::ControlModifier, VK_CONTROL}, {Qt::AltModifier, VK_MENU}};
    for (const auto& m : map) {
        bool down = modifiers.testFlag(m.qt);
        if (down != (GetAsyncKeyState(m.vk) < 0))
            ZorvSetKeyHeld(m.vk, down);
    }
}

void CZorvHostWidget::Mouse(QMouseEvent* event, UINT message)
{
    if (!m_hwnd)
        return;
    SyncScreenOrigin();
    SyncModifiers(event->modifiers());
    QPoint pos = event->position().toPoint();
    POINT screen{pos.x(), pos.y()};
    ClientToScreen(m_hwnd, &screen);
    // The event reached this widget, so it is for our window or a child of it: the deepest
    // visible child under the pointer (another top-level window that merely overlaps ours on
    // the screen, such as the frame behind a docked pane, has no say).
    HWND target = ChildUnder(m_hwnd, screen);
    POINT client = screen;
    ScreenToClient(target, &client);
    ZorvInjectMouse(target, message, client.x, client.y);
}

void CZorvHostWidget::mousePressEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton: Mouse(event, WM_LBUTTONDOWN); break;
    case Qt::RightButton: Mouse(event, WM_RBUTTONDOWN); break;
    case Qt::MiddleButton: Mouse(event, WM_MBUTTONDOWN); break;
    default: break;
    }
}

void CZorvHostWidget::mouseReleaseEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton: Mouse(event, WM_LBUTTONUP); break;
    case Qt::RightButton: Mouse(event, WM_RBUTTONUP); break;
    case Qt::MiddleButton: Mouse(event, WM_MBUTTONUP); break;
    default: break;
    }
}

void CZorvHostWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton: Mouse(event, WM_LBUTTONDBLCLK); break;
    case Qt::RightButton: Mouse(event, WM_RBUTTONDBLCLK); break;
    case Qt::MiddleButton: Mouse(event, WM_MBUTTONDBLCLK); break;
    default: break;
    }
}

void CZorvHostWidget::mouseMoveEvent(QMouseEvent* event)
{
    Mouse(event, WM_MOUSEMOVE);
}

void CZorvHostWidget::leaveEvent(QEvent*)
{
    // Gone to a window that is not ours (another pane, the frame's empty area): our windows' mouse
    // messages no longer say where the pointer is, so where it went is noted for those that ask
    // (a label tip that goes when its timer finds the pointer off the label).
    const QPoint at = QCursor::pos();
    if (!rect().contains(mapFromGlobal(at))) {
        ZorvNoteCursorPos(POINT{at.x(), at.y()});
        ZorvNoteMouseLeftHost(m_hwnd);
    }
}

void CZorvHostWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_hwnd)
        return;
    // A turn that a scrolling control under the pointer did not use (it is at its end) stays
    // there: it is not the focus window's to zoom or scroll.
    for (QWidget* c = childAt(event->position().toPoint()); c && c != this; c = c->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(c) && ZorvWindowOfWidgetOrAncestor(c)) {
            event->accept();
            return;
        }
    SyncModifiers(event->modifiers());
    QPoint pos = event->position().toPoint();
    // With the keyboard focus in our window the focus takes the turn, as it always has; with the
    // focus elsewhere (another pane, the 3D view) the window under the pointer takes it.
    HWND target = m_hwnd;
    if (!Ours(GetFocus())) {
        SyncScreenOrigin();
        POINT screen{pos.x(), pos.y()};
        ClientToScreen(m_hwnd, &screen);
        target = ChildUnder(m_hwnd, screen);
        ScreenToClient(target, &screen);
        pos = QPoint(screen.x, screen.y);
    }
    ZorvInjectMouseWheel(target, pos.x(), pos.y(), event->angleDelta().y());
}

void CZorvHostWidget::Key(QKeyEvent* event, bool down)
{
    if (m_hwnd)
        InjectKey(m_hwnd, event, down);
}

bool CZorvHostWidget::InjectKey(HWND hwnd, const QKeyEvent* event, bool down)
{
    if (!hwnd)
        return false;
    if (!down && event->isAutoRepeat())
        return true;
    int vk = VirtualKeyFor(event->key(), event->modifiers());
    char32_t text = 0;
    if (down) {
        QList<uint> ucs = event->text().toUcs4();
        if (!ucs.isEmpty())
            text = static_cast<char32_t>(ucs.front());
    }
    if (!vk && !text)
        return false;
    if (!vk)
        vk = VK_PROCESSKEY;
    // Shift, Ctrl and Alt as this key has them: the release of one may have gone to another
    // window (a dialog the key opened), which must not leave it held for the next letter.
    if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU)
        SyncModifiers(event->modifiers());
    ZorvInjectKey(hwnd, vk, down, text);
    return true;
}

void CZorvHostWidget::keyPressEvent(QKeyEvent* event)
{
    Key(event, true);
}

void CZorvHostWidget::keyReleaseEvent(QKeyEvent* event)
{
    Key(event, false);
}

void CZorvHostWidget::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_hwnd && !event->commitString().isEmpty())
        ZorvInjectImeResult(m_hwnd, event->commitString().toStdWString());
    event->accept();
}

void CZorvHostWidget::focusInEvent(QFocusEvent*)
{
    if (m_hwnd && !Ours(GetFocus()))
        SetFocus(m_hwnd);
}

int CZorvHostWidget::VirtualKeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Pause: return modifiers.testFlag(Qt::ControlModifier) ? VK_CANCEL : VK_PAUSE;
    case Qt::Key_Cancel: return VK_CANCEL;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Hangul: return 0x15;
    case Qt::Key_Hangul_Hanja: return 0x19;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Period:
    case Qt::Key_Greater: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : '8';
    case Qt::Key_Slash:
    case Qt::Key_Question: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
    }
}
