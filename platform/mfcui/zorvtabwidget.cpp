/*
 * Implements a tab control window on top of a QTabBar held in an embedded widget. A left press on
 * the bar is caught by the event filter and sent to the window as WM_LBUTTONDOWN; it comes back
 * through CTabControlImpl::Handle and ends in Pick, which asks the parent, switches the tab and
 * then reports the change. Scripted clicks join the same path at Handle. The vectors m_data and
 * m_image run parallel to the bar's tabs, so tabs have to be added and removed through Insert and
 * Remove.
 */
#include "mfcui/zorvtabwidget.h"

#include <QMouseEvent>

#include "mfcui/cimagelist.h"
#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvcontrolwnd.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"

namespace {

class CTabControlImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    QWidget* CreateWidget(const CREATESTRUCTW&) override
    {
        m_widget = new CZorvTabWidget(m_hwnd);
        return m_widget;
    }

    bool Handle(UINT message, WPARAM, LPARAM lParam, LRESULT&) override
    {
        // Scripted clicks on the tab row pick a tab as the user's would.
        if (message == WM_LBUTTONDOWN && m_widget) {
            const int tab = m_widget->TabAt(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            if (tab >= 0)
                m_widget->Pick(tab);
            // A click that hits no tab is consumed as well.
            return true;
        }
        return false;
    }

private:
    // Turns null if the widget is deleted first; Handle then leaves clicks alone.
    QPointer<CZorvTabWidget> m_widget;
};

LRESULT TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, [](HWND h) -> CZorvControlImpl* { return new CTabControlImpl(h); });
}

} // namespace

void ZorvRegisterTabControlClass()
{
    ZorvRegisterControlClass(WC_TABCONTROLW, TabControlProc, CS_DBLCLKS);
}

CZorvTabWidget* ZorvTabWidgetOf(HWND hwnd)
{
    return dynamic_cast<CZorvTabWidget*>(ZorvEmbeddedWidgetOf(hwnd));
}

CZorvTabWidget::CZorvTabWidget(HWND hwnd) : m_hwnd(hwnd), m_bar(new QTabBar(this))
{
    m_bar->setDrawBase(true);
    m_bar->setExpanding(false);
    if (GetWindowLongPtrW(hwnd, GWL_STYLE) & TCS_BOTTOM)
        m_bar->setShape(QTabBar::RoundedSouth);
    m_bar->installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is held, and the event filter would
    // miss plain hovering.
    m_bar->setMouseTracking(true);
    Layout();
}

void CZorvTabWidget::Layout()
{
    const int h = BarHeight();
    const bool bottom = (GetWindowLongPtrW(m_hwnd, GWL_STYLE) & TCS_BOTTOM) != 0;
    // With TCS_BOTTOM, a widget 200 high and a bar 24 high put the bar at y = 176; otherwise it
    // sits at 0.
    m_bar->setGeometry(0, bottom ? height() - h : 0, width(), h);
}

void CZorvTabWidget::resizeEvent(QResizeEvent*)
{
    Layout();
}

int CZorvTabWidget::BarHeight() const
{
    // The minimum of 20 keeps a row in place even when the bar asks for less.
    return std::max(m_bar->sizeHint().height(), 20);
}

int CZorvTabWidget::Insert(int index, const QString& text, int image, LPARAM data)
{
    if (index < 0)
        return -1;
    // Past the end means append: with 3 tabs, index 10 becomes 3. A negative index is refused
    // above.
    index = std::min(index, Count());
    m_silent = true;
    const int at = m_bar->insertTab(index, text);
    m_silent = false;
    // Both vectors need their new entry before RefreshIcons, which reads m_image for each tab of
    // the bar.
    m_data.insert(m_data.begin() + at, data);
    m_image.insert(m_image.begin() + at, image);
    RefreshIcons();
    Layout();
    return at;
}

bool CZorvTabWidget::Remove(int index)
{
    if (index < 0 || index >= Count())
        return false;
    m_silent = true;
    m_bar->removeTab(index);
    m_silent = false;
    m_data.erase(m_data.begin() + index);
    m_image.erase(m_image.begin() + index);
    return true;
}

void CZorvTabWidget::RemoveAll()
{
    // Taking the last tab each time means no remaining entry has to shift.
    while (Count() > 0)
        Remove(Count() - 1);
}

LPARAM CZorvTabWidget::Data(int index) const
{
    // An index out of range gives 0, which a valid tab may hold as its data too.
    return index >= 0 && index < Count() ? m_data[static_cast<std::size_t>(index)] : 0;
}

void CZorvTabWidget::SetData(int index, LPARAM data)
{
    if (index >= 0 && index < Count())
        m_data[static_cast<std::size_t>(index)] = data;
}

int CZorvTabWidget::Image(int index) const
{
    return index >= 0 && index < Count() ? m_image[static_cast<std::size_t>(index)] : -1;
}

void CZorvTabWidget::SetImage(int index, int image)
{
    if (index >= 0 && index < Count()) {
        m_image[static_cast<std::size_t>(index)] = image;
        RefreshIcons();
    }
}

void CZorvTabWidget::RefreshIcons()
{
    for (int i = 0; i < Count(); ++i) {
        QImage img = m_images ? m_images->ZorvImage(m_image[static_cast<std::size_t>(i)]) : QImage();
        // A null image sets an empty icon, which also clears one shown earlier.
        m_bar->setTabIcon(i, img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
    }
}

int CZorvTabWidget::SetCurrent(int index)
{
    // Read before the switch, because the caller gets the previous tab back. Unlike Pick, this
    // method sends the parent no notification of its own.
    const int old = Current();
    if (index < 0 || index >= Count())
        return -1;
    m_silent = true;
    m_bar->setCurrentIndex(index);
    m_silent = false;
    return old;
}

void CZorvTabWidget::Pick(int index)
{
    if (index < 0 || index >= Count() || index == Current())
        return;
    // The parent's handler runs inside the notification and may destroy this widget, so self is
    // tested before any member is used again.
    QPointer<CZorvTabWidget> self(this);
    NMHDR nm{};
    // A nonzero answer to TCN_SELCHANGING refuses the change, and the old tab stays.
    if (ZorvNotifyParent(m_hwnd, &nm, TCN_SELCHANGING) != 0 || !self)
        return;
    // The handler may also have removed tabs, so the index is checked again.
    if (index >= Count())
        return;
    SetCurrent(index);
    NMHDR changed{};
    // Sent last, when Current() can already be asked for the new tab; no member is used after it.
    ZorvNotifyParent(m_hwnd, &changed, TCN_SELCHANGE);
}

QRect CZorvTabWidget::TabRect(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    // The bar reports its own coordinates; adding its position turns them into the widget's.
    return m_bar->tabRect(index).translated(m_bar->pos());
}

int CZorvTabWidget::TabAt(const QPoint& pos) const
{
    // The reverse of TabRect: with the bar at (0, 176), the point (10, 180) is (10, 4) in the bar.
    // Points outside the bar give -1.
    return m_bar->geometry().contains(pos) ? m_bar->tabAt(pos - m_bar->pos()) : -1;
}

bool CZorvTabWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The tab bar would change the tab at once; the parent is asked first.
    if (watched == m_bar && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint pos = m_bar->mapTo(this, mouse->position().toPoint());
            ZorvNoteClickAt(m_hwnd, this, pos);
            // Lives until SendMessageW returns, so it spans the notifications that Pick sends.
            CZorvEmbeddedNotifyScope scope;
            SendMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pos.x(), pos.y()));
        }
        // Presses of the other buttons are swallowed too, without a message.
        return true;
    }
    // Pointer moves over the tabs are queued input of the window, so the framework's
    // pre-translation sees them (a tab control relays them to its tooltip there).
    if (watched == m_bar && event->type() == QEvent::MouseMove) {
        const QPoint pos = m_bar->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        ZorvInjectMouse(m_hwnd, WM_MOUSEMOVE, pos.x(), pos.y());
        return true;
    }
    // The bar never got the press, so the release and the double-click are kept from it as well.
    if (watched == m_bar && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QWidget::eventFilter(watched, event);
}
