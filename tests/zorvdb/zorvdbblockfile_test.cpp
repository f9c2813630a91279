// Block files: a drawing read as a block definition, entities written as a drawing of their own,
// and the block record's copying assignment.
#include "testentity.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// An insert for these tests: shows a block definition through the insert's role.
class CTestInsert : public CTestSegment, public IZorvDbBlockReference {
public:
    // The kind passed to the base is the same one the fixture registers, so the registry's create
    // and copy functions match entities of this class.
    explicit CTestInsert(CZorvDbDatabase* db = nullptr) : CTestSegment(db, ZorvDb::kBlockInsert) {}
    // The default copy takes the block pointer as it stands, so a fresh copy still points at the
    // source's definition until SetBlockTableRecord gives it another.
    CTestInsert(const CTestInsert&) = default;
    CZorvDbBlockTableRecord* blockTableRecord() const override { return block; }
    void SetBlockTableRecord(CZorvDbBlockTableRecord* b) override { block = b; }
    // Only refers to the definition and never deletes it; null until a test or SetBlockTableRecord
    // sets it.
    CZorvDbBlockTableRecord* block = nullptr;
};

CZorvDbEntity* CreateInsert(CZorvDbDatabase* db) { return new CTestInsert(db); }
// The cast is unchecked, so this may only be registered for a kind whose entities are all
// CTestInsert; any other class under that kind would be undefined behaviour.
CZorvDbEntity* CopyInsert(const CZorvDbEntity& e) { return new CTestInsert(static_cast<const CTestInsert&>(e)); }

} // namespace

class ZorvDbBlockFileTest : public ZorvDbTest {
protected:
    // Swaps the test insert into the registry for the length of one test. Register hands back the
    // entry it replaces, which is kept for TearDown.
    void SetUp() override
    {
        ZorvDbTest::SetUp();
        m_oldInsert = ZorvDbEntityRegistry::Register(ZorvDb::kBlockInsert, {&CreateInsert, &CopyInsert});
    }
    // Puts the earlier entry back before the base tears down. The registry is reached through
    // static calls rather than through a database, so an entry left here would still be in force
    // for tests that run later in the same process.
    void TearDown() override
    {
        ZorvDbEntityRegistry::Register(ZorvDb::kBlockInsert, m_oldInsert);
        ZorvDbTest::TearDown();
    }

    // Builds a layer that is fully linked: owner, colour and linetype. The colour index must be
    // one the colour table holds and CONTINUOUS must be in the linetype table, because both
    // results are used without a null check.
    static CZorvDbLayerTableRecord* addLayer(CZorvDbDatabase& db, const wchar_t* name, int color)
    {
        auto* layer = new CZorvDbLayerTableRecord(&db);
        layer->setName(name);
        layer->setOwnerId(db.layerTable()->objectId());
        EXPECT_TRUE(db.layerTable()->add(layer));
        CZorvDbColorTableRecord* c = db.colorTable()->recordOfIndex(color);
        layer->setColorId(c->objectId());
        // The link is kept on both sides: the layer holds the colour's id and the colour lists the
        // layer's id. Setting only one would leave the two records disagreeing.
        c->addLayerId(layer->objectId());
        CZorvDbLTypeTableRecord* lt = nullptr;
        db.linetypeTable()->getRecord(L"CONTINUOUS", lt);
        layer->setLinetypeId(lt->objectId());
        return layer;
    }
    // The second number goes into top and the fourth into bottom, so bottom holds the larger y in
    // these tests: (10, 20, 30, 60) gives top 20 and bottom 60. The layer goes in by name, and
    // callers use either "0" or a layer they have added first.
    static CZorvDbRect* addRect(CZorvDbDatabase& db, double l, double b, double r, double t, const wchar_t* layer,
                                int color = 256)
    {
        auto* e = new CZorvDbRect(&db);
        e->left = l;
        e->top = b;
        e->right = r;
        e->bottom = t;
        e->setLayer(CStringW(layer));
        e->setColor(color);
        CZorvDbObjectId id;
        db.addEntity(e, id);
        return e;
    }
    // Answers null when the lookup finds nothing, since the pointer starts null. Tests that expect
    // a new block check for null before using the result.
    static CZorvDbBlockTableRecord* block(CZorvDbDatabase& db, const wchar_t* name)
    {
        CZorvDbBlockTableRecord* b = nullptr;
        db.blockTable()->getRecord(name, b);
        return b;
    }
    // Keeps the order of the block's entity list and skips whatever is not a rectangle. The tests
    // rely on that order when they take r[0] as the first rectangle added and r[1] as the second.
    static std::vector<CZorvDbRect*> rects(const CZorvDbBlockTableRecord* b)
    {
        std::vector<CZorvDbRect*> out;
        for (const CZorvDbObjectId& id : b->entities())
            if (auto* r = dynamic_cast<CZorvDbRect*>(id.getPObject())) out.push_back(r);
        return out;
    }
    // A small "door" drawing: base point (10, 20), a rectangle on "Walls" (red) and one on
    // "Doors" (blue, colour 5), saved at `file`.
    void saveDoor(const std::string& file)
    {
        CZorvDbDatabase door;
        door.settings().basePoint = ZorvXY(10, 20);
        addLayer(door, L"Walls", 1);
        addLayer(door, L"Doors", 5);
        addRect(door, 10, 20, 30, 60, L"Walls");
        addRect(door, 12, 22, 18, 50, L"Doors", 5);
        // A fatal assertion leaves only this helper, not the test that called it, so after a
        // failed save the test runs on and fails again at its own read.
        ASSERT_TRUE(door.SaveAs(CStringW(file.c_str())));
    }

private:
    ZorvDbEntityClass m_oldInsert;
};

// Subtracting the base point (10, 20) turns the first rectangle from (10, 20, 30, 60) into (0, 0,
// 20, 40), and the second from (12, 22, 18, 50) into (2, 2, 8, 30). The layer "Walls" is given
// colour 3 here and 1 in the file, so the colour tells which of the two survived.
TEST_F(ZorvDbBlockFileTest, ReadAsBlockMovesTheModelSpaceByTheNegatedBasePointAndKeepsExistingLayers)
{
    saveDoor(path("door.qdx"));
    CZorvDbDatabase db;
    CZorvDbLayerTableRecord* walls = addLayer(db, L"Walls", 3);
    // Gives model space one entity of its own, so the later count of 1 shows that the block's two
    // rectangles did not land there.
    addRect(db, 0, 0, 1, 1, L"0");
    CZorvDbDisplayTableRecord* shown = db.displayTable()->getCurrentRecord();
    // Taken after "Walls" is added, so the only growth expected from the read is "Doors".
    const int layers = db.layerTable()->numRecords();

    CZorvDbBlockTableRecord* door = db.ReadAsBlock(CStringW(path("door.qdx").c_str()));
    ASSERT_NE(door, nullptr) << std::string(CStringA(db.LastFileError().c_str()).GetString());
    EXPECT_STREQ(door->getName(), L"door");
    EXPECT_EQ(block(db, L"door"), door);
    const std::vector<CZorvDbRect*> r = rects(door);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0]->left, 0);
    EXPECT_DOUBLE_EQ(r[0]->top, 0);
    EXPECT_DOUBLE_EQ(r[0]->right, 20);
    EXPECT_DOUBLE_EQ(r[0]->bottom, 40);
    EXPECT_DOUBLE_EQ(r[1]->left, 2);
    EXPECT_DOUBLE_EQ(r[1]->bottom, 30);

    // "Walls" is this drawing's own (green), not copied again; "Doors" came with the block.
    CZorvDbLayerTableRecord* same = nullptr;
    ASSERT_TRUE(db.layerTable()->getRecord(L"Walls", same));
    EXPECT_EQ(same, walls);
    EXPECT_EQ(walls->colorRecord()->colorIndex(), 3);
    EXPECT_EQ(db.layerTable()->numRecords(), layers + 1);
    CZorvDbLayerTableRecord* doors = nullptr;
    ASSERT_TRUE(db.layerTable()->getRecord(L"Doors", doors));
    EXPECT_EQ(doors->colorRecord()->colorIndex(), 5);
    // The colour and linetype must be this drawing's records. A pointer into the database the file
    // was read through would give the right index above and fail here.
    EXPECT_EQ(doors->colorRecord()->database(), &db);
    EXPECT_EQ(doors->linetypeRecord()->database(), &db);

    // Every copy refers to this drawing's records and is listed by them.
    for (CZorvDbRect* e : r) {
        EXPECT_EQ(e->database(), &db);
        EXPECT_EQ(e->LayerRecord()->database(), &db);
        EXPECT_EQ(e->LineTypeRecord()->database(), &db);
        EXPECT_EQ(e->Color()->database(), &db);
        EXPECT_TRUE(e->IsDbEntity());
        EXPECT_EQ(e->ownerId().getPObject(), door);
    }
    EXPECT_EQ(r[0]->LayerRecord(), walls);
    // The layer's entity set must list the copy too; the reference from entity to layer alone does
    // not prove that.
    EXPECT_EQ(walls->getEntitySet()->count(r[0]->objectId()), 1u);
    EXPECT_EQ(r[1]->Color()->colorIndex(), 5);
    // The view and the current space are as they were.
    EXPECT_EQ(db.displayTable()->getCurrentRecord(), shown);
    EXPECT_EQ(db.blockTable()->currentSpace(), block(db, L"MODEL_SPACE"));
    EXPECT_EQ(block(db, L"MODEL_SPACE")->getNumEntity(), 1);
    // The block's display record has to show both copies, not just hold them in the entity list.
    EXPECT_EQ(door->getDispRecord()->getCurrentDisplayedIdSet()->size(), 2u);

    // The drawing with its new block saves and reads back.
    ASSERT_TRUE(db.SaveAs(CStringW(path("house.qdx").c_str())));
    CZorvDbDatabase back;
    ASSERT_TRUE(back.ReadFrom(CStringW(path("house.qdx").c_str())));
    ASSERT_NE(block(back, L"door"), nullptr);
    EXPECT_EQ(block(back, L"door")->getNumEntity(), 2);
}

// The block's name comes from the file name, and a taken name gets the first free suffix: "door",
// then "door_1", then "door_2". Existing definitions keep their entities and their records
// throughout.
TEST_F(ZorvDbBlockFileTest, ReadAsBlockNeverReplacesABlockItsNameAlreadyNames)
{
    saveDoor(path("door.qdx"));
    // A drawing whose own block definition is named like the file, and one named like a space.
    {
        CZorvDbDatabase self;
        auto* inner = new CZorvDbBlockTableRecord(&self);
        inner->setName(L"door");
        inner->setOwnerId(self.blockTable()->objectId());
        ASSERT_TRUE(self.blockTable()->add(inner));
        // Follows the adding to the table and comes before the first entity, the same order
        // makeBlock uses in the last test.
        inner->initDisplayRec();
        CZorvDbObjectId id;
        auto* e = new CZorvDbRect(&self);
        e->right = e->bottom = 1;
        self.addEntityToBlock(inner, e, id);
        addRect(self, 0, 0, 5, 5, L"0");
        // The folder must exist before the save. It is needed because the block name comes from
        // the file name alone, so a second file called door.qdx has to sit elsewhere.
        std::filesystem::create_directories(m_dir / "self");
        ASSERT_TRUE(self.SaveAs(CStringW(path("self/door.qdx").c_str())));
        ASSERT_TRUE(self.SaveAs(CStringW(path("MODEL_SPACE.qdx").c_str())));
    }
    CZorvDbDatabase db;
    addRect(db, 0, 0, 1, 1, L"0");
    CZorvDbBlockTableRecord* first = db.ReadAsBlock(CStringW(path("door.qdx").c_str()));
    ASSERT_NE(first, nullptr);
    CZorvDbBlockTableRecord* second = db.ReadAsBlock(CStringW(path("door.qdx").c_str()));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->getName(), L"door_1");
    EXPECT_EQ(block(db, L"door"), first);
    EXPECT_EQ(first->getNumEntity(), 2);
    // Reading the same file again must not add to the first block's displayed set either.
    EXPECT_EQ(first->getDispRecord()->getCurrentDisplayedIdSet()->size(), 2u);

    // The file's own "door" is already here: its model space becomes "door_2".
    CZorvDbBlockTableRecord* third = db.ReadAsBlock(CStringW(path("self/door.qdx").c_str()));
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third->getName(), L"door_2");
    // The file's own "door" holds one rectangle and this one holds two, so a count of 2 shows it
    // was neither replaced nor merged.
    EXPECT_EQ(first->getNumEntity(), 2);

    CZorvDbDisplayTableRecord* shown = db.displayTable()->getCurrentRecord();
    CZorvDbBlockTableRecord* model = block(db, L"MODEL_SPACE");
    CZorvDbBlockTableRecord* named = db.ReadAsBlock(CStringW(path("MODEL_SPACE.qdx").c_str()));
    ASSERT_NE(named, nullptr);
    // The name of a space counts as taken like any other, so the import gets a suffix and the real
    // model space stays current.
    EXPECT_STREQ(named->getName(), L"MODEL_SPACE_1");
    EXPECT_EQ(block(db, L"MODEL_SPACE"), model);
    EXPECT_EQ(db.blockTable()->currentSpace(), model);
    EXPECT_EQ(model->getNumEntity(), 1);
    EXPECT_EQ(db.displayTable()->getCurrentRecord(), shown);

    // Into a drawing that lacks it, the file's own definition comes as "door" and the file's
    // model space as "door_1".
    CZorvDbDatabase fresh;
    CZorvDbBlockTableRecord* imported = fresh.ReadAsBlock(CStringW(path("self/door.qdx").c_str()));
    ASSERT_NE(imported, nullptr);
    EXPECT_STREQ(imported->getName(), L"door_1");
    ASSERT_NE(block(fresh, L"door"), nullptr);
    // One entity here is the inner rectangle. The file's model space also holds one, so the
    // returned name "door_1" is what tells the two apart.
    EXPECT_EQ(block(fresh, L"door")->getNumEntity(), 1);
}

TEST_F(ZorvDbBlockFileTest, ReadAsBlockOfAFileThatCannotBeReadAnswersNullAndChangesNothing)
{
    saveDoor(path("door.qdx"));
    const std::vector<unsigned char> good = fileBytes(path("door.qdx"));
    ASSERT_GT(good.size(), 23030u);
    auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before its path is returned.
        std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
        return path(name);
    };
    std::vector<unsigned char> garbage(good.size(), 0xFF);
    std::vector<unsigned char> badCount = good;
    // The colour table's record count at the start of the tables: far more than the file holds.
    badCount[23030] = 0xFF;
    badCount[23031] = 0x7F;
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing", path("nowhere/door.qdx")},
        {"empty", write("empty.qdx", {})},
        {"cut in the header", write("cut1.qdx", std::vector<unsigned char>(good.begin(), good.begin() + 1000))},
        {"cut in the tables", write("cut2.qdx", std::vector<unsigned char>(good.begin(), good.end() - 40))},
        {"garbage", write("garbage.qdx", garbage)},
        {"bad count", write("badcount.qdx", badCount)},
        {"a folder", m_dir.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own drawing, so one failed read cannot hide or cause a change seen in
        // the next.
        CZorvDbDatabase db;
        addRect(db, 0, 0, 1, 1, L"0");
        const int blocks = db.blockTable()->numRecords();
        const int layers = db.layerTable()->numRecords();
        const int colors = db.colorTable()->numRecords();
        EXPECT_EQ(db.ReadAsBlock(CStringW(c.file.c_str())), nullptr);
        EXPECT_FALSE(db.LastFileError().empty());
        EXPECT_EQ(db.blockTable()->numRecords(), blocks);
        EXPECT_EQ(db.layerTable()->numRecords(), layers);
        EXPECT_EQ(db.colorTable()->numRecords(), colors);
    }
    // A path whose file name gives no name.
    CZorvDbDatabase db;
    EXPECT_EQ(db.ReadAsBlock(CStringW(path(".qdx").c_str())), nullptr);
}

// The rectangle's own colour 4 differs from its layer's colour 1, so the checks can tell whether
// either was lost or mixed up on the way. Writing leaves the coordinates alone and stores (5, 5)
// as the base point; only ReadAsBlock shifts by it.
TEST_F(ZorvDbBlockFileTest, WriteAsBlockWritesCopiesThatReadBackWithTheBasePoint)
{
    CZorvDbDatabase db;
    addLayer(db, L"Walls", 1);
    CZorvDbRect* a = addRect(db, 5, 5, 25, 45, L"Walls", 4);
    CZorvDbRect* b = addRect(db, 0, 0, 2, 2, L"0");
    CZorvDbLTypeTableRecord* hidden = nullptr;
    ASSERT_TRUE(db.linetypeTable()->getRecord(L"Hidden", hidden));
    b->setLineType(hidden->objectId());
    const int entities = block(db, L"MODEL_SPACE")->getNumEntity();
    // The order of the selection matters to the checks below: r[0] is a and r[1] is b.
    std::vector<CZorvDbEntity*> selection{a, b};

    ASSERT_TRUE(db.WriteAsBlock(CStringW(path("part.qdx").c_str()), CZorvGePoint2d(5, 5), &selection,
                                CStringW(L"a part")));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], L"Block Saved as '" + std::wstring(CStringW(path("part.qdx").c_str()).GetString()) + L"'");
    // The source drawing is as it was.
    EXPECT_EQ(block(db, L"MODEL_SPACE")->getNumEntity(), entities);
    // The selected entity must still belong to this drawing, since the file gets copies and not
    // the originals.
    EXPECT_EQ(a->database(), &db);
    EXPECT_DOUBLE_EQ(a->left, 5);

    CZorvDbDatabase part;
    ASSERT_TRUE(part.ReadFrom(CStringW(path("part.qdx").c_str())));
    EXPECT_DOUBLE_EQ(part.settings().basePoint.x, 5);
    EXPECT_DOUBLE_EQ(part.settings().basePoint.y, 5);
    EXPECT_EQ(part.Description(), CStringW(L"a part"));
    const std::vector<CZorvDbRect*> r = rects(block(part, L"MODEL_SPACE"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0]->right, 25);
    EXPECT_EQ(r[0]->Layer(), CStringW(L"Walls"));
    EXPECT_EQ(r[0]->LayerRecord()->colorRecord()->colorIndex(), 1);
    EXPECT_EQ(r[0]->Color()->colorIndex(), 4);
    EXPECT_STREQ(r[1]->LineTypeRecord()->getName(), L"Hidden");

    // Read back as a block, the copies sit about the base point.
    CZorvDbDatabase other;
    CZorvDbBlockTableRecord* imported = other.ReadAsBlock(CStringW(path("part.qdx").c_str()));
    ASSERT_NE(imported, nullptr);
    const std::vector<CZorvDbRect*> moved = rects(imported);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_DOUBLE_EQ(moved[0]->left, 0);
    EXPECT_DOUBLE_EQ(moved[0]->bottom, 40);
    // The second rectangle started at 0, left of the base point, so 0 - 5 gives -5: the shift may
    // go negative.
    EXPECT_DOUBLE_EQ(moved[1]->left, -5);
}

TEST_F(ZorvDbBlockFileTest, WriteAsBlockWithNothingToWriteOrNowhereToWriteShowsNothing)
{
    CZorvDbDatabase db;
    CZorvDbRect* a = addRect(db, 0, 0, 1, 1, L"0");
    std::vector<CZorvDbEntity*> none;
    std::vector<CZorvDbEntity*> one{a};
    EXPECT_FALSE(db.WriteAsBlock(CStringW(path("none.qdx").c_str()), CZorvGePoint2d(), &none, CStringW()));
    EXPECT_FALSE(db.WriteAsBlock(CStringW(path("null.qdx").c_str()), CZorvGePoint2d(), nullptr, CStringW()));
    EXPECT_FALSE(std::filesystem::exists(path("none.qdx")));
    EXPECT_FALSE(std::filesystem::exists(path("null.qdx")));
    // This selection is not empty, so the failure comes from the folder that does not exist, and
    // it has to leave an error text as well.
    EXPECT_FALSE(db.WriteAsBlock(CStringW(path("no/such/folder/x.qdx").c_str()), CZorvGePoint2d(), &one, CStringW()));
    EXPECT_FALSE(db.LastFileError().empty());
    EXPECT_TRUE(messages().empty());
}

// The source "car" holds a rectangle, an insert of "wheel" and an insert of itself. After the
// assignment the copy must hold three entities, and its inserts must point at definitions in the
// target drawing.
TEST_F(ZorvDbBlockFileTest, BlockAssignmentCopiesEntitiesAndNestedDefinitionsByName)
{
    CZorvDbDatabase a;
    addLayer(a, L"Body", 2);
    auto makeBlock = [](CZorvDbDatabase& db, const wchar_t* name) {
        auto* b = new CZorvDbBlockTableRecord(&db);
        b->setName(name);
        b->setOwnerId(db.blockTable()->objectId());
        EXPECT_TRUE(db.blockTable()->add(b));
        b->initDisplayRec();
        return b;
    };
    CZorvDbBlockTableRecord* wheel = makeBlock(a, L"wheel");
    CZorvDbBlockTableRecord* car = makeBlock(a, L"car");
    CZorvDbObjectId id;
    auto* hub = new CZorvDbRect(&a);
    hub->right = hub->bottom = 1;
    a.addEntityToBlock(wheel, hub, id);
    auto* body = new CZorvDbRect(&a);
    body->setLayer(CStringW(L"Body"));
    body->right = 10;
    body->bottom = 4;
    a.addEntityToBlock(car, body, id);
    auto* toWheel = new CTestInsert(&a);
    toWheel->block = wheel;
    a.addEntityToBlock(car, toWheel, id);
    // A definition that inserts itself.
    auto* toCar = new CTestInsert(&a);
    toCar->block = car;
    a.addEntityToBlock(car, toCar, id);

    CZorvDbDatabase b;
    CZorvDbDisplayTableRecord* shown = b.displayTable()->getCurrentRecord();
    CZorvDbBlockTableRecord* copy = makeBlock(b, L"car");
    // Makes the record from before makeBlock current again, so the last display check speaks only
    // for the assignment.
    b.displayTable()->restoreCurrentRecords(shown, nullptr);
    *copy = *car;
    EXPECT_EQ(copy->getNumEntity(), 3);
    EXPECT_EQ(car->getNumEntity(), 3);
    CZorvDbBlockTableRecord* wheelB = block(b, L"wheel");
    ASSERT_NE(wheelB, nullptr);
    EXPECT_NE(wheelB, wheel);
    EXPECT_EQ(wheelB->getNumEntity(), 1);
    // The insert of "car" inside itself must resolve to this record by name and not bring in a
    // second "car".
    EXPECT_EQ(block(b, L"car"), copy);
    int inserts = 0;
    for (const CZorvDbObjectId& e : copy->entities()) {
        auto* entity = static_cast<CZorvDbEntity*>(e.getPObject());
        EXPECT_EQ(entity->database(), &b);
        EXPECT_EQ(entity->LayerRecord()->database(), &b);
        if (auto* insert = dynamic_cast<CTestInsert*>(entity)) {
            ++inserts;
            // An insert still pointing at the source drawing's wheel or car matches neither and
            // fails.
            EXPECT_TRUE(insert->block == wheelB || insert->block == copy);
        }
    }
    EXPECT_EQ(inserts, 2);
    CZorvDbLayerTableRecord* bodyB = nullptr;
    ASSERT_TRUE(b.layerTable()->getRecord(L"Body", bodyB));
    EXPECT_EQ(bodyB->colorRecord()->colorIndex(), 2);
    EXPECT_EQ(b.displayTable()->getCurrentRecord(), shown);

    // Assigning a record to itself changes nothing.
    *copy = *copy;
    // Clearing the target before copying would empty a record assigned to itself, so the count
    // must still be 3.
    EXPECT_EQ(copy->getNumEntity(), 3);
}
