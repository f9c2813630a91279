#include "ifc/ifcbodybuilder.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifcboxopenings.h"
#include "ifc/ifcconvexopenings.h"
#include "ifc/ifcprismopenings.h"
#include "ifc/ifclocalplacement.h"
#include "ifc/ifcread.h"
#include "ifc/ifcreadprogress.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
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

// Cuts the tools out of `body` (replaced by the result when the cut succeeds). Bodies share the
// shapes of mapped representations, and other threads cut them at the same time: the cut must
// not touch its arguments (tolerances grown in place, say). Nor may what it gives share edges
// with them: the faces it cuts would give those edges curves and, once meshed, polygons of their
// own, so that the edges of one body that thousands of members cut would carry thousands of
// them, every later member walking through them. It cuts a copy of the body's topology (the
// geometry and the triangles of faces it leaves whole are shared).
bool Cut(TopoDS_Shape& body, const TopTools_ListOfShape& tools, bool parallel)
{
    TopTools_ListOfShape arguments;
    arguments.Append(BRepBuilderAPI_Copy(body, Standard_False, Standard_True).Shape());
    BRepAlgoAPI_Cut cutter;
    cutter.SetArguments(arguments);
    cutter.SetTools(tools);
    cutter.SetRunParallel(parallel);
    cutter.SetNonDestructive(Standard_True);
    // Nobody asks which faces came from which: no history is kept. Oriented boxes keep tools
    // that only come near the body out of the intersection.
    cutter.SetToFillHistory(Standard_False);
    cutter.SetUseOBB(Standard_True);
    cutter.SetCheckInverted(Standard_False);
    cutter.Build();
    if (!cutter.IsDone() || cutter.HasErrors())
        return false;
    body = cutter.Shape();
    return true;
}

} // namespace

CIfcBodyBuilder::CIfcBodyBuilder(const CIfcUnits& units) : m_units(units) {}

void CIfcBodyBuilder::QueueBody(CIfcObject* element)
{
    m_queued.push_back(element);
    if (m_progress != nullptr && m_expected > 0)
        m_progress->SetFraction(std::min(0.99, static_cast<double>(m_queued.size()) / m_expected));
}

bool CIfcBodyBuilder::HasBodyRepresentation(SdaiInstance product)
{
    const SdaiAggr representations = IfcRead::Aggregate(IfcRead::Instance(product, "Representation"), "Representations");
    const SdaiInteger n = sdaiGetMemberCount(representations);
    for (SdaiInteger i = 0; i < n; ++i) {
        const std::string identifier =
            IfcRead::Text(IfcRead::Element(representations, i), "RepresentationIdentifier");
        if (IfcRead::EqualNoCase(identifier, "BODY") || IfcRead::EqualNoCase(identifier, "MODEL"))
            return true;
    }
    return false;
}

namespace {

// Why the product's own representation attribute cannot be read; empty when it can (or is unset).
std::string DefinitionDamage(SdaiInstance product)
{
    if (IfcRead::IsUnresolved(product, "Representation"))
        return "representation refers to a missing instance";
    const std::string wrong = IfcRead::WrongKind(product, "Representation", "IfcProductRepresentation");
    if (!wrong.empty())
        return IfcRead::WrongKindReason("representation", wrong, "a product representation");
    return std::string();
}

// Why member `i` of a representation list cannot be read; empty when it is a representation.
std::string ListMemberDamage(SdaiAggr representations, SdaiInteger i)
{
    const SdaiInstance member = IfcRead::Element(representations, i);
    if (member != 0)
        return IfcRead::IsKindOf(member, "IfcRepresentation")
                   ? std::string()
                   : "representation list holds " + IfcRead::EntityName(member) + ", not a representation";
    if (IfcRead::IsUnresolvedElement(representations, i))
        return "representation list refers to a missing instance";
    return "representation list holds a value that is no reference to a representation";
}

// Why the list of representations of a product definition cannot be read, as a whole.
std::string ListDamage(SdaiInstance definition)
{
    switch (engiGetAttrValueKind(definition, "Representations")) {
    case engiVALUE_LIST:
    case engiVALUE_NONE:
        return std::string();
    case engiVALUE_UNSET:
    case engiVALUE_ABSENT:
        return "product representation has no list of representations";
    default:
        return "product representation's list of representations is not a list";
    }
}

} // namespace

std::string CIfcBodyBuilder::RepresentationDamage(SdaiInstance product)
{
    std::string damage = DefinitionDamage(product);
    if (!damage.empty())
        return damage;
    const SdaiInstance definition = IfcRead::Instance(product, "Representation");
    if (definition == 0)
        return std::string();
    damage = ListDamage(definition);
    if (!damage.empty())
        return damage;
    const SdaiAggr representations = IfcRead::Aggregate(definition, "Representations");
    for (SdaiInteger i = 0, n = sdaiGetMemberCount(representations); i < n; ++i) {
        damage = ListMemberDamage(representations, i);
        if (!damage.empty())
            return damage;
    }
    return std::string();
}

bool CIfcBodyBuilder::BuildShape(TopoDS_Shape& out, SdaiInstance product)
{
    m_lastFailure.clear();
    // A product whose placement cannot be followed is left out, never put at the origin.
    if (IfcRead::IsUnresolved(product, "ObjectPlacement")) {
        Note("placement refers to a missing instance");
        return false;
    }
    if (const std::string wrong = IfcRead::WrongKind(product, "ObjectPlacement", "IfcObjectPlacement"); !wrong.empty()) {
        Note(IfcRead::WrongKindReason("placement", wrong, "a placement"));
        return false;
    }
    if (const std::string damage = DefinitionDamage(product); !damage.empty()) {
        Note(damage);
        return false;
    }
    CIfcLocalPlacement placement;
    const SdaiInstance objectPlacement = IfcRead::Instance(product, "ObjectPlacement");
    if (objectPlacement != 0) {
        placement.Read(objectPlacement);
        if (!placement.GetUnresolved().empty()) {
            Note(placement.GetUnresolved());
            return false;
        }
    }
    const SdaiInstance definition = IfcRead::Instance(product, "Representation");
    if (definition <= 0)
        return false;

    TopoDS_Shape result;
    bool anyBody = false;
    // A list, or a member of it, that cannot be read may have held the body: it is told.
    std::string listDamage = ListDamage(definition);
    const SdaiAggr representations = IfcRead::Aggregate(definition, "Representations");
    const SdaiInteger n = sdaiGetMemberCount(representations);
    for (SdaiInteger i = 0; i < n; ++i) {
        if (std::string damage = ListMemberDamage(representations, i); !damage.empty()) {
            if (listDamage.empty())
                listDamage = std::move(damage);
            continue;
        }
        const SdaiInstance representation = IfcRead::Element(representations, i);
        const std::string identifier = IfcRead::Text(representation, "RepresentationIdentifier");
        if (!IfcRead::EqualNoCase(identifier, "BODY") && !IfcRead::EqualNoCase(identifier, "MODEL"))
            continue;
        anyBody = true;
        TopoDS_Shape shape;
        if (BuildRepresentation(representation, shape))
            result = shape;
    }
    if (!listDamage.empty())
        Note(listDamage);
    else if (!anyBody)
        Note("no Body representation");
    if (result.IsNull()) {
        if (m_lastFailure.empty())
            Note("body representation gives no shape");
        return false;
    }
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
    const SdaiAggr voids = IfcRead::Aggregate(element, "HasOpenings");
    const SdaiInteger n = sdaiGetMemberCount(voids);
    std::vector<TopoDS_Shape> openings;
    const std::string failureBefore = m_lastFailure;
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance relation = IfcRead::Element(voids, i);
        const SdaiInstance opening = IfcRead::Instance(relation, "RelatedOpeningElement");
        if (const std::string fault = IfcRead::ReferenceFault(relation, "RelatedOpeningElement", "IfcFeatureElementSubtraction",
                                                              "opening", "an opening");
            !fault.empty() || opening == 0) {
            Note(fault.empty() ? std::string("opening not given") : fault);
            continue;
        }
        TopoDS_Shape shape;
        if (BuildShape(shape, opening))
            openings.push_back(shape);
    }
    // The openings' own notes are no reason for the element.
    m_lastFailure = failureBefore;
    if (openings.empty())
        return 0;
    // Box openings right through a box wall, through a wall with slanted ends between its long
    // faces, or windows through a convex wall need no boolean.
    if (IfcBoxOpenings::Cut(body, openings, body) || IfcPrismOpenings::Cut(body, openings, body) ||
        IfcConvexOpenings::Cut(body, openings, body)) {
        ++m_cutOperations;
        return static_cast<int>(openings.size());
    }
    TopTools_ListOfShape tools;
    for (const TopoDS_Shape& shape : openings)
        tools.Append(shape);
    try {
        const bool done = Cut(body, tools, m_parallelCuts);
        ++m_cutOperations;
        if (done)
            return tools.Extent();
    } catch (const Standard_Failure&) {
        // Cut one after the other below.
    }
    // One opening that cannot take part (a face set that is no solid, say) spoils the cut of
    // all: then each is cut on its own, and those that fail are skipped.
    int cut = 0;
    for (const TopoDS_Shape& tool : tools) {
        try {
            TopTools_ListOfShape one;
            one.Append(tool);
            const bool done = Cut(body, one, false);
            ++m_cutOperations;
            if (!done) {
                Note("opening cut failed");
                continue;
            }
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
        if (const std::string fault = IfcRead::ElementFault(items, i, "IfcRepresentationItem", "representation item",
                                                            "a representation item");
            !fault.empty()) {
            Note(fault);
            continue;
        }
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
    if (IfcRead::EqualNoCase(type, "SWEPTSOLID")) {
        // Extrusions (and their subtypes) are read; another swept solid is named as such.
        if (!IfcRead::IsKindOf(item, "IfcExtrudedAreaSolid") &&
            (IfcRead::IsKindOf(item, "IfcSolidModel") || IfcRead::IsKindOf(item, "IfcBooleanResult"))) {
            Note("solid " + IfcRead::EntityName(item) + " not supported");
            return false;
        }
        return BuildExtrudedAreaSolid(item, out);
    }
    if (IfcRead::EqualNoCase(type, "Brep")) {
        if (index == 0)
            ReadSurfaceColour(item);
        if (const std::string fault = IfcRead::ReferenceFault(item, "Outer", "IfcClosedShell", "boundary representation's shell", "a shell");
            !fault.empty()) {
            Note(fault);
            return false;
        }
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
    std::string fault =
        IfcRead::ReferenceFault(item, "MappingSource", "IfcRepresentationMap", "mapping source", "a representation map");
    if (fault.empty())
        fault = IfcRead::ReferenceFault(source, "MappedRepresentation", "IfcRepresentation", "mapped representation",
                                        "a representation");
    if (fault.empty())
        fault = PlacementFault(source, "MappingOrigin", "mapping origin", origin);
    if (!fault.empty()) {
        Note(fault);
        return false;
    }
    if (!IfcRead::EqualNoCase(IfcRead::Text(mapped, "RepresentationIdentifier"), "BODY")) {
        Note("mapped representation not identified Body");
        return false;
    }
    const MappedShape* cached = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        const auto found = m_shared->mapped.find(mapped);
        if (found != m_shared->mapped.end())
            cached = &found->second;
    }
    if (cached != nullptr)
        return UseMapped(*cached, origin, out);
    if (m_depth >= kMaxDepth) {
        Note("representations nested too deep");
        return false;
    }
    // Built with a log, a failure and a colour of its own, so that every item that maps it
    // (here or on another thread) takes the same notes, failure and colour.
    MappedShape entry;
    CIfcBuildLog outerLog;
    std::string outerFailure;
    std::optional<Quantity_Color> outerColour;
    std::swap(outerLog, m_log);
    std::swap(outerFailure, m_lastFailure);
    std::swap(outerColour, m_surfaceColour);
    const auto restore = [&] {
        --m_depth;
        std::swap(outerLog, m_log);
        std::swap(outerFailure, m_lastFailure);
        std::swap(outerColour, m_surfaceColour);
    };
    ++m_depth;
    try {
        entry.built = BuildRepresentation(mapped, entry.shape);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    entry.log = std::move(outerLog);
    entry.firstFailure = std::move(outerFailure);
    entry.colour = outerColour;
    // Another thread may have built it meanwhile: the first one stored is used by all.
    const MappedShape* stored = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        stored = &m_shared->mapped.emplace(mapped, std::move(entry)).first->second;
    }
    return UseMapped(*stored, origin, out);
}

bool CIfcBodyBuilder::UseMapped(const MappedShape& entry, const CIfcAxis2Placement3D& origin, TopoDS_Shape& out)
{
    m_log.Merge(entry.log);
    if (m_lastFailure.empty())
        m_lastFailure = entry.firstFailure;
    if (entry.colour)
        m_surfaceColour = entry.colour;
    if (!entry.built)
        return false;
    out = origin.Apply(entry.shape);
    return true;
}

std::unique_ptr<CIfcBodyBuilder> CIfcBodyBuilder::MakeWorker() const
{
    auto worker = std::make_unique<CIfcBodyBuilder>(m_units);
    worker->m_shared = m_shared;
    // Workers run side by side already: a cut of their own on several threads only adds
    // switching between threads.
    worker->m_parallelCuts = false;
    return worker;
}

void CIfcBodyBuilder::MergeWorker(const CIfcBodyBuilder& worker)
{
    m_log.Merge(worker.m_log);
    m_cutOperations += worker.m_cutOperations;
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
    // A component that is no number is out of range too (never read as 0); one not given is 0.
    double r = 0.0, g = 0.0, b = 0.0;
    IfcRead::GivenReal(colour, "Red", r);
    IfcRead::GivenReal(colour, "Green", g);
    IfcRead::GivenReal(colour, "Blue", b);
    const auto inRange = [](double v) { return v >= 0.0 && v <= 1.0; };
    if (!inRange(r) || !inRange(g) || !inRange(b)) {
        Note("surface colour outside 0..1 or no number: ignored");
        return;
    }
    m_surfaceColour = Quantity_Color(r, g, b, Quantity_TOC_RGB);
}
