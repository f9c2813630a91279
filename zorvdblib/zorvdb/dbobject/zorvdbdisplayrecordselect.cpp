// The display record's selection among the displayed entities.
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbdatabase.h"

// Returns the first hit in the set's own order, so of overlapping entities the one met first wins.
// When nothing is hit, `id` keeps the value the caller gave it.
bool CZorvDbDisplayTableRecord::selectEntity(const CZorvGePoint2d& pt, CZorvDbObjectId& id)
{
    const double pick = db() ? db()->settings().pickBox : 5;
    // Half the pick box, turned from pixels into logical units by the scale and then into world
    // units. A box of 5 at 20 logical units per pixel gives 5 * 20 / 100 / 2 = 0.5, so the reach
    // on screen stays the same at every zoom.
    const double tol = pick * m_scaleX / _dDispScale / 2;
    for (const CZorvDbObjectId& e : m_displayed) {
        auto* entity = dynamic_cast<CZorvDbEntity*>(e.getPObject());
        if (entity && entity->isVisiable() && entity->isOn(pt, tol) != 0) {
            id = e;
            return true;
        }
    }
    return false;
}

bool CZorvDbDisplayTableRecord::selectEntity(const CPoint& dev, CZorvDbObjectId& id)
{
    return selectEntity(GetLogicalPoint(dev), id);
}

bool CZorvDbDisplayTableRecord::selectEntity(const CPoint& dev, CZorvDbObjectId& id, CZorvGePoint2d& pt)
{
    pt = GetLogicalPoint(dev);
    return selectEntity(pt, id);
}

// The two points are ignored: every visible displayed entity is selected.
bool CZorvDbDisplayTableRecord::selectEntity(const CZorvGePoint2d&, const CZorvGePoint2d&, ZorvDbIdSet& out, bool)
{
    // Clearing `out` would empty the very set the loop walks, so the displayed set is handed back
    // as it stands.
    if (&out == &m_displayed) return !out.empty();
    out.clear();
    for (const CZorvDbObjectId& e : m_displayed)
        if (e.isVisiable()) out.insert(out.end(), e);
    return !out.empty();
}

bool CZorvDbDisplayTableRecord::selectEntityByWin(CZorvGePoint2d& p1, CZorvGePoint2d& p2, ZorvDbIdSet& out)
{
    // The displayed set itself is not emptied by its own selection.
    if (&out == &m_displayed) return false;
    out.clear();
    for (const CZorvDbObjectId& e : m_displayed) {
        auto* entity = dynamic_cast<CZorvDbEntity*>(e.getPObject());
        if (entity && e.isVisiable() && entity->checkInside(p1, p2)) out.insert(out.end(), e);
    }
    return !out.empty();
}

// Differs from the selection by window only in the entity's test, which also accepts entities that
// merely cross the rectangle.
bool CZorvDbDisplayTableRecord::selectEntityByCross(CZorvGePoint2d& p1, CZorvGePoint2d& p2, ZorvDbIdSet& out, bool)
{
    if (&out == &m_displayed) return false;
    out.clear();
    for (const CZorvDbObjectId& e : m_displayed) {
        auto* entity = dynamic_cast<CZorvDbEntity*>(e.getPObject());
        if (entity && e.isVisiable() && entity->checkInsideOrCross(p1, p2)) out.insert(out.end(), e);
    }
    return !out.empty();
}
