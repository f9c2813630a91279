#pragma once
// CSplitterBar: a thin child window between two sibling windows of a dialog (above and below it
// when horizontal, left and right when vertical). Dragging it with the left button shows an
// inverted tracking rectangle on the parent; on release the bar moves to the release point,
// clamped to its limits, the two windows are resized to meet it, and the parent is sent
// WM_SPLITTER_MOVED.
//
// Use: set m_bHorizontal, Create the bar as a visible child with its own id, then
// BindWithControl(first, second). The limits are the parent's client extent at creation and,
// after binding, the span from the first window's top (left) to the second window's bottom
// (right), in the parent's client coordinates.
#include "mfcwnd/wnd.h"

// Sent (not posted) to the parent after a completed drag; wParam and lParam are 0.
#define WM_SPLITTER_MOVED (WM_USER + 1000)

class CSplitterBar : public CWnd {
public:
    // Modes of DrawDraggingBar.
    enum DragMode { kDragBegin = 0, kDragEnd = 1, kDragMove = 2 };

    CSplitterBar() = default;
    ~CSplitterBar() override = default;

    using CWnd::Create;

    // Places the bar on the first window's lower (right) edge, lays out both windows around it
    // and takes the new limits from them.
    void BindWithControl(CWnd* first, CWnd* second);
    // Moves the two windows so that each reaches one border width under the bar.
    void RecalcLayout();

    BOOL IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(BOOL horizontal) { m_bHorizontal = horizontal; }
    BOOL IsDragging() const { return m_bDragging; }
    int GetMinimum() const { return m_nMin; }
    int GetMaximum() const { return m_nMax; }
    // The tracking rectangle drawn last (parent's client coordinates).
    const RECT& GetLastTrackingRect() const { return m_rcLastTracker; }

    // The system metrics the bar uses: the sizing frame's width (the bar is as thick as it) and
    // the border's width (how far each window reaches under the bar).
    static int FrameMetric() { return 4; }
    static int BorderMetric() { return 1; }

    BOOL m_bHorizontal = TRUE;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);

    // Draws the tracking rectangle for `point` (bar's client coordinates) on the parent, erasing
    // the one drawn before unless this is the beginning of a drag.
    void DrawDraggingBar(CPoint point, DragMode mode);

    RECT m_rcSplitter{};     // the bar's window rectangle (screen) at creation / drag start
    RECT m_rcLastTracker{};  // parent's client coordinates
    RECT m_rcTracker{};
    BOOL m_bDragging = FALSE;
    CWnd* m_pFirst = nullptr;
    CWnd* m_pSecond = nullptr;
    int m_nMin = 0;
    int m_nMax = 0;

    DECLARE_MESSAGE_MAP()
};
