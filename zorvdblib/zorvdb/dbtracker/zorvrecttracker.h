#pragma once
// CZorvRectTracker: the tracker of axis-parallel rectangles. While a rectangle is created it
// pulls the opposite corner (left and top always the smaller values); it drags the nine grips
// (0 the centre moves it, 1 to 4 the edge middles move one edge, 5 to 8 the corners scale it
// about the opposite corner) and has its own move, rotate and mirror, which keep the rectangle
// parallel to the axes. Each edit leaves its transform in the rectangle's matrix.
//
// Choices of our own: the rectangle tracker does not scale, and a scale drag records nothing; a
// corner drag onto the opposite corner (a rectangle of no size) is not made; an edge drag of a
// rectangle without width or height leaves the matrix as it was.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class CZorvDbRect;

class ZORVDB_EXPORT CZorvRectTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvRectTracker(CWnd* wnd);
    CZorvRectTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvRectTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    void UpdateEntity(CZorvDbEntity* work, int grip) override;
    void MoveEntity(CZorvDbEntity* work) override;
    void RotateEntity(CZorvDbEntity* work) override;
    void MirrorEntity(CZorvDbEntity* work) override;
    // The corner grips 5 to 8.
    void ScaleEntity(CZorvDbEntity* work, int grip);
    void CheckCreateOption(CZorvDbEntity* work, CPoint& cursor) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    bool ControlEnd(int grip) override;
    // The tracker table's maker.
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

private:
    using CZorvDbEntityTracker::ScaleEntity;
    // The fixed corner and the factor of a corner drag; false when it would give no rectangle.
    bool CornerScale(const CZorvDbRect& rect, int grip, CZorvGePoint2d& base, double& factor) const;
};
