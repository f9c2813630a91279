#pragma once
// The machinery shared by the standard controls: each control is one of our child windows with
// a window class of its own ("Button", "Edit", ...), whose procedure keeps a control object
// (a subclass of CZorvControlImpl) and a Qt widget standing in for the window (see
// winhost/zorvembeddedwidget.h). The control answers the Win32 messages of its kind, keeps the
// window text in step with the widget, and notifies its parent synchronously (WM_COMMAND with a
// notification code, or WM_NOTIFY). Scripted input that reaches the window as messages (mouse
// buttons, keys, characters) acts on the widget as the user's input would.
//
// Controls need a QApplication: without one their creation fails.
#include "gdi/gdidefs.h"
#include "mfcui/winstdctrls.h"

#include <functional>
#include <string>

class QImage;
class QSize;
class QString;
class QWidget;

// The framework classes of owner-drawn controls take their own drawing requests (the parent's
// WM_DRAWITEM and WM_MEASUREITEM reflected back to the control's object).
class CZorvOwnerDrawn {
public:
    virtual ~CZorvOwnerDrawn() = default;
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
};

// Gives an owner-drawn control's request to the control's own object when it has one (a
// CZorvOwnerDrawn attached to the window), otherwise to the parent window (WM_DRAWITEM /
// WM_MEASUREITEM). Returns true when someone took it.
bool ZorvOwnerDraw(HWND control, DRAWITEMSTRUCT& item);
bool ZorvOwnerMeasure(HWND control, MEASUREITEMSTRUCT& item);
// Draws through a device context into a new image of `size` (white to start with).
QImage ZorvPaintThroughDc(const QSize& size, const std::function<void(HDC)>& draw);
// A picture registered by id (an image file under the program's folder); a null image if none.
QImage ZorvResourceImage(UINT id);
// The picture of a bitmap handle; a null image if none.
QImage ZorvBitmapImage(HGDIOBJ bitmap);

class CZorvControlImpl {
public:
    explicit CZorvControlImpl(HWND hwnd) : m_hwnd(hwnd) {}
    virtual ~CZorvControlImpl() = default;
    CZorvControlImpl(const CZorvControlImpl&) = delete;
    CZorvControlImpl& operator=(const CZorvControlImpl&) = delete;

    HWND Hwnd() const { return m_hwnd; }
    DWORD Style() const;
    int Id() const;
    // The widget standing in for the window (nullptr before WM_CREATE and after destruction).
    QWidget* Widget() const;

    // Makes the widget for a window being created; nullptr for a control that paints itself
    // through GDI (WM_PAINT on the window's backing image).
    virtual QWidget* CreateWidget(const CREATESTRUCTW& cs) = 0;
    // After the widget is embedded: the creation text and styles are applied here.
    virtual void OnCreated(const CREATESTRUCTW& cs);
    // A message of the window. Returns true when handled (with `result`); otherwise the
    // message goes to DefWindowProcW.
    // (In parentheses: Open CASCADE's Handle macro, see CZorvDc::Handle.)
    virtual bool (Handle)(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // What the dialog manager asks (WM_GETDLGCODE).
    virtual UINT DialogCode() const { return 0; }
    // WM_SETFONT: the widget shows its text in `font` (null: the default font); WM_GETFONT
    // answers it.
    void SetFont(HFONT font);
    HFONT Font() const { return m_font; }

    // Sends WM_COMMAND (this control's id and `code`, the control's handle) to the parent.
    void NotifyCommand(int code);
    // Sends WM_NOTIFY with `header` (filled here with this control) to the parent.
    LRESULT NotifyParent(NMHDR& header, UINT code);
    // Stores the window text without a WM_SETTEXT round trip (the widget changed it).
    void StoreText(const std::wstring& text);
    std::wstring StoredText() const;

    static QString ToQt(const std::wstring& text);
    static std::wstring FromQt(const QString& text);
    static QString ToQt(LPCWSTR text);

protected:
    HWND m_hwnd;
    HFONT m_font = nullptr;
};

using ZorvControlFactory = CZorvControlImpl* (*)(HWND hwnd);

// The body of every control class's window procedure: keeps the control object of `hwnd`
// (made by `factory` at WM_NCCREATE, deleted after WM_NCDESTROY) and gives it the message.
LRESULT ZorvControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, ZorvControlFactory factory);
// The control object of a window; nullptr for other windows.
CZorvControlImpl* ZorvControlOf(HWND hwnd);
// Registers a control's window class (once; later calls do nothing).
void ZorvRegisterControlClass(LPCWSTR className, WNDPROC proc, UINT classStyle = CS_DBLCLKS);

// Registers the window classes of all standard controls (buttons, edits, statics, combo and
// list boxes, spin buttons, sliders). Dialogs call it before they create their controls.
void ZorvRegisterStandardControls();
