// The hatch entity: its record and the re-linking of its boundaries after reading, boundary
// handling, explode with undo, transforms, window tests and copies.
#include "hatchfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace entitytest;

// Builds hatches over squares, circles and open curves, then checks what a hatch stores, what it
// draws and who owns its boundaries. The storage tests save the fixture's drawing to bytes, read
// these into a second database, and compare sizes, ids, lines and a second save with the first.
// The global `_gpDatabase` is pointed at whichever drawing is about to be saved, so a test that
// saves the read drawing switches it first. Lines exist only after a regeneration, so tests call
// MakeHatch or a change notice before they look at Lines or Base.
TEST_F(HatchTest, RecordRoundTripsAndRelinksItsBoundaries)
{
    const std::size_t empty = emptyDrawingSize();
    auto* a = square(0, 0, 10);
    auto* b = square(2, 2, 3);
    CZorvDbHatch* h = hatch(L"Stripes", {a, b});
    h->SetScale(2.5);
    h->SetRotation(0.25);
    h->MakeHatch();
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // Four vertices of 44 bytes follow 53 bytes of other data, so a square takes 229 bytes. The
    // hatch takes 145 bytes plus 8 for each boundary id, here 161, so the drawing grows by 2 * 229
    // + 161 = 619.
    const std::size_t polylineRecord = 4 + 13 + 26 + 10 + 44 * 4;
    EXPECT_EQ(bytes.size() - empty, 2 * polylineRecord + 4 + 13 + 26 + 102 + 8 * 2);
    // The own fields after the name: base point, scale, rotation, 2 boundaries and their ids.
    Bytes own;
    // The base is the centre of the boundaries' common extent, set by MakeHatch: the inner square
    // spans 2 to 5 and adds nothing to 0 to 10, which gives (5, 5).
    own.point(5, 5).f64(2.5).f64(0.25);
    // The count is a u16 with its low byte first, so 2 is stored as 2, 0.
    own.data.push_back(2);
    own.data.push_back(0);
    for (CZorvDbEntity* e : {static_cast<CZorvDbEntity*>(a), static_cast<CZorvDbEntity*>(b)}) {
        const std::uint64_t id = e->hardObjectId();
        // Ids are written low byte first in 8 bytes, in the order the boundaries were added.
        for (int i = 0; i < 8; ++i) own.data.push_back(static_cast<unsigned char>(id >> (8 * i)));
    }
    EXPECT_TRUE(Contains(bytes, own.data));

    auto back = readBack(bytes);
    CZorvDbHatch* read = FindHatch(*back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::wstring(read->Pattern().GetString()), L"Stripes");
    EXPECT_EQ(read->Scale(), 2.5);
    EXPECT_EQ(read->Rotation(), 0.25);
    EXPECT_EQ(read->hatchPattern().count(), 1) << "the pattern is read again from the pattern file";
    ASSERT_EQ(read->BoundaryIds().size(), 2u);
    ASSERT_EQ(read->Boundaries().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read->Boundaries()[i]->hardObjectId(), read->BoundaryIds()[i]);
        EXPECT_EQ(read->Boundaries()[i]->boundaryFlag(), 1);
        EXPECT_TRUE(read->Boundaries()[i]->IsDbEntity());
    }
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes) << "byte-exact";

    // Moving a boundary of the read drawing regenerates the hatch.
    read->MakeHatch();
    auto* outer = dynamic_cast<CZorvDbPolyline*>(read->Boundaries()[0]);
    ASSERT_NE(outer, nullptr);
    outer->TranslateBy(CZorvGeVector2d(0, 40));
    outer->setGripPoints();
    outer->OnCurveChanged();
    // A hatch that never heard of the change would be clean as well, so this check alone proves
    // little; the new base below shows that the lines were really made again.
    EXPECT_FALSE(read->IsDirty());
    EXPECT_NEAR(read->Base().y, 26, 1e-9) << "the extent of both boundaries: 2 to 50";
}

TEST_F(HatchTest, AMissingBoundaryIsDroppedAfterReading)
{
    auto* a = square(0, 0, 10);
    auto* b = square(2, 2, 3);
    CZorvDbHatch* h = hatch(L"Stripes", {a, b});
    std::vector<unsigned char> bytes = saveBytes(*db);
    // The hatch's second boundary id made to name nothing in the file.
    Bytes ids;
    // Both ids are joined into one run of 16 bytes, because the hatch record holds them side by
    // side; a single id could also match elsewhere in the file.
    for (CZorvDbEntity* e : h->Boundaries())
        for (int i = 0; i < 8; ++i) ids.data.push_back(static_cast<unsigned char>(e->hardObjectId() >> (8 * i)));
    const auto at = std::search(bytes.begin(), bytes.end(), ids.data.begin(), ids.data.end());
    ASSERT_NE(at, bytes.end());
    // Bytes 8 to 15 of the run are the second id. Overwriting them in place keeps the record's
    // length, so the file still parses and only the link fails.
    std::fill(at + 8, at + 16, 0x01);
    auto back = readBack(bytes);
    CZorvDbHatch* read = FindHatch(*back);
    ASSERT_NE(read, nullptr);
    // The id list keeps the unresolved id while the pointer list leaves it out, so the two lists
    // can differ in length and must not be assumed to pair by index.
    EXPECT_EQ(read->BoundaryIds().size(), 2u);
    ASSERT_EQ(read->Boundaries().size(), 1u);
    EXPECT_EQ(read->Boundaries()[0]->hardObjectId(), read->BoundaryIds()[0]);
}

TEST_F(HatchTest, AnErasedBoundaryIsKeptWithItsHatchUntilTheHatchIsErased)
{
    const std::size_t empty = emptyDrawingSize();
    const std::size_t polylineRecord = 4 + 13 + 26 + 10 + 44 * 4;
    const std::size_t hatchRecord = 4 + 13 + 26 + 102 + 8 * 2;
    auto* outer = square(0, 0, 10);
    auto* island = square(2, 2, 3);
    CZorvDbHatch* h = hatch(L"Stripes", {outer, island});
    h->MakeHatch();
    const std::vector<CZorvGeLine2d> lines = h->Lines();
    ASSERT_FALSE(lines.empty());
    // Erased as the erase command erases: it stays in the drawing, unseen.
    outer->setObjectStatus(CZorvDbObject::kErased);
    h->SetScale(1.0);
    h->MakeHatch();
    EXPECT_EQ(h->Lines().size(), lines.size()) << "an erased boundary still bounds the hatch";

    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The erased square is still written because a live hatch refers to it: 2 * 229 + 161 = 619
    // bytes, the same as with both squares live.
    EXPECT_EQ(bytes.size() - empty, 2 * polylineRecord + hatchRecord);
    auto back = readBack(bytes);
    CZorvDbHatch* read = FindHatch(*back);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Boundaries().size(), 2u);
    EXPECT_TRUE(read->Boundaries()[0]->isErased());
    EXPECT_FALSE(read->Boundaries()[0]->isVisiable());
    EXPECT_FALSE(read->Boundaries()[1]->isErased());
    read->MakeHatch();
    ASSERT_EQ(read->Lines().size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(read->Lines()[i].startPoint(), lines[i].startPoint()) << i;
        EXPECT_EQ(read->Lines()[i].endPoint(), lines[i].endPoint()) << i;
    }
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes) << "kept again, byte-exact";

    // Once the hatch is erased too, neither is written; the live island is.
    _gpDatabase = db.get();
    h->setObjectStatus(CZorvDbObject::kErased);
    // Only the island's 229 bytes remain: with its hatch erased, nothing keeps the outer square in
    // the file.
    EXPECT_EQ(saveBytes(*db).size() - empty, polylineRecord);
    // A hatch's copy keeps the boundary unseen.
    h->resetObjectStatus(CZorvDbObject::kErased);
    std::unique_ptr<CZorvDbEntity> copy(h->CopyEntity());
    auto* c = dynamic_cast<CZorvDbHatch*>(copy.get());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Boundaries().size(), 2u);
    EXPECT_TRUE(c->Boundaries()[0]->isErased());
    EXPECT_FALSE(c->Boundaries()[1]->isErased());
}

TEST_F(HatchTest, ACorruptRecordFailsTheFileCleanly)
{
    CZorvDbHatch* h = hatch(L"Stripes", {square(0, 0, 10)});
    (void)h;
    std::vector<unsigned char> bytes = saveBytes(*db);
    // The hatch's boundary count is the u16 (1) just before its boundary's id; claim 65,535.
    const std::uint64_t id = h->Boundaries()[0]->hardObjectId();
    std::vector<unsigned char> idBytes;
    for (int i = 0; i < 8; ++i) idBytes.push_back(static_cast<unsigned char>(id >> (8 * i)));
    std::size_t at = 0;
    // The scan starts at 2 because it looks two bytes back for the count. The id alone may also
    // occur outside the hatch, so the bytes 1, 0 before it must match too; 0 in `at` means not
    // found.
    for (std::size_t i = 2; i + 8 <= bytes.size(); ++i)
        if (std::equal(idBytes.begin(), idBytes.end(), bytes.begin() + static_cast<long>(i)) && bytes[i - 2] == 1 &&
            bytes[i - 1] == 0)
            at = i - 2;
    ASSERT_NE(at, 0u);
    // With 65,535 boundaries the record would call for 524,280 bytes of ids, so the read must fail
    // instead of accepting the count.
    bytes[at] = 0xFF;
    bytes[at + 1] = 0xFF;
    auto back = std::make_unique<CZorvDbDatabase>();
    CMemFile in(bytes);
    EXPECT_FALSE(back->Read(in));
    _gpDatabase = db.get();
}

TEST_F(HatchTest, BoundariesMustBeClosedCurves)
{
    CZorvDbHatch* h = hatch(L"Stripes", {});
    // Regenerating first clears the dirty mark, so the check after the three refusals shows that a
    // refused boundary does not set it.
    h->MakeHatch();
    auto* arc = add(new CZorvDbArc(CZorvGePoint2d(0, 0), 1, 0, 1));
    auto* line = add(new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1)));
    EXPECT_FALSE(h->AddBoundary(arc));
    EXPECT_FALSE(h->AddBoundary(line));
    EXPECT_FALSE(h->AddBoundary(h));
    EXPECT_FALSE(h->IsDirty());
    auto* pl = add(square(0, 0, 1));
    EXPECT_TRUE(h->AddBoundary(pl));
    EXPECT_TRUE(h->AddBoundary(pl)) << "the same one may come twice";
    EXPECT_EQ(h->Boundaries().size(), 2u);
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(5, 5), 1));
    EXPECT_TRUE(h->AddBoundary(circle));
    EXPECT_EQ(circle->boundaryFlag(), 1);
    h->MakeHatch();
    EXPECT_FALSE(h->RemoveBoundary(line));
    EXPECT_FALSE(h->IsDirty()) << "a refused removal leaves the hatch clean";
    // Only one listing goes for each call: square, square, circle becomes two entries, and the
    // square still bounds the hatch once.
    EXPECT_TRUE(h->RemoveBoundary(pl));
    EXPECT_EQ(h->Boundaries().size(), 2u);
    EXPECT_EQ(pl->boundaryFlag(), 1) << "the entity keeps its mark";
    EXPECT_TRUE(h->IsDirty());
}

TEST_F(HatchTest, BoundariesOutsideTheDrawingBelongToTheHatchUntilItIsAdded)
{
    auto* h = new CZorvDbHatch(CStringW(L"Stripes"), 1, 0);
    auto* own = square(0, 0, 10);
    auto* shared = add(square(20, 0, 10));
    h->AddBoundary(own);
    h->AddBoundary(shared);
    add(h); // adds `own` to the drawing too
    EXPECT_TRUE(own->IsDbEntity());
    // The three are `own`, `shared` and the hatch; `shared` was in the drawing already and is not
    // added again.
    EXPECT_EQ(db->blockTable()->currentSpace()->getNumEntity(), 3);
    // A hatch outside the drawing frees what it owns (the sanitizer checks no leak and no
    // double free).
    auto* loose = new CZorvDbHatch(CStringW(L"Stripes"), 1, 0);
    loose->AddBoundary(square(0, 0, 1));
    loose->AddBoundary(shared);
    delete loose;
    // Reading `shared` after the delete also touches its memory, which would be freed by now if
    // the hatch had taken it for its own.
    EXPECT_TRUE(shared->IsDbEntity());
}

TEST_F(HatchTest, ExplodeAddsOneLinePerHatchLineAsOneUndoStep)
{
    // The centre is at 2.25 and the lines are 1 apart, so they lie at y = 0.25 to 4.25: five
    // lines, none of them on an edge.
    CZorvDbHatch* h = hatch(L"Stripes", {square(0, 0, 4.5)});
    const int before = db->blockTable()->currentSpace()->getNumEntity();
    h->Explode();
    const std::size_t n = h->Lines().size();
    ASSERT_GT(n, 2u);
    // The count grows by exactly the number of lines, so the hatch and its boundary stay in the
    // drawing.
    EXPECT_EQ(db->blockTable()->currentSpace()->getNumEntity(), before + static_cast<int>(n));
    ASSERT_EQ(undos().size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        // The first record opens the step with 0 and the later ones continue it with 1, which ties
        // all n records into one undo.
        EXPECT_EQ(undos()[i].bContinue, i == 0 ? 0 : 1);
        EXPECT_EQ(undos()[i].nEditKind, ZorvDbUndo::kAddedEntity);
        EXPECT_EQ(undos()[i].nClassType, ZorvDb::kLine);
    }
}

TEST_F(HatchTest, TransformsMoveTheBoundariesAndAdjustThePattern)
{
    auto* sq = square(0, 0, 10);
    CZorvDbHatch* h = hatch(L"Stripes", {sq});
    h->AddBoundary(sq); // listed twice, moved once
    h->MakeHatch();
    static_cast<CZorvDbEntity*>(h)->ScaleBy(2, 3, CZorvGePoint2d(0, 0));
    EXPECT_EQ(h->Scale(), 2.0) << "sy does not change the scale";
    EXPECT_TRUE(h->IsDirty());
    CZorvGePoint2d corner;
    sq->GetPointAt(2, corner);
    // Corner 2 starts at (10, 10), so one scaling gives (20, 30); moving it once per listing would
    // give (40, 90).
    EXPECT_EQ(corner, CZorvGePoint2d(20, 30));
    static_cast<CZorvDbEntity*>(h)->RotateBy(0.5, CZorvGePoint2d(0, 0));
    EXPECT_DOUBLE_EQ(h->Rotation(), 0.5);
    h->SetRotation(0.3);
    static_cast<CZorvDbEntity*>(h)->Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    // The unit vector at 0.3 mirrored about the x axis lies at -0.3, that is 2 pi - 0.3; plus pi.
    EXPECT_NEAR(h->Rotation(), 2 * std::numbers::pi - 0.3 + std::numbers::pi, 1e-12);
    // It stays at the old centre until the next MakeHatch works it out again from the moved
    // boundaries.
    EXPECT_EQ(h->Base(), CZorvGePoint2d(5, 5)) << "the base point is not moved by a transform";
}

TEST_F(HatchTest, WindowTestsUseTheLinesAsTheyAre)
{
    CZorvDbHatch h(CStringW(L"Stripes"), 1, 0);
    CZorvGePoint2d c1(0, 0), c2(100, 100);
    // With no lines, "all inside" holds trivially, while crossing needs at least one line and
    // fails.
    EXPECT_TRUE(h.checkInside(c1, c2));
    EXPECT_FALSE(h.checkInsideOrCross(c1, c2));
    EXPECT_EQ(h.isOn(CZorvGePoint2d(0, 0), 0.1), 0);
    h.AddBoundary(square(10, 10, 10));
    EXPECT_TRUE(h.Lines().empty()) << "no test regenerates";
    h.MakeHatch();
    EXPECT_TRUE(h.checkInside(c1, c2));
    // The lines run from x = 10 to 20, so this window's edge at 12 cuts them: they cross it but
    // are not inside.
    CZorvGePoint2d w1(0, 0), w2(12, 100);
    EXPECT_TRUE(h.checkInsideOrCross(w1, w2));
    EXPECT_FALSE(h.checkInside(w1, w2));
    EXPECT_EQ(h.isOn(CZorvGePoint2d(15, 15), 0.01), 1);
    // Starting at 5 shows that intersectWith itself sets the count to 0, even though the diagonal
    // passes through the hatch lines.
    int count = 5;
    std::vector<CZorvGePoint2d> points;
    EXPECT_FALSE(h.intersectWith(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(30, 30)), count, points,
                                 CZorvGeEntity2d::kOnBoth, 0.001));
    EXPECT_EQ(count, 0);
}

TEST_F(HatchTest, CopiesKeepPropertiesAndOwnCopiesOfTheBoundaries)
{
    CZorvDbHatch* h = hatch(L"Stripes", {square(0, 0, 10)});
    h->setColor(3);
    h->SetScale(4);
    CZorvDbEntity* copy = h->CopyEntity();
    ASSERT_NE(copy, nullptr);
    auto* c = dynamic_cast<CZorvDbHatch*>(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ColorIndex(), 3);
    EXPECT_EQ(c->Scale(), 4.0);
    ASSERT_EQ(c->Boundaries().size(), 1u);
    EXPECT_NE(c->Boundaries()[0], h->Boundaries()[0]);
    // The copied boundary is outside the drawing, so it belongs to the copy and goes with it when
    // the copy is deleted.
    EXPECT_FALSE(c->Boundaries()[0]->IsDbEntity());
    c->MakeHatch();
    h->MakeHatch();
    EXPECT_EQ(c->Lines().size(), h->Lines().size());
    delete copy;
    // Assignment pairs the boundaries by position over the smaller list.
    CZorvDbHatch two(CStringW(L"Stripes"), 1, 0);
    two.AddBoundary(square(0, 0, 1));
    two.AddBoundary(square(5, 5, 1));
    CZorvDbHatch one(CStringW(L"Stripes"), 1, 0);
    one.AddBoundary(square(100, 100, 2));
    two = one;
    CZorvGePoint2d p;
    static_cast<CZorvDbPolyline*>(two.Boundaries()[0])->GetPointAt(0, p);
    EXPECT_EQ(p, CZorvGePoint2d(100, 100));
    one = two; // the other list is longer: only the first is assigned
    EXPECT_EQ(one.Boundaries().size(), 1u);
}

TEST_F(HatchTest, ALongPatternNameIsCutToTheField)
{
    CZorvDbHatch h(CStringW(L"A_pattern_name_much_longer_than_the_field_holds"), 1, 0);
    EXPECT_EQ(h.Pattern().GetLength(), CZorvDbHatch::kMaxPatternName);
    // No MakeHatch is called, so the message comes from the constructor, which already looks the
    // name up.
    EXPECT_EQ(messages().size(), 1u) << "not in the pattern file";
}

TEST_F(HatchTest, StoredDrawingWithHatchesReadsBackByteExact)
{
    const std::vector<unsigned char> bytes = fileBytes(ZORV_FIXTURES "/qdxentities/hatch.qdx");
    ASSERT_FALSE(bytes.empty());
    auto back = readBack(bytes);
    std::vector<CZorvDbHatch*> hatches;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        if (auto* h = dynamic_cast<CZorvDbHatch*>(id.getPObject())) hatches.push_back(h);
    ASSERT_EQ(hatches.size(), 2u);
    EXPECT_EQ(hatches[0]->Boundaries().size(), 2u) << "a square with a circle inside";
    EXPECT_EQ(hatches[1]->Boundaries().size(), 1u);
    _gpDatabase = back.get();
    EXPECT_TRUE(saveBytes(*back) == bytes);
    hatches[0]->MakeHatch();
    EXPECT_FALSE(hatches[0]->Lines().empty());
    // Cut anywhere inside the last entities, the file is refused, never misread.
    for (std::size_t cut = bytes.size() - 300; cut < bytes.size(); cut += 23) {
        // The cuts start 300 bytes before the end and step by 23, which makes 14 of them, the last
        // one short by a single byte. A new database each time keeps the remains of one failed
        // read out of the next.
        CZorvDbDatabase partial;
        CMemFile in(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(partial.Read(in)) << cut;
    }
}
