/*
 * Runs a QSlider behind a Win32 trackbar window. Messages sent to the window reach
 * CSliderImpl::Handle, which reads or changes the QSlider, with its signals blocked while the
 * position or range is set. A user's action goes the other way: actionTriggered leaves a trackbar
 * code in m_pending, and the valueChanged that follows takes it and sends it to the parent. The Qt
 * callbacks hold just the HWND and look the object up through SliderOf, as a parent's answer may
 * destroy the control.
 */
#include "mfcui/csliderctrl.h"

#include <QSlider>

#include "mfcui/zorvcontrolwnd.h"
#include "winhost/zorvembeddedwidget.h"

#include <algorithm>

namespace {

class CSliderImpl;
CSliderImpl* SliderOf(HWND hwnd);

class CSliderImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    QWidget* CreateWidget(const CREATESTRUCTW& cs) override
    {
        DWORD style = static_cast<DWORD>(cs.style);
        auto* slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setSingleStep(1);
        slider->setPageStep(20);
        slider->setFocusPolicy(Qt::StrongFocus);
        // TBS_BOTTOM and TBS_RIGHT are 0 and can't be tested as bits, so they are what remains in
        // the last branch. TBS_NOTICKS wins over the others, and TBS_BOTH over TBS_TOP.
        if (style & TBS_NOTICKS)
            slider->setTickPosition(QSlider::NoTicks);
        else if (style & TBS_BOTH)
            slider->setTickPosition(QSlider::TicksBothSides);
        else if (style & TBS_TOP)
            slider->setTickPosition((style & TBS_VERT) ? QSlider::TicksLeft : QSlider::TicksAbove);
        else
            slider->setTickPosition((style & TBS_VERT) ? QSlider::TicksRight : QSlider::TicksBelow);
        HWND hwnd = m_hwnd;
        // Qt emits actionTriggered before it updates the value, so the code is ready when
        // valueChanged fires.
        QObject::connect(slider, &QSlider::actionTriggered, slider, [hwnd](int action) {
            if (auto* self = SliderOf(hwnd))
                self->m_pending = CodeFor(action);
        });
        QObject::connect(slider, &QSlider::valueChanged, slider, [hwnd](int) {
            if (auto* self = SliderOf(hwnd); self && self->m_pending >= 0) {
                int code = self->m_pending;
                // Cleared before the send: an action gives at most one notice here, and the object
                // may be gone once Notify returns.
                self->m_pending = -1;
                self->Notify(code);
            }
        });
        QObject::connect(slider, &QSlider::sliderReleased, slider, [hwnd] {
            if (auto* self = SliderOf(hwnd)) {
                self->Notify(TB_THUMBPOSITION);
                // The parent may have destroyed the control, or a new one may have its handle,
                // while it answered TB_THUMBPOSITION.
                if (SliderOf(hwnd) == self)
                    self->Notify(TB_ENDTRACK);
            }
        });
        return slider;
    }

    // Actions without a trackbar code give -1, which the valueChanged handler takes as nothing to
    // send.
    static int CodeFor(int action)
    {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: return TB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub: return TB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd: return TB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub: return TB_PAGEUP;
        case QAbstractSlider::SliderToMinimum: return TB_TOP;
        case QAbstractSlider::SliderToMaximum: return TB_BOTTOM;
        case QAbstractSlider::SliderMove: return TB_THUMBTRACK;
        default: return -1;
        }
    }

    QSlider* Slider() const { return qobject_cast<QSlider*>(Widget()); }

    void Notify(int code)
    {
        HWND parent = GetParent(m_hwnd);
        QSlider* s = Slider();
        if (!parent || !s)
            return;
        CZorvEmbeddedNotifyScope scope;
        // Only the two thumb codes carry a position, in the high word and cut to 16 bits: -5
        // travels as 0xFFFB. The other codes carry 0, and a parent that needs the value asks with
        // TBM_GETPOS.
        int pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? s->value() : 0;
        SendMessageW(parent, (Style() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL,
            MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m_hwnd));
    }

    bool Key(WPARAM vk)
    {
        QSlider* s = Slider();
        QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
        switch (vk) {
        case VK_RIGHT: case VK_DOWN: action = QAbstractSlider::SliderSingleStepAdd; break;
        case VK_LEFT: case VK_UP: action = QAbstractSlider::SliderSingleStepSub; break;
        case VK_NEXT: action = QAbstractSlider::SliderPageStepAdd; break;
        case VK_PRIOR: action = QAbstractSlider::SliderPageStepSub; break;
        case VK_HOME: action = QAbstractSlider::SliderToMinimum; break;
        case VK_END: action = QAbstractSlider::SliderToMaximum; break;
        default: return false;
        }
        s->triggerAction(action);
        // At a limit the value does not change and no valueChanged takes the code; left in place,
        // it would go out with some later change.
        m_pending = -1;
        return true;
    }

    UINT DialogCode() const override { return DLGC_WANTARROWS; }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        QSlider* s = Slider();
        if (!s)
            return false;
        switch (message) {
        case TBM_GETPOS: result = s->value(); return true;
        case TBM_GETRANGEMIN: result = s->minimum(); return true;
        case TBM_GETRANGEMAX: result = s->maximum(); return true;
        case TBM_SETPOS: {
            // setValue clamps to the range; the blocker keeps valueChanged from sending a code
            // that is still pending.
            QSignalBlocker b(s);
            s->setValue(static_cast<int>(lParam));
            return true;
        }
        case TBM_SETRANGE: {
            QSignalBlocker b(s);
            // The words are signed: a low word of 0xFFF6 is a minimum of -10.
            s->setRange(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return true;
        }
        case TBM_SETRANGEMIN: {
            QSignalBlocker b(s);
            s->setMinimum(static_cast<int>(lParam));
            return true;
        }
        case TBM_SETRANGEMAX: {
            QSignalBlocker b(s);
            s->setMaximum(static_cast<int>(lParam));
            return true;
        }
        case TBM_SETLINESIZE: result = s->singleStep(); s->setSingleStep(static_cast<int>(lParam)); return true;
        case TBM_GETLINESIZE: result = s->singleStep(); return true;
        case TBM_SETPAGESIZE: result = s->pageStep(); s->setPageStep(static_cast<int>(lParam)); return true;
        case TBM_GETPAGESIZE: result = s->pageStep(); return true;
        case TBM_SETTICFREQ: s->setTickInterval(static_cast<int>(wParam)); return true;
        case TBM_SETTIC: return true;
        case WM_KEYDOWN: return Key(wParam);
        // This list must match the keys in Key, or a handled key would move the slider without a
        // closing TB_ENDTRACK.
        case WM_KEYUP:
            if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_NEXT
                || wParam == VK_PRIOR || wParam == VK_HOME || wParam == VK_END) {
                Notify(TB_ENDTRACK);
                return true;
            }
            return false;
        default: return false;
        }
    }

    // Trackbar code of the user's action in progress, -1 when there is none.
    int m_pending = -1;
};

// Null when the handle has no control or one of another class.
CSliderImpl* SliderOf(HWND hwnd)
{
    return dynamic_cast<CSliderImpl*>(ZorvControlOf(hwnd));
}

CZorvControlImpl* MakeSlider(HWND hwnd)
{
    return new CSliderImpl(hwnd);
}

LRESULT SliderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, MakeSlider);
}

} // namespace

void ZorvRegisterSliderClass()
{
    ZorvRegisterControlClass(TRACKBAR_CLASSW, SliderProc);
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterSliderClass();
    return CWnd::Create(TRACKBAR_CLASSW, L"", style, rect, parent, id);
}
