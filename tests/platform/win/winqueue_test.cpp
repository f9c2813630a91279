// The message queue: retrieval order, translation, capture, cursor position, key state, paint.
#include "win/zorvinputscript.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The time the queue sees, in milliseconds. It moves only when a test adds to it, so timers fall
// due without any real waiting. It is not set back between tests, which therefore may rely on
// differences only.
DWORD g_now = 1000;
DWORD FakeClock()
{
    return g_now;
}

// One message as the window procedure received it, as opposed to what the loop retrieved.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> g_seen;

// Leaves out the messages that come with creating, showing and destroying a window, so that g_seen
// holds only what a test provokes. Everything still goes on to DefWindowProcW, which some tests
// need to validate a paint or to turn input method text into characters.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NCCREATE && message != WM_CREATE && message != WM_SIZE && message != WM_MOVE
        && message != WM_SHOWWINDOW && message != WM_SETCURSOR && message != WM_NCDESTROY && message != WM_DESTROY)
        g_seen.push_back(Seen{hwnd, message, wParam, lParam});
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Sets up two visible windows of different classes at known screen positions, with an empty record
// and nothing waiting to be painted. The window state, the clock and g_seen are global, so each
// test resets them.
class WinQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZorvResetWindowState();
        ZorvSetTickSource(FakeClock);
        g_seen.clear();
        WNDCLASSW wc{};
        // Only the first class asks for double clicks; the second is registered from the same
        // structure with the style cleared.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = L"ZorvTestView";
        ASSERT_NE(RegisterClassW(&wc), 0);
        wc.style = 0;
        wc.lpszClassName = L"ZorvTestPlain";
        ASSERT_NE(RegisterClassW(&wc), 0);
        view = CreateWindowExW(0, L"ZorvTestView", L"view", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 840, 594, nullptr,
            nullptr, nullptr, nullptr);
        other = CreateWindowExW(0, L"ZorvTestPlain", L"other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(view && other);
        // The two origins are the basis of the coordinate sums in the tests: screen position is
        // origin plus client position.
        ZorvSetWindowScreenOrigin(view, POINT{100, 50});
        ZorvSetWindowScreenOrigin(other, POINT{1000, 700});
        // New visible windows may still have an area to paint. Validating it keeps a stray
        // WM_PAINT out of the tests that count messages.
        ValidateRect(view, nullptr);
        ValidateRect(other, nullptr);
        g_seen.clear();
    }
    void TearDown() override
    {
        ZorvResetWindowState();
        ZorvSetTickSource(nullptr);
    }
    HWND view = nullptr;
    HWND other = nullptr;
};

// What a library input loop does: retrieve, translate, dispatch, until Enter.
std::vector<MSG> RunLoopUntilEnter()
{
    std::vector<MSG> got;
    for (;;) {
        MSG msg;
        GetMessageW(&msg, nullptr, 0, 0);
        got.push_back(msg);
        // Enter ends the loop before it is translated or dispatched, so it is the last entry and
        // makes no character. If a script runs out before that, the exception from GetMessageW
        // ends the loop instead.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN)
            return got;
        // Translating puts the WM_CHAR into the queue, and it is retrieved before the key's
        // release.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TEST_F(WinQueueTest, ScriptedLoopSeesWin32Order)
{
    CZorvInputScript script;
    script.ButtonDown(view, 10, 20)
        .MouseMove(view, 15, 25)
        .ButtonUp(view, 15, 25)
        .Key(view, '1')
        .KeyWith(view, {VK_CONTROL}, VK_CANCEL)
        .Key(view, VK_F4)
        .KeyDown(view, VK_RETURN);
    SetCapture(view);
    std::vector<MSG> got = RunLoopUntilEnter();

    struct Expect {
        UINT message;
        WPARAM wParam;
    };
    // Control with Cancel gives five messages: both keys go down, character 3 follows, and the
    // keys come up in reverse order. F4 makes no character. The button's release carries no
    // MK_LBUTTON, because the button is already up by then.
    const Expect expected[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_MOUSEMOVE, MK_LBUTTON}, {WM_LBUTTONUP, 0},
        {WM_KEYDOWN, '1'}, {WM_CHAR, '1'}, {WM_KEYUP, '1'},
        {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_CANCEL}, {WM_CHAR, 3}, {WM_KEYUP, VK_CANCEL}, {WM_KEYUP, VK_CONTROL},
        {WM_KEYDOWN, VK_F4}, {WM_KEYUP, VK_F4}, {WM_KEYDOWN, VK_RETURN},
    };
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].hwnd, view) << i;
        EXPECT_EQ(got[i].message, expected[i].message) << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << i;
    }
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 20);
    EXPECT_EQ(GET_X_LPARAM(got[1].lParam), 15);
    EXPECT_EQ(GET_Y_LPARAM(got[1].lParam), 25);
    // The point in the message is in screen coordinates: 100 + 10 and 50 + 20, while lParam stays
    // relative to the window.
    EXPECT_EQ(got[0].pt.x, 110);
    EXPECT_EQ(got[0].pt.y, 70);
    // The Enter was not translated (the loop consumed it), so no WM_CHAR 13 waits.
    MSG rest;
    EXPECT_FALSE(PeekMessageW(&rest, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinQueueTest, RetrievalOrderIsPostedInputPaintTimer)
{
    // The sources are filled nearly in reverse of the order expected, so the result cannot come
    // from the order of arrival. The clock passes two periods of the timer, yet a single WM_TIMER
    // comes out.
    SetTimer(view, 7, 100, nullptr);
    g_now += 200;
    InvalidateRect(view, nullptr, TRUE);
    ZorvInjectMouse(view, WM_MOUSEMOVE, 1, 1);
    PostMessageW(view, WM_USER + 100, 1, 2);
    PostQuitMessage(3);

    std::vector<UINT> order;
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        order.push_back(msg.message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 100, WM_MOUSEMOVE, WM_QUIT, WM_PAINT, WM_TIMER}));
    // msg still holds the last of the five, whose wParam is the timer's id.
    EXPECT_EQ(msg.wParam, 7u);
    // The timer is not due again until its period has passed.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    g_now += 100;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_TRUE(KillTimer(view, 7));
    g_now += 1000;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinQueueTest, GetMessageReturnsFalseForQuit)
{
    PostQuitMessage(5);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // The exit code given to PostQuitMessage travels in wParam.
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(WinQueueTest, PeekWithoutRemoveLeavesTheMessage)
{
    PostMessageW(view, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinQueueTest, FiltersByWindowAndRange)
{
    PostMessageW(view, WM_USER, 0, 0);
    PostMessageW(other, WM_USER + 1, 0, 0);
    PostMessageW(view, WM_COMMAND, 0, 0);
    MSG msg;
    // Zero for both limits means no range. The filter reaches past the older message for view and
    // leaves it in its place.
    ASSERT_TRUE(PeekMessageW(&msg, other, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // The range includes both ends, so the same value twice selects a single message.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
}

TEST_F(WinQueueTest, EmptyScriptFailsAtOnce)
{
    // The script is never passed to GetMessageW; constructing it is enough to make it the source
    // the queue turns to when empty. With no steps in it the wait ends in an exception rather than
    // a hang.
    CZorvInputScript script;
    MSG msg;
    EXPECT_THROW(GetMessageW(&msg, nullptr, 0, 0), CZorvInputExhausted);
    EXPECT_EQ(script.ExhaustedCount(), 1);
}

TEST_F(WinQueueTest, NoWaiterDoesNotBlock)
{
    MSG msg;
    // Without a script nobody could ever supply input, so the call throws here too.
    EXPECT_THROW(GetMessageW(&msg, nullptr, 0, 0), CZorvInputExhausted);
}

TEST_F(WinQueueTest, CaptureTakenByAnotherWindowIsSeen)
{
    CZorvInputScript script;
    // Steps are played only as the loop asks for input. The capture therefore changes during the
    // second GetMessageW, and after the first it still belongs to view.
    script.MouseMove(view, 5, 5).Do([&] { SetCapture(other); }).MouseMove(view, 30, 40);
    SetCapture(view);
    MSG msg;
    GetMessageW(&msg, nullptr, 0, 0);
    EXPECT_EQ(msg.hwnd, view);
    EXPECT_EQ(GetCapture(), view);
    GetMessageW(&msg, nullptr, 0, 0);
    // The loop sees that the capture has gone, and the captured move belongs to the thief.
    EXPECT_EQ(GetCapture(), other);
    EXPECT_EQ(msg.hwnd, other);
    // The move was scripted relative to view, so its screen position is 130, 90. Relative to the
    // new capture window that makes -870 and -610.
    EXPECT_EQ(GET_X_LPARAM(msg.lParam), 100 + 30 - 1000);
    EXPECT_EQ(GET_Y_LPARAM(msg.lParam), 50 + 40 - 700);
    // The loser heard about it.
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back().message, static_cast<UINT>(WM_CAPTURECHANGED));
    EXPECT_EQ(g_seen.back().hwnd, view);
    EXPECT_EQ(g_seen.back().lParam, reinterpret_cast<LPARAM>(other));
}

TEST_F(WinQueueTest, CapturedMouseCoordinatesArePackedAsSignedWords)
{
    SetCapture(view);
    ZorvInjectMouse(other, WM_MOUSEMOVE, 0, 0); // far right of and below the view
    ZorvInjectMouse(nullptr, WM_MOUSEMOVE, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, view);
    // The point 0, 0 of other lies at 1000, 700 on the screen, and view starts at 100, 50, which
    // leaves 900 and 650.
    EXPECT_EQ(GET_X_LPARAM(msg.lParam), 900);
    EXPECT_EQ(GET_Y_LPARAM(msg.lParam), 650);
    ZorvInjectMouse(view, WM_MOUSEMOVE, -5, -7);
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); // the one without a window
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GET_X_LPARAM(msg.lParam), -5);
    EXPECT_EQ(GET_Y_LPARAM(msg.lParam), -7);
    // As a 16-bit word -5 is 0xFFFB, or 65531. Code that reads a captured position with LOWORD
    // gets that large number, so the signed macros are needed.
    EXPECT_EQ(LOWORD(msg.lParam), 0xFFFB);
    EXPECT_GE(msg.lParam, 0); // packed in a DWORD, as Win32 packs it
}

TEST_F(WinQueueTest, SetCursorPosQueuesClientRelativeMoveToCaptureWindow)
{
    SetCapture(view);
    POINT p{300, 200};
    ClientToScreen(view, &p);
    // Takes screen coordinates, 400 and 250 here, and also queues a move. The capture window
    // receives that move in its own coordinates, so the original 300, 200 comes back.
    SetCursorPos(p.x, p.y);
    POINT now;
    GetCursorPos(&now);
    EXPECT_EQ(now.x, 400);
    EXPECT_EQ(now.y, 250);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, view);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(GET_X_LPARAM(msg.lParam), 300);
    EXPECT_EQ(GET_Y_LPARAM(msg.lParam), 200);
}

TEST_F(WinQueueTest, KeyStateIsThatOfTheLastRetrievedMessage)
{
    // Control is already released again before anything is retrieved. The first message must still
    // report it as held, because each message carries the state from the time it was injected.
    ZorvSetKeyHeld(VK_CONTROL, true);
    ZorvInjectMouse(view, WM_LBUTTONDOWN, 1, 1);
    ZorvSetKeyHeld(VK_CONTROL, false);
    ZorvInjectMouse(view, WM_LBUTTONUP, 1, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(MK_LBUTTON | MK_CONTROL));
    // GetKeyState sets the top bit of a short for a key that is down, so down reads as negative.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(WinQueueTest, UndispatchedPaintDoesNotSpin)
{
    InvalidateRect(view, nullptr, TRUE);
    CZorvInputScript script;
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // Not dispatched: the region stays invalid, but the loop now waits for input instead of
    // receiving the same WM_PAINT for ever.
    RECT r;
    EXPECT_TRUE(GetUpdateRect(view, &r, FALSE));
    // The unpainted region alone must not count as a new message, or this call would return the
    // same WM_PAINT again.
    EXPECT_THROW(GetMessageW(&msg, nullptr, 0, 0), CZorvInputExhausted);
    // A new invalidation brings a new WM_PAINT; dispatching it validates.
    InvalidateRect(view, nullptr, FALSE);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // The default procedure validates the window while handling the paint, which empties the
    // update region.
    DispatchMessageW(&msg);
    EXPECT_FALSE(GetUpdateRect(view, &r, FALSE));
}

TEST_F(WinQueueTest, UpdateWindowSendsPaintAtOnce)
{
    RECT bad{10, 10, 20, 20};
    InvalidateRect(view, &bad, FALSE);
    UpdateWindow(view);
    // The paint goes straight to the window procedure and past the queue, which is why it shows in
    // g_seen and a later peek finds nothing.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_PAINT));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Invalidates the whole window and paints it within the same call, which adds exactly one
    // recorded message.
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(WinQueueTest, DoubleClickNeedsTheClassStyle)
{
    ZorvInjectMouse(view, WM_LBUTTONDBLCLK, 1, 1);
    ZorvInjectMouse(other, WM_LBUTTONDBLCLK, 1, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDBLCLK));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Without CS_DBLCLKS in its class the window gets the second press as an ordinary button
    // press.
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(WinQueueTest, KeysGoToTheFocusWindow)
{
    SetFocus(other);
    // The key is injected for view, but the window with the focus receives it.
    ZorvInjectKey(view, 'A', true);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
}

// One key press: the virtual key, the keys held meanwhile, whether caps lock is on, and the
// character that should result.
struct CharCase {
    int vk;
    std::vector<int> held;
    bool caps;
    WPARAM expected; // 0: no WM_CHAR
};

TEST_F(WinQueueTest, TranslateMessageMakesCharacters)
{
    // With Control a letter gives its place in the alphabet: C is 67, less 64 makes 3, and Z gives
    // 26. Shift and caps lock cancel each other for letters. Function keys, arrows and Control
    // itself give nothing.
    const CharCase cases[] = {
        {'A', {}, false, 'a'}, {'A', {VK_SHIFT}, false, 'A'}, {'A', {}, true, 'A'}, {'A', {VK_SHIFT}, true, 'a'},
        {'C', {VK_CONTROL}, false, 3}, {'Z', {VK_CONTROL}, false, 26}, {'1', {}, false, '1'},
        {VK_OEM_COMMA, {}, false, ','}, {VK_OEM_COMMA, {VK_SHIFT}, false, '<'}, {VK_OEM_PERIOD, {}, false, '.'},
        {VK_OEM_MINUS, {}, false, '-'}, {VK_OEM_PLUS, {VK_SHIFT}, false, '+'}, {VK_ADD, {}, false, '+'},
        {VK_NUMPAD7, {}, false, '7'}, {VK_BACK, {}, false, 8}, {VK_TAB, {}, false, 9}, {VK_RETURN, {}, false, 13},
        {VK_ESCAPE, {}, false, 27}, {VK_SPACE, {}, false, ' '}, {VK_CANCEL, {VK_CONTROL}, false, 3},
        {VK_F4, {}, false, 0}, {VK_LEFT, {}, false, 0}, {VK_CONTROL, {VK_CONTROL}, false, 0},
    };
    for (const CharCase& c : cases) {
        // Wipes held keys, the caps lock state and waiting messages, so no case affects the next.
        // The fixture's windows go as well, which is why every case registers a class and creates
        // a window of its own.
        ZorvResetWindowState();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"K";
        RegisterClassW(&wc);
        HWND w = CreateWindowExW(0, L"K", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        if (c.caps) {
            // Caps lock is a toggle: a full press and release switches it on, whereas the keys in
            // held stay down.
            ZorvInjectKey(w, VK_CAPITAL, true);
            ZorvInjectKey(w, VK_CAPITAL, false);
        }
        for (int h : c.held)
            ZorvSetKeyHeld(h, true);
        ZorvInjectKey(w, c.vk, true);
        MSG msg;
        // Drops the caps lock messages queued ahead of the key under test. The loop ends with that
        // key in msg, retrieved but not yet translated.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.wParam != static_cast<WPARAM>(c.vk)) {
        }
        ASSERT_EQ(msg.wParam, static_cast<WPARAM>(c.vk));
        // True for every key press, even one that makes no character, so the return value does not
        // tell whether a WM_CHAR follows.
        EXPECT_TRUE(TranslateMessage(&msg));
        MSG ch;
        // The filter looks only for a character, so other waiting messages cannot be mistaken for
        // one.
        bool got = PeekMessageW(&ch, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
        if (c.expected) {
            ASSERT_TRUE(got) << "vk " << c.vk;
            EXPECT_EQ(ch.wParam, c.expected) << "vk " << c.vk;
        } else {
            EXPECT_FALSE(got) << "vk " << c.vk;
        }
    }
}

TEST_F(WinQueueTest, LayoutCharacterWinsOverTheKeyTable)
{
    // The fourth argument is the character the keyboard layout produced. It is used as it stands,
    // where the key code alone would have given a Latin q.
    ZorvInjectKey(view, 'Q', true, U'\u3142');
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    TranslateMessage(&msg);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(msg.wParam, 0x3142u);
}

TEST_F(WinQueueTest, ImeResultReachesTheWindow)
{
    SetFocus(view);
    ZorvInjectImeResult(view, L"\uD55C\uAE00");
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_IME_COMPOSITION));
    EXPECT_TRUE(msg.lParam & GCS_RESULTSTR);
    HIMC imc = ImmGetContext(view);
    wchar_t buffer[128] = {};
    LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, buffer, sizeof buffer);
    // The result is a length in bytes and does not count a terminator: two characters of
    // sizeof(wchar_t) each. The buffer reads as a string only because it was filled with zeros.
    EXPECT_EQ(bytes, static_cast<LONG>(2 * sizeof(wchar_t)));
    EXPECT_EQ(std::wstring(buffer), L"\uD55C\uAE00");
    // A buffer too small gets what fits, never more.
    wchar_t small[1] = {};
    EXPECT_EQ(ImmGetCompositionStringW(imc, GCS_RESULTSTR, small, sizeof small), static_cast<LONG>(sizeof(wchar_t)));
    ImmReleaseContext(view, imc);
    // Left to the default procedure, the text arrives as characters.
    DispatchMessageW(&msg);
    std::wstring typed;
    // Dispatching may queue further messages, so the loop runs until nothing is left and gathers
    // the characters in order.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
        if (msg.message == WM_CHAR)
            typed += static_cast<wchar_t>(msg.wParam);
    }
    EXPECT_EQ(typed, L"\uD55C\uAE00");
}

TEST_F(WinQueueTest, DestroyedWindowLosesCaptureMessagesAndTimers)
{
    SetCapture(view);
    PostMessageW(view, WM_USER, 0, 0);
    ZorvInjectMouse(view, WM_MOUSEMOVE, 1, 1);
    SetTimer(view, 1, 10, nullptr);
    // Destroying the window has to clear up four things at once: the capture, the posted message,
    // the injected move and the timer.
    EXPECT_TRUE(DestroyWindow(view));
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(GetCapture(), nullptr);
    // Moves well past the timer's period, so a timer that had survived would show up in the next
    // peek.
    g_now += 100;
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // The old handle stays harmless to use: sending gives 0, and posting or destroying again
    // reports failure.
    EXPECT_EQ(SendMessageW(view, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(view, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(view));
}

TEST_F(WinQueueTest, TimerProcIsCalledByDispatch)
{
    // Static, because the timer callback is a plain function pointer and a lambda that captures
    // cannot become one. It is set to zero separately so that a repeated run in the same process
    // starts afresh.
    static int calls = 0;
    calls = 0;
    // Without a window the id passed in does not count; the one returned has to be kept for
    // KillTimer.
    UINT_PTR id = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    EXPECT_NE(id, 0u);
    g_now += 60;
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    DispatchMessageW(&msg);
    EXPECT_EQ(calls, 1);
    KillTimer(nullptr, id);
}

} // namespace

namespace {

TEST_F(WinQueueTest, WaitingMouseMovesAreCombined)
{
    // The three waiting moves collapse into the last, at 3. The button press ends the run, so the
    // move to 4 stays a message of its own and the press keeps its place between them.
    ZorvInjectMouse(view, WM_MOUSEMOVE, 1, 1);
    ZorvInjectMouse(view, WM_MOUSEMOVE, 2, 2);
    ZorvInjectMouse(view, WM_MOUSEMOVE, 3, 3);
    ZorvInjectMouse(view, WM_LBUTTONDOWN, 3, 3);
    ZorvInjectMouse(view, WM_MOUSEMOVE, 4, 4);
    std::vector<std::pair<UINT, int>> got;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        got.emplace_back(msg.message, GET_X_LPARAM(msg.lParam));
    EXPECT_EQ(got, (std::vector<std::pair<UINT, int>>{{WM_MOUSEMOVE, 3}, {WM_LBUTTONDOWN, 3}, {WM_MOUSEMOVE, 4}}));
}

} // namespace
