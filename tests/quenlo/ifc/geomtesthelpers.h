#pragma once
// Helpers of the geometry tests: opening IFC fixtures, finding instances by their number, and
// measuring Open CASCADE shapes.
#include "ifcengine/ifcengine.h"
#include "support/testtempdir.h"

#include "quenlo/ifc/ifcfixturepath.h"
#include "quenlo/ifc/shapemeasures.h"

#include <TopoDS_Shape.hxx>

#include <array>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace geomtest {

inline constexpr double kPi = std::numbers::pi;

using shapetest::Area;
using shapetest::Box;
using shapetest::Count;
using shapetest::Volume;

inline std::string SchemaPath() { return std::string(ZORV_SOURCE_DIR) + "/data/IFC2X3_TC1.exp"; }
using ifcfixture::Fixture;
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
    const auto path = zorvtest::TempDir() / ("zorv_geom_" + name);
    std::ofstream out(path, std::ios::binary);
    out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
           "FILE_NAME('t.ifc','2026-01-01T00:00:00',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
        << data << "ENDSEC;\nEND-ISO-10303-21;\n";
    return path.string();
}

} // namespace geomtest
