#pragma once
// CZorvDbSelectionTracker: one modal loop on the display window in which the user selects
// entities: by picking one, by a window (entities wholly inside; a window dragged to the left is
// a crossing window), by a crossing window (inside or crossing), by a fence line (entities the
// line crosses) or by a polygon (entities whose grips all lie inside it). The letters W, C, F and
// P choose the mode; in polygon mode C closes the polygon. While the tracker exists, orthogonal
// mode and grid rounding are off.
//
// Our choice: each Track starts without a first corner, so a run after a window selection
// starts with a pick again.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "mfcwnd/gdiobject.h"
#include "win/winuser.h"
#include "zorvdb/zorvexport.h"

#include <set>
#include <vector>

class CDC;
class CWnd;
class CZorvDbDatabase;
class CZorvDbEntity;
class CZorvGePoint2d;

// The cursor of the selection loops (set by the host).
extern ZORVDB_EXPORT HCURSOR _cursorSelect;

class ZORVDB_EXPORT CZorvDbSelectionTracker {
public:
    CZorvDbSelectionTracker(CWnd* wnd, CZorvDbDatabase* db, wchar_t mode);
    ~CZorvDbSelectionTracker();
    CZorvDbSelectionTracker(const CZorvDbSelectionTracker&) = delete;
    CZorvDbSelectionTracker& operator=(const CZorvDbSelectionTracker&) = delete;

    // One run: the selection, or null when nothing was selected.
    std::set<CZorvDbEntity*>* Track(CWnd* wnd, CPoint point);
    int TrackHandle(CWnd* wnd, CPoint point);
    int SelectEntity(bool pick);
    void SetStartPoint(const CZorvGePoint2d& point, bool both);
    void SetStartPoint(CPoint device);
    void SetValidRect(const CRect& rect);
    bool IsValidPos(const CPoint& point) const;
    void DrawRect(CPoint a, CPoint b);
    void DrawRubber();
    wchar_t Mode() const { return m_mode; }
    const std::set<CZorvDbEntity*>& Selection() const { return m_selection; }

private:
    void EraseRubber();

    CPen m_solidPen;
    CPen m_dotPen;
    CPoint m_cursor;
    bool m_startSet = false;
    CPen* m_currentPen = nullptr;
    CRect m_validRect;
    CPoint m_start;
    CPoint m_current;
    CStringW m_modes = L"WCFP";
    wchar_t m_mode = L' ';
    bool m_rubberShown = false;
    CPoint m_previous;
    CZorvDbDatabase* m_database = nullptr;
    CDC* m_dc = nullptr;
    CWnd* m_window = nullptr;
    std::set<CZorvDbEntity*> m_selection;
    std::vector<CPoint> m_polygon;
    bool m_savedOrtho = false;
    bool m_savedGridSnap = false;
};
