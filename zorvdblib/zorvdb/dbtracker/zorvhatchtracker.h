#pragma once
// CZorvHatchTracker: the tracker of hatches, made only through the command handler's tracker
// table. It works as the block reference tracker does (one grip at the hatch's base point that
// moves it, the transforms, one undo step per committed drag) on a work copy that carries copies
// of the boundary curves; the commit writes the moved boundaries back into the hatch's own. When
// a drag ends, however it ends, the view is repainted, hatch and boundaries alike.
#include "zorvdb/dbtracker/zorvdbblockinserttracker.h"

class CZorvHatchTracker : public CZorvDbBlockInsertTracker {
public:
    CZorvHatchTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    ~CZorvHatchTracker() override;

    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    // The tracker table's maker.
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
};
