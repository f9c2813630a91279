/*
 * Asks for a file name through CZorvModal while hidden host windows stand in for the dialog.
 * DoModal copies the settings into a request, builds the windows, disables their owner and blocks
 * in the chooser. Meanwhile the chooser reports through m_site, which updates m_path and calls the
 * virtual handlers. Afterwards m_path holds the accepted path, or its earlier value on a cancel.
 */
#include "mfcui/cfiledialog.h"

#include "mfcui/cdialog.h"
#include "mfcui/cwinapp.h"
#include "win/unicodeconv.h"

#include <QFileInfo>

#include <algorithm>

namespace {

HWND DialogOwnerOf(HWND hwnd)
{
    // GetParent of a popup gives its owner, so the walk must stop at the first window without
    // WS_CHILD.
    while (hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

} // namespace

CFileDialog::CFileDialog(BOOL open, const char* defaultExt, const char* fileName, DWORD flags, const char* filter,
    CWnd* parent, DWORD, BOOL)
    : m_open(open), m_defaultExt(defaultExt ? defaultExt : ""), m_fileName(fileName ? fileName : ""), m_flags(flags),
      m_filter(filter ? filter : ""), m_pParentWnd(parent)
{
}

int CFileDialog::FrameWidth()
{
    // A chooser needing 720 pixels gets 720; one needing 450 still gets 600.
    return std::max(kFrameWidth, ZorvFileChooserWidth());
}

CFileDialog::~CFileDialog()
{
    DestroyFrame();
}

bool CFileDialog::CreateFrame()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd())
            owner = main->m_hWnd;
    }
    owner = DialogOwnerOf(owner);
    std::string title = m_title.empty() ? (m_open ? "Open" : "Save As") : m_title;
    std::wstring caption = unicode::Utf8ToWide(title);
    m_frame = ::CreateWindowExW(0, ZorvDialogClassName(), caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
        FrameWidth(), kFrameHeight, owner, nullptr, nullptr, nullptr);
    if (!m_frame)
        return false;
    RECT rc{0, 0, FrameWidth(), kFrameHeight};
    ::GetClientRect(m_frame, &rc);
    if (!Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(m_frame), 0)) {
        // Clears m_frame too, so DoModal then finds no owner to disable and sends no site.
        DestroyFrame();
        return false;
    }
    return true;
}

void CFileDialog::DestroyFrame()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_frame && ::IsWindow(m_frame))
        ::DestroyWindow(m_frame);
    m_frame = nullptr;
}

void CFileDialog::Site::SelectionChanged(const std::string& path)
{
    // Set before the handler runs, because overrides read the selection through GetPathName.
    m_dialog.m_path = path.c_str();
    m_dialog.OnFileNameChange();
}

INT_PTR CFileDialog::DoModal()
{
    ZorvFileDialogRequest request;
    request.open = m_open != FALSE;
    request.title = m_title;
    request.filter = m_filter;
    request.defaultExt = m_defaultExt;
    request.initialName = m_fileName;
    request.flags = m_flags;
    // Browsing overwrites m_path, so a cancel needs this copy.
    const CStringA before = m_path;
    // Without windows of ours the question is still asked, with nothing to follow it.
    if (CreateFrame()) {
        request.site = &m_site;
        OnInitDialog();
    }
    // The window the dialog belongs to takes no input while it is open (its keys run nothing),
    // and has it back afterwards with the focus where it was.
    HWND owner = m_frame ? ::GetWindow(m_frame, GW_OWNER) : nullptr;
    const HWND focusBefore = ::GetFocus();
    // An owner that was already disabled, say by an outer modal dialog, must stay so afterwards.
    const bool disabled = owner && ::IsWindowEnabled(owner);
    if (disabled)
        ::EnableWindow(owner, FALSE);
    const auto giveBack = [&] {
        if (disabled && ::IsWindow(owner))
            ::EnableWindow(owner, TRUE);
        if (focusBefore && ::IsWindow(focusBefore))
            ::SetFocus(focusBefore);
    };
    std::string path;
    bool chosen = false;
    try {
        chosen = CZorvModal::FileDialog(request, path) && !path.empty();
    } catch (...) {
        // The owner must not stay disabled when the chooser throws; the destructor removes the
        // frame.
        giveBack();
        throw;
    }
    // The owner is enabled before its popup goes, since Windows cannot activate a disabled owner
    // and would pick another window.
    giveBack();
    DestroyFrame();
    // A file that must exist and does not is refused, as the dialog would.
    if (!chosen || (m_open && (m_flags & OFN_FILEMUSTEXIST) && !QFileInfo::exists(QString::fromStdString(path)))) {
        m_path = before;
        return IDCANCEL;
    }
    m_path = path.c_str();
    return IDOK;
}

CStringA CFileDialog::GetFileName() const
{
    return CStringA(QFileInfo(QString::fromUtf8(m_path.GetString())).fileName().toStdString().c_str());
}

CStringA CFileDialog::GetFileExt() const
{
    // For "/a/b.tar.gz" this gives "gz", without the dot, and GetFileTitle gives "b.tar".
    return CStringA(QFileInfo(QString::fromUtf8(m_path.GetString())).suffix().toStdString().c_str());
}

CStringA CFileDialog::GetFileTitle() const
{
    return CStringA(QFileInfo(QString::fromUtf8(m_path.GetString())).completeBaseName().toStdString().c_str());
}
