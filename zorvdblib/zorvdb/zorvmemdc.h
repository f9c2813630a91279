#pragma once
// CZorvMemDC: a memory device context for one painting pass. What is drawn into it between
// construction and destruction is copied onto the target, at the same logical place, when it
// is destroyed. Its bitmap also covers the part of the window scrolled away.
#include "mfc/atltypes.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/zorvexport.h"

class CWnd;

class ZORVDB_EXPORT CZorvMemDC {
public:
    CZorvMemDC(CDC& dc, CWnd* wnd);
    virtual ~CZorvMemDC();
    CZorvMemDC(const CZorvMemDC&) = delete;
    CZorvMemDC& operator=(const CZorvMemDC&) = delete;

    // The memory device context, or the target itself when it could not be made.
    CDC& GetDC() { return m_valid ? m_memDC : *m_target; }
    bool IsValid() const { return m_valid != 0; }
    const CRect& ClientRect() const { return m_client; }
    CBitmap& Bitmap() { return m_bitmap; }

private:
    CDC* m_target;
    int m_valid = 0;
    CDC m_memDC;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CRect m_client;
    CRect m_logical;
};
