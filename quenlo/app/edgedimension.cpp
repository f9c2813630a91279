#include "app/edgedimension.h"

#include <BRep_Tool.hxx>
#include <GC_MakePlane.hxx>
#include <Geom_Plane.hxx>
#include <Graphic3d_ZLayerId.hxx>
#include <Precision.hxx>
#include <Prs3d_ArrowAspect.hxx>
#include <Prs3d_DimensionAspect.hxx>
#include <Prs3d_TextAspect.hxx>
#include <gp_Lin.hxx>

#include <algorithm>

namespace {

// The arrows' share of the edge's length.
constexpr double kArrowShare = 0.1;
// How far beside the edge the dimension line lies, in arrow lengths.
constexpr double kFlyoutArrows = 1.5;
// The text's height on the screen, in pixels.
constexpr double kTextPixels = 16.0;

} // namespace

std::optional<gp_Pln> EdgeDimensionPlane(const gp_Pnt& p1, const gp_Pnt& p2)
{
    if (p1.Distance(p2) <= Precision::Confusion())
        return std::nullopt;
    const gp_Vec offsets[] = {gp_Vec(10.0, 10.0, 10.0), gp_Vec(10.0, 10.0, -10.0)};
    for (const gp_Vec& offset : offsets) {
        const gp_Pnt p3 = p2.Translated(offset);
        if (gp_Lin(p1, gp_Dir(gp_Vec(p1, p2))).Distance(p3) <= Precision::Confusion())
            continue;
        GC_MakePlane maker(p1, p2, p3);
        if (maker.IsDone())
            return maker.Value()->Pln();
    }
    return std::nullopt;
}

namespace {

// The contrast between two colours of relative luminance a and b (1 to 21).
double EdgeDimensionContrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double EdgeDimensionLuminance(const Quantity_Color& colour)
{
    // Quantity_Color keeps linear RGB.
    return 0.2126 * colour.Red() + 0.7152 * colour.Green() + 0.0722 * colour.Blue();
}

} // namespace

Quantity_Color EdgeDimensionColour(const Quantity_Color& groundTop, const Quantity_Color& groundBottom)
{
    const double top = EdgeDimensionLuminance(groundTop);
    const double bottom = EdgeDimensionLuminance(groundBottom);
    const double onBlack = std::min(EdgeDimensionContrast(top, 0.0), EdgeDimensionContrast(bottom, 0.0));
    const double onWhite = std::min(EdgeDimensionContrast(top, 1.0), EdgeDimensionContrast(bottom, 1.0));
    return onBlack >= onWhite ? Quantity_Color(Quantity_NOC_BLACK) : Quantity_Color(Quantity_NOC_WHITE);
}

double EdgeDimensionArrowLength(double length)
{
    return length * kArrowShare;
}

double EdgeDimensionFlyout(double length)
{
    return EdgeDimensionArrowLength(length) * kFlyoutArrows;
}

Handle(PrsDim_LengthDimension) MakeEdgeDimension(const TopoDS_Vertex& v1, const TopoDS_Vertex& v2,
                                                 const gp_Pln& plane, double value,
                                                 const TCollection_ExtendedString& text, const Quantity_Color& colour)
{
    const double length = BRep_Tool::Pnt(v1).Distance(BRep_Tool::Pnt(v2));
    const double arrow = EdgeDimensionArrowLength(length);
    Handle(PrsDim_LengthDimension) dimension = new PrsDim_LengthDimension(v1, v2, plane);
    dimension->SetCustomValue(value);
    dimension->SetCustomValue(text);

    Handle(Prs3d_DimensionAspect) aspect = new Prs3d_DimensionAspect();
    aspect->MakeArrows3d(Standard_False);
    aspect->ArrowAspect()->SetLength(arrow);
    aspect->SetExtensionSize(arrow);
    aspect->SetArrowTailSize(arrow);
    aspect->MakeText3d(Standard_False);
    aspect->TextAspect()->SetHeight(kTextPixels);
    // Centred whatever the text's size: a text measured as wider than the room between the
    // arrows would otherwise be put beyond one of them, far off the edge of a small model.
    aspect->SetTextHorizontalPosition(Prs3d_DTHP_Center);
    aspect->SetTextVerticalPosition(Prs3d_DTVP_Above);
    aspect->SetCommonColor(colour);
    dimension->SetDimensionAspect(aspect);
    dimension->SetFlyout(EdgeDimensionFlyout(length));
    dimension->SetZLayer(Graphic3d_ZLayerId_Topmost);
    return dimension;
}
