#pragma once
// CZorvDbDisplayTableRecord: one view of a drawing, named like its block record. This is the
// record's data: the host window it is bound to, the set of entities on display, the drawing
// limits and the world and logical windows. Display records are not stored in the drawing file.
#include "mfc/atltypes.h"
#include "zorvdb/dbobject/zorvdbentsetiterator.h"
#include "zorvdb/dbobject/zorvdbtablerecord.h"
#include "zorvge/gemath/zorvgepoint2d.h"

class CView;
class CDC;

// Logical coordinates are world coordinates times this factor (100.0).
extern ZORVDB_EXPORT double _dDispScale;

class ZORVDB_EXPORT CZorvDbDisplayTableRecord : public CZorvDbTableRecord {
public:
    explicit CZorvDbDisplayTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbDisplayTableRecord() override;

    // Display records are never written: the object's own header framing is not used either.
    void save() override {}
    void read() override {}

    void setView(CView* view, CDC* dc)
    {
        m_view = view;
        m_dc = dc;
    }
    bool getView(CView*& view, CDC*& dc) const;
    CView* getView() const { return m_view; }
    void GetCurrentDC(CView*& view, CDC*& dc) const
    {
        view = m_view;
        dc = m_dc;
    }

    void addEntity(const CZorvDbObjectId& id) { m_displayed.insert(m_displayed.end(), id); }
    void removeEntity(const CZorvDbObjectId& id) { m_displayed.erase(id); }
    void setEntityToMem(const ZorvDbIdSet& ids) { m_displayed.insert(ids.begin(), ids.end()); }
    void ClearDisplayedIdSet() { m_displayed.clear(); }
    ZorvDbIdSet* getCurrentDisplayedIdSet() { return &m_displayed; }
    bool newIterator(CZorvDbEntSetIterator*& it, bool atStart = true) const;

    // The world window becomes the two corners truncated to integers.
    void SetCurDispWin(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2);
    void setLimits(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2);
    void getLimits(CZorvGePoint2d& p1, CZorvGePoint2d& p2) const;
    const CRect& worldWindow() const { return m_worldWindow; }
    const CRect& logicalWindow() const { return m_logicalWindow; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

private:
    bool m_printing = false;
    CPoint m_centre;
    CRect m_client;
    CRect m_logicalWindow;
    CRect m_previousWindow;
    CRect m_worldWindow;
    double m_aspect = 0.0;
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    CView* m_view = nullptr;
    CDC* m_dc = nullptr;
    ZorvDbIdSet m_displayed;
    CZorvGePoint2d m_limit1;
    CZorvGePoint2d m_limit2;
};

// A double truncated toward zero and clamped into the 32-bit range.
ZORVDB_EXPORT LONG ZorvDbToLong(double v);
