#include "ifc/ifcbodybuilder.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifclocalplacement.h"
#include "ifc/ifcread.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>

#include <exception>

namespace {

// Nesting of mapped representations and clipping results beyond which a file is taken to
// refer to itself.
constexpr int kMaxDepth = 16;

std::string FailureText(const Standard_Failure& failure)
{
    const char* message = failure.GetMessageString();
    std::string text = "Open CASCADE failure: ";
    text += failure.DynamicType()->Name();
    if (message != nullptr && *message != '\0') {
        text += ": ";
        text += message;
    }
    return text;
}

} // namespace

CIfcBodyBuilder::CIfcBodyBuilder(const CIfcUnits& units) : m_units(units) {}

bool CIfcBodyBuilder::BuildShape(TopoDS_Shape& out, SdaiInstance product)
{
    CIfcLocalPlacement placement;
    const SdaiInstance objectPlacement = IfcRead::Instance(product, "ObjectPlacement");
    if (objectPlacement != 0) {
        placement.Read(objectPlacement);
        if (placement.HadLoop())
            Note("placement chain returns to itself (stopped there)");
    }
    const SdaiInstance definition = IfcRead::Instance(product, "Representation");
    if (definition <= 0)
        return false;

    TopoDS_Shape result;
    bool anyBody = false;
    const SdaiAggr representations = IfcRead::Aggregate(definition, "Representations");
    const SdaiInteger n = sdaiGetMemberCount(representations);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance representation = IfcRead::Element(representations, i);
        const std::string identifier = IfcRead::Text(representation, "RepresentationIdentifier");
        if (!IfcRead::EqualNoCase(identifier, "BODY") && !IfcRead::EqualNoCase(identifier, "MODEL"))
            continue;
        anyBody = true;
        TopoDS_Shape shape;
        if (BuildRepresentation(representation, shape))
            result = shape;
    }
    if (!anyBody)
        Note("no Body representation");
    if (result.IsNull())
        return false;
    try {
        out = placement.Apply(result);
    } catch (const Standard_Failure& failure) {
        Note("placement: " + FailureText(failure));
        return false;
    }
    return true;
}

int CIfcBodyBuilder::CutOpenings(SdaiInstance element, TopoDS_Shape& body)
{
    if (body.IsNull())
        return 0;
    int cut = 0;
    const SdaiAggr voids = IfcRead::Aggregate(element, "HasOpenings");
    const SdaiInteger n = sdaiGetMemberCount(voids);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance opening = IfcRead::Instance(IfcRead::Element(voids, i), "RelatedOpeningElement");
        TopoDS_Shape shape;
        if (!BuildShape(shape, opening))
            continue;
        try {
            BRepAlgoAPI_Cut cutter(body, shape);
            if (!cutter.IsDone() || cutter.HasErrors()) {
                Note("opening cut failed");
                continue;
            }
            body = cutter.Shape();
            ++cut;
        } catch (const Standard_Failure& failure) {
            Note("opening: " + FailureText(failure));
        }
    }
    return cut;
}

bool CIfcBodyBuilder::BuildRepresentation(SdaiInstance representation, TopoDS_Shape& out)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    bool added = false;

    const SdaiAggr items = IfcRead::Aggregate(representation, "Items");
    const std::string type = IfcRead::Text(representation, "RepresentationType");
    const SdaiInteger n = sdaiGetMemberCount(items);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance item = IfcRead::Element(items, i);
        TopoDS_Shape shape;
        bool built = false;
        try {
            built = BuildItem(type, item, static_cast<int>(i), shape);
        } catch (const Standard_Failure& failure) {
            Note(FailureText(failure));
            built = false;
        } catch (const std::exception& failure) {
            Note(std::string("failure: ") + failure.what());
            built = false;
        }
        if (built && !shape.IsNull()) {
            builder.Add(compound, shape);
            added = true;
        }
    }
    out = compound;
    return added;
}

bool CIfcBodyBuilder::BuildItem(const std::string& type, SdaiInstance item, int index, TopoDS_Shape& out)
{
    if (IfcRead::EqualNoCase(type, "SWEPTSOLID"))
        return BuildExtrudedAreaSolid(item, out);
    if (IfcRead::EqualNoCase(type, "Brep")) {
        if (index == 0)
            ReadSurfaceColour(item);
        const SdaiInstance shell = IfcRead::Instance(item, "Outer");
        if (BuildFaceSet(IfcRead::Aggregate(shell, "CfsFaces"), out))
            return true;
        Note("boundary representation without faces");
        return false;
    }
    if (IfcRead::EqualNoCase(type, "MappedRepresentation"))
        return BuildMappedItem(item, out);
    if (IfcRead::EqualNoCase(type, "SurfaceModel"))
        return BuildSurfaceModel(item, out);
    if (IfcRead::EqualNoCase(type, "Clipping"))
        return BuildClippingResult(item, out);
    Note("representation type " + type + " not built");
    return false;
}

bool CIfcBodyBuilder::BuildMappedItem(SdaiInstance item, TopoDS_Shape& out)
{
    const SdaiInstance source = IfcRead::Instance(item, "MappingSource");
    const SdaiInstance mapped = IfcRead::Instance(source, "MappedRepresentation");
    CIfcAxis2Placement3D origin;
    origin.Read(IfcRead::Instance(source, "MappingOrigin"));
    if (!IfcRead::EqualNoCase(IfcRead::Text(mapped, "RepresentationIdentifier"), "BODY")) {
        Note("mapped representation not identified Body");
        return false;
    }
    const auto cached = m_mapped.find(mapped);
    if (cached != m_mapped.end()) {
        m_log.Merge(cached->second.log);
        if (cached->second.styledItem != 0)
            ReadSurfaceColour(cached->second.styledItem);
        if (!cached->second.built)
            return false;
        out = origin.Apply(cached->second.shape);
        return true;
    }
    if (m_depth >= kMaxDepth) {
        Note("representations nested too deep");
        return false;
    }
    // Built with a log of its own, so that later items that map it repeat its notes.
    CIfcBuildLog outer;
    std::swap(outer, m_log);
    ++m_depth;
    MappedShape entry;
    try {
        entry.built = BuildRepresentation(mapped, entry.shape);
    } catch (...) {
        --m_depth;
        std::swap(outer, m_log);
        throw;
    }
    --m_depth;
    std::swap(outer, m_log);
    entry.log = outer;
    m_log.Merge(entry.log);
    if (IfcRead::EqualNoCase(IfcRead::Text(mapped, "RepresentationType"), "Brep"))
        entry.styledItem = IfcRead::Element(IfcRead::Aggregate(mapped, "Items"), 0);
    const bool built = entry.built;
    const TopoDS_Shape shape = entry.shape;
    m_mapped.emplace(mapped, std::move(entry));
    if (!built)
        return false;
    out = origin.Apply(shape);
    return true;
}

bool CIfcBodyBuilder::BuildSurfaceModel(SdaiInstance item, TopoDS_Shape& out)
{
    const char* setsName = nullptr;
    if (IfcRead::IsEntity(item, "IfcFaceBasedSurfaceModel"))
        setsName = "FbsmFaces";
    else if (IfcRead::IsEntity(item, "IfcShellBasedSurfaceModel"))
        setsName = "SbsmBoundary";
    else {
        Note("surface model " + IfcRead::EntityName(item) + " not supported");
        return false;
    }
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    bool added = false;
    const SdaiAggr sets = IfcRead::Aggregate(item, setsName);
    const SdaiInteger n = sdaiGetMemberCount(sets);
    for (SdaiInteger i = 0; i < n; ++i) {
        TopoDS_Shape faces;
        if (BuildFaceSet(IfcRead::Aggregate(IfcRead::Element(sets, i), "CfsFaces"), faces)) {
            builder.Add(compound, faces);
            added = true;
        }
    }
    if (!added) {
        Note("surface model without faces");
        return false;
    }
    out = compound;
    return true;
}

void CIfcBodyBuilder::ReadSurfaceColour(SdaiInstance item)
{
    // At each step only the first member is looked at.
    const SdaiInstance styled = IfcRead::Element(IfcRead::Aggregate(item, "StyledByItem"), 0);
    const SdaiInstance assignment = IfcRead::Element(IfcRead::Aggregate(styled, "Styles"), 0);
    const SdaiInstance surfaceStyle = IfcRead::Element(IfcRead::Aggregate(assignment, "Styles"), 0);
    const SdaiInstance rendering = IfcRead::Element(IfcRead::Aggregate(surfaceStyle, "Styles"), 0);
    const SdaiInstance colour = IfcRead::Instance(rendering, "SurfaceColour");
    if (colour == 0)
        return;
    const double r = IfcRead::Real(colour, "Red");
    const double g = IfcRead::Real(colour, "Green");
    const double b = IfcRead::Real(colour, "Blue");
    const auto inRange = [](double v) { return v >= 0.0 && v <= 1.0; };
    if (!inRange(r) || !inRange(g) || !inRange(b)) {
        Note("surface colour outside 0..1 ignored");
        return;
    }
    m_surfaceColour = Quantity_Color(r, g, b, Quantity_TOC_RGB);
}
