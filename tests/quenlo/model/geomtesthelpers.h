#pragma once
// Helpers of the geometry tests: opening IFC fixtures, finding instances by their number, and
// measuring Open CASCADE shapes.
#include "ifcengine/ifcengine.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace geomtest {

inline std::string SchemaPath() { return std::string(ZORV_SOURCE_DIR) + "/data/IFC2X3_TC1.exp"; }
inline std::string Fixture(const std::string& name) { return std::string(ZORV_FIXTURES) + "/ifc/" + name; }
inline std::string SharedIfcFolder() { return std::string(ZORV_SHARED_DATA) + "/ifc"; }

// An open model that closes with the object.
class Model {
public:
    explicit Model(const std::string& path) : m_model(sdaiOpenModelBN(0, path.c_str(), SchemaPath().c_str())) {}
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    ~Model() { sdaiCloseModel(m_model); }
    SdaiModel get() const { return m_model; }

    // The instance numbered `id` among the instances of `entity` (subtypes included); 0 when none.
    SdaiInstance ById(const char* entity, SdaiInteger id) const
    {
        const SdaiAggr all = sdaiGetEntityExtentBN(m_model, entity);
        const SdaiInteger n = sdaiGetMemberCount(all);
        for (SdaiInteger k = 0; k < n; ++k) {
            SdaiInstance i = 0;
            engiGetAggrElement(all, k, sdaiINSTANCE, &i);
            if (engiGetInstanceLocalId(i) == id)
                return i;
        }
        return 0;
    }

private:
    SdaiModel m_model;
};

// A model of DATA records written to a temporary file.
inline std::string WriteTempIfc(const std::string& name, const std::string& data)
{
    const auto path = std::filesystem::temp_directory_path() / ("zorv_geom_" + name);
    std::ofstream out(path, std::ios::binary);
    out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
           "FILE_NAME('t.ifc','2026-01-01T00:00:00',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
        << data << "ENDSEC;\nEND-ISO-10303-21;\n";
    return path.string();
}

inline double Volume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

inline double Area(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

// xmin, ymin, zmin, xmax, ymax, zmax of the shape's exact bounding box.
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

} // namespace geomtest
