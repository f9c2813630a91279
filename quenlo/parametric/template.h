#pragma once
// CTemplate: an assembly template, the scene object that puts a whole building together from
// the "Zed-Ev_PARAMETRICS" file that declares it: its parameters ("ATTRIBUTE"), its inserted
// children ("INSERT": sub-templates, members, IFC models), and the rotations ("ROTATE") and
// arrays ("MODIFY_ARRAY") applied to earlier children.
//
// Children are kept in five maps keyed by their result names. Build, Display and Update walk
// the maps in a fixed order: sub-templates, members, IFC models, arrays, rotations. Within one
// map the walk follows the map's iteration order, which is the order in which the result names
// were first entered (the order of the file); a later insert of the same name takes the
// earlier one's place and frees it.
//
// Ownership: the template owns everything its maps hold. An object that a rotation or array
// selects leaves the maps (only the rotation or array builds and shows it) but stays owned by
// the template, which frees it together with the rest in RemoveAll or its destructor.
//
// Parameter tables are owned by the table map the caller passes (the document's map). Each
// template reads its "ATTRIBUTE" groups into the table entered under its table key; a
// sub-template's table is entered under "<parent key>/<result name>:<file name>".
// A document may read several files into one template, each with a table of its own: every
// child remembers the table it was read with, and Update evaluates it against that table.
#include "ifc/jexobject.h"
#include "ifc/parampoint.h"
#include "ifc/paramtriple.h"
#include "mfc/cmapstringtoptr.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

#include <TopoDS_Shape.hxx>

#include <memory>
#include <unordered_map>
#include <vector>

class CBuJea;
class CModifyArray;
class CParameterTable;
class CRotate;

class CTemplate : public CJexObject {
public:
    CTemplate();
    ~CTemplate() override;
    CTemplate(const CTemplate&) = delete;
    CTemplate& operator=(const CTemplate&) = delete;

    // Reads the file `fileName` in `folder` (a "folder\file" path from a data file is
    // accepted). False when the file cannot be read or its root is not "Zed-Ev_PARAMETRICS":
    // the loader has told the user, and the template stays as it was. Also false, with a
    // message naming the chain of files, for a file that is being read already (a template
    // that inserts itself) or one more than CTemplateLoadChain::kMaxDepth inserts deep.
    static bool Load(CTemplate* tpl, const CStringA& folder, const CStringA& fileName, CMapStringToPtr* tables);
    // Reads the children of the root element. `tables` maps table keys to CParameterTable*;
    // when it has no table under this template's key, a new one is entered there.
    void ReadElements(const IXMLDOMNodeListPtr& list, const CStringA& folder, CMapStringToPtr* tables);
    // Three values (one comment may precede each; a value's first attribute is its expression)
    // into the rotation or the scale. A list with fewer than three values leaves the triple
    // as it was, is reported in a message box, and gives false.
    static bool ReadRotation(CTemplate* tpl, const IXMLDOMNodeListPtr& list);
    static bool ReadScale(CTemplate* tpl, const IXMLDOMNodeListPtr& list);

    // The connection point that "object\point" names among this template's own IFC models.
    // (0, 0, 0) and `found` false when there is no such model or point.
    CParamPoint GetConnectionPoint(const CStringA& reference, bool* found = nullptr) const;

    // Frees every child (sub-templates after emptying them, members, IFC models, arrays,
    // rotations and the objects they selected) and empties the maps. The destructor runs it.
    void RemoveAll();

    void Build(Handle(AIS_InteractiveContext) context) override;
    // Passes the update on to every child, each with the table it was read with (this
    // template's own table, else `table`, for a child entered without one).
    void Update(CStringA name, CParameterTable* table) override;
    // Shows every child in the context without drawing the view: the caller draws it once, when
    // the whole model is shown (a fan-out of a thousand members is one picture, not a thousand).
    void Display(Handle(AIS_InteractiveContext) context);
    // Turns the template's contents, as a rotation that selected it asks: sub-templates get
    // (insertion point + p) and (rotation + angles) and pass them on; members are turned by
    // RotateShapeXYZ, IFC models by RotateObjectXYZ, with the same centre and angles.
    void Rotate(CParamPoint p, double angleX, double angleY, double angleZ);

    // Every shape the template shows after Build: members' display shapes, arrays' copies and
    // what rotations turned, sub-templates first, in the walk order.
    void CollectShapes(std::vector<TopoDS_Shape>& shapes) const;

    const CStringA& GetName() const { return m_name; }
    void SetName(const CStringA& name) { m_name = name; }
    // The key of this template's table in the table map; the name when none was set.
    CStringA GetTableKey() const { return m_tableKey.IsEmpty() ? m_name : m_tableKey; }
    void SetTableKey(const CStringA& key) { m_tableKey = key; }
    CParameterTable* GetParameterTable() const { return m_table; }
    // The table a child (a member, IFC model, sub-template, array or rotation of the maps) was
    // read with; nullptr for an object the template does not know.
    CParameterTable* GetChildTable(const void* child) const;
    // The file name a table key names: the part after the last ":" of a sub-template's key,
    // the key itself for a template's own file.
    static CStringA FileNameOfTableKey(const CStringA& key);

    // Result name -> CTemplate*, CBuJea*, IFC model, CModifyArray*, CRotate*.
    const CMapStringToPtr& GetTemplates() const { return m_templates; }
    const CMapStringToPtr& GetMembers() const { return m_members; }
    const CMapStringToPtr& GetIfcModels() const { return m_ifcModels; }
    const CMapStringToPtr& GetArrays() const { return m_arrays; }
    const CMapStringToPtr& GetRotations() const { return m_rotations; }
    // Enters `member` (owned from now on) under its name in the member map; a member entered
    // earlier under that name is freed.
    void AddMember(CBuJea* member);
    // True when the five maps are all empty (the file was a part, not an assembly).
    bool IsEmpty() const;

    CParamPoint m_insertPoint{0.0, 0.0, 0.0};
    CParamTriple m_rotation;
    // Kept, not applied by building.
    CParamTriple m_scale;

    // The message of a value list that has fewer than three values ("%s": the element name).
    static const char* const kShortValueListFormat;

private:
    // `number`: the insert's place among the file's inserts (from 1), to name one without a name.
    void ReadInsert(const IXMLDOMNodePtr& node, const CStringA& folder, CMapStringToPtr* tables, int number);
    void ReadRotate(const IXMLDOMNodePtr& node);
    void ReadArray(const IXMLDOMNodePtr& node);
    // Remembers that `child` was read with `table`.
    void NoteChildTable(const void* child, CParameterTable* table);
    // The table to update `child` with.
    CParameterTable* TableForUpdate(const void* child, CParameterTable* given) const;
    // Enters `object` under `name` in `map`, freeing an earlier entry of that name.
    template <class T>
    void Enter(CMapStringToPtr& map, const CStringA& name, T* object);
    // Takes the entry `name` out of `map` into the template's keep; the object, or null.
    template <class T>
    T* Take(CMapStringToPtr& map, const CStringA& name);
    template <class T>
    static void FreeAll(CMapStringToPtr& map);

    CStringA m_name;
    CStringA m_tableKey;
    CParameterTable* m_table = nullptr;
    CMapStringToPtr m_templates{10};
    CMapStringToPtr m_members{10};
    CMapStringToPtr m_ifcModels{10};
    CMapStringToPtr m_arrays{10};
    CMapStringToPtr m_rotations{10};
    // Objects that rotations and arrays selected, out of the maps and still owned here.
    std::vector<std::unique_ptr<CJexObject>> m_takenObjects;
    std::vector<std::unique_ptr<CRotate>> m_takenRotations;
    // Child -> the table it was read with.
    std::unordered_map<const void*, CParameterTable*> m_childTables;
};
