#pragma once
// Helpers of the spatial structure readers: which relations of the model hang below the
// objects an aggregation relates.
#include "ifcengine/ifcengine.h"

#include <vector>

// For each object related by `aggregation` ("RelatedObjects", in order), every relation of
// the entity `relationEntity` (in file order) whose `relatingAttribute` is that object.
std::vector<SdaiInstance> RelationsBelowRelatedObjects(SdaiModel model, SdaiInstance aggregation,
                                                       const char* relationEntity, const char* relatingAttribute);
// The same, grouped per related object (objects without such relations are left out).
std::vector<std::vector<SdaiInstance>> RelationsPerRelatedObject(SdaiModel model, SdaiInstance aggregation,
                                                                 const char* relationEntity,
                                                                 const char* relatingAttribute);
