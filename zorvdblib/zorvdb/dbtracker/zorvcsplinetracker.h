#pragma once
// CZorvCSplineTracker: the tracker of cubic splines. While creating it tracks a rubber line
// from the last point to the cursor and appends each pick to the spline being built (set with
// SetCSpline), with option byte 1 when the Ctrl key is held. On an existing cubic spline each
// control point is a grip and keeps its option byte when dragged.
#include "zorvdb/dbtracker/zorvdblooptracker.h"

class CZorvDbCSpline;

class ZORVDB_EXPORT CZorvCSplineTracker : public CZorvDbLoopTracker {
public:
    explicit CZorvCSplineTracker(CWnd* wnd);
    CZorvCSplineTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvCSplineTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    ~CZorvCSplineTracker() override;

    void DrawGripBox(bool undrawFirst) override;
    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    void UpdateEntity(CZorvDbEntity* work, int grip) override;
    void MoveEntity(CZorvDbEntity* work) override;
    void RotateEntity(CZorvDbEntity* work) override;
    void MirrorEntity(CZorvDbEntity* work) override;
    void ScaleEntity(CZorvDbEntity* work) override;
    // The line tracker's: the rubber line's end follows the cursor.
    void CheckCreateOption(CZorvDbEntity* work, CPoint& cursor) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    bool ControlEnd(int grip) override;
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    // The spline being built while creating (not owned).
    void SetCSpline(CZorvDbCSpline* spline) { m_pCSpline = spline; }
    // Draws that spline once in XOR (drawing it twice removes it).
    void DrawCSpline();
    void DrawSelBoxByProperty();
    void DrawSelBoxByProperty(int i);
    int SelectedVertex() const { return m_SelectedVertex; }

protected:
    bool RubberAtStart(int grip) const override;

private:
    int m_SelectedVertex = -1;
    CZorvDbCSpline* m_pCSpline = nullptr;
};
