#pragma once
// What the property dialog tests share: the offscreen Qt application, a host view that records the
// messages it receives, a database with its default tables, and a way to run a modal dialog with
// a script of actions.
#include "support/qttestapp.h"

#include "mfcui/cdialog.h"
#include "mfcui/cview.h"
#include "mfcwnd/dc.h"
#include "win/zorvinputscript.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

struct ZorvRecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::wstring text; // WPARAM 3 of message 81: the text, copied during the call
};

class CZorvRecordingView : public CView {
public:
    void OnDraw(CDC*) override {}
    std::vector<ZorvRecordedMessage> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 81 || (message == WM_PAINT && wParam == 0 && lParam == 0 && m_recordPaint)) {
            ZorvRecordedMessage m{message, wParam, lParam, {}};
            if (message == 81 && wParam == 3 && lParam) m.text = reinterpret_cast<const wchar_t*>(lParam);
            messages.push_back(m);
            if (message == 81) return 0;
        }
        return CView::WindowProc(message, wParam, lParam);
    }

public:
    bool m_recordPaint = false;
};

class ZorvPropertyDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `dlg.DoModal()` with `actions` done inside its modal loop (the last action should end
    // the dialog); returns what DoModal returned.
    INT_PTR RunModal(CDialog& dlg, std::function<void()> actions);
    // Presses a dialog's button as the user would (BM_CLICK on the control).
    static void Click(CDialog& dlg, UINT id);
    static void SetText(CDialog& dlg, UINT id, const wchar_t* text);
    static CStringW Text(CDialog& dlg, UINT id);
    // The drawing's view drawn on black, as a host may draw it (the thumbnail of an empty
    // drawing is then that black ground).
    void DrawViewOnBlack();

public:
    // The messages the library showed the user since SetUp.
    static std::vector<std::wstring>& Messages();

protected:

    CZorvRecordingView* view = nullptr;
    std::unique_ptr<CClientDC> viewDC;
    std::unique_ptr<CZorvDbDatabase> db;
    CZorvDbDatabase* oldCurrent = nullptr;
    ZorvDbActiveViewSource oldSource = nullptr;
    ZorvDbMessageSink oldSink = nullptr;
};
