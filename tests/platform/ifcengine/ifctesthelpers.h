#pragma once
// Helpers of the IFC reader tests: the schema path, temporary STEP files and typed reads.
#include "ifcengine/ifcengine.h"
#include "support/testtempdir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace ifctest {

inline std::string SchemaPath() { return std::string(ZORV_SOURCE_DIR) + "/data/IFC2X3_TC1.exp"; }
inline std::string SharedIfc(const std::string& name) { return std::string(ZORV_SHARED_DATA) + "/ifc/" + name; }
inline std::string Fixture(const std::string& name) { return std::string(ZORV_FIXTURES) + "/ifc/" + name; }

// Writes `content` to a file in the temporary folder and returns its path.
inline std::string WriteTemp(const std::string& name, const std::string& content)
{
    const auto path = zorvtest::TempDir() / ("zorv_ifc_" + name);
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path.string();
}

// A whole exchange file around the given DATA records.
inline std::string StepFile(const std::string& data)
{
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
           "FILE_NAME('t.ifc','2024-01-01T00:00:00',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n" +
           data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// Opens a model from DATA records written to a temporary file; the model closes with the object.
class TempModel {
public:
    TempModel(const std::string& name, const std::string& data)
    {
        m_model = sdaiOpenModelBN(0, WriteTemp(name, StepFile(data)).c_str(), SchemaPath().c_str());
    }
    explicit TempModel(SdaiModel model) : m_model(model) {}
    TempModel(const TempModel&) = delete;
    TempModel& operator=(const TempModel&) = delete;
    ~TempModel() { sdaiCloseModel(m_model); }
    SdaiModel get() const { return m_model; }
    // The first instance of an entity, 0 when there is none.
    SdaiInstance First(const char* entity) const
    {
        SdaiInstance i = 0;
        engiGetAggrElement(sdaiGetEntityExtentBN(m_model, entity), 0, sdaiINSTANCE, &i);
        return i;
    }
    // The instance numbered `id` in the file (searched through the extent of `entity`).
    SdaiInstance ById(const char* entity, SdaiInteger id) const
    {
        const SdaiAggr all = sdaiGetEntityExtentBN(m_model, entity);
        for (SdaiInteger k = 0; k < sdaiGetMemberCount(all); ++k) {
            SdaiInstance i = 0;
            engiGetAggrElement(all, k, sdaiINSTANCE, &i);
            if (engiGetInstanceLocalId(i) == id)
                return i;
        }
        return 0;
    }

private:
    SdaiModel m_model = 0;
};

inline std::string Text(SdaiInstance i, const char* attr)
{
    const char* s = reinterpret_cast<const char*>(1);
    sdaiGetAttrBN(i, attr, sdaiSTRING, &s);
    return s ? std::string(s) : std::string("<null>");
}
inline double Real(SdaiInstance i, const char* attr)
{
    double d = -12345.0;
    sdaiGetAttrBN(i, attr, sdaiREAL, &d);
    return d;
}
inline SdaiInstance Inst(SdaiInstance i, const char* attr)
{
    SdaiInstance r = -1;
    sdaiGetAttrBN(i, attr, sdaiINSTANCE, &r);
    return r;
}
inline SdaiAggr Aggr(SdaiInstance i, const char* attr)
{
    SdaiAggr r = -1;
    sdaiGetAttrBN(i, attr, sdaiAGGR, &r);
    return r;
}
inline SdaiInstance Member(SdaiAggr a, SdaiInteger k)
{
    SdaiInstance r = -1;
    engiGetAggrElement(a, k, sdaiINSTANCE, &r);
    return r;
}
inline double RealMember(SdaiAggr a, SdaiInteger k)
{
    double d = -12345.0;
    engiGetAggrElement(a, k, sdaiREAL, &d);
    return d;
}
inline std::string TextMember(SdaiAggr a, SdaiInteger k)
{
    const char* s = reinterpret_cast<const char*>(1);
    engiGetAggrElement(a, k, sdaiSTRING, &s);
    return s ? std::string(s) : std::string("<null>");
}
inline std::string ClassOf(SdaiInstance i) { return engiGetInstanceClassInfoUC(i); }

} // namespace ifctest
