#pragma once
// The layout of a list view in icon view: the items in a grid of equal cells, row by row,
// as many cells across as the width holds (at least one), each cell a picture centred at its
// top with the label below it. The cell's size follows the pictures as the system's icon
// spacing does: the default spacing (75 pixels) for 32-pixel icons, grown by as much as the
// pictures are larger.
#include <QRect>
#include <QSize>

class CZorvListIconGrid {
public:
    // `icon`: the size of the pictures (empty: none); `textHeight`: one line of the label;
    // `width`: the width the grid wraps at.
    CZorvListIconGrid(QSize icon, int textHeight, int width);

    QSize Cell() const { return m_cell; }
    int Columns() const { return m_columns; }
    // The height of `count` items laid out.
    int ContentHeight(int count) const;
    // The cell of item `index`, in content coordinates (the grid's top left at 0, 0).
    QRect CellRect(int index) const;
    // The picture and label rectangles within the cell of item `index`.
    QRect IconRect(int index) const;
    QRect LabelRect(int index) const;
    // The item whose cell holds `point` (content coordinates), or -1.
    int IndexAt(QPoint point, int count) const;

    // The system's icon spacing and icon size its spacing was made for.
    static constexpr int kSpacing = 75;
    static constexpr int kSystemIcon = 32;
    static constexpr int kMargin = 2;

private:
    QSize m_icon;
    int m_textHeight = 0;
    QSize m_cell;
    int m_columns = 1;
};
