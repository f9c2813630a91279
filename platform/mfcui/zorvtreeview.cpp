/*
 * Shows the items of a CTreeCtrl as rows of a QTreeWidget and turns mouse and keys into changes of
 * that control. Mouse events go to the window as messages, whose handler calls back into the
 * widget; the widget asks the model to select, expand or check, and the model's change reports
 * then update the rows. A handle stored in the row and a map from handle to row tie the two
 * together. Inserted items wait in a list for their rows, so a lookup that needs them makes the
 * waiting rows first.
 */
#include "mfcui/zorvtreeview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

#include "mfcui/cimagelist.h"
#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcui/zorvwidgetinput.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

namespace {

// Column 0 of a row keeps its item handle as an integer under this role; HandleOf reads it back,
// while m_items leads from the handle to the row.
constexpr int kHandleRole = Qt::UserRole + 1;

// Gives the tree the option the delegate paints with, to find the parts of a row.
class CTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // initStyleOption is protected in Qt; this makes it callable from ItemParts and LabelCut.
    void Init(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }
};

// The window's side of the control: it creates the widget and hands it the window's messages. The
// widget can go before this object does, hence the check before each use of m_widget.
class CTreeViewImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;
    ~CTreeViewImpl() override
    {
        // A widget that outlives this object must let go of the model, which is told that its
        // presenter is gone.
        if (m_widget)
            m_widget->Unbind();
    }

    QWidget* CreateWidget(const CREATESTRUCTW&) override
    {
        m_widget = new CZorvTreeViewWidget(m_hwnd);
        return m_widget;
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Worked out for each message but meaningful for the mouse ones. The macros keep the sign,
        // so a point left of or above the client area stays negative.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (message) {
        case ZORV_TVM_BINDMODEL:
            if (!m_widget)
                return false;
            m_widget->Bind(reinterpret_cast<CTreeCtrl*>(lParam));
            // Cast to the presenter base before becoming an integer: a base class pointer can
            // differ from the widget's own address, so the receiver has to cast back to exactly
            // CZorvTreePresenter.
            result = reinterpret_cast<LRESULT>(static_cast<CZorvTreePresenter*>(m_widget.data()));
            return true;
        case WM_DESTROY:
            if (m_widget)
                m_widget->Unbind();
            // The model is let go while the window still exists, and the message is still reported
            // as not handled.
            return false;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (m_widget)
                m_widget->Press(message == WM_LBUTTONDOWN ? 1 : 2, pt);
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (m_widget)
                m_widget->Release(message == WM_LBUTTONUP ? 1 : 2, pt);
            return true;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            if (m_widget)
                m_widget->DoubleClick(message == WM_LBUTTONDBLCLK ? 1 : 2, pt);
            return true;
        case WM_KEYDOWN:
            // The answer depends on the key: one that Key does not know counts as not handled.
            return m_widget && m_widget->Key(static_cast<int>(wParam));
        default:
            return false;
        }
    }

    // In a dialog the arrow keys and characters then come to the tree instead of moving the focus
    // or choosing a mnemonic.
    UINT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

private:
    // A QPointer, since it turns null by itself when Qt destroys the widget.
    QPointer<CZorvTreeViewWidget> m_widget;
};

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, [](HWND h) -> CZorvControlImpl* { return new CTreeViewImpl(h); });
}

} // namespace

void ZorvRegisterTreeViewClass()
{
    ZorvRegisterControlClass(WC_TREEVIEWW, TreeViewProc, CS_DBLCLKS);
}

CZorvTreeViewWidget* ZorvTreeViewWidgetOf(HWND hwnd)
{
    // Answers nullptr also when the window's widget is of another kind.
    return dynamic_cast<CZorvTreeViewWidget*>(ZorvEmbeddedWidgetOf(hwnd));
}

CZorvTreeViewWidget::CZorvTreeViewWidget(HWND hwnd) : m_hwnd(hwnd)
{
    // ItemParts and LabelCut cast the delegate to CTreeDelegate without a check, so no other
    // delegate may be set on this widget.
    setItemDelegate(new CTreeDelegate(this));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt then measures one row and takes its height for the others, which matters for very long
    // trees.
    setUniformRowHeights(true);
    // DoubleClick expands through the model; if Qt did it as well, the row would be toggled behind
    // the model's back.
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    SyncStyle();
}

CZorvTreeViewWidget::~CZorvTreeViewWidget()
{
    Unbind();
}

void CZorvTreeViewWidget::Bind(CTreeCtrl* model)
{
    // Binding the same model again keeps the rows as they are. A different one replaces it: the
    // old model is told first, then the rows are built afresh. A null model leaves an empty tree.
    if (m_model == model) {
        return;
    }
    if (m_model)
        m_model->ZorvPresenterGone(this);
    m_model = model;
    Rebuild();
}

// Ends the tie from the widget's side, so the model has to be told. It may be called repeatedly:
// with no model left it just clears what is already empty. The map and the waiting list go
// together with the rows, because the map holds bare pointers to them.
void CZorvTreeViewWidget::Unbind()
{
    if (m_model)
        m_model->ZorvPresenterGone(this);
    m_model = nullptr;
    m_items.clear();
    m_pending.clear();
    clear();
}

// The same ending from the model's side: the model already knows, so it is not called back. A tree
// other than the bound one is ignored.
void CZorvTreeViewWidget::OnTreeDetached(CTreeCtrl* tree)
{
    if (tree == m_model) {
        m_model = nullptr;
        m_items.clear();
        m_pending.clear();
        clear();
    }
}

void CZorvTreeViewWidget::SyncStyle()
{
    // m_style is the copy the rows were built with; FollowStyle compares it with the window's
    // present style to notice a change.
    m_style = static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE));
    setRootIsDecorated((m_style & TVS_LINESATROOT) != 0);
}

QTreeWidgetItem* CZorvTreeViewWidget::ItemOf(HTREEITEM handle) const
{
    // A null answer is normal: an item just inserted has no row until ShowPending has run.
    auto it = m_items.find(handle);
    return it == m_items.end() ? nullptr : it->second;
}

HTREEITEM CZorvTreeViewWidget::HandleOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    return reinterpret_cast<HTREEITEM>(item->data(0, kHandleRole).value<quintptr>());
}

// Throws away the rows and makes them anew from the model. The waiting list can be dropped, since
// the items in it get their rows here as well. The style is read before the rows are made, because
// UpdateItem decides on check boxes by m_style.
void CZorvTreeViewWidget::Rebuild()
{
    m_syncing = true;
    m_items.clear();
    m_pending.clear();
    clear();
    SyncStyle();
    if (m_model) {
        // With no rows left, the walk back from the last root item finds every root item missing,
        // so one call builds the whole tree.
        AddMissingRows(nullptr, true);
        if (QTreeWidgetItem* sel = ItemOf(m_model->GetSelectedItem()))
            setCurrentItem(sel);
    }
    m_syncing = false;
}

// Makes the row of an item and, by recursion, those of its whole subtree, and enters each in
// m_items. The caller puts the top row into the tree and then applies the expansion, which has no
// effect on a row outside a tree.
QTreeWidgetItem* CZorvTreeViewWidget::MakeItem(HTREEITEM handle)
{
    // Made whole before it joins the tree: an item outside the tree tells no view of its changes.
    auto* item = new QTreeWidgetItem();
    item->setData(0, kHandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_items[handle] = item;
    UpdateItem(handle, item);
    QList<QTreeWidgetItem*> children;
    for (HTREEITEM c = m_model->GetChildItem(handle); c; c = m_model->GetNextSiblingItem(c))
        children.append(MakeItem(c));
    item->addChildren(children);
    return item;
}

// Makes rows for those children of a parent that have none; a null parent means the root items.
// With appendOnly the caller promises that the missing ones are the last children. If a missing
// child stood before one with a row, the backward walk would stop too early and leave it out.
void CZorvTreeViewWidget::AddMissingRows(HTREEITEM parent, bool appendOnly)
{
    QTreeWidgetItem* parentItem = parent ? ItemOf(parent) : invisibleRootItem();
    if (!parentItem)
        return;
    QList<QTreeWidgetItem*> made;
    if (appendOnly) {
        // The items without a row are the parent's last children: their rows go in at the end,
        // in one step.
        std::vector<HTREEITEM> missing;
        HTREEITEM c = parent ? m_model->GetChildItem(parent) : m_model->GetRootItem();
        HTREEITEM last = nullptr;
        for (HTREEITEM h = c; h; h = m_model->GetNextSiblingItem(h))
            last = h;
        // Collected from the end and then reversed. With children A, B, C, D and rows for A and B,
        // the walk takes D and C and stops at B; C and D are made in that order and go in at
        // position 2.
        for (HTREEITEM h = last; h && !ItemOf(h); h = m_model->GetPrevSiblingItem(h))
            missing.push_back(h);
        for (auto h = missing.rbegin(); h != missing.rend(); ++h)
            made.append(MakeItem(*h));
        parentItem->insertChildren(parentItem->childCount(), made);
    } else {
        int index = 0;
        HTREEITEM c = parent ? m_model->GetChildItem(parent) : m_model->GetRootItem();
        // The index is the item's place among its siblings. Those before it have rows by now, so
        // it is the row's place too: with rows for A and C, a new B between them goes in at 1.
        for (; c; c = m_model->GetNextSiblingItem(c), ++index) {
            if (ItemOf(c))
                continue;
            made.append(MakeItem(c));
            parentItem->insertChild(std::min(index, parentItem->childCount()), made.back());
        }
    }
    // Qt keeps the expansion in the view, so it can be set now that the rows are in the tree, and
    // from the top down.
    for (QTreeWidgetItem* item : made)
        FollowExpansion(item);
    // The parent's button and expansion are applied again, now that it has child rows.
    if (parent)
        UpdateItem(parent, parentItem);
}

void CZorvTreeViewWidget::FollowExpansion(QTreeWidgetItem* top)
{
    std::vector<QTreeWidgetItem*> pending{top};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        const HTREEITEM handle = HandleOf(item);
        if (m_model->GetItemState(handle, TVIS_EXPANDED) == 0)
            continue;
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            pending.push_back(item->child(i));
    }
}

// Makes the rows of the items inserted since the last call. It runs from the queued call or
// earlier, when something needs the rows; whichever comes second finds the list empty and returns.
void CZorvTreeViewWidget::ShowPending()
{
    // Cleared first, so that a later insertion queues a new call.
    m_showQueued = false;
    if (!m_model) {
        m_pending.clear();
        return;
    }
    if (m_pending.empty())
        return;
    std::vector<std::pair<HTREEITEM, bool>> pending;
    // The list is emptied before any row is made, so a nested call does not go through the same
    // items again.
    pending.swap(m_pending);
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    // The parents whose children need rows, in the order first met, and whether every such
    // child was inserted last. An item whose parent has no row yet gets its row with its parent's.
    std::vector<std::pair<HTREEITEM, bool>> parents;
    std::unordered_map<HTREEITEM, std::size_t> parentIndex;
    for (const auto& [handle, appended] : pending) {
        // Leaves out items deleted since they were inserted, and those that got a row along with a
        // parent or through a rebuild.
        if (!m_model->IsItem(handle) || ItemOf(handle))
            continue;
        const HTREEITEM parent = m_model->GetParentItem(handle);
        if (parent && !ItemOf(parent))
            continue;
        // One insertion that was not at the end spoils the fast way for its parent: appended,
        // appended, in the middle gives true, true, false, and that parent's children are then
        // placed one by one by index.
        const auto [at, added] = parentIndex.emplace(parent, parents.size());
        if (added)
            parents.emplace_back(parent, appended);
        else
            parents[at->second].second = parents[at->second].second && appended;
    }
    for (const auto& [parent, appendOnly] : parents)
        AddMissingRows(parent, appendOnly);
    m_syncing = wasSyncing;
}

// Copies what the model says of one item into its row: text, check box, font, icon, button and
// expansion. A null row is ignored, so callers can pass the result of ItemOf unchecked.
void CZorvTreeViewWidget::UpdateItem(HTREEITEM handle, QTreeWidgetItem* item)
{
    if (!m_model || !item)
        return;
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    item->setText(0, QString::fromUtf8(m_model->GetItemText(handle).GetString()));
    // An invalid check state, rather than Unchecked, is what makes Qt draw no box.
    if (m_style & TVS_CHECKBOXES)
        item->setData(0, Qt::CheckStateRole, m_model->GetCheck(handle) ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(0, Qt::CheckStateRole, QVariant());
    // A row keeps a font and an icon only when it needs them (a tree of a million rows would
    // otherwise keep a million copies of the same font).
    if (m_model->GetItemState(handle, TVIS_BOLD) != 0) {
        QFont f = font();
        f.setBold(true);
        item->setFont(0, f);
    } else if (item->data(0, Qt::FontRole).isValid()) {
        item->setData(0, Qt::FontRole, QVariant());
    }
    int image = 0;
    int selectedImage = 0;
    m_model->GetItemImage(handle, image, selectedImage);
    QIcon icon;
    if (CImageList* list = m_model->GetImageList(TVSIL_NORMAL)) {
        // Without a normal image the row gets no icon, even if the selected image exists; without
        // a selected one, Qt derives that look from the normal image.
        QImage normal = list->ZorvImage(image);
        if (!normal.isNull()) {
            icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
            QImage selected = list->ZorvImage(selectedImage);
            if (!selected.isNull())
                icon.addPixmap(QPixmap::fromImage(selected), QIcon::Selected);
        }
    }
    // An empty icon is still set on a row that had one, so that an image taken away also
    // disappears from the row.
    if (!icon.isNull() || item->data(0, Qt::DecorationRole).isValid())
        item->setIcon(0, icon);
    // With the flag set, the button shows even while there are no child rows, so an item can be
    // unfolded before its children exist; otherwise the button depends on the child rows.
    const bool flag = m_model->GetHasChildrenFlag(handle) != FALSE;
    item->setChildIndicatorPolicy(flag ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const bool expanded = m_model->GetItemState(handle, TVIS_EXPANDED) != 0;
    if (item->isExpanded() != expanded)
        item->setExpanded(expanded);
    m_syncing = wasSyncing;
}

// Takes the item and its subtree out of the map. It walks the model's children, so it has to run
// while they are still in the model; otherwise the map would keep pointers to rows that Qt deletes
// along with their parent.
void CZorvTreeViewWidget::Forget(HTREEITEM handle)
{
    m_items.erase(handle);
    if (m_model)
        for (HTREEITEM c = m_model->GetChildItem(handle); c; c = m_model->GetNextSiblingItem(c))
            Forget(c);
}

void CZorvTreeViewWidget::OnTreeChanged(int change, HTREEITEM handle)
{
    if (!m_model)
        return;
    using C = CTreeCtrl::Change;
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    switch (static_cast<C>(change)) {
    case C::Inserted:
        // Just noted down here, with whether the item is the last child at this moment. A thousand
        // insertions in a row thus lead to one queued ShowPending. The widget is the context of
        // that call, so Qt drops it if the widget is destroyed first.
        m_pending.emplace_back(handle, m_model->GetNextSiblingItem(handle) == nullptr);
        if (!m_showQueued) {
            m_showQueued = true;
            QMetaObject::invokeMethod(this, [this] { ShowPending(); }, Qt::QueuedConnection);
        }
        break;
    case C::Deleting: {
        // The order matters: the row is looked up before Forget erases its entry, and deleted
        // last, which takes its child rows along. An item still waiting has no row, and deleting
        // null does nothing.
        QTreeWidgetItem* item = ItemOf(handle);
        Forget(handle);
        delete item;
        break;
    }
    case C::AllDeleted:
        m_items.clear();
        m_pending.clear();
        clear();
        break;
    case C::Selected: {
        // The item may have been inserted just before it is selected; without its row the
        // selection would be cleared instead of shown. A null handle does clear it.
        ShowPending();
        QTreeWidgetItem* item = ItemOf(handle);
        setCurrentItem(item);
        if (!item)
            clearSelection();
        else
            scrollToItem(item);
        break;
    }
    case C::ImageListChanged:
    // Either change can touch the icon or check box of any row, so they are all made anew.
    case C::StyleChanged:
        Rebuild();
        break;
    case C::DataChanged:
        break;
    case C::Expanded:
        // Makes the waiting rows, possibly the children just added, before the item is unfolded.
        ShowPending();
        UpdateItem(handle, ItemOf(handle));
        break;
    default:
        // An item still without a row takes its state when the row is made.
        UpdateItem(handle, ItemOf(handle));
        break;
    }
    m_syncing = wasSyncing;
}

void CZorvTreeViewWidget::paintEvent(QPaintEvent* event)
{
    // A control object attached to the window after its creation shows its items from now on.
    if (!m_model)
        if (auto* tree = dynamic_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(m_hwnd)))
            tree->ZorvBindPresenter();
    // Has to come before Qt paints: it may add rows or rebuild the tree after a style change.
    FollowStyle();
    QTreeWidget::paintEvent(event);
}

void CZorvTreeViewWidget::FollowStyle()
{
    // Every question about the rows comes here first: the rows of items inserted meanwhile are
    // made now.
    ShowPending();
    // ModifyStyle changes the window's style without telling the control.
    if (static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE)) != m_style && m_model)
        Rebuild();
}

// Finds the check box, icon and label of a row in viewport coordinates, by asking the style with
// the option the delegate paints with. A part the row does not have gives an empty rectangle.
void CZorvTreeViewWidget::ItemParts(QTreeWidgetItem* item, QRect* check, QRect* icon, QRect* label)
{
    const QModelIndex index = indexFromItem(item, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    static_cast<CTreeDelegate*>(itemDelegate())->Init(&option, index);
    QStyle* s = style();
    *check = (option.features & QStyleOptionViewItem::HasCheckIndicator)
                 ? s->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this)
                 : QRect();
    *icon = (option.features & QStyleOptionViewItem::HasDecoration)
                ? s->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this)
                : QRect();
    QRect text = s->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The style's text rectangle may run on to the row's end, so it is cut to the text. A 40 pixel
    // text with a margin of 3 gives a label 46 wide in a 200 pixel rectangle; what lies right of
    // it counts as beside the label.
    const int width = QFontMetrics(option.font).horizontalAdvance(item->text(0)) + 2 * margin;
    text.setWidth(std::min(text.width(), std::max(width, 1)));
    *label = text;
}

bool CZorvTreeViewWidget::LabelCut(QTreeWidgetItem* item)
{
    const QModelIndex index = indexFromItem(item, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    static_cast<CTreeDelegate*>(itemDelegate())->Init(&option, index);
    // The style elides a text wider than its rectangle less a margin on each side.
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // Measured against the style's full rectangle, not the narrowed label. With 100 pixels and a
    // margin of 3, 94 remain: a text of 94 fits, one of 95 is cut.
    return QFontMetrics(option.font).horizontalAdvance(item->text(0)) > text.width() - 2 * margin;
}

bool CZorvTreeViewWidget::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeWidget::viewportEvent(event);
    // The label tip: the whole text of a label that is cut off, while the mouse rests on it.
    FollowStyle();
    const auto* help = static_cast<QHelpEvent*>(event);
    // With TVS_NOTOOLTIPS no item is looked up, so the code below goes on to hide any tip.
    QTreeWidgetItem* item = (m_style & TVS_NOTOOLTIPS) ? nullptr : itemAt(help->pos());
    QRect check, icon, label;
    if (item)
        ItemParts(item, &check, &icon, &label);
    if (item && label.contains(help->pos()) && LabelCut(item))
        QToolTip::showText(help->globalPos(), item->text(0), viewport(), label);
    else
        QToolTip::hideText();
    return true;
}

POINT CZorvTreeViewWidget::ClientOf(const QPoint& viewportPos) const
{
    // The widget covers the window's client area; mouse events come in viewport coordinates.
    const QPoint p = viewport()->mapTo(this, viewportPos);
    return POINT{p.x(), p.y()};
}

// Finds the item at a point in client coordinates and tells by one flag which part of the row was
// hit. Outside the client area there is no item, and two flags may combine: (-5, -3) gives
// TVHT_ABOVE and TVHT_TOLEFT together. flags may be null.
HTREEITEM CZorvTreeViewWidget::HitTest(POINT client, UINT* flags)
{
    UINT f = 0;
    RECT rc{0, 0, 0, 0};
    GetClientRect(m_hwnd, &rc);
    if (client.y < 0)
        f |= TVHT_ABOVE;
    else if (client.y >= rc.bottom)
        f |= TVHT_BELOW;
    if (client.x < 0)
        f |= TVHT_TOLEFT;
    else if (client.x >= rc.right)
        f |= TVHT_TORIGHT;
    if (f || !m_model) {
        if (flags)
            *flags = f ? f : TVHT_NOWHERE;
        return nullptr;
    }
    FollowStyle();
    const QPoint offset = viewport()->mapTo(this, QPoint(0, 0));
    // itemAt and the part rectangles count from the viewport's corner, which need not be the
    // client area's.
    const QPoint vp = QPoint(client.x, client.y) - offset;
    QTreeWidgetItem* item = itemAt(vp);
    if (!item) {
        if (flags)
            *flags = TVHT_NOWHERE;
        return nullptr;
    }
    QRect check, icon, label;
    ItemParts(item, &check, &icon, &label);
    const QRect content = visualItemRect(item);
    if (check.contains(vp))
        f = TVHT_ONITEMSTATEICON;
    else if (icon.contains(vp))
        f = TVHT_ONITEMICON;
    else if (label.contains(vp))
        f = TVHT_ONITEMLABEL;
    else if (vp.x() < content.left()) {
        // The button has no rectangle of its own here; it is taken as the strip one indentation
        // wide just left of the content. With content starting at 40 and an indentation of 20, x
        // from 20 to 39 is the button and anything less the indent.
        const bool hasButton = item->childCount() > 0 ||
                               item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
        // A root item shows its button only when the tree has lines at the root.
        const bool decorated = item->parent() != nullptr || rootIsDecorated();
        f = (hasButton && decorated && vp.x() >= content.left() - indentation()) ? TVHT_ONITEMBUTTON
                                                                                  : TVHT_ONITEMINDENT;
    } else if (vp.x() < std::min({check.isNull() ? INT_MAX : check.left(), icon.isNull() ? INT_MAX : icon.left(),
                                  label.left()}))
        f = TVHT_ONITEMINDENT;
    else
        f = TVHT_ONITEMRIGHT;
    if (flags)
        *flags = f;
    return HandleOf(item);
}

// Gives the item's rectangle in client coordinates, either the label or the row across the whole
// viewport width. It answers false and leaves rect alone when the item has no row, lies under a
// collapsed ancestor or has no valid place in the view.
bool CZorvTreeViewWidget::ItemRect(HTREEITEM handle, RECT* rect, bool textOnly)
{
    FollowStyle();
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item || !rect)
        return false;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        if (!p->isExpanded())
            return false;
    QRect r = visualItemRect(item);
    if (!r.isValid())
        return false;
    if (textOnly) {
        QRect check, icon, label;
        ItemParts(item, &check, &icon, &label);
        r = label;
    } else {
        r = QRect(0, r.top(), viewport()->width(), r.height());
    }
    // From viewport to client coordinates. A RECT's right and bottom lie just past the last pixel,
    // while QRect::right() is the last pixel itself, so the edges below come from the sizes: left
    // 10 and width 5 give 15, not 14.
    r.translate(viewport()->mapTo(this, QPoint(0, 0)));
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

void CZorvTreeViewWidget::EnsureVisible(HTREEITEM handle)
{
    ShowPending();
    if (QTreeWidgetItem* item = ItemOf(handle))
        scrollToItem(item);
}

HTREEITEM CZorvTreeViewWidget::FirstVisible()
{
    ShowPending();
    // The row at the viewport's top corner; if there is none, the first root item, and nullptr for
    // an empty tree.
    QTreeWidgetItem* item = itemAt(QPoint(1, 1));
    if (!item && topLevelItemCount() > 0)
        item = topLevelItem(0);
    return HandleOf(item);
}

// For notifications that carry nothing beyond the header. The parent's answer is passed back; the
// click handlers take a nonzero one as a wish to skip their own action.
LRESULT CZorvTreeViewWidget::NotifySimple(UINT code)
{
    NMHDR header{};
    return ZorvNotifyParent(m_hwnd, &header, code);
}

// Handles a button going down, 1 being the left one. What was hit is kept for Release, which
// judges the click by the place of the press. Expanding and selecting happen here already, for the
// left button only.
void CZorvTreeViewWidget::Press(int button, POINT client)
{
    m_afterDouble = false;
    if (!m_model)
        return;
    UINT flags = 0;
    HTREEITEM hit = HitTest(client, &flags);
    m_pressItem = hit;
    m_pressFlags = flags;
    if (button != 1 || !hit)
        return;
    QPointer<CZorvTreeViewWidget> self(this);
    CTreeCtrl* model = m_model;
    // A press on the button folds or unfolds without selecting. Label and icon select; with
    // TVS_FULLROWSELECT the space on either side of them does too.
    if (flags & TVHT_ONITEMBUTTON) {
        model->Expand(hit, TVE_TOGGLE);
    } else if ((flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) ||
               ((m_style & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)))) {
        model->SelectItemBy(hit, TVC_BYMOUSE);
    }
}

void CZorvTreeViewWidget::Release(int button, POINT)
{
    // A double click arrives as down, up, double click, up. This last up belongs to the double
    // click, so the parent gets no second NM_CLICK for it.
    if (m_afterDouble) {
        m_afterDouble = false;
        return;
    }
    if (!m_model)
        return;
    // Copied and cleared before the parent is told, since its handler may lead to another press
    // that sets these fields anew.
    const HTREEITEM pressed = m_pressItem;
    const UINT flags = m_pressFlags;
    m_pressItem = nullptr;
    m_pressFlags = 0;
    QPointer<CZorvTreeViewWidget> self(this);
    const LRESULT answer = NotifySimple(button == 1 ? NM_CLICK : NM_RCLICK);
    // The parent's handler may have destroyed the widget or unbound the model. self has to be
    // tested first: with the widget gone, m_model may not be read.
    if (!self || !m_model)
        return;
    // The check box changes after the parent has heard of the click.
    if (button == 1 && answer == 0 && (m_style & TVS_CHECKBOXES) && (flags & TVHT_ONITEMSTATEICON) &&
        m_model->IsItem(pressed))
        m_model->SetCheck(pressed, !m_model->GetCheck(pressed));
}

void CZorvTreeViewWidget::DoubleClick(int button, POINT client)
{
    if (!m_model)
        return;
    UINT flags = 0;
    HTREEITEM hit = HitTest(client, &flags);
    // Set before the notification, so that the following release is recognised even if the handler
    // changes things.
    m_afterDouble = true;
    QPointer<CZorvTreeViewWidget> self(this);
    const LRESULT answer = NotifySimple(button == 1 ? NM_DBLCLK : NM_RDBLCLK);
    if (!self || !m_model || button != 1 || answer != 0 || !m_model->IsItem(hit))
        return;
    // The expand button needs nothing here, its first press having toggled it. A check box changes
    // again: an empty box is checked by the first release and emptied by the double click, like
    // two single clicks.
    if (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON))
        m_model->Expand(hit, TVE_TOGGLE);
    else if ((flags & TVHT_ONITEMSTATEICON) && (m_style & TVS_CHECKBOXES))
        m_model->SetCheck(hit, !m_model->GetCheck(hit));
}

// Works a key on the model and answers whether it was taken. The parent hears of it first through
// TVN_KEYDOWN; its answer is not looked at. If its handler removed the widget or the model, the
// key counts as taken.
bool CZorvTreeViewWidget::Key(int vk)
{
    if (!m_model)
        return false;
    {
        NMTVKEYDOWN nm{};
        nm.wVKey = static_cast<WORD>(vk);
        QPointer<CZorvTreeViewWidget> self(this);
        ZorvNotifyParent(m_hwnd, &nm.hdr, TVN_KEYDOWN);
        if (!self || !m_model)
            return true;
    }
    CTreeCtrl* t = m_model;
    HTREEITEM caret = t->GetSelectedItem();
    HTREEITEM target = nullptr;
    switch (vk) {
    case VK_UP: target = caret ? t->GetPrevVisibleItem(caret) : t->GetRootItem(); break;
    case VK_DOWN: target = caret ? t->GetNextVisibleItem(caret) : t->GetRootItem(); break;
    case VK_HOME: target = t->GetRootItem(); break;
    case VK_END:
        // Steps through the visible items to the end, so the cost grows with the number of
        // unfolded rows.
        for (HTREEITEM h = t->GetRootItem(); h; h = t->GetNextVisibleItem(h))
            target = h;
        break;
    // On an unfolded item this folds it; pressed again, it goes to the parent. On a root item
    // there is no parent, and the selection stays.
    case VK_LEFT:
        if (caret && t->GetItemState(caret, TVIS_EXPANDED) && t->ItemHasChildren(caret))
            t->Expand(caret, TVE_COLLAPSE);
        else if (caret)
            target = t->GetParentItem(caret);
        break;
    // The counterpart: the first press unfolds, the next goes to the first child. An item without
    // children ignores it, though the key still counts as taken.
    case VK_RIGHT:
        if (caret && t->ItemHasChildren(caret)) {
            if (!t->GetItemState(caret, TVIS_EXPANDED))
                t->Expand(caret, TVE_EXPAND);
            else
                target = t->GetChildItem(caret);
        }
        break;
    case VK_SPACE:
        if (caret && (m_style & TVS_CHECKBOXES))
            t->SetCheck(caret, !t->GetCheck(caret));
        return true;
    // The keypad's + and - unfold and fold the caret item one level; its * unfolds the caret
    // item's whole subtree.
    case VK_ADD:
        if (caret && t->ItemHasChildren(caret))
            t->Expand(caret, TVE_EXPAND);
        return true;
    case VK_SUBTRACT:
        if (caret && t->ItemHasChildren(caret))
            t->Expand(caret, TVE_COLLAPSE);
        return true;
    case VK_MULTIPLY:
        if (caret)
            ExpandSubtree(caret);
        return true;
    default: return false;
    }
    // No target, as for Up on the first item, leaves the selection alone without asking the model.
    if (target && target != caret)
        t->SelectItemBy(target, TVC_BYKEYBOARD);
    return true;
}

void CZorvTreeViewWidget::ExpandSubtree(HTREEITEM item)
{
    // Depth first, each item unfolded before its children are asked for (a parent may fill
    // them as it unfolds); a parent that empties the tree meanwhile ends the walk.
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty() && m_model) {
        const HTREEITEM h = pending.back();
        pending.pop_back();
        // Handles wait on the stack while the parent reacts to other items unfolding, so one may
        // have been deleted before its turn comes.
        if (!m_model->IsItem(h) || !m_model->ItemHasChildren(h))
            continue;
        m_model->Expand(h, TVE_EXPAND);
        if (!m_model)
            return;
        for (HTREEITEM child = m_model->GetChildItem(h); child; child = m_model->GetNextSiblingItem(child))
            pending.push_back(child);
    }
}

// Mouse input goes to the window as messages first, so a subclass of the control sees it.
void CZorvTreeViewWidget::SendMouse(QMouseEvent* event, UINT message)
{
    // Qt reports the position within the viewport, the message needs client coordinates.
    const QPoint pos = event->position().toPoint();
    ZorvNoteClickAt(m_hwnd, viewport(), pos);
    const POINT client = ClientOf(pos);
    WPARAM keys = 0;
    // The buttons still down at this moment: on a release Qt no longer counts the released one,
    // just as Windows leaves its flag out of the button-up message.
    if (event->buttons() & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    CZorvEmbeddedNotifyScope scope;
    // Each coordinate is packed into 16 bits; -5 becomes 0xFFFB, and GET_X_LPARAM in Handle turns
    // it back into -5. The call returns after the message has been handled.
    SendMessageW(m_hwnd, message, keys, MAKELPARAM(client.x, client.y));
}

// QTreeWidget's own handler is left out on purpose: it would select and expand by itself, while
// here the model decides. The focus is taken first, so the parent can hear NM_SETFOCUS before the
// click. Buttons without a message are merely accepted.
void CZorvTreeViewWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (UINT message = ZorvButtonMessage(event, WM_LBUTTONDOWN, WM_RBUTTONDOWN))
        SendMouse(event, message);
    event->accept();
}

void CZorvTreeViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (UINT message = ZorvButtonMessage(event, WM_LBUTTONUP, WM_RBUTTONUP))
        SendMouse(event, message);
    event->accept();
}

void CZorvTreeViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (UINT message = ZorvButtonMessage(event, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK))
        SendMouse(event, message);
    event->accept();
}

// Swallowed, so that Qt does not select rows as the mouse is dragged over them.
void CZorvTreeViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

// Qt's own key navigation is bypassed; Key moves the selection through the model instead.
void CZorvTreeViewWidget::keyPressEvent(QKeyEvent* event)
{
    ZorvForwardKey(m_hwnd, event, true);
}

void CZorvTreeViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    ZorvForwardKey(m_hwnd, event, false);
}

// Qt updates its focus state first, then the parent is told, so its handler finds the widget
// already focused. Losing the focus follows the same order.
void CZorvTreeViewWidget::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    NotifySimple(NM_SETFOCUS);
}

void CZorvTreeViewWidget::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    NotifySimple(NM_KILLFOCUS);
}
