// The Qt host widget: painting from the backing image, Qt input into our queue, the modal wait.
#include <gtest/gtest.h>

#include "support/qttestapp.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "gdi/wingdi.h"
#include "gdi/zorvwindowdc.h"
#include "win/winuser.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"
#include "winhost/zorvqtpump.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Hosts a Win32-style window in a Qt widget and checks both directions: GDI drawing has to show up
// in the widget, and Qt events have to arrive as queued messages. Timers and posted messages are
// tested under two drivers, Qt's own loop through the pump and a loop waiting in GetMessageW. The
// fixture's window uses DemoProc, which paints the demo drawing and logs user and timer messages
// for the tests to count. Tests usually settle both queues with Pump and drop set-up messages with
// Flush before they act. The application object must exist before a widget is made, so the suite
// creates it first.
QApplication* App()
{
    return ZorvTestQtApp();
}

// Holds the numbers of both WM_USER and WM_TIMER messages, so tests count by value; g_timers holds
// the ids of the timers alone. SetUp clears both.
std::vector<UINT> g_user;
std::vector<UINT_PTR> g_timers;

void DrawDemo(HDC dc, const RECT& client)
{
    // A drawing of 42000 x 29700 logical units, y up, fitted into the client area.
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    // In the isotropic mode the window extent has to be set before the viewport extent, because
    // the latter is adjusted to keep both axes at one scale. A client area of 420 x 297 gives 100
    // units per pixel.
    SetWindowExtEx(dc, 42000, 29700, nullptr);
    SetViewportOrgEx(dc, 0, client.bottom, nullptr);
    // The negative height turns the y axis upwards, with the origin moved to the bottom edge by
    // the line before.
    SetViewportExtEx(dc, client.right, -client.bottom, nullptr);
    HPEN grid = CreatePen(PS_DOT, 0, RGB(100, 100, 100));
    // This first selection returns the pen the DC came with, which has to be put back at the end;
    // the pens returned by later selections are our own and need no keeping.
    HGDIOBJ oldPen = SelectObject(dc, grid);
    for (int x = 0; x <= 42000; x += 6000) {
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, 29700);
    }
    // Gives five lines, at 0 to 24000, since 30000 is already past the top at 29700.
    for (int y = 0; y <= 29700; y += 6000) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, 42000, y);
    }
    LOGBRUSH lb{BS_SOLID, RGB(220, 0, 0), 0};
    // Dash and gap lengths in logical units, as the pen is geometric: a dash of 2500, a gap of
    // 1000, then a dash of length 0, which the default round caps turn into a dot, and another
    // gap.
    DWORD dashes[] = {2500, 1000, 0, 1000};
    HPEN dashed = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 250, &lb, 4, dashes);
    SelectObject(dc, dashed);
    POINT zig[] = {{3000, 3000}, {12000, 24000}, {21000, 6000}, {30000, 24000}, {39000, 3000}};
    Polyline(dc, zig, 5);
    // PaintsTheBackingImage looks for exactly this colour as 0x3C78FF (60, 120, 255), so the two
    // must change together.
    HBRUSH blue = CreateSolidBrush(RGB(60, 120, 255));
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    HPEN black = CreatePen(PS_SOLID, 80, RGB(0, 0, 0));
    SelectObject(dc, black);
    Ellipse(dc, 4000, 16000, 14000, 27000);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 150, 0));
    SelectObject(dc, hatch);
    POINT tri[] = {{26000, 15000}, {40000, 15000}, {33000, 28000}};
    Polygon(dc, tri, 3);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // AngleArc first draws a line from the current position to the start of the arc. Angle 0
    // starts at 21000 + 4000 = 25000, 8000, so moving there keeps a stray line from appearing.
    MoveToEx(dc, 25000, 8000, nullptr);
    AngleArc(dc, 21000, 8000, 4000, 0, 360);
    LOGFONTW lf{};
    lf.lfHeight = 2400;
    lf.lfWeight = FW_BOLD;
    // Copies at most one character less than the field holds; the structure is zeroed, so the name
    // stays terminated.
    std::wcsncpy(lf.lfFaceName, L"맑은 고딕", LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(120, 0, 160));
    SetTextAlign(dc, TA_BOTTOM | TA_LEFT);
    TextOutW(dc, 15000, 26000, L"Zorv 한글 GDI", -1);
    LOGFONTW up = lf;
    up.lfHeight = 1600;
    // Escapement counts tenths of a degree: 900 turns the text by 90 degrees, so it runs upwards.
    up.lfEscapement = 900;
    HFONT upFont = CreateFontIndirectW(&up);
    SelectObject(dc, upFont);
    TextOutW(dc, 41000, 2000, L"90°", -1);
    // The original objects go back into the DC before the deletes, because GDI objects must not be
    // deleted while selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(font);
    DeleteObject(upFont);
    DeleteObject(hatch);
    DeleteObject(black);
    DeleteObject(blue);
    DeleteObject(dashed);
    DeleteObject(grid);
}

LRESULT DemoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        DrawDemo(dc, client);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_USER:
    case WM_TIMER:
        // Only WM_USER itself is logged here. WM_USER + 1 goes to default handling, which leaves
        // it free as an end marker for the loops in the tests.
        g_user.push_back(message);
        if (message == WM_TIMER)
            g_timers.push_back(wParam);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

class WinHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { App(); }
    void SetUp() override
    {
        ZorvResetWindowState();
        CZorvQtPump::Install();
        g_user.clear();
        g_timers.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DemoProc;
        // Win32 takes a system colour index plus one as a class brush; the added one keeps index 0
        // from looking like no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        wc.hCursor = LoadCursorW(nullptr, IDC_CROSS);
        wc.lpszClassName = L"ZorvDemoView";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, L"ZorvDemoView", L"demo", WS_VISIBLE, 0, 0, 420, 297, nullptr, nullptr, nullptr,
            nullptr);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override
    {
        ZorvResetWindowState();
    }
    // Runs a fixed number of rounds, since handling a Qt event can post messages and handling a
    // message can cause new Qt events. It does not wait for timers still to come.
    void Pump()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            CZorvQtPump::Install().Drain();
        }
    }
    // Drops what the queue holds (set-up messages) so a test sees only its own.
    void Flush()
    {
        // Messages are dispatched, not just removed: a pending WM_PAINT returns until its
        // procedure validates the window, and the loop would not end.
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
    }
    HWND hwnd = nullptr;
};

TEST_F(WinHostTest, PaintsTheBackingImage)
{
    CZorvHostWidget host(hwnd);
    host.show();
    Pump();
    QImage* surface = ZorvWindowSurface(hwnd);
    ASSERT_NE(surface, nullptr);
    QImage shown = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The comparison below goes pixel by pixel at equal coordinates, so it makes sense only when
    // both images have the same size.
    ASSERT_EQ(shown.size(), surface->size());
    int differ = 0;
    // The mask drops the top byte, which RGB32 does not use for colour.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differ += (shown.pixel(x, y) & 0xFFFFFF) != (surface->pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
    // Something was drawn: the ellipse's blue is there.
    bool blue = false;
    for (int y = 0; y < shown.height() && !blue; ++y)
        for (int x = 0; x < shown.width() && !blue; ++x)
            blue = (shown.pixel(x, y) & 0xFFFFFF) == 0x3C78FFu;
    EXPECT_TRUE(blue);
}

TEST_F(WinHostTest, QtInputBecomesMessages)
{
    CZorvHostWidget host(hwnd);
    host.show();
    Pump();
    Flush();
    // The modifier travels with the event, so the message must carry MK_CONTROL beside the button
    // flag.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), host.mapToGlobal(QPointF(10, 20)), Qt::LeftButton,
        Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&host, &press);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&host, &key);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(MK_LBUTTON | MK_CONTROL));
    EXPECT_EQ(GET_X_LPARAM(msg.lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(msg.lParam), 20);
    // With Ctrl held, translating the A key would give control character 1 rather than 'a'.
    ZorvSetKeyHeld(VK_CONTROL, false);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
    // Turns the key-down into a WM_CHAR in the queue, which the next call picks out by its message
    // range.
    TranslateMessage(&msg);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('a'));
}

TEST_F(WinHostTest, InputMethodCommitArrivesAsComposition)
{
    CZorvHostWidget host(hwnd);
    host.show();
    Pump();
    Flush();
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("한글"));
    QCoreApplication::sendEvent(&host, &ime);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_IME_COMPOSITION));
    wchar_t buffer[16] = {};
    HIMC imc = ImmGetContext(hwnd);
    // The size passed and the length returned are in bytes, so two syllables count as 2 *
    // sizeof(wchar_t). No terminator is written; the zeroed buffer supplies it.
    EXPECT_EQ(ImmGetCompositionStringW(imc, GCS_RESULTSTR, buffer, sizeof buffer), static_cast<LONG>(2 * sizeof(wchar_t)));
    EXPECT_EQ(std::wstring(buffer), L"한글");
    ImmReleaseContext(hwnd, imc);
}

TEST_F(WinHostTest, ModalGetMessageWaitsOnQtEvents)
{
    CZorvHostWidget host(hwnd);
    host.show();
    Pump();
    Flush();
    // The key arrives through a Qt timer, so GetMessageW can return it only if it processes Qt
    // events while it waits; otherwise this test would hang.
    QTimer::singleShot(20, [&] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&host, &esc);
    });
    MSG msg;
    GetMessageW(&msg, nullptr, 0, 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST_F(WinHostTest, PostedMessagesAreDispatchedFromQtsLoop)
{
    CZorvHostWidget host(hwnd);
    Pump();
    PostMessageW(hwnd, WM_USER, 0, 0);
    Pump();
    // Exactly one: the message was handed on by the pump, and not twice.
    EXPECT_EQ(g_user.size(), 1u);
}

// A timer comes while only Qt's loop runs and nothing else happens: no input, no posted message
// (a label tip that its timer hides once the pointer has gone to a window not ours).
TEST_F(WinHostTest, TimersAreDispatchedFromQtsLoopWhileNothingElseHappens)
{
    Pump();
    Flush();
    g_user.clear();
    // About ten ticks fit into the 300 ms; asking for three leaves slack for a busy machine. No
    // host widget is created here, so none can stir the loop.
    SetTimer(hwnd, 7, 30, nullptr);
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    KillTimer(hwnd, 7);
    // Every 30 ms for 300 ms: a few at least, each from Qt's loop alone.
    EXPECT_GE(std::count(g_user.begin(), g_user.end(), static_cast<UINT>(WM_TIMER)), 3);
}

// A short timer set while the pump already waits for a later one (a tip's 30 ms timer while a
// 2 s one waits) comes on its own time, not when the later one is due: with only Qt's loop
// running, and with a loop of ours waiting in GetMessageW.
TEST_F(WinHostTest, AShortTimerSetWhileALongOneWaitsComesOnTime)
{
    // Counts by id, because in g_user the ticks of both timers look the same.
    const auto shortOnes = [] { return std::count(g_timers.begin(), g_timers.end(), UINT_PTR{2}); };
    {
        SCOPED_TRACE("Qt's loop");
        SetTimer(hwnd, 1, 2000, nullptr);
        Pump();
        Flush();
        g_timers.clear();
        QEventLoop loop;
        // The pump has settled into waiting for the 2 s timer when the short one is set.
        QTimer::singleShot(20, &loop, [&] { SetTimer(hwnd, 2, 30, nullptr); });
        QTimer::singleShot(320, &loop, &QEventLoop::quit);
        loop.exec();
        KillTimer(hwnd, 2);
        EXPECT_GE(shortOnes(), 3);
        // The loop ran for 320 ms, so the 2000 ms timer cannot be due yet.
        EXPECT_EQ(std::count(g_timers.begin(), g_timers.end(), UINT_PTR{1}), 0);
    }
    {
        SCOPED_TRACE("a loop of ours");
        // Setting the same id again restarts its 2 s, so the time spent in the first block does
        // not count.
        SetTimer(hwnd, 1, 2000, nullptr);
        Flush();
        g_timers.clear();
        QTimer::singleShot(20, [&] { SetTimer(hwnd, 2, 30, nullptr); });
        // Ends the loop below: the marker is recognised before it would be dispatched.
        QTimer::singleShot(320, [&] { PostMessageW(hwnd, WM_USER + 1, 0, 0); });
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_USER + 1)
            DispatchMessageW(&msg);
        KillTimer(hwnd, 2);
        EXPECT_GE(shortOnes(), 3);
        EXPECT_EQ(std::count(g_timers.begin(), g_timers.end(), UINT_PTR{1}), 0);
    }
    KillTimer(hwnd, 1);
}

// A drain the pump scheduled before a loop of ours began to wait (a modal dialog opened from a
// message the pump handed on) leaves what arrives meanwhile to that loop, which pre-translates
// it itself: the key typed in the dialog reaches the dialog's loop.
TEST_F(WinHostTest, ALoopOfOursWaitingGetsItsInputBeforeADrainScheduledEarlier)
{
    CZorvHostWidget host(hwnd);
    Pump();
    Flush();
    // First the key comes (from Qt's queue), then the drain scheduled when a message was posted.
    QMetaObject::invokeMethod(
        &host,
        [&] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&host, &esc);
        },
        Qt::QueuedConnection);
    PostMessageW(hwnd, WM_USER, 0, 0);
    MSG msg;
    // Takes only the posted message out by its range, so the drain scheduled for it is still to
    // come when the wait below begins.
    ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_USER, WM_USER, PM_REMOVE));
    // If the drain took the key, GetMessageW would otherwise wait for good; this marker makes the
    // test fail instead.
    QTimer::singleShot(300, [&] { PostMessageW(hwnd, WM_USER + 1, 0, 0); });
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
    // Runs on to the marker, so that neither it nor the single-shot timer that posts it is left
    // over when the test ends.
    while (msg.message != WM_USER + 1 && GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
}

TEST_F(WinHostTest, ResizeAndCaptureFollowTheWidget)
{
    CZorvHostWidget host(hwnd);
    host.show();
    Pump();
    host.resize(500, 300);
    Pump();
    RECT rc;
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc.right, 500);
    EXPECT_EQ(rc.bottom, 300);
    SetCapture(hwnd);
    // The Win32 capture is mirrored in Qt's mouse grabber, so both must be gained and released
    // together.
    EXPECT_EQ(QWidget::mouseGrabber(), &host);
    ReleaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
    EXPECT_EQ(host.cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(WinHostTest, DemoWindowScreenshot)
{
    // Shows the demo window with a rubber band drawn in XOR through a window DC, outside any
    // paint cycle. With ZORV_WINHOST_SCREENSHOT set, the screen is saved there as PNG.
    CZorvHostWidget host(hwnd);
    host.setWindowTitle(QStringLiteral("Zorv host widget"));
    host.move(20, 20);
    host.show();
    Pump();
    HDC dc = GetDC(hwnd);
    SetROP2(dc, R2_XORPEN);
    // Works out to RGB(255, 255, 0). Drawn in XOR over white it shows as blue, and drawing it
    // again would restore the pixels.
    HPEN rubber = CreatePen(PS_DOT, 1, RGB(0, 0, 0) ^ RGB(255, 255, 0));
    SelectObject(dc, rubber);
    // Without a null brush, Rectangle would also combine its interior with what lies below, not
    // just the outline.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 150, 40, 380, 150);
    RECT focus{20, 200, 140, 280};
    DrawFocusRect(dc, &focus);
    // Takes the dotted pen out of the DC so that it can be deleted below.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    ReleaseDC(hwnd, dc);
    DeleteObject(rubber);
    Pump();
    QImage shown = host.grab().toImage();
    EXPECT_FALSE(shown.isNull());
    if (const char* path = std::getenv("ZORV_WINHOST_SCREENSHOT")) {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        QImage screenshot = screen->grabWindow(0).toImage();
        // A platform may not allow grabbing the screen and then gives a null image; the widget's
        // own picture is saved in that case.
        if (screenshot.isNull())
            screenshot = shown;
        EXPECT_TRUE(screenshot.save(QString::fromLocal8Bit(path)));
    }
}

} // namespace

namespace {

// One row of the table: a Qt key with its modifiers, and the virtual key expected for it, where 0
// means there is none.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int vk;
};

TEST(WinHostKeys, QtKeysMapToVirtualKeys)
{
    // The modifier matters in pairs of rows: the 1 key gives '1', but VK_NUMPAD1 from the keypad,
    // and Pause becomes VK_CANCEL with Ctrl. Qt names the shifted character while a virtual key
    // names the key itself, so Less with Shift maps to the comma key.
    const KeyCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'}, {Qt::Key_Z, Qt::ShiftModifier, 'Z'}, {Qt::Key_1, Qt::NoModifier, '1'},
        {Qt::Key_1, Qt::KeypadModifier, VK_NUMPAD1}, {Qt::Key_F4, Qt::NoModifier, VK_F4},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN}, {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE}, {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
        {Qt::Key_Backspace, Qt::NoModifier, VK_BACK}, {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_Down, Qt::NoModifier, VK_DOWN}, {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
        {Qt::Key_Pause, Qt::ControlModifier, VK_CANCEL}, {Qt::Key_Pause, Qt::NoModifier, VK_PAUSE},
        {Qt::Key_Comma, Qt::NoModifier, VK_OEM_COMMA}, {Qt::Key_Less, Qt::ShiftModifier, VK_OEM_COMMA},
        {Qt::Key_Period, Qt::NoModifier, VK_OEM_PERIOD}, {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS},
        {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT}, {Qt::Key_Plus, Qt::ShiftModifier, VK_OEM_PLUS},
        {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD}, {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(CZorvHostWidget::VirtualKeyFor(c.qtKey, c.modifiers), c.vk) << c.qtKey;
}

TEST_F(WinHostTest, ModalGetMessageWakesForATimer)
{
    Flush();
    SetTimer(hwnd, 9, 20, nullptr);
    MSG msg;
    // Other messages are dispatched on the way, since a pending paint would otherwise keep
    // returning. The timer message is kept for the check of its id and never reaches DemoProc.
    do {
        GetMessageW(&msg, nullptr, 0, 0);
        if (msg.message != WM_TIMER)
            DispatchMessageW(&msg);
    } while (msg.message != WM_TIMER);
    EXPECT_EQ(msg.wParam, 9u);
    KillTimer(hwnd, 9);
}

} // namespace
