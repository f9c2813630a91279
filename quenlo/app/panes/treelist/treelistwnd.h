#pragma once
// CTreeListWnd: the record and behaviour of one "TreeList" window: a tree whose rows carry
// further columns of text beside the tree, under a header. The window procedure (treelistproc)
// hands every message to the record; the record keeps the items, cells, rows and columns
// (treelistitems), lays them out and paints them (treelistpaint), and answers the mouse, the
// keyboard, the in-place editor and the label tip (treelistinput).
//
// Items are named by small handles (1 to the capacity). A handle that names no item (never
// given, deleted, or a pseudo handle where an item is needed) is refused with the message's
// failure value; it is never followed. Notifications go to the parent with the lock released, and
// every item is looked up again afterwards: the parent may delete items, or the window, meanwhile.
#include "app/panes/treelist/treelistdefs.h"
#include "app/panes/treelist/treelistlock.h"
#include "gdi/wingdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTreeListWnd {
public:
    static constexpr int kMaxColumns = 32;
    static constexpr int kColours = 11;

    struct Cell {
        std::string text;
        bool textCallback = false;
        UINT state = 0;
        int image = -2;
        int textWidth = 0;
        BYTE callbackFlags = 0;
        BYTE flags = 0;
        COLORREF textColor = 0;
        COLORREF bkColor = 0;
    };
    struct Item {
        LPARAM lParam = 0;
        std::string text;
        bool textCallback = false;
        UINT state = 0;
        int image = 0;
        int selectedImage = 0;
        unsigned row = 0; // 1-based position in the row list; 0 while not shown
        unsigned firstChild = 0, lastChild = 0, prev = 0, next = 0, parent = 0;
        unsigned level = 0;
        int textWidth = 0;
        BYTE callbackFlags = 0;
        BYTE flags = 0;
        COLORREF textColor = 0;
        COLORREF bkColor = 0;
        std::vector<BYTE> userData;
    };
    // Item and cell flags
    static constexpr BYTE kFollowChildren = 0x1, kHasChildren = 0x2, kImageDrawn = 0x4, kDropCell = 0x8,
                          kOwnText = 0x10, kOwnBk = 0x20, kHot = 0x40;
    // Callback flags
    static constexpr BYTE kCbText = 0x1, kCbImage = 0x2, kCbSelImage = 0x20, kCbChildren = 0x40;

    explicit CTreeListWnd(HWND hwnd);
    ~CTreeListWnd();
    CTreeListWnd(const CTreeListWnd&) = delete;
    CTreeListWnd& operator=(const CTreeListWnd&) = delete;

    // Handles one message (the procedure's body; lock taken inside where the message needs it).
    // In parentheses where named: a source compiled after Open CASCADE's headers sees its Handle macro.
    LRESULT (Handle)(UINT message, WPARAM wParam, LPARAM lParam);
    bool Create(const CREATESTRUCTW& cs);
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

    // ---- items (treelistitems.cpp) ----
    Item* ItemOf(unsigned h) const;
    static unsigned H(HTREEITEM item) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(item)); }
    static HTREEITEM T(unsigned h) { return reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(h)); }

private:
    friend class CTreeListPainter;

    // messages (treelistitems.cpp)
    LRESULT InsertItem(const TVINSERTSTRUCTA* ins);
    LRESULT DeleteItemMsg(LPARAM item);
    bool DeleteOne(unsigned h);
    LRESULT Expand(unsigned h, UINT code);
    bool ToggleExpand(unsigned h, UINT action, bool partial);
    LRESULT GetNextItem(unsigned h, WPARAM code, bool root);
    int SelectCell(unsigned h, int column, UINT action);
    bool ToggleSelection(unsigned h, int column);
    LRESULT SetDropCell(unsigned h, int column);
    LRESULT EnsureVisible(unsigned h, int column, bool makeFirst);
    LRESULT GetItem(TVITEMA* item);
    LRESULT SetItem(const TVITEMA* item);
    LRESULT SetItemHeight(int height);
    void ComputeItemHeight();
    LRESULT SetColour(int slot, COLORREF colour);
    void ComputeDefaultColours();
    LRESULT InsertColumn(int index, const LVCOLUMNA* col);
    LRESULT DeleteColumn(int index);
    LRESULT SetColumn(int index, const LVCOLUMNA* col);
    LRESULT GetColumn(int index, LVCOLUMNA* col);
    void ShareAutoWidths();
    LRESULT SetInsertMark(unsigned h, bool before);
    LRESULT Sort(unsigned parent, bool recurse, const TVSORTCB* cb);
    LRESULT SetOwnColour(WPARAM wParam, COLORREF colour, bool text);
    LRESULT GetOwnColour(unsigned h, int column, bool text);
    Cell* CellOf(unsigned h, int column, bool create);
    bool HasChildren(const Item& item) const;
    unsigned NextDisplayed(unsigned h) const;
    unsigned LastDisplayedDescendant(unsigned h) const;
    void RebuildRows();
    void RebuildRowsFrom(unsigned h);
    void ClampFirstVisible();
    bool FetchText(unsigned h, int column, std::string& out);
    const std::string& TextOf(unsigned h, int column, std::string& scratch);
    LRESULT NotifyItem(UINT code, UINT mask, unsigned h, int column, UINT action = 0, unsigned oldItem = 0,
        int oldColumn = 0, POINT pt = POINT{0, 0}, const char* text = nullptr);
    LRESULT NotifyParent(NMHDR& header, UINT code);
    void FillItem(TVITEMA& out, UINT mask, unsigned h, int column);
    void ClearCaretIfHidden();

    // layout and painting (treelistpaint.cpp)
    void TakeFontMetrics();
    int TextWidth(const std::string& text, bool bold);
    int ItemTextWidth(unsigned h, int column);
    int RowTop(unsigned rowIndex) const;
    int ColumnLeft(int column) const;
    int ColumnRight(int column) const;
    int TextStart(const Item& item, unsigned h) const;
    bool ItemRect(unsigned h, int column, bool textOnly, bool oneColumn, RECT& out);
    unsigned HitTest(POINT pt, UINT& flags, int& column);
    void Paint(HDC dc, const RECT& update);
    void PaintRow(HDC dc, unsigned rowIndex, const RECT& update);
    void UpdateScrollBars();
    void UpdatePageSize();
    void UpdateColumnEdges();
    void PlaceHeader();
    void RedrawCell(unsigned h, int column);
    void RedrawRow(unsigned h);
    void RedrawAll();
    int BestColumnWidth(int column);
    LRESULT OnHeaderNotify(NMHEADERA* nm);

    // pictures of its own (treelistimages.cpp)
    // With TVS_CHECKBOXES and no state images given, the control's own check boxes (empty,
    // unchecked, checked) become its state images; they go when the style or another list does.
    void UpdateOwnCheckBoxes();
    void ReleaseOwnCheckBoxes();
    // An image list (freed with ImageList_Destroy) with one picture of the cell; 0 for a bad one.
    LRESULT CreateDragImage(unsigned h, int column);

    // input (treelistinput.cpp)
    void OnButtonDown(UINT message, WPARAM keys, POINT pt);
    void OnMouseMove(WPARAM keys, POINT pt);
    void OnKeyDown(WPARAM key, LPARAM flags);
    void OnMouseWheel(int delta, WPARAM keys);
    void OnScroll(bool vertical, int code, int thumb);
    void ScrollRowsTo(int firstRow);
    void ScrollXTo(int offset);
    LRESULT EditLabel(unsigned h, WPARAM mode);
    void EndEdit(bool keep, bool lostFocus);
    void UpdateLabelTip(POINT pt);
    void HideLabelTip();
    void CreateTipWindow();

    HWND m_hwnd;
    CTreeListLock m_lock;
    bool m_destroyed = false;

    HIMAGELIST m_stateImages = nullptr;
    HIMAGELIST m_ownCheckBoxes = nullptr;  // the control's own check boxes, while it has them
    HIMAGELIST m_normalImages = nullptr;
    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
    // Whether the control holds the shared line pen and default fonts (CTreeListShared).
    bool m_holdsShared = false;
    HDC m_measureDc = nullptr;
    HWND m_editor = nullptr;
    HWND m_header = nullptr;
    HWND m_tip = nullptr;

    std::array<COLORREF, kColours> m_colours{};
    std::array<bool, kColours> m_colourSet{};
    int m_textHeight = 13;
    int m_underline = 12;
    int m_xAdjust = 0;

    int m_stateW = 0, m_stateH = 0, m_normalW = 0, m_normalH = 0;
    int m_itemHeight = 16;
    int m_indent = 19;
    int m_buttonOffset = 7;
    int m_totalWidth = 0;

    std::vector<unsigned> m_rows;
    std::vector<std::unique_ptr<Item>> m_items; // index 0 holds nothing
    std::array<std::vector<std::unique_ptr<Cell>>, kMaxColumns> m_cells;
    unsigned m_capacity = 0;
    unsigned m_count = 0;
    unsigned m_lastHandle = 0;
    std::size_t m_userDataSize = 0;
    unsigned m_firstRoot = 0, m_lastRoot = 0;

    int m_firstVisible = 0;
    int m_xOffset = 0;
    int m_clientW = 0, m_clientH = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    int m_headerH = 0;
    int m_pageRows = 0, m_fullRows = 0;
    int m_columnCount = 0, m_autoColumns = 0;
    int m_selectedCount = 0;
    unsigned m_anchor = 0;
    unsigned m_caret = 0;
    int m_caretColumn = 0;
    unsigned m_hot = 0;
    int m_hotColumn = 0;
    unsigned m_tipItem = 0;
    int m_tipColumn = 0;
    unsigned m_editItem = 0;
    int m_editColumn = 0;
    int m_editKind = -1;
    int m_dragButton = 0;
    unsigned m_dragItem = 0;
    int m_dragColumn = 0;
    unsigned m_dropItem = 0;
    int m_dropColumn = 0;
    unsigned m_insertMark = 0;
    std::array<int, kMaxColumns + 1> m_edges{};
    std::array<bool, kMaxColumns> m_autoWidth{};
    std::array<int, kMaxColumns> m_align{};
    bool m_heightSet = false;
    bool m_focus = false;
    bool m_enabled = true;
    bool m_inserting = false;
    bool m_editFromCallback = false;
    SCROLLINFO m_lastV{}, m_lastH{};
};
