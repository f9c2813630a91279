// Stored drawings of the curve kinds (ellipse, elliptical arc, rounded spline, cubic spline,
// spiral), the cobweb and the symbol: the good drawing reads back and saves byte for byte,
// damaged copies are refused or read into a defined entity. The same files seed the drawing
// reader's fuzz target.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"

#include <map>

using namespace entitytest;
using CurveKindsFileTest = EntityTest;

TEST_F(CurveKindsFileTest, StoredDrawingOfTheCurveKindsReadsBack)
{
    const std::vector<unsigned char> bytes = fileBytes(ZORV_FIXTURES "/qdxentities/curvekinds.qdx");
    ASSERT_FALSE(bytes.empty());
    auto back = readBack(bytes);
    std::map<int, int> kinds;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        ++kinds[static_cast<CZorvDbEntity*>(id.getPObject())->classType()];
    EXPECT_EQ(kinds, (std::map<int, int>{{4, 1}, {5, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {28, 1}}));
    _gpDatabase = back.get();
    EXPECT_TRUE(saveBytes(*back) == bytes);
    for (std::size_t cut = bytes.size() - 1200; cut < bytes.size(); cut += 41) {
        CZorvDbDatabase partial;
        CMemFile in(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(partial.Read(in)) << cut;
    }
}

TEST_F(CurveKindsFileTest, DamagedRecordsAreRefusedOrGiveADefinedEntity)
{
    for (const char* name : {"ellipse-nan-radius", "cspline-huge-count", "cobweb-zero-wings", "cobweb-huge-wings"}) {
        const std::vector<unsigned char> bytes =
            fileBytes(std::string(ZORV_FIXTURES "/qdxentities/curvekinds-") + name + ".qdx");
        ASSERT_FALSE(bytes.empty()) << name;
        CZorvDbDatabase refused;
        CMemFile in(bytes);
        EXPECT_FALSE(refused.Read(in)) << name;
        EXPECT_FALSE(refused.LastFileError().empty()) << name;
        _gpDatabase = db.get();
    }
    // A spiral without divisions reads as stored and rebuilds into nothing, without end.
    const std::vector<unsigned char> bytes = fileBytes(ZORV_FIXTURES "/qdxentities/curvekinds-spiral-zero-divisions.qdx");
    auto back = readBack(bytes);
    CZorvDbSpiral* spiral = nullptr;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        if (auto* s = dynamic_cast<CZorvDbSpiral*>(static_cast<CZorvDbEntity*>(id.getPObject()))) spiral = s;
    ASSERT_NE(spiral, nullptr);
    EXPECT_EQ(spiral->DivNum(), 0.0);
    EXPECT_GT(spiral->approximation().numVerts(), 0u);
    EXPECT_FALSE(spiral->updatePoly());
    EXPECT_EQ(spiral->approximation().numVerts(), 0u);
}

TEST_F(CurveKindsFileTest, TheCurveRecordSeedsReadWithTheLibrarysEntities)
{
    const std::vector<unsigned char> good = fileBytes(ZORV_FIXTURES "/qdx/curves/curves-good.qdx");
    ASSERT_FALSE(good.empty());
    auto back = readBack(good);
    std::map<int, int> kinds;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        ++kinds[static_cast<CZorvDbEntity*>(id.getPObject())->classType()];
    EXPECT_EQ(kinds, (std::map<int, int>{{4, 1}, {8, 1}, {9, 1}, {10, 1}, {26, 1}}));
    // Written by the seed maker's own database, the drawing's header differs from ours; the
    // drawing as this library writes it reads back and saves byte for byte.
    _gpDatabase = back.get();
    const std::vector<unsigned char> once = saveBytes(*back);
    auto twice = readBack(once);
    _gpDatabase = twice.get();
    EXPECT_TRUE(saveBytes(*twice) == once);
    _gpDatabase = db.get();
    for (const char* name : {"box-truncated", "cspline-inflated-1", "cspline-truncated", "ellipse-truncated",
                             "spiral-inflated-56", "spiral-truncated", "spline-inflated-72", "spline-inflated-8",
                             "spline-truncated"}) {
        const std::vector<unsigned char> bytes =
            fileBytes(std::string(ZORV_FIXTURES "/qdx/curves/curves-") + name + ".qdx");
        CZorvDbDatabase refused;
        CMemFile in(bytes);
        EXPECT_FALSE(refused.Read(in)) << name;
        _gpDatabase = db.get();
    }
}
