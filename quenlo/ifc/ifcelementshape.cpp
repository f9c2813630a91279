#include "ifc/ifcelementshape.h"

#include <BRep_Tool.hxx>
#include <Graphic3d_ArrayOfTriangles.hxx>
#include <Poly_Triangulation.hxx>
#include <Select3D_SensitivePrimitiveArray.hxx>
#include <SelectMgr_Selection.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <limits>

void CIfcElementShape::ComputeSelection(const Handle(SelectMgr_Selection)& selection, const Standard_Integer mode)
{
    if (mode == 0 && ComputeWholeSelection(selection))
        return;
    AIS_Shape::ComputeSelection(selection, mode);
}

bool CIfcElementShape::ComputeWholeSelection(const Handle(SelectMgr_Selection)& selection)
{
    const TopoDS_Shape& shape = Shape();
    if (shape.IsNull())
        return false;
    // Edges and points outside every face would not be pickable from the faces alone.
    if (TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More() ||
        TopExp_Explorer(shape, TopAbs_VERTEX, TopAbs_EDGE).More())
        return false;

    Standard_Integer nodes = 0, triangles = 0;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
        if (mesh.IsNull() || mesh->NbTriangles() == 0)
            return false;
        if (mesh->NbNodes() > std::numeric_limits<Standard_Integer>::max() - nodes ||
            mesh->NbTriangles() > std::numeric_limits<Standard_Integer>::max() / 3 - triangles)
            return false;
        nodes += mesh->NbNodes();
        triangles += mesh->NbTriangles();
    }
    if (triangles == 0)
        return false;

    Handle(Graphic3d_ArrayOfTriangles) array = new Graphic3d_ArrayOfTriangles(nodes, 3 * triangles);
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
        const gp_Trsf placement = location.Transformation();
        const bool moved = !location.IsIdentity();
        const Standard_Integer first = array->VertexNumber();
        for (Standard_Integer i = 1; i <= mesh->NbNodes(); ++i) {
            gp_Pnt p = mesh->Node(i);
            if (moved)
                p.Transform(placement);
            array->AddVertex(p);
        }
        for (Standard_Integer i = 1; i <= mesh->NbTriangles(); ++i) {
            Standard_Integer a = 0, b = 0, c = 0;
            mesh->Triangle(i).Get(a, b, c);
            array->AddEdges(first + a, first + b, first + c);
        }
    }

    Handle(StdSelect_BRepOwner) owner = new StdSelect_BRepOwner(shape, this);
    Handle(Select3D_SensitivePrimitiveArray) sensitive = new Select3D_SensitivePrimitiveArray(owner);
    if (!sensitive->InitTriangulation(array->Attributes(), array->Indices(), TopLoc_Location()))
        return false;
    selection->Add(sensitive);
    return true;
}
