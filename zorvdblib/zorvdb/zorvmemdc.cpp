/*
 * Buffers one painting pass: the constructor prepares a bitmap with the target's mapping, and the
 * destructor copies it back and releases it.
 */
#include "zorvdb/zorvmemdc.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/zorvbuffdc.h"

CZorvMemDC::CZorvMemDC(CDC& dc, CWnd* wnd) : m_target(&dc)
{
    if (wnd && wnd->m_hWnd) {
        wnd->GetClientRect(&m_client);
        // A client width of 800 scrolled by 200 gives a bitmap 1000 wide.
        m_client.right += wnd->GetScrollPos(SB_HORZ);
        m_client.bottom += wnd->GetScrollPos(SB_VERT);
    }
    if (!m_memDC.CreateCompatibleDC(&dc)) return;
    if (m_client.Width() <= 0 || m_client.Height() <= 0 ||
        !m_bitmap.CreateCompatibleBitmap(&dc, m_client.Width(), m_client.Height())) {
        // m_valid stays 0, so drawing goes straight to the target.
        m_memDC.DeleteDC();
        return;
    }
    m_valid = 1;
    m_oldBitmap = m_memDC.SelectObject(&m_bitmap);
    ZorvCopyMapping(dc, m_memDC);
    m_logical = ZorvLogicalRect(dc);
}

CZorvMemDC::~CZorvMemDC()
{
    if (!m_valid) return;
    m_target->BitBlt(m_logical.left, m_logical.top, m_logical.Width(), m_logical.Height(), &m_memDC, m_logical.left,
                     m_logical.top, SRCCOPY);
    // GDI does not delete a bitmap still selected into a device context.
    m_memDC.SelectObject(m_oldBitmap);
    m_bitmap.DeleteObject();
    m_memDC.DeleteDC();
}
