/*
 * Keeps a map from a curve to the list of hatches it bounds, filled by add, thinned by remove and
 * answered by hatchesOf with a copy.
 */
#include "zorvdb/zorvdbboundaryindex.h"

#include <algorithm>

void ZorvDbBoundaryIndex::add(const CZorvDbEntity* boundary, CZorvDbEntity* hatch)
{
    if (!boundary || !hatch) return;
    std::vector<CZorvDbEntity*>& hatches = m_users[boundary];
    if (std::find(hatches.begin(), hatches.end(), hatch) == hatches.end()) hatches.push_back(hatch);
}

void ZorvDbBoundaryIndex::remove(const CZorvDbEntity* boundary, const CZorvDbEntity* hatch)
{
    auto it = m_users.find(boundary);
    if (it == m_users.end()) return;
    std::vector<CZorvDbEntity*>& hatches = it->second;
    hatches.erase(std::remove(hatches.begin(), hatches.end(), hatch), hatches.end());
    // An emptied list goes together with its key, because isBoundary and size count keys without
    // looking into the lists.
    if (hatches.empty()) m_users.erase(it);
}

std::vector<CZorvDbEntity*> ZorvDbBoundaryIndex::hatchesOf(const CZorvDbEntity* boundary) const
{
    auto it = m_users.find(boundary);
    return it == m_users.end() ? std::vector<CZorvDbEntity*>() : it->second;
}
