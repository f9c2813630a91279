#pragma once
// CZorvLineTracker: the tracker of lines. It creates a line with the end following the cursor,
// drags its three grips (0 the midpoint moves the line, 1 the start, 2 the end), and moves,
// rotates, mirrors or scales it. A committed drag records one undo step.
//
// Our choice: a dragged end is recorded as the displacement from its old place to its new one
// (not from where the button went down), so that undo puts the end back exactly.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class ZORVDB_EXPORT CZorvLineTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvLineTracker(CWnd* wnd);
    CZorvLineTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvLineTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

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
    // Draws the tracked line once in XOR (it shows until the next repaint).
    void DrawOrgEntity() { UndrawOrigin(); }
};
