#pragma once
// The dimension that utility mode 1 places on a picked edge: the length between the edge's two
// vertices in the plane through them and the second vertex moved by (10, 10, 10) (by
// (10, 10, -10) when those three lie on one line), showing the given value and text.
//
// Its look follows the edge rather than fixed sizes, so that it reads the same on a model drawn
// in millimetres or in metres: arrows a tenth of the edge long, the dimension line beside the
// edge by one and a half arrow lengths, extension lines reaching an arrow length past it, the
// text (in screen pixels) centred above the line between the arrows, and the whole drawn over
// the model so that no solid hides it, in a colour that reads on the view's ground.
#include <PrsDim_LengthDimension.hxx>
#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <optional>

// The plane of the dimension between p1 and p2; none when the points coincide.
std::optional<gp_Pln> EdgeDimensionPlane(const gp_Pnt& p1, const gp_Pnt& p2);

// The dimension between `v1` and `v2` in `plane`, with `value` and `text` as what it shows, its
// lines, arrows and text in `colour`.
Handle(PrsDim_LengthDimension) MakeEdgeDimension(const TopoDS_Vertex& v1, const TopoDS_Vertex& v2,
                                                 const gp_Pln& plane, double value,
                                                 const TCollection_ExtendedString& text, const Quantity_Color& colour);

// Black or white, whichever stands out more from both ends of the view's ground (one colour
// given twice for a plain ground): black on the pale ground the view starts with.
Quantity_Color EdgeDimensionColour(const Quantity_Color& groundTop, const Quantity_Color& groundBottom);

// The sizes, in model units, for an edge whose ends lie `length` apart.
double EdgeDimensionArrowLength(double length);
double EdgeDimensionFlyout(double length);
