// Windows and classes: creation messages, window data, subclassing, geometry, cursors, scroll bars.
#include "win/zorvinput.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks window creation, per-window data, procedure replacement, focus, capture, cursors, scroll
// ranges and geometry through the Win32-style calls. Before each test the fixture resets the
// window state and registers one class, whose procedure logs every message here before handling
// it. Tests that compare a message sequence either clear the log just before the calls they
// measure or look only at its tail. The log is shared by all windows of the class, so it shows the
// order across windows but not which window got a message.
std::vector<UINT> g_messages;
WNDPROC g_previous = nullptr;

LRESULT BaseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_messages.push_back(message);
    // The reply carries wParam, so a test can tell which procedures answered: wParam 1 gives 1001,
    // which default handling would not.
    if (message == WM_USER)
        return 1000 + static_cast<LRESULT>(wParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Both paths call through g_previous, so it must hold the replaced procedure before a message is
// sent to the window. Only the WM_USER reply is doubled; everything else passes unchanged.
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return 2 * CallWindowProcW(g_previous, hwnd, message, wParam, lParam);
    return CallWindowProcW(g_previous, hwnd, message, wParam, lParam);
}

LRESULT RefuseCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // In Win32, -1 from WM_CREATE makes the creation fail, and CreateWindowExW then returns null.
    if (message == WM_CREATE)
        return -1;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class WinWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test registers the same class name, and a name already taken is refused with 0, so
        // the state left by an earlier test has to go first.
        ZorvResetWindowState();
        g_messages.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = BaseProc;
        // Room for two 8-byte values, at offsets 0 and 8; ExtraBytesAreBoundsChecked depends on
        // this size.
        wc.cbWndExtra = 16;
        wc.hCursor = LoadCursorW(nullptr, IDC_CROSS);
        wc.lpszClassName = L"TreeList";
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    void TearDown() override { ZorvResetWindowState(); }
};

TEST_F(WinWindowsTest, CreationSendsTheWin32Sequence)
{
    // The class is found although the case of its name differs. The parent is created while the
    // arguments are evaluated, so its messages are logged before the child's.
    HWND h = CreateWindowExW(0, L"treelist", L"Title", WS_CHILD | WS_VISIBLE, 5, 6, 300, 200,
        CreateWindowExW(0, L"TreeList", L"", WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr),
        reinterpret_cast<HMENU>(42), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    // Only the last five entries belong to the child; the parent's creation messages stand before
    // them.
    std::vector<UINT> tail(g_messages.end() - 5, g_messages.end());
    EXPECT_EQ(tail, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    wchar_t text[16];
    EXPECT_EQ(GetWindowTextW(h, text, 16), 5);
    EXPECT_EQ(std::wstring(text), L"Title");
    EXPECT_EQ(GetWindowTextW(h, text, 3), 2); // truncated with its terminator
    EXPECT_EQ(std::wstring(text), L"Ti");
    RECT rc;
    ASSERT_TRUE(GetClientRect(h, &rc));
    EXPECT_EQ(rc.right, 300);
    EXPECT_EQ(rc.bottom, 200);
    // For a child window the menu argument is its control id, hence 42 here and in the lookup from
    // the parent.
    EXPECT_EQ(GetDlgCtrlID(h), 42);
    EXPECT_EQ(GetDlgItem(GetParent(h), 42), h);
    EXPECT_TRUE(IsChild(GetParent(h), h));
}

TEST_F(WinWindowsTest, CreateRefusedByTheProcedureFails)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = RefuseCreate;
    wc.lpszClassName = L"Refuse";
    RegisterClassW(&wc);
    EXPECT_EQ(CreateWindowExW(0, L"Refuse", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowExW(0, L"Unknown", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // Differs from the fixture's class name only in case, so it counts as a duplicate and is
    // refused.
    WNDCLASSW again{};
    again.lpfnWndProc = BaseProc;
    again.lpszClassName = L"TREELIST";
    EXPECT_EQ(RegisterClassW(&again), 0);
}

TEST_F(WinWindowsTest, ExtraBytesAreBoundsChecked)
{
    HWND h = CreateWindowExW(0, L"TreeList", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The call returns the value it replaces, so 0 also shows that the extra bytes start out
    // zeroed.
    EXPECT_EQ(SetWindowLongPtrW(h, 0, 77), 0);
    EXPECT_EQ(SetWindowLongPtrW(h, 8, 88), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, 0), 77);
    EXPECT_EQ(GetWindowLongPtrW(h, 8), 88);
    // A stored value may be 0 as well, so only the last error tells a failed read apart; it is
    // cleared to make sure the error comes from the next call.
    SetLastError(0);
    // Eight bytes from offset 9 would end at 17, past the 16 reserved; offset 8 ends exactly at 16
    // and is the last valid one.
    EXPECT_EQ(GetWindowLongPtrW(h, 9), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(SetWindowLongPtrW(h, 16, 1), 0);
    // The negative index names a slot of its own, outside the extra bytes and their bounds check.
    EXPECT_EQ(SetWindowLongPtrW(h, GWLP_USERDATA, 5), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 5);
    EXPECT_EQ(GetWindowLongPtrW(nullptr, 0), 0);
}

TEST_F(WinWindowsTest, ReplacedProcedureChainsToThePreviousOne)
{
    HWND h = CreateWindowExW(0, L"TreeList", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(g_previous, BaseProc);
    // BaseProc answers 1000 + 1 and SubclassProc doubles it, so 2002 proves that both ran.
    EXPECT_EQ(SendMessageW(h, WM_USER, 1, 0), 2002);
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
    EXPECT_EQ(SendMessageW(h, WM_USER, 1, 0), 1001);
}

TEST_F(WinWindowsTest, FocusAndCaptureNotifyTheLosers)
{
    HWND a = CreateWindowExW(0, L"TreeList", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExW(0, L"TreeList", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_messages.clear();
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    // The first SetFocus has no loser and sends one message; the second tells a that it lost the
    // focus before b gets it.
    EXPECT_EQ(g_messages, (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS, WM_SETFOCUS}));
    g_messages.clear();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Taking the capture while nobody holds it sends nothing. One message goes to a when b takes
    // over, the other to b on release.
    EXPECT_EQ(g_messages, (std::vector<UINT>{WM_CAPTURECHANGED, WM_CAPTURECHANGED}));
}

TEST_F(WinWindowsTest, SetCursorReturnsThePreviousCursor)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR all = LoadCursorW(nullptr, IDC_SIZEALL);
    HCURSOR nesw = LoadCursorW(nullptr, IDC_SIZENESW);
    EXPECT_EQ(ZorvCursorId(all), 32646);
    EXPECT_EQ(ZorvCursorId(nesw), 32643);
    // Loading the same system cursor again gives the same handle, so cursors can be compared by
    // handle.
    EXPECT_EQ(LoadCursorW(nullptr, IDC_SIZEALL), all);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    HCURSOR custom = ZorvCreateCursor(9001);
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_EQ(SetCursor(custom), arrow);
    EXPECT_EQ(SetCursor(all), custom);
    EXPECT_EQ(GetCursor(), all);
}

TEST_F(WinWindowsTest, ClassCursorIsSetOnMouseOverTheClientArea)
{
    HWND h = CreateWindowExW(0, L"TreeList", L"", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // With no cursor set, the cross found at the end can only come from handling the mouse move.
    SetCursor(nullptr);
    ZorvInjectMouse(h, WM_MOUSEMOVE, 3, 3);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(ZorvCursorId(GetCursor()), 32515);
}

TEST_F(WinWindowsTest, ScrollInfoIsClampedLikeWin32)
{
    HWND h = CreateWindowExW(0, L"TreeList", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 95, 0};
    // The highest position is max - page + 1 = 99 - 20 + 1 = 80, so the requested 95 is cut to 80.
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, &si, TRUE), 80);
    si.fMask = SIF_PAGE;
    // The page is limited to the length of the range, 99 - 0 + 1 = 100. That leaves 99 - 100 + 1 =
    // 0 as the highest position, so the old position 80 falls to 0.
    si.nPage = 500;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SCROLLINFO out{sizeof out, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &out));
    EXPECT_EQ(out.nPage, 100u);
    EXPECT_EQ(out.nPos, 0);
    EXPECT_EQ(SetScrollPos(h, SB_HORZ, 5, TRUE), 0);
    EXPECT_EQ(GetScrollPos(h, SB_HORZ), 0); // empty range
}

TEST_F(WinWindowsTest, MoveWindowResizesAndInvalidates)
{
    HWND h = CreateWindowExW(0, L"TreeList", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Empties the update region left from creation, so what is found later comes from MoveWindow.
    ValidateRect(h, nullptr);
    g_messages.clear();
    EXPECT_TRUE(MoveWindow(h, 1, 2, 30, 40, TRUE));
    EXPECT_EQ(g_messages, (std::vector<UINT>{WM_SIZE, WM_MOVE}));
    RECT r;
    EXPECT_TRUE(GetUpdateRect(h, &r, FALSE));
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    // SWP_NOSIZE makes the zero width and height ignored: the window moves to 0, 0 and its right
    // edge stays at 0 + 30.
    EXPECT_TRUE(SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 30);
}

TEST_F(WinWindowsTest, WindowFromPointFindsTheDeepestChild)
{
    HWND top = CreateWindowExW(0, L"TreeList", L"", WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"TreeList", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr, nullptr, nullptr);
    // The child covers 110 to 160 on the screen (100 + 10, 50 wide), so 115 hits it, while 180
    // lies only in the top window.
    EXPECT_EQ(WindowFromPoint(POINT{115, 115}), child);
    EXPECT_EQ(WindowFromPoint(POINT{180, 180}), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 110);
}

// A pop-up owned by a window (a label tip) stands where it is put on the screen, wherever its
// owner is; a child follows its parent.
TEST_F(WinWindowsTest, AnOwnedPopupIsPlacedOnTheScreenNotInItsOwner)
{
    HWND owner = CreateWindowExW(0, L"TreeList", L"", WS_VISIBLE, 300, 200, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"TreeList", L"", WS_CHILD | WS_VISIBLE, 10, 20, 50, 50, owner, nullptr, nullptr, nullptr);
    HWND popup = CreateWindowExW(0, L"TreeList", L"", WS_POPUP, 0, 0, 1, 1, child, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner && child && popup);
    // Were the position taken relative to the window passed at creation, whose left edge is at
    // 310, the left edge would come out as 640 instead of 330.
    EXPECT_TRUE(SetWindowPos(popup, nullptr, 330, 240, 80, 16, SWP_NOACTIVATE | SWP_NOZORDER));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(popup, &r));
    EXPECT_EQ(r.left, 330);
    EXPECT_EQ(r.top, 240);
    EXPECT_EQ(r.right, 410);
    EXPECT_EQ(r.bottom, 256);
    POINT p{0, 0};
    ClientToScreen(popup, &p);
    EXPECT_EQ(p.x, 330);
    EXPECT_EQ(p.y, 240);
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(r.top, 220);
}

} // namespace
