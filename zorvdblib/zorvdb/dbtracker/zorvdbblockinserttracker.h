#pragma once
// CZorvDbBlockInsertTracker: the tracker of block references. A reference has one grip, at its
// insertion position; dragging it moves the reference. The tracker also moves, rotates, mirrors
// and scales a reference through the reference's own transforms, and records one undo step for
// each committed drag.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class ZORVDB_EXPORT CZorvDbBlockInsertTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvDbBlockInsertTracker(CWnd* wnd);
    CZorvDbBlockInsertTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvDbBlockInsertTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    ~CZorvDbBlockInsertTracker() override;

    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    void UpdateEntity(CZorvDbEntity* work, int grip) override;
    void MoveEntity(CZorvDbEntity* work) override;
    void RotateEntity(CZorvDbEntity* work) override;
    void MirrorEntity(CZorvDbEntity* work) override;
    void ScaleEntity(CZorvDbEntity* work) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    bool ControlEnd(int grip) override;
    // The tracker table's maker.
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

protected:
    // The commit of the placement trackers (block reference, hatch): a grip drag records a move
    // by the drag vector, the transforms their own kinds; the grip then follows the entity.
    bool CommitPlacement(int grip);
};
