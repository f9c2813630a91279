// Typed table iterators, and the symbol outline's point as a point of the kernel.
#include "testentity.h"

#include "mfc/afxfile.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"

#include <memory>
#include <type_traits>

namespace {

// Walks a table with its typed iterator and lists the names of the typed records.
template <typename Table, typename Record>
std::vector<std::wstring> WalkTypedNames(const Table& table)
{
    CZorvDbTableIteratorT<Record>* it = nullptr;
    EXPECT_TRUE(table.newIterator(it, true));
    std::unique_ptr<CZorvDbTableIteratorT<Record>> owned(it);
    std::vector<std::wstring> names;
    for (; it && !it->done(); it->step()) {
        Record* rec = nullptr;
        EXPECT_TRUE(it->getRecord(rec));
        names.push_back(rec ? rec->getName() : L"?");
    }
    return names;
}

using WalkNames = std::vector<std::wstring>;

} // namespace

class ZorvDbIteratorTest : public ZorvDbTest {};

TEST_F(ZorvDbIteratorTest, EveryTableHandsOutAnIteratorTypedWithItsRecords)
{
    CZorvDbDatabase db;
    auto* rect = new CZorvDbRect(&db);
    CZorvDbObjectId id;
    db.addEntity(rect, id);

    EXPECT_EQ((WalkTypedNames<CZorvDbLayerTable, CZorvDbLayerTableRecord>(*db.layerTable())),
              (WalkNames{L"0", L"Dimension", L"PipeLine", L"WeldNum"}));
    EXPECT_EQ((WalkTypedNames<CZorvDbColorTable, CZorvDbColorTableRecord>(*db.colorTable())),
              (WalkNames{L"0", L"1", L"2", L"256", L"3", L"4", L"5", L"6", L"7"}));
    EXPECT_EQ((WalkTypedNames<CZorvDbLTypeTable, CZorvDbLTypeTableRecord>(*db.linetypeTable())),
              (WalkNames{L"ByBlock", L"ByLayer", L"CONTINUOUS", L"Hidden"}));
    EXPECT_EQ((WalkTypedNames<CZorvDbBlockTable, CZorvDbBlockTableRecord>(*db.blockTable())),
              (WalkNames{L"MODEL_SPACE", L"PAPER_SPACE"}));
    EXPECT_EQ((WalkTypedNames<CZorvDbDisplayTable, CZorvDbDisplayTableRecord>(*db.displayTable())),
              (WalkNames{L"MODEL_SPACE", L"PAPER_SPACE"}));
    EXPECT_EQ((WalkTypedNames<CZorvDbTextStyleTable, CZorvDbTextStyleTableRecord>(*db.textStyleTable())),
              (WalkNames{L"STANDARD"}));
    EXPECT_EQ((WalkTypedNames<CZorvDbEntityTable, CZorvDbEntityTableRecord>(*db.entityTable())), (WalkNames{L"RECT"}));
    EXPECT_TRUE((WalkTypedNames<CZorvDbSymbolTable, CZorvDbSymbolTableRecord>(*db.symbolTable())).empty());
    EXPECT_TRUE((WalkTypedNames<CZorvDbRevisionTable, CZorvDbRevisionTableRecord>(*db.revisionTable())).empty());
    EXPECT_TRUE((WalkTypedNames<CZorvDbProjectInfoTable, CZorvDbProjectInfoTableRecord>(*db.projectInfoTable())).empty());

    // The entity table's iterator finds a kind record and walks its entities.
    CZorvDbEntityTableIterator* it = nullptr;
    ASSERT_TRUE(db.entityTable()->newIterator(it, false));
    std::unique_ptr<CZorvDbEntityTableIterator> owned(it);
    CZorvDbEntityTableRecord* rects = nullptr;
    ASSERT_TRUE(db.entityTable()->getRecord(L"RECT", rects));
    EXPECT_TRUE(it->seek(rects));
    CZorvDbEntityTableRecord* found = nullptr;
    ASSERT_TRUE(it->getRecord(found));
    EXPECT_EQ(found, rects);
    EXPECT_EQ(found->entities().count(rect->objectId()), 1u);
    // The untyped iterator is still there.
    CZorvDbTableIterator* plain = nullptr;
    ASSERT_TRUE(db.layerTable()->newIterator(plain));
    std::unique_ptr<CZorvDbTableIterator> ownedPlain(plain);
    EXPECT_FALSE(plain->done());
}

TEST_F(ZorvDbIteratorTest, ASymbolPointIsAKernelPointWithAPenMode)
{
    static_assert(std::is_base_of_v<CZorvGePoint2d, CZorvDbSymPoint>);
    CZorvDbSymPoint p(CZorvGePoint2d(1.5, -2), 0);
    p.extra = 7;
    const CZorvGePoint2d& asPoint = p;
    EXPECT_DOUBLE_EQ(asPoint.x, 1.5);
    EXPECT_FALSE(p.GetPenMode());
    // A new point is the origin with the pen down.
    EXPECT_TRUE(CZorvDbSymPoint().GetPenMode());
    EXPECT_EQ(CZorvDbSymPoint().GetPoint(), CZorvGePoint2d(0, 0));

    // Saved through the point's own slot: the point record and the pen mode, 21 bytes.
    CMemFile file;
    asPoint.save(&file);
    EXPECT_EQ(file.GetLength(), 21u);
    file.SeekToBegin();
    CZorvDbSymPoint back;
    static_cast<CZorvGePoint2d&>(back).read(&file);
    EXPECT_DOUBLE_EQ(back.x, 1.5);
    EXPECT_DOUBLE_EQ(back.y, -2);
    EXPECT_EQ(back.extra, 7u);
    EXPECT_FALSE(back.GetPenMode());
    CMemFile defaults;
    CZorvDbSymPoint().save(&defaults);
    EXPECT_EQ(defaults.GetLength(), 21u);
    EXPECT_EQ(defaults.Data().back(), 1) << "the pen mode byte";

    // The setters: Set takes both, SetPoint only x and y (the word stays), SetPenMode the mode.
    CZorvDbSymPoint q;
    q.extra = 9;
    q.Set(CZorvGePoint2d(3, 4), 0);
    EXPECT_EQ(q.GetPoint(), CZorvGePoint2d(3, 4));
    EXPECT_FALSE(q.GetPenMode());
    q.SetPoint(CZorvGePoint2d(5, 6));
    q.SetPenMode(1);
    EXPECT_EQ(q.GetPoint(), CZorvGePoint2d(5, 6));
    EXPECT_EQ(q.extra, 9u);
    EXPECT_TRUE(q.GetPenMode());
    q = p;
    EXPECT_EQ(q.GetPoint(), CZorvGePoint2d(1.5, -2));
    EXPECT_FALSE(q.GetPenMode());
    // The bounding rectangle has no size and lies at the point.
    const CZorvDbRect r = q.GetOutRect();
    EXPECT_EQ(r.left, 1.5);
    EXPECT_EQ(r.right, 1.5);
    EXPECT_EQ(r.top, -2.0);
    EXPECT_EQ(r.bottom, -2.0);
}
