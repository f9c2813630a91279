// What a block record does for hatches and text tables: telling the hatches that a curve
// changed (and repainting the block's view when one of them regenerated) and finding text tables
// by name. The test classes play the roles the hatch and text-table entities play.
#include "testentity.h"

#include "mfcui/cview.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"

namespace {

class CTestHatch : public CTestSegment, public IZorvDbBoundaryOwner {
public:
    explicit CTestHatch(CZorvDbDatabase* db = nullptr) : CTestSegment(db, ZorvDb::kHatch) {}
    CTestHatch(const CTestHatch&) = default;
    bool OnBoundaryChanged(CZorvDbCurve* curve) override
    {
        told.push_back(curve);
        return curve == boundary && regenerates;
    }
    CZorvDbCurve* boundary = nullptr;
    bool regenerates = true;
    std::vector<CZorvDbCurve*> told;
};

class CTestTextTable : public CTestSegment, public IZorvDbTextTable {
public:
    explicit CTestTextTable(CZorvDbDatabase* db = nullptr) : CTestSegment(db, ZorvDb::kTextTable) {}
    CTestTextTable(const CTestTextTable&) = default;
    CStringW GetName() const override { return name; }
    CStringW name;
};

class CTestView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// A curve as the block record sees it: a pointer it hands on and never follows.
CZorvDbCurve* CurveAt(CZorvDbEntity* entity) { return reinterpret_cast<CZorvDbCurve*>(entity); }

class BlockRolesTest : public ZorvDbTest {
protected:
    static CZorvDbEntity* CreateHatch(CZorvDbDatabase* db) { return new CTestHatch(db); }
    static CZorvDbEntity* CopyHatch(const CZorvDbEntity& e) { return new CTestHatch(static_cast<const CTestHatch&>(e)); }
    static CZorvDbEntity* CreateTextTable(CZorvDbDatabase* db) { return new CTestTextTable(db); }
    static CZorvDbEntity* CopyTextTable(const CZorvDbEntity& e)
    {
        return new CTestTextTable(static_cast<const CTestTextTable&>(e));
    }
    void SetUp() override
    {
        ZorvDbTest::SetUp();
        m_oldHatch = ZorvDbEntityRegistry::Register(ZorvDb::kHatch, {&CreateHatch, &CopyHatch});
        m_oldTextTable = ZorvDbEntityRegistry::Register(ZorvDb::kTextTable, {&CreateTextTable, &CopyTextTable});
    }
    void TearDown() override
    {
        ZorvDbEntityRegistry::Register(ZorvDb::kHatch, m_oldHatch);
        ZorvDbEntityRegistry::Register(ZorvDb::kTextTable, m_oldTextTable);
        ZorvDbTest::TearDown();
    }
    template <class T> static T* add(CZorvDbDatabase& db, T* entity)
    {
        CZorvDbObjectId id;
        db.addEntity(entity, id);
        return entity;
    }
    static bool HasUpdateRegion(HWND hwnd)
    {
        RECT r{};
        return GetUpdateRect(hwnd, &r, FALSE) != FALSE;
    }

private:
    ZorvDbEntityClass m_oldHatch, m_oldTextTable;
};

} // namespace

TEST_F(BlockRolesTest, ChangedCurveReachesTheHatchesAndRepaintsWhenOneRegenerates)
{
    CZorvDbDatabase db;
    CTestSegment* edge = addSegment(db, 0, 0, 10, 0);
    CTestSegment* elsewhere = addSegment(db, 0, 5, 10, 5);
    CTestHatch* bounded = add(db, new CTestHatch(&db));
    bounded->boundary = CurveAt(edge);
    CTestHatch* other = add(db, new CTestHatch(&db));
    CTestHatch* erased = add(db, new CTestHatch(&db));
    erased->boundary = CurveAt(edge);
    erased->setErased();

    CZorvDbBlockTableRecord* model = db.blockTable()->currentSpace();
    CTestView view;
    ASSERT_TRUE(view.Create(nullptr, L"drawing", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 1));
    model->getDispRecord()->setView(&view, nullptr);
    ValidateRect(view.GetSafeHwnd(), nullptr);
    ASSERT_FALSE(HasUpdateRegion(view.GetSafeHwnd()));

    struct Case {
        const char* what;
        CZorvDbEntity* curve;
        int mode;
        bool regenerates;
        std::size_t toldEach; // calls each hatch that is not erased receives
        bool repainted;
    } cases[] = {
        {"a boundary, mode 1", edge, 1, true, 1, true},
        {"another curve, mode 1", elsewhere, 1, true, 1, false},
        {"a boundary whose hatch fails to regenerate", edge, 1, false, 1, false},
        {"a boundary, mode 0", edge, 0, true, 0, false},
        {"a boundary, mode 2", edge, 2, true, 0, false},
    };
    for (const Case& c : cases) {
        bounded->told.clear();
        other->told.clear();
        erased->told.clear();
        bounded->regenerates = c.regenerates;
        ValidateRect(view.GetSafeHwnd(), nullptr);
        model->OnCurveChanged(CurveAt(c.curve), c.mode);
        EXPECT_EQ(bounded->told.size(), c.toldEach) << c.what;
        EXPECT_EQ(other->told.size(), c.toldEach) << c.what;
        EXPECT_TRUE(erased->told.empty()) << c.what;
        if (c.toldEach) {
            EXPECT_EQ(bounded->told.front(), CurveAt(c.curve)) << c.what;
        }
        EXPECT_EQ(HasUpdateRegion(view.GetSafeHwnd()), c.repainted) << c.what;
    }
    model->getDispRecord()->setView(nullptr, nullptr);
}

TEST_F(BlockRolesTest, ChangedCurveWithoutViewOrHatchesChangesNothing)
{
    CZorvDbDatabase db;
    CTestSegment* edge = addSegment(db, 0, 0, 10, 0);
    CZorvDbBlockTableRecord* model = db.blockTable()->currentSpace();
    // No hatch at all: nothing to tell.
    model->OnCurveChanged(CurveAt(edge), 1);
    // A hatch that regenerates, but the block has no view bound.
    CTestHatch* hatch = add(db, new CTestHatch(&db));
    hatch->boundary = CurveAt(edge);
    model->OnCurveChanged(CurveAt(edge), 1);
    EXPECT_EQ(hatch->told.size(), 1u);
}

TEST_F(BlockRolesTest, TextTablesAreFoundByNameWithoutRegardToCase)
{
    CZorvDbDatabase db;
    addSegment(db, 0, 0, 1, 1);
    CTestTextTable* title = add(db, new CTestTextTable(&db));
    title->name = L"Title";
    CTestTextTable* parts = add(db, new CTestTextTable(&db));
    parts->name = L"Parts";
    CTestTextTable* old = add(db, new CTestTextTable(&db));
    old->name = L"Old";
    old->setErased();
    // An entity of the text table's class type that cannot tell its name is never a match.
    add(db, new CTestSegment(&db, ZorvDb::kTextTable));

    CZorvDbBlockTableRecord* model = db.blockTable()->currentSpace();
    std::vector<CZorvDbEntity*> tables;
    model->GetTextTable(tables);
    EXPECT_EQ(tables.size(), 4u); // erased ones included, segments not

    const struct {
        const wchar_t* name;
        CZorvDbEntity* found;
    } cases[] = {
        {L"TITLE", title}, {L"title", title}, {L"Title", title}, {L"pARTS", parts},
        {L"Old", old},     {L"Titles", nullptr}, {L"", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model->GetTextTable(CStringW(c.name)), c.found) << CStringA(c.name).GetString();
    }
    // Another block does not see the model space's tables.
    CZorvDbTableRecord* paper = nullptr;
    ASSERT_TRUE(db.blockTable()->getRecord(L"PAPER_SPACE", paper));
    EXPECT_EQ(static_cast<CZorvDbBlockTableRecord*>(paper)->GetTextTable(CStringW(L"Title")), nullptr);
}
