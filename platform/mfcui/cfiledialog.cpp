#include "mfcui/cfiledialog.h"

#include "mfcui/zorvmodal.h"

#include <QFileInfo>

CFileDialog::CFileDialog(BOOL open, const char* defaultExt, const char* fileName, DWORD flags, const char* filter, CWnd*)
    : m_open(open), m_defaultExt(defaultExt ? defaultExt : ""), m_fileName(fileName ? fileName : ""), m_flags(flags),
      m_filter(filter ? filter : "")
{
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
    std::string path;
    if (!CZorvModal::FileDialog(request, path) || path.empty())
        return IDCANCEL;
    // A file that must exist and does not is refused, as the dialog would.
    if (m_open && (m_flags & OFN_FILEMUSTEXIST) && !QFileInfo::exists(QString::fromStdString(path)))
        return IDCANCEL;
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
