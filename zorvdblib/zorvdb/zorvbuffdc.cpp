/*
 * Draws off screen into a bitmap of the window's client size and copies it to a target in one
 * blit. Both contexts share one mapping, so drawing code can use the same logical coordinates on
 * either.
 */
#include "zorvdb/zorvbuffdc.h"

#include "mfcwnd/wnd.h"

void ZorvCopyMapping(const CDC& from, CDC& to)
{
    // The mode goes first, since fixed mapping modes ignore extents; an isotropic mode needs the
    // window extent before the viewport extent.
    to.SetMapMode(from.GetMapMode());
    const CPoint wo = from.GetWindowOrg();
    to.SetWindowOrg(wo.x, wo.y);
    const CPoint vo = from.GetViewportOrg();
    to.SetViewportOrg(vo.x, vo.y);
    const CSize we = from.GetWindowExt();
    to.SetWindowExt(we.cx, we.cy);
    const CSize ve = from.GetViewportExt();
    to.SetViewportExt(ve.cx, ve.cy);
}

CRect ZorvLogicalRect(const CDC& dc)
{
    const CPoint wo = dc.GetWindowOrg();
    const CSize we = dc.GetWindowExt();
    // Negative extents give an inverted rectangle: origin (10, 20) with extent (100, -50) ends at
    // (110, -30).
    return CRect(wo.x, wo.y, wo.x + we.cx, wo.y + we.cy);
}

CZorvBuffDC::CZorvBuffDC(CDC& dc, CWnd* wnd) : m_wnd(wnd), m_target(&dc)
{
    if (wnd && wnd->m_hWnd) wnd->GetClientRect(&m_client);
    if (!m_memDC.CreateCompatibleDC(&dc)) return;
    if (m_client.Width() <= 0 || m_client.Height() <= 0 ||
        !m_bitmap.CreateCompatibleBitmap(&dc, m_client.Width(), m_client.Height())) {
        m_memDC.DeleteDC();
        return;
    }
    m_valid = 1;
    m_oldBitmap = m_memDC.SelectObject(&m_bitmap);
    ZorvCopyMapping(dc, m_memDC);
    m_logical = ZorvLogicalRect(dc);
    ClearRect();
}

CZorvBuffDC::~CZorvBuffDC()
{
    if (m_valid) {
        // A bitmap cannot be deleted while selected, so the old one goes back first.
        m_memDC.SelectObject(m_oldBitmap);
        m_bitmap.DeleteObject();
        m_memDC.DeleteDC();
    }
}

void CZorvBuffDC::ClearRect()
{
    if (!m_valid) return;
    CBrush brush(m_target->GetBkColor());
    m_memDC.FillRect(&m_logical, &brush);
}

void CZorvBuffDC::ZorvBitBlt(CDC* dest, DWORD rop)
{
    if (!m_valid || !dest) return;
    // `dest` keeps this mapping afterwards.
    ZorvCopyMapping(m_memDC, *dest);
    m_logical = ZorvLogicalRect(m_memDC);
    dest->BitBlt(m_logical.left, m_logical.top, m_logical.Width(), m_logical.Height(), &m_memDC, m_logical.left,
                 m_logical.top, rop);
}
