// The member's display, its textured presentation and the turning of its display shape.
#include "parametric/bujea.h"

#include "ifc/ifcelementshape.h"
#include "win/pathutil.h"

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <BRepBuilderAPI_Transform.hxx>
#include <Graphic3d_NameOfMaterial.hxx>
#include <TCollection_AsciiString.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <numbers>

void CBuJea::Display(Handle(AIS_InteractiveContext) context)
{
    // A member whose solids made nothing has nothing to show.
    if (m_displayShape.IsNull())
        return;
    // Picked whole as an IFC element is: by its box until a pick comes near, then by its
    // triangles (not a search tree for every face made when it is shown).
    m_aisShape = new CIfcElementShape(m_displayShape);
    // Members of one part share their solid (sharedmembershapes.h): the one shown first
    // triangulated it, and the others are drawn from those triangles without checking each face
    // against the deflection again.
    if (IsTriangulated(m_displayShape))
        m_aisShape->Attributes()->SetAutoTriangulation(Standard_False);
    // While a template is shown, its members are shown together at its end (sharing drawings).
    if (!context.IsNull() && !CSharedMemberShapes::DeferDisplay(this, context))
        ShowIn(context);
    DisplayTexture();
}

void CBuJea::ShowIn(const Handle(AIS_InteractiveContext)& context)
{
    if (m_aisShape.IsNull() || context.IsNull())
        return;
    context->SetColor(m_aisShape, m_color, Standard_False);
    context->SetMaterial(m_aisShape, Graphic3d_NameOfMaterial_Plastified, Standard_False);
    // Nothing is drawn here: the model is drawn once, when it is all shown.
    context->Display(m_aisShape, Standard_False);
}

bool CBuJea::IsTriangulated(const TopoDS_Shape& shape)
{
    bool any = false;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
        TopLoc_Location location;
        if (BRep_Tool::Triangulation(TopoDS::Face(face.Current()), location).IsNull())
            return false;
        any = true;
    }
    return any;
}

void CBuJea::ApplyTextureSetup(const Handle(AIS_TexturedShape)& shape) const
{
    // The texture path is written the Windows way ("folder\Data\image"); the image is opened
    // through its resolved form.
    shape->SetTextureFileName(TCollection_AsciiString(pathutil::Resolve(m_texturePath.Str()).c_str()));
    shape->SetTextureMapOn();
    shape->SetTextureScale(Standard_True, m_textureScaleU, m_textureScaleV);
    shape->SetTextureRepeat(Standard_True, m_textureRepeatU, m_textureRepeatV);
    shape->SetTextureOrigin(Standard_True, m_textureOriginU, m_textureOriginV);
    shape->SetDisplayMode(3);
}

bool CBuJea::DisplayTexture()
{
    if (m_texturePath.IsEmpty())
        return false;
    if (m_textured)
        return true;
    m_texturedShape = new AIS_TexturedShape(m_displayShape);
    ApplyTextureSetup(m_texturedShape);
    m_textured = true;
    return true;
}

bool CBuJea::MakeTexturedShape(Handle(AIS_InteractiveObject)& object, const TopoDS_Shape& shape)
{
    if (!m_textured)
        return false;
    Handle(AIS_TexturedShape) textured = new AIS_TexturedShape(shape);
    ApplyTextureSetup(textured);
    object = textured;
    return true;
}

void RotateShapeXYZ(CBuJea* member, CParamPoint centre, double angleX, double angleY, double angleZ)
{
    if (!member || member->GetDisplayShape().IsNull())
        return;
    const CParamPoint& insert = member->GetRawInsertPoint();
    const gp_Pnt pivot(centre.x + insert.x, centre.y + insert.y, centre.z + insert.z);
    const gp_Dir axes[3] = {gp_Dir(1.0, 0.0, 0.0), gp_Dir(0.0, 1.0, 0.0), gp_Dir(0.0, 0.0, 1.0)};
    const double angles[3] = {angleX, angleY, angleZ};
    TopoDS_Shape shape = member->GetDisplayShape();
    for (int i = 0; i < 3; ++i) {
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(pivot, axes[i]), angles[i] * std::numbers::pi / 180.0);
        BRepBuilderAPI_Transform turned(shape, turn, Standard_False);
        shape = turned.Shape();
    }
    member->SetDisplayShape(shape);
}
