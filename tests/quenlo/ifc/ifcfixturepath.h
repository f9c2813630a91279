#pragma once
// Where the IFC tests' own fixture files are.
#include <string>

namespace ifcfixture {

inline std::string Fixture(const std::string& name) { return std::string(ZORV_FIXTURES) + "/ifc/" + name; }

} // namespace ifcfixture
