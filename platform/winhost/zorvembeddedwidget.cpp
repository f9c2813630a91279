#include "winhost/zorvembeddedwidget.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <map>
#include <vector>

#include "win/zorvinput.h"
#include "win/zorvwindowlistener.h"
#include "winhost/zorvhostwidget.h"

namespace {

struct Embedded {
    QPointer<QWidget> widget;
};

int g_notifyDepth = 0;

// Hidden at once; deleted once the event being delivered has returned when `later`, else now.
void HideAndDelete(QWidget* widget, bool later)
{
    if (!widget)
        return;
    widget->hide();
    if (later)
        widget->deleteLater();
    else
        delete widget;
}

class CEmbeddingRegistry : public CZorvWindowListener {
public:
    static CEmbeddingRegistry& Get()
    {
        static CEmbeddingRegistry registry;
        return registry;
    }

    std::map<HWND, Embedded> entries;
    std::vector<CZorvHostWidget*> hosts;

    void EnsureListening()
    {
        if (!m_listening) {
            ZorvAddWindowListener(this);
            m_listening = true;
        }
        if (qApp && m_focusHooked != qApp) {
            QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
                HWND h = ZorvWindowOfWidgetOrAncestor(now);
                if (h && IsWindow(h) && GetFocus() != h && Enabled(h))
                    SetFocus(h);
            });
            m_focusHooked = qApp;
        }
    }

    // Whether the window and all its ancestors take input: a window under a modal dialog's
    // disabled owner does not take the focus when Qt moves its own focus there.
    static bool Enabled(HWND hwnd)
    {
        for (HWND h = hwnd; h; h = GetParent(h)) {
            if (!IsWindowEnabled(h))
                return false;
            // A top-level window's owner does not count.
            if (!(GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD))
                break;
        }
        return true;
    }

    // The most recently created host presenting `hwnd` (nullptr when none).
    CZorvHostWidget* HostOf(HWND hwnd) const
    {
        for (auto h = hosts.rbegin(); h != hosts.rend(); ++h)
            if ((*h)->Window() == hwnd)
                return *h;
        return nullptr;
    }

    // The widget that holds the window's widget, and the window that widget presents.
    QWidget* ContainerFor(HWND hwnd, const QWidget* widget, HWND* base) const
    {
        // A host may present the window itself (a child frame's subwindow showing its view):
        // the widget then fills that host, unless that host is the widget itself or lies inside it.
        if (CZorvHostWidget* own = HostOf(hwnd); own && own != widget && !(widget && widget->isAncestorOf(own))) {
            *base = hwnd;
            return own;
        }
        HWND a = hwnd;
        while (a && (GetWindowLongPtrW(a, GWL_STYLE) & WS_CHILD)) {
            a = GetParent(a);
            if (!a)
                break;
            auto it = entries.find(a);
            if (it != entries.end() && it->second.widget) {
                *base = a;
                return it->second.widget;
            }
            // The most recently created host wins when two present the same window.
            if (CZorvHostWidget* host = HostOf(a)) {
                *base = a;
                return host;
            }
        }
        return nullptr;
    }

    void Place(HWND hwnd, QWidget* widget)
    {
        if (!widget)
            return;
        HWND base = nullptr;
        QWidget* container = IsWindow(hwnd) ? ContainerFor(hwnd, widget, &base) : nullptr;
        if (!container) {
            widget->hide();
            if (widget->parentWidget())
                widget->setParent(nullptr);
            return;
        }
        if (widget->parentWidget() != container)
            widget->setParent(container);
        // The place inside the container follows from the windows' own places (a host of the
        // window itself is placed here, so it cannot be asked where it is).
        POINT offset{0, 0};
        if (!ZorvClientOffsetIn(hwnd, base, offset)) {
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            POINT baseOrigin{0, 0};
            ClientToScreen(base, &baseOrigin);
            offset = POINT{origin.x - baseOrigin.x, origin.y - baseOrigin.y};
        }
        RECT rc{0, 0, 0, 0};
        GetClientRect(hwnd, &rc);
        widget->setGeometry(offset.x, offset.y, rc.right, rc.bottom);
        widget->setVisible(IsWindowVisible(hwnd) != FALSE);
    }

    // Places the widgets of `hwnd` and of the windows below it.
    void PlaceFrom(HWND hwnd)
    {
        // Placing may create or destroy nothing, but work on a copy all the same.
        std::vector<std::pair<HWND, QWidget*>> todo;
        for (auto& [h, e] : entries)
            if (e.widget && (h == hwnd || IsChild(hwnd, h)))
                todo.emplace_back(h, e.widget.data());
        // Outer windows first, so a nested widget finds its container already in place.
        std::stable_sort(
            todo.begin(), todo.end(), [](const auto& a, const auto& b) { return Depth(a.first) < Depth(b.first); });
        for (auto& [h, w] : todo)
            Place(h, w);
    }

    void PlaceAll()
    {
        std::vector<HWND> all;
        for (auto& [h, e] : entries)
            if (e.widget)
                all.push_back(h);
        // Windows nearer the top first.
        std::stable_sort(all.begin(), all.end(), [](HWND a, HWND b) { return Depth(a) < Depth(b); });
        for (HWND h : all) {
            auto it = entries.find(h);
            if (it != entries.end())
                Place(h, it->second.widget);
        }
    }

    static int Depth(HWND h)
    {
        int d = 0;
        while ((h = GetParent(h)) != nullptr && d < 1000)
            ++d;
        return d;
    }

    void OnWindowMoved(HWND hwnd) override { PlaceFrom(hwnd); }
    void OnWindowShown(HWND hwnd, bool) override { PlaceFrom(hwnd); }
    void OnWindowDestroyed(HWND hwnd) override
    {
        auto it = entries.find(hwnd);
        if (it == entries.end())
            return;
        QPointer<QWidget> widget = it->second.widget;
        entries.erase(it);
        Dispose(widget);
    }

    static void Dispose(QWidget* widget) { HideAndDelete(widget, g_notifyDepth > 0); }

private:
    bool m_listening = false;
    // The application whose focus changes we follow (a new one is hooked again).
    QPointer<QCoreApplication> m_focusHooked;
};

} // namespace

QWidget* ZorvEmbedWidget(HWND hwnd, QWidget* widget)
{
    auto& reg = CEmbeddingRegistry::Get();
    if (!widget)
        return nullptr;
    if (!IsWindow(hwnd)) {
        delete widget;
        return nullptr;
    }
    reg.EnsureListening();
    auto it = reg.entries.find(hwnd);
    if (it != reg.entries.end()) {
        QPointer<QWidget> old = it->second.widget;
        reg.entries.erase(it);
        if (old != widget)
            CEmbeddingRegistry::Dispose(old);
    }
    // Until placed, the widget waits hidden and unparented.
    widget->hide();
    if (widget->parentWidget())
        widget->setParent(nullptr);
    reg.entries[hwnd].widget = widget;
    QObject::connect(widget, &QObject::destroyed, [hwnd, widget](QObject*) {
        auto& r = CEmbeddingRegistry::Get();
        auto e = r.entries.find(hwnd);
        if (e != r.entries.end() && (!e->second.widget || e->second.widget.data() == widget))
            r.entries.erase(e);
    });
    reg.Place(hwnd, widget);
    // Widgets of windows below this one that waited for it as their container.
    for (auto& [h, e] : reg.entries)
        if (h != hwnd && e.widget && !e.widget->parentWidget() && IsChild(hwnd, h)) {
            reg.PlaceFrom(hwnd);
            break;
        }
    return widget;
}

QWidget* ZorvEmbeddedWidgetOf(HWND hwnd)
{
    auto& reg = CEmbeddingRegistry::Get();
    auto it = reg.entries.find(hwnd);
    return it == reg.entries.end() ? nullptr : it->second.widget.data();
}

HWND ZorvWindowOfEmbeddedWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    for (auto& [h, e] : CEmbeddingRegistry::Get().entries)
        if (e.widget.data() == widget)
            return h;
    return nullptr;
}

HWND ZorvWindowOfWidgetOrAncestor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (HWND h = ZorvWindowOfEmbeddedWidget(w))
            return h;
    return nullptr;
}

CZorvEmbeddedNotifyScope::CZorvEmbeddedNotifyScope()
{
    ++g_notifyDepth;
}

CZorvEmbeddedNotifyScope::~CZorvEmbeddedNotifyScope()
{
    --g_notifyDepth;
}

bool CZorvEmbeddedNotifyScope::Active()
{
    return g_notifyDepth > 0;
}

void ZorvDisposeWidget(QWidget* widget)
{
    HideAndDelete(widget, g_notifyDepth > 0 || QThread::currentThread()->loopLevel() > 0);
}

void ZorvEmbedHostAppeared(CZorvHostWidget* host)
{
    auto& reg = CEmbeddingRegistry::Get();
    if (std::find(reg.hosts.begin(), reg.hosts.end(), host) == reg.hosts.end())
        reg.hosts.push_back(host);
    if (!reg.entries.empty())
        reg.PlaceAll();
}

void ZorvEmbedHostGone(CZorvHostWidget* host)
{
    auto& reg = CEmbeddingRegistry::Get();
    reg.hosts.erase(std::remove(reg.hosts.begin(), reg.hosts.end(), host), reg.hosts.end());
    bool any = false;
    for (auto& [h, e] : reg.entries) {
        if (e.widget && e.widget->parentWidget() == host) {
            // Take it out before the host deletes its children; it waits for another host.
            e.widget->hide();
            e.widget->setParent(nullptr);
            any = true;
        }
    }
    if (any)
        reg.PlaceAll();
}
