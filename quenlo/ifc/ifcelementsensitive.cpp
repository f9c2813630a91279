/*
 * Turns the triangulations of a shape's faces into a single pickable entity whose triangles are
 * gathered late. Summarise vets the shape and works out counts, box and centre; Make and
 * MakePlaced copy these into a new entity, so its bounds can be answered without the triangles.
 * Matches and BVH both go through TriangleSet, which builds the set on first use and keeps it
 * until Clear. The counts size the set's buffers, so the shape's triangulations must stay as they
 * were when summarised.
 */
#include "ifc/ifcelementsensitive.h"

#include <BRep_Tool.hxx>
#include <Graphic3d_ArrayOfTriangles.hxx>
#include <Poly_Triangulation.hxx>
#include <SelectMgr_EntityOwner.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <limits>

namespace {

// Calls `visit(node)` for every node of every face's triangulation, placed where the shape
// puts the face, as the triangle set holds it (single precision).
template <typename Visit>
void ForEachNode(const TopoDS_Shape& shape, Visit&& visit)
{
    // There is no check for a missing mesh here: the caller must first have made sure that every
    // face has a triangulation, as Summarise does.
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
        const gp_Trsf placement = location.Transformation();
        const bool moved = !location.IsIdentity();
        for (Standard_Integer i = 1; i <= mesh->NbNodes(); ++i) {
            gp_Pnt p = mesh->Node(i);
            if (moved)
                p.Transform(placement);
            visit(p);
        }
    }
}

} // namespace

CIfcElementSensitive::CIfcElementSensitive(const Handle(SelectMgr_EntityOwner)& owner, const TopoDS_Shape& shape)
    : Select3D_SensitiveEntity(owner), m_shape(shape)
{
}

std::optional<CIfcElementSensitive::Summary> CIfcElementSensitive::Summarise(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
        return std::nullopt;
    // Edges and points outside every face would not be pickable from the faces alone.
    if (TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More() ||
        TopExp_Explorer(shape, TopAbs_VERTEX, TopAbs_EDGE).More())
        return std::nullopt;
    Summary summary;
    // A face that occurs twice in the shape is counted twice, which matches TriangleSet, where the
    // same walk adds its nodes twice.
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
        if (mesh.IsNull() || mesh->NbTriangles() == 0)
            return std::nullopt;
        // Compared by subtraction so that the check itself cannot overflow. Triangles are held to
        // a third of the integer range because TriangleSet asks for 3 * m_triangles indices.
        if (mesh->NbNodes() > std::numeric_limits<Standard_Integer>::max() - summary.nodes ||
            mesh->NbTriangles() > std::numeric_limits<Standard_Integer>::max() / 3 - summary.triangles)
            return std::nullopt;
        summary.nodes += mesh->NbNodes();
        summary.triangles += mesh->NbTriangles();
    }
    // A shape without faces passes the loop untouched and ends here, which also keeps the division
    // by the node count below from being by zero.
    if (summary.triangles == 0)
        return std::nullopt;
    gp_XYZ sum(0.0, 0.0, 0.0);
    ForEachNode(shape, [&](const gp_Pnt& p) {
        // Rounded to float as the triangle set's vertices are, so that the box encloses the stored
        // nodes and not slightly different ones.
        const Select3D_Vec3 node(static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z()));
        summary.box.Add(node);
        sum += gp_XYZ(node.x(), node.y(), node.z());
    });
    // The mean of the nodes, not of the area: a node repeated by neighbouring faces weighs once
    // for each, and finely meshed parts pull the centre towards them.
    summary.centre = sum / static_cast<double>(summary.nodes);
    return summary;
}

Handle(CIfcElementSensitive) CIfcElementSensitive::Make(const Handle(SelectMgr_EntityOwner)& owner,
                                                        const TopoDS_Shape& shape)
{
    const std::optional<Summary> summary = Summarise(shape);
    if (!summary)
        return Handle(CIfcElementSensitive)();
    return MakePlaced(owner, shape, *summary, gp_Trsf());
}

Handle(CIfcElementSensitive) CIfcElementSensitive::MakePlaced(const Handle(SelectMgr_EntityOwner)& owner,
                                                              const TopoDS_Shape& shape, const Summary& core,
                                                              const gp_Trsf& placement)
{
    Handle(CIfcElementSensitive) sensitive = new CIfcElementSensitive(owner, shape);
    sensitive->m_nodes = core.nodes;
    sensitive->m_triangles = core.triangles;
    gp_Pnt centre(core.centre);
    // An identity placement keeps the core's box as it is, without a trip through double precision
    // and back.
    if (placement.Form() == gp_Identity) {
        sensitive->m_box = core.box;
    } else {
        // The box around the placed box's corners.
        const Select3D_Vec3& low = core.box.CornerMin();
        const Select3D_Vec3& high = core.box.CornerMax();
        // The bits of `corner` choose low or high for x, y and z: 5 (binary 101) is high x, low y,
        // high z. The result can be looser than a box around the placed nodes: a 2 by 2 square
        // turned by 45 degrees gets one about 2.83 wide.
        for (int corner = 0; corner < 8; ++corner) {
            gp_Pnt p((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                     (corner & 4) ? high.z() : low.z());
            p.Transform(placement);
            sensitive->m_box.Add(
                Select3D_Vec3(static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z())));
        }
        // A rotation and translation carry the mean of the nodes to the mean of the placed nodes,
        // so no node need be visited again.
        centre.Transform(placement);
    }
    sensitive->m_centre = centre;
    return sensitive;
}

const Handle(Select3D_SensitivePrimitiveArray)& CIfcElementSensitive::TriangleSet()
{
    if (m_tried)
        return m_set;
    // Set before the work, so that a build that fails is not repeated at every pick; Clear allows
    // another try.
    m_tried = true;
    Handle(Graphic3d_ArrayOfTriangles) array = new Graphic3d_ArrayOfTriangles(m_nodes, 3 * m_triangles);
    for (TopExp_Explorer faces(m_shape, TopAbs_FACE); faces.More(); faces.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
        const gp_Trsf placement = location.Transformation();
        const bool moved = !location.IsIdentity();
        // Mesh indices start at 1 within each face, so the vertices added so far are the offset.
        // After a first face of 4 nodes, node 1 of the second is vertex 5.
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
    Handle(Select3D_SensitivePrimitiveArray) set = new Select3D_SensitivePrimitiveArray(OwnerId());
    set->SetSensitivityFactor(SensitivityFactor());
    // The location is the identity because the faces' locations are already applied to the
    // vertices. m_set stays null when this fails, and Matches then reports no hit.
    if (set->InitTriangulation(array->Attributes(), array->Indices(), TopLoc_Location()))
        m_set = set;
    return m_set;
}

Standard_Boolean CIfcElementSensitive::Matches(SelectBasics_SelectingVolumeManager& manager,
                                               SelectBasics_PickResult& result)
{
    const Handle(Select3D_SensitivePrimitiveArray)& set = TriangleSet();
    return !set.IsNull() && set->Matches(manager, result);
}

void CIfcElementSensitive::BVH()
{
    if (const Handle(Select3D_SensitivePrimitiveArray)& set = TriangleSet(); !set.IsNull())
        set->BVH();
}

void CIfcElementSensitive::Clear()
{
    Select3D_SensitiveEntity::Clear();
    if (!m_set.IsNull())
        m_set->Clear();
    m_set.Nullify();
    // Lets the next TriangleSet call build anew from m_shape; the counts, box and centre are kept.
    m_tried = false;
}

void CIfcElementSensitive::Set(const Handle(SelectMgr_EntityOwner)& owner)
{
    Select3D_SensitiveEntity::Set(owner);
    // A set already made holds the owner it was created with and must be told; one made later
    // takes the current owner from OwnerId.
    if (!m_set.IsNull())
        m_set->Set(owner);
}

Handle(Select3D_SensitiveEntity) CIfcElementSensitive::GetConnected()
{
    // The copy shares the shape but not the triangle set: its m_tried is false, so it builds its
    // own when first needed.
    Handle(CIfcElementSensitive) copy = new CIfcElementSensitive(OwnerId(), m_shape);
    copy->m_nodes = m_nodes;
    copy->m_triangles = m_triangles;
    copy->m_box = m_box;
    copy->m_centre = m_centre;
    return copy;
}
