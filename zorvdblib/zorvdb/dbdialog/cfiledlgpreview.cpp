#include "zorvdb/dbdialog/cfiledlgpreview.h"

#include <strings.h>

CFileDlgPreview::CFileDlgPreview(BOOL open, const char* defaultExt, const char* fileName, DWORD flags,
    const char* filter, CWnd* parent)
    : CFileDialog(open, defaultExt, fileName, flags, filter, parent, 0, TRUE)
{
}

BOOL CFileDlgPreview::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    CWnd* frame = GetParent();
    if (!frame) return TRUE;
    CRect client;
    frame->GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    frame->MoveWindow(0, 0, width + 200, height + 32, TRUE);
    // Owner-drawn: the control paints the picture itself.
    m_preview.Create(L"", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_OWNERDRAW, CRect(width, 33, width + 185, height - 90),
        frame, kPreviewId);
    return TRUE;
}

void CFileDlgPreview::OnFolderChange()
{
    m_bFolderChanged = TRUE;
}

void CFileDlgPreview::OnFileNameChange()
{
    if (m_bFolderChanged) {
        m_bFolderChanged = FALSE;
        m_preview.ClearPreview();
        return;
    }
    m_preview.m_strPath = CStringW(GetPathName());
    if (strcasecmp(GetFileExt().GetString(), "qdx") == 0)
        m_preview.LoadThumbnail();
    else
        m_preview.ClearPreview();
}
