#pragma once
// CZorvSplineTracker: the tracker of rounded splines. While creating it shapes only the newest
// piece: a three-point spline from where the previous piece's arc ended, through the last
// picked point, to the cursor; each committed piece stays on the screen. On an existing spline
// each control point is a grip. Typed points count as picks; a right click commits and ends.
#include "zorvdb/dbtracker/zorvdblooptracker.h"

#include <vector>

class ZORVDB_EXPORT CZorvSplineTracker : public CZorvDbLoopTracker {
public:
    explicit CZorvSplineTracker(CWnd* wnd);
    CZorvSplineTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvSplineTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    ~CZorvSplineTracker() override;

    void DrawGripBox(bool undrawFirst) override;
    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    void UpdateEntity(CZorvDbEntity* work, int grip) override;
    void MoveEntity(CZorvDbEntity* work) override;
    void RotateEntity(CZorvDbEntity* work) override;
    void MirrorEntity(CZorvDbEntity* work) override;
    void ScaleEntity(CZorvDbEntity* work) override;
    void CheckCreateOption(CZorvDbEntity* work, CPoint& cursor) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    bool ControlEnd(int grip) override;
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    // The picked points while creating, followed by the point that follows the cursor.
    void AddCtrlPoint(const CZorvGePoint2d& p) { m_CtrlPoints.push_back(p); }
    bool RemoveCtrlPointAt(int i);
    const std::vector<CZorvGePoint2d>& CtrlPoints() const { return m_CtrlPoints; }
    // The vertex mark (an X over the grip box) at control point m_SelectedVertex, in XOR.
    void DrawSelBoxByProperty();
    // Moves the mark to control point i (-1: none).
    void DrawSelBoxByProperty(int i);
    int SelectedVertex() const { return m_SelectedVertex; }

protected:
    bool RubberAtStart(int grip) const override;

private:
    std::vector<CZorvGePoint2d> m_CtrlPoints;
    int m_SelectedVertex = -1;
};

// The X of a selected vertex over the grip box at p, in XOR with the grip colour.
void ZorvDrawVertexMark(CDC* dc, const CRect& box, COLORREF color, int penWidth);
