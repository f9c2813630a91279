#pragma once
// CZorvEllipseTracker and CZorvEllipseArcTracker: the trackers of ellipses and elliptical arcs.
// While creating, the major axis follows the cursor out of the centre with the minor radius
// kept (the arc tracker, once its start angle is fixed, pulls the end angle round instead).
// Grips: 0 moves the entity, 1 turns the major axis, 2 and 4 set the minor radius, 3 the major
// radius, and on the arc 5 and 6 move its start and end. A grip drag runs from the centre.
//
// Our choices: a cursor exactly on the centre leaves the shape as it was (it has no axis), and
// a grip drag that would make a radius 0 is not applied.
#include "zorvdb/dbtracker/zorvdblooptracker.h"

class ZORVDB_EXPORT CZorvEllipseTracker : public CZorvDbLoopTracker {
public:
    explicit CZorvEllipseTracker(CWnd* wnd);
    CZorvEllipseTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvEllipseTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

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

protected:
    bool RubberAtStart(int) const override { return true; }
    CPoint GripDragStart(int grip, CPoint pressed) override;
    // The grip edits both classes share (grips 1 to 4).
    void UpdateAxes(CZorvDbEntity* work, int grip);
    // The record of a grip drag (the tracked entity still as it was).
    void FillGripRecord(tagUndoEditEntity& record, int grip) const;
};

class ZORVDB_EXPORT CZorvEllipseArcTracker : public CZorvEllipseTracker {
public:
    explicit CZorvEllipseArcTracker(CWnd* wnd);
    CZorvEllipseArcTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvEllipseArcTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    void UpdateEntity(CZorvDbEntity* work, int grip) override;
    void CheckCreateOption(CZorvDbEntity* work, CPoint& cursor) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    bool ControlEnd(int grip) override;
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    // Once set, the cursor sets the end angle while creating.
    void SetStartAngleFlag(bool set) { m_bStartAngleFlag = set ? 1 : 0; }
    // Draws the tracked arc once in XOR.
    void DrawOrgEntity() { UndrawOrigin(); }

private:
    int m_bStartAngleFlag = 0;
};
