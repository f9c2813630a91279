#pragma once
// CZorvDimensionTracker: the tracker of the eight dimension kinds. Grip 0 is always the text,
// which follows the cursor; the other grips are the defining points of the kind (the lead end
// and definition point of a leader; the dimension-line point, both extension-line points and the
// oblique handle of a linear dimension; the chord point and the leader end of a radius or
// diameter; the arc point, start, end and vertex of an angle). Move, rotate, mirror and scale go
// through the dimension's own transforms. Every drag, committed or not, ends with the view
// repainted, so the dimension and its text are drawn again from the drawing.
//
// Choices of our own, so that undo takes a drag back exactly:
// - a dragged point or text offset is recorded as the displacement from where it was to where it
//   is (not from where the button went down); a chord point slid around the circle is therefore
//   put back on the circle;
// - dragging the leader end of a radius or diameter puts the measured text in place of a typed
//   text; that change is recorded in the same undo step, so undo brings the typed text back.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class ZORVDB_EXPORT CZorvDimensionTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvDimensionTracker(CWnd* wnd);
    CZorvDimensionTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvDimensionTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    ~CZorvDimensionTracker() override;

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
};
