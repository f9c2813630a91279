#include "shell/ifcschemapath.h"

#include "shell/modulefolder.h"

const char* IfcSchemaPath = nullptr;

namespace {

std::string& SchemaPathText()
{
    // Lives as long as the process, like the path it stands for.
    static std::string* text = new std::string;
    return *text;
}

}  // namespace

void InitIfcSchemaPath(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    path += "/IFC2X3_TC1.exp";
    // The path it already has is not written again: a model may be being read with it.
    if (IfcSchemaPath != nullptr && SchemaPathText() == path)
        return;
    SchemaPathText() = path;
    IfcSchemaPath = SchemaPathText().c_str();
}

void InitIfcSchemaPath()
{
    InitIfcSchemaPath(GetModuleFolder());
}
