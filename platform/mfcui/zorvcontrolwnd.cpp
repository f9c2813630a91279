/*
 * Ties each control window to a CZorvControlImpl and, where it has one, an embedded Qt widget.
 * ZorvControlProc makes the object at WM_NCCREATE and its widget at WM_CREATE, passes later
 * messages to the object, and drops it at WM_NCDESTROY. In the other direction the object reports
 * to the parent window by WM_COMMAND and WM_NOTIFY. The rest registers the control classes, routes
 * owner drawing, and turns GDI drawing and image resources into QImages.
 */
#include "mfcui/zorvcontrolwnd.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <map>
#include <memory>

#include "gdi/wingdi.h"
#include "gdi/zorvgdifont.h"
#include "gdi/zorvgdiobject.h"
#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvresources.h"
#include "mfcwnd/wnd.h"
#include "win/winmodule.h"
#include "winhost/zorvembeddedwidget.h"

void ZorvRegisterButtonClass();
void ZorvRegisterEditClass();
void ZorvRegisterStaticClass();
void ZorvRegisterComboBoxClass();
void ZorvRegisterListBoxClass();
void ZorvRegisterSpinButtonClass();
void ZorvRegisterSliderClass();

namespace {

// Owns the objects by window handle, from WM_NCCREATE to WM_NCDESTROY. Pointers from ZorvControlOf
// are borrowed and end with the window.
std::map<HWND, std::unique_ptr<CZorvControlImpl>>& Controls()
{
    static std::map<HWND, std::unique_ptr<CZorvControlImpl>> map;
    return map;
}

} // namespace

DWORD CZorvControlImpl::Style() const
{
    // Read from the window each time, so later changes of style are seen.
    return static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE));
}

int CZorvControlImpl::Id() const
{
    return GetDlgCtrlID(m_hwnd);
}

QWidget* CZorvControlImpl::Widget() const
{
    return ZorvEmbeddedWidgetOf(m_hwnd);
}

void CZorvControlImpl::OnCreated(const CREATESTRUCTW&) {}

void CZorvControlImpl::SetFont(HFONT font)
{
    // Kept even without a widget, so that WM_GETFONT can answer it.
    m_font = font;
    QWidget* widget = Widget();
    if (!widget)
        return;
    LOGFONTW lf{};
    // The size test rejects a handle that does not yield a full LOGFONTW; the widget then gets the
    // default font, as for a null handle.
    if (font && GetObjectW(font, sizeof lf, &lf) == sizeof lf)
        widget->setFont(CZorvGdiFontEngine::MakeFont(lf, 1.0, 1.0));
    else
        widget->setFont(QFont()); // back to the default font
}

// By default nothing is handled, and the message goes on to the fallbacks in ZorvControlProc.
bool CZorvControlImpl::Handle(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

void CZorvControlImpl::NotifyCommand(int code)
{
    HWND parent = GetParent(m_hwnd);
    if (!parent)
        return;
    // Held because the parent may destroy windows, this control included, while it answers.
    CZorvEmbeddedNotifyScope scope;
    // The id goes in the low word and the code in the high word: id 5 with code 2 gives
    // 0x00020005.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), static_cast<WORD>(code)),
        reinterpret_cast<LPARAM>(m_hwnd));
}

LRESULT CZorvControlImpl::NotifyParent(NMHDR& header, UINT code)
{
    // Filled in before the parent is looked for, so the caller's header is complete even when
    // nobody receives it.
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(Id());
    header.code = code;
    HWND parent = GetParent(m_hwnd);
    if (!parent)
        return 0;
    CZorvEmbeddedNotifyScope scope;
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CZorvControlImpl::StoreText(const std::wstring& text)
{
    // Calls the default procedure directly instead of sending WM_SETTEXT, so the control's own
    // Handle is not entered again.
    DefWindowProcW(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring CZorvControlImpl::StoredText() const
{
    auto n = static_cast<std::size_t>(DefWindowProcW(m_hwnd, WM_GETTEXTLENGTH, 0, 0));
    // One more character for the terminator that WM_GETTEXT writes, cut off again below: "OK" has
    // n = 2, a buffer of 3 and a result of 2.
    std::wstring text(n + 1, L'\0');
    DefWindowProcW(m_hwnd, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(n);
    return text;
}

QString CZorvControlImpl::ToQt(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QString CZorvControlImpl::ToQt(LPCWSTR text)
{
    // A resource id can travel in a string pointer; it is no address to read, so it gives an empty
    // string, as null does.
    return text && !IS_INTRESOURCE(text) ? QString::fromWCharArray(text) : QString();
}

std::wstring CZorvControlImpl::FromQt(const QString& text)
{
    return text.toStdWString();
}

CZorvControlImpl* ZorvControlOf(HWND hwnd)
{
    auto& map = Controls();
    auto it = map.find(hwnd);
    return it == map.end() ? nullptr : it->second.get();
}

LRESULT ZorvControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, ZorvControlFactory factory)
{
    auto& map = Controls();
    CZorvControlImpl* impl = ZorvControlOf(hwnd);
    if (!impl) {
        // Messages that come before WM_NCCREATE find no object and get the default treatment.
        if (message != WM_NCCREATE)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        // Refusing WM_NCCREATE makes the window's creation fail.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return FALSE; // widgets need the application object
        map[hwnd].reset(factory(hwnd));
        impl = map[hwnd].get();
    }
    switch (message) {
    // Answered here in full, so Handle does not see it; a control does its own setup in OnCreated,
    // which runs once the widget is embedded and Widget can find it.
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        CREATESTRUCTW none{};
        // A control without a widget paints itself through GDI on the window's backing image.
        if (QWidget* widget = impl->CreateWidget(cs ? *cs : none)) {
            // WS_DISABLED given at creation is carried over here; later changes come through
            // WM_ENABLE.
            widget->setEnabled(!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_DISABLED));
            ZorvEmbedWidget(hwnd, widget);
        }
        impl->OnCreated(cs ? *cs : none);
        return 0;
    }
    case WM_NCDESTROY: {
        // The default procedure runs while the object still exists. The erase then deletes it, so
        // impl must not be used afterwards, and the case returns at once.
        LRESULT r = DefWindowProcW(hwnd, message, wParam, lParam);
        map.erase(hwnd);
        return r;
    }
    // Passes the window's focus on to the widget, unless it has it already. Like the enable and
    // font cases, this breaks rather than returns, so Handle still sees the message.
    case WM_SETFOCUS:
        if (QWidget* w = impl->Widget(); w && !w->hasFocus())
            w->setFocus(Qt::OtherFocusReason);
        break;
    case WM_ENABLE:
        if (QWidget* w = impl->Widget())
            w->setEnabled(wParam != 0);
        break;
    case WM_GETDLGCODE:
        return impl->DialogCode();
    case WM_SETFONT:
        impl->SetFont(reinterpret_cast<HFONT>(wParam));
        break;
    default:
        break;
    }
    LRESULT result = 0;
    // The control's own answer comes before the fallbacks for WM_SETFONT and WM_GETFONT and before
    // the default procedure.
    if (impl->Handle(message, wParam, lParam, result))
        return result;
    if (message == WM_SETFONT)
        return 0;
    if (message == WM_GETFONT)
        return reinterpret_cast<LRESULT>(impl->Font());
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ZorvRegisterControlClass(LPCWSTR className, WNDPROC proc, UINT classStyle)
{
    WNDCLASSW wc{};
    // A class already registered is left as it is, so repeated calls do no harm.
    if (GetClassInfoW(nullptr, className, &wc))
        return;
    wc.style = classStyle;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
}

void ZorvRegisterStandardControls()
{
    ZorvRegisterButtonClass();
    ZorvRegisterEditClass();
    ZorvRegisterStaticClass();
    ZorvRegisterComboBoxClass();
    ZorvRegisterListBoxClass();
    ZorvRegisterSpinButtonClass();
    ZorvRegisterSliderClass();
    // The common controls (tree, list, tab, tooltip) that dialog templates hold too.
    ZorvRegisterCommonControls();
}

namespace {
// Null when no C++ object is attached to the window, or when its class does not draw items itself.
CZorvOwnerDrawn* OwnerDrawnObject(HWND control)
{
    return dynamic_cast<CZorvOwnerDrawn*>(CWnd::FromHandlePermanent(control));
}
} // namespace

bool ZorvOwnerDraw(HWND control, DRAWITEMSTRUCT& item)
{
    CZorvEmbeddedNotifyScope scope;
    // The control's own object comes first; the parent is asked only when there is none. False
    // means that nobody drew, which leaves the item to the caller.
    if (CZorvOwnerDrawn* self = OwnerDrawnObject(control)) {
        self->DrawItem(&item);
        return true;
    }
    HWND parent = GetParent(control);
    return parent && SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)) != 0;
}

bool ZorvOwnerMeasure(HWND control, MEASUREITEMSTRUCT& item)
{
    CZorvEmbeddedNotifyScope scope;
    if (CZorvOwnerDrawn* self = OwnerDrawnObject(control)) {
        // The sizes come back in item, whether the object or the parent fills them in.
        self->MeasureItem(&item);
        return true;
    }
    HWND parent = GetParent(control);
    return parent && SendMessageW(parent, WM_MEASUREITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)) != 0;
}

QImage ZorvPaintThroughDc(const QSize& size, const std::function<void(HDC)>& draw)
{
    // An empty size gives a null image and makes no GDI objects.
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ZorvGdiCreateBitmap(size.width(), size.height());
    if (!dc || !bitmap) {
        if (dc)
            DeleteDC(dc);
        if (bitmap)
            DeleteObject(bitmap);
        return {};
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A new bitmap is painted white first, so whatever draw leaves out is white; with no draw
    // function the whole image is.
    PatBlt(dc, 0, 0, size.width(), size.height(), WHITENESS);
    if (draw)
        draw(dc);
    // The bitmap is taken out of the DC before it is read and deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    QImage image = ZorvBitmapImage(bitmap);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return image;
}

QImage ZorvBitmapImage(HGDIOBJ bitmap)
{
    auto b = ZorvGdiFind<CZorvGdiBitmap>(bitmap);
    // A deep copy, so the image outlives the bitmap; ZorvPaintThroughDc relies on this when it
    // deletes the bitmap before returning.
    return b ? b->image.copy() : QImage();
}

QImage ZorvResourceImage(UINT id)
{
    auto path = zorvres::FindImage(id);
    if (!path)
        return {};
    QString file = QString::fromStdString(*path);
    // Relative paths count from the program's folder, not the current directory: "res/a.png"
    // beside /opt/app/main becomes /opt/app/res/a.png. If the module name cannot be had, the path
    // stays relative.
    if (QFileInfo(file).isRelative()) {
        wchar_t exe[4096] = {};
        if (GetModuleFileNameW(nullptr, exe, 4096))
            file = QFileInfo(QString::fromWCharArray(exe)).absolutePath() + "/" + file;
    }
    // A file that cannot be loaded gives a null image, the same answer as an unknown id.
    return QImage(file);
}
