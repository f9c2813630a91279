/*
 * Fills two lists with fixed display names and looks them up by position; until the matching load
 * has run, lookups in that list give empty text.
 */
#include "zorvdb/dbcommand/zorvobjectnamehandler.h"

#include <iterator>

namespace {

// A name's position is the number getName takes: 0 gives Entity, 6 Line, 54 Not Selected.
// Inserting or moving a name shifts the others.
const wchar_t* const kClassNames[] = {L"Entity", L"Curve", L"Arc", L"Circle", L"Ellipse", L"EllipseArc", L"Line",
    L"Polyline", L"Spline", L"CubicSpline", L"Spiral", L"Cobweb", L"BlockInsert", L"Hatch", L"Point", L"Text",
    L"Rectangle", L"Dimension", L"2LineAngularDim", L"3PointAngularDim", L"AlignedDim", L"DiametricDim",
    L"HorizontalDim", L"LeaderDim", L"RadialDim", L"VerticalDim", L"Box", L"Image", L"Symbol", L"AttribDefinition",
    L"Attribute", L"TextTable", L"BlockTable", L"ColorTable", L"DisplayTable", L"LayerTable", L"EntityTable",
    L"LinetypeTable", L"SymbolTable", L"TextStyleTable", L"ProjectInfoTable", L"RevisionTable", L"BlockTableRecord",
    L"ColorTableRecord", L"DisplayTableRecord", L"EntityTableRecord", L"LayerTableRecord", L"LinetypeTableRecord",
    L"SymbolTableRecord", L"TextStyleTableRecord", L"ProjectInfoTableRecord", L"RevisionTableRecord",
    L"CommandHandler", L"UndoHandler", L"Not Selected"};
// Catches a name added or dropped, but not two names swapped.
static_assert(std::size(kClassNames) == 55);

CStringW At(const std::vector<CStringW>& v, int i)
{
    // Testing the sign first keeps -1 from becoming a huge std::size_t index.
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : CStringW();
}

} // namespace

int CZorvObjectNameHandler::LoadName(CStringW)
{
    // Nothing is cleared first: a second call fills 55 to 109 and leaves 0 to 54 unchanged.
    for (const wchar_t* name : kClassNames) m_names.emplace_back(name);
    return static_cast<int>(std::size(kClassNames));
}

int CZorvObjectNameHandler::LoadType(CStringW)
{
    // Order matters: kind 0 reads None, kind 1 Composite.
    m_types.emplace_back(L"None");
    m_types.emplace_back(L"Composite");
    return 2;
}

CStringW CZorvObjectNameHandler::getName(int type) const { return At(m_names, type); }
CStringW CZorvObjectNameHandler::getPolyType(int kind) const { return At(m_types, kind); }
