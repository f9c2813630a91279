#pragma once
// CZorvMultiEntityTracker: moves, copies, rotates, mirrors or scales a set of entities under the
// mouse. While the user drags, one work copy of each entity follows the cursor step by step
// (each step adds the change since the previous mouse position) and is drawn over the drawing
// through an off-screen buffer; the finishing click either makes every entity take its copy's
// state, recorded as one undo step, or, in copy mode, adds the copies to the drawing.
//
// Choices of our own:
// - The copies of a copy-mode commit belong to the drawing from then on; the tracker never
//   deletes them (each slot knows whether the tracker still owns it).
// - The scale steps keep the product of the factors equal to the drag length over the scale
//   reference; a cursor on the base point makes no step, and a click there changes nothing and
//   records nothing (a zero factor could not be undone).
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvge/gemath/zorvxy.h"

#include <vector>

class ZORVDB_EXPORT CZorvMultiEntityTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvMultiEntityTracker(CWnd* wnd);
    CZorvMultiEntityTracker(CWnd* wnd, std::vector<CZorvDbObjectId>* ids, ZorvDb::TransFormOption option);
    ~CZorvMultiEntityTracker() override;

    void SetMultiEntity(std::vector<CZorvDbObjectId>* ids) override;
    void SetKeepOrigin(bool keep) { m_keepSources = keep; }
    void SetUndrawRubber(bool flag) { m_undrawRubber = flag; }
    void SetCurrentToOrigin();
    void CopyOriginToCurrent();
    void TransForm();
    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    bool ControlEnd(int grip) override;
    void CopyCurrentToOrigin();
    void MoveEntity(CZorvDbEntity* work) override;
    void RotateEntity(CZorvDbEntity* work) override;
    void MirrorEntity(CZorvDbEntity* work) override;
    void ScaleEntity(CZorvDbEntity* work) override;
    void MirrorRotateEntity(CZorvDbEntity* work);
    void DrawCurrent() override;
    // Puts the preview back over a view that has just been painted anew from the drawing (the
    // window was exposed or its area invalidated in the middle of the drag).
    void RepaintPreview();
    void UndrawOrigin() override;
    void ClearCopyedArray();
    // After a loop that ended with a typed point: the copies take the whole transform from the
    // start point to `point`, as a finishing click there would, and the result is committed.
    void CommitAt(const CZorvGePoint2d& point);

    const std::vector<CZorvDbEntity*>& Sources() const { return m_sources; }
    const std::vector<CZorvDbEntity*>& Copies() const { return m_copies; }

private:
    // One step of every copy (by the transform option).
    void StepAll();
    double TargetFactor() const;

    std::vector<CZorvDbEntity*> m_sources;
    std::vector<CZorvDbEntity*> m_copies;
    std::vector<bool> m_owned;
    bool m_keepSources = false;
    ZorvXY m_prevDisp;
    ZorvXY m_newDisp;
    double m_total = 1.0;
    double m_factor = 1.0;
    bool m_undrawRubber = false;
    // The copies have been drawn over the view in this loop (a repaint puts them back).
    bool m_previewShown = false;
};
