/*
 * Turns a building part's XML commands into planes, sketches, aliases and solids, then makes
 * placed shapes from the solids. LoadPartTemplate finds the XML document and passes its nodes to
 * RunCommands, which fills the member's containers in document order. Build then gives the solids
 * their shapes, or takes shapes that a member with the same geometry key has already made, and
 * moves them to the insertion point. Update re-evaluates the stored expressions after a parameter
 * change, and its effect on the fused shape comes with the next Build.
 */
#include "parametric/bujea.h"

#include "ifc/circlearc.h"
#include "parametric/extrude.h"
#include "parametric/line3d.h"
#include "parametric/loft.h"
#include "shell/numbertext.h"
#include "shell/parametertable.h"
#include "ifc/parampointread.h"
#include "ifc/polyline3d.h"
#include "parametric/refplane.h"
#include "parametric/revolve.h"
#include "parametric/sketch.h"
#include "parametric/solid.h"
#include "parametric/spline3d.h"
#include "parametric/templateloadchain.h"
#include "parametric/xmlbase.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/messagebox.h"
#include "win/pathutil.h"
#include "shell/templatefaults.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Vec.hxx>
#include <Standard_Failure.hxx>

#include <fstream>
#include <string>

// Shown when ScanPartFile fails, so it covers both a part file that cannot be opened and one
// without a "FILEPATH" line.
const char* const CBuJea::kAttributeFileMissing = "Attribute 파일을 찾을 수 없습니다.";
const char* const CBuJea::kPartFileMissingFormat = "%s 를 찾을 수 없습니다.";

namespace {

// One resolver serves all members. As a function-local static it is constructed on the first call,
// so it can be set or asked even while other static objects are being initialised; until it is set
// it is an empty function.
CBuJea::ConnPointResolver& Resolver()
{
    static CBuJea::ConnPointResolver resolver;
    return resolver;
}

// The text between the first "'" at or after the line's first "," and the next "'".
std::string QuotedValue(const std::string& line)
{
    // For FILEPATH,'post.xml' the comma is at 8, the opening quote at 9 and the closing one at 18,
    // so the result is the 8 characters from 10, post.xml.
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos)
        return std::string();
    const std::size_t open = line.find('\'', comma);
    if (open == std::string::npos)
        return std::string();
    const std::size_t close = line.find('\'', open + 1);
    // An unclosed quote gives the rest of the line. The start, open + 1, is at most the line's
    // length, so substr cannot throw.
    return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

// The value list of a placement element: the next node, or the one after it when that node is
// a comment; its text as a number. A list that ends early leaves the value.
bool NextPlacementValue(const IXMLDOMNodeListPtr& list, double& value, CStringA* expression)
{
    // Each call moves on in the same list, so the order of the calls decides which value is x, y
    // or z.
    const IXMLDOMNodePtr node = XmlNodeAccess::NextValueNode(list);
    if (!node)
        return false;
    value = XmlNodeAccess::Number(node);
    // ReadScale passes null here and takes the bare number; ReadRotation passes a string, which
    // receives the node's first attribute as the expression.
    if (expression && XmlNodeAccess::Attribute(node, 0, *expression))
        CTemplateFaults::NoteExpression(node, *expression);
    return true;
}

// The curve commands: each creates its curve and reads it.
CSktech2D* ReadCurve(const IXMLDOMNodePtr& node, CSketch* owner)
{
    // The caller owns the returned curve and must hand it to a sketch or destroy it. Null means
    // that the node is no curve command, which lets RunCommands go on to its other command names.
    // The owner is null when no sketch is open.
    const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(node);
    if (XmlNodeAccess::NameIs(node, "SKETCH_Create_2D_Line_2Points")) {
        auto* line = new CLine3D();
        line->Read(children);
        return line;
    }
    if (XmlNodeAccess::NameIs(node, "SKETCH_Create_2D_Polyline")) {
        auto* polyline = new CPolyline3D(owner);
        polyline->Read(children);
        return polyline;
    }
    if (XmlNodeAccess::NameIs(node, "SKETCH_Create_2D_Spline")) {
        auto* spline = new CSpline3D(owner);
        spline->Read(children);
        return spline;
    }
    using Reader = void (CCircleArc::*)(const IXMLDOMNodeListPtr&);
    // The circle and arc commands differ only in the reader they need, so a further one with the
    // same signature takes just a new row.
    static const struct {
        const char* name;
        Reader read;
    } circles[] = {
        {"SKETCH_Create_2D_Circle_CenterPoint", &CCircleArc::ReadCenterPoint},
        {"SKETCH_Create_2D_Circle_3Points", &CCircleArc::ReadCircle3Points},
        {"SKETCH_Create_2D_Arc_CenterEnds", &CCircleArc::ReadArcCenterEnds},
        {"SKETCH_Create_2D_Arc_3Points", &CCircleArc::ReadArc3Points},
        {"SKETCH_Create_2D_Arc_Angles", &CCircleArc::ReadArcAngles},
    };
    for (const auto& entry : circles) {
        if (XmlNodeAccess::NameIs(node, entry.name)) {
            auto* arc = new CCircleArc(owner);
            (arc->*entry.read)(children);
            return arc;
        }
    }
    return nullptr;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the solid,
// sketch and plane classes, and deleting through unique_ptr needs their full definitions.
CBuJea::CBuJea() = default;

CBuJea::~CBuJea()
{
    ClearCommands();
}

void CBuJea::SetConnPointResolver(ConnPointResolver resolver)
{
    // Replaces the resolver for all members at once; an empty one makes GetInsertPoint return the
    // stored point.
    Resolver() = std::move(resolver);
}

void CBuJea::ClearCommands()
{
    // Solids first: a cut refers to the solid before it, and every solid to this member.
    m_solids.clear();
    // Sketch pointers obtained from FindSketch dangle after this.
    m_sketches.clear();
    m_planes.clear();
    m_hasCommands = false;
}

bool CBuJea::ScanPartFile(const CStringA& path)
{
    // Binary mode keeps a "\r" before the line end on every platform, so the loop strips it
    // itself.
    std::ifstream file(pathutil::Resolve(path.Str()), std::ios::binary);
    if (!file)
        return false;
    bool scaleSeen = false;
    bool pathSeen = false;
    std::string line;
    // Reading stops as soon as both marks have been met, in either order. While one is still
    // missing, a repeated line of the other kind overrides the earlier value.
    while (!(scaleSeen && pathSeen) && std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t comma = line.find(',');
        // This test comes first, so a line containing both marks counts as a scale line.
        if (line.find("!SCALE") != std::string::npos) {
            if (comma != std::string::npos && comma > 0)
                m_partScale = CNumberText::ToDouble(QuotedValue(line));
            scaleSeen = true;
        } else if (line.find("FILEPATH") != std::string::npos) {
            if (comma != std::string::npos && comma > 0)
                m_xmlName = QuotedValue(line).c_str();
            pathSeen = true;
        }
    }
    // The scale is optional: m_partScale stays as it was when the file has no "!SCALE" line.
    return pathSeen;
}

void CBuJea::LoadPartTemplate(CBuJea* member, const CStringA& folder, const CStringA& fileName,
                              CParameterTable* table)
{
    if (!member)
        return;
    // Must be set before the commands run, because the "Texture" command builds its path from the
    // folder.
    member->m_folder = folder;
    // The last three characters decide, whatever their case: "Post.IFC" is scanned for the name of
    // its XML, while "post.xml" is taken as the XML itself.
    const bool partFile = fileName.GetLength() >= 3 && fileName.Right(3).CompareNoCase("ifc") == 0;
    if (partFile) {
        if (!member->ScanPartFile(CStringA(pathutil::Join(folder.Str(), pathutil::ToSlashes(fileName.Str())).c_str()))) {
            ShowMessageBox(kAttributeFileMissing, std::string(), MB_OK);
            return;
        }
    } else {
        member->m_xmlName = fileName;
    }

    // A plain pointer that the member does not delete.
    member->m_table = table;
    // Parsed once for all the members a template load inserts from it.
    const std::shared_ptr<const XMLBase> xml =
        CTemplateLoadChain::LoadDocument(pathutil::Join(folder.Str(), pathutil::ToSlashes(member->m_xmlName.Str())));
    if (!xml) {
        CStringA text;
        text.Format(kPartFileMissingFormat, fileName.GetString());
        ShowMessageBox(text.Str(), std::string(), MB_OK);
        return;
    }
    {
        // The part's expressions are checked against the table its parameters go into.
        const CTemplateFaults::Reading reading(member->m_xmlName.Str(), table);
        // The enclosing block ends the lifetime of the reading object before the attributes are
        // read into the table.
        RunCommands(member, xml->GetChildren());
    }

    if (table) {
        // The first child element named exactly "ATTRIBUTE" holds the part's parameters.
        const IXMLDOMNodeListPtr children = xml->GetRoot()->childNodes();
        for (long i = 0; i < children->length(); ++i) {
            const IXMLDOMNodePtr node = children->item(i);
            if (XmlNodeAccess::IsElement(node) && node->nodeName() == "ATTRIBUTE") {
                table->ReadAttributes(node);
                break;
            }
        }
    }
}

void CBuJea::RunCommands(CBuJea* member, const IXMLDOMNodeListPtr& list)
{
    if (!member)
        return;
    // Running commands again replaces the earlier solids, sketches and planes instead of adding to
    // them.
    member->ClearCommands();
    member->m_hasCommands = true;
    // Two plain pointers carry state from one command to the next: the sketch that receives
    // curves, and the latest solid, which a cut works on. The objects themselves belong to the
    // member's containers.
    CSketch* openSketch = nullptr;
    CSolid* lastSolid = nullptr;

    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(node);
        if (XmlNodeAccess::NameIs(node, "SKETCH_Open")) {
            auto sketch = std::make_unique<CSketch>(member);
            sketch->Read(children);
            // The pointer stays valid after the move below, since only ownership changes and the
            // sketch keeps its address.
            openSketch = sketch.get();
            const CStringA name = sketch->GetName();
            // A second sketch of the same name replaces and destroys the first.
            member->m_sketches[name] = std::move(sketch);
        } else if (XmlNodeAccess::NameIs(node, "SKETCH_Close")) {
            openSketch = nullptr;
        } else if (XmlNodeAccess::NameIs(node, "CONSTRAINTS_Create_3DReference_CoordSys")) {
            CSketch::ReadCoordSys(openSketch, children);
        } else if (XmlNodeAccess::NameIs(node, "SELECT_Reference_Plane")) {
            auto plane = std::make_unique<CReferencePlane>();
            plane->Read(children);
            const CStringA name = plane->GetName();
            member->m_planes[name] = std::move(plane);
        } else if (CSktech2D* curve = ReadCurve(node, openSketch)) {
            // A curve read while no sketch is open leaves no trace.
            if (!openSketch || !openSketch->AddCurve(curve))
                CSketch::DestroyCurve(curve);
        } else if (XmlNodeAccess::NameIs(node, "SOLID_Create_Protrusion_Extrude") ||
                   XmlNodeAccess::NameIs(node, "SOLID_Create_Cut_Extrude")) {
            auto extrude = std::make_unique<CExtrude>(member);
            const bool cut = XmlNodeAccess::NameIs(node, "SOLID_Create_Cut_Extrude");
            extrude->SetCut(cut);
            // A cut refers to the solid read just before it, which may itself be a cut. For
            // extrude A, extrude B, cut C, cut D, C refers to B and D to C; a cut that comes first
            // gets null.
            if (cut)
                extrude->SetPreviousSolid(lastSolid);
            extrude->Read(children);
            lastSolid = extrude.get();
            member->m_solids.push_back(std::move(extrude));
        } else if (XmlNodeAccess::NameIs(node, "SOLID_Create_Protrusion_Loft")) {
            auto loft = std::make_unique<CLoft>(member);
            loft->Read(children);
            lastSolid = loft.get();
            member->m_solids.push_back(std::move(loft));
        } else if (XmlNodeAccess::NameIs(node, "SOLID_Create_Protrusion_Revolve")) {
            auto revolve = std::make_unique<CRevolve>(member);
            revolve->Read(children);
            lastSolid = revolve.get();
            member->m_solids.push_back(std::move(revolve));
        } else if (XmlNodeAccess::NameIs(node, "SELECT_Object")) {
            member->ReadSelectObject(children);
        } else if (XmlNodeAccess::NameIs(node, "Texture")) {
            // With folder "parts" and text "oak.png" this gives "parts\Data\oak.png"; the path is
            // resolved for the platform when the texture is set up.
            member->m_texturePath.Format("%s\\Data\\%s", member->m_folder.GetString(),
                                         XmlNodeAccess::Text(node).GetString());
        } else if (XmlNodeAccess::NameIs(node, "Color")) {
            member->ReadColor(children);
        }
    }
}

void CBuJea::ReadSelectObject(const IXMLDOMNodeListPtr& list)
{
    CStringA alias;
    CStringA target;
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name"))
            alias = XmlNodeAccess::Text(node);
        else if (XmlNodeAccess::NameIs(node, "selected_entity") || XmlNodeAccess::NameIs(node, "entity"))
            target = XmlNodeAccess::Text(node);
    }
    // With alias "P1" and target "S1", FindSketch("P1") returns the sketch named "S1". Selecting
    // again under the same alias overwrites its target.
    m_aliases[alias] = target;
}

void CBuJea::ReadColor(const IXMLDOMNodeListPtr& list)
{
    // A component the element does not give counts as 0.
    double rgb[3] = {0.0, 0.0, 0.0};
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "RED"))
            rgb[0] = XmlNodeAccess::Number(node);
        else if (XmlNodeAccess::NameIs(node, "GREEN"))
            rgb[1] = XmlNodeAccess::Number(node);
        else if (XmlNodeAccess::NameIs(node, "BLUE"))
            rgb[2] = XmlNodeAccess::Number(node);
    }
    // Components outside 0 to 255 are held to that range (Open CASCADE refuses others).
    for (double& c : rgb)
        c = c < 0.0 ? 0.0 : (c > 255.0 ? 255.0 : c);
    // Open CASCADE takes components from 0 to 1: an element with 300, -5 and 51 is held to 255, 0
    // and 51 and stored as 1.0, 0.0 and 0.2.
    m_color = Quantity_Color(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, Quantity_TOC_RGB);
}

void CBuJea::ReadInsertPoint(const IXMLDOMNodeListPtr& list)
{
    if (!list) {
        m_insertPoint.x = 0.0;
        m_insertPoint.y = 0.0;
        m_insertPoint.z = 0.0;
        return;
    }
    ReadParamPoint(m_insertPoint, list);
}

void CBuJea::ReadScale(const IXMLDOMNodeListPtr& list)
{
    // The && chain stops at the first missing value, so a list of two sets x and y and leaves z as
    // it was.
    NextPlacementValue(list, m_scale.x, nullptr) && NextPlacementValue(list, m_scale.y, nullptr) &&
        NextPlacementValue(list, m_scale.z, nullptr);
}

void CBuJea::ReadRotation(const IXMLDOMNodeListPtr& list)
{
    // Stops at the first missing angle, as ReadScale does. The angles are only stored: Build
    // places the solids by a translation and does not turn them.
    NextPlacementValue(list, m_rotationX, &m_rotationExprX) && NextPlacementValue(list, m_rotationY, &m_rotationExprY) &&
        NextPlacementValue(list, m_rotationZ, &m_rotationExprZ);
}

CParamPoint CBuJea::GetInsertPoint() const
{
    // The reference is resolved anew on each call, so the answer follows the resolver's current
    // state. A point without a reference, or one the resolver has no value for, is returned as
    // stored.
    if (!m_insertPoint.IsReference() || !Resolver())
        return m_insertPoint;
    const std::optional<CParamPoint> point = Resolver()(m_insertPoint.reference);
    return point ? *point : m_insertPoint;
}

CSketch* CBuJea::FindSketch(const CStringA& name) const
{
    const auto alias = m_aliases.find(name);
    const CStringA target = alias == m_aliases.end() ? CStringA() : alias->second;
    const auto sketch = m_sketches.find(target);
    // The sketch still belongs to the member; null means that the lookup found none.
    return sketch == m_sketches.end() ? nullptr : sketch->second.get();
}

std::string CBuJea::GeometryKey() const
{
    std::string key;
    for (std::size_t i = 0; i < m_solids.size(); ++i) {
        const CSolid* previous = m_solids[i]->GetPreviousSolid();
        // The previous solid goes into the key as its position, not its address, so that equal
        // parts in different members give equal keys. For two extrudes followed by a cut, the
        // positions passed are -1, -1 and 1.
        int at = -1;
        for (std::size_t k = 0; k < m_solids.size() && previous; ++k)
            if (m_solids[k].get() == previous)
                at = static_cast<int>(k);
        // One solid that cannot be described empties the whole key, which Build takes as "do not
        // share". A member without solids has an empty key too.
        if (!m_solids[i]->AppendGeometryKey(key, at))
            return std::string();
    }
    return key;
}

gp_Trsf CBuJea::InsertionTranslation() const
{
    const CParamPoint point = GetInsertPoint();
    gp_Trsf translation;
    translation.SetTranslation(gp_Vec(point.x, point.y, point.z));
    return translation;
}

CSharedMemberShapes::Built CBuJea::BuildWherePartPutsIt(const Handle(AIS_InteractiveContext)& context, bool* own)
{
    // List order matters: the solid a cut refers to comes before it and so has been built by then.
    for (auto& solid : m_solids) {
        // Keeps a handle to the old shape, so that the IsSame test below can tell whether Build
        // replaced it.
        const TopoDS_Shape before = solid->GetShape();
        switch (solid->GetKind()) {
        case kExtrude:
        case kLoft:
        case kRevolve:
            solid->Build(context);
            break;
        default:
            break;
        }
        // A solid whose build makes nothing keeps the shape an earlier build placed: taken back
        // to where the part file puts it (before a later cut uses it), it is placed again with
        // the rest, and is this member's own.
        if (!before.IsNull() && solid->GetShape().IsSame(before)) {
            // If the last Build moved the solid by (100, 0, 0), this moves it back by (-100, 0,
            // 0). It relies on m_placedBy still holding that last move, so Build may update the
            // field only after this method has returned.
            solid->SetShape(before.Moved(TopLoc_Location(m_placedBy.Inverted())));
            *own = true;
        }
    }
    CSharedMemberShapes::Built built;
    // Recorded after all solids are built, because a later cut can make an earlier solid inactive.
    // Inactive and empty solids get an entry as well, since Build matches entries to solids by
    // index.
    for (const auto& solid : m_solids)
        built.solids.push_back({solid->GetShape(), solid->IsActive(), !solid->GetPresentation().IsNull()});
    TopoDS_Shape running;
    for (auto& solid : m_solids) {
        // A solid that a cut consumed, or whose build made nothing, takes no part.
        if (!solid->IsActive() || solid->GetShape().IsNull())
            continue;
        // The first usable solid starts the result, as a fuse needs two operands; a member with
        // one such solid is never fused.
        if (running.IsNull()) {
            running = solid->GetShape();
            continue;
        }
        try {
            BRepAlgoAPI_Fuse fuse(running, solid->GetShape());
            if (fuse.IsDone())
                running = fuse.Shape();
        } catch (const Standard_Failure&) {
            // The running shape stays without this solid.
        }
    }
    // Null when no active solid has a shape.
    built.fused = running;
    return built;
}

void CBuJea::Build(Handle(AIS_InteractiveContext) context)
{
    // The solids are built where the part file puts them, and then placed at the insertion
    // point: members of one part with equal values share the shapes the first of them made.
    CSharedMemberShapes* shared = CSharedMemberShapes::Current();
    // Without a current sharing store the key stays empty, and the tests of the key below then
    // keep the null pointer from being used.
    const std::string key = shared ? GeometryKey() : std::string();
    const CSharedMemberShapes::Built* built = key.empty() ? nullptr : shared->Find(key);
    // Declared outside the block because built may point to it until the end of the method.
    CSharedMemberShapes::Built made;
    if (!built) {
        bool own = false;
        made = BuildWherePartPutsIt(context, &own);
        // Shapes the member kept from an earlier build stay out of the store, since the key does
        // not describe them. Otherwise made is moved into the store and built points to the stored
        // entry, not to the emptied local.
        built = key.empty() || own ? &made : &shared->Add(key, std::move(made));
    }
    const gp_Trsf insertion = InsertionTranslation();
    for (std::size_t i = 0; i < m_solids.size() && i < built->solids.size(); ++i) {
        const CSharedMemberShapes::Solid& solid = built->solids[i];
        m_solids[i]->Place(solid.shape, solid.active, solid.presented, insertion, context);
    }
    // Set only now, after BuildWherePartPutsIt has used the previous move; the next Build needs
    // this one to undo the placement.
    m_placedBy = insertion;
    // Without a geometry copy, a translation changes just the shape's location, so members with
    // equal keys go on sharing faces and their triangles.
    if (!built->fused.IsNull())
        m_fusedShape = BRepBuilderAPI_Transform(built->fused, insertion, Standard_False).Shape();
    // Discards turns that RotateShapeXYZ made on the display shape; they have to be applied again
    // after each Build.
    m_displayShape = m_fusedShape;
}

void CBuJea::Update(CStringA name, CParameterTable* table)
{
    // Makes the next DisplayTexture create a new textured presentation; until then
    // MakeTexturedShape answers false.
    m_textured = false;
    UpdateParamPoint(name, m_insertPoint, table);
    for (auto& entry : m_sketches)
        entry.second->Update(name, table);
    for (auto& solid : m_solids)
        solid->Update(name, table);
}
