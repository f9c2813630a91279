#include "zorvdb/dbdialog/cfiledlgpreview.h"

#include "zorvdb/zorvdbdatabase.h"

#include <algorithm>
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
    // Owner-drawn: the control paints the picture itself. It has the thumbnail's proportions,
    // so that the picture fills it: a control as tall as the frame allows (185 x 277 pixels in a
    // frame 400 high) would show the 160 x 120 picture in a band across its middle.
    constexpr int w = CZorvDbDatabase::kThumbnailWidth, h = CZorvDbDatabase::kThumbnailHeight;
    const int bottom = std::min(height - 90, 33 + (185 * h + w / 2) / w);
    m_preview.Create(L"", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_OWNERDRAW, CRect(width, 33, width + 185, bottom),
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
