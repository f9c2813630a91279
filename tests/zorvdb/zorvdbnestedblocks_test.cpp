// Blocks inserted many times inside blocks inserted many times: every insert keeps its own
// copies, nested ones included, so a small file can stand for copies without end. Reading
// counts them (by the rules the inserts copy by) and refuses a drawing whose nested blocks
// would multiply it far past what it holds; drawings below the limit read, show and save as
// before, and each level of nested blocks is built once.
#include "entityfixture.h"
#include "nestedblockdrawing.h"

#include "zorvdb/dbcommand/zorvediting.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/zorvdblog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace entitytest;
using NestedBlocksTest = EntityTest;

namespace {

// Copies held by an insert, those of its nested inserts included (rebuilding them as needed),
// and the lines among them.
void CountHeld(CZorvDbBlockInsert& insert, std::uint64_t& copies, std::uint64_t& lines)
{
    for (const CZorvDbObjectId& id : *insert.GetInsertEntity()) {
        ++copies;
        auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
        if (entity->classType() == ZorvDb::kLine) ++lines;
        if (auto* inner = dynamic_cast<CZorvDbBlockInsert*>(entity)) CountHeld(*inner, copies, lines);
    }
}

// The lines the current space shows, its own and those its inserts hold at every level, as
// their end points (rounded, sorted): what the window draws.
using ShownLine = std::array<long long, 4>;
void CollectShown(const ZorvDbIdSet& ids, std::vector<ShownLine>& out)
{
    for (const CZorvDbObjectId& id : ids) {
        auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
        if (!entity || entity->isErased()) continue;
        if (auto* line = dynamic_cast<CZorvDbLine*>(entity)) {
            const auto at = [](double v) { return std::llround(v * 1e6); };
            out.push_back({at(line->StartPoint().x), at(line->StartPoint().y), at(line->EndPoint().x),
                           at(line->EndPoint().y)});
        }
        if (auto* inner = dynamic_cast<CZorvDbBlockInsert*>(entity)) CollectShown(*inner->GetInsertEntity(), out);
    }
}
std::vector<ShownLine> ShownLinesOf(CZorvDbDatabase& d)
{
    std::vector<ShownLine> out;
    CollectShown(d.blockTable()->currentSpace()->entities(), out);
    std::sort(out.begin(), out.end());
    return out;
}

CZorvDbBlockInsert* ModelInsert(CZorvDbDatabase& d)
{
    for (const CZorvDbObjectId& id : d.blockTable()->currentSpace()->entities())
        if (auto* insert = dynamic_cast<CZorvDbBlockInsert*>(static_cast<CZorvDbEntity*>(id.getPObject())))
            if (!insert->isErased()) return insert;
    return nullptr;
}

} // namespace

TEST_F(NestedBlocksTest, DrawingsWhoseInsertsWouldMakeTooManyCopiesAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        int levels, fanout;
    } cases[] = {{"7 levels of 8", 7, 8}, {"8 levels of 8", 8, 8}, {"20 levels of 3", 20, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = nestedblocks::Drawing(c.levels, c.fanout, false);
        const std::vector<unsigned char> bytes = saveBytes(*source);
        if (c.levels == 7) {
            EXPECT_LT(bytes.size(), 50'000u);
        }
        CZorvDbDatabase target;
        CMemFile in(bytes);
        EXPECT_FALSE(target.Read(in));
        const std::wstring why = target.LastFileError();
        EXPECT_NE(why.find(L"the drawing is too large to show: blocks inserted inside blocks would make "),
                  std::wstring::npos)
            << CStringA(why.c_str()).GetString();
        // The file holds a few dozen entities: the copies a drawing may always make are the limit.
        EXPECT_NE(why.find(L"copies of entities, more than 250000 (the most through L1 > L2 > L3"), std::wstring::npos)
            << CStringA(why.c_str()).GetString();
    }
}

TEST_F(NestedBlocksTest, CopiesAreCountedAsTheInsertsMakeThem)
{
    // Two blocks that insert each other, besides the nested drawings.
    const auto mutual = [] {
        auto d = nestedblocks::Drawing(2, 2, true);
        CZorvDbBlockTableRecord *first = nullptr, *second = nullptr;
        d->blockTable()->getRecord(L"L1", first);
        d->blockTable()->getRecord(L"L2", second);
        CZorvDbDatabase* previous = _gpDatabase;
        _gpDatabase = d.get();
        auto* back = new CZorvDbBlockInsert(d.get());
        CZorvDbObjectId id;
        d->addEntityToBlock(second, back, id);
        back->SetBlockTableRecord(first);
        _gpDatabase = previous;
        return d;
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CZorvDbDatabase>()> make;
        std::uint64_t copies, nested;
    } cases[] = {
        // 8 * (1 + 8 * (1 + 8 * (1 + 8 * 2))), of which the first 8 are the block's own.
        {"5 levels of 8", [] { return nestedblocks::Drawing(5, 8, false); }, 8776, 8768},
        // 16 levels of a line and an insert at most.
        {"chain of 20", [] { return nestedblocks::Drawing(20, 1, true); }, 32, 30},
        // L1 holds a line and two inserts of L2, which holds a line and an insert of L1 (which
        // shows nothing inside L1's own copies): 3 + 2 * 2.
        {"blocks that insert each other", mutual, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = c.make();
        _gpDatabase = d.get();
        CZorvDbBlockInsert* top = ModelInsert(*d);
        ASSERT_NE(top, nullptr);
        const std::uint64_t counted = d->insertCopies().CopiesOf(*top);
        EXPECT_EQ(counted, c.copies);
        EXPECT_EQ(d->insertCopies().NestedCopiesOf(*top), c.nested);
        // What the inserts hold once rebuilt is what was counted.
        std::uint64_t held = 0, lines = 0;
        CountHeld(*top, held, lines);
        EXPECT_EQ(held, counted);
        // The drawing's count is that of its one shown insert, far below the limit.
        const CZorvDbInsertCopies::Count count = d->insertCopies().Drawing();
        EXPECT_EQ(count.nested, c.nested);
        EXPECT_FALSE(count.refused());
        EXPECT_TRUE(count.chain.empty());
        _gpDatabase = db.get();
    }
}

TEST_F(NestedBlocksTest, NestedDrawingsBelowTheLimitReadShowAndSaveAsBefore)
{
    struct Case {
        const char* name;
        int levels, fanout;
        bool linePerBlock;
        std::uint64_t modelLines;
    } cases[] = {{"5 levels of 8", 5, 8, false, 8 * 8 * 8 * 8},
                 {"6 levels of 8", 6, 8, false, 8 * 8 * 8 * 8 * 8},
                 // Sixteen levels are shown, one line each.
                 {"chain of 200", 200, 1, true, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = nestedblocks::Drawing(c.levels, c.fanout, c.linePerBlock);
        const std::vector<unsigned char> bytes = saveBytes(*source);
        auto back = readBack(bytes);
        _gpDatabase = back.get();
        CZorvDbBlockInsert* top = ModelInsert(*back);
        ASSERT_NE(top, nullptr);
        std::uint64_t copies = 0, lines = 0;
        CountHeld(*top, copies, lines);
        EXPECT_EQ(lines, c.modelLines);
        // The copies lie where the blocks put them: inside the extents of the whole.
        const CZorvDbRect r = top->GetOutRect();
        EXPECT_GE(r.left, 0.0);
        EXPECT_GE(r.top, 0.0);
        EXPECT_GT(r.right, 0.8);
        // Saved again, the drawing is the file it was read from.
        EXPECT_TRUE(saveBytes(*back) == bytes);
        _gpDatabase = db.get();
    }
}

TEST_F(NestedBlocksTest, ANestedDrawingShowsAfterExplodeWhatItsSaveReopensTo)
{
    // Read from a file, the top insert exploded, then one of the inserts it left in model space
    // exploded in turn: what the window shows is what the saved file shows once reopened.
    auto source = nestedblocks::Drawing(4, 3, true);
    auto read = readBack(saveBytes(*source));
    _gpDatabase = read.get();
    const std::vector<ShownLine> before = ShownLinesOf(*read);
    // 1 + 3 + 9 + 27 lines, one per block copy.
    ASSERT_EQ(before.size(), 40u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the top insert exploded" : "a nested insert exploded");
        CZorvDbBlockInsert* insert = ModelInsert(*read);
        ASSERT_NE(insert, nullptr);
        ASSERT_TRUE(ZorvEditing::ExplodeEntity(insert, false));
        // Exploding changes how the drawing is held, never what it shows.
        EXPECT_EQ(ShownLinesOf(*read), before);
        auto reopened = readBack(saveBytes(*read));
        _gpDatabase = reopened.get();
        EXPECT_EQ(ShownLinesOf(*reopened), before);
        _gpDatabase = read.get();
    }
    _gpDatabase = db.get();
}

TEST_F(NestedBlocksTest, EveryLevelOfNestedBlocksIsBuiltOnce)
{
    // Were each nested copy built once more as it is copied, 18 levels would take 2^18 builds.
    auto d = nestedblocks::Drawing(18, 1, true);
    _gpDatabase = d.get();
    CZorvDbBlockInsert* top = ModelInsert(*d);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isDirty());
    const std::uint64_t before = CTestSegment(d.get()).getCreatedTime();
    top->setGripPoints();
    const std::uint64_t objects = CTestSegment(d.get()).getCreatedTime() - before;
    std::uint64_t copies = 0, lines = 0;
    CountHeld(*top, copies, lines);
    EXPECT_EQ(copies, 32u);
    // The copies and the few rectangles their extents are measured with.
    EXPECT_LT(objects, 40u * copies) << objects;
    _gpDatabase = db.get();
}

TEST_F(NestedBlocksTest, CopiesAreWeighedByWhatTheyHold)
{
    using nestedblocks::Content;
    // Each block inserts the next ten times; the last holds a polyline, a square hatched in
    // about 700 lines, or a text of 250 characters; model space one insert of the first. The
    // first (five levels of a polyline of 20,000 vertices) is the 917 KB drawing that made
    // 10,000 copies of the polyline, each of 20,000 vertices, and ran out of memory. The nested
    // copies may be 250,000, or 500 times what the drawing holds: the polyline's drawings hold
    // about 10,000 or 5,000 copies' worth, the others a few hundred at most.
    struct Case {
        const char* name;
        int levels;
        Content last;
        double scale;
        bool reads;
    } cases[] = {
        {"5 levels, a polyline of 20,000 vertices", 5, {Content::kPolyline, 20000}, 1.0, false},
        // 1,000 copies of the polyline: 1,000 times what the file holds.
        {"4 levels, a polyline of 20,000 vertices", 4, {Content::kPolyline, 20000}, 1.0, false},
        // 100 copies: 100 times.
        {"3 levels, a polyline of 10,000 vertices", 3, {Content::kPolyline, 10000}, 1.0, true},
        {"4 levels, a hatch of 700 lines", 4, {Content::kHatch, 700}, 1.0, false},
        {"3 levels, a hatch of 700 lines", 3, {Content::kHatch, 700}, 1.0, true},
        // The hatch inserted a thousand times larger: its copies' lines as many more (each up to
        // the most one hatch generates).
        {"3 levels, a hatch of 700 lines, 1000 times larger", 3, {Content::kHatch, 700}, 1000.0, false},
        {"4 levels, a text of 250 characters", 4, {Content::kText, 250}, 1.0, false},
        {"3 levels, a text of 250 characters", 3, {Content::kText, 250}, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = nestedblocks::Drawing(c.levels, 10, false, L"L", c.last);
        if (c.scale != 1.0) {
            CZorvDbBlockInsert* top = ModelInsert(*source);
            ASSERT_NE(top, nullptr);
            top->SetScale(c.scale, c.scale);
        }
        _gpDatabase = source.get();
        const std::vector<unsigned char> bytes = saveBytes(*source);
        if (c.levels == 5 && c.last.kind == Content::kPolyline) {
            EXPECT_GT(bytes.size(), 900'000u);
            EXPECT_LT(bytes.size(), 1'000'000u);
        }
        // Counted, the drawing is weighed as it reads.
        const CZorvDbInsertCopies::Count count = source->insertCopies().Drawing();
        EXPECT_EQ(count.refused(), !c.reads) << count.nested << " nested copies, " << count.limit << " at most";
        CZorvDbDatabase target;
        _gpDatabase = &target;
        CMemFile in(bytes);
        EXPECT_EQ(target.Read(in), c.reads);
        if (!c.reads) {
            // Refused before any copy is made, with the chain of blocks that makes the most.
            const std::wstring why = target.LastFileError();
            EXPECT_NE(why.find(L"the drawing is too large to show: blocks inserted inside blocks would make"),
                      std::wstring::npos)
                << CStringA(why.c_str()).GetString();
            const std::wstring chain = c.levels == 5   ? L"L1 > L2 > L3 > L4 > L5"
                                       : c.levels == 4 ? L"L1 > L2 > L3 > L4"
                                                       : L"L1 > L2 > L3";
            EXPECT_NE(why.find(L"(the most through " + chain + L")"), std::wstring::npos)
                << CStringA(why.c_str()).GetString();
        }
        _gpDatabase = db.get();
    }
}

TEST_F(NestedBlocksTest, AVertexWeighsWhatItsCopiesHold)
{
    using nestedblocks::Content;
    // Three levels of four inserts, the last block holding a polyline of 1,000 vertices: the
    // model-space insert makes 4 + 16 insert copies and 16 polylines, each of them one copy and
    // one more per kVerticesPerCopy vertices.
    auto d = nestedblocks::Drawing(3, 4, false, L"L", {Content::kPolyline, 1000});
    _gpDatabase = d.get();
    const std::uint64_t per = CZorvDbBlockInsert::kVerticesPerCopy;
    CZorvDbBlockInsert* top = ModelInsert(*d);
    ASSERT_NE(top, nullptr);
    const std::uint64_t model = (4 + 16) * per + 16 * (per + 1000);
    EXPECT_EQ(d->insertCopies().CopiesOf(*top), (model + per - 1) / per);
    // The drawing holds the polyline once, the eight inserts of the blocks and the one of
    // model space.
    EXPECT_EQ(d->insertCopies().OwnCopies(), (per + 1000 + 9 * per + per - 1) / per);
    // What the model-space insert holds once rebuilt is what it was counted for.
    std::uint64_t copies = 0, vertices = 0;
    std::function<void(CZorvDbBlockInsert&)> walk = [&](CZorvDbBlockInsert& insert) {
        for (const CZorvDbObjectId& id : *insert.GetInsertEntity()) {
            ++copies;
            auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
            if (auto* pl = dynamic_cast<CZorvDbPolyline*>(entity)) vertices += pl->NumVerts();
            if (auto* inner = dynamic_cast<CZorvDbBlockInsert*>(entity)) walk(*inner);
        }
    };
    walk(*top);
    EXPECT_EQ(copies * per + vertices, model);
    _gpDatabase = db.get();
}

namespace {
// Adds to `block` an insert bound to `named` (or, when null, naming `name`, which the drawing
// may not hold).
CZorvDbBlockInsert* InsertInto(CZorvDbDatabase& d, CZorvDbBlockTableRecord* block, CZorvDbBlockTableRecord* named,
                               const wchar_t* name = L"")
{
    auto* insert = new CZorvDbBlockInsert(&d);
    CZorvDbObjectId id;
    d.addEntityToBlock(block, insert, id);
    if (named) {
        insert->SetBlockTableRecord(named);
        return insert;
    }
    // The name of a block that is then renamed: the insert keeps the name, which the drawing
    // read back does not hold.
    static int renamed = 0;
    CZorvDbBlockTableRecord* stand = nestedblocks::NewBlock(d, name);
    insert->SetBlockTableRecord(stand);
    d.blockTable()->reName(stand, (std::wstring(name) + L" renamed " + std::to_wstring(++renamed)).c_str());
    return insert;
}

std::vector<std::wstring>& LoggedNotes()
{
    static std::vector<std::wstring> notes;
    return notes;
}
void LogNote(const wchar_t* text) { LoggedNotes().push_back(text); }
} // namespace

TEST_F(NestedBlocksTest, RingsAndMissingBlocksAreNamedWhenRead)
{
    struct Case {
        const char* name;
        std::function<void(CZorvDbDatabase&)> build;
        std::vector<std::wstring> damage;
    } cases[] = {
        {"a block inserting itself",
         [](CZorvDbDatabase& d) {
             CZorvDbBlockTableRecord* self = nestedblocks::NewBlock(d, L"SELF");
             nestedblocks::Fill(d, self, {});
             InsertInto(d, self, self);
             InsertInto(d, d.blockTable()->currentSpace(), self);
         },
         {L"Block \"SELF\" inserts itself: that insert shows nothing where the block is shown (it saves again as it "
          L"was read)"}},
        {"a ring of three",
         [](CZorvDbDatabase& d) {
             CZorvDbBlockTableRecord* b1 = nestedblocks::NewBlock(d, L"B1");
             CZorvDbBlockTableRecord* b2 = nestedblocks::NewBlock(d, L"B2");
             CZorvDbBlockTableRecord* b3 = nestedblocks::NewBlock(d, L"B3");
             nestedblocks::Fill(d, b1, {});
             InsertInto(d, b3, b2);
             InsertInto(d, b2, b1);
             InsertInto(d, b1, b3);
             InsertInto(d, d.blockTable()->currentSpace(), b3);
         },
         {L"Blocks insert one another in a ring, B1 > B3 > B2 > B1: an insert of a block inside its own copies shows "
          L"nothing, so the ring is shown once round (the inserts save again as they were read)"}},
        {"inserts of blocks the drawing does not hold",
         [](CZorvDbDatabase& d) {
             CZorvDbBlockTableRecord* door = nestedblocks::NewBlock(d, L"DOOR");
             nestedblocks::Fill(d, door, {});
             InsertInto(d, door, nullptr, L"HINGE");
             InsertInto(d, d.blockTable()->currentSpace(), nullptr, L"WINDOW");
             InsertInto(d, d.blockTable()->currentSpace(), nullptr, L"WINDOW");
             InsertInto(d, d.blockTable()->currentSpace(), door);
         },
         {L"An insert in block \"DOOR\" names block \"HINGE\", which the drawing does not hold: it shows nothing (it "
          L"keeps the name and saves it again)",
          L"2 inserts in model space name block \"WINDOW\", which the drawing does not hold: they show nothing (they "
          L"keep the name and save it again)"}},
    };
    const ZorvDbLogSink oldLog = ZorvDbSetLogSink(&LogNote);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvDbDatabase source;
        _gpDatabase = &source;
        c.build(source);
        const std::vector<unsigned char> bytes = saveBytes(source);
        LoggedNotes().clear();
        CZorvDbDatabase back;
        _gpDatabase = &back;
        CMemFile in(bytes);
        ASSERT_TRUE(back.Read(in)) << CStringA(back.LastFileError().c_str()).GetString();
        // Named where a host finds it, and in the library's log.
        EXPECT_EQ(back.ReadDamage(), c.damage);
        EXPECT_EQ(LoggedNotes(), c.damage);
        // The drawing is the file it was read from.
        EXPECT_TRUE(saveBytes(back) == bytes);
        _gpDatabase = db.get();
    }
    ZorvDbSetLogSink(oldLog);
}

TEST_F(NestedBlocksTest, ADefinitionInsertedLaterIsBoundedTheSameWay)
{
    using nestedblocks::Content;
    // The 917 KB drawing with only its last block shown reads; an insert of its first block
    // would make 100 million copies of the polyline's worth: the routes that add one refuse it
    // or leave it empty, and say why through the chain of blocks.
    auto source = nestedblocks::Drawing(5, 10, false, L"L", {Content::kPolyline, 20000}, 5);
    auto d = readBack(saveBytes(*source));
    _gpDatabase = d.get();
    CZorvDbBlockTableRecord* first = nullptr;
    ASSERT_TRUE(d->blockTable()->getRecord(L"L1", first));
    CZorvDbBlockTableRecord* model = d->blockTable()->currentSpace();
    const int before = model->getNumEntity();
    // (The drawing holds the insert itself once it is added.)
    const auto reason = [](int own) {
        return L"blocks inserted inside blocks would make 100021100 copies of entities, more than 500 times the " +
               std::to_wstring(own) + L" the drawing itself holds (the most through L1 > L2 > L3 > L4 > L5)";
    };
    {
        SCOPED_TRACE("added as a command adds it");
        messages().clear();
        undos().clear();
        auto* insert = new CZorvDbBlockInsert(d.get());
        insert->SetBlockTableRecord(first);
        EXPECT_TRUE(ZorvDbAddEntityWithUndo(*d, insert, false).isNull());
        EXPECT_EQ(model->getNumEntity(), before);
        EXPECT_TRUE(undos().empty());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], L"Block \"L1\" was not inserted: " + reason(10042) + L".");
    }
    {
        SCOPED_TRACE("added by the public call");
        const ZorvDbLogSink oldLog = ZorvDbSetLogSink(&LogNote);
        LoggedNotes().clear();
        auto* insert = new CZorvDbBlockInsert(d.get());
        CZorvDbObjectId id;
        d->addEntity(insert, id);
        insert->SetBlockTableRecord(first);
        insert->setGripPoints();
        EXPECT_TRUE(insert->GetInsertEntity()->empty());
        EXPECT_TRUE(insert->isDirty());
        ASSERT_EQ(LoggedNotes().size(), 1u);
        EXPECT_EQ(LoggedNotes()[0], L"An insert of block \"L1\" is not shown: " + reason(10043) + L".");
        // Drawn again, it says nothing more.
        insert->setGripPoints();
        EXPECT_EQ(LoggedNotes().size(), 1u);
        ZorvDbSetLogSink(oldLog);
        // Saved, the drawing is refused as the hostile file is.
        CZorvDbDatabase again;
        _gpDatabase = &again;
        CMemFile in(saveBytes(*d));
        EXPECT_FALSE(again.Read(in));
        EXPECT_EQ(again.LastFileError(), L"the drawing is too large to show: " + reason(10043));
        _gpDatabase = d.get();
        insert->Erase();
        delete insert;
    }
    {
        SCOPED_TRACE("an insert of the last block, copied by a command");
        messages().clear();
        CZorvDbBlockInsert* shown = ModelInsert(*d);
        ASSERT_NE(shown, nullptr);
        auto* copy = static_cast<CZorvDbBlockInsert*>(shown->CopyEntity());
        EXPECT_FALSE(ZorvDbAddEntityWithUndo(*d, copy, false).isNull());
        EXPECT_TRUE(messages().empty());
        EXPECT_FALSE(copy->GetInsertEntity()->empty());
    }
    _gpDatabase = db.get();
}
