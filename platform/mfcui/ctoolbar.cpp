/*
 * Runs a QToolBar on behalf of an MFC-style toolbar window. CreateEx makes the Qt bar, then
 * LoadToolBar or InsertButton fill it through MakeButtonAction; m_buttons and m_actions stay
 * parallel, with id 0 for a separator, while the customise button stands outside both and after
 * them. A click travels from the Qt action through SendCommand as WM_COMMAND to the owner or the
 * frame, and OnUpdateCmdUI asks the same target for the button states. Button pictures are also
 * kept in a map shared by all bars. Qt callbacks hold a weak reference to m_lifetime so that they
 * do nothing once the bar is gone.
 */
#include "mfcui/ctoolbar.h"

#include "mfcui/cframewnd.h"
#include "mfcui/zorveventwatch.h"
#include "mfcui/zorvresources.h"
#include "win/unicodeconv.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QChildEvent>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <utility>

namespace {

// A plain tile with the first letters of the command's tooltip.
QIcon TileIcon(UINT id, int width, int height)
{
    QPixmap tile(width, height);
    tile.fill(QColor(0xE8, 0xE8, 0xF0));
    QPainter p(&tile);
    p.setPen(QColor(0x40, 0x40, 0x60));
    p.drawRect(0, 0, width - 1, height - 1);
    QString tip = QString::fromStdString(AfxCommandTip(id));
    QFont font = p.font();
    // Half the tile height, but at least 7 pixels: a 16-pixel tile gets 8, a 12-pixel tile gets 7
    // instead of 6.
    font.setPixelSize(std::max(7, height / 2));
    p.setFont(font);
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, tip.left(2));
    return QIcon(tile);
}

// The button image: the resource's file beside the program, else its part of the resource's
// strip, else a tile.
QIcon ButtonIcon(const ZorvToolBarResource& res, std::size_t image, UINT id)
{
    const int width = res.width;
    const int height = res.height;
    const std::string file = image < res.images.size() ? res.images[image] : std::string();
    if (!file.empty()) {
        QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(file));
        QPixmap pixmap;
        if (QFile::exists(path) && pixmap.load(path))
            return QIcon(pixmap);
    }
    const QImage* strip = res.bitmap ? zorvres::FindBitmap(res.bitmap) : nullptr;
    // The strip holds the images side by side. For image 2 at width 16 the part starts at x 32 and
    // the strip must be at least 48 wide; a shorter strip falls through to the tile.
    const long long right = static_cast<long long>(image + 1) * width;
    if (strip && strip->height() >= height && strip->width() >= right)
        return QIcon(QPixmap::fromImage(strip->copy(static_cast<int>(image) * width, 0, width, height)));
    return TileIcon(id, width, height);
}

// The pictures of the commands of every bar loaded so far, by command.
std::map<UINT, QIcon>& CommandImages()
{
    // Shared by all bars and kept until the program ends, so a button inserted into one bar can
    // show a picture that another bar loaded. A later load of the same command replaces its
    // picture.
    static std::map<UINT, QIcon> images;
    return images;
}

QImage& UserImages()
{
    static QImage images;
    return images;
}

// The customise button's picture: a small arrow pointing down under a bar.
QIcon CustomizeIcon()
{
    QPixmap pixmap(10, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x40));
    p.drawRect(2, 5, 6, 1);
    const QPointF arrow[] = {QPointF(1.5, 8), QPointF(8.5, 8), QPointF(5, 12)};
    p.drawPolygon(arrow, 3);
    return QIcon(pixmap);
}

// Presents the toolbar's window over the whole Qt toolbar, so that the window's children show
// there. It paints nothing of its own and lets the pointer through except over its children.
class CZorvToolBarChildHost : public CZorvHostWidget {
public:
    CZorvToolBarChildHost(HWND hwnd, QToolBar* toolbar) : CZorvHostWidget(hwnd, toolbar), m_toolbar(toolbar)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // The filter watches the toolbar to follow its size, and this widget itself to learn of
        // children being added or removed.
        toolbar->installEventFilter(this);
        installEventFilter(this);
        Follow();
    }

protected:
    void paintEvent(QPaintEvent*) override {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            // This widget's own resize is left out, because Follow already updates the mask after
            // setting the geometry.
            if (watched == m_toolbar)
                Follow();
            else if (watched != this)
                UpdateMask();
            break;
        case QEvent::ChildAdded:
            if (watched == this) {
                // Each added child widget is watched too, since its moves, resizes, shows and
                // hides change the mask.
                if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                    child->installEventFilter(this);
                UpdateMask();
            }
            break;
        case QEvent::ChildRemoved:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched != m_toolbar)
                UpdateMask();
            break;
        default:
            break;
        }
        // The filter only observes; the events still reach their receivers.
        return false;
    }

private:
    void Follow()
    {
        if (geometry() != m_toolbar->rect())
            setGeometry(m_toolbar->rect());
        // Raised again each time, so that the toolbar's own buttons do not cover the window's
        // children.
        raise();
        show();
        UpdateMask();
    }
    void UpdateMask()
    {
        QRegion region;
        // isHidden() is true only for a child that is itself hidden, so children still count while
        // the whole toolbar is not on screen yet.
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden())
                region += w->geometry();
        // An empty mask would show the whole widget: a one-pixel corner stands in for "nothing".
        setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
    }
    QToolBar* m_toolbar;
};

} // namespace

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, TBSTYLE_FLAT, style, RECT{0, 0, 0, 0}, id);
}

// The toolbar style and the border rectangle are ignored. A parent that is a frame window gets the
// bar docked at the top of its main window; with another parent the bar is embedded in its own
// window and cannot be moved.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, RECT, UINT id)
{
    if (!CreateBar(parent, style, id))
        return FALSE;
    auto* toolbar = new QToolBar();
    toolbar->setObjectName(QString("ZorvToolBar%1").arg(id));
    m_widget = toolbar;
    m_bInside = dynamic_cast<CFrameWnd*>(parent) == nullptr;
    if (m_bInside) {
        // The bar stands in for its window inside the pane, which owns it from now on.
        toolbar->setMovable(false);
        m_ownsWidget = false;
        ZorvEmbedWidget(m_hWnd, toolbar);
    } else if (QMainWindow* window = m_pDockSite->QtWindow()) {
        window->addToolBar(Qt::TopToolBarArea, toolbar);
    }
    // The bar's Qt widget may outlive it a moment (deleted once the event that closed the frame
    // returns): its signals then reach nothing.
    QObject::connect(toolbar, &QToolBar::actionTriggered, toolbar,
        [this, alive = std::weak_ptr<int>(m_lifetime)](QAction* action) {
            // The customise button's action carries no data and sends its command through its own
            // connection; without the isValid() test it would send a second command, with id 0.
            if (!alive.expired() && action->data().isValid())
                SendCommand(action->data().toUInt());
        });
    return TRUE;
}

// The owner set explicitly comes first, then the parent of the bar's window, and null when there
// is neither.
CWnd* CToolBar::GetOwner() const
{
    if (m_pOwner)
        return m_pOwner;
    return m_hWnd ? CWnd::FromHandle(::GetParent(m_hWnd)) : nullptr;
}

// With m_bRouteViaFrame off, the owner receives the command with the bar's window in lParam, and
// nothing is sent to the frame if there is no owner. With it on, the frame receives the command
// with lParam 0, as from a menu.
void CToolBar::SendCommand(UINT id)
{
    CZorvEmbeddedNotifyScope scope;
    if (!m_bRouteViaFrame) {
        if (CWnd* owner = GetOwner(); owner && owner->m_hWnd)
            owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(m_hWnd));
        return;
    }
    if (m_pDockSite && m_pDockSite->m_hWnd)
        m_pDockSite->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Also turns the Qt bar to the orientation asked for, because the size hint depends on it. With a
// hint of 300 x 30, a horizontal bar answers 300 x 30, or 800 x 30 when stretched in a parent 800
// wide.
CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    QToolBar* toolbar = QtToolBar();
    if (!toolbar)
        return CSize(0, 0);
    toolbar->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
    toolbar->ensurePolished();
    QSize hint = toolbar->sizeHint();
    int across = horizontal ? hint.height() : hint.width();
    int along = horizontal ? hint.width() : hint.height();
    if (stretch && m_hWnd) {
        RECT rc{0, 0, 0, 0};
        ::GetClientRect(::GetParent(m_hWnd), &rc);
        along = horizontal ? rc.right - rc.left : rc.bottom - rc.top;
    }
    return horizontal ? CSize(along, across) : CSize(across, along);
}

// Both the resource and the Qt bar are checked before anything is removed, so a failed load leaves
// the old buttons in place.
BOOL CToolBar::LoadToolBar(UINT id, UINT, UINT, BOOL locked)
{
    const ZorvToolBarResource* res = zorvres::FindToolBar(id);
    QToolBar* toolbar = QtToolBar();
    if (!res || !toolbar)
        return FALSE;
    // Deleting an action also takes it off the toolbar. The customise button is not in m_actions
    // and survives the reload.
    for (QAction* action : m_actions)
        delete action;
    m_buttons.clear();
    m_actions.clear();
    // A locked bar refuses InsertButton, RemoveButton, SetButtons and RestoreOriginalState;
    // loading a resource here is still possible.
    m_bLocked = locked;
    m_nResourceId = id;
    toolbar->setIconSize(QSize(res->width, res->height));
    toolbar->setMovable(!locked);
    std::size_t image = 0;
    for (UINT button : res->buttons) {
        QIcon icon;
        if (button != 0) {
            // Separators have no picture, so the image index moves on for real buttons only: the
            // ids 100, 0, 101 use images 0 and 1.
            icon = ButtonIcon(*res, image++, button);
            CommandImages()[button] = icon;
        }
        m_buttons.push_back(button);
        m_actions.push_back(MakeButtonAction(button, icon, m_customizeAction));
    }
    return TRUE;
}

// Makes the action and places it before `before`, or at the end when that is null. It does not
// touch m_buttons or m_actions: the caller adds to both. The Qt toolbar must exist, which the
// callers check first.
QAction* CToolBar::MakeButtonAction(UINT id, const QIcon& icon, QAction* before)
{
    QToolBar* toolbar = QtToolBar();
    if (id == 0)
        return toolbar->insertSeparator(before);
    auto* action = new QAction(icon, QString(), toolbar);
    action->setData(id);
    const std::string tip = AfxCommandTip(id);
    action->setToolTip(QString::fromStdString(tip));
    if (m_bTextLabels)
        action->setText(QString::fromStdString(tip));
    CFrameWnd* frame = m_pDockSite;
    QObject::connect(action, &QAction::hovered, toolbar, [frame, id, this, alive = std::weak_ptr<int>(m_lifetime)] {
        if (!alive.expired() && m_pDockSite == frame)
            frame->SetMessageText(id);
    });
    toolbar->insertAction(before, action);
    // The button's prompt goes when the pointer leaves the button.
    if (QWidget* button = toolbar->widgetForAction(action))
        button->installEventFilter(new CZorvEventWatch(button, {QEvent::Leave}, [frame, this, alive = std::weak_ptr<int>(m_lifetime)] {
            // The prompt is cleared only while the bar still belongs to the frame it had when the
            // button was made.
            if (!alive.expired() && frame && m_pDockSite == frame)
                frame->ShowIdleMessage();
        }));
    return action;
}

BOOL CToolBar::InsertButton(UINT id, int index)
{
    QToolBar* toolbar = QtToolBar();
    if (!toolbar || m_bLocked)
        return FALSE;
    // A negative index or one past the end means append. The index equal to the count is valid,
    // and the new button then goes before the customise button, if there is one, which thereby
    // stays last.
    if (index < 0 || static_cast<std::size_t>(index) > m_buttons.size())
        index = static_cast<int>(m_buttons.size());
    const auto at = static_cast<std::size_t>(index);
    QAction* before = at < m_actions.size() ? m_actions[at] : m_customizeAction;
    QAction* action = MakeButtonAction(id, id != 0 ? CommandImage(id) : QIcon(), before);
    m_buttons.insert(m_buttons.begin() + index, id);
    m_actions.insert(m_actions.begin() + index, action);
    return TRUE;
}

BOOL CToolBar::RemoveButton(int index)
{
    if (m_bLocked || index < 0 || static_cast<std::size_t>(index) >= m_buttons.size())
        return FALSE;
    const auto at = static_cast<std::size_t>(index);
    delete m_actions[at];
    m_actions.erase(m_actions.begin() + index);
    m_buttons.erase(m_buttons.begin() + index);
    return TRUE;
}

// Rebuilds the bar from a list of ids, where 0 makes a separator. The lock is checked before the
// first removal, so a locked bar keeps its buttons.
void CToolBar::SetButtons(const std::vector<UINT>& ids)
{
    if (m_bLocked || !QtToolBar())
        return;
    // Removing from the end keeps the remaining indexes valid and moves no other entries.
    while (!m_buttons.empty())
        RemoveButton(static_cast<int>(m_buttons.size()) - 1);
    for (UINT id : ids)
        InsertButton(id);
}

// Loads the last resource again, which discards later insertions and removals; it fails when no
// resource has been loaded.
BOOL CToolBar::RestoreOriginalState()
{
    if (m_bLocked || m_nResourceId == 0)
        return FALSE;
    return LoadToolBar(m_nResourceId);
}

void CToolBar::EnableTextLabels(BOOL enable)
{
    // Remembered as well as applied, because MakeButtonAction reads it to label buttons added
    // later.
    m_bTextLabels = enable;
    QToolBar* toolbar = QtToolBar();
    if (!toolbar)
        return;
    toolbar->setToolButtonStyle(enable ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (std::size_t i = 0; i < m_buttons.size() && i < m_actions.size(); ++i)
        if (m_buttons[i] != 0)
            m_actions[i]->setText(enable ? QString::fromStdString(AfxCommandTip(m_buttons[i])) : QString());
}

int CToolBar::ButtonAt(const QPoint& pos) const
{
    QToolBar* toolbar = QtToolBar();
    QAction* action = toolbar ? toolbar->actionAt(pos) : nullptr;
    if (!action)
        return -1;
    auto it = std::find(m_actions.begin(), m_actions.end(), action);
    // The customise button is a toolbar action but not in m_actions, so a point on it answers -1,
    // like a point on empty space.
    return it == m_actions.end() ? -1 : static_cast<int>(it - m_actions.begin());
}

// Answers an index fit for InsertButton, from 0 to the number of buttons; a point on no button
// means the end. For a button 2 at x 40 and 24 wide, the centre is 51: x 45 answers 2, x 60
// answers 3.
int CToolBar::DropIndexAt(const QPoint& pos) const
{
    QToolBar* toolbar = QtToolBar();
    if (!toolbar)
        return -1;
    // Before the button under the point, or after it when the point is in its second half.
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const QRect r = toolbar->actionGeometry(m_actions[i]);
        if (!r.contains(pos))
            continue;
        const bool second = toolbar->orientation() == Qt::Horizontal ? pos.x() > r.center().x() : pos.y() > r.center().y();
        return static_cast<int>(i) + (second ? 1 : 0);
    }
    return static_cast<int>(m_buttons.size());
}

// A command that no bar has loaded a picture for gets a 16 x 16 tile, which is not stored in the
// shared map.
QIcon CToolBar::CommandImage(UINT id)
{
    auto it = CommandImages().find(id);
    if (it != CommandImages().end())
        return it->second;
    return TileIcon(id, 16, 16);
}

void CToolBar::SetUserImages(const QImage& images)
{
    UserImages() = images;
}

const QImage& CToolBar::GetUserImages()
{
    return UserImages();
}

void CToolBar::SetWindowText(const char* name)
{
    CWnd::SetWindowText(unicode::Utf8ToWide(name ? name : "").c_str());
    if (QToolBar* toolbar = QtToolBar())
        toolbar->setWindowTitle(QString::fromUtf8(name ? name : ""));
}

// Answers the first match, so the id 0 finds the first separator.
int CToolBar::CommandToIndex(UINT id) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] == id)
            return static_cast<int>(i);
    return -1;
}

BOOL CToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return FALSE;
    *rect = RECT{0, 0, 0, 0};
    QToolBar* toolbar = QtToolBar();
    QAction* action = GetButtonAction(index);
    if (!toolbar || !action)
        return FALSE;
    // A bar not shown yet is laid out at the size it asks for.
    if (!toolbar->isVisible() && toolbar->size() != toolbar->sizeHint())
        toolbar->adjustSize();
    // Runs any layout still pending, as otherwise the geometry read next could date from before
    // the last change of buttons.
    if (toolbar->layout())
        toolbar->layout()->activate();
    const QRect r = toolbar->actionGeometry(action);
    // A button with no place on the bar answers FALSE, and the rectangle stays all zero.
    if (r.isEmpty())
        return FALSE;
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL CToolBar::EnableChildWindows()
{
    QToolBar* toolbar = QtToolBar();
    if (!toolbar || !m_hWnd)
        return FALSE;
    // The host is made once; further calls only answer TRUE. SW_SHOWNA shows the window without
    // activating it.
    if (!m_childHost) {
        ::ShowWindow(m_hWnd, SW_SHOWNA);
        m_childHost = new CZorvToolBarChildHost(m_hWnd, toolbar);
    }
    return TRUE;
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_buttons.size() ? m_buttons[static_cast<std::size_t>(index)] : 0;
}

QAction* CToolBar::GetButtonAction(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_actions.size() ? m_actions[static_cast<std::size_t>(index)]
                                                                            : nullptr;
}

// May be called again to change the command or the label: the existing button is kept and gets the
// new tooltip. Disabling deletes the button, and clearing the pointer lets a later call make a new
// one and lets inserted buttons go to the end.
void CToolBar::EnableCustomizeButton(BOOL enable, UINT commandId, const char* label)
{
    m_bCustomize = enable;
    m_nCustomizeId = commandId;
    m_strCustomizeLabel = label ? label : "";
    QToolBar* toolbar = QtToolBar();
    if (!toolbar)
        return;
    if (!m_bCustomize) {
        delete m_customizeAction;
        m_customizeAction = nullptr;
        return;
    }
    if (!m_customizeAction) {
        m_customizeAction = new QAction(CustomizeIcon(), QString(), toolbar);
        m_customizeAction->setObjectName("ZorvCustomizeButton");
        QObject::connect(m_customizeAction, &QAction::triggered, toolbar, [this, alive = std::weak_ptr<int>(m_lifetime)] {
            // The id is read at the time of the click, so a command changed by a later call takes
            // effect without connecting again.
            if (!alive.expired())
                SendCommand(m_nCustomizeId);
        });
    }
    m_customizeAction->setToolTip(QString::fromStdString(m_strCustomizeLabel));
    PlaceCustomizeButton();
}

void CToolBar::PlaceCustomizeButton()
{
    if (QToolBar* toolbar = QtToolBar(); toolbar && m_customizeAction) {
        // Taking the action out and adding it again moves it behind all the other buttons.
        toolbar->removeAction(m_customizeAction);
        toolbar->addAction(m_customizeAction);
    }
}

QToolBar* CToolBar::QtToolBar() const
{
    // Null when m_widget holds no QToolBar, which callers use as the test for a missing bar.
    return qobject_cast<QToolBar*>(m_widget.data());
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    for (std::size_t i = 0; i < m_buttons.size() && i < m_actions.size(); ++i) {
        UINT id = m_buttons[i];
        if (id == 0)
            continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        CCmdTarget* routeTo = target;
        // The states are asked of the target that SendCommand would send the click to, so a button
        // is enabled by whoever handles it.
        if (!m_bRouteViaFrame)
            routeTo = GetOwner();
        if (!routeTo)
            continue;
        ui.DoUpdate(routeTo, disableIfNoHandler);
        QAction* action = m_actions[i];
        // Without an answer about enabling, the button keeps the state it had.
        if (ui.m_bEnableChanged)
            action->setEnabled(ui.m_bEnabled != FALSE);
        if (ui.m_bCheckSet || ui.m_bRadioSet) {
            // Qt ignores setChecked on an action that is not checkable, so this comes first. Any
            // non-zero check value shows as pressed, since the action knows only on and off.
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
    }
}
