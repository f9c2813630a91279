#pragma once
// The host views of the headless tests, without the test framework (the drawing-model fuzz
// target uses them too): a bare view, and a command host view that keeps the host's side of the
// command handler's contract (it echoes typed characters into the message window, hands mouse
// moves in a loop to the coordinate read-out, records the commands it receives and hands Enter,
// Esc and Space to the command line unless a loop runs).
#include "mfcui/cview.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/zorvdbdatabase.h"

#include <vector>

class CTestDrawView : public CView {
public:
    void OnDraw(CDC*) override {}
};

class CCommandTestView : public CTestDrawView {
public:
    CZorvCommandHandler* handler = nullptr;
    CZorvDbDatabase* db = nullptr;
    std::vector<unsigned long> commands;
    int moves = 0;
    int keysIgnored = 0;
    int keysHandled = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CHAR:
            if (handler) {
                CStringW text = handler->MessageText();
                if (wParam == 8) {
                    if (!text.IsEmpty()) text = text.Left(text.GetLength() - 1);
                } else if (wParam >= 32) {
                    text += static_cast<wchar_t>(wParam);
                }
                handler->SetMessageText(text);
            }
            return 0;
        case ZORV_WM_TRACK_MOUSE:
            ++moves;
            if (db) db->SetCoordinate(this, nullptr, wParam, lParam);
            return 0;
        case WM_COMMAND: commands.push_back(static_cast<unsigned long>(LOWORD(wParam))); return 0;
        case WM_KEYDOWN:
            // Keys reach the command line only while no loop runs.
            if (handler && handler->IsInputActive())
                ++keysIgnored;
            else if (handler) {
                ++keysHandled;
                handler->onKeyDown(static_cast<UINT>(wParam), 0, 0);
            }
            return 0;
        default: return CTestDrawView::WindowProc(message, wParam, lParam);
        }
    }
};
