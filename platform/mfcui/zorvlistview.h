#pragma once
// The window of the list-view controls (class WC_LISTVIEW): a Qt tree widget used as a table
// that keeps the rows, columns and states, paints them itself (through the parent's custom
// drawing when it asks for it) and turns the user's clicks and keys into the control's
// behaviour and notifications. Mouse and key input reaches the window as messages first, so a
// subclass of the control sees it as it would on Windows.
#include <QPointer>
#include <QTreeWidget>

#include <vector>

#include "mfcui/zorvlisticongrid.h"
#include "win/commctrl.h"
#include "win/winuser.h"

class CImageList;
class QLineEdit;

class CZorvListViewWidget : public QTreeWidget {
public:
    explicit CZorvListViewWidget(HWND hwnd);
    ~CZorvListViewWidget() override;

    struct Column {
        QString text;
        int format = LVCFMT_LEFT;
        int width = 100;
    };
    struct Row {
        std::vector<QString> texts;
        LPARAM data = 0;
        int image = 0;
        UINT state = 0; // LVIS_ bits, the state image (check box) included
    };

    // Columns
    int InsertColumn(int index, const Column& column);
    bool DeleteColumn(int index);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    int ColumnWidth(int index) const;
    bool SetColumnWidth(int index, int width);
    // The width the rows have: inside the frame, less the vertical scroll bar when the rows need
    // one.
    int ListWidth() const;

    // Rows
    int Count() const { return static_cast<int>(m_rows.size()); }
    bool Valid(int row) const { return row >= 0 && row < Count(); }
    int InsertRow(int index, Row row);
    bool DeleteRow(int index);
    bool DeleteAll();
    Row* RowAt(int index) { return Valid(index) ? &m_rows[static_cast<std::size_t>(index)] : nullptr; }
    const Row* RowAt(int index) const { return Valid(index) ? &m_rows[static_cast<std::size_t>(index)] : nullptr; }
    bool SetText(int row, int column, const QString& text);
    QString Text(int row, int column) const;
    void RowChanged(int row);

    // States: changes notify the parent (LVN_ITEMCHANGING may refuse); row -1 means all rows.
    bool SetState(int row, UINT state, UINT mask);
    int SelectionMark() const { return m_mark; }
    int SetSelectionMark(int row);
    void Ensure(int row);

    DWORD ExStyle() const { return m_exStyle; }
    DWORD SetExStyle(DWORD exStyle);
    CImageList* ImageList(int kind) const;
    CImageList* SetImageList(CImageList* list, int kind);
    COLORREF m_bkColor = CLR_DEFAULT;
    COLORREF m_textColor = CLR_DEFAULT;

    // Geometry in client coordinates.
    bool ItemRect(int row, RECT* rect, UINT code) const;
    bool SubItemRect(int row, int column, int area, RECT* rect) const;
    // Hit test: the row (or -1), with the flags and the column.
    int Hit(POINT client, UINT* flags, int* column) const;

    // Label editing.
    bool EditLabel(int row);
    void EndEdit(bool keep);
    bool Editing() const { return m_editor != nullptr; }

    // The user's actions (from the window's messages): button 1 left, 2 right; `keys` MK_ flags.
    void Press(int button, POINT client, UINT keys);
    void Release(int button, POINT client, UINT keys);
    void DoubleClick(int button, POINT client, UINT keys);
    bool Key(int virtualKey);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;

private:
    DWORD Style() const;
    bool Report() const;
    // Icon view: the items wrap in a grid of cells (CZorvListIconGrid), scrolled by pixels.
    bool IconView() const;
    CZorvListIconGrid IconGrid() const;
    void PaintIcons(const QRect& area);
    // The pictures shown beside the labels: the large ones in icon view when the control has
    // them, else the small ones.
    CImageList* RowImages() const;
    // Rows as high as a line of text or the pictures they show, whichever is higher.
    void FitRowHeight(QTreeWidgetItem* item) const;
    void SyncColumns();
    void SyncStyle();
    // Client point of a viewport point and back.
    QPoint ViewportOffset() const;
    // Cell rectangle (viewport coordinates) of a row and column.
    QRect CellRect(int row, int column) const;
    // Parts of column 0 of a row (viewport coordinates).
    void Parts(int row, QRect* state, QRect* icon, QRect* label) const;
    void DrawCell(QPainter* painter, int row, int column, const QRect& cell, COLORREF text, COLORREF back,
                  UINT itemState) const;
    LRESULT NotifyItemChange(UINT code, int row, UINT oldState, UINT newState, UINT changed);
    LRESULT NotifyActivate(UINT code, int row, int column, POINT client, UINT keys);
    void SendMouse(QMouseEvent* event, UINT message);

    HWND m_hwnd;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    DWORD m_exStyle = 0;
    DWORD m_style = 0;
    int m_mark = -1;
    CImageList* m_small = nullptr;
    CImageList* m_normal = nullptr;
    CImageList* m_state = nullptr;
    // The press that a release completes.
    int m_pressRow = -1;
    int m_pressColumn = -1;
    bool m_afterDouble = false;
    // Label editing.
    QLineEdit* m_editor = nullptr;
    int m_editRow = -1;
    bool m_ending = false;
    // One paint cycle's custom drawing.
    struct PaintCycle {
        bool active = false;
        LRESULT answer = 0;
        HDC__* hdc = nullptr;
        void* bitmap = nullptr;
        void* oldBitmap = nullptr;
        void* oldFont = nullptr;
    };
    mutable PaintCycle m_cycle;
};

// The list widget of a list control's window; nullptr for other windows.
CZorvListViewWidget* ZorvListViewWidgetOf(HWND hwnd);
