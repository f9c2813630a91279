/*
 * Checks two window helpers: the search for a pixel around a point, run on a small memory bitmap,
 * and the folder question, run with replaceable callbacks instead of a dialog. The second test
 * swaps the host's callback as it goes and puts the previous one back at its end.
 */
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbwndhelpers.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "mfcwnd/wnd.h"

#include <gtest/gtest.h>

namespace {

// A black 8x8 memory bitmap whose background colour is white.
struct PixelCanvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    PixelCanvas()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 8, 8);
        old = dc.SelectObject(&bitmap);
        dc.SetBkColor(RGB(255, 255, 255));
    }
    // A bitmap still selected into a device context must not be deleted, so the old one goes back
    // in before the members are destroyed.
    ~PixelCanvas() { dc.SelectObject(old); }
};

} // namespace

TEST(ZorvDbWndHelpers, PixelSearchLooksAtTheHalfOpenSquareColumnByColumn)
{
    struct Case {
        const char* what;
        std::vector<CPoint> white;
        bool found;
        CPoint at;
    };
    // With centre (4, 4) and radius 2 the search covers columns and rows 2 to 5. It goes down one
    // column before the next, so (3, 5) is found before (5, 2).
    const Case cases[] = {
        {"none", {}, false, {}},
        {"centre + radius is outside", {CPoint(6, 6), CPoint(6, 3)}, false, {}},
        {"centre - radius is inside", {CPoint(2, 2)}, true, CPoint(2, 2)},
        {"leftmost column wins over the top row", {CPoint(5, 2), CPoint(3, 5)}, true, CPoint(3, 5)},
        {"within a column the top wins", {CPoint(4, 5), CPoint(4, 3)}, true, CPoint(4, 3)},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas;
        for (const CPoint& p : c.white) canvas.dc.SetPixel(p.x, p.y, RGB(255, 255, 255));
        CPoint found(-1, -1);
        EXPECT_EQ(_getPixelInofo(&canvas.dc, 2, CPoint(4, 4), found), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(found, c.at) << c.what;
        }
    }
    CPoint unused;
    EXPECT_FALSE(_getPixelInofo(nullptr, 2, CPoint(4, 4), unused));
}

namespace {
std::wstring g_lastInitial;
bool ChooseTmp(void*, const std::wstring&, const std::wstring& initial, std::wstring& chosen)
{
    g_lastInitial = initial;
    chosen = L"/tmp/chosen";
    return true;
}
bool Cancel(void*, const std::wstring&, const std::wstring&, std::wstring&) { return false; }
} // namespace

TEST(ZorvDbWndHelpers, FolderBrowserAnswersOneWithTheFolderOrZeroUnchanged)
{
    CWnd parent;
    CStringW folder(L"/keep");
    auto previous = ZorvDbHost::SetFolderBrowser(&Cancel);
    EXPECT_EQ(_FindFolderDlg(&parent, folder, L"Folder", CStringW()), 0);
    EXPECT_EQ(folder, CStringW(L"/keep"));
    EXPECT_EQ(_FindFolderDlg(nullptr, folder, L"Folder", CStringW()), 0);

    ZorvDbHost::SetFolderBrowser(&ChooseTmp);
    // The callback installed now would accept, so this 0 comes from the null parent; with Cancel
    // above it could have come from either.
    EXPECT_EQ(_FindFolderDlg(nullptr, folder, L"Folder", CStringW()), 0) << "a null parent answers 0";
    EXPECT_EQ(_FindFolderDlg(&parent, folder, L"Folder", CStringW(L"/start")), 1);
    EXPECT_EQ(folder, CStringW(L"/tmp/chosen"));
    EXPECT_EQ(g_lastInitial, L"/start");
    ZorvDbHost::SetFolderBrowser(previous);
}
