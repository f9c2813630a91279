#pragma once
// The path of the IFC schema file the IFC reader is given: the executable's folder followed by
// "IFC2X3_TC1.exp". Set once at start-up; null before.
#include <string>

extern const char* IfcSchemaPath;

// Sets IfcSchemaPath from the executable's folder.
void InitIfcSchemaPath();
// Sets IfcSchemaPath from the given folder (UTF-8; a trailing separator is allowed). The path it
// already has is left as it is (a model may be being read with it on another thread).
void InitIfcSchemaPath(const std::string& folder);
