#pragma once
// CZorvDbCobwebTracker: the tracker of cobwebs. Grips: 0 (the centre) moves the cobweb, the
// odd ones (inner points) set the inner radius, the even ones (outer points) the outer radius,
// and the last, just beyond the first wing, turns it. A grip drag runs from the centre. Moves,
// turns, mirrors and scales go through the cobweb's own transforms.
#include "zorvdb/dbtracker/zorvdblooptracker.h"

class ZORVDB_EXPORT CZorvDbCobwebTracker : public CZorvDbLoopTracker {
public:
    explicit CZorvDbCobwebTracker(CWnd* wnd);
    CZorvDbCobwebTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvDbCobwebTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    void UpdateEntity(CZorvDbEntity* work, int grip) override;
    void MoveEntity(CZorvDbEntity* work) override;
    void RotateEntity(CZorvDbEntity* work) override;
    void MirrorEntity(CZorvDbEntity* work) override;
    void ScaleEntity(CZorvDbEntity* work) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    bool ControlEnd(int grip) override;
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

protected:
    bool RubberAtStart(int) const override { return true; }
    CPoint GripDragStart(int grip, CPoint pressed) override;

private:
    // The index of the tracked cobweb's last grip (the rotation handle), -1 without grips.
    int LastGrip() const;
};
