// CIfcBodyBuilder: planar faces bounded by polygons (boundary representations, surface models).
#include "ifc/ifcbodybuilder.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifcread.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <ShapeFix_Face.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The points of an IfcPolyLoop, each closer than `merge` to the point kept before it left out
// (the closing step included: a last point that near the first one is left out too). A point
// that cannot be read gives no points, and `fault` says why.
std::vector<gp_Pnt> PolygonPoints(SdaiInstance loop, double merge, std::string& fault)
{
    std::vector<gp_Pnt> kept;
    const SdaiAggr list = IfcRead::Aggregate(loop, "Polygon");
    const std::vector<SdaiInstance> polygon = IfcRead::Instances(list);
    if (polygon.size() < 3)
        return kept;
    const double merge2 = merge * merge;
    kept.reserve(polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const std::string what = "polygon point " + std::to_string(i + 1);
        CZorvGePoint3d c;
        fault = polygon[i] != 0
                    ? ReadCheckedPoint(polygon[i], what, c)
                    : IfcRead::ElementFault(list, static_cast<SdaiInteger>(i), "IfcCartesianPoint", what, "a point");
        if (!fault.empty())
            return std::vector<gp_Pnt>();
        const gp_Pnt q(c.x, c.y, c.z);
        if (kept.empty() || kept.back().SquareDistance(q) > merge2)
            kept.push_back(q);
    }
    while (kept.size() > 1 && kept.back().SquareDistance(kept.front()) <= merge2)
        kept.pop_back();
    return kept;
}

// The closed wire through the points (points on the one before them dropped); false for fewer
// than three.
bool MakePolygonWire(const std::vector<gp_Pnt>& points, TopoDS_Wire& wire)
{
    const double confusion = Precision::Confusion();
    std::vector<gp_Pnt> corners;
    corners.reserve(points.size());
    for (const gp_Pnt& p : points) {
        if (corners.empty() || corners.back().SquareDistance(p) > confusion * confusion)
            corners.push_back(p);
    }
    while (corners.size() > 1 && corners.back().SquareDistance(corners.front()) <= confusion * confusion)
        corners.pop_back();
    const std::size_t n = corners.size();
    if (n < 3)
        return false;
    // Each corner one vertex shared by its two sides, each side a line bounded by them. Made
    // directly: the general edge maker projects its vertices on the line again, which costs
    // more than the rest of the face.
    BRep_Builder builder;
    std::vector<TopoDS_Vertex> vertices(n);
    for (std::size_t i = 0; i < n; ++i)
        builder.MakeVertex(vertices[i], corners[i], confusion);
    TopoDS_Wire made;
    builder.MakeWire(made);
    for (std::size_t i = 0; i < n; ++i) {
        const gp_Pnt& from = corners[i];
        const gp_Pnt& to = corners[(i + 1) % n];
        TopoDS_Edge edge;
        builder.MakeEdge(edge, new Geom_Line(from, gp_Dir(gp_Vec(from, to))), confusion);
        builder.Add(edge, vertices[i].Oriented(TopAbs_FORWARD));
        builder.Add(edge, vertices[(i + 1) % n].Oriented(TopAbs_REVERSED));
        builder.Range(edge, 0.0, from.Distance(to));
        builder.Add(made, edge);
    }
    made.Closed(Standard_True);
    wire = made;
    return true;
}

// The plane of a polygon (Newell's normal through the centroid). False when the points span no
// plane or stray from it by more than a thousandth of the polygon's size.
bool PolygonPlane(const std::vector<gp_Pnt>& points, gp_Pln& plane)
{
    gp_XYZ normal(0.0, 0.0, 0.0);
    gp_XYZ centre(0.0, 0.0, 0.0);
    Bnd_Box box;
    for (size_t i = 0; i < points.size(); ++i) {
        const gp_XYZ& a = points[i].XYZ();
        const gp_XYZ& b = points[(i + 1) % points.size()].XYZ();
        normal += gp_XYZ((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()),
                         (a.X() - b.X()) * (a.Y() + b.Y()));
        centre += a;
        box.Add(points[i]);
    }
    const double size = std::sqrt(box.SquareExtent());
    if (normal.Modulus() <= 1e-12 * size * size || size <= 0.0)
        return false;
    centre /= static_cast<double>(points.size());
    plane = gp_Pln(gp_Pnt(centre), gp_Dir(normal));
    const double allowed = 1e-3 * size + Precision::Confusion();
    for (const gp_Pnt& p : points) {
        if (plane.Distance(p) > allowed)
            return false;
    }
    return true;
}

} // namespace

bool CIfcBodyBuilder::BuildFaceSet(SdaiAggr faces, TopoDS_Shape& out)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    bool added = false;
    const SdaiInteger n = sdaiGetMemberCount(faces);
    for (SdaiInteger i = 0; i < n; ++i) {
        if (const std::string fault = IfcRead::ElementFault(faces, i, "IfcFace", "face", "a face"); !fault.empty()) {
            Note(fault);
            continue;
        }
        TopoDS_Shape face;
        if (MakeFace(IfcRead::Element(faces, i), face)) {
            builder.Add(compound, face);
            added = true;
        }
    }
    out = compound;
    return added;
}

bool CIfcBodyBuilder::MakeFace(SdaiInstance face, TopoDS_Shape& out)
{
    const SdaiAggr bounds = IfcRead::Aggregate(face, "Bounds");
    const SdaiInteger n = sdaiGetMemberCount(bounds);
    if (n <= 0)
        return false;
    // The outer bound: the first IfcFaceOuterBound, else the first bound.
    SdaiInteger outerIndex = 0;
    for (SdaiInteger i = 0; i < n; ++i) {
        if (IfcRead::IsKindOf(IfcRead::Element(bounds, i), "IfcFaceOuterBound")) {
            outerIndex = i;
            break;
        }
    }
    // A bound that cannot be read leaves the face out, named: without it the face would cover
    // another area.
    const auto bound = [&](SdaiInteger i, std::vector<gp_Pnt>& points) {
        std::string fault = IfcRead::ElementFault(bounds, i, "IfcFaceBound", "face bound", "a face bound");
        const SdaiInstance faceBound = IfcRead::Element(bounds, i);
        if (fault.empty())
            fault = IfcRead::ReferenceFault(faceBound, "Bound", "IfcLoop", "face bound's loop", "a loop");
        if (fault.empty())
            points = PolygonPoints(IfcRead::Instance(faceBound, "Bound"), m_units.FacePointDistance(), fault);
        if (!fault.empty())
            Note("face left out: " + fault);
        return fault.empty();
    };
    std::vector<gp_Pnt> outerPoints;
    if (!bound(outerIndex, outerPoints))
        return false;
    TopoDS_Wire outer;
    if (!MakePolygonWire(outerPoints, outer))
        return false;
    // A polygon lies in its own plane: the face is made on it directly. The plane's normal
    // follows the polygon's turning sense, so the wire already bounds the face from outside.
    gp_Pln plane;
    if (!PolygonPlane(outerPoints, plane))
        return false;
    BRepBuilderAPI_MakeFace faceMaker(plane, outer, Standard_False);
    if (!faceMaker.IsDone())
        return false;
    TopoDS_Face result = faceMaker.Face();
    if (result.IsNull())
        return false;
    if (n > 1) {
        // The other bounds are holes of this face.
        BRepBuilderAPI_MakeFace holeMaker(result);
        bool holes = false;
        for (SdaiInteger i = 0; i < n; ++i) {
            if (i == outerIndex)
                continue;
            TopoDS_Wire inner;
            std::vector<gp_Pnt> innerPoints;
            if (!bound(i, innerPoints))
                return false;
            if (MakePolygonWire(innerPoints, inner)) {
                holeMaker.Add(inner);
                holes = true;
            }
        }
        if (holes && holeMaker.IsDone()) {
            ShapeFix_Face fixer(holeMaker.Face());
            fixer.FixOrientation();
            result = fixer.Face();
        }
    }
    out = result;
    return true;
}
