/*
 * Reads a template file into a tree of members, IFC models and sub-templates, and drives that tree
 * through build, update and display. Load opens the file and ReadElements walks it in document
 * order; each INSERT, ROTATE or MODIFY_ARRAY is entered under its name in the map of its kind. A
 * rotation or array takes its target out of that map, so the later walks reach the target only
 * through its taker. The template owns what it enters and takes, while parameter tables live in
 * the map handed in by the caller. Each child's table is remembered, so that Update evaluates it
 * against the right file's values.
 */
#include "parametric/template.h"

#include "parametric/bujea.h"
#include "ifc/ifcinteract.h"
#include "parametric/modifyarray.h"
#include "shell/parametertable.h"
#include "ifc/parampointread.h"
#include "parametric/rotate.h"
#include "parametric/sharedmembershapes.h"
#include "parametric/templateloadchain.h"
#include "parametric/xmlbase.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/messagebox.h"
#include "win/pathutil.h"
#include "shell/templatefaults.h"

#include <string>
#include <type_traits>

// Tells the user that the named element must hold three values (x, y, z); %s is the element's
// name.
const char* const CTemplate::kShortValueListFormat = "%s 요소에는 값이 세 개(x, y, z) 있어야 합니다.";

namespace {

// How many values a walk over `list` finds (one comment skipped before each), at most three.
// The walk is reset afterwards, so the readers start at the beginning.
int CountValues(const IXMLDOMNodeListPtr& list)
{
    if (!list)
        return 0;
    // The list carries its own read position, which an earlier reader may have left anywhere.
    list->reset();
    int count = 0;
    // The limit is tested before the next node is fetched: a list of two values gives 2, a list of
    // five gives 3.
    while (count < 3 && XmlNodeAccess::NextValueNode(list))
        ++count;
    list->reset();
    return count;
}

void Rewind(const IXMLDOMNodeListPtr& list)
{
    if (list)
        list->reset();
}

bool HasThreeValues(const IXMLDOMNodePtr& element, const IXMLDOMNodeListPtr& list)
{
    // A short list is reported here and the caller then skips its reader, so the object keeps the
    // values it had.
    if (CountValues(list) >= 3)
        return true;
    CStringA text;
    text.Format(CTemplate::kShortValueListFormat, XmlNodeAccess::Name(element).GetString());
    ShowMessageBox(text.Str(), std::string(), MB_OK | MB_ICONWARNING);
    return false;
}

// Three values of a sub-template's "ROTATE" or "scale" (`element`), each with its expression.
bool ReadTriple(CParamTriple& triple, const IXMLDOMNodeListPtr& list, const char* element)
{
    // The count is checked before anything is written, so a short list leaves the triple whole
    // instead of half replaced.
    if (CountValues(list) < 3) {
        CStringA text;
        text.Format(CTemplate::kShortValueListFormat, element);
        ShowMessageBox(text.Str(), std::string(), MB_OK | MB_ICONWARNING);
        return false;
    }
    double* const values[3] = {&triple.x, &triple.y, &triple.z};
    CStringA* const expressions[3] = {&triple.exprX, &triple.exprY, &triple.exprZ};
    for (int i = 0; i < 3; ++i) {
        const IXMLDOMNodePtr node = XmlNodeAccess::NextValueNode(list);
        *values[i] = XmlNodeAccess::Number(node);
        CStringA expression;
        // A value without an attribute replaces only the number; the expression held before stays.
        if (XmlNodeAccess::Attribute(node, 0, expression)) {
            *expressions[i] = expression;
            CTemplateFaults::NoteExpression(node, expression);
        }
    }
    return true;
}

}  // namespace

CTemplate::CTemplate() = default;

// The maps hold untyped pointers and would not delete the objects themselves.
CTemplate::~CTemplate() { RemoveAll(); }

bool CTemplate::Load(CTemplate* tpl, const CStringA& folder, const CStringA& fileName, CMapStringToPtr* tables)
{
    if (!tpl)
        return false;
    const std::string path = pathutil::Resolve(pathutil::Join(folder.Str(), pathutil::ToSlashes(fileName.Str())));
    // An insert of a file that is being read already, or one too deep, is refused (and
    // reported), and so is a template (read first) that makes too many parts.
    const CTemplateLoadChain link(path, folder.Str());
    if (link.IsRefused())
        return false;
    const std::shared_ptr<const XMLBase> xml = CTemplateLoadChain::LoadDocument(path);
    if (!xml)
        return false;
    // Nothing is cleared first, so a second file adds its objects to those already here; an object
    // of the same kind and name is replaced.
    tpl->ReadElements(xml->GetChildren(), folder, tables);
    return true;
}

void CTemplate::ReadElements(const IXMLDOMNodeListPtr& list, const CStringA& folder, CMapStringToPtr* tables)
{
    // Without a table map the template has no table: ATTRIBUTE elements are then skipped and
    // Update falls back on the table it is given.
    m_table = nullptr;
    if (tables) {
        const CStringA key = GetTableKey();
        void* found = nullptr;
        // Templates with the same key share one table. A new one is handed to the caller's map,
        // and RemoveAll does not free it.
        if (tables->Lookup(key, found) && found) {
            m_table = static_cast<CParameterTable*>(found);
        } else {
            m_table = new CParameterTable();
            tables->SetAt(key, m_table);
        }
    }

    // Faults of this file are told with its name; its expressions evaluate against its table.
    const std::vector<std::string>& files = CTemplateLoadChain::Files();
    const CTemplateFaults::Reading reading(files.empty() ? std::string(m_name.Str()) : files.back(), m_table);
    int inserts = 0;
    const long n = XmlNodeAccess::Length(list);
    // Order in the file matters: a ROTATE or MODIFY_ARRAY finds only targets that were entered
    // before it.
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (!XmlNodeAccess::IsElement(node))
            continue;
        // The count starts at 1 and serves only to name an insert that has no name of its own in a
        // fault message.
        if (XmlNodeAccess::NameIs(node, "INSERT"))
            ++inserts;
        if (XmlNodeAccess::NameIs(node, "ATTRIBUTE")) {
            if (m_table)
                m_table->ReadAttributes(node);
        } else if (XmlNodeAccess::NameIs(node, "INSERT")) {
            ReadInsert(node, folder, tables, inserts);
        } else if (XmlNodeAccess::NameIs(node, "ROTATE")) {
            ReadRotate(node);
        } else if (XmlNodeAccess::NameIs(node, "MODIFY_ARRAY")) {
            ReadArray(node);
        }
    }
}

void CTemplate::ReadInsert(const IXMLDOMNodePtr& insert, const CStringA& folder, CMapStringToPtr* tables, int number)
{
    // An insert is a member unless its TYPE says otherwise; a missing or different TYPE leaves it
    // one.
    std::unique_ptr<CBuJea> member = std::make_unique<CBuJea>();
    std::unique_ptr<CTemplate> sub;
    std::unique_ptr<CIfcInteract> ifc;
    CStringA resultName;
    bool nameGiven = false;
    CStringA subFile;
    bool subFileGiven = false;
    bool partGiven = false;

    const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(insert);
    const long n = XmlNodeAccess::Length(children);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = children->item(i);
        if (!XmlNodeAccess::IsElement(node))
            continue;
        const IXMLDOMNodeListPtr values = XmlNodeAccess::Children(node);
        if (XmlNodeAccess::NameIs(node, "TYPE")) {
            // TYPE acts from here on. What was read before it went to the object held at that
            // time, so TYPE has to precede selected_part, point and the rest.
            const CStringA type = XmlNodeAccess::Text(node);
            if (type == "IFC") {
                member.reset();
                ifc = std::make_unique<CIfcInteract>();
            } else if (type == "TEMPLATE") {
                member.reset();
                sub = std::make_unique<CTemplate>();
                subFileGiven = false;
            }
        } else if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            resultName = XmlNodeAccess::Text(node);
            nameGiven = !resultName.IsEmpty();
        } else if (XmlNodeAccess::NameIs(node, "selected_part")) {
            const CStringA file = XmlNodeAccess::Text(node);
            partGiven = !file.IsEmpty();
            if (sub) {
                // The sub-template is read once its result name is known, so that its
                // parameter table gets a key of its own.
                subFile = file;
                subFileGiven = true;
            }
            // A member loads its part at once, against the table as filled so far, so the
            // ATTRIBUTE elements it relies on must stand earlier in the file.
            if (member)
                CBuJea::LoadPartTemplate(member.get(), folder, file, m_table);
            if (ifc)
                ifc->Open(CStringA(
                    pathutil::Resolve(pathutil::Join(folder.Str(), pathutil::ToSlashes(file.Str()))).c_str()));
        } else if (XmlNodeAccess::NameIs(node, "point")) {
            // Every object the insert holds reads the same list from its start.
            if (sub) {
                Rewind(values);
                ReadParamPoint(sub->m_insertPoint, values);
            }
            if (member) {
                Rewind(values);
                member->ReadInsertPoint(values);
            }
            if (ifc) {
                Rewind(values);
                ReadParamPoint(ifc->InsertionPoint(), values);
            }
        } else if (XmlNodeAccess::NameIs(node, "ROTATE")) {
            // ReadRotation counts the values and warns by itself; a HasThreeValues check here as
            // well would show the same message twice. The scale below works the same way.
            if (sub)
                ReadRotation(sub.get(), values);
            if (member && HasThreeValues(node, values))
                member->ReadRotation(values);
            if (ifc && HasThreeValues(node, values))
                ifc->ReadRotation(values);
        } else if (XmlNodeAccess::NameIs(node, "scale")) {
            if (sub)
                ReadScale(sub.get(), values);
            if (member && HasThreeValues(node, values))
                member->ReadScale(values);
            if (ifc && HasThreeValues(node, values))
                ifc->ReadScale(values);
        } else if (XmlNodeAccess::NameIs(node, "ConnPoint")) {
            if (ifc)
                ifc->ReadConnectionPoint(values);
        }
    }

    // An insert is entered all the same, but one without a name or a part builds nothing the
    // file meant: the file is told to be at fault.
    CStringA which;
    if (nameGiven)
        which.Format("INSERT \"%s\"", resultName.GetString());
    else
        which.Format("INSERT number %d", number);
    if (!nameGiven)
        CTemplateFaults::Note(std::string(which.Str()) + " has no name (result_object_name)");
    if (!partGiven)
        CTemplateFaults::Note(std::string(which.Str()) + " names no part (selected_part): it shows nothing");
    if (sub) {
        // The table noted is this file's, not the sub-template's: the insert's own point, rotation
        // and scale were written here.
        NoteChildTable(sub.get(), m_table);
        if (subFileGiven) {
            CStringA key;
            // The key joins the parent's key, the insert's name and the file. Under a parent key
            // "main.xml", insert "wing" of "parts.xml" gives "main.xml/wing:parts.xml", so two
            // inserts of one file under different names keep separate tables.
            key.Format("%s/%s:%s", GetTableKey().GetString(), resultName.GetString(), subFile.GetString());
            sub->SetTableKey(key);
            // The key must be set by now, since ReadElements looks up the table with it. When the
            // load is refused or fails, the sub-template is still entered, only empty.
            Load(sub.get(), folder, subFile, tables);
        }
        sub->SetName(resultName);
        Enter(m_templates, resultName, sub.release());
    }
    if (member) {
        NoteChildTable(member.get(), m_table);
        member->SetName(resultName);
        // The map owns the object from here on, and release keeps the local pointer from freeing
        // it too.
        Enter(m_members, resultName, member.release());
    }
    if (ifc) {
        NoteChildTable(ifc.get(), m_table);
        ifc->SetName(resultName);
        Enter(m_ifcModels, resultName, ifc.release());
    }
}

void CTemplate::ReadRotate(const IXMLDOMNodePtr& node)
{
    auto* rotation = new CRotate();
    rotation->Read(XmlNodeAccess::Children(node));
    // Entering the rotation makes the map its owner, and a rotation entered earlier under the same
    // name is freed.
    Enter(m_rotations, rotation->m_name, rotation);
    NoteChildTable(rotation, m_table);
    const CStringA& target = rotation->m_selectedName;
    // Names are kept apart per kind, so the target is looked for in each map and pointers without
    // a match stay null. A found target leaves its map and can no longer be named by a later
    // element; that element has to name this rotation instead.
    rotation->m_member = Take<CBuJea>(m_members, target);
    rotation->m_ifcModel = Take<CIfcInteract>(m_ifcModels, target);
    rotation->m_template = Take<CTemplate>(m_templates, target);
    rotation->m_array = Take<CModifyArray>(m_arrays, target);
}

void CTemplate::ReadArray(const IXMLDOMNodePtr& node)
{
    auto* array = new CModifyArray();
    array->Read(XmlNodeAccess::Children(node));
    Enter(m_arrays, array->m_name, array);
    NoteChildTable(array, m_table);
    const CStringA& target = array->m_selectedName;
    array->m_member = Take<CBuJea>(m_members, target);
    array->m_ifcModel = Take<CIfcInteract>(m_ifcModels, target);
    array->m_template = Take<CTemplate>(m_templates, target);
    // An array can take a rotation and a rotation can take an array, which allows chains: a ROTATE
    // "r1" of "beam", then a MODIFY_ARRAY of "r1".
    array->m_rotation = Take<CRotate>(m_rotations, target);
}

template <class T>
void CTemplate::Enter(CMapStringToPtr& map, const CStringA& name, T* object)
{
    void* earlier = nullptr;
    // A name holds one object per map, and the later one wins. The comparison keeps an object
    // entered twice from being deleted, and the table record goes with the old object because a
    // new one may get the same address. T must be the class the map was filled with, as the cast
    // is unchecked.
    if (map.Lookup(name, earlier) && earlier != object) {
        m_childTables.erase(earlier);
        delete static_cast<T*>(earlier);
    }
    map.SetAt(name, object);
}

template <class T>
T* CTemplate::Take(CMapStringToPtr& map, const CStringA& name)
{
    void* found = nullptr;
    if (!map.Lookup(name, found) || !found)
        return nullptr;
    // The template stays the owner: the object moves from the map to a taken list and the caller
    // only borrows the pointer. Its table record is left in place.
    map.RemoveKey(name);
    T* object = static_cast<T*>(found);
    if constexpr (std::is_same_v<T, CRotate>)
        m_takenRotations.emplace_back(object);
    else
        m_takenObjects.emplace_back(object);
    return object;
}

template <class T>
void CTemplate::FreeAll(CMapStringToPtr& map)
{
    // The entries dangle until RemoveAll empties the map, so nothing may look in it between the
    // two steps.
    for (const auto& entry : map)
        delete static_cast<T*>(entry.value);
    map.RemoveAll();
}

bool CTemplate::ReadRotation(CTemplate* tpl, const IXMLDOMNodeListPtr& list)
{
    return tpl && ReadTriple(tpl->m_rotation, list, "ROTATE");
}

bool CTemplate::ReadScale(CTemplate* tpl, const IXMLDOMNodeListPtr& list)
{
    return tpl && ReadTriple(tpl->m_scale, list, "scale");
}

CParamPoint CTemplate::GetConnectionPoint(const CStringA& reference, bool* found) const
{
    if (found)
        *found = false;
    // A reference reads model, backslash, point: in "col\P1" the backslash is at 3, so the model
    // is "col" and the point is "P1".
    const int slash = reference.Find('\\');
    if (slash < 0)
        return CParamPoint(0.0, 0.0, 0.0);
    void* model = nullptr;
    // Only models still in the map are found, not one that a rotation or array has taken.
    if (!m_ifcModels.Lookup(reference.Left(slash), model) || !model)
        return CParamPoint(0.0, 0.0, 0.0);
    const CParamPoint* point =
        static_cast<const CIfcInteract*>(model)->FindConnectionPoint(reference.Mid(slash + 1));
    // Every failure returns the origin, which may also be a real connection point; only the found
    // flag tells them apart.
    if (!point)
        return CParamPoint(0.0, 0.0, 0.0);
    if (found)
        *found = true;
    return *point;
}

bool CTemplate::IsEmpty() const
{
    // Taken objects are not counted, as the rotation or array that took them was entered itself.
    return m_templates.IsEmpty() && m_members.IsEmpty() && m_ifcModels.IsEmpty() && m_arrays.IsEmpty() &&
           m_rotations.IsEmpty();
}

void CTemplate::AddMember(CBuJea* member)
{
    if (!member)
        return;
    // The template becomes the owner, and a member of the same name already here is deleted. The
    // member's own table is noted, since it need not be this template's.
    Enter(m_members, member->GetName(), member);
    NoteChildTable(member, member->GetParameterTable());
}

void CTemplate::NoteChildTable(const void* child, CParameterTable* table)
{
    if (child)
        m_childTables[child] = table;
}

CParameterTable* CTemplate::GetChildTable(const void* child) const
{
    // Null means either that the child was never noted or that it was noted without a table;
    // TableForUpdate treats both alike.
    const auto it = m_childTables.find(child);
    return it == m_childTables.end() ? nullptr : it->second;
}

CParameterTable* CTemplate::TableForUpdate(const void* child, CParameterTable* given) const
{
    // The child's own table comes first, then this template's, and the given one only when both
    // are missing.
    if (CParameterTable* own = GetChildTable(child))
        return own;
    return m_table ? m_table : given;
}

CStringA CTemplate::FileNameOfTableKey(const CStringA& key)
{
    // The last colon counts because keys nest: "main.xml/wing:parts.xml/rib:rib.xml" gives
    // "rib.xml". A key without a colon is returned whole.
    const int colon = key.ReverseFind(':');
    return colon >= 0 ? key.Mid(colon + 1) : key;
}

void CTemplate::RemoveAll()
{
    for (const auto& entry : m_templates)
        static_cast<CTemplate*>(entry.value)->RemoveAll();
    // Each sub-template's destructor calls RemoveAll once more, which finds it already empty.
    FreeAll<CTemplate>(m_templates);
    FreeAll<CBuJea>(m_members);
    FreeAll<CIfcInteract>(m_ifcModels);
    FreeAll<CModifyArray>(m_arrays);
    FreeAll<CRotate>(m_rotations);
    // The taken objects go after the entered arrays and rotations, which still hold plain pointers
    // to them.
    m_takenRotations.clear();
    m_takenObjects.clear();
    m_childTables.clear();
}

void CTemplate::Build(Handle(AIS_InteractiveContext) context)
{
    // Members of one part with equal values share their shapes while the template builds.
    const CSharedMemberShapes::Scope sharing;
    for (const auto& entry : m_templates)
        static_cast<CTemplate*>(entry.value)->Build(context);
    for (const auto& entry : m_members)
        static_cast<CBuJea*>(entry.value)->Build(context);
    for (const auto& entry : m_ifcModels)
        static_cast<CIfcInteract*>(entry.value)->Build(context);
    // Objects taken by an array or a rotation are in none of the maps walked above, so it falls to
    // their taker to bring them in.
    for (const auto& entry : m_arrays)
        static_cast<CModifyArray*>(entry.value)->Build(context);
    for (const auto& entry : m_rotations)
        static_cast<CRotate*>(entry.value)->Apply(context);
}

void CTemplate::Update(CStringA name, CParameterTable* table)
{
    // Every child's expressions were read against the table of the file it came from (a
    // document may have read several files into this template, and a sub-template has a table
    // of its own), so each is evaluated against that table; the given table serves a child
    // entered without one.
    for (const auto& entry : m_templates)
        static_cast<CTemplate*>(entry.value)->Update(name, TableForUpdate(entry.value, table));
    for (const auto& entry : m_members)
        static_cast<CBuJea*>(entry.value)->Update(name, TableForUpdate(entry.value, table));
    for (const auto& entry : m_ifcModels)
        static_cast<CIfcInteract*>(entry.value)->Update(name, TableForUpdate(entry.value, table));
    for (const auto& entry : m_arrays)
        static_cast<CModifyArray*>(entry.value)->Update(name, TableForUpdate(entry.value, table));
    for (const auto& entry : m_rotations)
        static_cast<CRotate*>(entry.value)->Update(name, TableForUpdate(entry.value, table));
}

void CTemplate::Display(Handle(AIS_InteractiveContext) context)
{
    // The members are shown together once the walk is done, sharing their drawings.
    CSharedMemberShapes::DisplayScope sharing;
    for (const auto& entry : m_templates)
        static_cast<CTemplate*>(entry.value)->Display(context);
    for (const auto& entry : m_members)
        static_cast<CBuJea*>(entry.value)->Display(context);
    // IFC models are shown only in a context (members keep their presentation without one).
    if (!context.IsNull())
        for (const auto& entry : m_ifcModels)
            static_cast<CIfcInteract*>(entry.value)->Display(context, false);
    for (const auto& entry : m_arrays)
        static_cast<CModifyArray*>(entry.value)->Display(context);
    for (const auto& entry : m_rotations)
        static_cast<CRotate*>(entry.value)->Display(context);
    // This has to follow all the walks, or members reached later would miss the common showing.
    sharing.Show();
}

void CTemplate::Rotate(CParamPoint p, double angleX, double angleY, double angleZ)
{
    // Offsets and angles add up on the way down the tree. An insertion point (100, 0, 0) with p
    // (10, 0, 0) turns about (110, 0, 0), and an own z angle of 30 with 15 passed in makes 45. The
    // sums are handed to each sub-template, which adds its own values to them.
    CParamPoint centre(m_insertPoint.x + p.x, m_insertPoint.y + p.y, m_insertPoint.z + p.z);
    const double ax = m_rotation.x + angleX;
    const double ay = m_rotation.y + angleY;
    const double az = m_rotation.z + angleZ;
    for (const auto& entry : m_templates)
        static_cast<CTemplate*>(entry.value)->Rotate(centre, ax, ay, az);
    for (const auto& entry : m_members)
        RotateShapeXYZ(static_cast<CBuJea*>(entry.value), centre, ax, ay, az);
    for (const auto& entry : m_ifcModels)
        RotateObjectXYZ(static_cast<CIfcInteract*>(entry.value), centre, ax, ay, az);
}

namespace {

void AddMemberShape(const CBuJea* member, std::vector<TopoDS_Shape>& shapes)
{
    // A rotation passes its member here even when its target was something else, so the pointer
    // may be null; a member without a shape adds nothing.
    if (member && !member->GetDisplayShape().IsNull())
        shapes.push_back(member->GetDisplayShape());
}

void AddArrayShapes(const CModifyArray* array, std::vector<TopoDS_Shape>& shapes)
{
    if (array)
        shapes.insert(shapes.end(), array->m_copies.begin(), array->m_copies.end());
}

}  // namespace

void CTemplate::CollectShapes(std::vector<TopoDS_Shape>& shapes) const
{
    // Shapes are appended to what the caller's vector already holds, which lets the recursion
    // gather the whole tree in one list. IFC models add nothing.
    for (const auto& entry : m_templates)
        static_cast<const CTemplate*>(entry.value)->CollectShapes(shapes);
    for (const auto& entry : m_members)
        AddMemberShape(static_cast<const CBuJea*>(entry.value), shapes);
    // An array adds only its copies, not the object it was made from.
    for (const auto& entry : m_arrays)
        AddArrayShapes(static_cast<const CModifyArray*>(entry.value), shapes);
    for (const auto& entry : m_rotations) {
        const auto* rotation = static_cast<const CRotate*>(entry.value);
        // What a rotation took is no longer in the maps above, so it is gathered here and does not
        // appear twice.
        AddMemberShape(rotation->m_member, shapes);
        if (rotation->m_template)
            rotation->m_template->CollectShapes(shapes);
        AddArrayShapes(rotation->m_array, shapes);
    }
}
