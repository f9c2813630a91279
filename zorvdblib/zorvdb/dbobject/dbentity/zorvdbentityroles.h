#pragma once
// Roles that some entity classes play for the block records, so that a block record can serve
// them without knowing their classes: a hatch is told when a curve that may bound it changed,
// and a text table is found by its name.
#include "mfc/cstring.h"
#include "zorvdb/zorvexport.h"

class CZorvDbCurve;

// Played by the hatch.
class ZORVDB_EXPORT IZorvDbBoundaryOwner {
public:
    virtual ~IZorvDbBoundaryOwner() = default;
    // False when `curve` is not one of its boundaries; otherwise it marks itself for
    // regeneration and answers whether regenerating its pattern succeeded.
    virtual bool OnBoundaryChanged(CZorvDbCurve* curve) = 0;
};

// Played by the text table (class type 31).
class ZORVDB_EXPORT IZorvDbTextTable {
public:
    virtual ~IZorvDbTextTable() = default;
    // The table's name.
    virtual CStringW GetName() const = 0;
};
