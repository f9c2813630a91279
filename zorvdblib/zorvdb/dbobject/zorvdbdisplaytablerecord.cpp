/*
 * Sets up a display record's windows and holds its plain accessors. The constructor takes the
 * drawing limits from the database settings and derives first the world window and then the
 * logical window from them. Both go through one clamping conversion, so oversized limits cannot
 * overflow the integer rectangles.
 */
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"

#include "zorvdb/zorvdbdatabase.h"

#include <cmath>

double _dDispScale = 100.0;

LONG ZorvDbToLong(double v)
{
    // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit literal.
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<LONG>(v);
}

CZorvDbDisplayTableRecord::CZorvDbDisplayTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kDisplayTableRecord);
    if (CZorvDbDatabase* d = database()) {
        const auto& s = d->settings();
        m_limit1.set(s.limitsMin.x, s.limitsMin.y);
        m_limit2.set(s.limitsMax.x, s.limitsMax.y);
    } else {
        m_limit2.set(420.0, 297.0);
    }
    m_worldWindow = CRect(ZorvDbToLong(m_limit1.x), ZorvDbToLong(m_limit1.y), ZorvDbToLong(m_limit2.x),
                          ZorvDbToLong(m_limit2.y));
    // Scaled from the truncated world window, not from the limits: a limit of 420.75 gives 42000,
    // not 42075.
    m_logicalWindow = CRect(ZorvDbToLong(m_worldWindow.left * _dDispScale), ZorvDbToLong(m_worldWindow.top * _dDispScale),
                            ZorvDbToLong(m_worldWindow.right * _dDispScale),
                            ZorvDbToLong(m_worldWindow.bottom * _dDispScale));
}

CZorvDbDisplayTableRecord::~CZorvDbDisplayTableRecord() = default;

// Without a view both arguments stay untouched, whereas GetCurrentDC overwrites them regardless.
bool CZorvDbDisplayTableRecord::getView(CView*& view, CDC*& dc) const
{
    if (!m_view) return false;
    view = m_view;
    dc = m_dc;
    return true;
}

bool CZorvDbDisplayTableRecord::newIterator(CZorvDbEntSetIterator*& it, bool atStart) const
{
    return CZorvDbEntSetIterator::make(m_displayed, it, atStart);
}

// The logical window does not follow.
void CZorvDbDisplayTableRecord::SetCurDispWin(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2)
{
    m_worldWindow = CRect(ZorvDbToLong(p1.x), ZorvDbToLong(p1.y), ZorvDbToLong(p2.x), ZorvDbToLong(p2.y));
}

void CZorvDbDisplayTableRecord::setLimits(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2)
{
    m_limit1.set(p1.x, p1.y);
    m_limit2.set(p2.x, p2.y);
}

void CZorvDbDisplayTableRecord::getLimits(CZorvGePoint2d& p1, CZorvGePoint2d& p2) const
{
    p1.set(m_limit1.x, m_limit1.y);
    p2.set(m_limit2.x, m_limit2.y);
}
