#include "ifc/ifcelementshape.h"

#include "ifc/ifcelementsensitive.h"

#include <SelectMgr_Selection.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TopExp_Explorer.hxx>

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
    const Handle(CIfcElementSensitive) sensitive =
        CIfcElementSensitive::Make(new StdSelect_BRepOwner(shape, this), shape);
    if (sensitive.IsNull())
        return false;
    selection->Add(sensitive);
    return true;
}
