/*
 * Loads an IFC model into a tree of projects, places and meshes its elements, and shows them in
 * the viewer and in a tree control. Read must come first: it opens the model, walks the relations,
 * builds the queued bodies and fills the report, and it resets the bounding box that connection
 * points are scaled by. Update evaluates the template's expressions into the members that Build
 * then passes to the projects. Display meshes the bodies if that is not done yet and draws the
 * presentations. The steps after the walk reach the elements through GetContainments and
 * GetElements, which flatten the project tree afresh at each call.
 */
#include "ifc/ifcinteract.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcdisplaymesh.h"
#include "ifc/ifcobject.h"
#include "ifc/ifcparallelbodies.h"
#include "ifc/ifcproject.h"
#include "ifc/ifcread.h"
#include "ifc/ifcreadprogress.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"
#include "ifc/ifcsharedshading.h"
#include "ifc/stepstring.h"
#include "ifc/ifctreeitem.h"
#include "ifc/ifcunplacedelements.h"
#include "ifc/ifcunits.h"
#include "shell/parametertable.h"
#include "shell/templatefaults.h"
#include "ifc/parampointread.h"
#include "shell/xmlnodeaccess.h"
#include "shell/ifcschemapath.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <Prs3d_Drawer.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <set>
#include <string>

namespace {

// Angular deflection of the display triangulation (radians).
constexpr double kMeshAngle = 0.5;
// The model's deflection is this fraction of its size.
constexpr double kMeshModelFraction = 5e-4;
// An element's own deflection is at most this fraction of its size, down to this many halvings
// of the model's deflection.
constexpr double kMeshElementFraction = 2e-3;
constexpr int kMeshFinerSteps = 4;

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

CIfcInteract::CIfcInteract() = default;

// The connection points are released apart from Close, because Close also runs inside Read, and a
// model read again keeps its points.
CIfcInteract::~CIfcInteract()
{
    Close();
    ReleaseConnectionPoints();
}

void CIfcInteract::Close()
{
    // The elements go first: they hold presentations and handles of the model.
    m_projects.clear();
    // Zero means no model is open, so Close can run any number of times, also after a failed open.
    if (m_model != 0) {
        sdaiCloseModel(m_model);
        m_model = 0;
    }
}

void CIfcInteract::ReleaseConnectionPoints()
{
    // The map stores untyped pointers and owns what they point to. The cast is needed for the
    // point's destructor to run, and RemoveAll then drops the dangling pointers.
    for (const auto& entry : m_connectionPoints)
        delete static_cast<CParamPoint*>(entry.value);
    m_connectionPoints.RemoveAll();
}

// The interactive way in: it tells the user about a failure, where Read only returns false. It
// passes no progress, so a false from Read cannot mean a cancelled load here.
bool CIfcInteract::Open(CStringA path)
{
    if (!Read(path)) {
        ZorvLogWriter::GetInstance()->Write("IFC file cannot be opened: %s", path.GetString());
        ShowMessageBox(std::string("The IFC file cannot be opened:\n") + path.GetString(), "Quenlo",
                       MB_OK | MB_ICONWARNING);
        return false;
    }
    LogBodyPartsLeftOut();
    return true;
}

// Clears what an earlier model left before opening the new one, so a failed read leaves no
// projects, an empty report and a box of size 1 at the origin. False means that the model did not
// open or that the user cancelled; in both cases no model stays open.
bool CIfcInteract::Read(CStringA path, CIfcReadProgress* progress)
{
    m_path = path;
    Close();
    m_buildLog.Clear();
    m_report.Clear();
    m_meshDeflection = 0.0;
    m_meshCounts = CIfcDisplayMesh::Counts();
    const auto started = std::chrono::steady_clock::now();
    m_boxCorner = CParamPoint();
    m_boxDimensions = {1.0, 1.0, 1.0};
    m_hasBox = false;

    // The local pointer is a copy, so it has to be fetched again after the path is set up. If it
    // is still null, an empty string is passed on instead.
    const char* schema = IfcSchemaPath;
    if (schema == nullptr) {
        InitIfcSchemaPath();
        schema = IfcSchemaPath;
    }
    if (progress != nullptr)
        progress->Set(CIfcReadProgress::Stage::kFile, 0.0);
    // The callback captures nothing and gets the progress object through its context pointer. A
    // size of zero is skipped, as it would be divided by.
    const auto fileRead = [](void* context, int64_t done, int64_t size) {
        if (size > 0)
            static_cast<CIfcReadProgress*>(context)->SetFraction(static_cast<double>(done) / static_cast<double>(size));
    };
    // The unary plus turns the lambda into a plain function pointer, so that both branches of the
    // conditional have a common type.
    m_model = engiOpenModelBNProgress(path.GetString(), schema != nullptr ? schema : "",
                                      progress != nullptr ? +fileRead : nullptr, progress);
    if (m_model == 0)
        return false;

    m_report.stageMs["open"] = MillisecondsSince(started);
    // This clock runs to the end of Read, so the stage stored as "bodies" also holds the time of
    // the walk over the relations, not only that of building the bodies.
    const auto walk = std::chrono::steady_clock::now();
    ReadFileProblems();

    const SdaiAggr relations = sdaiGetEntityExtentBN(m_model, "IFCRELAGGREGATES");
    const SdaiInteger n = sdaiGetMemberCount(relations);
    ReadBoundingBox();

    // The walk reads the tree and claims every product in order; the bodies are built
    // afterwards, many at once.
    CIfcBodyBuilder builder(CIfcUnits::Read(m_model));
    builder.SetDeferBodies(true);
    if (progress != nullptr) {
        progress->Set(CIfcReadProgress::Stage::kElements, 0.0);
        builder.SetProgress(progress, ExpectedElements());
    }
    // Only relations whose relating object is the project start a tree; one that splits a site
    // into buildings, for example, is passed over here. A project with two such relations gives
    // two entries in m_projects.
    for (SdaiInteger i = 0; i < n; ++i) {
        SdaiInstance relation = 0;
        engiGetAggrElement(relations, i, sdaiINSTANCE, &relation);
        SdaiInstance object = 0;
        sdaiGetAttrBN(relation, "RelatingObject", sdaiINSTANCE, &object);
        const CStringA entity = engiGetInstanceClassInfoUC(object);
        if (entity.CompareNoCase("IFCPROJECT") == 0)
            m_projects.push_back(std::make_shared<CIfcProject>(m_model, relation, &builder));
    }
    // Runs after the walk, so that a door contained in a storey is already claimed there, and
    // before the unplaced elements are read, so that a filling is shown with its wall and not in
    // that group.
    AddFillingElements(builder);
    // What the spatial structure did not reach is shown under the (first) project all the same.
    if (auto unplaced = ReadUnplacedElements(m_model, builder, m_report)) {
        // Without a project to hang the group on, one is made with relation 0 just to hold it.
        if (m_projects.empty())
            m_projects.push_back(std::make_shared<CIfcProject>(m_model, 0));
        m_projects.front()->SetUnplaced(std::move(unplaced));
    }
    if (progress != nullptr)
        progress->Set(CIfcReadProgress::Stage::kBodies, 0.0);
    // Everything that queues bodies has to be done by now: the projects, the fillings and the
    // unplaced elements all use the same builder.
    BuildQueuedBodies(builder, m_parallelBodies);
    // A cancelled load is thrown away whole. Closing here also keeps a half-built model out of the
    // counts below.
    if (progress != nullptr && progress->IsCancelled()) {
        Close();
        return false;
    }
    // The fault was found before any element existed, so it can only be applied now. It has to
    // come before CountProducts, which collects the reasons from the elements.
    if (!m_boxFault.empty())
        for (const auto& element : GetElements())
            element->LeaveOut(m_boxFault);
    m_buildLog = builder.GetLog();
    CountProducts();
    m_report.stageMs["bodies"] = MillisecondsSince(walk);
    return true;
}

// An opening is itself a kind of element in IFC, so it is in the first count and is taken off
// again: 120 elements with 20 openings among them give 100. The number only scales the progress
// shown.
int CIfcInteract::ExpectedElements() const
{
    // Building elements and furnishings, not the openings cut out of them.
    return static_cast<int>(sdaiGetMemberCount(sdaiGetEntityExtentBN(m_model, "IFCELEMENT")) -
                            sdaiGetMemberCount(sdaiGetEntityExtentBN(m_model, "IFCFEATUREELEMENT")));
}

void CIfcInteract::LogBodyPartsLeftOut() const
{
    for (const auto& [reason, count] : m_buildLog.GetCounts())
        ZorvLogWriter::GetInstance()->Write("%s: %d body part(s) left out: %s", m_path.GetString(), count,
                                            reason.c_str());
}

// Every problem found goes into fileProblems, while damage holds one short phrase for the worst of
// them. Duplicate numbers and an odd schema are listed but do not count as damage.
void CIfcInteract::ReadFileProblems()
{
    EngiFileReport file;
    if (!engiGetFileReport(m_model, &file))
        return;
    const std::string line = std::to_string(file.unclosedStringLine);
    // An unclosed string is named as the cause only if the end section was still found. When the
    // end is missing too, the file is reported as ending early.
    if (file.hasEnd && file.unclosedStringLine > 0) {
        m_report.damage = "the string on line " + line + " is not closed";
        m_report.fileProblems.push_back("the string that starts on line " + line +
                                        " is not closed (a quote is missing): records after it are lost or misread");
    } else if (!file.hasEnd || file.lastRecordUnterminated) {
        m_report.damage = "it ends early";
        m_report.fileProblems.push_back("the file ends early: its end section is missing, records after the cut are lost");
    }
    if (file.badRecords > 0) {
        const std::string where =
            file.firstBadRecordLine > 0 ? " (the first on line " + std::to_string(file.firstBadRecordLine) + ")" : "";
        if (m_report.damage.empty())
            m_report.damage = std::to_string(file.badRecords) + " record(s) do not parse" + where;
        m_report.fileProblems.push_back(std::to_string(file.badRecords) + " record(s) do not parse and were skipped" +
                                        where);
    }
    if (file.duplicateIds > 0)
        m_report.fileProblems.push_back(std::to_string(file.duplicateIds) +
                                        " instance number(s) defined more than once (the first is used)");
    const std::string schema = file.schemaName;
    if (schema.empty())
        m_report.fileProblems.push_back("the header names no schema; read as IFC2X3");
    else if (schema != "IFC2X3")
        m_report.fileProblems.push_back("the header names the schema " + schema + ", not IFC2X3; read as IFC2X3");
}

// Goes from each element over its void relations to the openings, and from each opening over its
// fill relations to the door or window. The new objects queue their bodies in the builder, so this
// must run before BuildQueuedBodies.
void CIfcInteract::AddFillingElements(CIfcBodyBuilder& builder)
{
    // A door or window that fills an opening of an element and is contained nowhere is shown
    // with that element (in the same structure, in its own category).
    for (CIfcRelContainedInSpatialStructure* containment : GetContainments()) {
        for (const auto& element : containment->GetAllElements()) {
            const SdaiAggr voids = IfcRead::Aggregate(element->GetInstance(), "HasOpenings");
            for (SdaiInteger i = 0, n = sdaiGetMemberCount(voids); i < n; ++i) {
                const SdaiInstance opening = IfcRead::Instance(IfcRead::Element(voids, i), "RelatedOpeningElement");
                const SdaiAggr fills = IfcRead::Aggregate(opening, "HasFillings");
                for (SdaiInteger k = 0, m = sdaiGetMemberCount(fills); k < m; ++k) {
                    const SdaiInstance filling =
                        IfcRead::Instance(IfcRead::Element(fills, k), "RelatedBuildingElement");
                    // A filling that is already claimed, by its own storey or through another
                    // opening, is refused here and so does not appear twice.
                    if (filling == 0 || !builder.ClaimProduct(filling))
                        continue;
                    const int category =
                        CIfcRelContainedInSpatialStructure::CategoryOf(engiGetInstanceClassInfoUC(filling));
                    containment->AddElement(std::make_shared<CIfcObject>(
                        filling, m_model, CIfcRelContainedInSpatialStructure::DefaultColour(category),
                        CIfcRelContainedInSpatialStructure::GetCategoryInfo(category).transparency, &builder));
                }
            }
        }
    }
}

// Adds to the counts in m_report and does not reset them; Read clears the report first, so this
// runs once for each model read.
void CIfcInteract::CountProducts()
{
    for (const auto& element : GetElements()) {
        m_report.withBody += element->GetProductsWithBody();
        m_report.shown += element->GetProductsShown();
        m_report.bodyPartsLeftOut += element->GetBodyPartsLeftOut();
        if (!element->GetBody().IsNull())
            ++m_report.bodies;
        const std::vector<std::string>& reasons = element->GetLeftOutReasons();
        const std::vector<SdaiInstance>& products = element->GetLeftOutProducts();
        // One element can stand for several products. Reasons and products are parallel lists, and
        // an empty reason gets a general text so that the report always has something to group by.
        for (std::size_t i = 0; i < reasons.size(); ++i) {
            const SdaiInstance product = products[i];
            m_report.LeaveOut(static_cast<long>(engiGetInstanceLocalId(product)), ProductLabel(product),
                              reasons[i].empty() ? std::string("body not built") : reasons[i]);
        }
    }
}

void CIfcInteract::LogLoadReport() const
{
    ZorvLogWriter* log = ZorvLogWriter::GetInstance();
    const std::string name = std::filesystem::path(m_path.GetString()).filename().string();
    log->Write("%s", m_report.Summary(name).c_str());
    for (const std::string& problem : m_report.fileProblems)
        log->Write("%s: %s", name.c_str(), problem.c_str());
    for (const auto& [reason, count] : m_report.leftOut) {
        const std::string names = m_report.NamesLeftOutFor(reason);
        // The names in brackets are built in a temporary string, which lives until Write has
        // returned, so its pointer may be passed directly.
        log->Write("%s: %d product(s) left out: %s%s", name.c_str(), count, reason.c_str(),
                   names.empty() ? "" : (" (" + names + ")").c_str());
    }
}

// Uses the box only if the model has exactly one. With none or several, the values set by Read
// stay: corner at the origin and size 1 along each axis, which leaves positions and fractions
// unchanged.
void CIfcInteract::ReadBoundingBox()
{
    m_boxFault.clear();
    if (m_model == 0)
        return;
    const SdaiAggr boxes = sdaiGetEntityExtentBN(m_model, "IFCBOUNDINGBOX");
    if (sdaiGetMemberCount(boxes) != 1)
        return;
    SdaiInstance box = 0;
    engiGetAggrElement(boxes, 0, sdaiINSTANCE, &box);
    // The box's corner moves every element: one that cannot be read leaves them all out (read as
    // 0, as designed, it moved the model by the corner's other coordinates only).
    CZorvGePoint3d corner;
    // The first fault stops the reading: a bad corner skips the dimensions, and a bad XDim skips
    // YDim and ZDim.
    std::string fault = ReadPointOf(box, "Corner", "corner", corner);
    const char* names[3] = {"XDim", "YDim", "ZDim"};
    std::array<double, 3> dimensions = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3 && fault.empty(); ++k) {
        double& value = dimensions[static_cast<std::size_t>(k)];
        IfcRead::GivenReal(box, names[k], value);
        if (const char* number = IfcRead::NumberFault(value))
            fault = std::string(names[k]) + " " + number;
    }
    // The members are set only when all six numbers are good, so a fault never leaves half a box
    // behind. Read finds the text in m_boxFault and leaves out every element with it.
    if (!fault.empty()) {
        m_boxFault = "the model's bounding box: " + fault;
        return;
    }
    m_boxCorner.x = corner.x;
    m_boxCorner.y = corner.y;
    m_boxCorner.z = corner.z;
    m_boxDimensions = dimensions;
    m_hasBox = true;
}

// Takes the next three value nodes from the list. It works on copies, so a list that ends early
// leaves the caller's values and expressions as they were, though the list has moved on.
bool CIfcInteract::ReadThreeValues(const IXMLDOMNodeListPtr& list, std::array<double, 3>& values,
                                   std::array<CStringA, 3>& expressions)
{
    std::array<double, 3> v = values;
    std::array<CStringA, 3> e = expressions;
    for (std::size_t k = 0; k < 3; ++k) {
        const IXMLDOMNodePtr node = XmlNodeAccess::NextValueNode(list);
        if (!node)
            return false;
        v[k] = XmlNodeAccess::Number(node);
        // The node's first attribute is its expression. A node without one keeps the expression
        // that was passed in, so only the number is replaced.
        CStringA attribute;
        if (XmlNodeAccess::Attribute(node, 0, attribute)) {
            e[k] = attribute;
            CTemplateFaults::NoteExpression(node, attribute);
        }
    }
    values = v;
    expressions = e;
    return true;
}

// Stores the numbers as written; where an axis has an expression, Update later overwrites its
// number. On failure the old scale stays in force.
bool CIfcInteract::ReadScale(const IXMLDOMNodeListPtr& list)
{
    std::array<double, 3> values = {m_scale.x, m_scale.y, m_scale.z};
    if (!ReadThreeValues(list, values, m_scaleExpr)) {
        ZorvLogWriter::GetInstance()->Write("IFC model %s: \"scale\" has fewer than three values", m_name.GetString());
        return false;
    }
    m_scale = CZorvGeVector3d(values[0], values[1], values[2]);
    return true;
}

bool CIfcInteract::ReadRotation(const IXMLDOMNodeListPtr& list)
{
    if (!ReadThreeValues(list, m_rotation, m_rotationExpr)) {
        ZorvLogWriter::GetInstance()->Write("IFC model %s: \"ROTATE\" has fewer than three values", m_name.GetString());
        return false;
    }
    return true;
}

// Expects a name followed by three values. The model must have been read before, because
// coordinates with an expression are scaled by its box: 0.5 with an expression and a box 4 long in
// X gives 2, while 0.5 without one stays 0.5.
bool CIfcInteract::ReadConnectionPoint(const IXMLDOMNodeListPtr& list)
{
    const IXMLDOMNodePtr nameNode = XmlNodeAccess::NextValueNode(list);
    std::array<double, 3> values = {0.0, 0.0, 0.0};
    std::array<CStringA, 3> expressions;
    if (!nameNode || !ReadThreeValues(list, values, expressions)) {
        ZorvLogWriter::GetInstance()->Write("IFC model %s: \"ConnPoint\" needs a name and three values",
                                            m_name.GetString());
        return false;
    }
    auto point = std::make_unique<CParamPoint>();
    // A coordinate with an expression is a fraction of the model's size, as at every update.
    for (std::size_t k = 0; k < 3; ++k)
        if (!expressions[k].IsEmpty())
            values[k] *= m_boxDimensions[k];
    point->x = values[0];
    point->y = values[1];
    point->z = values[2];
    point->exprX = expressions[0];
    point->exprY = expressions[1];
    point->exprZ = expressions[2];
    const CStringA name = XmlNodeAccess::Text(nameNode);
    // A name given twice keeps the last point. The old one is deleted first, since SetAt would
    // only overwrite its pointer; release then hands the new one over to the map.
    void* old = nullptr;
    if (m_connectionPoints.Lookup(name, old))
        delete static_cast<CParamPoint*>(old);
    m_connectionPoints.SetAt(name, point.release());
    return true;
}

// The point still belongs to the map. The pointer is good until the same name is read again or the
// points are released.
const CParamPoint* CIfcInteract::FindConnectionPoint(const CStringA& name) const
{
    void* value = nullptr;
    if (!m_connectionPoints.Lookup(name, value))
        return nullptr;
    return static_cast<const CParamPoint*>(value);
}

// The corner of the model's box is added to the insertion point: inserted at x 100 with a corner
// at x 2, the elements are placed from 102.
CParamPoint CIfcInteract::PlacementPoint() const
{
    return CParamPoint(m_insertionPoint.x + m_boxCorner.x, m_insertionPoint.y + m_boxCorner.y,
                       m_insertionPoint.z + m_boxCorner.z);
}

// Reads the placement members as they are at this moment, so a change made by Update takes effect
// only with the next Build.
void CIfcInteract::Build(Handle(AIS_InteractiveContext) context)
{
    const auto started = std::chrono::steady_clock::now();
    const CParamPoint point = PlacementPoint();
    for (const auto& project : m_projects)
        project->Build(context, point, m_scale, m_referenceDirection, m_rotationAxis, m_rotationAngle);
    m_report.stageMs["presentations"] = MillisecondsSince(started);
}

void CIfcInteract::MeshForDisplay(CIfcReadProgress* progress)
{
    // A deflection above zero marks the bodies as meshed, so a loader can do it early with
    // progress and Display then finds it done. Read sets it back to zero for a new model.
    if (m_meshDeflection > 0.0)
        return;
    const auto started = std::chrono::steady_clock::now();
    if (progress != nullptr)
        progress->Set(CIfcReadProgress::Stage::kMesh, 0.0);
    // A failure leaves the deflection at zero, so the next call tries again and Display leaves the
    // presentations' own mesh settings alone.
    try {
        MeshBodies(progress);
    } catch (const Standard_Failure&) {
        // Whatever was not meshed here is meshed by the viewer when it is shown.
    }
    if (progress != nullptr)
        progress->Set(CIfcReadProgress::Stage::kDone, 1.0);
    m_report.stageMs["mesh"] = MillisecondsSince(started);
}

void CIfcInteract::MeshBodies(CIfcReadProgress* progress)
{
    std::vector<TopoDS_Shape> bodies;
    for (const auto& element : GetElements()) {
        if (!element->GetBody().IsNull())
            bodies.push_back(element->GetBody());
    }
    if (bodies.empty())
        return;
    // A deflection for the whole model, a small fraction of its size: a house and a town block
    // are drawn with the same number of triangles per screen. A small element is meshed finer,
    // after its own size, in steps of halves so that few groups go to the mesher.
    const double smallest = Precision::Confusion() * 10.0;
    // Halves the model's deflection until it fits the element, at most four times. A model of size
    // 100000 starts at 50; an element of size 5000 may have 10, so 50, 25, 12.5, 6.25 stops after
    // three halvings. One of size 100 would want 0.2 but ends at 3.125.
    const auto deflectionOf = [smallest](double size, double modelSize) {
        double deflection = std::max(modelSize * kMeshModelFraction, smallest);
        for (int halves = 0; halves < kMeshFinerSteps && deflection > size * kMeshElementFraction; ++halves)
            deflection /= 2.0;
        return std::max(deflection, smallest);
    };
    std::function<void(double)> tell;
    if (progress != nullptr)
        tell = [progress](double fraction) { progress->SetFraction(fraction); };
    m_meshCounts = CIfcDisplayMesh::Mesh(bodies, deflectionOf, kMeshAngle, tell);
    // Set last, as it also says that meshing succeeded. It is the model's deflection before any
    // halving, so no body was meshed coarser than this.
    if (m_meshCounts.modelSize > 0.0)
        m_meshDeflection = std::max(m_meshCounts.modelSize * kMeshModelFraction, smallest);
}

// Replaces the copies of an earlier call, so calling it again does not pile them up. The place at
// 0, 0 belongs to the original: a 3 by 2 array makes 5 copies, and with a spacing of 10 in X the
// last column stands 20 from the insertion point.
void CIfcInteract::BuildArray(Handle(AIS_InteractiveContext) /*context*/, int countX, int countY, double spacingX,
                              double spacingY)
{
    const auto containments = GetContainments();
    for (CIfcRelContainedInSpatialStructure* containment : containments)
        containment->ClearArrayCopies();
    for (int i = 0; i < countX; ++i) {
        for (int j = 0; j < countY; ++j) {
            if (i == 0 && j == 0)
                continue;
            CParamPoint point = m_insertionPoint;
            point.x = i * spacingX + m_insertionPoint.x;
            point.y = j * spacingY + m_insertionPoint.y;
            point.z = m_insertionPoint.z;
            for (CIfcRelContainedInSpatialStructure* containment : containments)
                containment->BuildArrayCopy(point, m_scale, m_rotationAxis, m_rotationAngle);
        }
    }
}

// Evaluates the expressions again and writes the results over the numbers in place; values without
// an expression stay as they are. Nothing is rebuilt or drawn here.
void CIfcInteract::Update(CStringA name, CParameterTable* table)
{
    if (table == nullptr)
        return;
    UpdateParamPoint(name, m_insertionPoint, table);
    double* scale[3] = {&m_scale.x, &m_scale.y, &m_scale.z};
    for (std::size_t k = 0; k < 3; ++k)
        if (!m_scaleExpr[k].IsEmpty())
            table->EvaluateInto(m_scaleExpr[k], *scale[k]);
    // The third argument is the box's size on that axis, the same factor ReadConnectionPoint uses,
    // so a point keeps its meaning from reading through every update.
    for (const auto& entry : m_connectionPoints) {
        auto* point = static_cast<CParamPoint*>(entry.value);
        if (point == nullptr)
            continue;
        if (!point->exprX.IsEmpty())
            table->EvaluateInto(point->exprX, point->x, m_boxDimensions[0]);
        if (!point->exprY.IsEmpty())
            table->EvaluateInto(point->exprY, point->y, m_boxDimensions[1]);
        if (!point->exprZ.IsEmpty())
            table->EvaluateInto(point->exprZ, point->z, m_boxDimensions[2]);
    }
}

void CIfcInteract::Display(Handle(AIS_InteractiveContext) context, bool redraw)
{
    if (context.IsNull() || m_projects.empty())
        return;
    MeshForDisplay();
    // Taken after the meshing, which keeps its own time, so the "display" stage does not count it
    // twice.
    const auto started = std::chrono::steady_clock::now();
    // The presentations use the triangulation made for display instead of making their own.
    if (m_meshDeflection > 0.0) {
        // Sets an absolute deflection equal to the one the model was meshed with. A relative one
        // would follow each shape's own size and would not match the triangulation already made.
        const auto prepare = [this](const Handle(AIS_Shape)& presentation) {
            presentation->Attributes()->SetTypeOfDeflection(Aspect_TOD_ABSOLUTE);
            presentation->Attributes()->SetMaximalChordialDeviation(m_meshDeflection);
            presentation->Attributes()->SetDeviationAngle(kMeshAngle);
        };
        std::vector<ifcsharedshading::Candidate> candidates;
        for (const auto& element : GetElements()) {
            // Array copies and the original get the same settings; an element without a
            // presentation yet is skipped.
            std::vector<Handle(AIS_Shape)> all = element->GetArrayPresentations();
            all.push_back(element->GetPresentation());
            for (const Handle(AIS_Shape)& presentation : all) {
                if (presentation.IsNull())
                    continue;
                prepare(presentation);
                // A presentation that shares its element's body (not scaled) is drawn from the
                // triangulation made above, never triangulated again one by one; elements that
                // place one shape share one drawing of it.
                if (presentation->Shape().TShape() == element->GetBody().TShape()) {
                    // The TShape is the geometry without its location, so a copy that was only
                    // moved still matches. One with geometry of its own does not get here and goes
                    // on triangulating itself.
                    presentation->Attributes()->SetAutoTriangulation(Standard_False);
                    candidates.push_back({Handle(CIfcElementShape)::DownCast(presentation),
                                          {element->GetColour(), CIfcObject::ElementMaterial(),
                                           element->GetTransparency()}});
                }
            }
        }
        // The shared drawings are new presentations, so they need the same settings. All this has
        // to be in place before the projects are displayed below, which is when the drawings are
        // computed.
        m_sharedShadings = ifcsharedshading::Share(candidates, [&prepare](const Handle(AIS_Shape)& shading) {
            prepare(shading);
            shading->Attributes()->SetAutoTriangulation(Standard_False);
        });
    }
    for (const auto& project : m_projects)
        project->Display(context);
    // One redraw after every element is shown.
    if (redraw) {
        context->UpdateCurrentViewer();
        CIfcObject::CountViewerUpdate();
    }
    m_report.stageMs["display"] = MillisecondsSince(started);
}

// Empties the control and builds it anew as project, site and building. Each relation is offered
// to the most specific place first, and whatever is left falls to the site and then to the
// project.
void CIfcInteract::FillTree(CTreeCtrl* tree)
{
    if (tree == nullptr)
        return;
    tree->DeleteAllItems();
    for (const auto& project : m_projects) {
        const HTREEITEM projectItem = InsertCheckedTreeItem(tree, TVI_ROOT, 0, project->GetLabel(), 1);
        // Elements contained directly in a building are listed under that building, whichever
        // level holds their relation; each relation is listed once.
        std::set<const CIfcRelContainedInSpatialStructure*> listed;
        // The insertion into the set comes last in the test, so a relation that belongs to another
        // building is not marked as listed. Instance 0 is excluded because two missing structures
        // would otherwise compare as equal.
        const auto listBuildingElements = [&](const CIfcBuilding& building, HTREEITEM item,
                                              const std::vector<std::shared_ptr<CIfcRelContainedInSpatialStructure>>& held) {
            for (const auto& containment : held) {
                if (containment->GetStructure() == building.GetInstance() && building.GetInstance() != 0 &&
                    listed.insert(containment.get()).second)
                    containment->FillTree(tree, item);
            }
        };
        for (const auto& site : project->GetSites()) {
            const HTREEITEM siteItem = InsertTreeItem(tree, projectItem, 0, site->GetLabel(), 1);
            for (const auto& building : site->GetBuildings()) {
                const HTREEITEM buildingItem = InsertTreeItem(tree, siteItem, 0, building->GetLabel(), 1);
                building->FillTree(tree, buildingItem);
                listBuildingElements(*building, buildingItem, site->GetContainments());
                listBuildingElements(*building, buildingItem, project->GetContainments());
            }
            // Relations of the site level whose structure has no building item (a building
            // without storeys) are listed under the site.
            for (const auto& containment : site->GetContainments())
                if (listed.insert(containment.get()).second)
                    containment->FillTree(tree, siteItem);
        }
        // The last pass takes what no building or site has listed. The group of unplaced elements
        // gets a checked item of its own under the project, while other relations hang directly on
        // the project's item.
        for (const auto& containment : project->GetContainments()) {
            if (!listed.insert(containment.get()).second)
                continue;
            const bool group = containment.get() == project->GetUnplaced();
            containment->FillTree(tree, group ? InsertCheckedTreeItem(tree, projectItem, 0, containment->GetName(), 1)
                                              : projectItem);
        }
    }
}

// The pointers belong to the projects and are good only until Close clears them, so the list is
// made anew for each use and not kept.
std::vector<CIfcRelContainedInSpatialStructure*> CIfcInteract::GetContainments() const
{
    std::vector<CIfcRelContainedInSpatialStructure*> all;
    for (const auto& project : m_projects)
        project->ForEachContainment([&](CIfcRelContainedInSpatialStructure& c) { all.push_back(&c); });
    return all;
}

// These are shared pointers, so a list that is kept would hold elements alive beyond Close, after
// the model they have handles of is gone.
std::vector<std::shared_ptr<CIfcObject>> CIfcInteract::GetElements() const
{
    std::vector<std::shared_ptr<CIfcObject>> all;
    for (CIfcRelContainedInSpatialStructure* containment : GetContainments())
        for (const auto& element : containment->GetAllElements())
            all.push_back(element);
    return all;
}

// Turns the shape about the X, Y and Z axes through the centre, in that order and in degrees. The
// axes stay fixed and do not turn with the shape, so the order matters: with 90, 0, 90 a point at
// 0, 1, 0 from the centre goes to 0, 0, 1 and stays there, while turning about Z first would take
// it to -1, 0, 0.
void RotateObjectXYZ(CJexObject* object, CParamPoint centre, double angleX, double angleY, double angleZ)
{
    if (object == nullptr || object->GetShape().IsNull())
        return;
    const gp_Pnt origin(centre.x, centre.y, centre.z);
    const gp_Dir directions[3] = {gp_Dir(1.0, 0.0, 0.0), gp_Dir(0.0, 1.0, 0.0), gp_Dir(0.0, 0.0, 1.0)};
    const double angles[3] = {angleX, angleY, angleZ};
    TopoDS_Shape shape = object->GetShape();
    for (int k = 0; k < 3; ++k) {
        gp_Trsf rotation;
        rotation.SetRotation(gp_Ax1(origin, directions[k]), angles[k] * std::numbers::pi / 180.0);
        // The geometry is not copied: a rotation only changes the shape's location, so the result
        // still shares its geometry with the shape it came from.
        shape = BRepBuilderAPI_Transform(shape, rotation, false).Shape();
    }
    object->SetShape(shape);
}
