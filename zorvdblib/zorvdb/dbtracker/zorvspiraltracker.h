#pragma once
// CZorvSpiralTracker: the tracker of spirals. Grips: 0 moves the spiral, 1 sets its inner
// radius, 2 its gap (the distance from its first vertex to the cursor), 3 its outer radius.
//
// Our choice: a drag that would leave the spiral without a polyline (a gap too small for it to
// end) keeps the spiral as it was.
#include "zorvdb/dbtracker/zorvdblooptracker.h"

class ZORVDB_EXPORT CZorvSpiralTracker : public CZorvDbLoopTracker {
public:
    explicit CZorvSpiralTracker(CWnd* wnd);
    CZorvSpiralTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvSpiralTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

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
    // Shown in every mode unless the tracked entity is a line.
    bool RubberAtStart(int grip) const override;
};
