/*
 * Lays a label over an item view's cell when its text does not fit. The event filter sends mouse
 * moves in the viewport to Follow, which keeps, hides or shows the tip for the cell under the
 * pointer; other events and scrolling lead to Hide. The label is made on first use and then
 * reused, and m_index remembers which cell it covers.
 */
#include "mfcui/zorvcelltip.h"

#include "winhost/zorvtipwindow.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace {

// The room a view's style leaves on each side of a cell's text.
int TextMargin(const QAbstractItemView* view)
{
    return view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

// A font given by the model wins over the view's, so the measured width and the tip match the
// cell's own font.
QFont CellFont(const QAbstractItemView* view, const QModelIndex& index)
{
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>() : view->font();
}

} // namespace

CZorvCellTip::CZorvCellTip(QAbstractItemView* view)
    : QObject(view), m_view(view), m_alive(view), m_viewport(view->viewport())
{
    // Without tracking, Qt reports moves only while a button is held down, and hovering would show
    // nothing.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    // Key presses and focus changes arrive at the view, not at its viewport, so both are watched.
    view->installEventFilter(this);
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { Hide(); });
}

CZorvCellTip::~CZorvCellTip()
{
    // The label is a child of the view, which may have deleted it already; the QPointer is then
    // null and this does nothing.
    delete m_tip.data();
}

bool CZorvCellTip::IsShown() const
{
    return m_tip && m_tip->isVisible();
}

QString CZorvCellTip::Text() const
{
    return m_tip ? m_tip->text() : QString();
}

void CZorvCellTip::Hide()
{
    // Forgets the cell as well, so a return to it is measured afresh.
    m_index = QPersistentModelIndex();
    if (m_tip)
        m_tip->hide();
}

bool CZorvCellTip::IsCut(const QAbstractItemView* view, const QModelIndex& index)
{
    if (!view || !index.isValid())
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    // For a 100 pixel cell and a margin of 3 the room is 94; a 16 pixel icon takes 16 + 3 more and
    // leaves 75, so an 80 pixel text is cut.
    int room = view->visualRect(index).width() - 2 * TextMargin(view);
    if (index.data(Qt::DecorationRole).isValid())
        room -= view->iconSize().width() + TextMargin(view);
    return QFontMetrics(CellFont(view, index)).horizontalAdvance(text) > room;
}

bool CZorvCellTip::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_alive)
        return false;
    if (watched == m_viewport) {
        switch (event->type()) {
        case QEvent::MouseMove:
            Follow(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Hide:
            Hide();
            break;
        default:
            break;
        }
    } else if (watched == m_alive.data()) {
        if (event->type() == QEvent::Hide || event->type() == QEvent::KeyPress || event->type() == QEvent::FocusOut)
            Hide();
    }
    // False lets the event go on to the view, which behaves as if unwatched.
    return false;
}

void CZorvCellTip::Follow(const QPoint& pos)
{
    const QModelIndex index = m_view->indexAt(pos);
    // Moves within the covered cell end here, without measuring or placing the tip again.
    if (index.isValid() && m_index == index && IsShown())
        return;
    // indexAt can name a cell for a point outside its rectangle, such as in a tree's indentation,
    // so the rectangle is tested too.
    if (!index.isValid() || !m_view->visualRect(index).contains(pos) || !IsCut(m_view, index)) {
        Hide();
        return;
    }
    Show(index);
}

void CZorvCellTip::Show(const QModelIndex& index)
{
    if (!m_tip) {
        // Owned by the view, a window of its own that takes no input and no activation.
        m_tip = new QLabel(m_view, kZorvTipWindowFlags);
        m_tip->setObjectName("ZorvCellTip");
        m_tip->setAttribute(Qt::WA_ShowWithoutActivating);
        m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tip->setForegroundRole(QPalette::ToolTipText);
        m_tip->setBackgroundRole(QPalette::ToolTipBase);
        m_tip->setAutoFillBackground(true);
        m_tip->setFrameShape(QFrame::Box);
        m_tip->setLineWidth(1);
        m_tip->setTextFormat(Qt::PlainText);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFont font = CellFont(m_view, index);
    const QRect cell = m_view->visualRect(index);
    const int margin = TextMargin(m_view);
    m_tip->setFont(font);
    m_tip->setText(text);
    // The text stays where the view writes it; the tip grows to the right over what follows.
    m_tip->setIndent(margin - 1);
    // The frame's 1 pixel plus the indent of margin - 1 puts the text at the margin. An 80 pixel
    // text with margin 3 makes a tip 88 wide.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 2 * margin + 2;
    m_tip->setFixedSize(width, cell.height());
    int left = cell.left();
    if (index.data(Qt::DecorationRole).isValid())
        left += m_view->iconSize().width() + margin;
    // The tip is a window of its own, so it is placed in screen coordinates.
    m_tip->move(m_view->viewport()->mapToGlobal(QPoint(left, cell.top())));
    // Kept as a persistent index, which follows the cell when rows move and turns invalid when it
    // is removed.
    m_index = index;
    m_tip->show();
    m_tip->raise();
}
