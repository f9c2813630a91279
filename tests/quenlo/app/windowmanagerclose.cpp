/*
 * Closes a window by way of the X server instead of calling Qt: a WM_DELETE_WINDOW client message
 * goes to the widget's top-level window, and a native event filter tallies such messages as Qt's
 * connection takes them in. The first send installs the filter, so the tally starts there. Sending
 * and counting are separate steps: the tally moves once Qt's events are processed, not when the
 * send returns.
 */
#include "windowmanagerclose.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace quenlotest {

namespace {

Display* WmCloseDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Counts the WM_DELETE_WINDOW messages Qt's connection receives.
class WmCloseCounter : public QAbstractNativeEventFilter {
public:
    explicit WmCloseCounter(xcb_atom_t deleteWindow) : m_deleteWindow(deleteWindow) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit marks events made with XSendEvent, as this one is: 33 arrives as 161, and
        // the mask gives 33 back.
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (client->format == 32 && client->data.data32[0] == m_deleteWindow)
                ++m_seen;
        }
        // False lets Qt go on to handle the message; true would swallow the close.
        return false;
    }
    int Seen() const { return m_seen; }

private:
    xcb_atom_t m_deleteWindow;
    int m_seen = 0;
};

WmCloseCounter* g_wmCloseCounter = nullptr;

} // namespace

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && WmCloseDisplay() != nullptr;
}

bool SendWindowManagerClose(QWidget* widget)
{
    Display* display = WmCloseDisplay();
    if (!display || !widget || !widget->window()->windowHandle())
        return false;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!g_wmCloseCounter) {
        // Installed before the message goes out, so the first close is counted too.
        g_wmCloseCounter = new WmCloseCounter(static_cast<xcb_atom_t>(deleteWindow));
        QCoreApplication::instance()->installNativeEventFilter(g_wmCloseCounter);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(widget->window()->winId());
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // Xlib buffers requests; without the flush the message could wait in this process.
    XFlush(display);
    return true;
}

int WindowManagerClosesSeen()
{
    return g_wmCloseCounter ? g_wmCloseCounter->Seen() : 0;
}

} // namespace quenlotest
