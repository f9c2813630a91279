#pragma once
// CZorvTextTracker: the tracker of single-line texts (and attribute definitions, which are texts
// too). It never creates. Its four grips are the corners of the text box: 0 moves the text so
// that its position follows the cursor, 1 stretches the width factor, 2 slants the text, 3 sets
// the height. Move, rotate, mirror and scale start at the text position. A committed drag
// records one undo step; a TrueType text makes the view repaint afterwards.
//
// Our choice: a moved text is recorded with the displacement of its position (where the
// position was to where it is), so undo puts it back exactly.
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

class ZORVDB_EXPORT CZorvTextTracker : public CZorvDbEntityTracker {
public:
    explicit CZorvTextTracker(CWnd* wnd);
    CZorvTextTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvTextTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    ~CZorvTextTracker() override;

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
    void EraseWorkImage() override;
};
