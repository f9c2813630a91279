// Saving a space of many entities: erased ones are left out wherever they sit in the space's
// set, and every entity kept is written whole, with its own colour, in creation order.
#include "testentity.h"

#include "mfc/afxfile.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdbidset.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

using SaveEntitiesTest = ZorvDbTest;

namespace {

struct Kept {
    std::uint64_t handle;
    double x1;
    int color;
};

} // namespace

TEST_F(SaveEntitiesTest, ErasedEntitiesAreLeftOutAndTheOthersKeepTheirOrderAndColour)
{
    constexpr std::size_t B = CZorvDbIdSet::kBlockSize;
    const std::size_t n = 2 * B + 9;
    struct Case {
        const char* name;
        std::function<bool(std::size_t)> erased;
    };
    const std::vector<Case> cases = {
        {"nothing erased", [](std::size_t) { return false; }},
        {"first and last erased", [n](std::size_t i) { return i == 0 || i == n - 1; }},
        {"block edges erased", [](std::size_t i) { return i % B == 0 || i % B == B - 1; }},
        {"every fifth erased", [](std::size_t i) { return i % 5 == 2; }},
        {"all erased", [](std::size_t) { return true; }},
    };
    const int colors[] = {1, 30, 256, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvDbDatabase db;
        std::vector<Kept> kept;
        for (std::size_t i = 0; i < n; ++i) {
            auto* e = new CTestSegment(&db);
            e->x1 = static_cast<double>(i);
            CZorvDbObjectId id;
            db.addEntity(e, id);
            e->setColor(colors[i % 4]);
            if (c.erased(i)) e->setErased();
            else kept.push_back({e->getCreatedTime(), e->x1, colors[i % 4]});
        }
        CMemFile mem;
        ASSERT_TRUE(db.Save(mem));

        CZorvDbDatabase again;
        CMemFile in(mem.Data());
        ASSERT_TRUE(again.Read(in));
        CZorvDbBlockTableRecord* model = again.blockTable()->currentSpace();
        ASSERT_EQ(static_cast<std::size_t>(model->getNumEntity()), kept.size());
        std::size_t i = 0;
        for (const CZorvDbObjectId& id : model->entities()) {
            auto* e = static_cast<CTestSegment*>(id.getPObject());
            ASSERT_LT(i, kept.size());
            EXPECT_EQ(e->getCreatedTime(), kept[i].handle);
            EXPECT_EQ(e->x1, kept[i].x1);
            ASSERT_NE(e->Color(), nullptr);
            EXPECT_EQ(e->Color()->colorIndex(), kept[i].color);
            EXPECT_FALSE(e->isErased());
            ++i;
        }
        // What was read saves to the same bytes again.
        CMemFile second;
        ASSERT_TRUE(again.Save(second));
        EXPECT_TRUE(second.Data() == mem.Data());
    }
}
