#pragma once
// The window of the tree controls (class WC_TREEVIEW): a Qt tree widget that shows the items of
// the CTreeCtrl attached to the window and turns the user's clicks and keys into the control's
// behaviour and notifications.
//
// Clicks, in the order the tree control gives them: a button press on an item's label or icon
// selects it (TVN_SELCHANGING / TVN_SELCHANGED, action TVC_BYMOUSE), on its button expands or
// collapses it; the release sends NM_CLICK, and only after that, when the parent answered 0,
// a click on the state icon of a TVS_CHECKBOXES tree toggles the check box (so a handler of
// NM_CLICK still reads the old state). A double click sends NM_DBLCLK and, answered 0, toggles
// the item's expansion. The right button sends NM_RCLICK. While the parent handles a click,
// GetCursorPos answers the click's point. Mouse messages that reach the window through our
// queue (scripted input) act the same way.
//
// A label too long for the window ends in an ellipsis; resting the mouse on it shows the whole
// label in a tip (unless the window has TVS_NOTOOLTIPS), as a tree control's label tips do.
//
// Rows for inserted items are made in batches: an insert only notes the item, and the rows of
// all items noted are made together, a parent's new last rows in one step, when the event loop
// next turns or as soon as the window is asked about its rows (painted, hit-tested, scrolled,
// selected in, unfolded). Filling a tree of a million items so costs the same per item as
// filling one of ten.
#include <QPointer>
#include <QTreeWidget>

#include <unordered_map>
#include <utility>
#include <vector>

#include "mfcwnd/ctreectrl.h"

class CZorvTreeViewWidget : public QTreeWidget, public CZorvTreePresenter {
public:
    explicit CZorvTreeViewWidget(HWND hwnd);
    ~CZorvTreeViewWidget() override;

    // Shows `model` (null: nothing) from now on.
    void Bind(CTreeCtrl* model);
    // Makes the rows of the items inserted since rows were last made (see above).
    void ShowPending();
    void Unbind();
    CTreeCtrl* Model() const { return m_model; }

    // The user's actions at a client point of the window.
    void Press(int button, POINT client);
    void Release(int button, POINT client);
    void DoubleClick(int button, POINT client);
    // A navigation key (virtual-key code); true when the tree used it. Besides the arrows,
    // Home, End and Space: the keypad's + and - unfold and fold the caret item, its * unfolds
    // the caret item's whole subtree.
    bool Key(int virtualKey);

    void OnTreeChanged(int change, HTREEITEM item) override;
    void OnTreeDetached(CTreeCtrl* tree) override;
    HTREEITEM HitTest(POINT client, UINT* flags) override;
    bool ItemRect(HTREEITEM item, RECT* rect, bool textOnly) override;
    void EnsureVisible(HTREEITEM item) override;
    HTREEITEM FirstVisible() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Unfolds `item` and every item below it.
    void ExpandSubtree(HTREEITEM item);
    void Rebuild();
    // The row of `handle` and the rows below it, not yet in the tree.
    QTreeWidgetItem* MakeItem(HTREEITEM handle);
    // Gives the rows under `parent` (null: the top) the items that have none, in the model's
    // order; `appendOnly`: every such item was inserted as the parent's last child.
    void AddMissingRows(HTREEITEM parent, bool appendOnly);
    // Unfolds the rows below `item` (made just now) that the model has unfolded.
    void FollowExpansion(QTreeWidgetItem* item);
    void UpdateItem(HTREEITEM handle, QTreeWidgetItem* item);
    void Forget(HTREEITEM handle);
    void SyncStyle();
    void FollowStyle();
    QTreeWidgetItem* ItemOf(HTREEITEM handle) const;
    HTREEITEM HandleOf(const QTreeWidgetItem* item) const;
    // Label (text) and state-icon rectangles of an item, in viewport coordinates.
    void ItemParts(QTreeWidgetItem* item, QRect* check, QRect* icon, QRect* label);
    // Whether the item's label is drawn cut off (ending in an ellipsis).
    bool LabelCut(QTreeWidgetItem* item);
    LRESULT NotifySimple(UINT code);
    POINT ClientOf(const QPoint& viewportPos) const;
    void SendMouse(QMouseEvent* event, UINT message);

    HWND m_hwnd;
    CTreeCtrl* m_model = nullptr;
    std::unordered_map<HTREEITEM, QTreeWidgetItem*> m_items;
    // Items inserted and not yet given a row, each with whether it came last among its siblings.
    std::vector<std::pair<HTREEITEM, bool>> m_pending;
    bool m_showQueued = false;
    DWORD m_style = 0;
    bool m_syncing = false;
    // The press that a release completes.
    HTREEITEM m_pressItem = nullptr;
    UINT m_pressFlags = 0;
    bool m_afterDouble = false;
};

// The tree widget of a tree control's window; nullptr for other windows.
CZorvTreeViewWidget* ZorvTreeViewWidgetOf(HWND hwnd);
