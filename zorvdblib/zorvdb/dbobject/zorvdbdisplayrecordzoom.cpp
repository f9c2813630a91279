// The display record's zooming, panning and extents.
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <algorithm>
#include <cmath>

namespace {

LONG TruncToLong(double v) { return ZorvDbToLong(v); }

// Zooming in stops below one world unit, zooming out above ten million.
constexpr double kMinWorldSize = 1.0;
constexpr double kMaxWorldSize = 10000000.0;
// The margin zooming to the extents leaves on every side, as a share of their larger side.
constexpr double kExtentsMargin = 0.03;

// World corners to a logical rectangle, so x = 420 becomes 42000. The corners are taken in the
// order given, which is why the callers normalize the result.
CRect ScaledRect(const ZorvXY& a, const ZorvXY& b)
{
    return CRect(TruncToLong(a.x * _dDispScale), TruncToLong(a.y * _dDispScale), TruncToLong(b.x * _dDispScale), TruncToLong(b.y * _dDispScale));
}

} // namespace

// Scales the logical window about the point under pixel `p`, which therefore stays where it is on
// screen. A factor below 1 shrinks the window and so zooms in. With ax = 1000, edges 0 and 2000
// and f = 0.8, the edges become 200 and 1800.
void CZorvDbDisplayTableRecord::ScaleUpDown(CDC* dc, CPoint p, double f, bool)
{
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // factors.
    if (!(f > 0.0) || !std::isfinite(f)) return;
    const double w = m_logicalWindow.Width() / _dDispScale;
    const double h = m_logicalWindow.Height() / _dDispScale;
    // The limits test the size before the step, so one step may still land beyond them. Each
    // blocks a single direction, which leaves the way back open.
    if (f < 1 && (w < kMinWorldSize || h < kMinWorldSize)) return;
    if (f > 1 && (w > kMaxWorldSize || h > kMaxWorldSize)) return;
    m_previousWindow = m_logicalWindow;
    const double ax = std::trunc(m_logicalWindow.left + p.x * m_scaleX);
    // Logical y runs upwards while pixel rows run downwards, so row 0 lies at `bottom`, the larger
    // y of the normalized window.
    const double ay = std::trunc(m_logicalWindow.bottom - p.y * m_scaleY);
    CRect& L = m_logicalWindow;
    const CRect old = L;
    L.left = TruncToLong(ax + (old.left - ax) * f);
    L.top = TruncToLong(ay + (old.top - ay) * f);
    L.bottom = TruncToLong(ay + (old.bottom - ay) * f);
    L.right = TruncToLong(ax + (old.right - ax) * f);
    MakeUpDisplayWindow(dc);
    Draw(dc);
}

void CZorvDbDisplayTableRecord::ZoomIn(CDC* dc)
{
    const double step = db() ? db()->settings().zoomStep : 0.2;
    // A step of 0.2 gives the factor 0.8 here and 1.2 in ZoomOut. The two do not cancel out: one
    // of each leaves 0.96 of the window's size.
    ScaleUpDown(dc, m_centre, 1 - step, false);
    Draw(dc);
}

void CZorvDbDisplayTableRecord::ZoomOut(CDC* dc)
{
    const double step = db() ? db()->settings().zoomStep : 0.2;
    ScaleUpDown(dc, m_centre, 1 + step, false);
    Draw(dc);
}

void CZorvDbDisplayTableRecord::ZoomPrev(CDC* dc)
{
    // The previous window is still empty until a zoom has stored one, and an empty window cannot
    // be shown.
    if (m_previousWindow.Width() > 0 && m_previousWindow.Height() > 0) m_logicalWindow = m_previousWindow;
    // Factor 1 passes both size limits and keeps the edges, so this call serves to map and draw
    // the restored window. It also stores that window as the previous one, so going back reaches
    // one step only.
    ScaleUpDown(dc, m_centre, 1.0, false);
    Draw(dc);
}

// Takes `r` in logical units, not in pixels.
void CZorvDbDisplayTableRecord::ZoomWindow(CDC* dc, CRect r)
{
    const double pick = (db() ? db()->settings().pickBox : 5) * _dDispScale;
    // Normalizing comes first, because a rectangle dragged leftwards or upwards could have
    // negative sides, which would count as too small below.
    r.NormalizeRect();
    // With a pick box of 5 the threshold is 500 logical units. Only a rectangle small in both
    // directions is ignored; a long thin one still zooms.
    if (r.Width() < pick && r.Height() < pick) return;
    m_previousWindow = m_logicalWindow;
    m_logicalWindow = r;
    MakeUpDisplayWindow(dc);
    Draw(dc);
}

void CZorvDbDisplayTableRecord::ZoomExt()
{
    // Must run before ExtentsWindow, which reads the extents this call stores in the settings.
    getExtend();
    if (!db()) return;
    const CRect r = ExtentsWindow();
    m_logicalWindow = r;
    // The previous window is overwritten too, so ZoomPrev does not lead back to the view before
    // this zoom.
    m_previousWindow = r;
}

// Extents of (0, 0)-(400, 200) give a margin of 400 * 0.03 = 12 on all four sides, hence the
// logical window (-1200, -1200)-(41200, 21200). Without a database the current logical window is
// the answer.
CRect CZorvDbDisplayTableRecord::ExtentsWindow() const
{
    if (!db()) return m_logicalWindow;
    ZorvXY lo = db()->settings().extentsMin;
    ZorvXY hi = db()->settings().extentsMax;
    // A margin around the extents, so that lines on their edge and the width of thick pens are
    // not cut off by the window's border.
    const double margin = std::max(hi.x - lo.x, hi.y - lo.y) * kExtentsMargin;
    lo = {lo.x - margin, lo.y - margin};
    hi = {hi.x + margin, hi.y + margin};
    CRect r = ScaledRect(lo, hi);
    r.NormalizeRect();
    return r;
}

void CZorvDbDisplayTableRecord::ZoomAll()
{
    if (!db()) return;
    CRect r = ScaledRect(db()->settings().limitsMin, db()->settings().limitsMax);
    r.NormalizeRect();
    m_logicalWindow = r;
    m_previousWindow = r;
}

void CZorvDbDisplayTableRecord::getExtend()
{
    // The box starts at this size and can only grow, so the origin is always inside. A single line
    // from (100, 50) to (200, 80) yields (0, 0)-(200, 80).
    double minX = 0, minY = 0, maxX = 29, maxY = 21;
    auto takeIn = [&](double x, double y) {
        // One infinite coordinate would stretch the extents without bound, so such points are left
        // out whole.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    for (const CZorvDbObjectId& id : m_displayed) {
        auto* entity = dynamic_cast<CZorvDbEntity*>(id.getPObject());
        if (!entity || !id.isVisiable()) continue;
        std::vector<CZorvGePoint2d>* grips = nullptr;
        entity->getGripPointVec(grips);
        if (grips)
            for (const CZorvGePoint2d& g : *grips) takeIn(g.x, g.y);
        // What the entity draws beyond its grips (texts, the texts of dimensions, arcs bulging
        // past their end points) belongs to the extents as well.
        const CZorvDbRect out = entity->GetOutRect();
        // A rectangle of four zeros counts as no outline.
        if (out.left != 0.0 || out.right != 0.0 || out.top != 0.0 || out.bottom != 0.0) {
            // Both corners pass through the same minimum and maximum, so it does not matter which
            // of top and bottom is larger.
            takeIn(out.left, out.top);
            takeIn(out.right, out.bottom);
        }
    }
    if (CZorvDbDatabase* d = db()) {
        d->settings().extentsMin = {minX, minY};
        d->settings().extentsMax = {maxX, maxY};
    }
}

// Offsets are logical units. The previous window is left alone, so ZoomPrev still returns to the
// window before the last zoom.
void CZorvDbDisplayTableRecord::PanWindow(CDC* dc, int dx, int dy)
{
    m_logicalWindow.OffsetRect(dx, dy);
    MakeUpDisplayWindow(dc);
    Draw(dc);
}

void CZorvDbDisplayTableRecord::PanWindow(CDC* dc, const CZorvGeVector2d& v)
{
    if (v.x == 0.0 && v.y == 0.0) return;
    // Any nonzero x takes the other branch and leaves y out, so one call pans along a single axis.
    if (v.x == 0.0) PanWindow(dc, 0, TruncToLong(m_worldWindow.Height() * 0.01 * v.y));
    else PanWindow(dc, TruncToLong(m_worldWindow.Width() * 0.01 * v.x), 0);
}

// Pans without MakeUpDisplayWindow: the client rectangle measured earlier is reused, and
// everything derived from the logical window is brought up to date here. A new value derived from
// that window must be refreshed here as well.
void CZorvDbDisplayTableRecord::RealPanWindow(CDC* dc, int dx, int dy)
{
    m_logicalWindow.OffsetRect(dx, dy);
    const CRect& L = m_logicalWindow;
    // World edges are cut to whole units toward zero: 1250 gives 12 and -1250 gives -12.
    m_worldWindow = CRect(TruncToLong(L.left / _dDispScale), TruncToLong(L.top / _dDispScale), TruncToLong(L.right / _dDispScale),
                          TruncToLong(L.bottom / _dDispScale));
    if (CZorvDbDatabase* d = db()) {
        d->settings().viewMin = {static_cast<double>(m_worldWindow.left), static_cast<double>(m_worldWindow.top)};
        d->settings().viewMax = {static_cast<double>(m_worldWindow.right), static_cast<double>(m_worldWindow.bottom)};
    }
    m_limit1.set(m_worldWindow.left, m_worldWindow.top);
    m_limit2.set(m_worldWindow.right, m_worldWindow.bottom);
    m_centre = CPoint((m_client.left + m_client.right) / 2, (m_client.top + m_client.bottom) / 2);
    // Without a device context the pan is still recorded, just not drawn.
    if (!dc) return;
    if (m_client.Width() > 0 && m_client.Height() > 0) {
        // The mapping mode has to be set before the window and viewport extents, which GDI ignores
        // in its fixed-scale modes.
        dc->SetMapMode(MM_ISOTROPIC);
        ApplyMapping(dc);
    }
    Draw(dc);
}

void CZorvDbDisplayTableRecord::MoveWindow(CDC* dc, const CPoint& p)
{
    // Pixels from the centre times logical units per pixel: 50 pixels to the right at a scale of
    // 20 shift the window by 1000. Before the first mapping the scales are 0 and the window stays
    // put.
    const double dx = (p.x - m_centre.x) * m_scaleX;
    const double dy = (p.y - m_centre.y) * m_scaleY;
    // Each edge is truncated toward zero by itself, so a window lying across 0 can change its size
    // by one unit.
    m_logicalWindow.left = TruncToLong(m_logicalWindow.left + dx);
    m_logicalWindow.right = TruncToLong(m_logicalWindow.right + dx);
    m_logicalWindow.top = TruncToLong(m_logicalWindow.top + dy);
    m_logicalWindow.bottom = TruncToLong(m_logicalWindow.bottom + dy);
    MakeUpDisplayWindow(dc);
    Draw(dc);
}

// Grows or shrinks the logical window with the client area so that the scale is kept. From 800 to
// 1000 pixels at a scale of 20, each side moves out by 200 * 20 / 2 = 2000. `m_client` must still
// hold the old size, so this has to come before MakeUpDisplayWindow measures again; nothing is
// drawn here.
void CZorvDbDisplayTableRecord::Onsize(int cx, int cy)
{
    const double dx = cx - m_client.Width();
    const double dy = cy - m_client.Height();
    CRect& L = m_logicalWindow;
    const CRect old = L;
    L.left = TruncToLong(old.left - dx * m_scaleX / 2);
    L.top = TruncToLong(old.top - dy * m_scaleY / 2);
    L.bottom = TruncToLong(old.bottom + dy * m_scaleY / 2);
    L.right = TruncToLong(old.right + dx * m_scaleX / 2);
}
