#pragma once
// A Qt widget presenting one of our windows: it paints the window's backing image (and those of
// its visible child windows), turns Qt mouse, wheel, key, input-method and resize events into
// our input and window calls, grabs the mouse while our window has the capture, and shows the
// cursor our window chose.
#include <QWidget>

#include "win/winuser.h"
#include "win/zorvwindowlistener.h"

class CZorvHostWidget : public QWidget, public CZorvWindowListener {
public:
    explicit CZorvHostWidget(HWND hwnd, QWidget* parent = nullptr);
    ~CZorvHostWidget() override;
    HWND Window() const { return m_hwnd; }

    // The virtual-key code for a Qt key (0 when there is none).
    static int VirtualKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);
    // Holds down or lets go Shift, Ctrl and Alt in our key state as `modifiers` has them.
    static void SyncModifiers(Qt::KeyboardModifiers modifiers);
    // A Qt key press (`down`) or release that reached a widget standing for `hwnd`, handed to our
    // queue as keyboard input: it becomes a key message for the focus window (else `hwnd`) when
    // the loop that runs takes it, after that loop's pre-translation (a modal dialog's dialog
    // manager, the frames' accelerators), as Win32 delivers keys. The modifiers follow the event.
    // False when the key stands for nothing of ours (no virtual key and no character).
    static bool InjectKey(HWND hwnd, const QKeyEvent* event, bool down);

    void OnWindowDestroyed(HWND hwnd) override;
    void OnWindowNeedsRepaint(HWND hwnd) override;
    void OnWindowMoved(HWND hwnd) override;
    void OnCursorChanged(HCURSOR cursor) override;
    void OnCaptureChanged(HWND capture) override;
    void OnCursorMoved(POINT screen) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    // The deepest visible and enabled child window of `parent` under `screen`; `parent` when
    // there is none.
    static HWND ChildUnder(HWND parent, POINT screen);
    bool Ours(HWND hwnd) const;
    void Mouse(QMouseEvent* event, UINT message);
    void Key(QKeyEvent* event, bool down);
    void SyncScreenOrigin();
    HWND m_hwnd;
    bool m_grabbing = false;
};
