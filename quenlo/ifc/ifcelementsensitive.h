#pragma once
// CIfcElementSensitive: what picks an element whole (selection mode 0): one sensitive triangle set
// made of all its faces' triangulations. The set is made when a pick first reaches the
// element's box, not when the element is shown: a model of thousands of elements is shown
// without a pick structure for each, and a pick builds only those of the elements it comes near.
// The box and the centre are known from the start, from the triangulations' nodes.
#include <Select3D_SensitiveEntity.hxx>
#include <Select3D_SensitivePrimitiveArray.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <optional>

class CIfcElementSensitive : public Select3D_SensitiveEntity {
public:
    // What picking a shape whole needs to know before a pick comes near: its triangulation's
    // counts, box and centre.
    struct Summary {
        Standard_Integer nodes = 0;
        Standard_Integer triangles = 0;
        Select3D_BndBox3d box;
        gp_XYZ centre;
    };
    // None when the shape cannot be picked whole: a face without a triangulation (or no
    // triangle at all), edges or points outside every face, or counts that do not fit.
    static std::optional<Summary> Summarise(const TopoDS_Shape& shape);

    // Null when the shape cannot be picked whole (as Summarise says).
    static Handle(CIfcElementSensitive) Make(const Handle(SelectMgr_EntityOwner)& owner, const TopoDS_Shape& shape);
    // For `shape`, which is a shape summarised as `core` placed by `placement` (a rotation and
    // a translation): the box is the placed box's, the centre the placed centre.
    static Handle(CIfcElementSensitive) MakePlaced(const Handle(SelectMgr_EntityOwner)& owner,
                                                   const TopoDS_Shape& shape, const Summary& core,
                                                   const gp_Trsf& placement);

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
