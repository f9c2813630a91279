#pragma once
// CIfcElementSensitive: what picks an element whole (selection mode 0): one sensitive triangle set
// made of all its faces' triangulations. The set is made when a pick first reaches the
// element's box, not when the element is shown: a model of thousands of elements is shown
// without a pick structure for each, and a pick builds only those of the elements it comes near.
// The box and the centre are known from the start, from the triangulations' nodes.
#include <Select3D_SensitiveEntity.hxx>
#include <Select3D_SensitivePrimitiveArray.hxx>
#include <TopoDS_Shape.hxx>

class CIfcElementSensitive : public Select3D_SensitiveEntity {
public:
    // Null when a face of the shape has no triangulation (or none has a triangle), or the
    // counts do not fit.
    static Handle(CIfcElementSensitive) Make(const Handle(SelectMgr_EntityOwner)& owner, const TopoDS_Shape& shape);

    Standard_Boolean Matches(SelectBasics_SelectingVolumeManager& manager, SelectBasics_PickResult& result) override;
    Standard_Integer NbSubElements() const override { return m_triangles; }
    Select3D_BndBox3d BoundingBox() override { return m_box; }
    gp_Pnt CenterOfGeometry() const override { return m_centre; }
    void BVH() override;
    void Clear() override;
    void Set(const Handle(SelectMgr_EntityOwner)& owner) override;
    Handle(Select3D_SensitiveEntity) GetConnected() override;

    // Whether the triangle set has been made (by a pick).
    bool IsBuilt() const { return !m_set.IsNull(); }

    DEFINE_STANDARD_RTTI_INLINE(CIfcElementSensitive, Select3D_SensitiveEntity)

private:
    CIfcElementSensitive(const Handle(SelectMgr_EntityOwner)& owner, const TopoDS_Shape& shape);
    // The triangle set, made on the first call; null when it cannot be made.
    const Handle(Select3D_SensitivePrimitiveArray)& TriangleSet();

    TopoDS_Shape m_shape;
    Standard_Integer m_nodes = 0;
    Standard_Integer m_triangles = 0;
    Select3D_BndBox3d m_box;
    gp_Pnt m_centre;
    bool m_tried = false;
    Handle(Select3D_SensitivePrimitiveArray) m_set;
};
