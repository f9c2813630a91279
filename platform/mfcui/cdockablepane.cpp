#include "mfcui/cdockablepane.h"

#include "mfcui/cframewnd.h"
#include "mfcui/cmdiframewnd.h"
#include "win/unicodeconv.h"
#include "winhost/zorvhostwidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace {

// Shows a floating dock anew once its frame's window is on the screen (its first exposure after
// being shown), where it stands. A window manager reads whose window a window is when it maps it,
// and takes it as that window's own only when it manages that window already: a dock mapped before
// its frame (a layout restored at start) would be stacked as a window of nobody's and go beneath
// the frame at the first click on it. Mapped again after the frame, it stays above it.
class ZorvDockShownAgainOnExpose : public QObject {
public:
    ZorvDockShownAgainOnExpose(QWindow* frameWindow, QDockWidget* dock) : QObject(dock), m_frameWindow(frameWindow)
    {
        setObjectName(kName);
        frameWindow->installEventFilter(this);
    }
    // Waits for `frameWindow` once per dock.
    static void Watch(QWindow* frameWindow, QDockWidget* dock)
    {
        if (!dock->findChild<ZorvDockShownAgainOnExpose*>(kName, Qt::FindDirectChildrenOnly))
            new ZorvDockShownAgainOnExpose(frameWindow, dock);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_frameWindow && event->type() == QEvent::Expose && m_frameWindow->isExposed()) {
            m_frameWindow->removeEventFilter(this);
            // Once the exposure is handled, not inside it.
            QTimer::singleShot(0, this, [this] {
                ShowAgain(static_cast<QDockWidget*>(parent()));
                deleteLater();
            });
        }
        return false;
    }

private:
    static constexpr const char* kName = "ZorvDockShownAgainOnExpose";
    static void ShowAgain(QDockWidget* dock)
    {
        if (!dock->isFloating() || !dock->isVisible())
            return;
        const QRect placed = dock->geometry();
        dock->hide();
        dock->setGeometry(placed);
        dock->show();
        dock->raise();
    }
    QPointer<QWindow> m_frameWindow;
};

// The dock of a pane: closing it hides the pane (the pane decides, as its close button does).
class ZorvPaneDock : public QDockWidget {
public:
    ZorvPaneDock(const QString& title, CDockablePane* pane, QWidget* parent) : QDockWidget(title, parent), m_pane(pane)
    {
        connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
            if (m_pane)
                m_pane->OnDockVisibilityChanged(visible);
        });
    }
    void Release() { m_pane = nullptr; }
    CDockablePane* Pane() const { return m_pane; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QDockWidget::resizeEvent(event);
        if (m_pane && isFloating())
            m_pane->OnDockFloatingResized(SIZE{width(), height()});
    }
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (m_pane)
            m_pane->OnDockClosed();
    }

private:
    CDockablePane* m_pane;
};

// The widget presenting a pane's window in its dock. Docked into a side where no pane stands yet
// (dropped there by the user), a dock is given the length its contents hint at; our window alone
// hints at nothing, which would leave the dock its title only. A pane that has floated asks for
// the room it had floating, at most a quarter of the main window each way: the panes already
// beside the view keep the least they need, and the toolbars theirs.
class ZorvPaneHost : public CZorvHostWidget {
public:
    ZorvPaneHost(HWND hwnd, const CDockablePane* pane) : CZorvHostWidget(hwnd), m_pane(pane) {}
    QSize sizeHint() const override
    {
        QSize hint = CZorvHostWidget::sizeHint();
        const SIZE floated = m_pane ? m_pane->FloatingSize() : SIZE{0, 0};
        if (floated.cx <= 0 || floated.cy <= 0)
            return hint;
        QSize room(floated.cx, floated.cy);
        if (QWidget* window = m_pane->QtDock() ? m_pane->QtDock()->parentWidget() : nullptr; window)
            room = room.boundedTo(window->size() / 4);
        return hint.expandedTo(room);
    }
    void Release() { m_pane = nullptr; }

private:
    const CDockablePane* m_pane;
};

// One side of CBRS_ALIGN_ANY (the first named, in the order left, right, top, bottom).
DWORD OneSide(DWORD alignment)
{
    for (DWORD side : {DWORD(CBRS_ALIGN_LEFT), DWORD(CBRS_ALIGN_RIGHT), DWORD(CBRS_ALIGN_TOP), DWORD(CBRS_ALIGN_BOTTOM)})
        if (alignment & side)
            return side;
    return 0;
}

Qt::DockWidgetArea AreaFor(DWORD side)
{
    switch (OneSide(side)) {
    case CBRS_ALIGN_LEFT: return Qt::LeftDockWidgetArea;
    case CBRS_ALIGN_RIGHT: return Qt::RightDockWidgetArea;
    case CBRS_ALIGN_TOP: return Qt::TopDockWidgetArea;
    case CBRS_ALIGN_BOTTOM: return Qt::BottomDockWidgetArea;
    default: return Qt::NoDockWidgetArea;
    }
}

DWORD SideFor(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return CBRS_ALIGN_LEFT;
    case Qt::RightDockWidgetArea: return CBRS_ALIGN_RIGHT;
    case Qt::TopDockWidgetArea: return CBRS_ALIGN_TOP;
    case Qt::BottomDockWidgetArea: return CBRS_ALIGN_BOTTOM;
    default: return 0;
    }
}

QString AutoHideBarName(DWORD side)
{
    return QString("ZorvAutoHideBar%1").arg(side, 4, 16, QChar('0'));
}

Qt::ToolBarArea ToolBarAreaFor(DWORD side)
{
    switch (OneSide(side)) {
    case CBRS_ALIGN_LEFT: return Qt::LeftToolBarArea;
    case CBRS_ALIGN_RIGHT: return Qt::RightToolBarArea;
    case CBRS_ALIGN_TOP: return Qt::TopToolBarArea;
    default: return Qt::BottomToolBarArea;
    }
}

// The frame's bar at `side` holding the buttons of auto-hidden panes (made on first use).
QToolBar* AutoHideBar(QMainWindow* window, DWORD side)
{
    QString name = AutoHideBarName(side);
    if (auto* bar = window->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly))
        return bar;
    auto* bar = new QToolBar(window);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    window->addToolBar(ToolBarAreaFor(side), bar);
    return bar;
}

} // namespace

CDockablePane::CDockablePane() = default;

CDockablePane::~CDockablePane()
{
    if (m_autoHideButton) {
        QWidget* bar = qobject_cast<QWidget*>(m_autoHideButton->parent());
        delete m_autoHideButton.data();
        if (bar && bar->actions().isEmpty())
            bar->deleteLater();
    }
    if (auto* dock = static_cast<ZorvPaneDock*>(QtDock())) {
        dock->Release();
        if (auto* host = dynamic_cast<ZorvPaneHost*>(dock->widget()))
            host->Release();
    }
}

BOOL CDockablePane::Create(LPCWSTR caption, CWnd* parent, const RECT& rect, BOOL hasGripper, UINT id, DWORD style,
    DWORD tabbedStyle, DWORD paneStyle, CCreateContext* context)
{
    std::string text = unicode::WideToUtf8(caption ? caption : L"");
    return Create(text.c_str(), parent, rect, hasGripper, id, style, tabbedStyle, paneStyle, context);
}

BOOL CDockablePane::Create(const char* caption, CWnd* parent, const RECT& rect, BOOL hasGripper, UINT id, DWORD style,
    DWORD tabbedStyle, DWORD paneStyle, CCreateContext*)
{
    CFrameWnd* frame = ZorvFrameOf(parent);
    if (!frame || m_hWnd)
        return FALSE;
    m_strCaption = caption ? caption : "";
    m_bHasGripper = hasGripper;
    m_dwTabbedStyle = tabbedStyle;
    m_dwPaneStyle = paneStyle;
    m_dwDefaultSide = OneSide(style & CBRS_ALIGN_ANY);
    if (!m_dwDefaultSide)
        m_dwDefaultSide = CBRS_ALIGN_LEFT;
    m_pDockSite = frame;
    m_nBarId = id;
    m_dwBarStyle = style;
    if (rect.right - rect.left > 0 && rect.bottom - rect.top > 0)
        m_initialSize = SIZE{rect.right - rect.left, rect.bottom - rect.top};
    // Only window styles reach the window; the bar's own bits share their values with others.
    DWORD windowStyle = WS_CHILD | (style & (WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    m_bShown = (style & WS_VISIBLE) != 0;
    std::wstring title = unicode::Utf8ToWide(m_strCaption);
    if (!CWnd::CreateEx(0, nullptr, title.c_str(), windowStyle, rect, frame, id)) {
        m_pDockSite = nullptr;
        return FALSE;
    }
    auto* dock = new ZorvPaneDock(QString::fromStdString(m_strCaption), this, frame->QtWindow());
    dock->setObjectName(QString("ZorvPane%1").arg(id));
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetMovable;
    if (paneStyle & AFX_CBRS_FLOAT)
        features |= QDockWidget::DockWidgetFloatable;
    if (paneStyle & AFX_CBRS_CLOSE)
        features |= QDockWidget::DockWidgetClosable;
    dock->setFeatures(features);
    dock->setWidget(new ZorvPaneHost(m_hWnd, this));
    dock->hide(); // until the frame docks it
    QObject::connect(dock, &QDockWidget::dockLocationChanged, dock, [this](Qt::DockWidgetArea area) {
        if (DWORD side = SideFor(area))
            m_dwDockedSide = side;
    });
    // Floated from a place too small to show anything (a pane docked as a bare title), the
    // window would keep that place's size: it gets the room it had floating before. Once Qt has
    // placed the window, not while it does.
    QObject::connect(dock, &QDockWidget::topLevelChanged, dock, [this, dock](bool floating) {
        if (floating)
            QTimer::singleShot(0, dock, [this] { GiveFloatingRoom(); });
    });
    m_widget = dock;
    frame->AddControlBar(this);
    return TRUE;
}

QDockWidget* CDockablePane::QtDock() const
{
    return qobject_cast<QDockWidget*>(m_widget.data());
}

void CDockablePane::EnableDocking(DWORD alignment)
{
    m_dwEnabledAlignment = alignment & CBRS_ALIGN_ANY;
    if (QDockWidget* dock = QtDock()) {
        Qt::DockWidgetAreas areas;
        for (DWORD side : {DWORD(CBRS_ALIGN_LEFT), DWORD(CBRS_ALIGN_RIGHT), DWORD(CBRS_ALIGN_TOP), DWORD(CBRS_ALIGN_BOTTOM)})
            if (m_dwEnabledAlignment & side)
                areas |= AreaFor(side);
        dock->setAllowedAreas(areas ? areas : Qt::AllDockWidgetAreas);
    }
}

void CDockablePane::Dock(UINT side)
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!dock || !window)
        return;
    if (m_bAutoHide)
        LeaveAutoHide();
    DWORD where = OneSide(side & CBRS_ALIGN_ANY);
    if (!where)
        where = m_dwDefaultSide;
    window->setDockOptions(window->dockOptions() | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    dock->setFloating(false);
    window->addDockWidget(AreaFor(where), dock);
    m_dwDockedSide = where;
    ApplyInitialSize(where);
    dock->setVisible(m_bShown);
    ::ShowWindow(m_hWnd, m_bShown ? SW_SHOWNA : SW_HIDE);
}

void CDockablePane::BringToFront()
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!dock || !window)
        return;
    dock->raise();
    // The main window's tab bars name their docks in the tabs' data.
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabData(i).value<quintptr>() == reinterpret_cast<quintptr>(dock)) {
                bar->setCurrentIndex(i);
                return;
            }
        }
    }
}

void CDockablePane::SetFirstDockedSize(SIZE size)
{
    if (size.cx > 0 && size.cy > 0)
        m_initialSize = size;
}

void CDockablePane::ApplyInitialSize(DWORD side)
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!dock || !window)
        return;
    const bool beside = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    if (beside)
        window->resizeDocks({dock}, {m_initialSize.cx}, Qt::Horizontal);
    else
        window->resizeDocks({dock}, {m_initialSize.cy}, Qt::Vertical);
    // The panes docked on the same side share its length in proportion to their first sizes.
    QList<QDockWidget*> row;
    QList<int> lengths;
    for (QDockWidget* other : window->findChildren<QDockWidget*>()) {
        auto* paneDock = dynamic_cast<ZorvPaneDock*>(other);
        if (!paneDock || !paneDock->Pane() || other->isFloating() || window->dockWidgetArea(other) != AreaFor(side))
            continue;
        row.append(other);
        const SIZE first = paneDock->Pane()->m_initialSize;
        lengths.append(beside ? first.cy : first.cx);
    }
    if (row.size() > 1)
        window->resizeDocks(row, lengths, beside ? Qt::Vertical : Qt::Horizontal);
}

BOOL CDockablePane::DockToWindow(CDockablePane* target, DWORD alignment, LPCRECT)
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!dock || !window || !target || target == this || !target->QtDock() || target->m_pDockSite != m_pDockSite
        || !target->IsDocked())
        return FALSE;
    if (m_bAutoHide)
        LeaveAutoHide();
    QDockWidget* other = target->QtDock();
    DWORD where = OneSide(alignment & CBRS_ALIGN_ANY);
    if (!where)
        where = CBRS_ALIGN_BOTTOM;
    Qt::Orientation orientation = (where & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? Qt::Vertical : Qt::Horizontal;
    dock->setFloating(false);
    if (where & (CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT)) {
        // Before the target: this pane takes the first part and the target moves after it.
        window->addDockWidget(window->dockWidgetArea(other), dock);
        window->splitDockWidget(dock, other, orientation);
    } else {
        window->splitDockWidget(other, dock, orientation);
    }
    m_dwDockedSide = target->GetCurrentAlignment();
    // The two share the target's place: each gets half along the split.
    int along = orientation == Qt::Vertical ? m_initialSize.cy : m_initialSize.cx;
    window->resizeDocks({other, dock}, {along, along}, orientation);
    dock->setVisible(m_bShown);
    ::ShowWindow(m_hWnd, m_bShown ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

CDockablePane* CDockablePane::AttachToTabWnd(CDockablePane* target, AFX_DOCK_METHOD, BOOL setActive,
    CDockablePane** tabbedBar)
{
    if (tabbedBar)
        *tabbedBar = nullptr;
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!dock || !window || !target || target == this || !target->QtDock() || target->m_pDockSite != m_pDockSite
        || !target->IsDocked())
        return nullptr;
    if (m_bAutoHide)
        LeaveAutoHide();
    dock->setFloating(false);
    window->tabifyDockWidget(target->QtDock(), dock);
    m_dwDockedSide = target->GetCurrentAlignment();
    dock->setVisible(m_bShown);
    if (m_bShown)
        ::ShowWindow(m_hWnd, SW_SHOWNA);
    if (setActive && m_bShown)
        BringToFront();
    if (tabbedBar)
        *tabbedBar = target;
    return this;
}

BOOL CDockablePane::FloatPane(const RECT& rect, AFX_DOCK_METHOD, bool show)
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!dock || !window || !(m_dwPaneStyle & AFX_CBRS_FLOAT))
        return FALSE;
    if (m_bAutoHide)
        LeaveAutoHide();
    if (window->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
        window->addDockWidget(AreaFor(m_dwDefaultSide), dock);
    dock->setFloating(true);
    if (rect.right > rect.left && rect.bottom > rect.top)
        dock->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_bShown = show;
    dock->setVisible(show);
    ::ShowWindow(m_hWnd, show ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

void CDockablePane::OnDockFloatingResized(SIZE size)
{
    // Only a size that shows the pane's contents is one to come back to.
    if (size.cx < kLeastPaneSide || size.cy < kLeastPaneSide)
        return;
    if (size.cx == m_floatingSize.cx && size.cy == m_floatingSize.cy)
        return;
    m_floatingSize = size;
    // The layouts keep the hints they read: the contents hint at another size now.
    if (QDockWidget* dock = QtDock(); dock && dock->widget())
        dock->widget()->updateGeometry();
}

void CDockablePane::GiveFloatingRoom()
{
    QDockWidget* dock = QtDock();
    if (!dock || !dock->isFloating() || m_bAutoHide)
        return;
    if (dock->width() >= kLeastPaneSide && dock->height() >= kLeastPaneSide)
        return;
    const SIZE room = m_floatingSize.cx > 0 ? m_floatingSize : m_initialSize;
    dock->resize(room.cx, room.cy);
}

void CDockablePane::KeepAboveFrame()
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!dock || !window || !dock->isFloating())
        return;
    // A floating dock shown before the frame's window had a window of its own belongs to no
    // window: a window manager stacks it as any other window, and the frame's window, mapped
    // after it, covers it.
    QWindow* frameWindow = window->windowHandle();
    QWindow* paneWindow = dock->windowHandle();
    if (frameWindow && paneWindow && paneWindow->transientParent() != frameWindow)
        paneWindow->setTransientParent(frameWindow);
    if (!dock->isVisible())
        return;
    dock->raise();
    // Shown before the frame's window is on the screen: shown again once it is (see above).
    if (frameWindow && !frameWindow->isExposed())
        ZorvDockShownAgainOnExpose::Watch(frameWindow, dock);
}

BOOL CDockablePane::IsFloating() const
{
    QDockWidget* dock = QtDock();
    return dock && !m_bAutoHide && dock->isFloating();
}

BOOL CDockablePane::IsDocked() const
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    // Qt keeps where the dock is (also after a saved layout was restored).
    return dock && window && !m_bAutoHide && !dock->isFloating()
        && window->dockWidgetArea(dock) != Qt::NoDockWidgetArea;
}

BOOL CDockablePane::IsTabbed() const
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    return dock && window && IsDocked() && !window->tabifiedDockWidgets(dock).isEmpty();
}

DWORD CDockablePane::GetCurrentAlignment() const
{
    if (m_bAutoHide)
        return m_dwAutoHideSide;
    if (!IsDocked())
        return 0;
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (dock && window)
        if (DWORD side = SideFor(window->dockWidgetArea(dock)))
            return side;
    return m_dwDockedSide;
}

BOOL CDockablePane::SetAutoHideMode(BOOL mode, DWORD alignment, void*, BOOL)
{
    QDockWidget* dock = QtDock();
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!dock || !window)
        return FALSE;
    if (!mode) {
        if (!m_bAutoHide)
            return TRUE;
        DWORD side = m_dwAutoHideSide;
        LeaveAutoHide();
        Dock(side);
        return TRUE;
    }
    if (m_bAutoHide)
        return TRUE;
    auto* frame = dynamic_cast<CMDIFrameWndEx*>(m_pDockSite);
    DWORD side = OneSide(alignment & CBRS_ALIGN_ANY);
    if (!side)
        side = GetCurrentAlignment();
    if (!side)
        side = m_dwDefaultSide;
    if (!(m_dwPaneStyle & AFX_CBRS_AUTOHIDE) || !frame || !(frame->GetAutoHideSides() & side))
        return FALSE;
    if (window->dockWidgetArea(dock) == Qt::NoDockWidgetArea || dock->isFloating()) {
        dock->setFloating(false);
        window->addDockWidget(AreaFor(side), dock);
    }
    QToolBar* bar = AutoHideBar(window, side);
    QAction* button = bar->addAction(QString::fromStdString(m_strCaption));
    button->setVisible(m_bShown);
    QObject::connect(button, &QAction::triggered, bar, [this] { Slide(!m_bSlidIn); });
    m_autoHideButton = button;
    m_bAutoHide = true;
    m_bSlidIn = false;
    m_dwAutoHideSide = side;
    dock->hide();
    ::ShowWindow(m_hWnd, SW_HIDE);
    return TRUE;
}

void CDockablePane::LeaveAutoHide()
{
    if (m_autoHideButton) {
        QWidget* bar = qobject_cast<QWidget*>(m_autoHideButton->parent());
        delete m_autoHideButton.data();
        if (bar && bar->actions().isEmpty())
            delete bar;
    }
    m_bAutoHide = false;
    m_bSlidIn = false;
}

void CDockablePane::Slide(BOOL slideIn)
{
    QDockWidget* dock = QtDock();
    if (!m_bAutoHide || !dock || !m_bShown)
        return;
    m_bSlidIn = slideIn != FALSE;
    dock->setVisible(m_bSlidIn);
    if (m_bSlidIn)
        dock->raise();
    ::ShowWindow(m_hWnd, m_bSlidIn ? SW_SHOWNA : SW_HIDE);
}

void CDockablePane::ShowPane(BOOL show, BOOL, BOOL activate)
{
    m_bShown = show != FALSE;
    QDockWidget* dock = QtDock();
    if (m_bAutoHide) {
        if (m_autoHideButton)
            m_autoHideButton->setVisible(m_bShown);
        if (!m_bShown)
            Slide(FALSE);
        else if (activate)
            Slide(TRUE);
        return;
    }
    if (dock && (IsDocked() || dock->isFloating())) {
        dock->setVisible(m_bShown);
        if (m_bShown && activate)
            BringToFront();
    }
    if (m_hWnd)
        ::ShowWindow(m_hWnd, m_bShown ? SW_SHOWNA : SW_HIDE);
}

BOOL CDockablePane::IsVisible() const
{
    QDockWidget* dock = QtDock();
    if (!m_hWnd || !dock)
        return FALSE;
    if (m_bAutoHide)
        return m_bShown;
    // Docked or floating: whether the dock is shown (hidden ones were hidden on purpose, by the
    // program, the user's close button or a restored layout).
    if (IsDocked() || dock->isFloating())
        return !dock->isHidden();
    return FALSE;
}

void CDockablePane::OnDockClosed()
{
    ShowPane(FALSE, FALSE, FALSE);
}

void CDockablePane::OnDockVisibilityChanged(bool visible)
{
    // The pane's window follows what is on screen: a tab that is not in front, a hidden frame,
    // a pane hidden or shown again.
    if (!m_hWnd)
        return;
    if (m_bAutoHide && !m_bSlidIn)
        return;
    ::ShowWindow(m_hWnd, visible ? SW_SHOWNA : SW_HIDE);
}

void CDockablePane::SetIcon(HICON icon, BOOL big)
{
    (big ? m_hIconBig : m_hIconSmall) = icon;
}

void CDockablePane::SetCaption(const char* caption)
{
    m_strCaption = caption ? caption : "";
    if (m_hWnd)
        CWnd::SetWindowText(unicode::Utf8ToWide(m_strCaption).c_str());
    if (QDockWidget* dock = QtDock())
        dock->setWindowTitle(QString::fromStdString(m_strCaption));
    if (m_autoHideButton)
        m_autoHideButton->setText(QString::fromStdString(m_strCaption));
}

void CDockablePane::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The pane has no buttons of its own; a toolbar inside it is updated as a bar of the frame.
}
