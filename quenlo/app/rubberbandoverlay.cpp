/*
 * Keeps one AIS_RubberBand and restyles and resizes it to follow a rectangle being dragged in a
 * V3d view. Show makes the object on first use, then displays or redisplays it; Hide takes it out
 * of the context but keeps it for the next Show. m_shown tells the two which state the band is in,
 * and the destructor goes through Hide so that the context is not left holding the band.
 */
#include "app/rubberbandoverlay.h"

#include "gdi/gdidefs.h"

#include <Aspect_TypeOfLine.hxx>
#include <Graphic3d_TransformPers.hxx>
#include <Graphic3d_ZLayerId.hxx>
#include <Quantity_Color.hxx>

CQerdRubberBandOverlay::CQerdRubberBandOverlay(const Handle(AIS_InteractiveContext)& context,
                                               const Handle(V3d_View)& view)
    : m_context(context), m_view(view)
{
}

CQerdRubberBandOverlay::~CQerdRubberBandOverlay() { Hide(); }

void CQerdRubberBandOverlay::Show(int minX, int minY, int maxX, int maxY, COLORREF color, int penStyle)
{
    if (m_context.IsNull() || m_view.IsNull() || m_view->Window().IsNull()) return;
    // GDI channels run from 0 to 255 and Quantity_Color takes 0 to 1, so 128 becomes about 0.502.
    const Quantity_Color lineColor(GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0,
                                   Quantity_TOC_sRGB);
    const Aspect_TypeOfLine lineType = penStyle == PS_DASH  ? Aspect_TOL_DASH
                                       : penStyle == PS_DOT ? Aspect_TOL_DOT
                                                            : Aspect_TOL_SOLID;
    if (m_band.IsNull()) {
        m_band = new AIS_RubberBand(lineColor, lineType, 1.0);
        m_band->SetZLayer(Graphic3d_ZLayerId_TopOSD);
        m_band->SetTransformPersistence(new Graphic3d_TransformPers(Graphic3d_TMF_2d, Aspect_TOTP_LEFT_LOWER));
        m_band->SetDisplayMode(0);
        m_band->SetMutable(Standard_True);
    } else {
        m_band->SetLineColor(lineColor);
        m_band->SetLineType(lineType);
    }
    // The height turns y over: in a window 600 high, minY 100 and maxY 250 become 500 and 350, so
    // maxY gives the lower edge.
    Standard_Integer width = 0, height = 0;
    m_view->Window()->Size(width, height);
    // The overlay counts pixels from the lower left corner.
    m_band->SetRectangle(minX, height - maxY, maxX, height - minY);
    if (!m_shown) {
        m_context->Display(m_band, 0, -1, Standard_False);
        m_shown = true;
    } else {
        m_context->Redisplay(m_band, Standard_False);
    }
    // The context was told not to update the viewer; this redraws the immediate layers, TopOSD
    // among them, without asking for the whole scene.
    m_view->RedrawImmediate();
}

void CQerdRubberBandOverlay::Hide()
{
    if (!m_shown) return;
    m_shown = false;
    if (!m_context.IsNull()) m_context->Remove(m_band, Standard_False);
    if (!m_view.IsNull() && !m_view->Window().IsNull()) m_view->RedrawImmediate();
}
