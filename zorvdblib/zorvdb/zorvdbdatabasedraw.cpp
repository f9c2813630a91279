// The database's drawing entry points: redrawing the current view, drawing one kind of entity,
// and the coordinate read-out a host shows in its status window.
#include "zorvdb/zorvdbdatabase.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvbuffdc.h"

#include <cmath>

namespace {

// The previous read-out point of a cursor position (one for the process).
CZorvGePoint2d g_previousReadout;

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Rounds v to the grid g: to the nearer grid line, away from zero past the half.
double RoundToGrid(double v, double g)
{
    // The remainder keeps the sign of v, so both sides of zero round alike: with g = 5, 8 leaves 3
    // and gives 10, -8 leaves -3 and gives -10. Exactly half, as in 7.5, stays at 5.
    const double t = std::trunc(v / g);
    const double r = v - t * g;
    return std::fabs(r) > g / 2 ? t * g + g * Sign(r) : t * g;
}

// Moves v to the grid line in the direction of its change d.
double SnapInDirection(double v, double d, double g)
{
    // The size of the change decides here, not the remainder of v: with g = 5 and v = 12, a change
    // of 3 gives 15, a change of 2 gives 10.
    const double base = std::trunc(v / g) * g;
    return std::fabs(d) > g / 2 ? base + g * Sign(d) : base;
}

} // namespace

void CZorvDbDatabase::setBuffDC(CZorvBuffDC* buffer)
{
    // The database owns its buffer and deletes the one it replaces; setting the same buffer again
    // must not delete it.
    if (buffer == m_buffDC) return;
    delete m_buffDC;
    m_buffDC = buffer;
}

void CZorvDbDatabase::Draw()
{
    CZorvDbDisplayTableRecord* rec = m_displayTable.getCurrentRecord();
    CView* view = nullptr;
    CDC* dc = nullptr;
    if (!rec || !rec->getView(view, dc) || !dc) return;
    rec->Draw(dc);
}

void CZorvDbDatabase::DrawEntities(ZorvDb::ClassType type)
{
    const wchar_t* kind = CZorvDbEntityTable::kindName(type);
    CZorvDbEntityTableRecord* rec = nullptr;
    if (!kind || !m_viewDC || !m_entityTable.getRecord(kind, rec)) return;
    for (const CZorvDbObjectId& id : rec->entities())
        if (auto* entity = dynamic_cast<CZorvDbEntity*>(id.getPObject())) entity->Draw(m_viewDC);
}

void CZorvDbDatabase::ResetCoordinateReadout() { g_previousReadout.set(0.0, 0.0); }

void CZorvDbDatabase::SetCoordinate(CWnd*, CWnd* text, WPARAM wParam, LPARAM lParam)
{
    if (!wParam) return;
    const bool ortho = m_settings.orthogonal != 0;
    const bool polar = m_settings.polarDisplay != 0;
    const double g = m_settings.gridSpacing;
    // A zero spacing would divide by zero in the grid helpers, so it turns snapping off, as does
    // one that is not finite.
    const bool snap = m_settings.gridSnap != 0 && g != 0.0 && std::isfinite(g);
    CStringW out;
    if (lParam == 0) {
        const CPoint& dev = *reinterpret_cast<const CPoint*>(wParam);
        CZorvDbDisplayTableRecord* rec = m_displayTable.getCurrentRecord();
        CZorvGePoint2d p = rec ? rec->GetLogicalPoint(dev) : CZorvGePoint2d(dev.x, dev.y);
        if (snap) {
            // The change is measured from the last read-out, itself already snapped, so small
            // moves add up: with g = 10 and a read-out of 10, a cursor at 14 still reads 10, and
            // at 16 reads 20.
            const double dx = p.x - g_previousReadout.x;
            const double dy = p.y - g_previousReadout.y;
            p.set(SnapInDirection(p.x, dx, g), SnapInDirection(p.y, dy, g));
        }
        g_previousReadout = p;
        out.Format(L"%.6f, %.6f", p.x, p.y);
    } else {
        // With lParam set, both points are in display units, and the snapped or orthogonal result
        // is written back into the caller's current point.
        const CPoint& base = *reinterpret_cast<const CPoint*>(wParam);
        CPoint& current = *reinterpret_cast<CPoint*>(lParam);
        const CZorvGePoint2d b(base.x / _dDispScale, base.y / _dDispScale);
        CZorvGePoint2d p(current.x / _dDispScale, current.y / _dDispScale);
        if (snap) {
            p.set(RoundToGrid(p.x, g), RoundToGrid(p.y, g));
            current = CPoint(ZorvDbToLong(p.x * _dDispScale), ZorvDbToLong(p.y * _dDispScale));
        }
        // This runs after snapping, so the locked axis takes the base point's exact value even off
        // the grid. Equal distances keep x free.
        if (ortho) {
            if (std::fabs(p.y - b.y) > std::fabs(p.x - b.x)) p.x = b.x;
            else p.y = b.y;
            current = CPoint(ZorvDbToLong(p.x * _dDispScale), ZorvDbToLong(p.y * _dDispScale));
        }
        if (polar) {
            double angle = std::atan2(p.y - b.y, p.x - b.x) * 180.0 / 3.141592653589793;
            if (angle < 0) angle += 360.0;
            // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
            if (angle >= 360.0) angle -= 360.0;
            out.Format(L"%.6f < %.6f", std::hypot(p.x - b.x, p.y - b.y), angle);
        } else {
            out.Format(L"%.6f, %.6f", p.x, p.y);
        }
    }
    if (text && text->m_hWnd) text->SetWindowText(out.GetString());
}
