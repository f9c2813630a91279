#pragma once
// The open and save dialog of drawings with a thumbnail: the file dialog widens its frame and
// shows, beside the chooser, the picture stored in the header of the selected ".qdx" file.
#include "mfc/cstring.h"
#include "mfcui/cbutton.h"
#include "mfcui/cfiledialog.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbdialog/cpreviewstatic.h"
#include "zorvdb/zorvexport.h"

class ZORVDB_EXPORT CFileDlgPreview : public CFileDialog {
public:
    // The id of the thumbnail in the frame.
    static constexpr UINT kPreviewId = 8106;

    CFileDlgPreview(BOOL open, const char* defaultExt = nullptr, const char* fileName = nullptr,
        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr, CWnd* parent = nullptr);

    CButton m_button;
    CPreviewStatic m_preview;
    CFont m_font;
    BOOL m_bFolderChanged = FALSE;
    CStringW m_strUnused;

protected:
    BOOL OnInitDialog() override;
    void OnFolderChange() override;
    void OnFileNameChange() override;
};
