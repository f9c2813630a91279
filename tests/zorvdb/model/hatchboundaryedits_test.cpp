// A hatched rectangle whose boundary the drafter edits by every route that changes it: the polyline
// editing command's options, trim, extend, a grip, explode, a move of the boundary alone, and the
// library's own calls. After each edit the hatch shows the lines of its boundary as it now runs
// (opened, the boundary cuts as an open polyline), the drawing saved and read again shows the
// same, and undo gives back the hatch and its boundary as they were, in the view and in the file.
#include "modelhost.h"
#include "modelshown.h"

#include "support/hatchlines.h"
#include "support/qttestapp.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/zorvdbundoedit.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using P = CZorvGePoint2d;

// The hatch, its boundary and the host an edit works on.
struct BoundaryEditSite {
    ZorvModelHost& host;
    CZorvDbHatch* hatch;
    CZorvDbPolyline* boundary;

    // The line goes in through addEntity and not through ZorvDbAddEntityWithUndo, so it is part of
    // the drawing an edit starts from. It is still there once everything is undone, as the
    // comparison after the undo expects.
    CZorvDbLine* AddLine(const P& a, const P& b)
    {
        auto* line = new CZorvDbLine(a, b);
        CZorvDbObjectId id;
        host.db().addEntity(line, id);
        return line;
    }
    // The reason for a failure stays here and the rows ignore the result. A command that did
    // nothing shows in the test instead, as hatch lines that did not change or as an empty undo
    // list.
    bool Command(unsigned long id, const std::function<void(CZorvInputScript&)>& steps)
    {
        std::string why;
        return host.Command(id, steps, why);
    }
};

// One row of the table. The test runs prepare when there is one, notes what the drawing shows,
// runs edit, and compares according to the two flags.
struct BoundaryEdit {
    const char* name;
    // Makes the drawing the edit starts from (not recorded for undo).
    std::function<void(BoundaryEditSite&)> prepare;
    std::function<void(BoundaryEditSite&)> edit;
    // The hatch's lines change (an explode leaves them: the erased polyline still bounds it).
    bool changesLines;
    // The edit is recorded, so that undo gives back the drawing before it.
    bool undone;
};

// The hatch's lines as texts, so that the state before an edit and the one after it compare as
// plain vectors. Both must be taken with the same arguments.
std::vector<std::string> HatchEditLines(CZorvDbHatch& hatch)
{
    return zorvtest::hatchLineTexts(hatch, 4, false);
}

// Opens the rectangle by the library's call, which drops the edge from (5, 11) back to (5, 5). It
// serves as the preparation of rows that need an open boundary, where the opening must not be
// among the steps that are undone.
void OpenRaw(BoundaryEditSite& s) { s.boundary->SetClosed(false); }

// The points below refer to the rectangle (5, 5) to (15, 11) that the test makes. (10, 5) is the
// middle of its bottom edge, which is there whether the boundary is closed or open, so it picks
// the polyline in either state.
const BoundaryEdit kBoundaryEdits[] = {
    {"the polyline editing command's Open", nullptr,
     [](BoundaryEditSite& s) {
         s.Command(ZorvDb::kCmdPolylineEdit, [&](CZorvInputScript& k) {
             s.host.Click(k, P(10, 5));
             s.host.Type(k, L"o");
         });
     },
     true, true},
    {"the polyline editing command's Close", &OpenRaw,
     [](BoundaryEditSite& s) {
         s.Command(ZorvDb::kCmdPolylineEdit, [&](CZorvInputScript& k) {
             s.host.Click(k, P(10, 5));
             s.host.Type(k, L"c");
         });
     },
     true, true},
    {"the polyline editing command's Break at a vertex", nullptr,
     [](BoundaryEditSite& s) {
         s.Command(ZorvDb::kCmdPolylineEdit, [&](CZorvInputScript& k) {
             s.host.Click(k, P(10, 5));
             s.host.Type(k, L"b");
             s.host.Click(k, P(15, 11));
         });
     },
     true, true},
    {"the polyline editing command's Join",
     [](BoundaryEditSite& s) {
         OpenRaw(s);
         // Starts at (5, 11), the last vertex of the opened boundary, so that the two ends meet.
         // The join picks it at its middle, (3.5, 9.5), away from the polyline.
         s.AddLine(P(5, 11), P(2, 8));
     },
     [](BoundaryEditSite& s) {
         s.Command(ZorvDb::kCmdPolylineEdit, [&](CZorvInputScript& k) {
             s.host.Click(k, P(10, 5));
             s.host.Type(k, L"j");
             s.host.Click(k, P(3.5, 9.5));
             s.host.Key(k, VK_RETURN);
         });
     },
     true, true},
    {"the polyline editing command's Fillet of every corner", nullptr,
     [](BoundaryEditSite& s) {
         s.Command(ZorvDb::kCmdPolylineEdit, [&](CZorvInputScript& k) {
             s.host.Click(k, P(10, 5));
             s.host.Type(k, L"f");
             s.host.Type(k, L"1.5");
             s.host.Key(k, VK_RETURN);
             s.host.Type(k, L"a");
         });
     },
     true, true},
    {"the trim command, the boundary cut in two", [](BoundaryEditSite& s) { s.AddLine(P(10, 0), P(10, 20)); },
     [](BoundaryEditSite& s) {
         // The vertical line crosses the rectangle at (10, 5) and (10, 11). It is picked at (10,
         // 2), below the rectangle, where nothing else lies; the boundary is then picked at (13,
         // 5), to the right of the cut.
         s.Command(ZorvDb::kCmdTrim, [&](CZorvInputScript& k) {
             s.host.Click(k, P(10, 2));
             s.host.Key(k, VK_RETURN);
             s.host.Click(k, P(13, 5));
             s.host.Key(k, VK_RETURN);
         });
     },
     true, true},
    {"the extend command, an opened boundary's end",
     [](BoundaryEditSite& s) {
         OpenRaw(s);
         s.AddLine(P(2, 0), P(2, 20));
     },
     [](BoundaryEditSite& s) {
         // The top edge runs from (15, 11) to the open end (5, 11), and carried on it meets the
         // line x = 2 at (2, 11). The pick at (6, 11) is close to that end, not to the corner at
         // the other side.
         s.Command(ZorvDb::kCmdExtend, [&](CZorvInputScript& k) {
             s.host.Click(k, P(2, 3));
             s.host.Key(k, VK_RETURN);
             s.host.Click(k, P(6, 11));
             s.host.Key(k, VK_RETURN);
         });
     },
     true, true},
    {"a grip of a corner dragged", nullptr,
     [](BoundaryEditSite& s) {
         s.host.handler().DoDragEntity(s.boundary, CPoint(0, 0));
         std::string why;
         s.host.DragGrip(P(15, 11), P(18, 14), why);
         s.host.handler().ClearTracker(false);
     },
     true, true},
    {"the explode command", nullptr,
     [](BoundaryEditSite& s) {
         s.Command(ZorvDb::kCmdExplode, [&](CZorvInputScript& k) {
             s.host.Click(k, P(10, 5));
             s.host.Key(k, VK_RETURN);
         });
     },
     false, true},
    {"the move command, the boundary alone", nullptr,
     [](BoundaryEditSite& s) {
         // Only the boundary is handed to the handler before the command starts, so the hatch has
         // to follow a boundary that moves without it.
         s.host.handler().DoDragEntity(s.boundary, CPoint(0, 0));
         s.Command(ZorvDb::kCmdMove, [&](CZorvInputScript& k) {
             s.host.Click(k, P(5, 5));
             s.host.Type(k, L"8,3");
             s.host.Key(k, VK_RETURN);
         });
     },
     true, true},
    {"the library's SetClosed", nullptr, [](BoundaryEditSite& s) { s.boundary->SetClosed(false); }, true, false},
    {"the library's SetPointAt", nullptr,
     [](BoundaryEditSite& s) { s.boundary->SetPointAt(2, P(20, 16)); }, true, false},
    {"the library's Trim", nullptr,
     [](BoundaryEditSite& s) {
         // The cutting edge never enters the database and is freed when the row ends. A piece that
         // Trim gives back is a new entity, so it is added with an undo record; otherwise undo
         // would leave it in the drawing.
         std::unique_ptr<CZorvDbEntity> edge(new CZorvDbLine(P(12, 0), P(12, 20)));
         std::vector<CZorvDbEntity*> edges{edge.get()};
         P pick(14, 5);
         if (CZorvDbEntity* piece = s.boundary->Trim(pick, edges, FLT_EPSILON))
             ZorvDbAddEntityWithUndo(s.host.db(), piece, true);
     },
     true, true},
};

class HatchBoundaryEditTest : public ::testing::Test {
protected:
    void SetUp() override { ZorvTestQtApp(true); }
};

TEST_F(HatchBoundaryEditTest, EveryRouteLeavesViewAndFileInAgreementAndUndoGivesBothBack)
{
    for (const BoundaryEdit& row : kBoundaryEdits) {
        SCOPED_TRACE(row.name);
        // Each row has its own host and drawing, so that neither an edit nor its undo records
        // reach the next row.
        ZorvModelHost host(ZORV_SOURCE_DIR);
        CZorvDbDatabase& db = host.db();
        auto* boundary = new CZorvDbPolyline;
        for (const P& p : {P(5, 5), P(15, 5), P(15, 11), P(5, 11)}) boundary->AppendVertex(p);
        boundary->SetClosed(true);
        boundary->setGripPoints();
        CZorvDbObjectId id;
        db.addEntity(boundary, id);
        auto* hatch = new CZorvDbHatch(CStringW(L"DIAG45"), 1.0, 0.0);
        ASSERT_TRUE(hatch->AddBoundary(boundary));
        db.addEntity(hatch, id);
        BoundaryEditSite site{host, hatch, boundary};
        if (row.prepare) row.prepare(site);
        // Both are taken after the preparation, so undo is measured against the boundary as
        // prepared, for example already opened.
        const std::vector<std::string> lines = HatchEditLines(*hatch);
        const std::vector<std::string> before = ZorvModelShown(db, true);
        // With no lines at all, the row that expects them unchanged would pass without testing
        // anything.
        ASSERT_FALSE(lines.empty());

        row.edit(site);
        const std::vector<std::string> shown = ZorvModelShown(db);
        ZorvModelHost::RoundTrip back = host.SaveAndRead();
        ASSERT_TRUE(back.ok) << back.failure;
        EXPECT_EQ(ZorvModelFirstDifference(shown, back.shown), "");
        if (row.changesLines) EXPECT_NE(HatchEditLines(*hatch), lines);
        else EXPECT_EQ(HatchEditLines(*hatch), lines);
        if (!row.undone) continue;

        ASSERT_FALSE(host.undo().UndoList().empty());
        // An edit may leave more than one record, so undo runs until nothing is left to take back.
        while (host.Undo()) {
        }
        EXPECT_EQ(ZorvModelFirstDifference(before, ZorvModelShown(db, true), 2), "");
        // The second round trip checks that the file agrees with the view after the undo as well,
        // not only after the edit.
        back = host.SaveAndRead();
        ASSERT_TRUE(back.ok) << back.failure;
        EXPECT_EQ(ZorvModelFirstDifference(ZorvModelShown(db), back.shown), "");
    }
}

} // namespace
