// A drawing is read only into a freshly constructed database: records read replace only the
// defaults of the same name, so a database holding anything else would be mixed with the file.
// Such a read is refused before anything changes.
#include "testentity.h"

#include "mfc/afxfile.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdblayertable.h"

#include <functional>

using ReadFreshTest = ZorvDbTest;

namespace {

// The bytes serve as a fingerprint of the whole stored content. Comparing them works because
// saving an unchanged database twice gives the same bytes.
std::vector<BYTE> Saved(CZorvDbDatabase& db)
{
    CMemFile mem;
    EXPECT_TRUE(db.Save(mem));
    return mem.Data();
}

// The ASSERT leaves only this helper, not the test that calls it. If the add failed, the freshness
// check after it would report the database as still unused.
void AddLayer(CZorvDbDatabase& db, const wchar_t* name)
{
    auto* layer = new CZorvDbLayerTableRecord(&db);
    layer->setName(name);
    layer->setColorId(db.currentColorId());
    layer->setLinetypeId(db.currentLinetypeId());
    layer->setOwnerId(db.layerTable()->objectId());
    ASSERT_TRUE(db.layerTable()->add(layer));
}

} // namespace

// Each case spoils a new database in one way, then offers it a valid drawing, so the refusal can
// only come from the state of the database.
TEST_F(ReadFreshTest, ReadIntoAUsedDatabaseIsRefusedAndChangesNothing)
{
    CZorvDbDatabase source;
    addSegment(source, 0, 0, 5, 5);
    const std::vector<BYTE> drawing = Saved(source);

    struct Case {
        const char* what;
        std::function<void(CZorvDbDatabase&)> use;
    } cases[] = {
        {"an entity in model space", [](CZorvDbDatabase& db) { ZorvDbTest::addSegment(db, 1, 1, 2, 2); }},
        {"a layer of its own", [](CZorvDbDatabase& db) { AddLayer(db, L"Walls"); }},
        {"a default layer replaced by a new record", [](CZorvDbDatabase& db) { AddLayer(db, L"PipeLine"); }},
        {"a block of its own",
         [](CZorvDbDatabase& db) {
             auto* door = new CZorvDbBlockTableRecord(&db);
             door->setName(L"door");
             door->initDisplayRec();
             ASSERT_TRUE(db.blockTable()->add(door));
         }},
        {"a drawing read before",
         [&drawing](CZorvDbDatabase& db) {
             CMemFile in(drawing);
             ASSERT_TRUE(db.Read(in));
         }},
        {"a read that failed before",
         [](CZorvDbDatabase& db) {
             // A failed read counts as use too, since it may have stored part of its records
             // before it stopped.
             CMemFile in(std::vector<BYTE>(100, 0));
             ASSERT_FALSE(db.Read(in));
         }},
    };
    for (const Case& c : cases) {
        CZorvDbDatabase db;
        // Checked before the case runs, so that losing freshness is down to the case alone.
        ASSERT_TRUE(db.IsFreshlyConstructed()) << c.what;
        c.use(db);
        EXPECT_FALSE(db.IsFreshlyConstructed()) << c.what;
        // Taken after the case and before the refused read. Comparing against it later also finds
        // changes that the entity count would miss.
        const std::vector<BYTE> before = Saved(db);
        const int entitiesBefore = db.blockTable()->currentSpace()->getNumEntity();

        CMemFile in(drawing);
        EXPECT_FALSE(db.Read(in)) << c.what;
        EXPECT_EQ(db.LastFileError(), L"a drawing can be read only into a freshly constructed database") << c.what;
        EXPECT_EQ(in.GetPosition(), 0u) << c.what; // not a byte read
        EXPECT_EQ(db.currentFile(), nullptr) << c.what;
        EXPECT_EQ(db.blockTable()->currentSpace()->getNumEntity(), entitiesBefore) << c.what;
        EXPECT_EQ(Saved(db), before) << c.what;
    }
}

TEST_F(ReadFreshTest, WhatLeavesTheStoredContentAloneKeepsTheDatabaseFresh)
{
    CZorvDbDatabase source;
    addSegment(source, 0, 0, 5, 5);
    const std::vector<BYTE> drawing = Saved(source);

    struct Case {
        const char* what;
        std::function<void(CZorvDbDatabase&)> use;
    } cases[] = {
        {"nothing", [](CZorvDbDatabase&) {}},
        {"a save", [](CZorvDbDatabase& db) { Saved(db); }},
        {"another current layer", [](CZorvDbDatabase& db) { ASSERT_TRUE(db.setCurrentLayer(L"PipeLine")); }},
    };
    for (const Case& c : cases) {
        CZorvDbDatabase db;
        c.use(db);
        EXPECT_TRUE(db.IsFreshlyConstructed()) << c.what;
        CMemFile in(drawing);
        EXPECT_TRUE(db.Read(in)) << c.what << ": " << CStringA(CStringW(db.LastFileError().c_str())).GetString();
        // Exactly the one segment of the source: the earlier use added nothing to it.
        EXPECT_EQ(db.blockTable()->currentSpace()->getNumEntity(), 1) << c.what;
        // A successful read ends the freshness, so the same object cannot take a second drawing.
        EXPECT_FALSE(db.IsFreshlyConstructed()) << c.what;
    }
}
