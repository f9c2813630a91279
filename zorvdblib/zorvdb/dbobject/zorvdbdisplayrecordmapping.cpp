// The display record's mapping: world, logical and device coordinates, fitting the window to
// the client area (or to the printable page) and the device context's mapping.
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"

#include "mfcui/cview.h"
#include "mfcwnd/dc.h"
#include "zorvdb/zorvdbdatabase.h"

#include <cmath>

namespace {

// The client rectangle remembered by the last fitting on screen, for all records together.
CRect g_rememberedClient;

LONG Trunc(double v) { return ZorvDbToLong(v); }

} // namespace

void CZorvDbDisplayTableRecord::ForgetRememberedClient() { g_rememberedClient = CRect(); }

CZorvGePoint2d CZorvDbDisplayTableRecord::GetLogicalPoint(CPoint dev) const
{
    return CZorvGePoint2d((m_logicalWindow.left + dev.x * m_scaleX) / _dDispScale,
                          (m_logicalWindow.bottom - dev.y * m_scaleY) / _dDispScale);
}

CPoint CZorvDbDisplayTableRecord::GetDecivePoint(const CZorvGePoint2d& pt) const
{
    // Before the first mapping there is no scale: every point is the window's corner.
    if (m_scaleX == 0.0 || m_scaleY == 0.0) return CPoint(0, 0);
    return CPoint(Trunc((pt.x * _dDispScale - m_logicalWindow.left) / m_scaleX + 0.5),
                  Trunc((m_logicalWindow.bottom - pt.y * _dDispScale) / m_scaleY + 0.5));
}

void CZorvDbDisplayTableRecord::MakeUpDisplayWindow(CDC* dc)
{
    if (!dc) return;
    const CRect keptWorld = m_worldWindow;
    const CRect keptClient = m_client;
    const bool printing = dc->IsPrinting() != FALSE;
    if (printing) {
        dc->SetBkColor(RGB(255, 255, 255));
        m_printing = true;
        // The printable area in the page's device units (the device origin is its corner).
        const int offX = dc->GetDeviceCaps(PHYSICALOFFSETX);
        const int offY = dc->GetDeviceCaps(PHYSICALOFFSETY);
        m_client = CRect(0, 0, dc->GetDeviceCaps(PHYSICALWIDTH) - 2 * offX, dc->GetDeviceCaps(PHYSICALHEIGHT) - 2 * offY);
        // The page shows the whole drawing, as large as the printable area allows.
        getExtend();
        m_printWindow = ExtentsWindow();
    } else {
        m_printing = false;
        CRect client;
        if (m_view && m_view->m_hWnd) m_view->GetClientRect(&client);
        m_client = client;
    }
    // An empty client area (a minimised or not yet laid out view, a page without a printable
    // area) has no mapping: everything stays as it was.
    if (m_client.Width() <= 0 || m_client.Height() <= 0) {
        m_worldWindow = keptWorld;
        if (printing) {
            m_client = keptClient;
            m_printing = false;
        } else {
            m_client = keptClient.Width() > 0 ? keptClient : m_client;
        }
        return;
    }
    dc->SetMapMode(MM_ISOTROPIC);
    m_aspect = static_cast<double>(m_client.Height()) / m_client.Width();
    InitViewCoordinates();
    if (!printing) {
        if (CZorvDbDatabase* d = db()) {
            d->settings().viewMin = {static_cast<double>(m_worldWindow.left), static_cast<double>(m_worldWindow.top)};
            d->settings().viewMax = {static_cast<double>(m_worldWindow.right), static_cast<double>(m_worldWindow.bottom)};
        }
        m_limit1.set(m_worldWindow.left, m_worldWindow.bottom);
        m_limit2.set(m_worldWindow.right, m_worldWindow.top);
        m_scaleX = static_cast<double>(m_logicalWindow.Width()) / m_client.Width();
        m_scaleY = static_cast<double>(m_logicalWindow.Height()) / m_client.Height();
        m_centre = CPoint((m_client.left + m_client.right) / 2, (m_client.top + m_client.bottom) / 2);
    }
    ApplyMapping(dc);
    if (printing) {
        m_worldWindow = keptWorld;
        m_client = keptClient;
        m_printing = false;
    }
}

void CZorvDbDisplayTableRecord::ApplyMapping(CDC* dc) const
{
    dc->SetWindowOrg(m_logicalWindow.left, m_logicalWindow.top);
    dc->SetViewportOrg(m_client.left, m_client.bottom);
    dc->SetWindowExt(std::max<LONG>(1, m_logicalWindow.Width()), std::max<LONG>(1, m_logicalWindow.Height()));
    dc->SetViewportExt(m_client.Width(), -m_client.Height());
}

void CZorvDbDisplayTableRecord::InitViewCoordinates()
{
    double left, top, right, bottom;
    if (m_printing) {
        left = m_printWindow.left;
        top = m_printWindow.top;
        right = m_printWindow.right;
        bottom = m_printWindow.bottom;
    } else {
        left = m_logicalWindow.left;
        top = m_logicalWindow.top;
        right = m_logicalWindow.right;
        bottom = m_logicalWindow.bottom;
    }
    // A window without width or height cannot be fitted: it becomes one logical unit wide/high.
    if (right - left < 1) right = left + 1;
    if (bottom - top < 1) bottom = top + 1;
    const double w = right - left;
    const double h = bottom - top;
    const double ratio = h / w;
    if (std::fabs(ratio - m_aspect) > 0.001) {
        if (m_aspect < ratio) {
            const double d = h / m_aspect - w;
            left -= d / 2;
            right += d / 2;
        } else {
            const double d = w * m_aspect - h;
            top -= d / 2;
            bottom += d / 2;
        }
    }
    CRect r(Trunc(left), Trunc(top), Trunc(right), Trunc(bottom));
    if (!m_printing && m_view && m_scaleX > 0.0 && m_client != g_rememberedClient) {
        // The scale stays as it was when the window is resized.
        const double k = (static_cast<double>(r.Width()) / m_client.Width()) / m_scaleX;
        const double round = k > 1 ? 0.5 : -0.5;
        const LONG dx = Trunc((r.Width() * k - r.Width()) / 2 + round);
        const LONG dy = Trunc((r.Height() * k - r.Height()) / 2 + round);
        r.left += dx;
        r.top += dy;
        r.right -= dx;
        r.bottom -= dy;
    }
    // Remembered from the first fitting on: otherwise the first zoom after start-up would be
    // taken for a resize and partly undone.
    if (!m_printing && m_view) g_rememberedClient = m_client;
    m_logicalWindow = r;
    m_worldWindow = CRect(Trunc(r.left / _dDispScale), Trunc(r.top / _dDispScale), Trunc(r.right / _dDispScale),
                          Trunc(r.bottom / _dDispScale));
}
