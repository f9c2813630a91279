// The display record's drawing: the back buffer, the entities, the grid, highlighting, printing.
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"

#include "mfcui/cview.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbtracker/zorvmultientitytracker.h"
#include "zorvdb/zorvbuffdc.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvmemdc.h"

#include <cmath>

namespace {
// The grid is left out when its lines would be closer than this many pixels.
constexpr double kMinGridPixels = 4.0;
} // namespace

void CZorvDbDisplayTableRecord::Draw(CDC* dc)
{
    if (!dc) return;
    if (dc->IsPrinting()) {
        CBrush brush(dc->GetBkColor());
        dc->FillRect(&m_logicalWindow, &brush);
        DrawEntities(dc);
        return;
    }
    if (!m_view || !m_view->m_hWnd) return;
    CZorvDbDatabase* d = db();
    auto* buffer = new CZorvBuffDC(*dc, m_view);
    if (d) d->setBuffDC(buffer);
    if (!buffer->IsValid()) {
        // No picture to make (an empty client area): nothing is drawn.
        if (!d) delete buffer;
        return;
    }
    CDC& mem = buffer->GetDC();
    mem.SetBkColor(dc->GetBkColor());
    DrawEntities(&mem);
    if (d && d->commandHandler()) d->commandHandler()->TrackerDraw(&mem);
    buffer->ZorvBitBlt(dc, SRCCOPY);
    // A drag in progress shows its preview again over the fresh picture.
    if (d && d->runningTracker() && dc == d->viewDC())
        if (auto* drag = dynamic_cast<CZorvMultiEntityTracker*>(static_cast<CZorvDbEntityTracker*>(d->runningTracker())))
            drag->RepaintPreview();
    if (!d) delete buffer;
}

void CZorvDbDisplayTableRecord::DrawEntities(CDC* dc)
{
    if (!dc) return;
    const bool printing = dc->IsPrinting() != FALSE;
    for (const CZorvDbObjectId& id : m_displayed) {
        auto* entity = dynamic_cast<CZorvDbEntity*>(id.getPObject());
        if (!entity) continue;
        if (printing) {
            // Printed in the layer's colour, so that white becomes black on the white page.
            const CZorvDbObjectId own = entity->ColorId();
            entity->setColor(255, true);
            entity->Draw(dc);
            entity->setColor(own, true);
        } else {
            entity->Draw(dc);
        }
    }
    DrawGrid(dc);
}

void CZorvDbDisplayTableRecord::DrawGrid(CDC* dc)
{
    CZorvDbDatabase* d = db();
    if (!dc || !d || !d->settings().gridShown) return;
    const auto& s = d->settings();
    const double step = std::trunc(s.gridSpacing * _dDispScale) * s.gridFactor;
    // A step of nothing, or one so small that the lines would fill the view, draws no grid.
    if (!(step >= 1.0) || step > 2147483647.0) return;
    if (m_scaleX > 0.0 && step / m_scaleX < kMinGridPixels) return;
    const long long istep = static_cast<long long>(step);
    const CRect& L = m_logicalWindow;
    const long long x0 = (L.left / istep) * istep;
    const long long y0 = (L.top / istep) * istep;
    CPen grid(PS_DOT, 0, RGB(100, 100, 100));
    CPen axes(PS_DOT, 0, RGB(180, 0, 0));
    CPen* old = dc->SelectObject(&grid);
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    for (long long x = x0; x < L.right; x += istep) {
        dc->MoveTo(static_cast<int>(x), L.top);
        dc->LineTo(static_cast<int>(x), L.bottom);
    }
    for (long long y = y0; y < L.bottom; y += istep) {
        dc->MoveTo(L.left, static_cast<int>(y));
        dc->LineTo(L.right, static_cast<int>(y));
    }
    dc->SelectObject(&axes);
    if (L.left <= 0 && L.right >= 0) {
        dc->MoveTo(0, L.top);
        dc->LineTo(0, L.bottom);
    }
    if (L.top <= 0 && L.bottom >= 0) {
        dc->MoveTo(L.left, 0);
        dc->LineTo(L.right, 0);
    }
    dc->SelectObject(old);
    dc->SetROP2(oldRop);
}

void CZorvDbDisplayTableRecord::HighlightDraw(CDC* dc)
{
    if (!dc) return;
    CZorvMemDC mem(*dc, m_view);
    CDC& m = mem.GetDC();
    if (mem.IsValid()) {
        m.SetBkColor(dc->GetBkColor());
        m.SetMapMode(MM_ISOTROPIC);
        m.SetWindowOrg(m_logicalWindow.left, m_logicalWindow.top);
        m.SetViewportOrg(m_client.left, m_client.top);
        m.SetWindowExt(std::max<LONG>(1, m_logicalWindow.Width()), std::max<LONG>(1, m_logicalWindow.Height()));
        m.SetViewportExt(m_client.Width(), m_client.Height());
        // The highlight goes over the picture the view shows, not over an empty bitmap.
        const CRect L = m_logicalWindow;
        m.BitBlt(L.left, L.top, L.Width(), L.Height(), dc, L.left, L.top, SRCCOPY);
    }
    for (const CZorvDbObjectId& id : m_displayed)
        if (auto* entity = dynamic_cast<CZorvDbEntity*>(id.getPObject())) entity->HighlightDraw(&m);
}

void CZorvDbDisplayTableRecord::DrawEntity(CZorvDbObject*& obj)
{
    if (auto* entity = dynamic_cast<CZorvDbEntity*>(obj)) entity->Draw(m_dc);
}
