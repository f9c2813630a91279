#pragma once
// CZorvArcTracker: the tracker of circular arcs. While an arc is created it pulls the last input
// of the arc command's way (the option word): 100 the third of three points (the second is the
// arc point), 200 and 300 the end angle seen from the centre, 400 the end of an arc tangent to
// the previous entity. It drags the arc's four grips (0 the centre moves the arc, 1 the start
// angle, 2 the radius, 3 the end angle) and moves, rotates, mirrors or scales it.
//
// Our choice for the tangent arc: only a previous line or arc gives the direction to leave in;
// any other previous entity counts as none (the arc then leaves towards +x).
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class CZorvDbArc;

class ZORVDB_EXPORT CZorvArcTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvArcTracker(CWnd* wnd);
    CZorvArcTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvArcTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    void SetArcPoint(const CZorvGePoint2d& point) { m_arcPoint = point; }

    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    void UpdateEntity(CZorvDbEntity* work, int grip) override;
    void MoveEntity(CZorvDbEntity* work) override;
    void RotateEntity(CZorvDbEntity* work) override;
    void MirrorEntity(CZorvDbEntity* work) override;
    void ScaleEntity(CZorvDbEntity* work) override;
    void CheckCreateOption(CZorvDbEntity* work, CPoint& cursor) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    bool ControlEnd(int grip) override;
    // The tracker table's maker.
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    // Shapes `arc` as the arc that leaves `a` along the previous entity (a line or an arc; null
    // or any other kind: towards +x) and ends at `b`, counter-clockwise from start to end.
    static void SetTangentArc(CZorvDbArc& arc, CZorvDbEntity* previous, const CZorvGePoint2d& a,
                              const CZorvGePoint2d& b);

protected:
    CPoint GripDragStart(int grip, CPoint pressed) override;

private:
    CZorvGePoint2d m_arcPoint;
};
