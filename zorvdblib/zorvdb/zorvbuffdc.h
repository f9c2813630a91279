#pragma once
// CZorvBuffDC: the back buffer of a view. A memory device context with a bitmap of the window's
// client size that imitates the target's mapping; the display draws a whole picture into it and
// puts it on the window with one block transfer (ZorvBitBlt), so the window does not flicker.
#include "mfc/atltypes.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/zorvexport.h"

class CWnd;

class ZORVDB_EXPORT CZorvBuffDC {
public:
    CZorvBuffDC(CDC& dc, CWnd* wnd);
    virtual ~CZorvBuffDC();
    CZorvBuffDC(const CZorvBuffDC&) = delete;
    CZorvBuffDC& operator=(const CZorvBuffDC&) = delete;

    // The memory device context, or the target itself when the buffer could not be made.
    CDC& GetDC() { return m_valid ? m_memDC : *m_target; }
    // Gives `dest` the buffer's mapping and copies the logical rectangle onto it; a buffer that
    // is not valid changes nothing on `dest`.
    void ZorvBitBlt(CDC* dest, DWORD rop);
    // Fills the logical rectangle with the target's current background colour.
    void ClearRect();
    CWnd* GetWindow() const { return m_wnd; }
    bool IsValid() const { return m_valid != 0; }
    const CRect& ClientRect() const { return m_client; }
    const CRect& LogicalRect() const { return m_logical; }
    CBitmap& Bitmap() { return m_bitmap; }

private:
    CWnd* m_wnd;
    CDC* m_target;
    int m_valid = 0;
    CDC m_memDC;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CRect m_client;
    CRect m_logical;
};

// Copies the mapping of `from` onto `to`: mode, window origin, viewport origin, window extent,
// viewport extent, in this order.
ZORVDB_EXPORT void ZorvCopyMapping(const CDC& from, CDC& to);
// The logical rectangle of a device context: window origin to window origin plus extent.
ZORVDB_EXPORT CRect ZorvLogicalRect(const CDC& dc);
