#pragma once
// ZorvDbBoundaryIndex: which hatches of a drawing use each curve as a boundary. A curve that is
// erased or leaves the drawing, or whose drawing is undone, finds the few hatches it bounds here
// instead of walking every hatch of the drawing (a block of many hatched curves going at once
// would otherwise cost hatches x curves). A hatch keeps its entries while it is in the drawing:
// it adds them as it joins or takes a boundary, and takes them out as it lets go of one or leaves.
#include "zorvdb/zorvexport.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class CZorvDbEntity;

class ZORVDB_EXPORT ZorvDbBoundaryIndex {
public:
    // `hatch` uses `boundary` (a pair is held once, however often the hatch lists the curve).
    void add(const CZorvDbEntity* boundary, CZorvDbEntity* hatch);
    // `hatch` no longer uses `boundary`.
    void remove(const CZorvDbEntity* boundary, const CZorvDbEntity* hatch);
    // The hatches that use `boundary`, in the order they took it (a copy: the caller may change
    // the index while it walks them).
    std::vector<CZorvDbEntity*> hatchesOf(const CZorvDbEntity* boundary) const;
    // Whether any hatch uses `boundary`.
    bool isBoundary(const CZorvDbEntity* boundary) const { return m_users.count(boundary) != 0; }
    // The number of curves that bound a hatch.
    std::size_t size() const { return m_users.size(); }

private:
    std::unordered_map<const CZorvDbEntity*, std::vector<CZorvDbEntity*>> m_users;
};
