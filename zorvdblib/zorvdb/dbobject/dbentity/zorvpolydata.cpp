/*
 * Copies and empties points and bulges, both lists together.
 */
#include "zorvdb/dbobject/dbentity/zorvpolydata.h"

CZorvPolyData::~CZorvPolyData() = default;

CZorvPolyData& CZorvPolyData::operator=(const CZorvPolyData& other)
{
    // Without this test, self-assignment would clear the data before copying it.
    if (this == &other) return *this;
    Clear();
    m_bulges = other.m_bulges;
    m_points = other.m_points;
    return *this;
}

void CZorvPolyData::Clear()
{
    m_bulges.clear();
    m_points.clear();
}
