#include "mfcui/cbutton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>

#include "gdi/wingdi.h"
#include "mfcui/zorvwidgetinput.h"
#include "win/unicodeconv.h"
#include "winhost/zorvembeddedwidget.h"

namespace {

// Check boxes and radio buttons leave the system's gap between the box and the text (a few
// pixels), so a label fits the width its template gives it.
class CZorvCheckStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing)
            return kGap;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    static constexpr int kGap = 4;
};

QStyle* CheckStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new CZorvCheckStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// What the button widgets share. Their check state only we change (Win32 rules, not Qt's). The
// arrow keys go to their window as keyboard input: the loop's dialog manager moves through a
// group of radio buttons with them (the button it reaches takes the focus, and is checked when
// automatic). The letter marked in their text, with Alt, does what a click does, the focus
// moved to the button first, as the dialog manager does it (at once, not after Qt's animated
// press); where two controls mark the same letter Qt moves the focus between them.
template <typename Button>
class CZorvButtonWidget : public Button {
public:
    using Button::Button;

protected:
    void nextCheckState() override {}
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous())
            if (HWND hwnd = ZorvWindowOfEmbeddedWidget(this); hwnd && ::IsWindowEnabled(hwnd)) {
                ::SetFocus(hwnd);
                ::SendMessageW(hwnd, BM_CLICK, 0, 0);
                return true;
            }
        return Button::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!ForwardArrow(event, true))
            Button::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!ForwardArrow(event, false))
            Button::keyReleaseEvent(event);
    }

private:
    // True when `event` is an arrow key and went to the button's window.
    bool ForwardArrow(QKeyEvent* event, bool down)
    {
        const int key = event->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        HWND hwnd = ZorvWindowOfEmbeddedWidget(this);
        if (hwnd)
            ZorvForwardKey(hwnd, event, down);
        return hwnd != nullptr;
    }
};

class CZorvCheckWidget : public CZorvButtonWidget<QCheckBox> {
public:
    explicit CZorvCheckWidget(const QString& text) : CZorvButtonWidget(text) { setStyle(CheckStyle()); }
};

class CZorvRadioWidget : public CZorvButtonWidget<QRadioButton> {
public:
    explicit CZorvRadioWidget(const QString& text) : CZorvButtonWidget(text) { setStyle(CheckStyle()); }
};

using CZorvPushWidget = CZorvButtonWidget<QPushButton>;

DWORD TypeOf(DWORD style)
{
    return style & BS_TYPEMASK;
}

bool IsRadioStyle(DWORD style)
{
    return TypeOf(style) == BS_RADIOBUTTON || TypeOf(style) == BS_AUTORADIOBUTTON;
}

bool IsCheck(DWORD style)
{
    DWORD t = TypeOf(style);
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

class CButtonImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    QWidget* CreateWidget(const CREATESTRUCTW& cs) override
    {
        DWORD style = static_cast<DWORD>(cs.style);
        QString text = ToQt(cs.lpszName);
        DWORD type = TypeOf(style);
        if (type == BS_OWNERDRAW || type == BS_USERBUTTON)
            return nullptr; // painted by its owner through WM_DRAWITEM
        if (type == BS_GROUPBOX)
            return new QGroupBox(text);
        QAbstractButton* button = nullptr;
        if (IsCheck(style) && !(style & BS_PUSHLIKE)) {
            auto* box = new CZorvCheckWidget(text);
            box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            button = box;
        } else if (IsRadioStyle(style) && !(style & BS_PUSHLIKE)) {
            auto* radio = new CZorvRadioWidget(text);
            radio->setAutoExclusive(false);
            button = radio;
        } else {
            auto* push = new CZorvPushWidget(text);
            push->setCheckable(IsCheck(style) || IsRadioStyle(style));
            push->setDefault(type == BS_DEFPUSHBUTTON);
            push->setAutoDefault(false);
            push->setFlat((style & BS_FLAT) != 0);
            button = push;
        }
        button->setFocusPolicy(Qt::StrongFocus);
        HWND hwnd = m_hwnd;
        QObject::connect(button, &QAbstractButton::clicked, button, [hwnd] {
            if (auto* self = dynamic_cast<CButtonImpl*>(ZorvControlOf(hwnd)))
                self->Clicked();
        });
        return button;
    }

    QAbstractButton* Button() const { return qobject_cast<QAbstractButton*>(Widget()); }

    int Check() const
    {
        QAbstractButton* b = Button();
        if (!b)
            return m_check;
        if (auto* box = qobject_cast<QCheckBox*>(b))
            return box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                : box->checkState() == Qt::Checked            ? BST_CHECKED
                                                              : BST_UNCHECKED;
        return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    }

    void SetCheck(int check)
    {
        m_check = check;
        QAbstractButton* b = Button();
        if (!b)
            return;
        if (auto* box = qobject_cast<QCheckBox*>(b)) {
            if (check == BST_INDETERMINATE && !box->isTristate())
                check = BST_CHECKED;
            box->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked
                    : check == BST_CHECKED                ? Qt::Checked
                                                          : Qt::Unchecked);
        } else if (b->isCheckable()) {
            b->setChecked(check == BST_CHECKED);
        }
    }

    // The user (or BM_CLICK) pressed the button: automatic kinds change state, then the parent
    // hears of it.
    void Clicked()
    {
        DWORD style = Style();
        switch (TypeOf(style)) {
        case BS_AUTOCHECKBOX: SetCheck(Check() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
        case BS_AUTO3STATE: SetCheck((Check() + 1) % 3); break;
        case BS_AUTORADIOBUTTON: CheckInGroup(); break;
        default: break;
        }
        NotifyCommand(BN_CLICKED);
    }

    void CheckInGroup()
    {
        HWND parent = GetParent(m_hwnd);
        // The group: back to the control with WS_GROUP (itself included), forward to the next one.
        HWND first = m_hwnd;
        while (!(GetWindowLongPtrW(first, GWL_STYLE) & WS_GROUP)) {
            HWND prev = GetWindow(first, GW_HWNDPREV);
            if (!prev)
                break;
            first = prev;
        }
        for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (h != first && (GetWindowLongPtrW(h, GWL_STYLE) & WS_GROUP))
                break;
            if (h == m_hwnd || !IsRadioStyle(static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE))))
                continue;
            if (ZorvControlOf(h) && GetParent(h) == parent)
                SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        SetCheck(BST_CHECKED);
    }

    void Paint()
    {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(m_hwnd, &ps);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(Id());
        dis.itemID = 0;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (m_pushed ? ODS_SELECTED : 0) | (GetFocus() == m_hwnd ? ODS_FOCUS : 0)
            | (IsWindowEnabled(m_hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hwnd;
        dis.hDC = dc;
        GetClientRect(m_hwnd, &dis.rcItem);
        // The parent may give the background a brush of its own (WM_CTLCOLORBTN).
        if (HWND parent = GetParent(m_hwnd)) {
            auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd)));
            if (brush) FillRect(dc, &dis.rcItem, brush);
        }
        ZorvOwnerDraw(m_hwnd, dis);
        EndPaint(m_hwnd, &ps);
    }

    UINT DialogCode() const override
    {
        DWORD style = Style();
        DWORD type = TypeOf(style);
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        if (IsRadioStyle(style))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        // Only push buttons take Enter for themselves: with the focus on a check box or an
        // owner-drawn button (a colour swatch) Enter presses the dialog's default button.
        if (type == BS_PUSHBUTTON || type == BS_USERBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_SETTEXT: {
            result = DefWindowProcW(m_hwnd, message, wParam, lParam);
            QString text = ToQt(reinterpret_cast<LPCWSTR>(lParam));
            if (auto* b = Button())
                b->setText(text);
            else if (auto* g = qobject_cast<QGroupBox*>(Widget()))
                g->setTitle(text);
            else
                InvalidateRect(m_hwnd, nullptr, TRUE);
            return true;
        }
        case BM_GETCHECK: result = Check(); return true;
        case BM_SETCHECK: SetCheck(static_cast<int>(wParam)); result = 0; return true;
        case BM_GETSTATE:
            result = Check() | (m_pushed ? BST_PUSHED : 0) | (GetFocus() == m_hwnd ? BST_FOCUS : 0);
            return true;
        case BM_SETSTATE:
            m_pushed = wParam != 0;
            if (auto* b = Button())
                b->setDown(m_pushed);
            InvalidateRect(m_hwnd, nullptr, FALSE);
            return true;
        case BM_SETSTYLE: {
            DWORD style = (Style() & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
            SetWindowLongPtrW(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
            if (auto* push = qobject_cast<QPushButton*>(Widget()))
                push->setDefault(TypeOf(style) == BS_DEFPUSHBUTTON);
            return true;
        }
        case BM_CLICK:
            if (IsWindowEnabled(m_hwnd))
                ClickNow();
            return true;
        case BM_SETIMAGE: {
            result = reinterpret_cast<LRESULT>(m_image);
            m_image = reinterpret_cast<HGDIOBJ>(lParam);
            if (auto* b = Button()) {
                QImage img = ZorvBitmapImage(m_image);
                b->setIcon(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
                if (!img.isNull())
                    b->setIconSize(img.size());
            }
            return true;
        }
        case BM_GETIMAGE: result = reinterpret_cast<LRESULT>(m_image); return true;
        case WM_PAINT:
            if (Widget())
                return false;
            Paint();
            return true;
        case WM_NCHITTEST:
            // A group box only frames its group: the pointer goes through it to the controls.
            if (TypeOf(Style()) != BS_GROUPBOX)
                return false;
            result = HTTRANSPARENT;
            return true;
        case WM_LBUTTONDBLCLK:
            // The second click of a double click on an owner-drawn, user or radio button (or
            // one that asks for notifications) is a double click, not another press.
            if (SendsDoubleClicks()) {
                // Qt presses the button again just before it reports the double click: that
                // press belongs to the double click and clicks nothing.
                if (m_pressed) {
                    m_pressed = false;
                    if (GetCapture() == m_hwnd)
                        ReleaseCapture();
                    if (!Widget())
                        SendMessageW(m_hwnd, BM_SETSTATE, FALSE, 0);
                }
                NotifyCommand(BN_DOUBLECLICKED);
                return true;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            // Input that reached the window itself (scripted, or an owner-drawn button).
            m_pressed = true;
            if (!Widget())
                SendMessageW(m_hwnd, BM_SETSTATE, TRUE, 0);
            SetCapture(m_hwnd);
            if (GetFocus() != m_hwnd && TypeOf(Style()) != BS_GROUPBOX)
                SetFocus(m_hwnd);
            return true;
        case WM_LBUTTONUP: {
            bool was = m_pressed;
            m_pressed = false;
            if (GetCapture() == m_hwnd)
                ReleaseCapture();
            if (!Widget())
                SendMessageW(m_hwnd, BM_SETSTATE, FALSE, 0);
            RECT rc;
            GetClientRect(m_hwnd, &rc);
            int x = static_cast<short>(LOWORD(lParam));
            int y = static_cast<short>(HIWORD(lParam));
            if (was && x >= 0 && y >= 0 && x < rc.right && y < rc.bottom)
                ClickNow();
            return true;
        }
        case WM_KEYUP:
            if (wParam == VK_SPACE && IsWindowEnabled(m_hwnd)) {
                ClickNow();
                return true;
            }
            return false;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            HWND hwnd = m_hwnd;
            if (!Widget())
                InvalidateRect(hwnd, nullptr, FALSE);
            if (Style() & BS_NOTIFY)
                NotifyCommand(message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
            return true;
        }
        default: return false;
        }
    }

    bool SendsDoubleClicks() const
    {
        const DWORD style = Style();
        const DWORD type = TypeOf(style);
        return (style & BS_NOTIFY) || type == BS_OWNERDRAW || type == BS_USERBUTTON || type == BS_RADIOBUTTON;
    }

    void ClickNow()
    {
        if (TypeOf(Style()) == BS_GROUPBOX)
            return;
        if (auto* b = Button())
            b->click(); // emits clicked, which runs Clicked()
        else
            Clicked();
    }

private:
    int m_check = 0;
    bool m_pushed = false;
    bool m_pressed = false;
    HGDIOBJ m_image = nullptr;
};

CZorvControlImpl* MakeButton(HWND hwnd)
{
    return new CButtonImpl(hwnd);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, MakeButton);
}

} // namespace

void ZorvRegisterButtonClass()
{
    ZorvRegisterControlClass(WC_BUTTONW, ButtonProc);
}

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterButtonClass();
    return CWnd::Create(WC_BUTTONW, caption, style, rect, parent, id);
}

BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    std::wstring text = unicode::Utf8ToWide(caption ? caption : "");
    return Create(text.c_str(), style, rect, parent, id);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}
