// CIfcBodyBuilder: boolean clipping results and half-space solids.
#include "ifc/ifcbodybuilder.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/ifchalfspaceclip.h"
#include "ifc/ifcprofile.h"
#include "ifc/ifcread.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <TopTools_ListOfShape.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Nesting of clipping results beyond which a file is taken to refer to itself.
constexpr int kMaxClippingDepth = 16;

// The corners of a box expressed in the local system of `local` (a displacement from the
// standard system to the local one): their extent along the local axes.
struct LocalExtent {
    double min[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max()};
    double max[3] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::max()};
};

LocalExtent ExtentIn(const gp_Trsf& local, const Bnd_Box& box)
{
    LocalExtent e;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const gp_Trsf toLocal = local.Inverted();
    for (int k = 0; k < 8; ++k) {
        gp_Pnt p((k & 1) ? x1 : x0, (k & 2) ? y1 : y0, (k & 4) ? z1 : z0);
        p.Transform(toLocal);
        const double c[3] = {p.X(), p.Y(), p.Z()};
        for (int a = 0; a < 3; ++a) {
            e.min[a] = std::min(e.min[a], c[a]);
            e.max[a] = std::max(e.max[a], c[a]);
        }
    }
    return e;
}

TopoDS_Shape Placed(const TopoDS_Shape& shape, const gp_Trsf& trsf)
{
    return BRepBuilderAPI_Transform(shape, trsf, Standard_False).Shape();
}

} // namespace

bool CIfcBodyBuilder::BuildOperand(SdaiInstance item, TopoDS_Shape& out)
{
    if (item == 0) {
        Note("operand not given");
        return false;
    }
    if (IfcRead::IsKindOf(item, "IfcExtrudedAreaSolid") || IfcRead::IsEntity(item, "IFCEXTRUDE"))
        return BuildExtrudedAreaSolid(item, out);
    if (IfcRead::IsKindOf(item, "IfcBooleanClippingResult"))
        return BuildClippingResult(item, out);
    Note("operand " + IfcRead::EntityName(item) + " not supported");
    return false;
}

bool CIfcBodyBuilder::BuildClippingResult(SdaiInstance item, TopoDS_Shape& out)
{
    if (m_clippingPath.empty())
        m_clippingRing = false;
    // A clipping result that is an operand of itself, directly or not, has no shape: built as
    // far as the nesting bound, it gave whatever the levels left (an empty solid, say).
    const auto ring = [&](SdaiInstance result) {
        if (std::find(m_clippingPath.begin(), m_clippingPath.end(), result) == m_clippingPath.end())
            return false;
        Note("clipping results refer to each other in a ring");
        m_clippingRing = true;
        return true;
    };
    if (ring(item))
        return false;
    if (m_depth >= kMaxClippingDepth) {
        Note("clipping results nested too deep");
        return false;
    }
    const std::size_t pathSize = m_clippingPath.size();
    struct PathLeave {
        std::vector<SdaiInstance>& path;
        std::size_t size;
        ~PathLeave() { path.resize(size); }
    } leave{m_clippingPath, pathSize};
    m_clippingPath.push_back(item);
    // Half-spaces taken away one after the other: the innermost first operand is built once,
    // those that only shorten an extrusion shorten it without a boolean, and the others are
    // cut from it.
    std::vector<SdaiInstance> halfSpaces;
    SdaiInstance base = item;
    while (m_depth + static_cast<int>(halfSpaces.size()) < kMaxClippingDepth &&
           IfcRead::IsKindOf(base, "IfcBooleanClippingResult") &&
           IfcRead::EqualNoCase(IfcRead::Text(base, "Operator"), ".DIFFERENCE.")) {
        const SdaiInstance second = IfcRead::Instance(base, "SecondOperand");
        if (!IfcRead::IsKindOf(second, "IfcHalfSpaceSolid") || IfcRead::IsUnresolved(base, "FirstOperand"))
            break;
        halfSpaces.insert(halfSpaces.begin(), second);
        base = IfcRead::Instance(base, "FirstOperand");
        if (ring(base))
            return false;
        m_clippingPath.push_back(base);
    }
    if (halfSpaces.empty())
        return BuildGeneralClipping(item, out);
    m_clippingPath.pop_back(); // the base is built next, as an operand
    return BuildHalfSpaceClipping(base, halfSpaces, out);
}

bool CIfcBodyBuilder::BuildGeneralClipping(SdaiInstance item, TopoDS_Shape& out)
{
    const std::string op = IfcRead::Text(item, "Operator");
    const SdaiInstance firstItem = IfcRead::Instance(item, "FirstOperand");
    const SdaiInstance secondItem = IfcRead::Instance(item, "SecondOperand");
    if (IfcRead::IsUnresolved(item, "FirstOperand")) {
        Note("clipping operand refers to a missing instance");
        return false;
    }

    ++m_depth;
    TopoDS_Shape first;
    const bool firstBuilt = BuildOperand(firstItem, first);
    --m_depth;
    if (!firstBuilt)
        return false;

    TopoDS_Shape second;
    bool secondBuilt = false;
    if (IfcRead::IsUnresolved(item, "SecondOperand")) {
        Note("clipping operand refers to a missing instance");
    } else if (IfcRead::IsKindOf(secondItem, "IfcHalfSpaceSolid")) {
        Bnd_Box box;
        BRepBndLib::Add(first, box);
        secondBuilt = !box.IsVoid() && BuildHalfSpace(secondItem, box, second);
    } else {
        ++m_depth;
        secondBuilt = BuildOperand(secondItem, second);
        --m_depth;
    }
    if (!secondBuilt) {
        // Without a second operand the first stays whole (but a ring is no operand at all).
        if (m_clippingRing)
            return false;
        out = first;
        return true;
    }
    return MakeClipped(op, first, second, out);
}

bool CIfcBodyBuilder::BuildHalfSpaceClipping(SdaiInstance base, const std::vector<SdaiInstance>& halfSpaces,
                                             TopoDS_Shape& out)
{
    const int levels = static_cast<int>(halfSpaces.size());
    // An extrusion cut by planes parallel to its profile keeps a stretch of its length.
    std::vector<SdaiInstance> left;
    double from = 0.0;
    double to = 1.0;
    const bool extrusion = IfcRead::IsKindOf(base, "IfcExtrudedAreaSolid");
    for (const SdaiInstance halfSpace : halfSpaces) {
        if (!extrusion || !ShortensExtrusion(base, halfSpace, from, to))
            left.push_back(halfSpace);
    }
    m_depth += levels;
    TopoDS_Shape first;
    bool firstBuilt = false;
    try {
        firstBuilt = extrusion ? BuildExtrusionStretch(base, from, to, first) : BuildOperand(base, first);
    } catch (...) {
        m_depth -= levels;
        throw;
    }
    m_depth -= levels;
    if (!firstBuilt)
        return false;

    Bnd_Box box;
    BRepBndLib::Add(first, box);
    TopTools_ListOfShape tools;
    for (const SdaiInstance halfSpace : left) {
        // A half-space that cannot be built takes nothing away.
        TopoDS_Shape tool;
        if (!box.IsVoid() && BuildHalfSpace(halfSpace, box, tool)) {
            StorePlaneCurves(tool);
            tools.Append(tool);
        }
    }
    if (tools.IsEmpty()) {
        out = first;
        return true;
    }
    // One at a time (cheaper than one boolean of them all, where the tools cut each other
    // too); a boolean that fails leaves the shape as it was.
    out = first;
    for (const TopoDS_Shape& tool : tools)
        MakeClipped(".DIFFERENCE.", out, tool, out);
    return true;
}

bool CIfcBodyBuilder::ShortensExtrusion(SdaiInstance extrusion, SdaiInstance halfSpace, double& from, double& to)
{
    try {
        return ShortensExtrusionBy(extrusion, halfSpace, from, to);
    } catch (const Standard_Failure&) {
        // The boolean notes what is wrong with it.
        return false;
    }
}

bool CIfcBodyBuilder::ShortensExtrusionBy(SdaiInstance extrusion, SdaiInstance halfSpace, double& from, double& to)
{
    if (IfcRead::IsKindOf(halfSpace, "IfcPolygonalBoundedHalfSpace"))
        return false;
    const SdaiInstance plane = IfcRead::Instance(halfSpace, "BaseSurface");
    if (!IfcRead::IsEntity(plane, "IfcPlane"))
        return false;
    CIfcAxis2Placement3D planePosition;
    planePosition.Read(IfcRead::Instance(plane, "Position"));
    CIfcAxis2Placement3D position;
    const SdaiInstance positionItem = IfcRead::Instance(extrusion, "Position");
    if (positionItem != 0)
        position.Read(positionItem);
    CZorvGeVector3d along;
    const std::string direction = ReadDirectionOf(extrusion, "ExtrudedDirection", "direction", along);
    const double depth = IfcRead::Real(extrusion, "Depth");
    // What cannot be read is left to the extrusion's build, which names it.
    if (!planePosition.GetFault().empty() || !position.GetFault().empty() || !direction.empty() ||
        IfcRead::NumberFault(depth) != nullptr)
        return false;
    const gp_Vec vector(along.x * depth, along.y * depth, along.z * depth);
    // The plane in the extrusion's own system, where the profile lies in the XY plane.
    const gp_Pln local = gp_Pln(planePosition.GetAx3()).Transformed(position.GetTrsf().Inverted());
    const bool below = IfcRead::Text(halfSpace, "AgreementFlag") == ".T.";
    double low = 0.0;
    double high = 1.0;
    switch (IfcHalfSpaceClip::ExtrusionStretch(vector, local, below, low, high)) {
    case IfcHalfSpaceClip::Kept::kWhole:
        return true;
    case IfcHalfSpaceClip::Kept::kStretch:
        if (std::max(from, low) + 1e-9 >= std::min(to, high))
            return false;
        from = std::max(from, low);
        to = std::min(to, high);
        return true;
    case IfcHalfSpaceClip::Kept::kNothing:
    case IfcHalfSpaceClip::Kept::kNotParallel:
        break;
    }
    return false;
}

bool CIfcBodyBuilder::MakeClipped(const std::string& op, const TopoDS_Shape& first, const TopoDS_Shape& second,
                                  TopoDS_Shape& out)
{
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> boolean;
    if (IfcRead::EqualNoCase(op, ".DIFFERENCE."))
        boolean = std::make_unique<BRepAlgoAPI_Cut>();
    else if (IfcRead::EqualNoCase(op, ".UNION."))
        boolean = std::make_unique<BRepAlgoAPI_Fuse>();
    else if (IfcRead::EqualNoCase(op, ".INTERSECTION."))
        boolean = std::make_unique<BRepAlgoAPI_Common>();
    else {
        Note("clipping operator " + op + " unknown");
        return false;
    }
    // The operands may be shared with other bodies (equal extrusions, mapped representations)
    // that other threads build at the same time: the boolean must not touch them.
    TopTools_ListOfShape arguments;
    arguments.Append(first);
    TopTools_ListOfShape tools;
    tools.Append(second);
    boolean->SetArguments(arguments);
    boolean->SetTools(tools);
    boolean->SetNonDestructive(Standard_True);
    boolean->SetToFillHistory(Standard_False);
    boolean->SetRunParallel(Standard_False);
    // Both operands are solids made here (prisms, boxes and results of booleans), never
    // turned inside out: no need to classify a point at infinity against each.
    boolean->SetCheckInverted(Standard_False);
    boolean->Build();
    if (!boolean->IsDone() || boolean->HasErrors()) {
        // A failed boolean leaves the first operand as it was.
        Note("clipping boolean failed");
        out = first;
        return true;
    }
    out = boolean->Shape();
    return true;
}

bool CIfcBodyBuilder::BuildHalfSpace(SdaiInstance item, const Bnd_Box& around, TopoDS_Shape& out)
{
    const SdaiInstance plane = IfcRead::Instance(item, "BaseSurface");
    if (const std::string fault = IfcRead::ReferenceFault(item, "BaseSurface", "IfcSurface", "base surface", "a surface");
        !fault.empty()) {
        Note("half-space " + fault);
        return false;
    }
    if (!IfcRead::IsEntity(plane, "IfcPlane")) {
        Note("half-space base surface " + IfcRead::EntityName(plane) + " not supported");
        return false;
    }
    CIfcAxis2Placement3D planePosition;
    planePosition.Read(IfcRead::Instance(plane, "Position"));
    std::string fault = PlacementFault(plane, "Position", "plane position", planePosition);
    CIfcAxis2Placement3D position;
    const bool bounded = IfcRead::IsKindOf(item, "IfcPolygonalBoundedHalfSpace");
    if (bounded && fault.empty()) {
        position.Read(IfcRead::Instance(item, "Position"));
        fault = PlacementFault(item, "Position", "boundary position", position);
    }
    if (!fault.empty()) {
        Note("half-space " + fault);
        return false;
    }
    const gp_Trsf planeTrsf = planePosition.GetTrsf();
    // The agreement flag is true when the plane's normal points away from the half-space.
    const bool below = IfcRead::Text(item, "AgreementFlag") == ".T.";

    // A box in the plane's system, one face on the plane, reaching well past the clipped shape.
    double x0, y0, z0, x1, y1, z1;
    around.Get(x0, y0, z0, x1, y1, z1);
    const double margin = gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)) + 1.0;
    const auto box = [&] {
        const LocalExtent e = ExtentIn(planeTrsf, around);
        const double zLow = below ? std::min(e.min[2], 0.0) - margin : 0.0;
        const double zHigh = below ? 0.0 : std::max(e.max[2], 0.0) + margin;
        const gp_Pnt low(e.min[0] - margin, e.min[1] - margin, zLow);
        const gp_Pnt high(e.max[0] + margin, e.max[1] + margin, zHigh);
        return Placed(BRepPrimAPI_MakeBox(low, high).Shape(), planeTrsf);
    };
    if (!bounded) {
        out = box();
        return true;
    }
    // Bounded: only the part inside the boundary polygon, swept along the position's Z axis.
    const gp_Trsf positionTrsf = position.GetTrsf();
    CIfcCompositeCurve curves;
    std::string reason;
    TopoDS_Wire wire;
    if (const std::string damage = IfcCurveDamage(item, "PolygonalBoundary", "boundary"); !damage.empty()) {
        Note("half-space " + damage);
        return false;
    }
    if (!ReadIfcOutline(IfcRead::Instance(item, "PolygonalBoundary"), m_units, curves, reason) ||
        !curves.MakeClosedWire(wire)) {
        Note(reason.empty() ? std::string("half-space boundary wire not made") : "half-space boundary: " + reason);
        return false;
    }
    // A polygon laid on the plane and swept away from it needs no boolean.
    if (IfcHalfSpaceClip::BoundedPrism(gp_Pln(planePosition.GetAx3()), below, positionTrsf, wire, around, out))
        return true;
    BRepBuilderAPI_MakeFace face(wire, Standard_False);
    if (!face.IsDone()) {
        Note("half-space boundary face not made");
        return false;
    }
    const LocalExtent p = ExtentIn(positionTrsf, around);
    const double bottom = std::min(p.min[2], 0.0) - margin;
    const double top = std::max(p.max[2], 0.0) + margin;
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0.0, 0.0, bottom));
    BRepPrimAPI_MakePrism prism(Placed(face.Shape(), down), gp_Vec(0.0, 0.0, top - bottom), Standard_False, Standard_True);
    if (!prism.IsDone()) {
        Note("half-space boundary prism not made");
        return false;
    }
    BRepAlgoAPI_Common common(box(), Placed(prism.Shape(), positionTrsf));
    if (!common.IsDone() || common.HasErrors()) {
        Note("bounded half-space not made");
        return false;
    }
    out = common.Shape();
    return true;
}
