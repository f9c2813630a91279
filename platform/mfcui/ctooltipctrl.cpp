/*
 * Implements the tooltip control as a window class whose messages are answered by CToolTipImpl,
 * with CToolTipCtrl as a thin wrapper that mostly packs its arguments into TTM_ messages. Tools
 * live in a list inside the implementation, keyed by window and id. Mouse messages relayed to the
 * control are matched against that list, and the text of the tool found is shown through QToolTip.
 * One index remembers the current tool, so each path that changes the list or the shown text has
 * to keep it in step. Create must come before adding tools.
 */
#include "mfcui/ctooltipctrl.h"

#include <QToolTip>

#include <map>
#include <string>
#include <vector>

#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvcontrolwnd.h"

namespace {

struct Tool {
    HWND hwnd = nullptr;
    // Holds the window handle itself when flags has TTF_IDISHWND, otherwise the caller's number
    // for the rectangle.
    UINT_PTR id = 0;
    UINT flags = 0;
    // In client coordinates of hwnd; not consulted for a TTF_IDISHWND tool.
    RECT rect{0, 0, 0, 0};
    std::wstring text;
};

class CToolTipImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    // There is no widget to make, because the visible tip belongs to QToolTip.
    QWidget* CreateWidget(const CREATESTRUCTW&) override { return nullptr; }

    // The pointer goes into m_tools, so it holds only until a tool is added or removed.
    Tool* Find(HWND hwnd, UINT_PTR id)
    {
        for (Tool& t : m_tools)
            if (t.hwnd == hwnd && t.id == id)
                return &t;
        return nullptr;
    }

    // The tool under a point of a window (client coordinates).
    int ToolAt(HWND hwnd, POINT pt) const
    {
        // The first match in order of adding wins: a whole-window tool added before a rectangle of
        // the same window covers that rectangle.
        for (std::size_t i = 0; i < m_tools.size(); ++i) {
            const Tool& t = m_tools[i];
            if (t.flags & TTF_IDISHWND) {
                // Here the id is the window, so the point does not matter.
                if (reinterpret_cast<HWND>(t.id) == hwnd)
                    return static_cast<int>(i);
            } else if (t.hwnd == hwnd && pt.x >= t.rect.left && pt.x < t.rect.right && pt.y >= t.rect.top &&
                       pt.y < t.rect.bottom) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // QToolTip is shared by the whole program, so its text is hidden only if this control has a
    // current tool.
    void Hide()
    {
        if (m_current >= 0)
            QToolTip::hideText();
        m_current = -1;
    }

    void Relay(const MSG& msg)
    {
        // The range runs over the down, up and double-click messages of the left, right and middle
        // buttons. WM_MOUSEMOVE lies just below it and goes on to the code after this.
        if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) {
            Hide();
            return;
        }
        if (msg.message != WM_MOUSEMOVE)
            return;
        POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        // An inactive control finds no tool, which takes the same path as a pointer outside every
        // tool.
        const int tool = m_active ? ToolAt(msg.hwnd, pt) : -1;
        if (tool < 0) {
            Hide();
            return;
        }
        // Moves within one tool do not show the tip again, so its hide delay is not restarted by
        // each small movement.
        if (tool == m_current)
            return;
        m_current = tool;
        POINT screen = pt;
        ClientToScreen(msg.hwnd, &screen);
        std::wstring shown = m_tools[static_cast<std::size_t>(tool)].text;
        // Lets a class derived from CToolTipCtrl replace the text at the moment of showing. If the
        // handle has no such object, the stored text is used.
        if (auto* control = dynamic_cast<CToolTipCtrl*>(CWnd::FromHandlePermanent(m_hwnd)))
            shown = control->TextToShow(shown);
        if (shown.empty())
            return;  // nothing to say here: no tip
        const QString text = QString::fromStdWString(shown);
        // The tip starts 20 pixels below the pointer; m_autoPop is its display time in
        // milliseconds.
        QToolTip::showText(QPoint(screen.x, screen.y + 20), text, nullptr, QRect(), m_autoPop);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case TTM_ADDTOOLW:
        case TTM_UPDATETIPTEXTW: {
            const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
            if (!info)
                return true;
            const HWND hwnd = reinterpret_cast<HWND>(info->hwnd);
            Tool* t = Find(hwnd, info->uId);
            // Adding a pair of window and id that is already listed changes only its text; its
            // flags and rectangle stay as they were. An update for an unknown tool adds nothing
            // and answers FALSE.
            if (message == TTM_ADDTOOLW && !t) {
                m_tools.push_back(Tool{});
                t = &m_tools.back();
                t->hwnd = hwnd;
                t->id = info->uId;
                t->flags = info->uFlags;
                t->rect = info->rect;
            }
            if (t) {
                t->text = info->lpszText ? info->lpszText : L"";
                // The visible tip would still carry the old text. Hiding it also clears m_current,
                // so the next mouse move over the tool shows the new one.
                if (m_current >= 0 && &m_tools[static_cast<std::size_t>(m_current)] == t)
                    Hide();
            }
            result = t ? TRUE : FALSE;
            return true;
        }
        case TTM_DELTOOLW: {
            const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
            if (info)
                for (std::size_t i = 0; i < m_tools.size(); ++i)
                    if (m_tools[i].hwnd == reinterpret_cast<HWND>(info->hwnd) && m_tools[i].id == info->uId) {
                        // Must come before the erase: later tools move down one place, and
                        // m_current would then name the wrong tool or run past the end.
                        Hide();
                        m_tools.erase(m_tools.begin() + static_cast<std::ptrdiff_t>(i));
                        break;
                    }
            return true;
        }
        case TTM_GETTOOLCOUNT: result = static_cast<LRESULT>(m_tools.size()); return true;
        case TTM_ACTIVATE:
            m_active = wParam != 0;
            if (!m_active)
                Hide();
            return true;
        case TTM_SETDELAYTIME: {
            // The time travels as a signed 16-bit value, and a negative one selects the default of
            // each delay.
            const int time = static_cast<int>(static_cast<short>(LOWORD(lParam)));
            if (wParam == TTDT_AUTOPOP || wParam == TTDT_AUTOMATIC)
                m_autoPop = time < 0 ? 5000 : time;
            if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC)
                m_initial = time < 0 ? 500 : time;
            // TTDT_AUTOMATIC makes this delay a fifth of the given time: 500 gives 100.
            if (wParam == TTDT_RESHOW || wParam == TTDT_AUTOMATIC)
                m_reshow = time < 0 ? 100 : (wParam == TTDT_AUTOMATIC ? time / 5 : time);
            return true;
        }
        case TTM_GETDELAYTIME:
            result = wParam == TTDT_AUTOPOP ? m_autoPop : wParam == TTDT_INITIAL ? m_initial : m_reshow;
            return true;
        case TTM_RELAYEVENT:
            if (const auto* msg = reinterpret_cast<const MSG*>(lParam))
                Relay(*msg);
            return true;
        case TTM_POP: Hide(); return true;
        case TTM_GETCURRENTTOOLW: {
            result = m_current >= 0 ? TRUE : FALSE;
            if (auto* info = reinterpret_cast<TOOLINFOW*>(lParam); info && m_current >= 0) {
                const Tool& t = m_tools[static_cast<std::size_t>(m_current)];
                info->hwnd = t.hwnd;
                info->uId = t.id;
                info->uFlags = t.flags;
                info->rect = t.rect;
                // Lends the tool's own buffer: the caller must copy the text before the tool is
                // changed or removed.
                info->lpszText = const_cast<wchar_t*>(t.text.c_str());
            }
            return true;
        }
        case WM_DESTROY: Hide(); return false;
        default: return false;
        }
    }

private:
    std::vector<Tool> m_tools;
    bool m_active = true;
    int m_autoPop = 5000;
    int m_initial = 500;
    int m_reshow = 100;
    // Index into m_tools of the tool last entered, -1 for none.
    int m_current = -1;
};

LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, [](HWND h) -> CZorvControlImpl* { return new CToolTipImpl(h); });
}

// The result only borrows the text, so the string must outlive the message sent with it.
TOOLINFOW Info(CWnd* wnd, UINT_PTR id, const std::wstring* text)
{
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    info.uId = id;
    info.lpszText = text ? const_cast<wchar_t*>(text->c_str()) : nullptr;
    return info;
}

std::wstring TipTextWide(LPCSTR text)
{
    return QString::fromUtf8(text ? text : "").toStdWString();
}

} // namespace

void ZorvRegisterToolTipClass()
{
    ZorvRegisterControlClass(TOOLTIPS_CLASSW, ToolTipProc, 0);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // Comes first, because CreateEx needs the window class to exist.
    ZorvRegisterCommonControls();
    // A hidden popup owned by the parent: the tip itself is Qt's tooltip window.
    return CWnd::CreateEx(WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, L"", WS_POPUP | (style & ~WS_VISIBLE), RECT{0, 0, 0, 0},
                          parent, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect, UINT_PTR id)
{
    if (!m_hWnd || !wnd)
        return FALSE;
    const std::wstring t = text ? text : L"";
    TOOLINFOW info = Info(wnd, id, &t);
    // A rectangle counts only together with a nonzero id; with id 0 it is ignored and the whole
    // window becomes the tool.
    if (rect && id != 0) {
        info.rect = *rect;
    } else {
        // The whole window is the tool.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.uId = reinterpret_cast<UINT_PTR>(wnd->GetSafeHwnd());
        // An id without a rectangle gets the client area as measured now, so a later change of the
        // window's size does not alter the tool.
        if (id != 0 && !rect) {
            info.uFlags = 0;
            info.uId = id;
            ::GetClientRect(wnd->GetSafeHwnd(), &info.rect);
        }
    }
    return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id)
{
    const std::wstring t = TipTextWide(text);
    return AddTool(wnd, t.c_str(), rect, id);
}

namespace {
// Gives the id under which AddTool stored a whole-window tool, so that callers can pass 0 for it
// in later calls.
UINT_PTR ToolId(CWnd* wnd, UINT_PTR id)
{
    return id == 0 && wnd ? reinterpret_cast<UINT_PTR>(wnd->GetSafeHwnd()) : id;
}
} // namespace

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id)
{
    TOOLINFOW info = Info(wnd, ToolId(wnd, id), nullptr);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id)
{
    const std::wstring t = text ? text : L"";
    TOOLINFOW info = Info(wnd, ToolId(wnd, id), &t);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id)
{
    const std::wstring t = TipTextWide(text);
    UpdateTipText(t.c_str(), wnd, id);
}

// Reads the tool list directly instead of sending a message. The result is UTF-8, and empty if the
// control has no window or the tool is unknown.
CStringA CToolTipCtrl::GetText(CWnd* wnd, UINT_PTR id) const
{
    auto* impl = dynamic_cast<CToolTipImpl*>(ZorvControlOf(m_hWnd));
    if (!impl)
        return CStringA();
    const Tool* t = impl->Find(wnd ? wnd->GetSafeHwnd() : nullptr, ToolId(wnd, id));
    return t ? CStringA(QString::fromStdWString(t->text).toUtf8().constData()) : CStringA();
}

int CToolTipCtrl::GetToolCount() const
{
    return m_hWnd ? static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)) : 0;
}

void CToolTipCtrl::Activate(BOOL activate)
{
    SendMessage(TTM_ACTIVATE, activate ? 1 : 0);
}

// Only the low 16 bits of the time are sent, so values from 0 to 32767 arrive unchanged.
void CToolTipCtrl::SetDelayTime(DWORD duration, int time)
{
    SendMessage(TTM_SETDELAYTIME, duration, MAKELPARAM(time, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD duration) const
{
    return m_hWnd ? static_cast<int>(SendMessage(TTM_GETDELAYTIME, duration)) : 0;
}

void CToolTipCtrl::RelayEvent(LPMSG msg)
{
    if (msg)
        SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}

// Each output may be null, and none is written when the result is FALSE. The text is copied at
// once, since the control only lends its buffer.
BOOL CToolTipCtrl::GetCurrentTool(HWND* wnd, UINT_PTR* id, CStringA* text) const
{
    if (!m_hWnd)
        return FALSE;
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    if (!SendMessage(TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
        return FALSE;
    if (wnd)
        *wnd = reinterpret_cast<HWND>(info.hwnd);
    if (id)
        *id = info.uId;
    if (text)
        *text = CStringA(QString::fromWCharArray(info.lpszText ? info.lpszText : L"").toUtf8().constData());
    return TRUE;
}
