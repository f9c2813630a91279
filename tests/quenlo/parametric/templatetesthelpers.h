#pragma once
// Helpers of the template tests: the fixture folder, a document-like owner of the parameter
// tables, and bounding boxes of what a template shows.
#include "shell/parametertable.h"
#include "parametric/template.h"
#include "mfc/cmapstringtoptr.h"
#include "msxml/msxml6.h"

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <string>
#include <vector>

namespace templatetest {

// Reads every "ATTRIBUTE" element of an XML text into `table`.
inline void ReadAttributeXml(CParameterTable& table, const std::string& xml)
{
    IXMLDOMDocument2 doc;
    ASSERT_TRUE(doc.loadXML(xml)) << xml;
    auto children = doc.documentElement()->childNodes();
    while (auto node = children->nextNode())
        if (node->nodeName() == "ATTRIBUTE")
            table.ReadAttributes(node);
}

inline CStringA TemplatesFolder() { return CStringA((std::string(ZORV_FIXTURES) + "/templates").c_str()); }

// Owns the parameter tables the templates enter, as the document does.
struct Tables {
    CMapStringToPtr map;
    Tables() = default;
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;
    ~Tables()
    {
        for (const auto& entry : map)
            delete static_cast<CParameterTable*>(entry.value);
    }
    CParameterTable* Find(const CStringA& key) const
    {
        void* value = nullptr;
        return map.Lookup(key, value) ? static_cast<CParameterTable*>(value) : nullptr;
    }
};

template <class T>
T* Get(const CMapStringToPtr& map, const char* key)
{
    void* value = nullptr;
    return map.Lookup(CStringA(key), value) ? static_cast<T*>(value) : nullptr;
}

inline std::vector<CStringA> Keys(const CMapStringToPtr& map)
{
    std::vector<CStringA> keys;
    for (const auto& entry : map)
        keys.push_back(entry.key);
    return keys;
}

// xmin, ymin, zmin, xmax, ymax, zmax of one shape or of several.
inline std::array<double, 6> Box(const std::vector<TopoDS_Shape>& shapes)
{
    Bnd_Box box;
    for (const TopoDS_Shape& shape : shapes)
        if (!shape.IsNull())
            BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    std::array<double, 6> b{};
    if (!box.IsVoid())
        box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

inline std::array<double, 6> Box(const TopoDS_Shape& shape) { return Box(std::vector<TopoDS_Shape>{shape}); }

inline std::array<double, 6> TemplateBox(const CTemplate& tpl)
{
    std::vector<TopoDS_Shape> shapes;
    tpl.CollectShapes(shapes);
    return Box(shapes);
}

}  // namespace templatetest
