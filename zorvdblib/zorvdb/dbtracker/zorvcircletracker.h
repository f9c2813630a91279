#pragma once
// CZorvCircleTracker: the tracker of circles. It pulls the radius out of the centre while a
// circle is created, drags its five grips (0 the centre moves the circle, 1 to 4 the quadrant
// points change the radius), and moves, rotates, mirrors or scales it. The rubber line from the
// centre shows in every mode; a grip drag is measured from the centre.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class ZORVDB_EXPORT CZorvCircleTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvCircleTracker(CWnd* wnd);
    CZorvCircleTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvCircleTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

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

protected:
    CPoint GripDragStart(int grip, CPoint pressed) override;
};
