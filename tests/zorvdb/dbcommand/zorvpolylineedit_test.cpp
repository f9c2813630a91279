// The polyline editing command with scripted input (close, open, break, join, fillet, the
// conversion of a picked line or arc), the join and break operations on their own, and the undo
// of every edit.
#include "polylinefixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"

#include <cmath>
#include <set>

namespace {

using P = CZorvGePoint2d;

class ZorvPolylineEditTest : public ZorvPolylineTest {
protected:
    CZorvDbLine* addLine(double x1, double y1, double x2, double y2)
    {
        auto* l = new CZorvDbLine(P(x1, y1), P(x2, y2));
        CZorvDbObjectId id;
        db->addEntity(l, id);
        return l;
    }
    // Runs the editing command on the entity under (x, y) with the keys that follow.
    CZorvDbEntity* Edit(double x, double y, const std::function<void(CZorvInputScript&)>& steps)
    {
        CZorvInputScript script;
        Click(script, x, y);
        steps(script);
        unsigned long option = 0;
        CZorvDbEntity* e = handler->DoCommand(ZorvDb::kCmdPolylineEdit, option);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_FALSE(handler->IsInputActive());
        return e;
    }
    static std::vector<P> Points(const CZorvDbPolyline& pl)
    {
        std::vector<P> out;
        for (unsigned long i = 0; i < pl.NumVerts(); ++i) out.push_back(Vertex(pl, i));
        return out;
    }
    void ExpectPoints(const CZorvDbPolyline& pl, const std::vector<P>& expected)
    {
        ASSERT_EQ(pl.NumVerts(), expected.size());
        for (unsigned long i = 0; i < expected.size(); ++i) ExpectNear(Vertex(pl, i), expected[i], 1e-9);
    }
};

TEST_F(ZorvPolylineEditTest, CloseAndOpenRecordAndUndo)
{
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0}, {P(25, 20), 0}}, false);
    EXPECT_EQ(Edit(15, 5, [&](CZorvInputScript& s) { Type(s, L"c"); }), pl);
    EXPECT_TRUE(pl->IsClosed());
    // The last vertex's bulge (closing works the closing arc out anew), then the closing.
    ASSERT_EQ(undo->UndoList().size(), 2u);
    EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kReclose);
    EXPECT_EQ(undo->UndoList().back().nEditKind, ZorvDbUndo::kBulge);
    EXPECT_FALSE(undo->UndoList().back().bContinue);
    // Closing it again changes and records nothing.
    Edit(15, 5, [&](CZorvInputScript& s) { Type(s, L"C"); });
    EXPECT_EQ(undo->UndoList().size(), 2u);
    Edit(15, 5, [&](CZorvInputScript& s) { Type(s, L"O"); });
    EXPECT_FALSE(pl->IsClosed());
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(pl->IsClosed());
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(pl->IsClosed());
    // Two vertices cannot be closed.
    CZorvDbPolyline* two = addPolyline({{P(5, 25), 0}, {P(25, 25), 0}}, false);
    Edit(15, 25, [&](CZorvInputScript& s) { Type(s, L"C"); });
    EXPECT_FALSE(two->IsClosed());
}

TEST_F(ZorvPolylineEditTest, UndoingAnOpeningOrAClosingGivesBackTheClosingArc)
{
    // Opening and closing work the closing arc out anew from the last arc: undone, the polyline
    // has the closing arc it had (undone by the flag alone, its last bulge stayed the new one).
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(15, 5), 0.5}, {P(15, 15), 0}}, true);
    // A closing arc of the drafter's own (as a drag of its midpoint's grip gives).
    pl->SetBulgeAt(2, 0.4);
    const double closed = pl->GetBulgeAt(2);
    Edit(10, 5, [&](CZorvInputScript& s) { Type(s, L"o"); });
    ASSERT_FALSE(pl->IsClosed());
    const double open = pl->GetBulgeAt(2);
    EXPECT_NE(open, closed);
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_EQ(pl->GetBulgeAt(2), closed);
    ASSERT_TRUE(undo->Redo());
    EXPECT_FALSE(pl->IsClosed());
    EXPECT_EQ(pl->GetBulgeAt(2), open);
    // Closed again by the command, then undone: open, with the bulge it had open.
    Edit(10, 5, [&](CZorvInputScript& s) { Type(s, L"c"); });
    ASSERT_TRUE(pl->IsClosed());
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(pl->IsClosed());
    EXPECT_EQ(pl->GetBulgeAt(2), open);
}

TEST_F(ZorvPolylineEditTest, BreakAClosedPolylineAtVertexTwoOfFive)
{
    const std::vector<P> pts = {P(5, 5), P(20, 5), P(30, 12), P(20, 25), P(5, 20)};
    std::vector<std::pair<P, double>> v;
    for (const P& p : pts) v.push_back({p, 0.0});
    v[2].second = 0.3;
    v[4].second = -0.2; // the closing segment is an arc
    CZorvDbPolyline* pl = addPolyline(v, true);
    pl->setColor(3);
    const std::size_t before = liveEntities().size();
    Edit(12, 5, [&](CZorvInputScript& s) {
        Type(s, L"B");
        Point(s, 30, 12);
    });
    ASSERT_EQ(liveEntities().size(), before + 1);
    // The polyline keeps 0-2 and opens; the piece holds 2-4 and the closing segment back to 0.
    ExpectPoints(*pl, {P(5, 5), P(20, 5), P(30, 12)});
    EXPECT_FALSE(pl->IsClosed());
    EXPECT_EQ(pl->GetBulgeAt(2), 0.0);
    CZorvDbPolyline* piece = nullptr;
    for (CZorvDbEntity* e : liveEntities())
        if (e != pl) piece = dynamic_cast<CZorvDbPolyline*>(e);
    ASSERT_NE(piece, nullptr);
    ExpectPoints(*piece, {P(30, 12), P(20, 25), P(5, 20), P(5, 5)});
    EXPECT_FALSE(piece->IsClosed());
    EXPECT_DOUBLE_EQ(piece->GetBulgeAt(0), 0.3);
    EXPECT_DOUBLE_EQ(piece->GetBulgeAt(2), -0.2);
    EXPECT_EQ(piece->ColorId(), pl->ColorId());
    // One undo step puts everything back.
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(piece->isErased());
    ExpectPoints(*pl, pts);
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_DOUBLE_EQ(pl->GetBulgeAt(2), 0.3);
    EXPECT_DOUBLE_EQ(pl->GetBulgeAt(4), -0.2);
    EXPECT_FALSE(undo->Undo());
}

TEST_F(ZorvPolylineEditTest, BreakOperationRefusesWhatLeavesOneVertex)
{
    CZorvDbPolyline* pl = addPolyline({{P(0, 0), 0}, {P(10, 0), 0.5}, {P(20, 0), 0}}, false);
    for (int v : {-1, 0, 2, 3, 99}) EXPECT_EQ(handler->CommandBreakPolyline(pl, v, false), nullptr) << v;
    EXPECT_EQ(pl->NumVerts(), 3u);
    EXPECT_TRUE(undo->UndoList().empty());
    std::unique_ptr<CZorvDbEntity> piece(handler->CommandBreakPolyline(pl, 1, false));
    ASSERT_NE(piece, nullptr);
    ExpectPoints(*pl, {P(0, 0), P(10, 0)});
    ExpectPoints(static_cast<CZorvDbPolyline&>(*piece), {P(10, 0), P(20, 0)});
    EXPECT_DOUBLE_EQ(static_cast<CZorvDbPolyline&>(*piece).GetBulgeAt(0), 0.5);
    // The break point of the command that is not a vertex breaks nothing.
    CZorvDbPolyline* other = addPolyline({{P(5, 5), 0}, {P(25, 5), 0}, {P(25, 20), 0}}, false);
    Edit(15, 5, [&](CZorvInputScript& s) {
        Type(s, L"B");
        Point(s, 15, 5);
    });
    EXPECT_EQ(other->NumVerts(), 3u);
}

TEST_F(ZorvPolylineEditTest, LineConversionAndJoinAreOneUndoStep)
{
    CZorvDbLine* first = addLine(5, 5, 20, 5);
    CZorvDbLine* second = addLine(20, 5, 20, 20);
    CZorvDbEntity* e = Edit(12, 5, [&](CZorvInputScript& s) {
        Type(s, L"y");
        Type(s, L"J");
        Click(s, 20, 12);
        Enter(s);
    });
    auto* pl = dynamic_cast<CZorvDbPolyline*>(e);
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->IsDbEntity());
    ExpectPoints(*pl, {P(5, 5), P(20, 5), P(20, 20)});
    EXPECT_TRUE(first->isErased());
    EXPECT_TRUE(second->isErased());
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(first->isErased());
    EXPECT_FALSE(second->isErased());
    EXPECT_TRUE(pl->isErased());
    EXPECT_FALSE(undo->Undo());
    ASSERT_TRUE(undo->Redo());
    EXPECT_TRUE(first->isErased());
    EXPECT_TRUE(second->isErased());
    EXPECT_FALSE(pl->isErased());
    ExpectPoints(*pl, {P(5, 5), P(20, 5), P(20, 20)});
}

TEST_F(ZorvPolylineEditTest, ConversionAnswersAndUnsupportedEntities)
{
    {
        // "n" refuses: nothing changes.
        CZorvDbLine* line = addLine(5, 5, 20, 5);
        EXPECT_EQ(Edit(12, 5, [&](CZorvInputScript& s) { Type(s, L"n"); }), nullptr);
        EXPECT_FALSE(line->isErased());
        EXPECT_TRUE(undo->UndoList().empty());
        line->setErased();
    }
    {
        // Esc accepts; an arc keeps its bulge; Esc at the edit means break, which is cancelled.
        auto* arc = new CZorvDbArc(P(10, 10), P(30, 10), 0.5);
        CZorvDbObjectId id;
        db->addEntity(arc, id);
        const P mid = arc->geArc().center() +
                      CZorvGeVector2d(0, -arc->Radius()); // the arc bulges downward (counter-clockwise)
        auto* pl = dynamic_cast<CZorvDbPolyline*>(Edit(mid.x, mid.y, [&](CZorvInputScript& s) {
            Esc(s);
            Esc(s);
            Esc(s);
        }));
        ASSERT_NE(pl, nullptr);
        ExpectPoints(*pl, {P(10, 10), P(30, 10)});
        EXPECT_NEAR(pl->GetBulgeAt(0), 0.5, 1e-9);
        EXPECT_TRUE(arc->isErased());
        pl->setErased();
    }
    {
        auto* circle = new CZorvDbCircle(P(15, 15), 5);
        CZorvDbObjectId id;
        db->addEntity(circle, id);
        sinkMessages().clear();
        EXPECT_EQ(Edit(20, 15, [](CZorvInputScript&) {}), nullptr);
        ASSERT_EQ(sinkMessages().size(), 1u);
        EXPECT_EQ(sinkMessages()[0], L"Select Polyline, Line, Arc, Sprial, Spline");
    }
}

TEST_F(ZorvPolylineEditTest, JoinWithAClosedPolylineIsRefused)
{
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0}, {P(25, 20), 0}}, true);
    sinkMessages().clear();
    EXPECT_EQ(Edit(15, 5, [&](CZorvInputScript& s) { Type(s, L"J"); }), nullptr);
    ASSERT_EQ(sinkMessages().size(), 1u);
    EXPECT_EQ(sinkMessages()[0], L"Can not join with Closed Polyline");
    EXPECT_EQ(pl->NumVerts(), 3u);
}

TEST_F(ZorvPolylineEditTest, JoinOperationTableAndUndo)
{
    CZorvDbPolyline* pl = addPolyline({{P(0, 0), 0}, {P(10, 0), 0}}, false);
    CZorvDbLine* line = addLine(10, 0, 10, 10);  // starts at the end
    auto* arc = new CZorvDbArc(P(0, 0), P(-10, 0), 1.0); // meets the start: put in front
    CZorvDbObjectId id;
    db->addEntity(arc, id);
    CZorvDbLine* away = addLine(50, 50, 60, 60); // meets nothing
    CZorvDbPolyline* tail = addPolyline({{P(10, 10), 0.4}, {P(20, 10), 0}, {P(20, 20), 0}}, false);
    std::set<CZorvDbEntity*> set = {pl, line, arc, away, tail};
    EXPECT_EQ(handler->CommandJoinPolyline(pl, set, false), 1);
    // Only what met no end stays in the set; the polyline itself is skipped.
    EXPECT_EQ(set, (std::set<CZorvDbEntity*>{away}));
    ExpectPoints(*pl, {P(-10, 0), P(0, 0), P(10, 0), P(10, 10), P(20, 10), P(20, 20)});
    EXPECT_NEAR(std::fabs(pl->GetBulgeAt(0)), 1.0, 1e-9);
    EXPECT_NEAR(pl->GetBulgeAt(3), 0.4, 1e-9);
    for (CZorvDbEntity* e : {static_cast<CZorvDbEntity*>(line), static_cast<CZorvDbEntity*>(arc),
                             static_cast<CZorvDbEntity*>(tail)})
        EXPECT_TRUE(e->isErased());
    EXPECT_FALSE(away->isErased());
    // One step takes the whole join back, bulges included.
    ASSERT_TRUE(undo->Undo());
    ExpectPoints(*pl, {P(0, 0), P(10, 0)});
    EXPECT_EQ(pl->GetBulgeAt(0), 0.0);
    EXPECT_EQ(pl->GetBulgeAt(1), 0.0);
    EXPECT_FALSE(line->isErased());
    EXPECT_FALSE(arc->isErased());
    EXPECT_FALSE(tail->isErased());
    EXPECT_FALSE(undo->Undo());
}

TEST_F(ZorvPolylineEditTest, JoinOfALineAtTheEndAddsOneVertexAndUndoRemovesIt)
{
    CZorvDbPolyline* pl = addPolyline({{P(0, 0), 0}, {P(10, 0), 0}, {P(10, 10), 0}}, false);
    CZorvDbLine* line = addLine(10, 10, 0, 10);
    std::set<CZorvDbEntity*> set = {line};
    handler->CommandJoinPolyline(pl, set, false);
    ExpectPoints(*pl, {P(0, 0), P(10, 0), P(10, 10), P(0, 10)});
    EXPECT_EQ(pl->GetBulgeAt(3), 0.0);
    ASSERT_TRUE(undo->Undo());
    ExpectPoints(*pl, {P(0, 0), P(10, 0), P(10, 10)});
    EXPECT_FALSE(line->isErased());
}

TEST_F(ZorvPolylineEditTest, FilletACornerAllCornersAndRefusals)
{
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0}, {P(25, 25), 0}}, false);
    // Picked near the corner vertex; radius 3; the corner picked on the second segment near it.
    Edit(24, 5, [&](CZorvInputScript& s) {
        Type(s, L"F");
        Typed(s, L"3");
        Click(s, 25, 7);
        Esc(s);
    });
    ASSERT_EQ(pl->NumVerts(), 4u);
    EXPECT_NE(pl->GetBulgeAt(1), 0.0);
    ExpectNear(Vertex(*pl, 1), P(22, 5), 1e-6);
    ExpectNear(Vertex(*pl, 2), P(25, 8), 1e-6);
    ASSERT_TRUE(undo->Undo());
    ExpectPoints(*pl, {P(5, 5), P(25, 5), P(25, 25)});
    EXPECT_EQ(pl->GetBulgeAt(1), 0.0);
    // A radius larger than the segments is reported and changes nothing.
    const std::size_t records = undo->UndoList().size();
    Edit(24, 5, [&](CZorvInputScript& s) {
        Type(s, L"F");
        Typed(s, L"50");
        Click(s, 25, 7);
        Esc(s);
    });
    EXPECT_EQ(pl->NumVerts(), 3u);
    EXPECT_NE(History().rfind(Prompt(72)), std::wstring::npos);
    // "A" rounds every corner of a closed square in one step.
    CZorvDbPolyline* square = addPolyline({{P(5, 30), 0}, {P(15, 30), 0}, {P(15, 40), 0}, {P(5, 40), 0}}, true);
    Edit(10, 30, [&](CZorvInputScript& s) {
        Type(s, L"F");
        Typed(s, L"2");
        Type(s, L"A");
    });
    EXPECT_EQ(square->NumVerts(), 8u);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(square->NumVerts(), 4u);
    EXPECT_EQ(undo->UndoList().size(), records);
    // Two vertices are not filleted.
    CZorvDbPolyline* two = addPolyline({{P(30, 5), 0}, {P(38, 5), 0}}, false);
    Edit(34, 5, [&](CZorvInputScript& s) { Type(s, L"F"); });
    EXPECT_EQ(two->NumVerts(), 2u);
}

} // namespace
