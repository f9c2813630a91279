/*
 * Pure arithmetic that maps item indexes to rectangles and points back to indexes. The constructor
 * fixes cell size and column count once. Later queries derive from these, so a new grid is needed
 * when the width, font or pictures change.
 */
#include "mfcui/zorvlisticongrid.h"

#include <algorithm>

CZorvListIconGrid::CZorvListIconGrid(QSize icon, int textHeight, int width)
    : m_icon(icon.isValid() ? icon : QSize(0, 0)), m_textHeight(std::max(0, textHeight))
{
    // With 48-pixel icons this is 43, so a cell is 91 wide and a width of 200 holds 2 columns.
    const int grow = kSpacing - kSystemIcon;
    // Room for two lines of label below the picture at least.
    m_cell = QSize(std::max(kSpacing, m_icon.width() + grow),
                   std::max({kSpacing, m_icon.height() + grow, m_icon.height() + kMargin * 3 + 2 * m_textHeight}));
    m_columns = std::max(1, width / m_cell.width());
}

int CZorvListIconGrid::ContentHeight(int count) const
{
    // Rounds up: 7 items in 3 columns make (7 + 2) / 3 = 3 rows.
    const int rows = count <= 0 ? 0 : (count + m_columns - 1) / m_columns;
    return rows * m_cell.height();
}

QRect CZorvListIconGrid::CellRect(int index) const
{
    if (index < 0)
        return {};
    return QRect(QPoint((index % m_columns) * m_cell.width(), (index / m_columns) * m_cell.height()), m_cell);
}

QRect CZorvListIconGrid::IconRect(int index) const
{
    const QRect cell = CellRect(index);
    if (cell.isNull())
        return {};
    return QRect(cell.left() + (cell.width() - m_icon.width()) / 2, cell.top() + kMargin, m_icon.width(), m_icon.height());
}

QRect CZorvListIconGrid::LabelRect(int index) const
{
    const QRect cell = CellRect(index);
    if (cell.isNull())
        return {};
    const int top = cell.top() + kMargin * 2 + m_icon.height();
    // QRect's bottom() is the last pixel row inside, hence the + 1.
    return QRect(cell.left() + kMargin, top, cell.width() - kMargin * 2, std::max(0, cell.bottom() + 1 - kMargin - top));
}

int CZorvListIconGrid::IndexAt(QPoint point, int count) const
{
    if (point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / m_cell.width();
    if (column >= m_columns)
        return -1;
    const int index = (point.y() / m_cell.height()) * m_columns + column;
    return index < count ? index : -1;
}
