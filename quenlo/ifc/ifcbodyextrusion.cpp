// CIfcBodyBuilder: extruded area solids.
#include "ifc/ifcbodybuilder.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/ifcprofile.h"
#include "ifc/ifcprofilecheck.h"
#include "ifc/ifcprofilesweep.h"
#include "ifc/ifcread.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Precision.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Whether every curve lies on the XY plane (3D polylines keep their own heights).
bool LiesOnTheXYPlane(const CIfcCompositeCurve& curves)
{
    for (int i = 0; i < curves.GetCount(); ++i)
        if (curves.GetKind(i) == CIfcCompositeCurve::kPolyline3d)
            return false;
    return true;
}

} // namespace

bool CIfcBodyBuilder::BuildExtrudedAreaSolid(SdaiInstance item, TopoDS_Shape& out)
{
    return BuildExtrusionStretch(item, 0.0, 1.0, out);
}

bool CIfcBodyBuilder::BuildExtrusionStretch(SdaiInstance item, double from, double to, TopoDS_Shape& out)
{
    const SdaiInstance area = IfcRead::Instance(item, "SweptArea");
    const SdaiInstance position = IfcRead::Instance(item, "Position");

    // What cannot be read of the extrusion's own values leaves it out, named; an unset depth or
    // direction gives no length (below).
    CIfcAxis2Placement3D placement;
    if (position != 0)
        placement.Read(position);
    std::string fault = PlacementFault(item, "Position", "position", placement);
    // Direction ratios are used as they are, not normalised: (0, 0, 2) doubles the length.
    CZorvGeVector3d along;
    if (fault.empty())
        fault = ReadDirectionOf(item, "ExtrudedDirection", "direction", along);
    double depth = 0.0;
    IfcRead::GivenReal(item, "Depth", depth);
    if (fault.empty()) {
        if (const char* number = IfcRead::NumberFault(depth))
            fault = std::string("depth ") + number;
        else if (const double length = std::hypot(along.x, along.y, along.z) * std::fabs(depth);
                 !(length <= IfcRead::kFarthest))
            fault = "length lies beyond 1e+15";
    }
    if (!fault.empty()) {
        Note("extrusion " + fault);
        return false;
    }

    // A profile that many members share is read once.
    const ProfileRead& profile = m_shared->profiles.Get(area, [&](ProfileRead& read) { ReadProfile(area, read); });
    if (!profile.read) {
        Note(profile.reason.empty() ? std::string("profile gives no curve") : profile.reason);
        return false;
    }
    const gp_Vec full(along.x * depth, along.y * depth, along.z * depth);
    const gp_Vec vector = full * (to - from);

    // Equal profiles (whichever instances give them) share their face, and equal extrusions
    // their prism: a frame of a few hundred beams of a few sections and lengths is built from a
    // handful of solids, each placed where its items are. Each is made once, by the first
    // thread that needs it.
    const std::string& key = profile.key;
    std::unique_ptr<ProfileFace> ownFace;
    const ProfileFace* face = FindProfileFace(profile, ownFace);
    Extrusion own;
    const Extrusion* shared = &own;
    if (!key.empty()) {
        std::string extrusionKey = key;
        extrusionKey += '>';
        for (const double v : {vector.X(), vector.Y(), vector.Z()})
            extrusionKey.append(reinterpret_cast<const char*>(&v), sizeof v);
        shared = &m_shared->extrusions.Get(extrusionKey,
                                           [&](Extrusion& made) { MakeExtrusion(key, *face, vector, made); });
    } else {
        MakeExtrusion(key, *face, vector, own);
    }
    for (const char* note : shared->notes)
        Note(note);
    if (!shared->built)
        return false;
    if (from == 0.0) {
        out = placement.Apply(shared->shape);
        return true;
    }
    // The stretch starts part of the way along.
    gp_Trsf start;
    start.SetTranslation(full * from);
    out = placement.Apply(shared->shape.Moved(TopLoc_Location(start)));
    return true;
}

void CIfcBodyBuilder::ReadProfile(SdaiInstance area, ProfileRead& out) const
{
    out.read = ReadIfcProfile(area, m_units, out.curves, out.reason, &out.holes) && !out.curves.IsEmpty();
    if (!out.read)
        return;
    out.key = out.curves.Key();
    for (const auto& hole : out.holes) {
        const std::string holeKey = hole->Key();
        out.key = out.key.empty() || holeKey.empty() ? std::string() : out.key + '|' + holeKey;
    }
}

const CIfcBodyBuilder::ProfileFace* CIfcBodyBuilder::FindProfileFace(const ProfileRead& profile,
                                                                     std::unique_ptr<ProfileFace>& own)
{
    if (!profile.key.empty())
        return &m_shared->faces.Get(profile.key,
                                    [&](ProfileFace& made) { MakeProfileFace(profile.curves, profile.holes, made); });
    own = std::make_unique<ProfileFace>();
    MakeProfileFace(profile.curves, profile.holes, *own);
    return own.get();
}

bool CIfcBodyBuilder::MakeProfileFace(const CIfcCompositeCurve& curves,
                                      const std::vector<std::unique_ptr<CIfcCompositeCurve>>& holes, ProfileFace& out)
{
    // An outline that encloses no area, or a void that is not inside it, gives no body: the
    // profile is left out with the reason.
    std::vector<gp_Pnt2d> outline;
    curves.Outline(outline);
    if (const char* fault = ProfileOutlineFault(outline)) {
        out.notes.push_back(fault);
        return false;
    }
    for (const auto& hole : holes) {
        std::vector<gp_Pnt2d> inner;
        hole->Outline(inner);
        if (const char* fault = ProfileVoidFault(outline, inner)) {
            out.notes.push_back(fault);
            return false;
        }
    }
    // The profile is a closed area: an outline whose end does not return to its start is
    // closed with a straight edge.
    TopoDS_Wire wire;
    if (!curves.MakeClosedWire(wire)) {
        out.notes.push_back("profile wire not made");
        return false;
    }
    if (holes.empty() && LiesOnTheXYPlane(curves)) {
        // An outline on the profile's plane alone (most are, and those of tens of thousands of
        // points): its face is made on that plane directly, the wire run counter-clockwise. The
        // general face maker looks for the plane and the inside and goes over the tolerances,
        // which costs several times the wire itself.
        const double twiceArea = ProfileTwiceArea(outline);
        BRep_Builder builder;
        TopoDS_Face face;
        builder.MakeFace(face, new Geom_Plane(gp::XOY()), Precision::Confusion());
        builder.Add(face, twiceArea > 0.0 ? wire : TopoDS::Wire(wire.Reversed()));
        StorePlaneCurves(face);
        out.face = face;
        out.built = true;
        return true;
    }
    BRepBuilderAPI_MakeFace faceMaker(wire, Standard_False);
    if (!faceMaker.IsDone()) {
        out.notes.push_back("profile face not made");
        return false;
    }
    TopoDS_Shape face = faceMaker.Shape();
    if (!holes.empty()) {
        // Each inner outline becomes a hole of the face; the orientation of the wires is put
        // right afterwards (outer counter-clockwise, holes the other way round).
        for (const auto& hole : holes) {
            TopoDS_Wire inner;
            if (hole->MakeClosedWire(inner))
                faceMaker.Add(inner);
            else
                out.notes.push_back("profile hole wire not made");
        }
        ShapeFix_Face fix(faceMaker.Face());
        fix.FixOrientation();
        fix.Perform();
        face = fix.Face();
    }
    StorePlaneCurves(face);
    out.face = face;
    out.built = true;
    return true;
}

bool CIfcBodyBuilder::MakeExtrusion(const std::string& key, const ProfileFace& face, const gp_Vec& vector,
                                    Extrusion& out)
{
    out.notes = face.notes;
    if (!face.built)
        return false;
    if (vector.Magnitude() <= Precision::Confusion()) {
        out.notes.push_back("extrusion without direction or depth");
        return false;
    }
    // Extrusions of one profile along one direction, whatever their lengths, are made from one
    // sweep of its face.
    if (const CIfcProfileSweep* sweep = FindSweep(key, face, gp_Dir(vector))) {
        out.shape = sweep->Prism(vector.Magnitude());
        out.built = true;
        return true;
    }
    // The prism starts from a copy of the profile's face: a prism made on the face itself would
    // share its edges and give each of them the curve of its own side face, so that the edges
    // of a profile that thousands of members share would carry thousands of curves (every later
    // prism walking through them), and no two of its prisms could be made at once.
    BRepPrimAPI_MakePrism prism(face.face, vector, Standard_True, Standard_True);
    if (!prism.IsDone()) {
        out.notes.push_back("prism not made");
        return false;
    }
    StorePlaneCurves(prism.Shape());
    out.shape = prism.Shape();
    out.built = true;
    return true;
}

const CIfcProfileSweep* CIfcBodyBuilder::FindSweep(const std::string& key, const ProfileFace& face,
                                                   const gp_Dir& direction)
{
    if (key.empty())
        return nullptr;
    std::string sweepKey = key;
    sweepKey += '^';
    for (const double v : {direction.X(), direction.Y(), direction.Z()})
        sweepKey.append(reinterpret_cast<const char*>(&v), sizeof v);
    // A face that cannot be swept so (curved sides, say) is kept as such: its prisms are made
    // one by one.
    return m_shared->sweeps
        .Get(sweepKey,
             [&](std::unique_ptr<CIfcProfileSweep>& made) {
                 try {
                     made = CIfcProfileSweep::Make(face.face, direction);
                 } catch (const Standard_Failure&) {
                     made.reset(); // not made: kept as a face without a sweep
                 }
             })
        .get();
}

void CIfcBodyBuilder::StorePlaneCurves(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next())
            BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(edges.Current()), face);
    }
}
