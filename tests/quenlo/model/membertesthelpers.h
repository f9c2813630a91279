#pragma once
// Helpers of the member tests: part fixtures, XML held in memory, and measures of shapes.
#include "msxml/msxml6.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <memory>
#include <string>

namespace membertest {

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

inline double Volume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// xmin, ymin, zmin, xmax, ymax, zmax.
inline std::array<double, 6> Box(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    std::array<double, 6> b{};
    box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

inline int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind)
{
    int n = 0;
    for (TopExp_Explorer e(shape, kind); e.More(); e.Next())
        ++n;
    return n;
}

// A point element's children: three values, each with an optional expression attribute.
inline std::string Pt(double x, double y, double z)
{
    return "<x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y><z>" + std::to_string(z) + "</z>";
}

}  // namespace membertest
