// The stored drawing with one dimension of each kind reads back, rebuilds its parts and saves
// byte for byte; cut short, it is refused.
#include "dimensionfixture.h"

#include "mfc/afxfile.h"

#include <algorithm>
#include <map>

using namespace entitytest;
using DimensionFileTest = DimensionTest;

TEST_F(DimensionFileTest, StoredDrawingOfEveryDimensionKindReadsBack)
{
    const std::vector<unsigned char> bytes = fileBytes(ZORV_FIXTURES "/qdxentities/dimensions.qdx");
    ASSERT_FALSE(bytes.empty());
    auto back = readBack(bytes);
    std::map<int, int> kinds;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities()) {
        auto* dim = dynamic_cast<CZorvDbDimension*>(id.getPObject());
        ASSERT_NE(dim, nullptr);
        ++kinds[dim->classType()];
        EXPECT_TRUE(dim->isRegenerateMarked());
        EXPECT_GT(dim->GenerateSubEntities(), 0) << static_cast<int>(dim->classType());
    }
    EXPECT_EQ(kinds, (std::map<int, int>{{18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}}));
    _gpDatabase = back.get();
    // Generating writes back the computed points; a drawing read afresh saves as it was stored
    // (after the file header, which names the computer, the user and the day of saving).
    auto fresh = readBack(bytes);
    _gpDatabase = fresh.get();
    const std::vector<unsigned char> again = saveBytes(*fresh);
    const std::size_t header = sizeof(ZorvDbFileHeader_tag);
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_TRUE(std::equal(again.begin() + header, again.end(), bytes.begin() + header));
    for (std::size_t cut = bytes.size() - 1200; cut < bytes.size(); cut += 97) {
        CZorvDbDatabase partial;
        CMemFile in(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(partial.Read(in)) << cut;
    }
    _gpDatabase = db.get();
}
