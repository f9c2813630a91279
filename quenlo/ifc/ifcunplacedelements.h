#pragma once
// The elements of a model that no spatial structure places. A file cut short keeps most of its
// elements but loses the relations that place them (authoring tools write those last); its
// elements are still shown, in one group named for what they lack.
#include "ifcengine/ifcengine.h"

#include <memory>

class CIfcBodyBuilder;
class CIfcLoadReport;
class CIfcRelContainedInSpatialStructure;

// The tree text of the group.
inline constexpr const char* kUnplacedGroupName = "Not in a spatial structure";

// Every element that nothing claimed before, in file order, read with `builder` into a group
// of its own (the group's name is kUnplacedGroupName); null when there is none. An element
// counts when it has a placement and a representation (or parts); openings and the other
// feature elements do not, nor do the parts of an element (their whole takes them). An
// element whose placement or representation refers to an instance the file does not hold
// cannot be shown: it is counted in `report` as a product left out.
std::shared_ptr<CIfcRelContainedInSpatialStructure> ReadUnplacedElements(SdaiModel model, CIfcBodyBuilder& builder,
                                                                         CIfcLoadReport& report);
