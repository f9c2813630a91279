#pragma once
// The thumbnail of a drawing file: a static control that reads the picture stored in the file's
// header and paints it stretched over its client area (white without one).
#include "mfc/cstring.h"
#include "mfcui/cstatic.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/zorvexport.h"

#include <cstddef>

class ZORVDB_EXPORT CPreviewStatic : public CStatic {
public:
    CPreviewStatic();
    ~CPreviewStatic() override;

    CBitmap* m_pBitmap;
    CDC m_memDC;
    BOOL m_bDCReady = FALSE;
    int m_nBmpWidth = 0;
    int m_nBmpHeight = 0;
    CStringW m_strPath;
    CRect m_rcClient;
    BOOL m_bHasImage = FALSE;

    // Reads the thumbnail of the drawing file at the path. A file that cannot be opened or yields
    // nothing leaves the picture as it is; a thumbnail that does not fit in its block, or that is
    // no picture we read, clears it.
    void LoadThumbnail();
    // Makes the picture from a packed device-independent bitmap; false (picture cleared) when the
    // data are no such bitmap.
    bool SetImage(const BYTE* dib, std::size_t size);
    void ClearPreview();
    // Where a picture of width x height is painted in `client`: as large as fits with its
    // proportions kept, centred.
    static CRect FitRect(const CRect& client, int width, int height);

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
