#pragma once
// CIfcElementShape: the presentation of an element's body. It is drawn like any shape; for picking
// the whole element (selection mode 0) it gives one sensitive triangle set made of all its faces'
// triangulations (made at the first pick that comes near the element), where the plain shape
// presentation makes a sensitive set and a search tree for every face. Building models have tens
// of thousands of small faces, so this is most of the time the viewer needs to show a large model. A body with a face that has no triangulation yet, or with
// edges or points outside its faces, is picked the plain way; other selection modes (edges, faces)
// are always the plain ones.
#include <AIS_Shape.hxx>

class CIfcElementShape : public AIS_Shape {
public:
    explicit CIfcElementShape(const TopoDS_Shape& shape) : AIS_Shape(shape) {}

    DEFINE_STANDARD_RTTI_INLINE(CIfcElementShape, AIS_Shape)

protected:
    void ComputeSelection(const Handle(SelectMgr_Selection)& selection, const Standard_Integer mode) override;

private:
    // Adds the one sensitive set for mode 0; false when the body must be picked the plain way.
    bool ComputeWholeSelection(const Handle(SelectMgr_Selection)& selection);
};
