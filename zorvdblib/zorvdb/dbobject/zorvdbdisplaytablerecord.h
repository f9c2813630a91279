#pragma once
// CZorvDbDisplayTableRecord: one view of a drawing, named like its block record. It binds the
// drawing to a host window, keeps the set of entities on display, maps world coordinates
// (doubles) to logical ones (world x _dDispScale, 32-bit) and to the window's pixels, zooms and
// pans, draws through a back buffer with the grid and the grips, prints, and finds entities
// under a point or in a window. Display records are not stored in the drawing file.
//
// Limits of our own: every logical value is clamped into the 32-bit range; an empty client area
// keeps the mapping it had and draws nothing; the grid is left out when its step is under four
// pixels; conversions before the first mapping (scales 0) answer the window's corner.
#include "mfc/atltypes.h"
#include "zorvdb/dbobject/zorvdbentsetiterator.h"
#include "zorvdb/dbobject/zorvdbtablerecord.h"
#include "zorvge/gemath/zorvgepoint2d.h"

class CView;
class CDC;
class CWnd;
class CZorvGeVector2d;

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

    void addEntity(const CZorvDbObjectId& id) { m_displayed.add(id); }
    void removeEntity(const CZorvDbObjectId& id) { m_displayed.erase(id); }
    void setEntityToMem(const ZorvDbIdSet& ids) { m_displayed.insert(ids.begin(), ids.end()); }
    void ClearDisplayedIdSet() { m_displayed.clear(); }
    ZorvDbIdSet* getCurrentDisplayedIdSet() { return &m_displayed; }
    bool newIterator(CZorvDbEntSetIterator*& it, bool atStart = true) const;

    // The world window becomes the two corners truncated to integers.
    void SetCurDispWin(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2);
    void setLimits(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2);
    void getLimits(CZorvGePoint2d& p1, CZorvGePoint2d& p2) const;
    // Extents of the visible displayed entities' grips, from (0, 0)-(29, 21) at least; stored
    // as the drawing settings' extents.
    void getExtend();

    // Device point -> world point, and back (rounded to the nearest pixel).
    CZorvGePoint2d GetLogicalPoint(CPoint dev) const;
    CPoint GetDecivePoint(const CZorvGePoint2d& pt) const;

    // Measures the client area (or the printable page), fits the window to it and gives `dc`
    // the mapping (logical y up).
    void MakeUpDisplayWindow(CDC* dc);
    // On screen: through a new back buffer (handed to the database) with grid and grips, copied
    // onto `dc` in one block transfer. Printing: straight onto the page.
    void Draw(CDC* dc);
    void DrawEntities(CDC* dc);
    void DrawGrid(CDC* dc);
    // The displayed entities highlighted over the picture `dc` shows.
    void HighlightDraw(CDC* dc);
    void DrawEntity(CZorvDbObject*& obj);

    // Zoom and pan (each draws, but ZoomExt and ZoomAll, whose caller maps and draws).
    void ZoomWindow(CDC* dc, CRect r);
    void ScaleUpDown(CDC* dc, CPoint p, double factor, bool = false);
    void ZoomIn(CDC* dc);
    void ZoomOut(CDC* dc);
    void ZoomPrev(CDC* dc);
    void ZoomExt();
    void ZoomAll();
    void PanWindow(CDC* dc, int dx, int dy);
    void PanWindow(CDC* dc, const CZorvGeVector2d& v);
    void RealPanWindow(CDC* dc, int dx, int dy);
    void MoveWindow(CDC* dc, const CPoint& p);
    void Onsize(int cx, int cy);

    // Selection among the displayed entities.
    bool selectEntity(const CZorvGePoint2d& pt, CZorvDbObjectId& id);
    bool selectEntity(const CPoint& dev, CZorvDbObjectId& id);
    bool selectEntity(const CPoint& dev, CZorvDbObjectId& id, CZorvGePoint2d& pt);
    bool selectEntity(const CZorvGePoint2d&, const CZorvGePoint2d&, ZorvDbIdSet& out, bool = false);
    bool selectEntityByWin(CZorvGePoint2d& p1, CZorvGePoint2d& p2, ZorvDbIdSet& out);
    bool selectEntityByCross(CZorvGePoint2d& p1, CZorvGePoint2d& p2, ZorvDbIdSet& out, bool = false);

    const CRect& worldWindow() const { return m_worldWindow; }
    const CRect& logicalWindow() const { return m_logicalWindow; }
    const CRect& previousWindow() const { return m_previousWindow; }
    const CRect& clientRect() const { return m_client; }
    void setLogicalWindow(const CRect& r) { m_logicalWindow = r; }
    CPoint centre() const { return m_centre; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

    // The extents of the drawing (as `getExtend` last found them) with a small margin, in
    // logical units: the window that zooming to the extents shows and that a page is printed of.
    CRect ExtentsWindow() const;
    // Forgets the client rectangle that keeps the scale across resizes (one for all records).
    static void ForgetRememberedClient();

private:
    void InitViewCoordinates();
    // Step 7 of the mapping: the device context gets the logical window on the client area.
    void ApplyMapping(CDC* dc) const;
    CZorvDbDatabase* db() const { return database(); }

    bool m_printing = false;
    CPoint m_centre;
    CRect m_client;
    CRect m_logicalWindow;
    CRect m_previousWindow;
    CRect m_worldWindow;
    // The logical window a printing pass fits onto the page.
    CRect m_printWindow;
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
