/*
 * Builds an up-down control from two QToolButtons and keeps its position in step with a buddy
 * window. Arrow clicks, keys, mouse messages and CSpinButtonCtrl::Step end in CSpinImpl::Step,
 * which reads the buddy, asks the parent, moves, writes the buddy and then reports the scroll.
 * With UDS_SETBUDDYINT the buddy's text counts as the real position and m_pos as its last good
 * copy, so code that needs the current value calls Position first. The parent can destroy the
 * control while it answers a notice, so handles are copied and checked around the sends.
 */
#include "mfcui/cspinbuttonctrl.h"

#include <QBoxLayout>
#include <QToolButton>
#include <QWidget>

#include "mfcui/zorvcontrolwnd.h"
#include "winhost/zorvembeddedwidget.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class CSpinImpl;
CSpinImpl* SpinOf(HWND hwnd);

class CSpinImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    QWidget* CreateWidget(const CREATESTRUCTW& cs) override
    {
        DWORD style = static_cast<DWORD>(cs.style);
        bool horizontal = (style & UDS_HORZ) != 0;
        auto* box = new QWidget;
        auto* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* up = new QToolButton;
        auto* down = new QToolButton;
        up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
        down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            // A held button emits clicked again and again, and each one is a full Step with its
            // own notices. Without focus of their own the buttons leave it where it was, for
            // example in the buddy.
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        }
        // Up (or right) first in a vertical box; left first in a horizontal one.
        layout->addWidget(horizontal ? down : up);
        layout->addWidget(horizontal ? up : down);
        HWND hwnd = m_hwnd;
        QObject::connect(up, &QToolButton::clicked, up, [hwnd] {
            if (auto* self = SpinOf(hwnd))
                self->Step(1);
        });
        QObject::connect(down, &QToolButton::clicked, down, [hwnd] {
            if (auto* self = SpinOf(hwnd))
                self->Step(-1);
        });
        return box;
    }

    void OnCreated(const CREATESTRUCTW& cs) override
    {
        // The buddy is the window just before this one in the z-order, so it has to exist ahead of
        // the spin.
        if (static_cast<DWORD>(cs.style) & UDS_AUTOBUDDY)
            SetBuddy(GetWindow(m_hwnd, GW_HWNDPREV));
    }

    // Takes a handle that is not a window as no buddy. Example with the buddy at x 10 and 100 wide
    // and a spin 16 wide: UDS_ALIGNRIGHT leaves the buddy 84 wide and puts the spin at x 94;
    // UDS_ALIGNLEFT puts the spin at 10 and the buddy at 26, 84 wide.
    void SetBuddy(HWND buddy)
    {
        m_buddy = IsWindow(buddy) ? buddy : nullptr;
        if (!m_buddy)
            return;
        DWORD style = Style();
        if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
            // The spin takes its place at the buddy's side, inside the buddy's old rectangle.
            RECT buddyRect{};
            GetWindowRect(m_buddy, &buddyRect);
            HWND parent = GetParent(m_buddy);
            POINT tl{buddyRect.left, buddyRect.top};
            ScreenToClient(parent, &tl);
            RECT mine{};
            GetClientRect(m_hwnd, &mine);
            int w = std::max<LONG>(1, mine.right);
            int bw = buddyRect.right - buddyRect.left;
            int bh = buddyRect.bottom - buddyRect.top;
            if (style & UDS_ALIGNRIGHT) {
                MoveWindow(m_buddy, tl.x, tl.y, std::max(0, bw - w), bh, TRUE);
                MoveWindow(m_hwnd, tl.x + std::max(0, bw - w), tl.y, w, bh, TRUE);
            } else {
                MoveWindow(m_hwnd, tl.x, tl.y, w, bh, TRUE);
                MoveWindow(m_buddy, tl.x + w, tl.y, std::max(0, bw - w), bh, TRUE);
            }
        }
        if (style & UDS_SETBUDDYINT)
            WriteBuddy();
    }

    void WriteBuddy()
    {
        if (!m_buddy || !(Style() & UDS_SETBUDDYINT))
            return;
        std::wstring text = std::to_wstring(m_pos);
        if (!(Style() & UDS_NOTHOUSANDS) && std::abs(m_pos) >= 1000) {
            // Thousands separated as the user's locale would (a comma here).
            std::wstring digits = std::to_wstring(std::abs(m_pos));
            std::wstring out;
            int count = 0;
            // Built from the last digit backwards, with a comma after each three: 1234567 gives
            // 1,234,567. The sign is added afterwards, so it never counts as a digit: -1234 gives
            // -1,234.
            for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
                if (count && count % 3 == 0)
                    out.insert(out.begin(), L',');
                out.insert(out.begin(), *it);
                ++count;
            }
            text = (m_pos < 0 ? L"-" : L"") + out;
        }
        SetWindowTextW(m_buddy, text.c_str());
    }

    // The position, refreshed from a buddy's text; `ok` false when the text is not a number.
    int Position(bool* ok)
    {
        if (ok)
            *ok = true;
        if (m_buddy && IsWindow(m_buddy) && (Style() & UDS_SETBUDDYINT)) {
            int n = GetWindowTextLengthW(m_buddy);
            std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
            GetWindowTextW(m_buddy, text.data(), n + 1);
            text.resize(static_cast<std::size_t>(n));
            // Undoes the grouping of WriteBuddy, as stol would stop at the first comma.
            text.erase(std::remove(text.begin(), text.end(), L','), text.end());
            try {
                std::size_t used = 0;
                long v = std::stol(text, &used, 10);
                // The whole text must be a number: for 12a stol uses 2 of 3 characters, and the
                // text is refused. Empty text makes stol throw. In both cases m_pos keeps its last
                // value and ok turns false.
                if (used == text.size()) {
                    // Clamped as a long, before the cast, and with the limits sorted, since
                    // std::clamp needs the lower bound first: 150 in a range of 100 down to 0
                    // gives 100.
                    m_pos = static_cast<int>(std::clamp<long>(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper)));
                    return m_pos;
                }
            } catch (...) {
            }
            if (ok)
                *ok = false;
        }
        return m_pos;
    }

    void Step(int direction)
    {
        if (!IsWindowEnabled(m_hwnd))
            return;
        Position(nullptr);
        // "Up" moves towards the upper limit, whichever way round the range is.
        int delta = direction * (m_upper >= m_lower ? 1 : -1);
        NMUPDOWN nm{};
        nm.iPos = m_pos;
        nm.iDelta = delta;
        HWND self = m_hwnd;
        if (NotifyParent(nm.hdr, UDN_DELTAPOS) != 0 || SpinOf(self) != this)
            return; // the parent refused the step (or destroyed the control)
        int lo = std::min(m_lower, m_upper);
        int hi = std::max(m_lower, m_upper);
        // iDelta is read again after the notice, so a parent can change the size of the step by
        // writing to it.
        int next = m_pos + nm.iDelta;
        if (next < lo || next > hi) {
            // Wrapping lands on the opposite limit and drops the remainder: in 0 to 10, a step of
            // 3 from 10 gives 0.
            if (Style() & UDS_WRAP)
                next = next < lo ? hi : lo;
            else
                next = std::clamp(next, lo, hi);
        }
        // At a limit without UDS_WRAP the position stays the same, but the buddy is still written
        // and the parent still told.
        m_pos = next;
        WriteBuddy();
        HWND hwnd = m_hwnd;
        HWND parent = GetParent(hwnd);
        if (parent) {
            CZorvEmbeddedNotifyScope scope;
            UINT message = (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
            // Just 16 bits fit: 70000 arrives as 4464, so a parent with a wider range asks with
            // UDM_GETPOS32.
            auto pos = static_cast<WORD>(next);
            SendMessageW(parent, message, MAKEWPARAM(SB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(hwnd));
            // The parent may have destroyed the control in answer.
            if (IsWindow(hwnd))
                SendMessageW(parent, message, MAKEWPARAM(SB_ENDSCROLL, pos), reinterpret_cast<LPARAM>(hwnd));
        }
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case UDM_SETRANGE:
            m_upper = static_cast<short>(LOWORD(lParam));
            m_lower = static_cast<short>(HIWORD(lParam));
            ClampPos();
            return true;
        case UDM_SETRANGE32:
            m_lower = static_cast<int>(wParam);
            m_upper = static_cast<int>(lParam);
            ClampPos();
            return true;
        case UDM_GETRANGE: result = MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower)); return true;
        case UDM_GETRANGE32:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = m_lower;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = m_upper;
            return true;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            bool ok = true;
            // The old position is the result, so it is read from the buddy before WriteBuddy
            // replaces the text.
            int old = Position(&ok);
            int pos = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
            m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
            WriteBuddy();
            result = old;
            return true;
        }
        case UDM_GETPOS: {
            bool ok = true;
            int pos = Position(&ok);
            // The high word is the error flag. Casting the position to WORD keeps the sign bits of
            // a negative one out of it: -1 gives 0x0000FFFF.
            result = MAKELONG(static_cast<WORD>(pos), ok ? 0 : 1);
            return true;
        }
        case UDM_GETPOS32: {
            bool ok = true;
            int pos = Position(&ok);
            // The caller's flag means error, the reverse of ok, and may be left out.
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
            result = pos;
            return true;
        }
        case UDM_SETBUDDY:
            result = reinterpret_cast<LRESULT>(m_buddy);
            SetBuddy(reinterpret_cast<HWND>(wParam));
            return true;
        case UDM_GETBUDDY: result = reinterpret_cast<LRESULT>(m_buddy); return true;
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_RIGHT) {
                Step(1);
                return true;
            }
            if (wParam == VK_DOWN || wParam == VK_LEFT) {
                Step(-1);
                return true;
            }
            return false;
        case WM_LBUTTONDOWN: {
            // Scripted clicks: the upper half (right half when horizontal) steps up.
            RECT rc{};
            GetClientRect(m_hwnd, &rc);
            int x = static_cast<short>(LOWORD(lParam));
            int y = static_cast<short>(HIWORD(lParam));
            bool up = (Style() & UDS_HORZ) ? x >= rc.right / 2 : y < rc.bottom / 2;
            Step(up ? 1 : -1);
            return true;
        }
        default: return false;
        }
    }

    // Keeps m_pos within the range after a change of limits. The buddy's text is left alone;
    // Position clamps its value when it is next read.
    void ClampPos()
    {
        m_pos = std::clamp(m_pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    }

private:
    int m_lower = 100;
    int m_upper = 0;
    int m_pos = 0;
    // Not owned. It can be destroyed while the spin lives, so Position checks it with IsWindow.
    HWND m_buddy = nullptr;
};

CSpinImpl* SpinOf(HWND hwnd)
{
    return dynamic_cast<CSpinImpl*>(ZorvControlOf(hwnd));
}

CZorvControlImpl* MakeSpin(HWND hwnd)
{
    return new CSpinImpl(hwnd);
}

LRESULT SpinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, MakeSpin);
}

} // namespace

void ZorvRegisterSpinButtonClass()
{
    ZorvRegisterControlClass(UPDOWN_CLASSW, SpinProc);
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterSpinButtonClass();
    return CWnd::Create(UPDOWN_CLASSW, L"", style, rect, parent, id);
}

// Null takes the buddy away. Returns the former one.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}

// The size of delta is ignored: a negative value is one step down, zero or more one step up.
void CSpinButtonCtrl::Step(int delta)
{
    if (auto* self = SpinOf(m_hWnd))
        self->Step(delta < 0 ? -1 : 1);
}
