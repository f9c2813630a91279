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
#include <random>
#include <string>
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

TEST_F(SaveEntitiesTest, GeneratedEditsKeepTheCountWrittenTrue)
{
    // The count a block writes before its entities is kept as entities join and leave it and are
    // erased and brought back: every few steps of generated edits through the public calls, a
    // save (through a file that cannot seek) succeeds (it refuses a count that did not hold) and
    // reads back with as many entities in every block as it has live ones. (A count gone wrong
    // stays wrong until a save finds it out.)
    class CNoSeekFile : public CMemFile {
    public:
        ULONGLONG Seek(LONGLONG, UINT) override
        {
            SetError();
            return 0;
        }
    };
    const auto liveOf = [](const CZorvDbBlockTableRecord& block) {
        std::size_t live = 0;
        for (const CZorvDbObjectId& id : block.entities()) live += !id.getPObject()->isErased();
        return live;
    };
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        CZorvDbDatabase db;
        auto* block = new CZorvDbBlockTableRecord(&db);
        block->setName(L"B");
        block->setOwnerId(db.blockTable()->objectId());
        ASSERT_TRUE(db.blockTable()->add(block));
        block->initDisplayRec();
        CZorvDbBlockTableRecord* model = db.blockTable()->currentSpace();
        // Entities in the drawing's blocks, erased or not, and those taken out (the test's).
        std::vector<CTestSegment*> in, out;
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const std::size_t what = pick(7);
            CZorvDbObjectId id;
            if (what <= 1 || in.empty()) {
                auto* e = new CTestSegment(&db);
                e->x1 = step;
                if (pick(4) == 0) e->setErased();
                if (what == 1) db.addEntityToBlock(block, e, id);
                else db.addEntity(e, id);
                in.push_back(e);
            } else if (what == 2) {
                in[pick(in.size())]->setErased();
            } else if (what == 3) {
                in[pick(in.size())]->resetObjectStatus(CZorvDbObject::kErased);
            } else if (what == 4) {
                // Erased out of the drawing: the caller's from then on.
                const std::size_t i = pick(in.size());
                if (in[i]->IsDbEntity()) in[i]->Erase();
                else db.removeEntity(in[i]);
                out.push_back(in[i]);
                in.erase(in.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (what == 5) {
                const std::size_t i = pick(in.size());
                db.removeEntity(in[i]);
                out.push_back(in[i]);
                in.erase(in.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (!out.empty()) {
                // One taken out comes back, erased or not as it left.
                const std::size_t i = pick(out.size());
                db.addEntity(out[i], id);
                in.push_back(out[i]);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
            }
            if (step % 8 != 7) continue;
            CNoSeekFile file;
            ASSERT_TRUE(db.Save(file)) << CStringA(db.LastFileError().c_str()).GetString();
            CZorvDbDatabase back;
            CMemFile in2(file.Data());
            ASSERT_TRUE(back.Read(in2));
            CZorvDbBlockTableRecord* backBlock = nullptr;
            ASSERT_TRUE(back.blockTable()->getRecord(L"B", backBlock));
            EXPECT_EQ(static_cast<std::size_t>(back.blockTable()->currentSpace()->getNumEntity()), liveOf(*model));
            EXPECT_EQ(static_cast<std::size_t>(backBlock->getNumEntity()), liveOf(*block));
        }
        for (CTestSegment* e : out) delete e;
    }
}
