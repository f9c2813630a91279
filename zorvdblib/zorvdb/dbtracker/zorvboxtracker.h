#pragma once
// CZorvBoxTracker: the tracker of boxes (rotated rectangles). While a box is created it pulls
// the diagonal corner from the base point; in the box command's second phase (the rotation
// phase) it turns the new box about its base point. It drags the box's eight grips (corners and
// edge middles, from the base corner round) and moves, rotates, mirrors or scales it.
//
// Choices of our own: a turn by grip 2 is recorded as the change of angle, so that undo gives
// back the rotation the box had; a corner-grip scale that would shrink the box to nothing is not
// made; the rotation phase, whose box is not in the drawing yet, records nothing.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class ZORVDB_EXPORT CZorvBoxTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvBoxTracker(CWnd* wnd);
    CZorvBoxTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvBoxTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    // The second phase of the box command: a bare Enter then ends with 3008 (keep unturned).
    void SetRotationPhase(bool on) { m_rotationPhase = on; }
    bool RotationPhase() const { return m_rotationPhase; }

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
    int BareEnterResult() override;

private:
    // The scale factor and its base point of corner grip 4 or 6 for the box, from the cursor.
    bool CornerScale(const class CZorvDbBox& box, int grip, double& factor, CZorvGePoint2d& base) const;

    bool m_rotationPhase = false;
};
