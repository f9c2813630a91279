/*
 * Draws the sample of a line weight with GDI and reads the text of a list cell; the two functions
 * share no state.
 */
#include "zorvdb/dbdialog/zorvdbweightsample.h"

#include "gdi/wingdi.h"
#include "mfcui/clistctrl.h"
#include "zorvdb/dbobject/zorvdblayertable.h"

#include <vector>

void ZorvDbDrawWeightSample(HDC dc, const CRect& rect, int weight)
{
    const CRect bar = _getBoundary(rect, weight);
    if (bar != rect) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FillRect(dc, &bar, black);
        return;
    }
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    const int middle = (rect.top + rect.bottom) / 2;
    MoveToEx(dc, rect.left, middle, nullptr);
    LineTo(dc, rect.right, middle);
    SelectObject(dc, old);
}

CStringW ZorvDbListText(const CListCtrl& list, int row, int column)
{
    std::vector<wchar_t> buffer(1024, L'\0');
    for (;;) {
        const int n = list.GetItemText(row, column, buffer.data(), static_cast<int>(buffer.size()));
        // A text that fills the buffer may have been cut, so the buffer grows fourfold and the
        // cell is read again. Sizes run 1024, 4096 and so on; 4194304 is the last.
        if (n < static_cast<int>(buffer.size()) - 1 || buffer.size() > (1u << 20)) break;
        buffer.assign(buffer.size() * 4, L'\0');
    }
    return CStringW(buffer.data());
}
