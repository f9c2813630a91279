// The restores of hatches and dimensions for the records their property edits and grip drags
// leave: each record holds the value to go back to, undo exchanges it with the entity's value
// and redo exchanges it back.
#include "../entityfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cwchar>
#include <functional>
#include <string>

namespace {

// Drives the undo handler by hand: a test changes an entity directly, hands the handler a record
// of how to go back, then calls Undo and Redo and reads the entity after each. The fixture makes a
// new database for each test, points the global at it and takes the handler from it. The edit
// comes before the record, because the record describes a change already made and pushing it does
// not make that change.
constexpr double kHalfPi = 1.5707963267948966;

// Copies the text with its terminator into a new[] array, since a record's pszData is a writable
// pointer and cannot take a literal: L"LINE" needs five characters. Nothing here frees the array;
// the pointer goes on with the record.
wchar_t* Block(const wchar_t* text)
{
    const std::size_t n = std::wcslen(text);
    auto* block = new wchar_t[n + 1];
    std::wmemcpy(block, text, n + 1);
    return block;
}

class ZorvUndoShapesTest : public ZorvDbTest {
protected:
    void SetUp() override
    {
        ZorvDbTest::SetUp();
        CHatchPattern::SetDefaultFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvLib.hpt"));
        db = std::make_unique<CZorvDbDatabase>();
        _gpDatabase = db.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests use this pointer
        // without checking it again.
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
    }
    void TearDown() override
    {
        db.reset();
        CHatchPattern::SetDefaultFile(CStringW());
        ZorvDbTest::TearDown();
    }
    // Returns the pointer it was given, so making and adding an entity fit in one expression. The
    // id is dropped because push asks the entity for it.
    template <typename T>
    T* add(T* e)
    {
        CZorvDbObjectId id;
        db->addEntity(e, id);
        return e;
    }
    // Needs an entity already added, as the record refers to it by object id and not by pointer.
    // What xyValue means depends on the kind; text records leave it at its default and use
    // pszData. A failed ASSERT here ends only push, not the test that called it.
    void push(int kind, CZorvDbEntity* e, int index, ZorvXY value, wchar_t* text = nullptr)
    {
        tagUndoEditEntity r;
        r.nEditKind = kind;
        r.bContinue = false;
        r.idEntity = e->objectId();
        r.nIndex = index;
        r.xyValue = value;
        r.pszData = text;
        ASSERT_NE(undo->AddUndo(&r), 0);
    }
    std::unique_ptr<CZorvDbDatabase> db;
    CZorvUndoHandler* undo = nullptr;
};

TEST_F(ZorvUndoShapesTest, HatchPatternRotationAndScaleGoBackAndForth)
{
    auto* hatch = add(new CZorvDbHatch(L"LINE", 1.0, 0.0));
    // The pattern name: the record's block holds the name to go back to and is swapped each way.
    hatch->SetPattern(L"NET");
    push(ZorvDbUndo::kText, hatch, 0, ZorvXY(), Block(L"LINE"));
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(hatch->Pattern(), CStringW(L"LINE"));
    ASSERT_EQ(undo->RedoList().size(), 1u);
    // After the undo the record holds NET, the name the hatch just gave up, so Redo can work from
    // the record alone.
    EXPECT_STREQ(undo->RedoList().back().pszData, L"NET");
    ASSERT_TRUE(undo->Redo());
    EXPECT_EQ(hatch->Pattern(), CStringW(L"NET"));
    EXPECT_STREQ(undo->UndoList().back().pszData, L"LINE");

    // The rotation, kept as the unit vector at the other angle.
    hatch->SetRotation(kHalfPi);
    // (1, 0) is the cosine and sine of the old angle 0. After the undo the record must hold (0,
    // 1), the same pair for a quarter turn.
    push(ZorvDbUndo::kArcAngle, hatch, 0, ZorvXY(1.0, 0.0));
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(hatch->Rotation(), 0.0, 1e-12);
    EXPECT_NEAR(undo->RedoList().back().xyValue.x, 0.0, 1e-12);
    EXPECT_NEAR(undo->RedoList().back().xyValue.y, 1.0, 1e-12);
    ASSERT_TRUE(undo->Redo());
    EXPECT_NEAR(hatch->Rotation(), kHalfPi, 1e-12);

    // The scale, kept in x.
    hatch->SetScale(2.5);
    push(ZorvDbUndo::kParam, hatch, 0, ZorvXY(1.0, 0.0));
    ASSERT_TRUE(undo->Undo());
    EXPECT_DOUBLE_EQ(hatch->Scale(), 1.0);
    EXPECT_DOUBLE_EQ(undo->RedoList().back().xyValue.x, 2.5);
    ASSERT_TRUE(undo->Redo());
    EXPECT_DOUBLE_EQ(hatch->Scale(), 2.5);

    // All three back in one walk, newest first.
    ASSERT_EQ(undo->UndoList().size(), 3u);
    // Each Redo above put its record back on the undo list. The scale goes from 2.5 to 1 first,
    // then the quarter turn to 0, then NET to LINE.
    ASSERT_TRUE(undo->Undo());
    ASSERT_TRUE(undo->Undo());
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(hatch->Pattern(), CStringW(L"LINE"));
    EXPECT_NEAR(hatch->Rotation(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(hatch->Scale(), 1.0);
}

TEST_F(ZorvUndoShapesTest, DimensionOverrideTextGoesBackToTheMeasurement)
{
    auto* dim = add(new CZorvDbAlignedDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 4),
                                                nullptr, 0.0));
    ASSERT_TRUE(dim->setDimensionText(CStringW(L"typed")));
    push(ZorvDbUndo::kText, dim, 0, ZorvXY(), Block(L""));
    ASSERT_TRUE(undo->Undo());
    EXPECT_STREQ(dim->dimensionText(), L"");
    // Restoring the text must also mark the dimension, or its sub-entities would go on showing the
    // typed words.
    EXPECT_TRUE(dim->isRegenerateMarked());
    ASSERT_TRUE(undo->Redo());
    EXPECT_STREQ(dim->dimensionText(), L"typed");
}

// One grip record per row: the edit made, the record its drag leaves, and the value read back.
TEST_F(ZorvUndoShapesTest, DimensionGripRecordsOfEachKind)
{
    struct Row {
        const char* name;
        std::function<CZorvDbDimension*()> make;
        int grip;
        // For the two point rows this is the displacement the edit adds. For the oblique row it is
        // the old angle as a unit vector: (1, 0) is angle 0, while the edit sets 0.5.
        ZorvXY value;
        std::function<void(CZorvDbDimension*)> edit;
        std::function<CZorvGePoint2d(CZorvDbDimension*)> read;
    };
    Row rows[] = {
        {"leader definition point",
         [] { return new CZorvDbLeaderDimension(1, CZorvGePoint2d(0, 0), CZorvGePoint2d(5, 5), CZorvGePoint2d(9, 5), L"A", 0); },
         2, ZorvXY(1, 2),
         [](CZorvDbDimension* d) {
             auto* l = static_cast<CZorvDbLeaderDimension*>(d);
             l->setDefPoint(l->defPoint() + CZorvGeVector2d(1, 2));
         },
         [](CZorvDbDimension* d) { return static_cast<CZorvDbLeaderDimension*>(d)->defPoint(); }},
        {"vertex angle centre",
         [] {
             return new CZorvDb3PointAngularDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(0, 10),
                                                      CZorvGePoint2d(6, 6), nullptr);
         },
         4, ZorvXY(-1, 3),
         [](CZorvDbDimension* d) {
             auto* a = static_cast<CZorvDb3PointAngularDimension*>(d);
             a->setCenterPoint(a->centerPoint() + CZorvGeVector2d(-1, 3));
         },
         [](CZorvDbDimension* d) { return static_cast<CZorvDb3PointAngularDimension*>(d)->centerPoint(); }},
        {"aligned oblique",
         [] { return new CZorvDbAlignedDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 4), nullptr, 0.0); },
         4, ZorvXY(1, 0),
         [](CZorvDbDimension* d) { static_cast<CZorvDbAlignedDimension*>(d)->setOblique(0.5); },
         [](CZorvDbDimension* d) {
             const double a = static_cast<CZorvDbAlignedDimension*>(d)->oblique();
             return CZorvGePoint2d(a, 0);
         }},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvDbDimension* dim = add(r.make());
        // Both values are read from the entity, so a row needs no expected coordinates, only an
        // edit that really changes what read returns.
        const CZorvGePoint2d before = r.read(dim);
        r.edit(dim);
        const CZorvGePoint2d after = r.read(dim);
        push(ZorvDbUndo::kMovePoint, dim, r.grip, r.value);
        ASSERT_TRUE(undo->Undo());
        EXPECT_NEAR(r.read(dim).x, before.x, 1e-12);
        EXPECT_NEAR(r.read(dim).y, before.y, 1e-12);
        ASSERT_TRUE(undo->Redo());
        EXPECT_NEAR(r.read(dim).x, after.x, 1e-12);
        EXPECT_NEAR(r.read(dim).y, after.y, 1e-12);
    }
}

} // namespace
