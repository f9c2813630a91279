#pragma once
// ZorvDbTransformScope: one transform of several entities at once (a typed rotation or scale of a
// selection, the undo or redo of one step), during which each entity moves once by each of the
// transforms. A hatch moves its boundaries with it, so a selection holding a hatch and one of its
// boundaries, or two hatches sharing a boundary, would move that boundary twice: while a scope is
// open, a move of a boundary by its hatch and a move of the same entity by the same transform
// (of its own or by another hatch) count once. One entity moved several times by transforms of
// its own (a group of moves) moves each time. Scopes nest: an inner one joins the outer.
#include "zorvdb/zorvexport.h"

#include <cstdint>
#include <map>
#include <utility>

class CZorvDbEntity;

class ZORVDB_EXPORT ZorvDbTransformScope {
public:
    ZorvDbTransformScope();
    ~ZorvDbTransformScope();
    ZorvDbTransformScope(const ZorvDbTransformScope&) = delete;
    ZorvDbTransformScope& operator=(const ZorvDbTransformScope&) = delete;

    // The transform the next moves make, by its kind and numbers (the same numbers, the same
    // transform).
    static void SetTransform(int kind, double a, double b, double c, double d, bool redo = false);
    // A move of `e` by the current transform for its own sake: false when a hatch moved it by that
    // transform already as its boundary (it is not moved again); true outside any scope.
    static bool ClaimOwn(const CZorvDbEntity* e);
    // A move of `e` by the current transform as a hatch's boundary: false when it moved by that
    // transform already; true outside any scope.
    static bool ClaimBoundary(const CZorvDbEntity* e);

private:
    struct Moves {
        bool own = false;
        bool asBoundary = false;
    };
    std::map<std::pair<const CZorvDbEntity*, std::uint64_t>, Moves> m_moves;
    std::uint64_t m_transform = 0;
    bool m_outer = false;
};
