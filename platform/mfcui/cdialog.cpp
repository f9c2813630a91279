#include "mfcui/cdialog.h"

#include "mfcui/cframewnd.h"
#include "mfcui/zorvwidgetinput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <exception>
#include <string>
#include <vector>

#include "gdi/gdidefs.h"
#include "gdi/wingdi.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvwindowflags.h"
#include "win/unicodeconv.h"
#include "win/zorvinput.h"
#include "win/zorvmodalscope.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

namespace {

// The Qt window of a top-level dialog: shown and hidden with the dialog; closing it asks the
// dialog to close (as the close box does: IDCANCEL).
class CZorvDialogHost : public CZorvHostWidget {
public:
    // `fixed`: the dialog has no sizing border, so the user cannot size it (nor maximise it).
    CZorvDialogHost(HWND hwnd, QWidget* parent, bool fixed) : CZorvHostWidget(hwnd, parent), m_fixed(fixed) {}
    void OnWindowShown(HWND hwnd, bool visible) override
    {
        if (hwnd == Window())
            setVisible(visible);
    }
    void OnWindowMoved(HWND hwnd) override
    {
        RECT rc{};
        if (m_fixed && hwnd == Window() && GetClientRect(hwnd, &rc) && rc.right > 0 && rc.bottom > 0)
            setFixedSize(rc.right, rc.bottom); // the program may size it
        CZorvHostWidget::OnWindowMoved(hwnd);
    }
    void FixSize(int width, int height)
    {
        if (m_fixed && width > 0 && height > 0)
            setFixedSize(width, height);
    }
    // The states the dialog's title bar offers (its minimise and maximise boxes). A window
    // manager that draws the buttons whatever the window asks (openbox) cannot take the dialog
    // into another: it comes back at once.
    void AllowStates(bool minimise, bool maximise)
    {
        m_minimise = minimise;
        m_maximise = maximise;
    }

private:
    bool m_fixed;
    bool m_minimise = true;
    bool m_maximise = true;

protected:
    void changeEvent(QEvent* event) override
    {
        CZorvHostWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange)
            return;
        Qt::WindowStates refused;
        if (!m_minimise)
            refused |= Qt::WindowMinimized;
        if (!m_maximise)
            refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
        if (windowState() & refused) {
            QPointer<QWidget> self(this);
            QTimer::singleShot(0, this, [self, refused] {
                if (self)
                    self->setWindowState(self->windowState() & ~refused);
            });
        }
    }
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (Window())
            PostMessageW(Window(), WM_CLOSE, 0, 0);
    }
    // Tab and Shift+Tab, whatever control's widget has the focus (Qt asks its window to move the
    // focus before the widget sees the key), go to the loop as the focus window's keyboard input:
    // the dialog's manager moves the focus in the dialog's order, not in Qt's.
    bool focusNextPrevChild(bool next) override
    {
        if (!Window())
            return false;
        HWND target = ::GetFocus();
        if (!target || (target != Window() && !::IsChild(Window(), target)))
            target = Window();
        SyncModifiers(next ? Qt::NoModifier : Qt::ShiftModifier);
        ZorvInjectKey(target, VK_TAB, true, U'\t');
        ZorvInjectKey(target, VK_TAB, false);
        return true;
    }
};

bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || message == WM_IME_COMPOSITION || message == WM_IME_CHAR;
}

HWND TopLevelOf(HWND hwnd)
{
    while (hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// The Qt window of the frame that owns a dialog made with `parent` (nullptr when none).
QWidget* OwnerWidget(HWND parent)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(TopLevelOf(parent)));
    return frame && frame->QtWidget() ? frame->QtWidget()->window() : nullptr;
}

UINT DialogCodeOf(HWND hwnd, MSG* msg = nullptr)
{
    return hwnd ? static_cast<UINT>(SendMessageW(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)))
                : 0;
}

bool IsRadio(HWND hwnd)
{
    return (DialogCodeOf(hwnd) & DLGC_RADIOBUTTON) != 0;
}

// The radio buttons of the group `control` belongs to (from the control marked as a group's
// start to the next such mark), in order, those shown and enabled only.
std::vector<HWND> RadioGroupOf(HWND control)
{
    HWND first = control;
    while (!(GetWindowLongPtrW(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = ::GetWindow(first, GW_HWNDPREV);
        if (!prev)
            break;
        first = prev;
    }
    std::vector<HWND> group;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (GetWindowLongPtrW(h, GWL_STYLE) & WS_GROUP))
            break;
        if (IsRadio(h) && ::IsWindowEnabled(h) && ::IsWindowVisible(h))
            group.push_back(h);
    }
    return group;
}

std::wstring Wide(const std::string& utf8)
{
    return unicode::Utf8ToWide(utf8);
}

// A dialog's own message boxes (CWnd::MessageBox) go through the framework's modal seam even
// where no application object installed it.
void EnsureMessageBoxSeam()
{
    ZorvWndMessageBoxHook hook = ZorvSetWndMessageBoxHook(nullptr);
    if (!hook)
        hook = [](HWND, const char* text, const char* caption, UINT type) {
            return CZorvModal::MessageBox(text ? text : "", caption ? caption : "", type);
        };
    ZorvSetWndMessageBoxHook(hook);
}

} // namespace

LPCWSTR ZorvDialogClassName()
{
    static const wchar_t name[] = L"ZorvDialog";
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, name, &wc)) {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ZorvCWndProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = name;
        RegisterClassW(&wc);
    }
    return name;
}

bool ZorvIsDialogWindow(HWND hwnd)
{
    wchar_t name[16]{};
    return hwnd && ::GetClassNameW(hwnd, name, 16) > 0 && std::wstring(name) == ZorvDialogClassName();
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent)
{
}

CDialog::~CDialog()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    CloseHost();
    if (m_font)
        ::DeleteObject(m_font);
}

QWidget* CDialog::HostWidget() const
{
    return m_host.data();
}

void CDialog::CloseHost()
{
    if (m_host) {
        QWidget* host = m_host.data();
        m_host = nullptr;
        // The dialog may end inside an event of its own window (a button, its X, a key).
        ZorvDisposeWidget(host);
    }
}

void CDialog::PostNcDestroy()
{
    CloseHost();
}

BOOL CDialog::InitModalIndirect(const ZorvDialogTemplate& dialog, CWnd* parent)
{
    m_indirect = dialog;
    m_hasIndirect = true;
    if (parent)
        m_pParentWnd = parent;
    return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    if (!m_nIDHelp)
        m_nIDHelp = templateId;
    m_pParentWnd = parent;
    const ZorvDialogTemplate* t = zorvres::FindDialog(templateId);
    if (!t) {
        std::fprintf(stderr, "dialog template %u is not registered\n", templateId);
        return FALSE;
    }
    return CreateFromTemplate(*t, parent ? parent->m_hWnd : nullptr, false);
}

BOOL CDialog::CreateIndirect(const ZorvDialogTemplate& dialog, CWnd* parent)
{
    m_indirect = dialog;
    m_hasIndirect = true;
    m_pParentWnd = parent;
    return CreateFromTemplate(m_indirect, parent ? parent->m_hWnd : nullptr, false);
}

BOOL CDialog::CreateFromTemplate(const ZorvDialogTemplate& t, HWND parent, bool modal)
{
    if (m_hWnd)
        return FALSE;
    ZorvRegisterStandardControls();
    EnsureMessageBoxSeam();
    // The dialog's font, measured once: its base units convert the template's dialog units,
    // and every control is given it.
    if (m_font)
        ::DeleteObject(m_font);
    m_font = ZorvCreateDialogFont(t.fontName, t.fontSize);
    m_baseUnits = ZorvFontBaseUnits(m_font);
    if (m_baseUnits.cx <= 0 || m_baseUnits.cy <= 0)
        m_baseUnits = ZorvDialogBaseUnits(t.fontName, t.fontSize);
    const int bx = static_cast<int>(m_baseUnits.cx);
    const int by = static_cast<int>(m_baseUnits.cy);
    int w = ZorvMulDiv(t.cx, bx, 4);
    int h = ZorvMulDiv(t.cy, by, 8);
    int x = ZorvMulDiv(t.x, bx, 4);
    int y = ZorvMulDiv(t.y, by, 8);
    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
    if (modal)
        style = (style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP;
    bool child = (style & WS_CHILD) != 0;
    if (child && !parent) {
        std::fprintf(stderr, "a child dialog needs a parent window\n");
        return FALSE;
    }
    // A dialog whose template names no place (0, 0, not aligned to the screen) is centred as the
    // framework centres it when it starts, modeless ones included.
    const bool autoCentre = t.x == 0 && t.y == 0 && !(t.style & DS_ABSALIGN);
    if (!child && (modal || (t.style & DS_CENTER) || autoCentre)) {
        // Centred over the owner (where the desktop shows its window), or on the screen.
        RECT area{0, 0, 0, 0};
        if (QWidget* owner = OwnerWidget(parent); owner && owner->isVisible()) {
            const QRect g = owner->frameGeometry();
            area = RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
        } else if (parent && ::GetWindowRect(TopLevelOf(parent), &area) && area.right > area.left) {
        } else if (auto* screen = QGuiApplication::primaryScreen()) {
            QRect g = screen->availableGeometry();
            area = RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
        }
        x = area.left + ((area.right - area.left) - w) / 2;
        y = area.top + ((area.bottom - area.top) - h) / 2;
    }
    m_modal = modal;
    m_ended = false;
    m_nModalResult = -1;
    std::wstring caption = Wide(t.caption);
    RECT rc{x, y, x + w, y + h};
    if (!CreateEx(t.exStyle, ZorvDialogClassName(), caption.c_str(), style, rc, CWnd::FromHandle(parent), 0))
        return FALSE;

    for (const ZorvDialogItem& item : t.items) {
        std::wstring cls = Wide(item.className);
        std::wstring text = Wide(item.text);
        DWORD itemStyle = (item.style | WS_CHILD) & ~static_cast<DWORD>(WS_VISIBLE);
        if (!item.hidden)
            itemStyle |= WS_VISIBLE;
        HWND control = ::CreateWindowExW(item.exStyle, cls.c_str(), text.c_str(), itemStyle, ZorvMulDiv(item.x, bx, 4),
            ZorvMulDiv(item.y, by, 8), ZorvMulDiv(item.cx, bx, 4), ZorvMulDiv(item.cy, by, 8), m_hWnd,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), nullptr, nullptr);
        if (!control) {
            // As a dialog made with "no fail create": the rest of the dialog still works.
            std::fprintf(stderr, "dialog: control %u of class \"%s\" could not be created\n", item.id,
                item.className.c_str());
            continue;
        }
        if (m_font)
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        for (const std::string& s : item.initStrings) {
            std::wstring ws = Wide(s);
            UINT add = item.className.size() && (item.className[0] == 'L' || item.className[0] == 'l') ? LB_ADDSTRING
                                                                                                      : CB_ADDSTRING;
            ::SendMessageW(control, add, 0, reinterpret_cast<LPARAM>(ws.c_str()));
        }
    }

    if (!child && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QWidget* parentWidget = OwnerWidget(parent);
        auto* host = new CZorvDialogHost(m_hWnd, parentWidget, !(style & WS_THICKFRAME));
        host->setWindowFlags(ZorvWindowFlagsForStyle(style, t.exStyle, parentWidget != nullptr));
        host->AllowStates((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX), (style & WS_SYSMENU) && (style & WS_MAXIMIZEBOX));
        host->setWindowTitle(QString::fromStdWString(caption));
        if (modal)
            host->setWindowModality(Qt::ApplicationModal);
        host->move(x, y);
        host->resize(w, h);
        host->FixSize(w, h);
        m_host = host;
    }

    HWND first = NextTabStop(nullptr, false);
    LRESULT setFocus = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    if (setFocus && !child) {
        first = NextTabStop(nullptr, false);
        if (first)
            GotoDlgCtrl(first);
        else
            ::SetFocus(m_hWnd); // nothing to type into: the dialog itself takes the keys
    }
    if ((modal || (t.style & WS_VISIBLE)) && !m_ended)
        ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    const ZorvDialogTemplate* t = m_hasIndirect ? &m_indirect : zorvres::FindDialog(m_nIDTemplate);
    if (!t) {
        std::fprintf(stderr, "dialog template %u is not registered\n", m_nIDTemplate);
        return -1;
    }
    // Asked for while a window is being closed: the dialog is not shown, and ends as cancelled.
    if (ZorvModalScopesEnding())
        return IDCANCEL;
    // Closing the window the dialog works on (its parent) waits until it has ended; a close that
    // cannot wait ends it as Cancel does.
    CZorvModalScope scope(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, [this] { EndDialog(IDCANCEL); });
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd())
            owner = main->m_hWnd;
    }
    owner = TopLevelOf(owner);
    HWND focusBefore = ::GetFocus();
    bool disabledOwner = false;
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        disabledOwner = true;
    }
    auto restore = [&] {
        if (disabledOwner && ::IsWindow(owner))
            ::EnableWindow(owner, TRUE);
        if (m_hWnd)
            ShowWindow(SW_HIDE);
        if (m_hWnd)
            DestroyWindow();
        CloseHost();
        if (owner && ::IsWindow(owner))
            ::SetActiveWindow(owner);
        if (focusBefore && ::IsWindow(focusBefore))
            ::SetFocus(focusBefore);
        m_modal = false;
    };
    try {
        if (!CreateFromTemplate(*t, owner, true)) {
            restore();
            return -1;
        }
        // Unattended, or answered by a script, the dialog ends without its loop.
        INT_PTR answer = IDCANCEL;
        if (!m_ended && CZorvModal::AnswerTemplateDialog(*this, answer) && !m_ended)
            EndDialog(static_cast<int>(answer));
        if (!m_ended)
            RunModalLoop();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return m_nModalResult;
}

void CDialog::RunModalLoop()
{
    MSG msg{};
    while (!m_ended && m_hWnd && ::IsWindow(m_hWnd)) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            // The program is quitting: the loop ends and the quit goes on to the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (PreTranslateModal(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool CDialog::PreTranslateModal(MSG& msg)
{
    if (msg.message == WM_NULL)
        return false;
    if (IsInput(msg.message) && msg.hwnd && msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd)) {
        // Input for the disabled windows behind a modal dialog is dropped.
        HWND top = TopLevelOf(msg.hwnd);
        if (top != m_hWnd && !(top && ::GetWindow(top, GW_OWNER) == m_hWnd))
            return true;
    }
    for (HWND h = msg.hwnd; h; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(&msg))
            return true;
        if (h == m_hWnd || !(GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return false;
}

namespace {

// A key an edit control uses for itself (cut, copy, paste, undo, select all) typed into one.
bool IsEditingKey(const MSG& msg)
{
    wchar_t name[16]{};
    if (::GetClassNameW(msg.hwnd, name, 16) != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (static_cast<wchar_t>(towlower(static_cast<wint_t>(name[i]))) != L"edit"[i])
            return false;
    return ZorvEditKeepsKey(static_cast<UINT>(msg.wParam), true);
}

} // namespace

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (!msg || !m_hWnd)
        return FALSE;
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // A dialog inside a frame (a pane's or a view's) would take every key for its own: the frames
    // around it translate their accelerators first.
    if ((GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_CHILD) && !IsEditingKey(*msg) &&
        CFrameWnd::TranslateAcceleratorsAround(m_hWnd, msg))
        return TRUE;
    return IsDialogMessage(msg);
}

HWND CDialog::NextTabStop(HWND from, bool backwards) const
{
    // The controls in the dialog's order; the search starts at `from`'s place among them, so that
    // a control Tab does not stop at (a radio button after the first of its group) still has
    // its neighbours.
    std::vector<HWND> controls;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        controls.push_back(h);
    const auto isStop = [](HWND h) {
        auto style = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
        return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
    };
    // A control inside a nested child (a dialog inside a dialog) counts as that child.
    HWND near = from;
    while (near && ::GetParent(near) != m_hWnd && (GetWindowLongPtrW(near, GWL_STYLE) & WS_CHILD))
        near = ::GetParent(near);
    const std::size_t count = controls.size();
    const auto at = std::find(controls.begin(), controls.end(), near);
    if (at == controls.end()) {
        // From outside the controls: the first (or, backwards, the last) that takes the focus.
        if (backwards) {
            const auto found = std::find_if(controls.rbegin(), controls.rend(), isStop);
            return found == controls.rend() ? nullptr : *found;
        }
        const auto found = std::find_if(controls.begin(), controls.end(), isStop);
        return found == controls.end() ? nullptr : *found;
    }
    const std::size_t start = static_cast<std::size_t>(at - controls.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        HWND h = controls[backwards ? (start + count - step) % count : (start + step) % count];
        if (isStop(h))
            return h;
    }
    return nullptr;
}

void CDialog::NextDlgCtrl() const
{
    if (HWND next = NextTabStop(::GetFocus(), false))
        const_cast<CDialog*>(this)->GotoDlgCtrl(next);
}

void CDialog::PrevDlgCtrl() const
{
    if (HWND prev = NextTabStop(::GetFocus(), true))
        const_cast<CDialog*>(this)->GotoDlgCtrl(prev);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        GotoDlgCtrl(control->m_hWnd);
}

void CDialog::GotoDlgCtrl(HWND control)
{
    if (!control || !::IsWindow(control))
        return;
    ::SetFocus(control);
    // An edit reached through the dialog has its whole text selected.
    if (DialogCodeOf(control) & DLGC_HASSETSEL)
        ::SendMessageW(control, EM_SETSEL, 0, -1);
}

void CDialog::SetDefID(UINT id)
{
    SendMessage(DM_SETDEFID, id);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    if (rect)
        *rect = ZorvMapDialogRect(*rect, m_baseUnits);
}

BOOL CDialog::IsDialogMessage(MSG* msg)
{
    if (!msg || !m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return FALSE;
    // A page that is a control of the dialog around it (DS_CONTROL) leaves its keys to that
    // dialog's manager: Esc there cancels the dialog, not the page.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
    if ((style & WS_CHILD) && (style & DS_CONTROL)) {
        HWND parent = ::GetParent(m_hWnd);
        if (auto* outer = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(parent)); outer && ZorvIsDialogWindow(parent))
            return outer->IsDialogMessage(msg);
    }
    // A key a control's widget left to the dialog's own window (Tab or Enter on a button) is
    // still the focus window's, as keys go to the window that has the focus.
    HWND focus = msg->hwnd;
    if (HWND current = ::GetFocus(); focus == m_hWnd && current && ::IsChild(m_hWnd, current))
        focus = current;
    UINT code = focus == m_hWnd ? 0 : DialogCodeOf(focus, msg);
    if (code & DLGC_WANTALLKEYS)
        return FALSE;
    if (msg->message == WM_CHAR) {
        // The characters of the keys the dialog manager handles are eaten.
        return (msg->wParam == '\t' && !(code & DLGC_WANTTAB)) || msg->wParam == '\r' || msg->wParam == 0x1B;
    }
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return FALSE;
        const bool back = ::GetKeyState(VK_SHIFT) < 0;
        // A group of radio buttons is one stop: Tab leaves the one the focus is in, and goes into
        // another at its checked button.
        const std::vector<HWND> own = IsRadio(focus) ? RadioGroupOf(focus) : std::vector<HWND>();
        HWND next = NextTabStop(focus, back);
        for (std::size_t guard = 0; next && guard < own.size() && std::find(own.begin(), own.end(), next) != own.end();
             ++guard)
            next = NextTabStop(next, back);
        if (next) {
            if (IsRadio(next))
                for (HWND radio : RadioGroupOf(next))
                    if (::SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED)
                        next = radio;
            GotoDlgCtrl(next);
        }
        return TRUE;
    }
    case VK_RETURN: {
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            if (::IsWindowEnabled(focus))
                ::SendMessageW(focus, BM_CLICK, 0, 0);
            return TRUE;
        }
        DWORD def = GetDefID();
        UINT id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        if (button && !::IsWindowEnabled(button))
            return TRUE; // a disabled default button does nothing
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    case VK_ESCAPE: {
        HWND button = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (button && !::IsWindowEnabled(button))
            return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        if ((code & DLGC_WANTARROWS) || !IsRadio(focus))
            return FALSE;
        bool back = msg->wParam == VK_UP || msg->wParam == VK_LEFT;
        const std::vector<HWND> group = RadioGroupOf(focus);
        auto it = std::find(group.begin(), group.end(), focus);
        if (group.size() < 2 || it == group.end())
            return TRUE;
        std::size_t i = static_cast<std::size_t>(it - group.begin());
        HWND next = back ? group[(i + group.size() - 1) % group.size()] : group[(i + 1) % group.size()];
        ::SetFocus(next);
        if ((GetWindowLongPtrW(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            ::SendMessageW(next, BM_CLICK, 0, 0);
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    if (m_modal) {
        m_ended = true;
        // Wakes the modal loop if it waits.
        if (m_hWnd)
            ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    if (!m_hWnd)
        return FALSE;
    bool wasLocked = m_lockout;
    m_lockout = true;
    CDataExchange dx(this, saveAndValidate);
    BOOL ok = TRUE;
    try {
        DoDataExchange(&dx);
    } catch (const CZorvDataExchangeFailure&) {
        ok = FALSE;
    }
    m_lockout = wasLocked;
    return ok;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_lockout && lParam != 0)
        return TRUE; // a control's notification while UpdateData writes to it
    if (lParam != 0) {
        CWnd* control = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (control && control != this
            && control->OnCmdMsg(LOWORD(wParam), static_cast<int>(ZORV_REFLECT_CODE(HIWORD(wParam))), nullptr, nullptr))
            return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_lockout)
        return TRUE;
    return CWnd::OnNotify(wParam, lParam, result);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // Commands the dialog does not handle go on to its owner and then the application.
    if ((code != CN_COMMAND && code != static_cast<int>(CN_UPDATE_COMMAND_UI)) || id == 0 || id >= 0xF000)
        return FALSE;
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (CWnd* owner = CWnd::FromHandlePermanent(parent))
        if (owner->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_CLOSE:
        // The close box: as Esc.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
        return 0;
    case DM_GETDEFID: {
        if (m_defId)
            return MAKELONG(m_defId, DC_HASDEFID);
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (DialogCodeOf(h) & DLGC_DEFPUSHBUTTON)
                return MAKELONG(::GetDlgCtrlID(h), DC_HASDEFID);
        return 0;
    }
    case DM_SETDEFID: {
        UINT old = m_defId;
        m_defId = static_cast<UINT>(wParam);
        // The button styles follow: the new default is a default push button, the old one not.
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            UINT c = DialogCodeOf(h);
            if (!(c & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                continue;
            bool isDefault = static_cast<UINT>(::GetDlgCtrlID(h)) == m_defId;
            ::SendMessageW(h, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
        (void)old;
        return TRUE;
    }
    case WM_PAINT: {
        // Painting nothing still erases the background (the class brush, or a colour of its own).
        PAINTSTRUCT ps{};
        BeginPaint(m_hWnd, &ps);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_SETFOCUS:
        // The dialog passes the focus on to its first control.
        if (HWND first = NextTabStop(nullptr, false))
            GotoDlgCtrl(first);
        return 0;
    default: return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    }
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        if (HWND h = ::GetDlgItem(m_hWnd, id))
            ::SendMessageW(h, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (HWND h = ::GetDlgItem(m_hWnd, id); h && ::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return id;
    return 0;
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    if (HWND h = ::GetDlgItem(m_hWnd, id))
        ::SendMessageW(h, BM_SETCHECK, check, 0);
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    HWND h = ::GetDlgItem(m_hWnd, id);
    return h ? static_cast<UINT>(::SendMessageW(h, BM_GETCHECK, 0, 0)) : 0;
}

void CDialog::SetDlgItemText(int id, LPCWSTR text)
{
    if (HWND h = ::GetDlgItem(m_hWnd, id))
        ::SetWindowTextW(h, text);
}

void CDialog::SetDlgItemText(int id, const char* text)
{
    std::wstring w = unicode::Utf8ToWide(text ? text : "");
    SetDlgItemText(id, w.c_str());
}

int CDialog::GetDlgItemText(int id, CStringW& text) const
{
    text.Empty();
    if (CWnd* w = GetDlgItem(id))
        w->GetWindowText(text);
    return text.GetLength();
}

int CDialog::GetDlgItemText(int id, CStringA& text) const
{
    CStringW w;
    GetDlgItemText(id, w);
    text = CStringA(unicode::WideToUtf8(w.GetString()).c_str());
    return text.GetLength();
}

void CDialog::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    SetDlgItemText(id, s.c_str());
}

UINT CDialog::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CStringA text;
    GetDlgItemText(id, text);
    std::string s = text.GetString();
    if (translated)
        *translated = FALSE;
    try {
        std::size_t used = 0;
        long long v = std::stoll(s, &used, 10);
        while (used < s.size() && (s[used] == ' ' || s[used] == '\t'))
            ++used;
        if (used != s.size() || (!isSigned && v < 0) || v > 0xFFFFFFFFLL || v < INT32_MIN)
            return 0;
        if (translated)
            *translated = TRUE;
        return static_cast<UINT>(v);
    } catch (...) {
        return 0;
    }
}
