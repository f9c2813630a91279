/*
 * Runs the shared entity loop for hatches on a copy of the hatch, and repaints the whole window
 * when the loop ends.
 */
#include "zorvdb/dbtracker/zorvhatchtracker.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"

CZorvHatchTracker::CZorvHatchTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create)
    : CZorvDbBlockInsertTracker(wnd, entity, option, create)
{
    m_type = kHatch;
}

CZorvHatchTracker::~CZorvHatchTracker() = default;

int CZorvHatchTracker::TrackHandle(CWnd* wnd, CPoint point, int grip)
{
    // The result is held back so that the repaint happens however the loop ended.
    const int r = EntityTrackHandle(wnd, point, grip, TypedPointKeepsWorkStyle());
    // The window passed in is used only if the tracker has none of its own.
    CWnd* view = m_window ? m_window : wnd;
    if (view && view->m_hWnd) view->InvalidateRect(nullptr, TRUE);
    return r;
}

CZorvDbEntity* CZorvHatchTracker::CopyEntity(CZorvDbEntity* entity)
{
    auto* hatch = dynamic_cast<CZorvDbHatch*>(entity);
    // Null for an entity that is not a hatch.
    return hatch ? new CZorvDbHatch(*hatch) : nullptr;
}

CZorvDbEntityTracker* CZorvHatchTracker::Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                              bool create)
{
    return new CZorvHatchTracker(wnd, entity, option, create);
}
