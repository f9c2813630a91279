/*
 * Surrounds the database's command handler with a real view and output windows, so that tests can
 * send it input and read back what it wrote. SetUp joins database, prompts, view, device context
 * and windows in that order, and TearDown undoes the links. In between, the mouse helpers turn
 * world points into device points through the zoom set in SetUp and, like the key helpers, put
 * their events on the script the test passes in.
 */
#pragma once
// A headless host for the command handler: the command host view (hostviews.h), a message
// window and a history window, the shipped prompt file, and a helper that scripts input through
// the queue.
#include "../displayfixture.h"

#include "win/zorvinputscript.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbcommand/zorvprompthandler.h"

#include <string>
#include <vector>

class ZorvCommandTest : public ZorvDbDisplayTest {
protected:
    void SetUp() override
    {
        ZorvDbDisplayTest::SetUp();
        ZorvResetWindowState();
        prompts = std::make_unique<CZorvPromptHandler>(CStringW(ZORV_SOURCE_DIR "/data/ZorvDbPrompt.txt"));
        // Null when the database's handler is of another type; the assertion then leaves SetUp
        // early, but TearDown still runs.
        handler = dynamic_cast<CZorvCommandHandler*>(db->commandHandler());
        ASSERT_NE(handler, nullptr);
        handler->SetPromptHandle(prompts.get());
        handler->LoadCommandFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvDb.cmd"));
        cview = new CCommandTestView;
        cview->handler = handler;
        cview->db = db.get();
        ASSERT_TRUE(cview->Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        view = cview;
        dc = std::make_unique<CClientDC>(view);
        db->setViewDC(dc.get());
        rec()->setView(view, dc.get());
        // The world window (0,0)-(40,30) fills the view: about 10 pixels a unit, y up.
        rec()->MakeUpDisplayWindow(dc.get());
        // Both axes get one scale, 400/40 = 300/30 = 10, so world (10, 5) lands near pixel (100,
        // 250).
        rec()->ZoomWindow(dc.get(), CRect(0, 0, 4000, 3000));
        message.Create(nullptr, L"", 0, CRect(0, 0, 0, 0), view, 1);
        history.Create(nullptr, L"", 0, CRect(0, 0, 0, 0), view, 2);
        handler->SetDatabase(db.get());
        handler->SetDispWindow(view);
        handler->setMsgWindow(&history, &message);
    }
    void TearDown() override
    {
        // Detached before the two windows are destroyed, so the handler keeps no pointer to them.
        if (handler) handler->setMsgWindow(nullptr, nullptr);
        message.DestroyWindow();
        history.DestroyWindow();
        ZorvDbDisplayTest::TearDown();
        // Released after the base teardown, because the handler holds only a raw pointer to it.
        prompts.reset();
    }
    // Device point of a world point.
    CPoint Dev(double x, double y) { return rec()->GetDecivePoint(CZorvGePoint2d(x, y)); }
    HWND hwnd() const { return view->m_hWnd; }
    void Move(CZorvInputScript& s, double x, double y)
    {
        const CPoint p = Dev(x, y);
        s.MouseMove(hwnd(), p.x, p.y);
    }
    void Click(CZorvInputScript& s, double x, double y)
    {
        // Worked out at the call, with the zoom of that moment.
        const CPoint p = Dev(x, y);
        s.MouseMove(hwnd(), p.x, p.y).ButtonDown(hwnd(), p.x, p.y).ButtonUp(hwnd(), p.x, p.y);
    }
    // Types the characters of `text` as key presses.
    static void Type(CZorvInputScript& s, HWND w, const std::wstring& text)
    {
        for (wchar_t c : text) {
            // The comma's key code, kept by any character no branch below matches.
            int vk = 0xBC;
            if (c >= L'0' && c <= L'9') vk = c;
            else if (c >= L'a' && c <= L'z') vk = c - 32;
            else if (c >= L'A' && c <= L'Z') vk = c;
            else if (c == L'.') vk = 0xBE;
            else if (c == L'-') vk = 0xBD;
            s.Key(w, vk, static_cast<char32_t>(c));
        }
    }
    void Type(CZorvInputScript& s, const std::wstring& text) { Type(s, hwnd(), text); }
    void Enter(CZorvInputScript& s) { s.Key(hwnd(), VK_RETURN); }
    void Esc(CZorvInputScript& s) { s.Key(hwnd(), VK_ESCAPE); }
    std::wstring History() const { return std::wstring(handler->getStrings().GetString()); }
    // Read from the same object the handler uses, so tests need not repeat the prompt wording.
    std::wstring Prompt(int n) const { return std::wstring(prompts->getPrompt(n).GetString()); }

    std::unique_ptr<CZorvPromptHandler> prompts;
    // Borrowed from the database, so it is not deleted here.
    CZorvCommandHandler* handler = nullptr;
    CCommandTestView* cview = nullptr;
    CWnd message;
    CWnd history;
};
