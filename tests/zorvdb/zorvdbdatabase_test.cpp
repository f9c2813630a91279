// The database object: default records, current properties, adding and removing entities.
#include "testentity.h"

#include <algorithm>
#include <functional>
#include <set>

using DatabaseTest = ZorvDbTest;

namespace {
// Lists the names in the order of the table's map. That order goes by characters and not by
// number, which is why "256" stands between "2" and "3" in the expected colours.
std::vector<std::wstring> Names(const CZorvDbTable& table)
{
    std::vector<std::wstring> names;
    for (const auto& [name, id] : table.nameMap()) names.push_back(name);
    return names;
}
} // namespace

// Compares the full name lists, so a default record too many fails just as one missing does. It
// then checks which records are current and what each default layer refers to.
TEST_F(DatabaseTest, NewDatabaseHoldsExactlyTheDefaults)
{
    CZorvDbDatabase db(true);
    EXPECT_EQ(Names(*db.linetypeTable()), (std::vector<std::wstring> {L"ByBlock", L"ByLayer", L"CONTINUOUS", L"Hidden"}));
    EXPECT_EQ(Names(*db.colorTable()),
              (std::vector<std::wstring> {L"0", L"1", L"2", L"256", L"3", L"4", L"5", L"6", L"7"}));
    EXPECT_EQ(Names(*db.layerTable()), (std::vector<std::wstring> {L"0", L"Dimension", L"PipeLine", L"WeldNum"}));
    EXPECT_EQ(Names(*db.textStyleTable()), (std::vector<std::wstring> {L"STANDARD"}));
    EXPECT_EQ(Names(*db.blockTable()), (std::vector<std::wstring> {L"MODEL_SPACE", L"PAPER_SPACE"}));
    EXPECT_EQ(Names(*db.displayTable()), (std::vector<std::wstring> {L"MODEL_SPACE", L"PAPER_SPACE"}));
    EXPECT_TRUE(Names(*db.symbolTable()).empty());
    EXPECT_TRUE(Names(*db.entityTable()).empty());
    EXPECT_TRUE(Names(*db.projectInfoTable()).empty());
    EXPECT_TRUE(Names(*db.revisionTable()).empty());

    // Resolves an id to its record's name. The cast is unchecked, so it may be given only ids of
    // table records.
    auto name = [](const CZorvDbObjectId& id) {
        return std::wstring(static_cast<CZorvDbTableRecord*>(id.getPObject())->getName());
    };
    EXPECT_EQ(name(db.currentLayerId()), L"0");
    EXPECT_EQ(name(db.currentLinetypeId()), L"ByLayer");
    EXPECT_EQ(name(db.currentColorId()), L"256");
    EXPECT_EQ(name(db.currentTextStyleId()), L"STANDARD");
    EXPECT_EQ(std::wstring(db.blockTable()->currentSpace()->getName()), L"MODEL_SPACE");
    EXPECT_EQ(std::wstring(db.displayTable()->getCurrentRecord()->getName()), L"MODEL_SPACE");

    // The colour record expected for each default layer; the linetype, line weight and status are
    // the same for all four and are checked in the loop.
    struct Layer {
        const wchar_t* name;
        const wchar_t* color;
    } layers[] = {{L"PipeLine", L"1"}, {L"WeldNum", L"7"}, {L"Dimension", L"3"}, {L"0", L"7"}};
    for (const Layer& l : layers) {
        CZorvDbLayerTableRecord* rec = nullptr;
        ASSERT_TRUE(db.layerTable()->getRecord(l.name, rec));
        EXPECT_EQ(std::wstring(rec->colorRecord()->getName()), l.color);
        EXPECT_EQ(std::wstring(rec->linetypeRecord()->getName()), L"CONTINUOUS");
        EXPECT_EQ(rec->getLineWeight(), 0);
        EXPECT_EQ(rec->status(), 0);
        EXPECT_EQ(rec->colorRecord()->getNumLayer(), 0); // default layers do not enter colour layer sets
    }
    CZorvDbLTypeTableRecord* continuous = nullptr;
    ASSERT_TRUE(db.linetypeTable()->getRecord(L"CONTINUOUS", continuous));
    // Unlike the colours, the linetype does keep count of the default layers: all four of them use
    // CONTINUOUS.
    EXPECT_EQ(continuous->getNumLayer(), 4);
    EXPECT_EQ(std::wstring(continuous->description()), L"______________________________");
    CZorvDbTextStyleTableRecord* standard = nullptr;
    ASSERT_TRUE(db.textStyleTable()->getRecord(L"STANDARD", standard));
    EXPECT_EQ(std::wstring(standard->fileName()), L"KOSDICES");
    EXPECT_EQ(std::wstring(standard->bigFileName()), L"KOSDICHS");

    // With false the database starts without the paper space, and the model space is its only
    // block.
    CZorvDbDatabase small(false);
    EXPECT_EQ(Names(*small.blockTable()), (std::vector<std::wstring> {L"MODEL_SPACE"}));
}

// Adding an entity enters it in the sets of its space, kind, colour, linetype, layer and display
// record. Removing it has to undo each of these, or a set would go on pointing at an entity that
// its owner may delete.
TEST_F(DatabaseTest, AddingAndRemovingKeepsEveryReferenceSet)
{
    CZorvDbDatabase db;
    CTestSegment* line = addSegment(db, 0, 0, 10, 0);
    CTestSegment* other = addSegment(db, 1, 1, 2, 2);
    // Taken while the entity is in the drawing, so the same id can be looked up in the display set
    // before and after the removal.
    const CZorvDbObjectId id = line->objectId();
    CZorvDbBlockTableRecord* model = db.blockTable()->currentSpace();
    EXPECT_EQ(model->getNumEntity(), 2);
    EXPECT_EQ(line->ownerId(), model);
    EXPECT_TRUE(line->IsDbEntity());
    EXPECT_EQ(line->gripPoints().size(), 3u); // grips are computed when the entity joins
    // The record pointer is kept over the removal and asked again below, so both counts come from
    // the same set.
    CZorvDbEntityTableRecord* kind = nullptr;
    ASSERT_TRUE(db.entityTable()->getRecord(L"LINE", kind));
    EXPECT_EQ(kind->getNumEntity(), 2);
    EXPECT_EQ(line->Color()->getNumEntity(), 2);
    EXPECT_EQ(line->LineTypeRecord()->getNumEntity(), 2);
    EXPECT_EQ(line->LayerRecord()->getNumEntity(), 2);
    EXPECT_EQ(model->getDispRecord()->getCurrentDisplayedIdSet()->count(id), 1u);
    EXPECT_EQ(db.lastEntity(), other);

    // Removal only detaches: the object is still valid and is questioned below, and it belongs to
    // the test, which deletes it at the end.
    db.removeEntity(line);
    EXPECT_EQ(model->getNumEntity(), 1);
    EXPECT_TRUE(line->ownerId().isNull());
    EXPECT_FALSE(line->IsDbEntity());
    EXPECT_EQ(kind->getNumEntity(), 1);
    EXPECT_EQ(other->Color()->getNumEntity(), 1);
    EXPECT_EQ(other->LayerRecord()->getNumEntity(), 1);
    EXPECT_EQ(model->getDispRecord()->getCurrentDisplayedIdSet()->count(id), 0u);
    EXPECT_EQ(db.lastEntity(), other); // removing another entity leaves the last entity
    // With the last held entity gone there is none left to name, so the answer is null.
    db.removeEntity(other);
    EXPECT_EQ(db.lastEntity(), nullptr);
    delete line;
    delete other;
}

// The entity table lists kinds by name. A kind without one still joins the space, where it is
// counted, but makes no entry in the table.
TEST_F(DatabaseTest, KindsWithoutNameAreNotListed)
{
    CZorvDbDatabase db;
    auto* cobweb = new CTestSegment(&db, ZorvDb::kCobweb);
    CZorvDbObjectId id;
    db.addEntity(cobweb, id);
    EXPECT_TRUE(Names(*db.entityTable()).empty());
    EXPECT_EQ(db.blockTable()->currentSpace()->getNumEntity(), 1);
    // The table's name is not that of the exact kind: an aligned dimension is entered as
    // DIMENSION.
    auto* dimension = new CTestSegment(&db, ZorvDb::kAlignedDimension);
    db.addEntity(dimension, id);
    EXPECT_EQ(Names(*db.entityTable()), (std::vector<std::wstring> {L"DIMENSION"}));
    // The entity leaves first, so the record is empty when it is removed by name. An emptied
    // record does not vanish by itself, which is why the removal below still finds it.
    db.removeEntity(dimension);
    EXPECT_FALSE(db.entityTable()->removeRecord(L"NOSUCH"));
    EXPECT_TRUE(db.entityTable()->removeRecord(L"DIMENSION"));
    delete dimension;
}

// Follows one entity through its setters. Unknown names are treated differently: a missing layer
// is refused, while a missing linetype is accepted and reads as CONTINUOUS.
TEST_F(DatabaseTest, EntityPropertiesAndFallbacks)
{
    CZorvDbDatabase db;
    CTestSegment* e = addSegment(db, 0, 0, 1, 1);
    // A new entity gets the current records: layer 0, and a linetype and colour that go by layer.
    // What it reports are therefore the layer's values, CONTINUOUS and 7.
    EXPECT_EQ(std::wstring(e->Layer().GetString()), L"0");
    EXPECT_EQ(std::wstring(e->LineType().GetString()), L"CONTINUOUS");
    EXPECT_EQ(e->ColorIndex(), 7); // by layer: the layer's colour
    EXPECT_FALSE(e->setLayer(CStringW(L"NoSuchLayer")));
    // The colour still goes by layer, so moving to PipeLine changes the reported index to that
    // layer's 1 without touching the entity's own colour.
    EXPECT_TRUE(e->setLayer(CStringW(L"PipeLine")));
    EXPECT_EQ(e->ColorIndex(), 1);
    EXPECT_TRUE(e->setLineType(CStringW(L"NoSuchLinetype")));
    EXPECT_EQ(std::wstring(e->LineType().GetString()), L"CONTINUOUS");
    // A new database has no colour record 30; setting the colour adds one to the table, with the
    // value the palette gives for that index.
    EXPECT_TRUE(e->setColor(30));
    EXPECT_TRUE(db.colorTable()->has(L"30"));
    EXPECT_EQ(e->Color()->getColor(), _getColorValueByIndex(30));
    EXPECT_TRUE(e->setColor(1000)); // outside the palette: by layer
    EXPECT_EQ(std::wstring(e->Color()->getName()), L"256");
    EXPECT_TRUE(e->isVisiable());
    // Switching the layer off hides the entity through its layer; nothing is set on the entity
    // itself.
    e->LayerRecord()->setIsOff(true);
    EXPECT_FALSE(e->isVisiable());
}

// Covers picking a grip near a point and the window tests for single points.
TEST_F(DatabaseTest, GripsAndHitTests)
{
    CZorvDbDatabase db;
    CTestSegment loose(&db);
    loose.x2 = 10;
    loose.setGripPoints();
    double size = 5;
    CZorvGePoint2d grip;
    // The point lies exactly on the segment's start and its grips are built, so -1 comes from the
    // missing database alone.
    EXPECT_EQ(loose.GetGripNumber(CZorvGePoint2d(0, 0), size, grip), -1); // not in a database
    CTestSegment* e = addSegment(db, 0, 0, 10, 0);
    size = 100; // boxes of 10 world units
    // The result is the index of the grip hit. The point is half a unit off the end (10, 0) in x
    // and in y, and 2 is the last of the three grips.
    EXPECT_EQ(e->GetGripNumber(CZorvGePoint2d(10.5, 0.5), size, grip), 2);
    EXPECT_EQ(e->GetGripNumber(CZorvGePoint2d(50, 50), size, grip), -1);

    // The lower edge is excluded and the upper included, so of two rectangles stacked on a common
    // edge only the lower one holds a point on it.
    const CZorvGePoint2d c1(0, 0), c2(10, 10);
    EXPECT_FALSE(CZorvDbEntity::IsInsideRect(c1, c2, CZorvGePoint2d(5, 0)));  // lower edge: outside
    EXPECT_TRUE(CZorvDbEntity::IsInsideRect(c1, c2, CZorvGePoint2d(5, 10)));  // upper edge: inside
    EXPECT_TRUE(CZorvDbEntity::IsInsideRect(c1, c2, CZorvGePoint2d(5, 5)));
    EXPECT_FALSE(CZorvDbEntity::IsInsideRect(c1, c2, CZorvGePoint2d(11, 5)));
    // No corners and a null array must be answered with false, without reading the array.
    EXPECT_FALSE(CZorvDbEntity::IsInsidePolygon(nullptr, c1, 0));
}

// Erasing marks the entity and takes it out of its space, but frees nothing.
TEST_F(DatabaseTest, ErasingLeavesTheDatabase)
{
    CZorvDbDatabase db;
    CTestSegment* e = addSegment(db, 0, 0, 1, 1);
    e->Erase();
    EXPECT_TRUE(e->isErased());
    EXPECT_FALSE(e->IsDbEntity());
    EXPECT_EQ(db.blockTable()->currentSpace()->getNumEntity(), 0);
    delete e; // the caller owns an erased entity
}

// Tells the current block from the current display record, which change by separate calls, and
// follows what happens to entities when their block goes.
TEST_F(DatabaseTest, BlocksAndSpaces)
{
    CZorvDbDatabase db;
    auto* door = new CZorvDbBlockTableRecord(&db);
    door->setName(L"door");
    door->initDisplayRec();
    ASSERT_TRUE(db.blockTable()->add(door));
    EXPECT_EQ(std::wstring(db.displayTable()->getCurrentRecord()->getName()), L"MODEL_SPACE");
    // New entities go into the current space, so the switch must come before the segment is added
    // for it to belong to the new block.
    ASSERT_TRUE(db.blockTable()->SetCurentSpace(L"door"));
    CTestSegment* inDoor = addSegment(db, 0, 0, 1, 0);
    EXPECT_EQ(inDoor->ownerId(), door);
    ASSERT_TRUE(db.blockTable()->SetCurentSpace(L"MODEL_SPACE"));
    EXPECT_TRUE(db.blockTable()->getObjectId(inDoor->getCreatedTime()).isNull()); // only the current space
    // Names of spaces are matched by case: the lower-case spelling is not found.
    EXPECT_FALSE(db.blockTable()->SetCurentSpace(L"model_space"));

    // Of these names only Paper_space leaves the current display record alone when its own is
    // made; the other two take its place, although model_space and Paper_space differ from the
    // defaults only in case.
    for (const wchar_t* name : {L"Paper_space", L"model_space", L"PAPER_SPACE2"}) {
        auto* b = new CZorvDbBlockTableRecord(&db);
        b->setName(name);
        // Read before the display record is made, as that is the step that may change it.
        CZorvDbDisplayTableRecord* before = db.displayTable()->getCurrentRecord();
        b->initDisplayRec();
        const bool becameCurrent = db.displayTable()->getCurrentRecord() != before;
        EXPECT_EQ(becameCurrent, std::wstring(name) != L"Paper_space") << CStringA(CStringW(name)).GetString();
        db.blockTable()->add(b);
    }
    // Removing a block takes its entities out of every set before deleting them.
    CZorvDbEntityTableRecord* lines = nullptr;
    ASSERT_TRUE(db.entityTable()->getRecord(L"LINE", lines));
    EXPECT_EQ(lines->getNumEntity(), 1);
    // The block owns its entities, so the segment is deleted here too and its pointer must not be
    // used from this line on.
    EXPECT_TRUE(db.blockTable()->removeRecord(L"door"));
    EXPECT_EQ(lines->getNumEntity(), 0);
    EXPECT_FALSE(db.blockTable()->removeRecord(L"MODEL_SPACE")); // the current space
    CZorvDbBlockTableRecord* model = db.blockTable()->currentSpace();
    // Clearing answers -1 when there was nothing to clear and 0 when entities were removed.
    // Afterwards the last entity is null and not a pointer to a deleted one.
    EXPECT_EQ(model->ClearEntity(), -1);
    addSegment(db, 0, 0, 1, 0);
    EXPECT_EQ(model->ClearEntity(), 0);
    EXPECT_EQ(lines->getNumEntity(), 0);
    EXPECT_EQ(db.lastEntity(), nullptr);
}

namespace {
// A segment posing as a text of the style "STANDARD" (texts join their style's set too).
class CStyledSegment : public CTestSegment {
public:
    // Passes the text kind to the base, so the entity table enters it under TEXT.
    explicit CStyledSegment(CZorvDbDatabase* db) : CTestSegment(db, ZorvDb::kText) {}
    // Looks the style up in the entity's own database, so it may be asked only of an entity that
    // has one. If the style were missing, the id would be null.
    CZorvDbObjectId textStyleId() const override
    {
        CZorvDbTextStyleTableRecord* standard = nullptr;
        database()->textStyleTable()->getRecord(L"STANDARD", standard);
        return standard;
    }
};

// What the database's sets hold, each as the positions of its entities in `order`.
std::vector<std::vector<int>> SetContents(CZorvDbDatabase& db, const std::vector<CZorvDbEntity*>& order)
{
    // Turns a set into positions in the given order, with -1 for an entity that is not in it. Two
    // databases hold different objects, so their pointers cannot be compared, but equal positions
    // mean corresponding entities. The set's own order is kept, so a difference in order shows as
    // well.
    const auto positions = [&](const ZorvDbIdSet& set) {
        std::vector<int> out;
        for (const CZorvDbObjectId& id : set) {
            const auto it = std::find(order.begin(), order.end(), id.getPObject());
            out.push_back(it == order.end() ? -1 : static_cast<int>(it - order.begin()));
        }
        return out;
    };
    std::vector<std::vector<int>> sets;
    CZorvDbBlockTableRecord* space = db.blockTable()->currentSpace();
    sets.push_back(positions(space->entities()));
    sets.push_back(positions(*space->getDispRecord()->getCurrentDisplayedIdSet()));
    // A kind without a record gives -2, which keeps it apart from a record whose set is empty.
    for (const wchar_t* kind : {L"LINE", L"CIRCLE", L"TEXT"}) {
        CZorvDbEntityTableRecord* rec = nullptr;
        sets.push_back(db.entityTable()->getRecord(kind, rec) ? positions(rec->entities()) : std::vector<int> {-2});
    }
    for (const wchar_t* name : {L"1", L"2", L"256"}) {
        CZorvDbColorTableRecord* rec = nullptr;
        // A colour without a record adds no entry, so if only one of two databases has it, their
        // results differ in length.
        if (db.colorTable()->getRecord(name, rec)) sets.push_back(positions(*rec->getEntitySetPtr()));
    }
    for (const wchar_t* name : {L"0", L"PipeLine"}) {
        CZorvDbLayerTableRecord* rec = nullptr;
        if (db.layerTable()->getRecord(name, rec)) sets.push_back(positions(*rec->getEntitySet()));
    }
    for (const wchar_t* name : {L"ByLayer", L"Hidden"}) {
        CZorvDbLTypeTableRecord* rec = nullptr;
        if (db.linetypeTable()->getRecord(name, rec)) sets.push_back(positions(*rec->getEntitySet()));
    }
    CZorvDbTextStyleTableRecord* standard = nullptr;
    if (db.textStyleTable()->getRecord(L"STANDARD", standard)) sets.push_back(positions(*standard->getEntitySet()));
    // One flag for each entity, set only if it is in a database and the current space owns it,
    // followed by the position of the last entity, or -1 if there is none.
    std::vector<int> state;
    for (CZorvDbEntity* e : order) state.push_back(e->IsDbEntity() && e->ownerId() == space ? 1 : 0);
    const auto last = std::find(order.begin(), order.end(), db.lastEntity());
    state.push_back(last == order.end() ? -1 : static_cast<int>(last - order.begin()));
    sets.push_back(state);
    return sets;
}
} // namespace

// Adding one by one serves as the reference: for each arrangement of handles, adding all at once
// must leave the same sets in the same order. The arrangements cover empty, ordered, reversed and
// clashing input.
TEST_F(DatabaseTest, AddingManyAtOnceIsAddingEachInTurn)
{
    // Each case makes its entities (handles set by hand, below any the counter gives) for a
    // database; they are added one by one to one database and all at once to another.
    struct Made {
        // The entities are created by the maker but not yet added; the loops below decide how each
        // group enters its database.
        std::vector<CZorvDbEntity*> held;  // added one by one first
        std::vector<CZorvDbEntity*> added; // then at once
    };
    using Maker = std::function<Made(CZorvDbDatabase&)>;
    // Makes the i-th entity with a mix of properties that depends on i alone, so both databases
    // get the same mix. For i = 17 it is a circle (17 % 7 = 3) on PipeLine (17 % 5 = 2) with
    // linetype Hidden (17 % 13 = 4). For i = 10 the text wins over the circle, and 10 % 3 = 1
    // gives it colour 1.
    const auto segment = [](CZorvDbDatabase& db, std::uint64_t handle, int i) {
        CTestSegment* e = i % 11 == 10 ? new CStyledSegment(&db) : new CTestSegment(&db, i % 7 == 3 ? ZorvDb::kCircle : ZorvDb::kLine);
        e->setCreatedTime(handle);
        e->x2 = i;
        if (i % 3 == 1) e->setColor(1 + i % 2);
        if (i % 5 == 2) e->setLayer(CStringW(L"PipeLine"));
        if (i % 13 == 4) e->setLineType(CStringW(L"Hidden"));
        return static_cast<CZorvDbEntity*>(e);
    };
    // Appends entities with the handles first to first + count - 1. The index starts at 0 on each
    // call, so each batch repeats the same mix of properties.
    const auto ascending = [segment](CZorvDbDatabase& db, std::uint64_t first, int count, std::vector<CZorvDbEntity*>& out) {
        for (int i = 0; i < count; ++i) out.push_back(segment(db, first + i, i));
    };
    struct Case {
        const char* name;
        Maker make;
    };
    const std::vector<Case> cases = {
        {"none", [](CZorvDbDatabase&) { return Made {}; }},
        {"ascending over several runs", [&](CZorvDbDatabase& db) {
             Made m;
             // Handles 1000 to 1699, with nothing in the space beforehand.
             ascending(db, 1000, 700, m.added);
             return m;
         }},
        {"ascending after the newest held", [&](CZorvDbDatabase& db) {
             Made m;
             ascending(db, 1000, 30, m.held);
             // The added handles, 2000 to 2299, are all above the held 1000 to 1029, so each
             // belongs at the end of the space.
             ascending(db, 2000, 300, m.added);
             return m;
         }},
        {"below the newest held", [&](CZorvDbDatabase& db) {
             Made m;
             ascending(db, 5000, 30, m.held);
             // The added handles, 1000 to 1299, all belong in front of the held 5000 to 5029.
             ascending(db, 1000, 300, m.added);
             return m;
         }},
        {"descending", [&](CZorvDbDatabase& db) {
             Made m;
             // Handles from 5000 down to 4701: each one belongs in front of those added before it.
             for (int i = 0; i < 300; ++i) m.added.push_back(segment(db, 5000 - i, i));
             return m;
         }},
        {"a handle an entity of the space already has", [&](CZorvDbDatabase& db) {
             Made m;
             ascending(db, 1000, 10, m.held);
             // Handles 1005 to 1009 are already held, while 1010 to 1014 are free. 1003 clashes
             // once more after them, and the last ten are free again, so the adding has to carry
             // on properly after a clash.
             ascending(db, 1005, 10, m.added);
             m.added.push_back(segment(db, 1003, 3));
             ascending(db, 3000, 10, m.added);
             return m;
         }},
        {"a handle twice among those added", [&](CZorvDbDatabase& db) {
             Made m;
             ascending(db, 1000, 260, m.added);
             // Repeats 1259, the handle just added as the last of 1000 to 1259. The clash is
             // therefore within the batch, and a look at what the space held beforehand would not
             // find it.
             m.added.push_back(segment(db, 1259, 4));
             ascending(db, 1260, 10, m.added);
             return m;
         }},
        {"of no database yet, and a copy named after its source", [&](CZorvDbDatabase& db) {
             Made m;
             ascending(db, 1000, 5, m.added);
             // Made with no database, so joining has to give it one.
             auto* loose = new CTestSegment(nullptr);
             loose->setCreatedTime(1010);
             m.added.push_back(loose);
             // Copied from the second entity before either is in the database, then given a handle
             // of its own.
             auto* copy = new CTestSegment(*static_cast<CTestSegment*>(m.added[1]));
             copy->setCreatedTime(1011);
             m.added.push_back(copy);
             ascending(db, 1020, 5, m.added);
             return m;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvDbDatabase one, all;
        // The maker runs once for each database, as an entity can belong to only one of them. The
        // two results match position by position.
        Made a = c.make(one), b = c.make(all);
        // (The copy in `all` names its source there; `one`'s names its own source.)
        for (CZorvDbEntity* e : a.held) {
            CZorvDbObjectId id;
            one.addEntity(e, id);
        }
        for (CZorvDbEntity* e : b.held) {
            CZorvDbObjectId id;
            all.addEntity(e, id);
        }
        for (CZorvDbEntity* e : a.added) {
            CZorvDbObjectId id;
            one.addEntity(e, id);
        }
        // For the empty case the size is 0 and the data pointer may be null, so the call must not
        // read through it.
        all.addEntities(b.added.data(), b.added.size());
        // Held entities first and then the added ones, on both sides, so a position names the same
        // entity in either database.
        std::vector<CZorvDbEntity*> orderA = a.held, orderB = b.held;
        orderA.insert(orderA.end(), a.added.begin(), a.added.end());
        orderB.insert(orderB.end(), b.added.begin(), b.added.end());
        EXPECT_EQ(SetContents(all, orderB), SetContents(one, orderA));
        // No two entities of the space share a handle.
        std::set<std::uint64_t> handles;
        // An insert reports false for a handle already seen. A repeated handle must therefore have
        // been replaced when its entity was added, although the makers set some twice.
        for (const CZorvDbObjectId& id : all.blockTable()->currentSpace()->entities())
            EXPECT_TRUE(handles.insert(id.getPObject()->getCreatedTime()).second);
        // As many handles as entities made: none was dropped from the space because of a clash.
        EXPECT_EQ(handles.size(), orderB.size());
    }
}
