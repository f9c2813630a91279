// CIfcBodyBuilder: extruded area solids.
#include "ifc/ifcbodybuilder.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/ifcprofile.h"
#include "ifc/ifcread.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Precision.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Vec.hxx>

bool CIfcBodyBuilder::BuildExtrudedAreaSolid(SdaiInstance item, TopoDS_Shape& out)
{
    const SdaiInstance area = IfcRead::Instance(item, "SweptArea");
    const double depth = IfcRead::Real(item, "Depth");
    const SdaiInstance position = IfcRead::Instance(item, "Position");
    const SdaiInstance direction = IfcRead::Instance(item, "ExtrudedDirection");

    CIfcAxis2Placement3D placement;
    if (position != 0)
        placement.Read(position);
    // Direction ratios are used as they are, not normalised: (0, 0, 2) doubles the length.
    CZorvGeVector3d along;
    ReadIfcDirection(direction, along);

    CIfcCompositeCurve curves;
    std::string reason;
    if (!ReadIfcProfile(area, m_units, curves, reason) || curves.IsEmpty()) {
        Note(reason.empty() ? std::string("profile gives no curve") : reason);
        return false;
    }
    // The profile is a closed area: an outline whose end does not return to its start is
    // closed with a straight edge.
    TopoDS_Wire wire;
    if (!curves.MakeClosedWire(wire)) {
        Note("profile wire not made");
        return false;
    }
    BRepBuilderAPI_MakeFace faceMaker(wire, Standard_False);
    if (!faceMaker.IsDone()) {
        Note("profile face not made");
        return false;
    }
    const gp_Vec vector(along.x * depth, along.y * depth, along.z * depth);
    if (vector.Magnitude() <= Precision::Confusion()) {
        Note("extrusion without direction or depth");
        return false;
    }
    BRepPrimAPI_MakePrism prism(faceMaker.Shape(), vector, Standard_False, Standard_True);
    if (!prism.IsDone()) {
        Note("prism not made");
        return false;
    }
    out = placement.Apply(prism.Shape());
    return true;
}
