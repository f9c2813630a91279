// Large drawings the library writes read back whole, whatever file they were saved through: many
// inserts of one small block, one block holding a very long polyline, nested definitions shown
// nowhere, many lines among which some are erased (kept for undo); the hostile nested drawings
// stay refused, each with the reason that fits it. With ZORV_LARGE_DRAWINGS=1 in the environment
// the largest (100,000 inserts, 88 MB of polyline) run too: under the sanitizers they take
// minutes.
#include "drawingsaves.h"
#include "entityfixture.h"
#include "nestedblockdrawing.h"
#include "support/testtempdir.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"

#include <cstdlib>
#include <functional>
#include <map>

using namespace entitytest;
using namespace drawingsaves;
using HonestDrawingsTest = EntityTest;

namespace {

// `count` lines in model space, every `erasedEvery`-th of them erased as the erase command
// leaves them (kept for undo).
std::unique_ptr<CZorvDbDatabase> LinesDrawing(int count, int erasedEvery)
{
    auto d = std::make_unique<CZorvDbDatabase>();
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = d.get();
    for (int i = 0; i < count; ++i) {
        auto* line = new CZorvDbLine(CZorvGePoint2d(i, 0), CZorvGePoint2d(i, 1 + i % 7));
        CZorvDbObjectId id;
        d->addEntity(line, id);
        if (i % erasedEvery == 0) line->setErased();
    }
    _gpDatabase = previous;
    return d;
}

// The entities of each block record that are not erased, by block name.
std::map<std::wstring, int> LiveByBlock(CZorvDbDatabase& d)
{
    std::map<std::wstring, int> live;
    for (const auto& [name, id] : d.blockTable()->nameMap()) {
        const auto* block = static_cast<const CZorvDbBlockTableRecord*>(id.getPObject());
        int n = 0;
        for (const CZorvDbObjectId& e : block->entities()) n += !e.getPObject()->isErased();
        live[name] = n;
    }
    return live;
}

bool LargeDrawingsWanted()
{
    const char* wanted = std::getenv("ZORV_LARGE_DRAWINGS");
    return wanted && *wanted == '1';
}

} // namespace

TEST_F(HonestDrawingsTest, LargeDrawingsReadBackWholeThroughEveryFileAndHostileOnesAreRefused)
{
    using nestedblocks::Content;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CZorvDbDatabase>()> make;
        // The refusal's reason, for a hostile drawing.
        const wchar_t* refusal;
        bool large;
    } cases[] = {
        {"25,000 inserts of a labelled box", [] { return nestedblocks::FlatDrawing(25000); }, nullptr, false},
        {"100,000 inserts of a labelled box", [] { return nestedblocks::FlatDrawing(100000); }, nullptr, true},
        {"a block of a polyline of 200,001 vertices", [] { return nestedblocks::BigBlockDrawing(200001); }, nullptr,
         false},
        {"a block of a polyline of 2,000,001 vertices", [] { return nestedblocks::BigBlockDrawing(2000001); }, nullptr,
         true},
        // The 917 KB drawing below with only its last block shown: the four above it are defined
        // and shown nowhere.
        {"five nested levels, the last shown",
         [] { return nestedblocks::Drawing(5, 10, false, L"L", {Content::kPolyline, 20000}, 5); }, nullptr, false},
        // 8.6 MB of lines: more than the 4 MiB the file is written in at a time.
        {"120,000 lines, 12,000 of them erased", [] { return LinesDrawing(120000, 10); }, nullptr, false},
        {"seven levels of eight inserts (42 KB)", [] { return nestedblocks::Drawing(7, 8, false); },
         L"the drawing is too large to show: blocks inserted inside blocks would make 561728 copies of entities, more "
         L"than 250000 (the most through L1 > L2 > L3 > L4 > L5 > L6 > L7)",
         false},
        {"five levels of ten ending in a polyline of 20,000 vertices (917 KB)",
         [] { return nestedblocks::Drawing(5, 10, false, L"L", {Content::kPolyline, 20000}); },
         L"the drawing is too large to show: blocks inserted inside blocks would make 100021100 copies of entities, "
         L"more than 500 times the 10042 the drawing itself holds (the most through L1 > L2 > L3 > L4 > L5)",
         false},
    };
    const std::string folder = zorvtest::TempDir().string();
    for (const Case& c : cases) {
        if (c.large && !LargeDrawingsWanted()) continue;
        SCOPED_TRACE(c.name);
        auto source = c.make();
        _gpDatabase = source.get();
        const std::vector<unsigned char> saved = drawingsaves::SaveToMemory(*source);
        if (c.refusal) {
            CZorvDbDatabase target;
            _gpDatabase = &target;
            CMemFile in(saved);
            EXPECT_FALSE(target.Read(in));
            EXPECT_EQ(target.LastFileError(), c.refusal) << CStringA(target.LastFileError().c_str()).GetString();
            _gpDatabase = db.get();
            continue;
        }
        // Every route writes the same drawing.
        EXPECT_TRUE(SaveWithoutSeeking(*source) == saved);
        EXPECT_TRUE(SameSave(SaveThroughPipe(*source), saved));
        const std::string path = folder + "/honest.qdx";
        ASSERT_TRUE(source->SaveAs(CStringW(path.c_str()))) << CStringA(source->LastFileError().c_str()).GetString();
        const std::vector<unsigned char> onDisk = FileBytes(path);
        EXPECT_TRUE(SameSave(onDisk, saved));
        // Read back, it holds what was saved: as many entities in every block, each as it was
        // (saved again, the same bytes), nothing named damaged, every shown insert built.
        CZorvDbDatabase back;
        _gpDatabase = &back;
        ASSERT_TRUE(back.ReadFrom(CStringW(path.c_str()))) << CStringA(back.LastFileError().c_str()).GetString();
        EXPECT_TRUE(back.ReadDamage().empty());
        EXPECT_EQ(LiveByBlock(back), LiveByBlock(*source));
        EXPECT_TRUE(SameSave(drawingsaves::SaveToMemory(back), onDisk));
        for (const CZorvDbObjectId& id : back.blockTable()->currentSpace()->entities())
            if (auto* insert = dynamic_cast<CZorvDbBlockInsert*>(static_cast<CZorvDbEntity*>(id.getPObject()))) {
                EXPECT_FALSE(insert->isDirty());
                EXPECT_FALSE(insert->GetInsertEntity()->empty());
            }
        _gpDatabase = db.get();
    }
}
