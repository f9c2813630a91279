#include "mfcui/cfiledialog.h"

#include "mfcui/cdialog.h"
#include "mfcui/cwinapp.h"
#include "win/unicodeconv.h"

#include <QFileInfo>

namespace {

HWND DialogOwnerOf(HWND hwnd)
{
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
        kFrameWidth, kFrameHeight, owner, nullptr, nullptr, nullptr);
    if (!m_frame)
        return false;
    RECT rc{0, 0, kFrameWidth, kFrameHeight};
    ::GetClientRect(m_frame, &rc);
    if (!Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(m_frame), 0)) {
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
    const CStringA before = m_path;
    // Without windows of ours the question is still asked, with nothing to follow it.
    if (CreateFrame()) {
        request.site = &m_site;
        OnInitDialog();
    }
    std::string path;
    const bool chosen = CZorvModal::FileDialog(request, path) && !path.empty();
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
    return CStringA(QFileInfo(QString::fromUtf8(m_path.GetString())).suffix().toStdString().c_str());
}

CStringA CFileDialog::GetFileTitle() const
{
    return CStringA(QFileInfo(QString::fromUtf8(m_path.GetString())).completeBaseName().toStdString().c_str());
}
