#pragma once
// CToolTipCtrl: the framework's tooltip control. Tools are windows (TTF_IDISHWND) or rectangles
// of windows, each with a text. Mouse messages given to RelayEvent (or sent with TTM_RELAYEVENT
// to the control's window) show the text of the tool under the pointer with Qt's tooltip, hidden
// again after the automatic-hide delay, on a button press, or when the pointer leaves the tool.
// The control's window (class TOOLTIPS_CLASS) answers the TTM_ messages, so a window that only
// knows the control's handle can drive it too.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "mfcwnd/wnd.h"
#include "win/commctrl.h"

#include <string>

class CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl() = default;

    using CWnd::Create;
    virtual BOOL Create(CWnd* parent, DWORD style = 0);

    // A tool: the whole window `wnd` (id 0), or the rectangle `rect` of it under `id`.
    BOOL AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    BOOL AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id = 0);
    CStringA GetText(CWnd* wnd, UINT_PTR id = 0) const;
    int GetToolCount() const;

    void Activate(BOOL activate);
    // TTDT_AUTOPOP, TTDT_INITIAL, TTDT_RESHOW or TTDT_AUTOMATIC (sets all three), in ms.
    void SetDelayTime(DWORD duration, int time);
    void SetDelayTime(UINT delay) { SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(delay)); }
    int GetDelayTime(DWORD duration) const;

    void RelayEvent(LPMSG msg);
    void Pop();
    // The tool whose tip is showing: TRUE with its window, id and text (UTF-8) filled.
    BOOL GetCurrentTool(HWND* wnd, UINT_PTR* id, CStringA* text) const;
    // The text the tip of a tool shows (the tool's own text here); an empty text shows no tip.
    virtual std::wstring TextToShow(const std::wstring& toolText) const { return toolText; }
};
