#pragma once
// CQerdRubberBandOverlay: the rubber-band rectangle shown over a 3D view's picture. The view
// draws its rubber band with GDI on its window; Open CASCADE's picture covers that window, so the
// same rectangle is also shown as an on-screen overlay of the view (topmost layer, window pixel
// coordinates, not selectable) while it is drawn.
#include "win/windef.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_RubberBand.hxx>
#include <V3d_View.hxx>

class CQerdRubberBandOverlay {
public:
    CQerdRubberBandOverlay(const Handle(AIS_InteractiveContext)& context, const Handle(V3d_View)& view);
    ~CQerdRubberBandOverlay();
    CQerdRubberBandOverlay(const CQerdRubberBandOverlay&) = delete;
    CQerdRubberBandOverlay& operator=(const CQerdRubberBandOverlay&) = delete;

    // Shows the rectangle (client pixels, y down) in `color` with the GDI pen style (PS_SOLID,
    // PS_DASH or PS_DOT).
    void Show(int minX, int minY, int maxX, int maxY, COLORREF color, int penStyle);
    void Hide();
    bool IsShown() const { return m_shown; }

private:
    Handle(AIS_InteractiveContext) m_context;
    Handle(V3d_View) m_view;
    Handle(AIS_RubberBand) m_band;
    bool m_shown = false;
};
