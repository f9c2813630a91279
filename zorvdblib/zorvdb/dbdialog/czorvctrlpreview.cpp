/*
 * Paints a list of entities, fitted to the control, over an optional grid. Each paint of a filled
 * list works out the view afresh: Draw calls MakeUpDisplayWindow, which takes the extents of the
 * entities, reshapes them to the client's aspect, scales them by _dDispScale and sets the DC
 * mapping; background, grid and entities then follow in that order. The list holds plain pointers
 * that are not deleted here, so an entity must be taken out before it is destroyed.
 */
#include "zorvdb/dbdialog/czorvctrlpreview.h"

#include "gdi/wingdi.h"
#include "mfcwnd/gdiobject.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>

BEGIN_MESSAGE_MAP(CZorvCtrlPreview, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CZorvCtrlPreview::CZorvCtrlPreview() = default;

void CZorvCtrlPreview::AddEntity(CZorvDbEntity* entity, bool redraw)
{
    if (!entity) return;
    m_entities.push_back(entity);
    m_pDatabase = entity->database();
    // Passing redraw as false lets a caller add several entities and repaint once, with the last.
    if (redraw && m_hWnd) Invalidate(TRUE);
}

void CZorvCtrlPreview::RemEntity(CZorvDbEntity* entity)
{
    auto it = std::find(m_entities.begin(), m_entities.end(), entity);
    // Only the first match goes, so an entity added twice stays in the list once.
    if (it != m_entities.end()) m_entities.erase(it);
    if (m_hWnd) Invalidate(TRUE);
}

void CZorvCtrlPreview::ClearEntityArray()
{
    if (m_entities.empty()) return;
    m_entities.clear();
    if (m_hWnd) Invalidate(TRUE);
}

void CZorvCtrlPreview::OnPaint()
{
    CPaintDC dc(this);
    if (m_entities.empty()) {
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(150, 150, 150));
        return;
    }
    Draw(&dc);
}

void CZorvCtrlPreview::Draw(CDC* dc)
{
    MakeUpDisplayWindow(dc);
    dc->FillSolidRect(&m_rcLogical, m_crBackground);
    dc->IntersectClipRect(&m_rcLogical);
    DrawGrid(dc);
    for (CZorvDbEntity* entity : m_entities) entity->Draw(dc);
}

// The box is built from grip points, so a part of an entity that reaches beyond its grips does not
// widen it, and an entity without grips does not count.
void CZorvCtrlPreview::GetEntityLimits()
{
    if (m_entities.empty()) {
        m_rcExtents = m_rcClient;
        return;
    }
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    bool any = false;
    for (CZorvDbEntity* entity : m_entities) {
        std::vector<CZorvGePoint2d>* grips = nullptr;
        if (!entity->getGripPointVec(grips) || !grips) continue;
        for (const CZorvGePoint2d& p : *grips) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            any = true;
        }
    }
    if (!any) left = top = right = bottom = 0.0;
    m_rcExtents = CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
    CZorvDbDatabase* db = m_entities.back()->database();
    // The last entity's database supplies the spacing. DrawGrid uses this value as it is, while
    // the widening below works with at least 1.
    m_dGridSpacing = db ? db->settings().gridSpacing : 1.0;
    // A spacing below one unit could leave the extents without width; the preview shows at
    // least one unit across and down.
    const double spacing = std::max(m_dGridSpacing, 1.0);
    const int width = m_rcExtents.right - m_rcExtents.left;
    if (width < spacing) {
        // With spacing 10 and width 4, grow is 3 and the width becomes 10. With spacing 1 and
        // width 0, grow truncates to 0, so the right edge is then pushed out by one.
        const int grow = static_cast<int>((spacing - width) / 2);
        m_rcExtents.left -= grow;
        m_rcExtents.right += grow;
        if (m_rcExtents.right - m_rcExtents.left < 1) m_rcExtents.right = m_rcExtents.left + 1;
    }
    const int w = m_rcExtents.right - m_rcExtents.left;
    const int h = m_rcExtents.bottom - m_rcExtents.top;
    // The margin is a tenth on each side, truncated: a width of 25 gains 2 left and 2 right, and
    // one below 10 gains nothing.
    m_rcExtents.left -= static_cast<int>(0.1 * w);
    m_rcExtents.right += static_cast<int>(0.1 * w);
    m_rcExtents.top -= static_cast<int>(0.1 * h);
    m_rcExtents.bottom += static_cast<int>(0.1 * h);
}

void CZorvCtrlPreview::InitViewCoordinates()
{
    int h = m_rcExtents.bottom - m_rcExtents.top;
    int w = m_rcExtents.right - m_rcExtents.left;
    if (w <= 0) w = 1;
    const int cx = m_rcExtents.left + w / 2;
    const int cy = m_rcExtents.top + h / 2;
    const double aspect = static_cast<double>(h) / w;
    // Only the side that falls short is enlarged, about the centre, so nothing is cut off. With a
    // client aspect of 0.5, extents of 100 x 100 become 200 x 100, and 100 x 20 become 100 x 50.
    if (std::fabs(aspect - m_dClientAspect) < 0.0001) return;
    if (m_dClientAspect < aspect) {
        if (m_dClientAspect > 0) w = static_cast<int>(h / m_dClientAspect);
    } else {
        h = static_cast<int>(w * m_dClientAspect);
    }
    if (h < 1) h = 1;
    m_rcExtents = CRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
}

void CZorvCtrlPreview::MakeUpDisplayWindow(CDC* dc)
{
    GetClientRect(&m_rcClient);
    dc->SetMapMode(MM_ISOTROPIC);
    const int clientW = std::max(1, m_rcClient.Width());
    const int clientH = std::max(1, m_rcClient.Height());
    // The order counts: InitViewCoordinates compares this aspect with the box that GetEntityLimits
    // has just set.
    m_dClientAspect = static_cast<double>(clientH) / clientW;
    GetEntityLimits();
    InitViewCoordinates();
    m_rcLogical = CRect(static_cast<int>(m_rcExtents.left * _dDispScale), static_cast<int>(m_rcExtents.top * _dDispScale),
        static_cast<int>(m_rcExtents.right * _dDispScale), static_cast<int>(m_rcExtents.bottom * _dDispScale));
    dc->SetWindowOrg(m_rcLogical.left, m_rcLogical.top);
    // Under MM_ISOTROPIC the window extent has to be set before the viewport extent, because GDI
    // then adjusts the viewport to keep one scale on both axes. The minimum of 1 covers a box that
    // halving or scaling has reduced to nothing.
    dc->SetWindowExt(std::max(1, m_rcLogical.Width()), std::max(1, m_rcLogical.Height()));
    dc->SetViewportOrg(m_rcClient.left, m_rcClient.top);
    dc->SetViewportExt(clientW, clientH);
    // Logical units per client pixel, the inverse of a zoom factor.
    m_dScaleX = static_cast<double>(m_rcLogical.Width()) / clientW;
    m_dScaleY = static_cast<double>(m_rcLogical.Height()) / clientH;
}

void CZorvCtrlPreview::DrawGrid(CDC* dc)
{
    if (!m_bShowGrid) return;
    // At least 1, since a step of 0 would divide by zero below and keep the loops from ending.
    const int s = std::max(1, static_cast<int>(m_dGridSpacing * _dDispScale));
    const CRect& l = m_rcLogical;
    // Division truncates toward zero: with s = 10, a left edge of 25 starts at 20, outside the
    // view, but -25 starts at -20, inside it. The extra half line drawn before each loop, here at
    // -25, covers that gap.
    const int x0 = (l.left / s) * s;
    const int y0 = (l.top / s) * s;
    CPen whole(PS_DOT, 0, RGB(120, 120, 120));
    CPen half(PS_DOT, 0, RGB(70, 70, 70));
    CPen axes(PS_SOLID, 0, RGB(150, 100, 100));
    CPen* old = dc->SelectObject(&half);
    dc->MoveTo(x0 - s / 2, l.top);
    dc->LineTo(x0 - s / 2, l.bottom);
    // The 64-bit counter keeps the last step from overflowing when the right edge lies near the
    // limit of int.
    for (long long x = x0; x < l.right; x += s) {
        dc->SelectObject(&whole);
        dc->MoveTo(static_cast<int>(x), l.top);
        dc->LineTo(static_cast<int>(x), l.bottom);
        dc->SelectObject(&half);
        dc->MoveTo(static_cast<int>(x + s / 2), l.top);
        dc->LineTo(static_cast<int>(x + s / 2), l.bottom);
    }
    dc->SelectObject(&half);
    dc->MoveTo(l.left, y0 - s / 2);
    dc->LineTo(l.right, y0 - s / 2);
    for (long long y = y0; y < l.bottom; y += s) {
        dc->SelectObject(&whole);
        dc->MoveTo(l.left, static_cast<int>(y));
        dc->LineTo(l.right, static_cast<int>(y));
        dc->SelectObject(&half);
        dc->MoveTo(l.left, static_cast<int>(y + s / 2));
        dc->LineTo(l.right, static_cast<int>(y + s / 2));
    }
    // The axes come last so that they lie over the grid lines through 0, and each is drawn only if
    // 0 is in view.
    dc->SelectObject(&axes);
    if (l.left <= 0 && 0 <= l.right) {
        dc->MoveTo(0, l.top);
        dc->LineTo(0, l.bottom);
    }
    if (l.top <= 0 && 0 <= l.bottom) {
        dc->MoveTo(l.left, 0);
        dc->LineTo(l.right, 0);
    }
    // The previous pen goes back before the local pens are destroyed, as a pen still selected
    // cannot be deleted properly.
    dc->SelectObject(old);
}
