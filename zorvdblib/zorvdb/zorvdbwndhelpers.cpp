/*
 * Two independent helpers: one asks the host for a folder, the other scans a square of pixels for
 * the background colour.
 */
#include "zorvdb/zorvdbwndhelpers.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/zorvdbhost.h"

#include <string>

int _FindFolderDlg(CWnd* parent, CStringW& folder, const wchar_t* title, CStringW initialFolder)
{
    if (!parent) return 0;
    std::wstring chosen;
    const std::wstring caption = title ? title : L"";
    const std::wstring initial(static_cast<const wchar_t*>(initialFolder));
    // An empty choice counts as cancelled, and folder is written only after this test.
    if (!ZorvDbHost::BrowseForFolder(parent->GetSafeHwnd(), caption, initial, chosen) || chosen.empty()) return 0;
    folder = chosen.c_str();
    return 1;
}

bool _getPixelInofo(CDC* dc, int radius, CPoint centre, CPoint& found)
{
    if (!dc || radius <= 0) return false;
    const COLORREF background = dc->GetBkColor();
    // Radius 2 about x = 10 tests columns 8 to 11. Each test is a GetPixel call, so the cost grows
    // with the square of the radius.
    for (int x = centre.x - radius; x < centre.x + radius; ++x) {
        for (int y = centre.y - radius; y < centre.y + radius; ++y) {
            if (dc->GetPixel(x, y) == background) {
                found = CPoint(x, y);
                return true;
            }
        }
    }
    return false;
}
