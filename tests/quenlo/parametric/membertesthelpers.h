#pragma once
// Helpers of the member tests: part fixtures, XML held in memory, and measures of shapes.
#include "msxml/msxml6.h"

#include "quenlo/ifc/shapemeasures.h"

#include <TopoDS_Shape.hxx>

#include <array>
#include <memory>
#include <string>

namespace membertest {

using shapetest::Area;
using shapetest::Box;
using shapetest::Count;
using shapetest::Volume;

constexpr double kPi = 3.141592653589793;

inline std::string PartsFolder() { return std::string(ZORV_FIXTURES) + "/parts"; }

// The child nodes of the document element of `xml` (the nodes keep their document alive).
inline IXMLDOMNodeListPtr Children(const std::string& xml)
{
    auto document = std::make_shared<IXMLDOMDocument2>();
    if (!document->loadXML(xml) || !document->documentElement())
        return nullptr;
    return document->documentElement()->childNodes();
}

// The child nodes of the document element <r>...</r> around `inner`.
inline IXMLDOMNodeListPtr Inner(const std::string& inner) { return Children("<r>" + inner + "</r>"); }

// A point element's children: three values, each with an optional expression attribute.
inline std::string Pt(double x, double y, double z)
{
    return "<x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y><z>" + std::to_string(z) + "</z>";
}

}  // namespace membertest
