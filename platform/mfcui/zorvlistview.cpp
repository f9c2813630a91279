/*
 * Implements the list view window class as a tree widget that Qt lays out and this code paints.
 * Texts, states and data live in m_rows, index for index with bare tree items that give rows their
 * height and place. Mouse and key events leave Qt as window messages, return through the window
 * procedure to Handle and end in Press, Release, DoubleClick or Key, which change rows through
 * SetState and notify the parent. The parent's handler can delete rows or the widget itself, which
 * is why many methods hold a QPointer to this and test the row again after a notification.
 */
#include "mfcui/zorvlistview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "gdi/wingdi.h"
#include "gdi/zorvgdiobject.h"
#include "gdi/zorvrasterdc.h"
#include "mfcui/cimagelist.h"
#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcui/zorvwidgetinput.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

namespace {

constexpr int kMargin = 2;
constexpr int kCheckSize = 13;

// Ties the window to its widget: window messages become calls on the widget, and Handle answers
// true for those it has dealt with.
class CListViewImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    QWidget* CreateWidget(const CREATESTRUCTW&) override
    {
        m_widget = new CZorvListViewWidget(m_hwnd);
        return m_widget;
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) override
    {
        // A QPointer turns null when Qt destroys the widget, so messages that still reach the
        // window afterwards are not handled here.
        if (!m_widget)
            return false;
        // These macros keep the sign: a point left of the client area stays -5, where LOWORD would
        // make it 65531.
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const UINT keys = static_cast<UINT>(wParam);
        switch (message) {
        case WM_LBUTTONDOWN: m_widget->Press(1, pt, keys); return true;
        case WM_RBUTTONDOWN: m_widget->Press(2, pt, keys); return true;
        case WM_LBUTTONUP: m_widget->Release(1, pt, keys); return true;
        case WM_RBUTTONUP: m_widget->Release(2, pt, keys); return true;
        case WM_LBUTTONDBLCLK: m_widget->DoubleClick(1, pt, keys); return true;
        case WM_RBUTTONDBLCLK: m_widget->DoubleClick(2, pt, keys); return true;
        case WM_KEYDOWN: return m_widget->Key(static_cast<int>(wParam));
        case WM_KEYUP: return true;
        default: return false;
        }
    }

    // Without DLGC_WANTARROWS a dialog would take the arrow keys to move between its controls, and
    // Key would never get them to move the focused row.
    UINT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

private:
    QPointer<CZorvListViewWidget> m_widget;
};

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, [](HWND h) -> CZorvControlImpl* { return new CListViewImpl(h); });
}

// A COLORREF is laid out as 0x00BBGGRR, so 0x000000FF is pure red; the macros keep red and blue
// from being swapped.
QColor Color(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF Sys(int index)
{
    return GetSysColor(index);
}

// Builds the wParam of a mouse message. On a release Qt's buttons() no longer holds the button
// that went up, just as the window message leaves it out.
UINT MouseKeys(const QMouseEvent* event)
{
    UINT keys = 0;
    const Qt::MouseButtons b = event->buttons();
    if (b & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (b & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

} // namespace

void ZorvRegisterListViewClass()
{
    ZorvRegisterControlClass(WC_LISTVIEWW, ListViewProc, CS_DBLCLKS);
}

// The cast gives null when the window's widget is of another kind, so the result has to be tested
// before use.
CZorvListViewWidget* ZorvListViewWidgetOf(HWND hwnd)
{
    return dynamic_cast<CZorvListViewWidget*>(ZorvEmbeddedWidgetOf(hwnd));
}

// Qt's own selection and editing are switched off because m_rows holds the selection and EditLabel
// opens its own editor; with both on, the list would have two selections drifting apart. Uniform
// heights fit because FitRowHeight computes the same height for each row from the font and the
// image list.
CZorvListViewWidget::CZorvListViewWidget(HWND hwnd) : m_hwnd(hwnd)
{
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setItemsExpandable(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    SyncStyle();
    SyncColumns();
}

CZorvListViewWidget::~CZorvListViewWidget()
{
    // The editor is a child of the viewport and Qt destroys it with its parent, so it is not
    // deleted here.
    m_editor = nullptr;
}

// Read from the window at each call. m_style is the copy SyncStyle last applied, kept so that
// paintEvent can notice a change.
DWORD CZorvListViewWidget::Style() const
{
    return static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE));
}

bool CZorvListViewWidget::Report() const
{
    return (Style() & LVS_TYPEMASK) == LVS_REPORT;
}

bool CZorvListViewWidget::IconView() const
{
    return (Style() & LVS_TYPEMASK) == LVS_ICON;
}

// Built anew at each call from the current pictures, font and viewport width, so it can't go stale
// after a resize or a new image list. Without pictures the icon size is 0 by 0 and cells keep the
// default spacing or grow for the label.
CZorvListIconGrid CZorvListViewWidget::IconGrid() const
{
    int cx = 0, cy = 0;
    if (CImageList* images = RowImages())
        images->GetIconSize(&cx, &cy);
    return CZorvListIconGrid(QSize(cx, cy), QFontMetrics(font()).height(), viewport()->width());
}

// The base class sets the scroll bars for the tree's rows, so it has to run first and the icon
// view's ranges are set over its result. With 300 pixels of content and a page of 200 the bar runs
// from 0 to 100.
void CZorvListViewWidget::updateGeometries()
{
    QTreeWidget::updateGeometries();
    if (!IconView())
        return;
    // The grid's height, not the rows', is what scrolls.
    const int content = IconGrid().ContentHeight(Count());
    const int page = viewport()->height();
    verticalScrollBar()->setRange(0, std::max(0, content - page));
    verticalScrollBar()->setPageStep(std::max(1, page));
    verticalScrollBar()->setSingleStep(std::max(1, IconGrid().Cell().height() / 4));
    horizontalScrollBar()->setRange(0, 0);
}

// Icon view falls back to the small list when no normal list is set. The result can be null, and
// callers test for that.
CImageList* CZorvListViewWidget::RowImages() const
{
    if ((Style() & LVS_TYPEMASK) == LVS_ICON && m_normal)
        return m_normal;
    return m_small;
}

// With a font 13 pixels high and 16-pixel pictures the choice is between 15 and 20, so the row
// becomes 20 high. It has to run again whenever the font or an image list changes.
void CZorvListViewWidget::FitRowHeight(QTreeWidgetItem* item) const
{
    if (!item)
        return;
    int cx = 0, cy = 0;
    if (CImageList* images = RowImages())
        images->GetIconSize(&cx, &cy);
    // A row holds a line of the list's font (the items keep no text of their own, so the view
    // would make them only as high as its margins) or its picture, whichever is higher.
    item->setSizeHint(0, QSize(0, std::max(QFontMetrics(font()).height() + 2, cy + 4)));
}

// Works out the width columns can share, without relying on a finished layout: row heights come
// from the size hints FitRowHeight set. A client width of 300 with a 2-pixel frame and a 16-pixel
// scroll bar leaves 280.
int CZorvListViewWidget::ListWidth() const
{
    // The window's size holds before the widget is laid out (a dialog being initialised).
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int inside = client.right - 2 * frameWidth();
    int rows = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows += topLevelItem(i)->sizeHint(0).height();
    const int headerHeight = isHeaderHidden() ? 0 : header()->sizeHint().height();
    const int room = client.bottom - 2 * frameWidth() - headerHeight;
    // Counted from the rows, not from the bar's visibility, which follows only at the next
    // layout (rows just deleted would still leave room for a bar that is about to go).
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    const bool bar = policy == Qt::ScrollBarAlwaysOn || (policy != Qt::ScrollBarAlwaysOff && rows > room);
    return std::max(0, inside - (bar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0));
}

// Icon view must scroll by pixel because CellRect, Hit and Ensure use the scroll bar's value as a
// pixel offset into the grid. The other views scroll by whole rows.
void CZorvListViewWidget::SyncStyle()
{
    m_style = Style();
    setVerticalScrollMode(IconView() ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(IconView() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHeaderHidden(!Report() || (m_style & LVS_NOCOLUMNHEADER));
}

// Pushes m_columns into the tree's header. Outside report view the tree has a single column at
// least as wide as the viewport, while m_columns keeps its own widths, so they are there again
// when the style returns to report.
void CZorvListViewWidget::SyncColumns()
{
    // The tree keeps one column even when none has been inserted, since the rows need a first
    // column to be laid out in.
    const int count = Report() ? std::max(1, ColumnCount()) : 1;
    if (columnCount() != count)
        setColumnCount(count);
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << (i < ColumnCount() ? m_columns[static_cast<std::size_t>(i)].text : QString());
    setHeaderLabels(labels);
    for (int i = 0; i < count; ++i) {
        int width = i < ColumnCount() ? m_columns[static_cast<std::size_t>(i)].width : viewport()->width();
        if (!Report())
            width = std::max(viewport()->width(), ColumnCount() > 0 ? m_columns[0].width : 0);
        header()->resizeSection(i, std::max(0, width));
    }
}

void CZorvListViewWidget::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    // Rows follow a new font (WM_SETFONT).
    if (event->type() == QEvent::FontChange)
        for (int i = 0; i < topLevelItemCount(); ++i)
            FitRowHeight(topLevelItem(i));
}

void CZorvListViewWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Report columns keep the widths they were given; in the other views the single column has to
    // follow the viewport.
    if (!Report())
        SyncColumns();
}

int CZorvListViewWidget::InsertColumn(int index, const Column& column)
{
    if (index < 0)
        return -1;
    index = std::min(index, ColumnCount());
    m_columns.insert(m_columns.begin() + index, column);
    // Later texts move right with their columns. Rows whose texts end before the new column need
    // no change, as Text reads a missing one as empty. An insertion at 0 leaves the texts alone,
    // so a row's first text stays its label.
    for (Row& r : m_rows)
        if (static_cast<int>(r.texts.size()) > index && index > 0)
            r.texts.insert(r.texts.begin() + index, QString());
    SyncColumns();
    viewport()->update();
    return index;
}

bool CZorvListViewWidget::DeleteColumn(int index)
{
    if (index < 0 || index >= ColumnCount())
        return false;
    m_columns.erase(m_columns.begin() + index);
    // Keeps the texts under their own columns: without this, those behind the removed column would
    // show one column too far right.
    for (Row& r : m_rows)
        if (index < static_cast<int>(r.texts.size()))
            r.texts.erase(r.texts.begin() + index);
    SyncColumns();
    viewport()->update();
    return true;
}

int CZorvListViewWidget::ColumnWidth(int index) const
{
    if (index < 0 || index >= ColumnCount())
        return 0;
    return m_columns[static_cast<std::size_t>(index)].width;
}

// Takes a width in pixels or one of the two LVSCW_AUTOSIZE values, which are negative and must be
// resolved before the width is clamped to 0 or more.
bool CZorvListViewWidget::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= std::max(1, ColumnCount()))
        return false;
    // Index 0 is accepted on a list without columns; the column is created here so that the
    // accesses below have something to work on.
    if (ColumnCount() == 0)
        m_columns.push_back(Column{});
    if (width == LVSCW_AUTOSIZE_USEHEADER && Report() && index == ColumnCount() - 1) {
        // The last column fills what the others leave of the list's width.
        int left = 0;
        for (int i = 0; i < index; ++i)
            left += m_columns[static_cast<std::size_t>(i)].width;
        // With a list width of 300 and earlier columns of 100 and 80, the last one gets 120. It
        // gets 0 when the others already take up everything.
        width = std::max(0, ListWidth() - left);
    } else if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        const QFontMetrics fm(font());
        int widest = width == LVSCW_AUTOSIZE_USEHEADER ? fm.horizontalAdvance(m_columns[static_cast<std::size_t>(index)].text) : 0;
        for (int r = 0; r < Count(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(Text(r, index)));
        // A widest text of 60 gives 60 + 8 = 68, or 86 for the first column when a small image
        // list is set.
        width = widest + 4 * kMargin + (index == 0 && m_small ? 18 : 0);
    }
    m_columns[static_cast<std::size_t>(index)].width = std::max(0, width);
    SyncColumns();
    viewport()->update();
    return true;
}

// An index past the end appends: 10 in a list of 3 becomes 3. The row and its tree item go in at
// the same index, and the parent hears of the new row before its selection or focus is set, so it
// can already ask for the row's data.
int CZorvListViewWidget::InsertRow(int index, Row row)
{
    if (index < 0)
        return -1;
    index = std::min(index, Count());
    if (row.texts.empty())
        row.texts.emplace_back();
    // States other than the check box arrive through SetState so the parent hears of them.
    const UINT wanted = row.state & (LVIS_SELECTED | LVIS_FOCUSED);
    row.state &= ~(LVIS_SELECTED | LVIS_FOCUSED);
    // With check boxes on, a row that brings no state image starts at 1, which is unchecked; a
    // state given by the caller is kept.
    if ((m_exStyle & LVS_EX_CHECKBOXES) && !(row.state & LVIS_STATEIMAGEMASK))
        row.state |= INDEXTOSTATEIMAGEMASK(1);
    m_rows.insert(m_rows.begin() + index, std::move(row));
    auto* item = new QTreeWidgetItem();
    // Leaving out the selectable and editable flags keeps Qt from treating the item as either.
    item->setFlags(Qt::ItemIsEnabled);
    FitRowHeight(item);
    insertTopLevelItem(index, item);
    // The mark stays on the same row: with the mark at 3, an insertion at 3 moves it to 4.
    if (m_mark >= index)
        ++m_mark;
    NMLISTVIEW nm{};
    nm.iItem = index;
    ZorvNotifyParent(m_hwnd, &nm.hdr, LVN_INSERTITEM);
    if (wanted)
        SetState(index, wanted, wanted);
    viewport()->update();
    return index;
}

// The parent is told while the row is still there, so its handler can read the row's data and
// release what belongs to it. The row goes afterwards, if the handler has left the widget and the
// index valid.
bool CZorvListViewWidget::DeleteRow(int index)
{
    if (!Valid(index))
        return false;
    // An edit of the row about to go is cancelled first, so that LVN_ENDLABELEDIT still names an
    // existing row.
    if (m_editor && m_editRow == index)
        EndEdit(false);
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.lParam = m_rows[static_cast<std::size_t>(index)].data;
    QPointer<CZorvListViewWidget> self(this);
    ZorvNotifyParent(m_hwnd, &nm.hdr, LVN_DELETEITEM);
    if (!self || !Valid(index))
        return false;
    m_rows.erase(m_rows.begin() + index);
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here. It must go
    // together with the m_rows entry, or later indexes would point at different rows.
    delete takeTopLevelItem(index);
    // A deleted mark becomes -1, none; a mark behind the row moves up, so 5 becomes 4 when row 3
    // goes.
    if (m_mark == index)
        m_mark = -1;
    else if (m_mark > index)
        --m_mark;
    if (m_editor && m_editRow > index)
        --m_editRow;
    viewport()->update();
    return true;
}

bool CZorvListViewWidget::DeleteAll()
{
    if (m_editor)
        EndEdit(false);
    NMLISTVIEW nm{};
    nm.iItem = -1;
    QPointer<CZorvListViewWidget> self(this);
    // A non-zero answer asks for no LVN_DELETEITEM per row.
    const LRESULT quiet = ZorvNotifyParent(m_hwnd, &nm.hdr, LVN_DELETEALLITEMS);
    if (!self)
        return false;
    // The rows stay in place until each has been reported, so the indexes sent are the ones the
    // parent knows.
    if (!quiet) {
        for (int i = 0; i < Count(); ++i) {
            NMLISTVIEW one{};
            one.iItem = i;
            one.lParam = m_rows[static_cast<std::size_t>(i)].data;
            ZorvNotifyParent(m_hwnd, &one.hdr, LVN_DELETEITEM);
            if (!self)
                return false;
        }
    }
    m_rows.clear();
    clear();
    m_mark = -1;
    viewport()->update();
    return true;
}

// Column 0 is accepted even on a list without columns, since it is the item's label. Returns false
// for a bad row or column and changes nothing.
bool CZorvListViewWidget::SetText(int row, int column, const QString& text)
{
    Row* r = RowAt(row);
    if (!r || column < 0 || (column > 0 && column >= std::max(1, ColumnCount())))
        return false;
    // A row holds texts up to the last column ever set, so setting column 3 of a row with one text
    // grows it to four, the ones between being empty.
    if (static_cast<int>(r->texts.size()) <= column)
        r->texts.resize(static_cast<std::size_t>(column) + 1);
    r->texts[static_cast<std::size_t>(column)] = text;
    RowChanged(row);
    return true;
}

QString CZorvListViewWidget::Text(int row, int column) const
{
    const Row* r = RowAt(row);
    if (!r || column < 0 || column >= static_cast<int>(r->texts.size()))
        return {};
    return r->texts[static_cast<std::size_t>(column)];
}

// Repaints the whole viewport whichever row changed.
void CZorvListViewWidget::RowChanged(int)
{
    viewport()->update();
}

// Fills the message sent both before and after a state change and returns the parent's answer,
// which SetState takes as a refusal for LVN_ITEMCHANGING.
LRESULT CZorvListViewWidget::NotifyItemChange(UINT code, int row, UINT oldState, UINT newState, UINT changed)
{
    NMLISTVIEW nm{};
    nm.iItem = row;
    nm.iSubItem = 0;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = changed;
    nm.lParam = Valid(row) ? m_rows[static_cast<std::size_t>(row)].data : 0;
    return ZorvNotifyParent(m_hwnd, &nm.hdr, code);
}

// Changes the bits of a row's state named by mask and takes their new values from state. The
// parent is asked first and told afterwards; a non-zero answer to LVN_ITEMCHANGING stops the
// change and gives false. Row -1 means each row in turn.
bool CZorvListViewWidget::SetState(int row, UINT state, UINT mask)
{
    if (row == -1) {
        bool ok = true;
        // The call stands before the && ok so that a row that refuses doesn't keep the rows after
        // it from being tried.
        for (int i = 0; i < Count(); ++i)
            ok = SetState(i, state, mask) && ok;
        return ok;
    }
    if (!Valid(row))
        return false;
    QPointer<CZorvListViewWidget> self(this);
    // One focused row; one selected row in a single-selection list.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        for (int i = 0; i < Count() && self; ++i)
            if (i != row && (m_rows[static_cast<std::size_t>(i)].state & LVIS_FOCUSED))
                SetState(i, 0, LVIS_FOCUSED);
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL))
        for (int i = 0; i < Count() && self; ++i)
            if (i != row && (m_rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
                SetState(i, 0, LVIS_SELECTED);
    // The calls above notified the parent for other rows, so the widget or this row may be gone by
    // now.
    if (!self || !Valid(row))
        return false;
    const UINT oldState = m_rows[static_cast<std::size_t>(row)].state;
    // Bits outside the mask stay: old state 1 (focused) with state 2 and mask 2 (selected) gives
    // 3. If nothing changes, the parent isn't notified.
    const UINT newState = (oldState & ~mask) | (state & mask);
    if (newState == oldState)
        return true;
    const UINT changed = LVIF_STATE;
    if (NotifyItemChange(LVN_ITEMCHANGING, row, oldState, newState, changed) != 0)
        return false;
    if (!self || !Valid(row))
        return false;
    m_rows[static_cast<std::size_t>(row)].state = newState;
    viewport()->update();
    NotifyItemChange(LVN_ITEMCHANGED, row, oldState, newState, changed);
    return true;
}

// The row is stored unchecked, and -1 stands for no mark. Press uses the mark as the fixed end of
// a Shift selection.
int CZorvListViewWidget::SetSelectionMark(int row)
{
    const int old = m_mark;
    m_mark = row;
    return old;
}

// Scrolls as little as needed. In icon view, a cell from 150 to 225 in a viewport 200 high at
// scroll position 0 moves the bar to 25.
void CZorvListViewWidget::Ensure(int row)
{
    if (IconView()) {
        if (!Valid(row))
            return;
        const QRect cell = IconGrid().CellRect(row);
        QScrollBar* bar = verticalScrollBar();
        if (cell.top() < bar->value())
            bar->setValue(cell.top());
        else if (cell.bottom() + 1 > bar->value() + viewport()->height())
            bar->setValue(cell.bottom() + 1 - viewport()->height());
        return;
    }
    if (QTreeWidgetItem* item = topLevelItem(row))
        scrollToItem(item);
}

DWORD CZorvListViewWidget::SetExStyle(DWORD exStyle)
{
    const DWORD old = m_exStyle;
    m_exStyle = exStyle;
    // Rows inserted before check boxes were switched on have no state image yet and become
    // unchecked. Switching the boxes off leaves the states as they are, so the checks are still
    // there when they come back.
    if ((exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
        for (Row& r : m_rows)
            if (!(r.state & LVIS_STATEIMAGEMASK))
                r.state |= INDEXTOSTATEIMAGEMASK(1);
    viewport()->update();
    return old;
}

CImageList* CZorvListViewWidget::ImageList(int kind) const
{
    switch (kind) {
    case LVSIL_NORMAL: return m_normal;
    case LVSIL_SMALL: return m_small;
    case LVSIL_STATE: return m_state;
    default: return nullptr;
    }
}

// Hands back the list that was set before and deletes neither it nor the new one. An unknown kind
// changes nothing and gives null. Row heights are computed again because they depend on the
// pictures.
CImageList* CZorvListViewWidget::SetImageList(CImageList* list, int kind)
{
    CImageList** slot = kind == LVSIL_NORMAL ? &m_normal : kind == LVSIL_SMALL ? &m_small : kind == LVSIL_STATE ? &m_state : nullptr;
    if (!slot)
        return nullptr;
    CImageList* old = *slot;
    *slot = list;
    if (list) {
        int cx = 0, cy = 0;
        list->GetIconSize(&cx, &cy);
        if (cy > 0)
            setIconSize(QSize(cx, cy));
    }
    for (int i = 0; i < topLevelItemCount(); ++i)
        FitRowHeight(topLevelItem(i));
    viewport()->update();
    return old;
}

// Where the viewport starts within the widget, past the frame and a visible header. Qt works in
// viewport coordinates, the window's messages and rectangles in client coordinates; adding this
// turns the first into the second.
QPoint CZorvListViewWidget::ViewportOffset() const
{
    return viewport()->mapTo(const_cast<CZorvListViewWidget*>(this), QPoint(0, 0));
}

// In viewport coordinates, with scrolling taken into account. Icon view has cells for column 0
// alone, and in list views other than report the cell spans the viewport whatever the column.
QRect CZorvListViewWidget::CellRect(int row, int column) const
{
    if (IconView())
        return Valid(row) && column == 0 ? IconGrid().CellRect(row).translated(0, -verticalScrollBar()->value()) : QRect();
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return {};
    const QRect rowRect = visualItemRect(item);
    if (!Report())
        return QRect(0, rowRect.top(), viewport()->width(), rowRect.height());
    if (column < 0 || column >= columnCount())
        return {};
    return QRect(header()->sectionViewportPosition(column), rowRect.top(), header()->sectionSize(column),
                 rowRect.height());
}

// Splits a row's first cell into state image, picture and label; a null rectangle means the part
// isn't there. Painting, hit testing and label editing share it, so a click lands on what is
// drawn. With the cell at 0, a check box starts at 2, a 16-pixel picture at 17 and the label at
// 35.
void CZorvListViewWidget::Parts(int row, QRect* state, QRect* icon, QRect* label) const
{
    // Icon view has no place for a state image, so check boxes are neither drawn nor hit there.
    if (IconView()) {
        const CZorvListIconGrid grid = IconGrid();
        const int scroll = verticalScrollBar()->value();
        *state = QRect();
        *icon = RowImages() ? grid.IconRect(row).translated(0, -scroll) : QRect();
        *label = grid.LabelRect(row).translated(0, -scroll);
        return;
    }
    QRect cell = CellRect(row, 0);
    int x = cell.left() + kMargin;
    *state = QRect();
    *icon = QRect();
    if (m_exStyle & LVS_EX_CHECKBOXES) {
        *state = QRect(x, cell.top() + (cell.height() - kCheckSize) / 2, kCheckSize, kCheckSize);
        x += kCheckSize + kMargin;
    } else if (m_state) {
        int cx = 0, cy = 0;
        m_state->GetIconSize(&cx, &cy);
        *state = QRect(x, cell.top() + (cell.height() - cy) / 2, cx, cy);
        x += cx;
    }
    if (CImageList* images = RowImages()) {
        int cx = 0, cy = 0;
        images->GetIconSize(&cx, &cy);
        *icon = QRect(x, cell.top() + (cell.height() - cy) / 2, cx, cy);
        x += cx + kMargin;
    }
    *label = QRect(x, cell.top(), std::max(0, cell.right() + 1 - x), cell.height());
}

// Gives the rectangle in client coordinates. Codes other than icon and label get the bounds, which
// in report view reach to the rightmost column.
bool CZorvListViewWidget::ItemRect(int row, RECT* rect, UINT code) const
{
    if (!Valid(row) || !rect)
        return false;
    QRect r;
    QRect state, icon, label;
    Parts(row, &state, &icon, &label);
    switch (code) {
    // Without a picture the icon rectangle has no width but still marks where the label begins.
    case LVIR_ICON: r = icon.isNull() ? QRect(label.left(), label.top(), 0, label.height()) : icon; break;
    case LVIR_LABEL: r = label; break;
    case LVIR_SELECTBOUNDS:
    case LVIR_BOUNDS:
    default: {
        QRect first = CellRect(row, 0);
        int right = first.right();
        if (Report())
            for (int c = 0; c < columnCount(); ++c)
                right = std::max(right, CellRect(row, c).right());
        r = QRect(QPoint(first.left(), first.top()), QPoint(right, first.bottom()));
        break;
    }
    }
    // A QRect's right and bottom lie inside it while a RECT's lie just outside, so the RECT is
    // built from width and height instead.
    r.translate(ViewportOffset());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

// Column 0 goes through ItemRect, which can tell picture and label apart. Other columns answer
// with their whole cell for any area, and with false in icon view, where they have no cell.
bool CZorvListViewWidget::SubItemRect(int row, int column, int area, RECT* rect) const
{
    if (!Valid(row) || !rect || column < 0 || column >= std::max(1, ColumnCount()))
        return false;
    if (column == 0)
        return ItemRect(row, rect, area == LVIR_LABEL ? LVIR_LABEL : area == LVIR_ICON ? LVIR_ICON : LVIR_BOUNDS);
    QRect r = CellRect(row, column);
    if (r.isNull())
        return false;
    r.translate(ViewportOffset());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

// Takes client coordinates and returns the row, or -1. Outside the client area the flags name the
// sides, and two can combine, such as above and to the left.
int CZorvListViewWidget::Hit(POINT client, UINT* flags, int* column) const
{
    if (column)
        *column = -1;
    RECT rc{0, 0, 0, 0};
    GetClientRect(m_hwnd, &rc);
    UINT f = 0;
    if (client.y < 0)
        f |= LVHT_ABOVE;
    else if (client.y >= rc.bottom)
        f |= LVHT_BELOW;
    if (client.x < 0)
        f |= LVHT_TOLEFT;
    else if (client.x >= rc.right)
        f |= LVHT_TORIGHT;
    if (f) {
        if (flags)
            *flags = f;
        return -1;
    }
    const QPoint vp = QPoint(client.x, client.y) - ViewportOffset();
    int row = -1;
    if (IconView()) {
        // The scroll position is added because the grid counts from the top of its content, not
        // from the top of what is visible.
        row = IconGrid().IndexAt(vp + QPoint(0, verticalScrollBar()->value()), Count());
    } else {
        // A negative position lies over the header or the frame, where there is no row to ask for.
        QTreeWidgetItem* item = (vp.y() >= 0 && vp.x() >= 0) ? itemAt(vp) : nullptr;
        row = item ? indexOfTopLevelItem(item) : -1;
    }
    if (row < 0) {
        if (flags)
            *flags = LVHT_NOWHERE;
        return -1;
    }
    int col = 0;
    if (Report()) {
        // Right of the last column this is -1, so the point counts as nowhere and no row is
        // returned, even though it is level with one.
        col = header()->logicalIndexAt(vp.x());
        if (col >= std::max(1, ColumnCount()))
            col = -1;
    }
    if (column)
        *column = col;
    QRect state, icon, label;
    Parts(row, &state, &icon, &label);
    if (col == 0 && state.contains(vp))
        f = LVHT_ONITEMSTATEICON;
    else if (col == 0 && icon.contains(vp))
        f = LVHT_ONITEMICON;
    else if (col >= 0)
        f = LVHT_ONITEMLABEL;
    else
        f = LVHT_NOWHERE;
    if (flags)
        *flags = f;
    return f == LVHT_NOWHERE ? -1 : row;
}

// Runs the parent's custom drawing around the view's own. The answer to CDDS_PREPAINT decides
// whether the default drawing happens and whether drawRow asks again for the rows; m_cycle carries
// the context and that answer to drawRow.
void CZorvListViewWidget::paintEvent(QPaintEvent* event)
{
    // A style changed on the window isn't reported to the widget, so it is noticed here, before
    // anything is painted with the old layout.
    if (Style() != m_style) {
        SyncStyle();
        SyncColumns();
    }
    // One custom-draw cycle per paint: the parent draws through a memory context the size of the
    // client area; what it drew is copied to the screen where it skipped the default drawing.
    const QSize size = this->size();
    PaintCycle cycle;
    cycle.hdc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ZorvGdiCreateBitmap(std::max(1, size.width()), std::max(1, size.height()));
    cycle.bitmap = bitmap;
    if (cycle.hdc && bitmap) {
        cycle.oldBitmap = SelectObject(cycle.hdc, bitmap);
        // The parent draws with the list's font selected, as it would write the list's texts.
        auto font = reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
        cycle.oldFont = SelectObject(cycle.hdc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        // A new bitmap has to be given a background, because drawRow copies whole rectangles out
        // of it, including places the parent left undrawn.
        PatBlt(cycle.hdc, 0, 0, size.width(), size.height(), WHITENESS);
        NMLVCUSTOMDRAW nm{};
        nm.nmcd.dwDrawStage = CDDS_PREPAINT;
        nm.nmcd.hdc = cycle.hdc;
        nm.nmcd.rc = RECT{0, 0, size.width(), size.height()};
        nm.clrText = CLR_DEFAULT;
        nm.clrTextBk = CLR_DEFAULT;
        QPointer<CZorvListViewWidget> self(this);
        cycle.answer = ZorvNotifyParent(m_hwnd, &nm.nmcd.hdr, NM_CUSTOMDRAW);
        if (!self)
            return;
        cycle.active = true;
    }
    m_cycle = cycle;
    if (!(cycle.answer & CDRF_SKIPDEFAULT)) {
        if (IconView())
            PaintIcons(event->rect());
        else
            QTreeWidget::paintEvent(event);
    }
    // From here on drawRow sends no more custom-draw messages, since the context is about to be
    // deleted; the local copy still knows whether the cycle ran.
    m_cycle.active = false;
    if (cycle.active && (cycle.answer & CDRF_NOTIFYPOSTPAINT)) {
        NMLVCUSTOMDRAW nm{};
        nm.nmcd.dwDrawStage = CDDS_POSTPAINT;
        nm.nmcd.hdc = cycle.hdc;
        nm.nmcd.rc = RECT{0, 0, size.width(), size.height()};
        ZorvNotifyParent(m_hwnd, &nm.nmcd.hdr, NM_CUSTOMDRAW);
    }
    if (cycle.hdc) {
        // GDI doesn't delete a bitmap that is still selected into a context, so the old objects go
        // back in before the context and then the bitmap are deleted.
        if (cycle.oldBitmap)
            SelectObject(cycle.hdc, cycle.oldBitmap);
        if (cycle.oldFont)
            SelectObject(cycle.hdc, cycle.oldFont);
        DeleteDC(cycle.hdc);
    }
    if (bitmap)
        DeleteObject(bitmap);
    m_cycle = PaintCycle{};
}

// Stands in for the tree's painting in icon view, where Qt's row layout doesn't match the grid.
// Cells outside the area being repainted are skipped, and drawRow does the rest, so custom drawing
// works as in the other views.
void CZorvListViewWidget::PaintIcons(const QRect& area)
{
    QPainter painter(viewport());
    painter.fillRect(area, Color(m_bkColor == CLR_DEFAULT ? Sys(COLOR_WINDOW) : m_bkColor));
    QStyleOptionViewItem option;
    for (int row = 0; row < Count(); ++row) {
        option.rect = CellRect(row, 0);
        if (option.rect.intersects(area))
            drawRow(&painter, option, model()->index(row, 0));
    }
}

// Draws one cell. CLR_DEFAULT for text or back means the parent chose no colour; the list's own
// colour is used then, and the system's if the list has none.
void CZorvListViewWidget::DrawCell(QPainter* painter, int row, int column, const QRect& cell, COLORREF text,
                                   COLORREF back, UINT itemState) const
{
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    // Without the focus a selection is hidden unless the style asks for it to stay visible.
    const bool showSelection = hasFocus() || (Style() & LVS_SHOWSELALWAYS);
    // In report view the highlight stays on the first column unless full-row selection is on.
    const bool highlighted = (itemState & CDIS_SELECTED) && showSelection &&
                             (column == 0 || (m_exStyle & LVS_EX_FULLROWSELECT) || !Report());
    QRect textArea = cell;
    if (column == 0) {
        QRect state, icon, label;
        Parts(row, &state, &icon, &label);
        textArea = label;
        // Fills the whole cell in the normal background first, so the check box and picture stay
        // unhighlighted beside a selected label.
        painter->fillRect(cell, Color(back == CLR_DEFAULT ? (m_bkColor == CLR_DEFAULT ? Sys(COLOR_WINDOW) : m_bkColor) : back));
        if (!state.isNull()) {
            // The state image number sits in bits 12 to 15: 0x2000 >> 12 is 2, checked, and 0x1000
            // gives 1, unchecked.
            const bool checked = ((r.state & LVIS_STATEIMAGEMASK) >> 12) == 2;
            if (m_exStyle & LVS_EX_CHECKBOXES) {
                painter->setPen(Color(Sys(COLOR_WINDOWTEXT)));
                painter->setBrush(Color(Sys(COLOR_WINDOW)));
                painter->drawRect(state.adjusted(0, 0, -1, -1));
                if (checked) {
                    painter->drawLine(state.left() + 3, state.center().y(), state.center().x(), state.bottom() - 3);
                    painter->drawLine(state.center().x(), state.bottom() - 3, state.right() - 2, state.top() + 3);
                }
            } else if (m_state) {
                // State image numbers start at 1 and the list's pictures at 0. State 0, no image,
                // gives -1 here.
                const int index = static_cast<int>((r.state & LVIS_STATEIMAGEMASK) >> 12) - 1;
                QImage img = m_state->ZorvImage(index);
                if (!img.isNull())
                    painter->drawImage(state.topLeft(), img);
            }
        }
        if (CImageList* images = RowImages(); images && !icon.isNull()) {
            QImage img = images->ZorvImage(r.image);
            if (!img.isNull())
                painter->drawImage(icon.topLeft(), img);
        }
    }
    COLORREF fg = text == CLR_DEFAULT ? (m_textColor == CLR_DEFAULT ? Sys(COLOR_WINDOWTEXT) : m_textColor) : text;
    COLORREF bg = back == CLR_DEFAULT ? (m_bkColor == CLR_DEFAULT ? Sys(COLOR_WINDOW) : m_bkColor) : back;
    // The highlight overrides even colours the parent chose. A parent that wants its own colours
    // on a selected row has to clear CDIS_SELECTED in the state it hands back.
    if (highlighted) {
        fg = hasFocus() ? Sys(COLOR_HIGHLIGHTTEXT) : Sys(COLOR_WINDOWTEXT);
        bg = hasFocus() ? Sys(COLOR_HIGHLIGHT) : Sys(COLOR_BTNFACE);
    }
    const QString s = column < static_cast<int>(r.texts.size()) ? r.texts[static_cast<std::size_t>(column)] : QString();
    if (IconView()) {
        // The label under the picture: centred, wrapped, only its text highlighted.
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;
        // Cut to the label's area, so that a long text's highlight doesn't run into the cell
        // below.
        const QRect bounds = painter->fontMetrics().boundingRect(textArea, flags, s).intersected(textArea);
        if (highlighted)
            painter->fillRect(bounds.adjusted(-kMargin, 0, kMargin, 0), Color(bg));
        painter->setPen(Color(fg));
        painter->drawText(textArea, flags, s);
        return;
    }
    painter->fillRect(textArea, Color(bg));
    if (column != 0 && !highlighted)
        painter->fillRect(cell, Color(bg));
    painter->setPen(Color(fg));
    const int format = column < ColumnCount() ? m_columns[static_cast<std::size_t>(column)].format : LVCFMT_LEFT;
    Qt::Alignment align = Qt::AlignVCenter;
    // The two lowest bits of the format hold the alignment; other flags in it must not disturb the
    // comparison.
    align |= (format & 3) == LVCFMT_RIGHT ? Qt::AlignRight : (format & 3) == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    const QRect inner = textArea.adjusted(kMargin * 2, 0, -kMargin * 2, 0);
    painter->drawText(inner, static_cast<int>(align), painter->fontMetrics().elidedText(s, Qt::ElideRight, inner.width()));
}

// Draws one row, called by the tree's painting or by PaintIcons. The parent is asked for the row
// first and then, if it wishes, for each cell; a part for which it answers CDRF_SKIPDEFAULT is
// copied from the memory bitmap instead of being drawn here.
void CZorvListViewWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    if (!Valid(row) || index.parent().isValid())
        return;
    auto* self = const_cast<CZorvListViewWidget*>(this);
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    UINT itemState = 0;
    if (r.state & LVIS_SELECTED)
        itemState |= CDIS_SELECTED;
    // Focus is shown while the list itself has the keyboard, though the row keeps its focused
    // state without it.
    if ((r.state & LVIS_FOCUSED) && hasFocus())
        itemState |= CDIS_FOCUS;
    const int columns = Report() ? std::max(1, ColumnCount()) : 1;
    const QPoint offset = ViewportOffset();
    auto clientRect = [&](const QRect& vp) {
        QRect c = vp.translated(offset);
        return RECT{c.left(), c.top(), c.left() + c.width(), c.top() + c.height()};
    };
    // Copies what the parent drew for a part of the row.
    auto blit = [&](const QRect& vp) {
        // The bitmap is laid out in client coordinates and the painter in viewport coordinates, so
        // the source is shifted by the offset and the target isn't.
        if (auto b = ZorvGdiFind<CZorvGdiBitmap>(static_cast<HGDIOBJ>(m_cycle.bitmap)))
            painter->drawImage(vp, b->image, vp.translated(offset));
    };
    QRect rowRect(0, option.rect.top(), 0, option.rect.height());
    for (int c = 0; c < columns; ++c)
        rowRect = rowRect.united(CellRect(row, c));

    COLORREF text = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
    LRESULT itemAnswer = 0;
    if (m_cycle.active && (m_cycle.answer & CDRF_NOTIFYITEMDRAW)) {
        NMLVCUSTOMDRAW nm{};
        nm.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        nm.nmcd.hdc = m_cycle.hdc;
        nm.nmcd.rc = clientRect(rowRect);
        nm.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        nm.nmcd.uItemState = itemState;
        nm.nmcd.lItemlParam = r.data;
        nm.clrText = CLR_DEFAULT;
        nm.clrTextBk = CLR_DEFAULT;
        nm.iSubItem = 0;
        itemAnswer = ZorvNotifyParent(m_hwnd, &nm.nmcd.hdr, NM_CUSTOMDRAW);
        // The handler may have deleted rows, in which case this index no longer names one.
        if (!Valid(row))
            return;
        if (itemAnswer & CDRF_SKIPDEFAULT) {
            blit(rowRect);
            return;
        }
        // Whatever the parent wrote into the structure is taken over for the row: its colours, and
        // the state that decides on highlight and focus frame.
        text = nm.clrText;
        back = nm.clrTextBk;
        itemState = nm.nmcd.uItemState;
    }
    for (int c = 0; c < columns; ++c) {
        const QRect cell = CellRect(row, c);
        COLORREF cellText = text;
        COLORREF cellBack = back;
        UINT cellState = itemState;
        // Each cell starts from the row's colours and state, so what the parent changes for one
        // column doesn't carry over to the next.
        if (m_cycle.active && (itemAnswer & CDRF_NOTIFYSUBITEMDRAW)) {
            NMLVCUSTOMDRAW nm{};
            nm.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
            nm.nmcd.hdc = m_cycle.hdc;
            nm.nmcd.rc = clientRect(cell);
            nm.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
            nm.nmcd.uItemState = itemState;
            nm.nmcd.lItemlParam = r.data;
            nm.clrText = text;
            nm.clrTextBk = back;
            nm.iSubItem = c;
            const LRESULT answer = ZorvNotifyParent(m_hwnd, &nm.nmcd.hdr, NM_CUSTOMDRAW);
            if (!Valid(row))
                return;
            if (answer & CDRF_SKIPDEFAULT) {
                blit(cell);
                continue;
            }
            cellText = nm.clrText;
            cellBack = nm.clrTextBk;
            cellState = nm.nmcd.uItemState;
        }
        self->DrawCell(painter, row, c, cell, cellText, cellBack, cellState);
    }
    if (m_exStyle & LVS_EX_GRIDLINES) {
        painter->setPen(Color(Sys(COLOR_BTNFACE)).darker(110));
        for (int c = 0; c < columns; ++c) {
            const QRect cell = CellRect(row, c);
            painter->drawLine(cell.topRight(), cell.bottomRight());
        }
        painter->drawLine(rowRect.bottomLeft(), rowRect.bottomRight());
    }
    // The frame goes around the first column's label and is left out with full-row selection.
    if ((itemState & CDIS_FOCUS) && !(m_exStyle & LVS_EX_FULLROWSELECT)) {
        QRect state, icon, label;
        Parts(row, &state, &icon, &label);
        painter->setPen(QPen(Color(Sys(COLOR_WINDOWTEXT)), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(label.adjusted(0, 0, -1, -1));
    }
}

// A click beside the rows is reported as well, with item -1 and no data; a column of -1 is sent as
// subitem 0.
LRESULT CZorvListViewWidget::NotifyActivate(UINT code, int row, int column, POINT client, UINT keys)
{
    NMITEMACTIVATE nm{};
    nm.iItem = row;
    nm.iSubItem = column < 0 ? 0 : column;
    nm.ptAction = client;
    nm.lParam = Valid(row) ? m_rows[static_cast<std::size_t>(row)].data : 0;
    if (keys & MK_CONTROL)
        nm.uKeyFlags |= 0x0001; // LVKF_CONTROL
    if (keys & MK_SHIFT)
        nm.uKeyFlags |= 0x0002; // LVKF_SHIFT
    return ZorvNotifyParent(m_hwnd, &nm.hdr, code);
}

// Decides what a press does to the selection, first match first: check box, empty space, Ctrl,
// Shift, right click on a selected row, and last a plain click that selects one row. An open label
// edit is closed beforehand and its text offered to the parent.
void CZorvListViewWidget::Press(int button, POINT client, UINT keys)
{
    m_afterDouble = false;
    if (m_editor)
        EndEdit(true);
    UINT flags = 0;
    int column = -1;
    const int row = Hit(client, &flags, &column);
    m_pressRow = row;
    m_pressColumn = column;
    QPointer<CZorvListViewWidget> self(this);
    // In report view without full-row selection, a press on another column counts as a press on
    // empty space.
    const bool onItem = row >= 0 && (column == 0 || (m_exStyle & LVS_EX_FULLROWSELECT) || !Report());
    // The row has to be tested too: LVHT_ONITEMSTATEICON has the same value as LVHT_ABOVE, which
    // Hit reports for points above the client area. Toggling a check box leaves the selection
    // alone.
    if (button == 1 && row >= 0 && (flags & LVHT_ONITEMSTATEICON) && (m_exStyle & LVS_EX_CHECKBOXES)) {
        const bool checked = ((m_rows[static_cast<std::size_t>(row)].state & LVIS_STATEIMAGEMASK) >> 12) == 2;
        SetState(row, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), LVIS_STATEIMAGEMASK);
        return;
    }
    const bool multi = !(Style() & LVS_SINGLESEL);
    if (!onItem) {
        // A press on empty space clears the selection, but with Ctrl or Shift held it is kept, so
        // a near miss doesn't lose it.
        if (!(keys & (MK_CONTROL | MK_SHIFT)))
            SetState(-1, 0, LVIS_SELECTED);
        return;
    }
    if (multi && (keys & MK_CONTROL) && button == 1) {
        const bool selected = (m_rows[static_cast<std::size_t>(row)].state & LVIS_SELECTED) != 0;
        // Ctrl flips the row's selection and gives it the focus in one change, leaving the other
        // rows' selection as it is.
        SetState(row, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (self)
            m_mark = row;
        return;
    }
    if (multi && (keys & MK_SHIFT) && m_mark >= 0 && button == 1) {
        // The mark may lie on either side of the pressed row. With the mark at 4, Shift on 7
        // selects 4 to 7, and Shift on 2 after that selects 2 to 4.
        const int lo = std::min(m_mark, row);
        const int hi = std::max(m_mark, row);
        for (int i = 0; i < Count() && self; ++i)
            if (i < lo || i > hi)
                SetState(i, 0, LVIS_SELECTED);
        for (int i = lo; i <= hi && self && i < Count(); ++i)
            SetState(i, LVIS_SELECTED, LVIS_SELECTED);
        // The focus moves to the pressed row but the mark stays, so the next Shift press extends
        // from the same row.
        if (self)
            SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
        return;
    }
    // A right click on a selected row of a multiple selection keeps the selection.
    if (button == 2 && (m_rows[static_cast<std::size_t>(row)].state & LVIS_SELECTED))
        return;
    // The others are cleared before the row is selected, so the parent doesn't see two selected
    // rows in between on a plain click.
    for (int i = 0; i < Count() && self; ++i)
        if (i != row)
            SetState(i, 0, LVIS_SELECTED);
    if (self && Valid(row)) {
        SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (self)
            m_mark = row;
    }
}

// Reports the click for the row and column that were pressed, not for those under the pointer now.
// The release that ends a double click is swallowed, or the parent would get a second click after
// the double-click message.
void CZorvListViewWidget::Release(int button, POINT client, UINT keys)
{
    if (m_afterDouble) {
        m_afterDouble = false;
        return;
    }
    NotifyActivate(button == 1 ? NM_CLICK : NM_RCLICK, m_pressRow, m_pressColumn, client, keys);
}

// Windows sends press, release, double click, release, so the flag set here makes Release ignore
// the last one. The left button on a row also sends LVN_ITEMACTIVATE, after NM_DBLCLK and if the
// widget still exists.
void CZorvListViewWidget::DoubleClick(int button, POINT client, UINT keys)
{
    m_afterDouble = true;
    UINT flags = 0;
    int column = -1;
    const int row = Hit(client, &flags, &column);
    QPointer<CZorvListViewWidget> self(this);
    NotifyActivate(button == 1 ? NM_DBLCLK : NM_RDBLCLK, row, column, client, keys);
    if (self && button == 1 && row >= 0)
        NotifyActivate(LVN_ITEMACTIVATE, row, column, client, keys);
}

// The parent hears of the key before the list acts on it. Returns false for keys the list has no
// use for, and true when the parent destroyed the widget, since nothing more can be done then.
bool CZorvListViewWidget::Key(int vk)
{
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(vk);
    QPointer<CZorvListViewWidget> self(this);
    ZorvNotifyParent(m_hwnd, &nm.hdr, LVN_KEYDOWN);
    if (!self)
        return true;
    int focus = -1;
    for (int i = 0; i < Count(); ++i)
        if (m_rows[static_cast<std::size_t>(i)].state & LVIS_FOCUSED)
            focus = i;
    int target = -1;
    switch (vk) {
    // In icon view up and down move by a whole grid row: with 4 columns, up from 6 goes to 2, and
    // from 2 it stops at 0. Without a focused row the first one is taken.
    case VK_UP: target = focus < 0 ? 0 : std::max(0, focus - (IconView() ? IconGrid().Columns() : 1)); break;
    case VK_DOWN: target = focus < 0 ? 0 : std::min(Count() - 1, focus + (IconView() ? IconGrid().Columns() : 1)); break;
    case VK_LEFT:
        if (!IconView())
            return false;
        target = focus < 0 ? 0 : std::max(0, focus - 1);
        break;
    case VK_RIGHT:
        if (!IconView())
            return false;
        target = focus < 0 ? 0 : std::min(Count() - 1, focus + 1);
        break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    case VK_SPACE:
        if (focus >= 0 && (m_exStyle & LVS_EX_CHECKBOXES)) {
            const bool checked = ((m_rows[static_cast<std::size_t>(focus)].state & LVIS_STATEIMAGEMASK) >> 12) == 2;
            SetState(focus, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), LVIS_STATEIMAGEMASK);
        }
        return true;
    default: return false;
    }
    // An empty list ends here, with a target of 0 or -1; the key still counts as handled.
    if (!Valid(target))
        return true;
    for (int i = 0; i < Count() && self; ++i)
        if (i != target)
            SetState(i, 0, LVIS_SELECTED);
    if (self && Valid(target)) {
        SetState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (self) {
            m_mark = target;
            // Scrolling comes last, once the parent has heard of the changes, and is skipped if
            // one of its handlers destroyed the widget.
            Ensure(target);
        }
    }
    return true;
}

// Opens a line editor over the row's label. Returns false, without an editor, for a bad row or if
// the parent answers LVN_BEGINLABELEDIT with anything but 0. The edit ends in EndEdit.
bool CZorvListViewWidget::EditLabel(int row)
{
    if (!Valid(row))
        return false;
    if (m_editor)
        EndEdit(true);
    NMLVDISPINFO nm{};
    nm.item.mask = LVIF_TEXT | LVIF_PARAM;
    nm.item.iItem = row;
    // Kept in a local variable because pszText points into it while the parent handles the
    // message.
    QByteArray text = Text(row, 0).toUtf8();
    nm.item.pszText = text.data();
    nm.item.lParam = m_rows[static_cast<std::size_t>(row)].data;
    QPointer<CZorvListViewWidget> self(this);
    if (ZorvNotifyParent(m_hwnd, &nm.hdr, LVN_BEGINLABELEDIT) != 0 || !self || !Valid(row))
        return false;
    // Scrolling has to come before Parts, because the label's rectangle depends on the scroll
    // position.
    Ensure(row);
    QRect state, icon, label;
    Parts(row, &state, &icon, &label);
    m_editor = new QLineEdit(viewport());
    // Read again rather than reused from above, as the parent's handler may have changed the text.
    m_editor->setText(Text(row, 0));
    m_editor->selectAll();
    m_editor->setGeometry(label);
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editRow = row;
    return true;
}

// Closes the editor and reports the outcome to the parent. The text is stored only if keep is set
// and the parent answers with a non-zero value. m_ending blocks a second call while the first is
// still running.
void CZorvListViewWidget::EndEdit(bool keep)
{
    if (!m_editor || m_ending)
        return;
    m_ending = true;
    QLineEdit* editor = m_editor;
    const int row = m_editRow;
    const QString newText = editor->text();
    // Cleared before the editor is hidden: hiding takes its focus away, and the focus event would
    // otherwise lead straight back into this method.
    m_editor = nullptr;
    m_editRow = -1;
    editor->removeEventFilter(this);
    editor->hide();
    // Deleted later: this may run inside the editor's own key or focus event.
    editor->setParent(nullptr);
    editor->deleteLater();
    NMLVDISPINFO nm{};
    nm.item.mask = LVIF_TEXT | LVIF_PARAM;
    nm.item.iItem = row;
    QByteArray text = newText.toUtf8();
    // A null text tells the parent that the edit was cancelled.
    nm.item.pszText = keep ? text.data() : nullptr;
    nm.item.lParam = Valid(row) ? m_rows[static_cast<std::size_t>(row)].data : 0;
    QPointer<CZorvListViewWidget> self(this);
    const LRESULT accept = ZorvNotifyParent(m_hwnd, &nm.hdr, LVN_ENDLABELEDIT);
    // m_ending is a member, so it can't be reset once the widget is gone.
    if (!self)
        return;
    if (keep && accept != 0 && Valid(row))
        SetText(row, 0, newText);
    m_ending = false;
}

// Watches the label editor: Enter keeps the text, Escape drops it, and losing the focus keeps it.
bool CZorvListViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_editor && watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EndEdit(true);
                // Stops the key here, because the editor has just been closed and must not handle
                // it any more.
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                EndEdit(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            EndEdit(true);
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

// Sends the event to the window as a message instead of calling Press directly, so a window
// procedure placed in front of this one sees it too.
void CZorvListViewWidget::SendMouse(QMouseEvent* event, UINT message)
{
    const QPoint pos = event->position().toPoint();
    ZorvNoteClickAt(m_hwnd, viewport(), pos);
    const QPoint client = viewport()->mapTo(this, pos);
    CZorvEmbeddedNotifyScope scope;
    SendMessageW(m_hwnd, message, MouseKeys(event), MAKELPARAM(client.x(), client.y()));
}

void CZorvListViewWidget::mousePressEvent(QMouseEvent* event)
{
    // Taking the focus first closes an open label editor through its focus event, before the press
    // changes the selection.
    setFocus(Qt::MouseFocusReason);
    if (UINT message = ZorvButtonMessage(event, WM_LBUTTONDOWN, WM_RBUTTONDOWN))
        SendMouse(event, message);
    // The base class isn't called, so Qt's own press handling doesn't act on the same click.
    event->accept();
}

void CZorvListViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (UINT message = ZorvButtonMessage(event, WM_LBUTTONUP, WM_RBUTTONUP))
        SendMouse(event, message);
    event->accept();
}

void CZorvListViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (UINT message = ZorvButtonMessage(event, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK))
        SendMouse(event, message);
    event->accept();
}

// Swallowed, so Qt doesn't start a drag selection of its own.
void CZorvListViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

// Keys travel as window messages as well and come back to Key through Handle; Qt's own keyboard
// navigation isn't used.
void CZorvListViewWidget::keyPressEvent(QKeyEvent* event)
{
    ZorvForwardKey(m_hwnd, event, true);
}

void CZorvListViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    ZorvForwardKey(m_hwnd, event, false);
}
