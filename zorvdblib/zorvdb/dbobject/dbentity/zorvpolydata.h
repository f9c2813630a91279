#pragma once
// CZorvPolyData: one pen-down stroke of an exploded stroke-font text: its vertices in drawing
// units and, per vertex, the bulge of the arc to the next vertex (0 for a straight segment).
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <vector>

class ZORVDB_EXPORT CZorvPolyData {
public:
    CZorvPolyData() = default;
    CZorvPolyData(const CZorvPolyData& other) = default;
    CZorvPolyData& operator=(const CZorvPolyData& other);
    virtual ~CZorvPolyData();

    void Clear();
    // Appends a vertex and the bulge that leaves it.
    void Add(const CZorvGePoint2d& p, double bulge)
    {
        m_points.push_back(p);
        m_bulges.push_back(bulge);
    }

    std::vector<double> m_bulges;
    std::vector<CZorvGePoint2d> m_points;
};
