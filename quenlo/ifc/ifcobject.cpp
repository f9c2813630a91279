#include "ifc/ifcobject.h"

#include "ifc/occcolournumbers.h"

#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcelementshape.h"
#include "ifc/ifcproperty.h"
#include "ifc/ifcread.h"
#include "ifc/ifcunits.h"
#include "ifc/stepstring.h"

#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Graphic3d_MaterialAspect.hxx>
#include <Prs3d_Drawer.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {

// The material every element is shown with (value 19 of the material names).
constexpr Graphic3d_NameOfMaterial kElementMaterial = Graphic3d_NameOfMaterial_Charcoal;
// The colour a highlighted element is drawn in, and the colour of its highlight.
constexpr Quantity_NameOfColor kHighlightBodyColour = OccColourOfNumber(412);
constexpr Quantity_NameOfColor kHighlightColour = OccColourOfNumber(242);

bool IsUnitScale(const CZorvGeVector3d& scale)
{
    return std::fabs(scale.x - 1.0) <= 1e-9 && std::fabs(scale.y - 1.0) <= 1e-9 && std::fabs(scale.z - 1.0) <= 1e-9;
}

} // namespace

CIfcObject::CIfcObject(SdaiInstance instance, SdaiModel model, const Quantity_Color& colour, double transparency,
                       CIfcBodyBuilder* builder)
    : m_model(model), m_instance(instance), m_colour(colour), m_transparency(transparency),
      m_propertySets(std::make_unique<CMapStringToPtrA>(10))
{
    if (builder != nullptr) {
        Read(*builder);
        if (builder->DefersBodies()) {
            // The property sets are read with the body (BuildQueued), many elements at once.
            builder->QueueBody(this);
            return;
        }
        BuildBody(*builder);
    } else {
        CIfcBodyBuilder own(CIfcUnits::Read(model));
        Read(own);
        BuildBody(own);
    }
    ReadPropertySets(instance);
}

CIfcObject::~CIfcObject()
{
    if (!m_context.IsNull()) {
        for (const Handle(AIS_Shape)& presentation : AllPresentations())
            RemoveOne(presentation);
    }
    ReleasePropertySets();
}

void CIfcObject::Read(CIfcBodyBuilder& builder)
{
    m_name = ReadStepString(m_instance, "Name");
    m_description = ReadStepString(m_instance, "Description");
    m_globalId = ReadStepString(m_instance, "GlobalId");
    m_bodyParts.clear();
    m_productsWithBody = 0;
    if (CIfcBodyBuilder::HasBodyRepresentation(m_instance)) {
        m_ownBody = true;
        m_productsWithBody = 1;
        return;
    }
    // No body of its own: the bodies of its parts, when it is decomposed into some. The parts
    // are claimed now, in the order the model is read.
    m_ownBody = false;
    ReadParts(builder, m_instance, 0);
    m_productsWithBody = static_cast<int>(m_bodyParts.size());
    // A representation the file gives but that cannot be read is no body left out silently:
    // the element is counted and left out with the reason.
    if (m_bodyParts.empty() && !CIfcBodyBuilder::RepresentationDamage(m_instance).empty()) {
        m_ownBody = true;
        m_productsWithBody = 1;
    }
}

void CIfcObject::ReadParts(CIfcBodyBuilder& builder, SdaiInstance whole, int depth)
{
    // Parts of parts (a stair's flights) are followed a few levels down.
    if (depth > 8)
        return;
    const SdaiAggr decompositions = IfcRead::Aggregate(whole, "IsDecomposedBy");
    const SdaiInteger n = sdaiGetMemberCount(decompositions);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance relation = IfcRead::Element(decompositions, i);
        if (!IfcRead::IsKindOf(relation, "IfcRelAggregates"))
            continue;
        const SdaiAggr parts = IfcRead::Aggregate(relation, "RelatedObjects");
        const SdaiInteger m = sdaiGetMemberCount(parts);
        for (SdaiInteger k = 0; k < m; ++k) {
            const SdaiInstance part = IfcRead::Element(parts, k);
            if (part == 0 || !builder.ClaimProduct(part))
                continue;
            if (!CIfcBodyBuilder::HasBodyRepresentation(part) && CIfcBodyBuilder::RepresentationDamage(part).empty()) {
                ReadParts(builder, part, depth + 1);
                continue;
            }
            m_bodyParts.push_back(part);
        }
    }
}

void CIfcObject::BuildBody(CIfcBodyBuilder& builder)
{
    m_body.Nullify();
    m_leftOut.clear();
    m_leftOutProducts.clear();
    m_openingsCut = 0;
    m_productsShown = 0;
    m_bodyPartsLeftOut = 0;
    // Only the element's own body may give its colour: the colour is taken before the
    // openings are built, so that an opening's style never becomes the element's.
    builder.ResetSurfaceColour();
    if (!m_ownBody) {
        BRep_Builder make;
        TopoDS_Compound compound;
        make.MakeCompound(compound);
        for (const SdaiInstance part : m_bodyParts) {
            const bool firstPart = m_productsShown == 0;
            builder.ResetSurfaceColour();
            TopoDS_Shape body;
            const int noted = builder.GetLog().Total();
            if (!builder.BuildShape(body, part)) {
                m_leftOut.push_back(builder.GetLastFailure());
                m_leftOutProducts.push_back(part);
                continue;
            }
            // The first part shown gives the whole its colour, as the first item of a body does.
            if (firstPart && builder.GetSurfaceColour())
                m_colour = *builder.GetSurfaceColour();
            m_openingsCut += builder.CutOpenings(part, body);
            // Openings that could not be cut are parts of the body left out too.
            m_bodyPartsLeftOut += builder.GetLog().Total() - noted;
            make.Add(compound, body);
            ++m_productsShown;
        }
        if (m_productsShown > 0)
            m_body = compound;
        builder.ResetSurfaceColour();
        return;
    }
    TopoDS_Shape body;
    const int noted = builder.GetLog().Total();
    if (!builder.BuildShape(body, m_instance)) {
        m_leftOut.push_back(builder.GetLastFailure());
        m_leftOutProducts.push_back(m_instance);
        builder.ResetSurfaceColour();
        return;
    }
    if (builder.GetSurfaceColour())
        m_colour = *builder.GetSurfaceColour();
    m_openingsCut = builder.CutOpenings(m_instance, body);
    m_bodyPartsLeftOut = builder.GetLog().Total() - noted;
    builder.ResetSurfaceColour();
    m_body = body;
    m_productsShown = 1;
}

void CIfcObject::LeaveOut(const std::string& reason)
{
    if (m_body.IsNull())
        return;
    if (m_ownBody) {
        m_leftOut.push_back(reason);
        m_leftOutProducts.push_back(m_instance);
    } else {
        for (const SdaiInstance part : m_bodyParts) {
            if (std::find(m_leftOutProducts.begin(), m_leftOutProducts.end(), part) != m_leftOutProducts.end())
                continue;
            m_leftOut.push_back(reason);
            m_leftOutProducts.push_back(part);
        }
    }
    m_body.Nullify();
    m_productsShown = 0;
    m_bodyPartsLeftOut = 0;
}

void CIfcObject::BuildQueued(CIfcBodyBuilder& builder)
{
    BuildBody(builder);
    ReadPropertySets(m_instance);
}

Handle(AIS_Shape) CIfcObject::PlacedPresentation(const CParamPoint& point, const CZorvGeVector3d& scale,
                                                 const CZorvGeVector3d& axis, double angle) const
{
    if (m_body.IsNull())
        return Handle(AIS_Shape)();
    try {
        // The presentation shares the body's geometry (and its triangulation): the placement
        // only moves it.
        TopoDS_Shape shape = m_body;

        // A unit scale changes nothing: the general transformation (which converts every
        // surface to a general one) is only made for a real scale.
        if (!IsUnitScale(scale)) {
            gp_GTrsf scaling;
            scaling.SetVectorialPart(gp_Mat(scale.x, 0.0, 0.0, 0.0, scale.y, 0.0, 0.0, 0.0, scale.z));
            BRepBuilderAPI_GTransform transform(shape, scaling, false);
            shape = transform.Shape();
        }
        if (point.x != 0.0 || point.y != 0.0 || point.z != 0.0) {
            gp_Trsf translation;
            translation.SetTranslation(gp_Vec(point.x, point.y, point.z));
            shape = shape.Moved(TopLoc_Location(translation));
        }
        if (angle != 0.0) {
            gp_Trsf rotation;
            rotation.SetRotation(gp_Ax1(gp_Pnt(point.x, point.y, point.z), gp_Dir(axis.x, axis.y, axis.z)),
                                 angle * std::numbers::pi / 180.0);
            shape = shape.Moved(TopLoc_Location(rotation));
        }
        return new CIfcElementShape(shape);
    } catch (const Standard_Failure&) {
        // A scale of zero or a zero rotation axis: this placement gives no presentation.
        return Handle(AIS_Shape)();
    }
}

void CIfcObject::MakePresentation(Handle(AIS_InteractiveContext) /*context*/, CParamPoint point,
                                  CZorvGeVector3d scale, CZorvGeVector3d /*referenceDirection*/,
                                  CZorvGeVector3d axis, double angle)
{
    if (m_body.IsNull())
        return;
    Handle(AIS_Shape) presentation = PlacedPresentation(point, scale, axis, angle);
    if (!m_presentation.IsNull())
        RemoveOne(m_presentation);
    m_presentation = presentation;
}

void CIfcObject::AddArrayPresentation(CParamPoint point, CZorvGeVector3d scale, CZorvGeVector3d axis, double angle)
{
    Handle(AIS_Shape) presentation = PlacedPresentation(point, scale, axis, angle);
    if (!presentation.IsNull())
        m_copies.push_back(presentation);
}

void CIfcObject::ClearArrayPresentations()
{
    for (const Handle(AIS_Shape)& copy : m_copies)
        RemoveOne(copy);
    m_copies.clear();
}

std::vector<Handle(AIS_Shape)> CIfcObject::AllPresentations() const
{
    std::vector<Handle(AIS_Shape)> all;
    if (!m_presentation.IsNull())
        all.push_back(m_presentation);
    all.insert(all.end(), m_copies.begin(), m_copies.end());
    return all;
}

void CIfcObject::ShowOne(const Handle(AIS_Shape)& presentation)
{
    // Colour, material and transparency are set before the presentation is shown; nothing is
    // redrawn here.
    m_context->SetColor(presentation, m_colour, false);
    m_context->SetMaterial(presentation, Graphic3d_MaterialAspect(kElementMaterial), false);
    if (m_transparency != 0.0)
        m_context->SetTransparency(presentation, m_transparency, false);
    m_context->Display(presentation, false);
}

namespace {
std::atomic<int> g_viewerUpdates{0};
}

Graphic3d_NameOfMaterial CIfcObject::ElementMaterial() { return kElementMaterial; }

int CIfcObject::ViewerUpdates() { return g_viewerUpdates.load(); }

void CIfcObject::CountViewerUpdate() { ++g_viewerUpdates; }

void CIfcObject::EraseOne(const Handle(AIS_Shape)& presentation)
{
    if (!m_context.IsNull() && m_context->IsDisplayed(presentation))
        m_context->Erase(presentation, false);
}

void CIfcObject::RemoveOne(const Handle(AIS_Shape)& presentation)
{
    if (!m_context.IsNull())
        m_context->Remove(presentation, false);
}

void CIfcObject::Display(Handle(AIS_InteractiveContext) context, bool update)
{
    const std::vector<Handle(AIS_Shape)> all = AllPresentations();
    if (all.empty() || context.IsNull())
        return;
    m_context = context;
    for (const Handle(AIS_Shape)& presentation : all)
        ShowOne(presentation);
    if (update) {
        m_context->UpdateCurrentViewer();
        CountViewerUpdate();
    }
}

void CIfcObject::Erase()
{
    if (m_context.IsNull())
        return;
    for (const Handle(AIS_Shape)& presentation : AllPresentations())
        EraseOne(presentation);
}

void CIfcObject::Highlight()
{
    if (m_context.IsNull())
        return;
    Handle(Prs3d_Drawer) style = new Prs3d_Drawer();
    style->SetColor(Quantity_Color(kHighlightColour));
    style->SetDisplayMode(1);
    for (const Handle(AIS_Shape)& presentation : AllPresentations()) {
        EraseOne(presentation);
        m_context->SetColor(presentation, Quantity_Color(kHighlightBodyColour), true);
        m_context->Display(presentation, false);
        m_context->HilightWithColor(presentation, style, true);
        m_context->UnsetTransparency(presentation, true);
    }
}

void CIfcObject::Unhighlight()
{
    if (m_context.IsNull())
        return;
    for (const Handle(AIS_Shape)& presentation : AllPresentations()) {
        EraseOne(presentation);
        m_context->SetColor(presentation, m_colour, true);
        // The highlight made the element opaque: its own transparency comes back with it.
        if (m_transparency != 0.0)
            m_context->SetTransparency(presentation, m_transparency, false);
        m_context->Display(presentation, false);
        m_context->Unhilight(presentation, true);
    }
}

const CPtrArray* CIfcObject::FindPropertySet(const CStringA& name) const
{
    void* value = nullptr;
    if (!m_propertySets->Lookup(name, value))
        return nullptr;
    return static_cast<const CPtrArray*>(value);
}

void CIfcObject::ReleasePropertySets()
{
    if (!m_propertySets)
        return;
    for (const auto& entry : *m_propertySets) {
        auto* set = static_cast<CPtrArray*>(entry.value);
        if (set == nullptr)
            continue;
        for (INT_PTR i = 0; i < set->GetSize(); ++i)
            delete static_cast<CIfcProperty*>(set->GetAt(i));
        delete set;
    }
    m_propertySets->RemoveAll();
}
