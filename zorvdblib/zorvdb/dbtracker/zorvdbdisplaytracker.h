#pragma once
// CZorvDbDisplayTrecker: changes the view of the current display record with the mouse: zoom to
// a window ('W', from the point given to Track to the next click), pan by a dragged vector ('P')
// and real-time pan that follows the mouse ('R', until the middle button is released, a click or
// a key). Its loop dispatches no message; a paint request met meanwhile is answered by the view
// repainting after the loop.
#include "mfc/atltypes.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/zorvexport.h"

class CDC;
class CWnd;
class CZorvDbDatabase;

class ZORVDB_EXPORT CZorvDbDisplayTrecker {
public:
    CZorvDbDisplayTrecker(CWnd* wnd, CZorvDbDatabase* db, wchar_t mode);
    ~CZorvDbDisplayTrecker() = default;
    CZorvDbDisplayTrecker(const CZorvDbDisplayTrecker&) = delete;
    CZorvDbDisplayTrecker& operator=(const CZorvDbDisplayTrecker&) = delete;

    // True when the view was changed.
    bool Track(CWnd* wnd, CPoint device);
    bool TrackHandle(CWnd* wnd, CPoint device);
    void SetStartPoint(CPoint device);
    void SetValidRect(const CRect& rect);
    bool IsValidPos(const CPoint& point) const;
    void DrawRect(CPoint a, CPoint b);
    void DrawRubber();
    bool ChangeDisplay();

private:
    void EraseRubber();

    CWnd* m_window = nullptr;
    CDC* m_dc = nullptr;
    CZorvDbDatabase* m_database = nullptr;
    CPoint m_cursor;
    CPoint m_anchor;
    CPen m_pen;
    wchar_t m_mode = L'W';
    bool m_rubberShown = false;
    CRect m_validRect;
    CPoint m_start;
    CPoint m_current;
};
