// The entity context menu on the trackers of polylines, splines, cubic splines and hatches: the
// vertex edits, break and join, reverse, the fit parameter and the hatch properties, each taken
// back by one Undo.
#include "entitymenufixture.h"

#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbdialog/zorvdbhatchresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbtracker/zorvcsplinetracker.h"
#include "zorvdb/dbtracker/zorvhatchtracker.h"
#include "zorvdb/dbtracker/zorvpolylinetracker.h"
#include "zorvdb/dbtracker/zorvsplinetracker.h"
#include "zorvdb/zorvdbhost.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

using namespace ZorvEntityMenu;

// The message sink is a plain function pointer and cannot capture the fixture, so the collected
// texts live in a static. They outlast a test, which is why SetUp empties them.
std::vector<std::wstring>& Boxes()
{
    static std::vector<std::wstring> boxes;
    return boxes;
}
// A null text is stored as an empty one, because building a std::wstring from a null pointer is
// undefined.
void BoxSink(const wchar_t* text) { Boxes().push_back(text ? text : L""); }

// Adds to the menu fixture the curve builders, snapshots of their vertices and a sink that catches
// message boxes, so that a refused command can be checked by its text.
class ZorvEntityMenuCurvesTest : public ZorvEntityMenuTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it sets up the drawing, the undo handler and the popup
        // handler that the tests here use.
        ZorvEntityMenuTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        Boxes().clear();
        oldSink = ZorvDbHost::SetMessageSink(&BoxSink);
    }
    void TearDown() override
    {
        // The sink and the default pattern file are shared beyond this fixture, so both are put
        // back before the base is torn down; otherwise a later test would inherit them.
        ZorvDbHost::SetMessageSink(oldSink);
        CHatchPattern::SetDefaultFile(CStringW());
        ZorvEntityMenuTest::TearDown();
    }
    // The number paired with a vertex is the bulge of the segment that leaves it, with 0 for a
    // straight one. The closed flag is set before add(), which computes the grips and hands the
    // polyline to the drawing.
    CZorvDbPolyline* addPolyline(const std::vector<std::pair<CZorvGePoint2d, double>>& vertices, bool closed = false)
    {
        auto* pl = new CZorvDbPolyline(0, db.get());
        for (const auto& [p, b] : vertices) pl->AppendVertex(p, b, -1.0, -1.0);
        pl->SetClosed(closed);
        return add(pl);
    }
    // The open square-ish run (0,0) (10,0) (10,10) (0,10).
    CZorvDbPolyline* addRun()
    {
        return addPolyline({{{0, 0}, 0.0}, {{10, 0}, 0.0}, {{10, 10}, 0.0}, {{0, 10}, 0.0}});
    }
    // Copies the points out, so a snapshot taken before an edit still holds the old vertices
    // afterwards.
    static std::vector<CZorvGePoint2d> Vertices(const CZorvDbPolyline& pl)
    {
        std::vector<CZorvGePoint2d> out;
        for (unsigned long i = 0; i < pl.NumVerts(); ++i) {
            CZorvGePoint2d p;
            pl.GetPointAt(i, p);
            out.push_back(p);
        }
        return out;
    }
    // A template, because both spline classes offer the same two calls for reading control
    // vertices.
    template <typename Spline>
    static std::vector<CZorvGePoint2d> Controls(const Spline& s)
    {
        std::vector<CZorvGePoint2d> out;
        for (unsigned long i = 0; i < s.NumCtrlVerts(); ++i) {
            CZorvGePoint2d p;
            s.GetCtrlVertexAt(i, p);
            out.push_back(p);
        }
        return out;
    }
    static void ExpectSame(const std::vector<CZorvGePoint2d>& a, const std::vector<CZorvGePoint2d>& b)
    {
        // The size check guards the indexing below. A failure leaves only this helper, and the
        // calling test goes on.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) ExpectNear(a[i], b[i]);
    }
    CZorvDbSpline* addSpline()
    {
        // 0.49 is the fit parameter that the Change Param test expects back after Undo.
        auto* s = new CZorvDbSpline(0.49, db.get());
        for (const CZorvGePoint2d& p : {CZorvGePoint2d(2, 2), CZorvGePoint2d(8, 12), CZorvGePoint2d(16, 4), CZorvGePoint2d(24, 10)})
            s->AppendCtrlVertex(p);
        s->updatePoly();
        return add(s);
    }
    CZorvDbCSpline* addCSpline()
    {
        auto* cs = new CZorvDbCSpline(db.get());
        // Each vertex starts with control option 0, the state that the Line/Arc test flips to 1.
        for (const CZorvGePoint2d& p : {CZorvGePoint2d(2, 2), CZorvGePoint2d(8, 12), CZorvGePoint2d(16, 4), CZorvGePoint2d(24, 10)})
            cs->AppendCtrlVertex(p, 0);
        return add(cs);
    }

    ZorvDbMessageSink oldSink = nullptr;
};

TEST_F(ZorvEntityMenuCurvesTest, PolylineBreakAtAVertexAddsThePieceAndUndoJoinsItBack)
{
    CZorvDbPolyline* pl = addRun();
    const auto before = Vertices(*pl);
    CZorvPolylineTracker t(view, pl, ZorvDb::kTransNone, false);
    EXPECT_EQ(Menu(t, kBreak, 2), 0);
    // The break vertex ends up in both parts: of four vertices the original keeps 0 to 2 and the
    // piece gets 2 and 3.
    ExpectSame(Vertices(*pl), {before[0], before[1], before[2]});
    const auto live = liveEntities();
    ASSERT_EQ(live.size(), 2u);
    // The piece is whichever live entity is not the original, so the test does not depend on the
    // order in the space.
    auto* piece = dynamic_cast<CZorvDbPolyline*>(live[0] == pl ? live[1] : live[0]);
    ASSERT_NE(piece, nullptr);
    ExpectSame(Vertices(*piece), {before[2], before[3]});
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Vertices(*pl), before);
    EXPECT_TRUE(piece->isErased());
    EXPECT_TRUE(undo->UndoList().empty());
    // A grip between vertices (an arc's middle grip) is no vertex: nothing breaks.
    CZorvDbPolyline* arc = addPolyline({{{0, 20}, 0.5}, {{10, 20}, 0.0}});
    // Two vertices but three grips: the arc adds its middle grip at index 1. With arcs present, a
    // grip index is therefore not a vertex index, and the command has to map one to the other.
    ASSERT_EQ(arc->gripPoints().size(), 3u);
    CZorvPolylineTracker ta(view, arc, ZorvDb::kTransNone, false);
    EXPECT_EQ(Menu(ta, kBreak, 1), 0);
    EXPECT_EQ(arc->NumVerts(), 2u);
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEntityMenuCurvesTest, PolylineJoinTakesThePickedPolylineAndRefusesAClosedOne)
{
    CZorvDbPolyline* pl = addPolyline({{{10, 2}, 0.0}, {{20, 2}, 0.0}, {{20, 12}, 0.0}, {{10, 12}, 0.0}});
    const auto before = Vertices(*pl);
    // Starts at (10, 12), the last vertex of the first polyline, so the two can be joined end to
    // end.
    CZorvDbPolyline* other = addPolyline({{{10, 12}, 0.0}, {{4, 12}, 0.0}});
    CZorvPolylineTracker t(view, pl, ZorvDb::kTransNone, false);
    {
        CZorvInputScript s;
        // (7, 12) lies on the other polyline, between its ends (10, 12) and (4, 12), and clear of
        // the first one. Enter then closes the selection.
        Click(s, 7, 12);
        Enter(s);
        EXPECT_EQ(Menu(t, kJoin, 0), 0);
    }
    EXPECT_TRUE(other->isErased());
    const auto joined = Vertices(*pl);
    // The shared point is kept once: 4 + 2 - 1 = 5 vertices, with (4, 12) as the new end.
    ASSERT_EQ(joined.size(), 5u);
    ExpectNear(joined.back(), CZorvGePoint2d(4, 12));
    // One step restores the first polyline and also brings back the one that the join erased.
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Vertices(*pl), before);
    EXPECT_FALSE(other->isErased());

    CZorvDbPolyline* closed = addPolyline({{{30, 0}, 0.0}, {{40, 0}, 0.0}, {{40, 10}, 0.0}}, true);
    CZorvPolylineTracker tc(view, closed, ZorvDb::kTransNone, false);
    // No input is queued here, because the closed polyline is refused before anything is asked
    // for.
    EXPECT_EQ(Menu(tc, kJoin, 0), 0);
    // Comparing the whole list also shows that the successful join above raised no message.
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Can not join with Closed Polyline"});
    EXPECT_EQ(closed->NumVerts(), 3u);
}

TEST_F(ZorvEntityMenuCurvesTest, PolylineVertexEditsAndLineArcEachUndoneByOneStep)
{
    const CZorvGePoint2d picked(10, 2);
    struct Row {
        const char* name;
        UINT item;
        int grip;
        bool click;                                  // the new point is asked for
        std::vector<CZorvGePoint2d> expected;        // empty: only the bulge is checked
        double bulgeAt0;
    } rows[] = {
        {"insert before the second vertex", kInsertVertex, 1, true, {{5, 5}, picked, {15, 5}, {15, 15}, {5, 15}}, 0.0},
        {"delete the second vertex", kDeleteVertex, 1, false, {{5, 5}, {15, 15}, {5, 15}}, 0.0},
        {"straight first segment made an arc", kLineArc, 0, false, {}, 0.01},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvDbPolyline* pl = addPolyline({{{5, 5}, 0.0}, {{15, 5}, 0.0}, {{15, 15}, 0.0}, {{5, 15}, 0.0}});
        const auto before = Vertices(*pl);
        CZorvPolylineTracker t(view, pl, ZorvDb::kTransNone, false);
        {
            CZorvInputScript s;
            // Only the insert row asks for a point, so only that row gets a click.
            if (r.click) Click(s, picked.x, picked.y);
            EXPECT_EQ(Menu(t, r.item, r.grip), 0);
        }
        if (!r.expected.empty()) {
            // The clicked point comes through the pick, a pixel's worth of rounding.
            const auto after = Vertices(*pl);
            ASSERT_EQ(after.size(), r.expected.size());
            for (std::size_t i = 0; i < after.size(); ++i) ExpectNear(after[i], r.expected[i], 0.1);
        }
        EXPECT_NEAR(pl->GetBulgeAt(0), r.bulgeAt0, 1e-12);
        // An open polyline has one grip per vertex plus a middle grip for each arc, so the row
        // that makes an arc ends with 4 + 1 = 5 grips. This also shows that the grips were rebuilt
        // after the edit.
        EXPECT_EQ(pl->gripPoints().size(), pl->NumVerts() + (r.bulgeAt0 != 0.0 ? 1u : 0u));
        ASSERT_TRUE(undo->Undo());
        ExpectSame(Vertices(*pl), before);
        EXPECT_NEAR(pl->GetBulgeAt(0), 0.0, 1e-12);
        EXPECT_TRUE(undo->UndoList().empty());
        // The next row builds its polyline in the same place, so this one is taken out of the way.
        // Setting the status directly leaves no undo record, and the next row's check for an empty
        // list still holds.
        pl->setObjectStatus(CZorvDbObject::kErased);
    }
    // An arc segment made straight, and back with Undo; deleting a vertex keeps the arc's bulge
    // of the vertex before for Undo.
    CZorvDbPolyline* arc = addPolyline({{{0, 20}, 0.5}, {{10, 20}, -0.3}, {{20, 20}, 0.0}});
    CZorvPolylineTracker ta(view, arc, ZorvDb::kTransNone, false);
    // Grip 1 is the arc's middle grip: it belongs to the segment of vertex 0.
    EXPECT_EQ(Menu(ta, kLineArc, 1), 0);
    EXPECT_NEAR(arc->GetBulgeAt(0), 0.0, 1e-12);
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(arc->GetBulgeAt(0), 0.5, 1e-12);
    const auto before = Vertices(*arc);
    // With two arcs the grips are vertex 0, middle, vertex 1, middle, vertex 2, so grip 2 deletes
    // vertex 1 at (10, 20), the one that carries the bulge -0.3.
    EXPECT_EQ(Menu(ta, kDeleteVertex, 2), 0);
    EXPECT_EQ(arc->NumVerts(), 2u);
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Vertices(*arc), before);
    EXPECT_NEAR(arc->GetBulgeAt(1), -0.3, 1e-12);
    // Insert Vertex answered with Esc changes nothing.
    {
        CZorvInputScript s;
        Esc(s);
        EXPECT_EQ(Menu(ta, kInsertVertex, 0), 0);
    }
    EXPECT_EQ(arc->NumVerts(), 3u);
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEntityMenuCurvesTest, PolylineReverseAndChangeStart)
{
    CZorvDbPolyline* pl = addPolyline({{{0, 0}, 0.0}, {{10, 0}, 0.0}, {{10, 10}, 0.0}, {{0, 10}, 0.0}}, true);
    const auto before = Vertices(*pl);
    CZorvPolylineTracker t(view, pl, ZorvDb::kTransNone, false);
    EXPECT_EQ(Menu(t, kReverse, 0), 0);
    // Vertex 1 has y = 0 before. Afterwards it has y = 10 whether the reversed run starts at (0,
    // 0) or at (0, 10), so the check does not fix which vertex comes first.
    EXPECT_NE(Vertices(*pl)[1].y, before[1].y);
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Vertices(*pl), before);
    // Vertex 2 at (10, 10) becomes the start of the closed run, and one Undo restores the old
    // order.
    EXPECT_EQ(Menu(t, kChangeStart, 2), 0);
    ExpectNear(Vertices(*pl)[0], before[2]);
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Vertices(*pl), before);
    // The first vertex is already the start: no change, no record.
    EXPECT_EQ(Menu(t, kChangeStart, 0), 0);
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEntityMenuCurvesTest, SplineVertexEditsReverseAndFitParameter)
{
    CZorvDbSpline* sp = addSpline();
    const auto before = Controls(*sp);
    CZorvSplineTracker t(view, sp, ZorvDb::kTransNone, false);
    // The popup depends on this kind, and on the spline kind Change Param is enabled; with another
    // kind the calls below would meet a different menu.
    ASSERT_EQ(t.TrackType(), CZorvDbEntityTracker::kSpline);

    // Insert at grip 2: a clicked point becomes control vertex 2.
    {
        CZorvInputScript s;
        Click(s, 12, 20);
        EXPECT_EQ(Menu(t, kInsertVertex, 2), 0);
    }
    // Four control vertices become five, and those from index 2 on move up by one.
    ASSERT_EQ(sp->NumCtrlVerts(), 5u);
    ExpectNear(Controls(*sp)[2], CZorvGePoint2d(12, 20), 0.1);
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Controls(*sp), before);

    // Delete grip 1.
    EXPECT_EQ(Menu(t, kDeleteVertex, 1), 0);
    ExpectSame(Controls(*sp), {before[0], before[2], before[3]});
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Controls(*sp), before);

    // Reverse.
    EXPECT_EQ(Menu(t, kReverse, 0), 0);
    ExpectNear(Controls(*sp)[0], before[3]);
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Controls(*sp), before);

    // Change Param: 0.3 is taken; 1.5 and Cancel change nothing.
    {
        CZorvInputScript s;
        AnswerValue(s, L"0.3");
        EXPECT_EQ(Menu(t, kChangeParam, 0), 0);
    }
    // Both the new value and the return to 0.49 are checked, since the parameter changes the curve
    // without moving a control vertex that ExpectSame would notice.
    EXPECT_NEAR(sp->GetFitParam(), 0.3, 1e-12);
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(sp->GetFitParam(), 0.49, 1e-12);
    {
        CZorvInputScript s;
        AnswerValue(s, L"1.5");
        EXPECT_EQ(Menu(t, kChangeParam, 0), 0);
    }
    EXPECT_NEAR(sp->GetFitParam(), 0.49, 1e-12);
    EXPECT_TRUE(undo->UndoList().empty());

    // Divide on a spline asks for the count and then does nothing.
    {
        CZorvInputScript s;
        AnswerValue(s, L"3");
        // The result is 0 and not the -1 that dividing a line gives, because the spline is not
        // replaced and its tracker stays.
        EXPECT_EQ(Menu(t, kDivide, 0), 0);
    }
    ExpectSame(Controls(*sp), before);
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEntityMenuCurvesTest, CubicSplineVertexEditsReverseAndControlOption)
{
    CZorvDbCSpline* cs = addCSpline();
    const auto before = Controls(*cs);
    CZorvCSplineTracker t(view, cs, ZorvDb::kTransNone, false);
    ASSERT_EQ(t.TrackType(), CZorvDbEntityTracker::kCSpline);

    // The cubic spline's own popup.
    EXPECT_EQ(Menu(t, 0, 0), 0);
    ASSERT_FALSE(shown.empty());
    // The polyline and spline popup opens with Change Start; this kind has a shorter one that
    // opens with Reverse.
    EXPECT_EQ(shown.back().ids.front(), kReverse);

    {
        CZorvInputScript s;
        Click(s, 12, 20);
        EXPECT_EQ(Menu(t, kInsertVertex, 2), 0);
    }
    ASSERT_EQ(cs->NumCtrlVerts(), 5u);
    ExpectNear(Controls(*cs)[2], CZorvGePoint2d(12, 20), 0.1);
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Controls(*cs), before);

    // Grip 3 is the last control vertex, so this covers deletion at the end of the run, where Undo
    // has to append it again.
    EXPECT_EQ(Menu(t, kDeleteVertex, 3), 0);
    ExpectSame(Controls(*cs), {before[0], before[1], before[2]});
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Controls(*cs), before);

    EXPECT_EQ(Menu(t, kReverse, 0), 0);
    ExpectNear(Controls(*cs)[0], before[3]);
    ASSERT_TRUE(undo->Undo());
    ExpectSame(Controls(*cs), before);

    // Line/Arc flips the control option of the grip's vertex.
    ASSERT_EQ(cs->GetCtrlOption(1), 0);
    // The popup item shared with polylines acts on the control option here and not on a bulge:
    // vertex 1 goes from 0 to 1, and Undo sets it back to 0.
    EXPECT_EQ(Menu(t, kLineArc, 1), 0);
    EXPECT_EQ(cs->GetCtrlOption(1), 1);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(cs->GetCtrlOption(1), 0);
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEntityMenuCurvesTest, HatchPropertiesFromTheDialogAreOneUndoStep)
{
    CHatchPattern::SetDefaultFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvLib.hpt"));
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5.0));
    auto* hatch = new CZorvDbHatch(L"LINE", 1.0, 0.0);
    std::set<CZorvDbEntity*> boundary{circle};
    // The boundary has to be known before MakeHatch, which fills the area inside the circle.
    hatch->SetBoundaries(boundary);
    add(hatch);
    ASSERT_TRUE(hatch->MakeHatch());
    // add() set the grips before the hatch was made, so they are set again for the finished one.
    hatch->setGripPoints();
    CZorvHatchTracker t(view, hatch, ZorvDb::kTransNone, false);
    ASSERT_EQ(t.TrackType(), CZorvDbEntityTracker::kHatch);
    // Filled by the scripted step while the dialog is open and checked after Menu returns, so they
    // must outlive the script that captures them by reference.
    CStringW shownPattern, shownAngle;
    double shownScale = 0;
    {
        CZorvInputScript s;
        s.Do([&] {
            CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
            if (!dlg) {
                ADD_FAILURE() << "no hatch pattern dialog";
                return;
            }
            shownPattern = dlg->m_strPattern;
            shownAngle = dlg->m_strAngle;
            shownScale = dlg->m_dScale;
            for (int i = 0; i < dlg->m_combo.GetCount(); ++i) {
                CStringW name;
                dlg->m_combo.GetLBText(i, name);
                if (name == L"DIAG45") {
                    dlg->m_combo.SetCurSel(i);
                    // Selecting an item from code sends no change notice, so the notice that a
                    // user's choice would cause is sent by hand; without it the dialog would not
                    // learn of DIAG45.
                    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZORV_HATCH_PATTERN, CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(dlg->m_combo.m_hWnd));
                }
            }
            ::SetWindowTextW(::GetDlgItem(dlg->m_hWnd, IDC_ZORV_HATCH_SCALE), L"2");
            ::SetWindowTextW(::GetDlgItem(dlg->m_hWnd, IDC_ZORV_HATCH_ANGLE), L"30");
            ::SendMessageW(::GetDlgItem(dlg->m_hWnd, IDOK), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(Menu(t, kHatchProperties, 0), 0);
    }
    // The dialog opened on the hatch's values.
    EXPECT_EQ(shownPattern, CStringW(L"LINE"));
    // The angle is compared as a number, so the test does not depend on how many decimals the
    // dialog shows.
    EXPECT_NEAR(std::wcstod(shownAngle.GetString(), nullptr), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(shownScale, 1.0);
    EXPECT_EQ(hatch->Pattern(), CStringW(L"DIAG45"));
    EXPECT_DOUBLE_EQ(hatch->Scale(), 2.0);
    // The dialog takes degrees and the hatch keeps radians: 30 degrees is pi / 6.
    EXPECT_NEAR(hatch->Rotation(), 3.141592653589793 / 6, 1e-12);
    // Pattern, scale and angle each leave a record, yet the one Undo below must take back all
    // three as a group and empty the list.
    ASSERT_EQ(undo->UndoList().size(), 3u);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(hatch->Pattern(), CStringW(L"LINE"));
    EXPECT_DOUBLE_EQ(hatch->Scale(), 1.0);
    EXPECT_NEAR(hatch->Rotation(), 0.0, 1e-12);
    EXPECT_TRUE(undo->UndoList().empty());

    // Cancel changes nothing.
    {
        CZorvInputScript s;
        s.Do([] {
            if (CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog())
                ::SendMessageW(::GetDlgItem(dlg->m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(Menu(t, kHatchProperties, 0), 0);
    }
    EXPECT_EQ(hatch->Pattern(), CStringW(L"LINE"));
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEntityMenuCurvesTest, HatchExplodeReleasesItsBoundaryAndUndoBringsItBack)
{
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5.0));
    auto* hatch = new CZorvDbHatch(L"LINE", 1.0, 0.0);
    std::set<CZorvDbEntity*> boundary{circle};
    hatch->SetBoundaries(boundary);
    add(hatch);
    ASSERT_TRUE(hatch->MakeHatch());
    hatch->setGripPoints();
    // The flag marks the circle as the boundary of a hatch; exploding the hatch has to clear it,
    // since nothing is bounded any more.
    ASSERT_EQ(circle->boundaryFlag(), 1);
    const std::size_t before = liveEntities().size();
    CZorvHatchTracker t(view, hatch, ZorvDb::kTransNone, false);
    EXPECT_EQ(Menu(t, kExplode, 0), -1);
    EXPECT_TRUE(hatch->isErased());
    EXPECT_EQ(circle->boundaryFlag(), 0);
    // One hatch goes and its lines come, so the count grows only if the explode leaves at least
    // two pieces.
    EXPECT_GT(liveEntities().size(), before);
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(hatch->isErased());
    // The same count as before shows that Undo removed the pieces as well as bringing back the
    // hatch.
    EXPECT_EQ(liveEntities().size(), before);
}

} // namespace
