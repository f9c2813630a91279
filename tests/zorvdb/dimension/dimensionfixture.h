#pragma once
// Fixture for the dimensions: the entity fixture with helpers that read a dimension's
// sub-entities (lines, arrows, texts) and its record.
#include "../entityfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <cmath>
#include <string>

namespace dimtest {
using entitytest::ExpectPoint;

// The sub-entity at `i` as a line (failing the test when it is not one).
inline const CZorvDbLine* LineAt(const CZorvDbDimension& d, std::size_t i)
{
    if (i >= d.subEntities().size()) return nullptr;
    return dynamic_cast<const CZorvDbLine*>(d.subEntities()[i]);
}

inline void ExpectLine(const CZorvDbDimension& d, std::size_t i, double x1, double y1, double x2, double y2)
{
    const CZorvDbLine* l = LineAt(d, i);
    ASSERT_NE(l, nullptr) << "sub-entity " << i << " is a line";
    ExpectPoint(l->StartPoint(), x1, y1, "start of line " + std::to_string(i));
    ExpectPoint(l->EndPoint(), x2, y2, "end of line " + std::to_string(i));
}

// The built-in arrow at `i`: its tip and the direction its body runs in.
inline void ExpectArrow(const CZorvDbDimension& d, std::size_t i, double x, double y, double angle)
{
    ASSERT_LT(i, d.subEntities().size());
    const auto* pl = dynamic_cast<const CZorvDbPolyline*>(d.subEntities()[i]);
    ASSERT_NE(pl, nullptr) << "sub-entity " << i << " is an arrow";
    ASSERT_EQ(pl->NumVerts(), 16u);
    CZorvGePoint2d tip, tip4;
    pl->GetPointAt(0, tip);
    pl->GetPointAt(12, tip4);
    ExpectPoint(tip, x, y, "arrow tip " + std::to_string(i));
    const double body = (tip4 - tip).angle();
    const double diff = std::remainder(body - angle, 2 * M_PI);
    EXPECT_NEAR(diff, 0.0, 1e-9) << "arrow direction " << i;
}

// The text sub-entities in list order.
inline std::vector<CZorvDbEntity*> Texts(const CZorvDbDimension& d)
{
    std::vector<CZorvDbEntity*> out;
    for (CZorvDbEntity* e : d.subEntities())
        if (ZorvDbDimensionText::Is(e)) out.push_back(e);
    return out;
}

inline std::wstring TextOf(const CZorvDbEntity* e) { return ZorvDbDimensionText::String(e); }
} // namespace dimtest

class DimensionTest : public EntityTest {
protected:
    // Texts measure with the stroke fonts of the program's run-time files (the default text
    // style names them), so that no test depends on a TrueType face.
    void SetUp() override
    {
        EntityTest::SetUp();
        ZorvDbSetVectorFontPath(CStringW(ZORV_FIXTURES "/../../data/font").GetString());
    }
    void TearDown() override
    {
        ZorvDbSetVectorFontPath(L"");
        EntityTest::TearDown();
    }
    ZorvDbDimensionStyle_tag& style() { return db->dimensionStyle(); }
};
