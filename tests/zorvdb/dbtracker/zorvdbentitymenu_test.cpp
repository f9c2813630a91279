// The entity context menu: the popup by tracker kind with its greying, and its commands on a
// line (the menu is answered through the framework's modal seam).
#include "entitymenufixture.h"

#include "mfcui/winstdctrls.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbtracker/zorvdbblockinserttracker.h"
#include "zorvdb/dbtracker/zorvlinetracker.h"

namespace {

using namespace ZorvEntityMenu;

// The popup is picked by the tracker's kind and not by the entity's class, so one line entity
// stands behind nearly every row and CKindTracker supplies the kind. No command runs here, because
// each popup is answered with item 0.
TEST_F(ZorvEntityMenuTest, PopupAndGreyingByTrackerKind)
{
    CZorvDbLine* line = addLine(0, 0, 10, 5);
    // This line is never added to the drawing, and for such an entity the copy, transform and
    // erase items must be grey. The test keeps ownership and deletes it at the end, and it sets
    // the grips by hand because addLine does so only for lines it adds.
    CZorvDbLine* loose = new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1));
    loose->setGripPoints();
    // The fixture masks each state to these two bits and the rows compare exactly, so a row also
    // tells whether an item is only grayed or grayed and disabled.
    const UINT G = MF_GRAYED, GD = MF_GRAYED | MF_DISABLED;
    struct Row {
        int kind;
        CZorvDbEntity* entity;
        UINT first;                      // the popup's first item
        std::size_t size;                // its number of items, separators included
        std::map<UINT, UINT> expected;   // greying of the items named
    } rows[] = {
        {CZorvDbEntityTracker::kLine, line, kUnSelect, 12, {{kDivide, 0}, {kExplode, GD}, {kCopy, 0}, {kErase, 0}}},
        {CZorvDbEntityTracker::kArc, line, kUnSelect, 12, {{kDivide, 0}}},
        {CZorvDbEntityTracker::kCircle, line, kUnSelect, 12, {{kDivide, 0}}},
        {CZorvDbEntityTracker::kBox, line, kUnSelect, 12, {{kDivide, GD}, {kExplode, GD}}},
        {CZorvDbEntityTracker::kRect, line, kUnSelect, 12, {{kDivide, GD}}},
        {CZorvDbEntityTracker::kEllipse, line, kUnSelect, 12, {{kDivide, GD}}},
        {CZorvDbEntityTracker::kSpiral, line, kUnSelect, 12, {{kDivide, GD}}},
        {CZorvDbEntityTracker::kDimension, line, kUnSelect, 12, {{kDivide, GD}}},
        {CZorvDbEntityTracker::kLine, loose, kUnSelect, 12,
         {{kCopy, G}, {kMove, G}, {kRotate, G}, {kScale, G}, {kMirrorX, G}, {kMirrorY, G}, {kMirrorLine, G}, {kErase, G}}},
        {CZorvDbEntityTracker::kPolyline, line, kChangeStart, 19, {{kLineArc, 0}, {kBreak, 0}, {kJoin, 0}, {kChangeParam, G}}},
        {CZorvDbEntityTracker::kSpline, line, kChangeStart, 19, {{kLineArc, G}, {kBreak, G}, {kJoin, G}, {kChangeParam, 0}}},
        {CZorvDbEntityTracker::kCSpline, line, kReverse, 13, {}},
        {CZorvDbEntityTracker::kText, line, kTextProperties, 10, {}},
        {CZorvDbEntityTracker::kHatch, line, kHatchProperties, 11, {{kExplode, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind);
        CKindTracker t(view, r.entity, r.kind);
        // The fixture appends to `shown` at every popup, so it is emptied here to make `shown[0]`
        // the popup of this row.
        shown.clear();
        // 0 is what the popup gives when it is dismissed without a choice; the handler must then
        // return 0 and leave the entity alone.
        EXPECT_EQ(Menu(t, 0, 0), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].ids.front(), r.first);
        EXPECT_EQ(shown[0].ids.size(), r.size);
        for (const auto& [id, state] : r.expected) EXPECT_EQ(shown[0].state[id], state) << "item " << id;
    }
    delete loose;
}

// Grip 1 is the start point (0, 0). Mirroring about the horizontal through it negates y, so the
// end (10, 5) goes to (10, -5) and the start stays.
TEST_F(ZorvEntityMenuTest, MirrorXAtTheStartGripAndUndo)
{
    CZorvDbLine* line = addLine(0, 0, 10, 5);
    CZorvLineTracker t(view, line, ZorvDb::kTransNone, false);
    EXPECT_EQ(Menu(t, kMirrorX, 1), 0);
    EXPECT_NEAR(line->EndPoint().x, 10, 1e-9);
    EXPECT_NEAR(line->EndPoint().y, -5, 1e-9);
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(line->EndPoint().y, 5, 1e-9);
    // Without a grip under the point, the first grip is the base: no read outside the grips.
    EXPECT_EQ(Menu(t, kMirrorY, -1), 0);
    // This Undo succeeds only if the mirror with grip -1 was really carried out and recorded.
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(line->EndPoint().x, 10, 1e-9);
}

// Expected ends by row, from the line (0, 0)-(10, 5): the move adds (20, 5), which gives (30, 10);
// the counterclockwise quarter turn takes (10, 5) to (-5, 10); the factor 2 gives (20, 10); the
// mirror line from the base to (10, 0) is the X axis, which gives (10, -5).
TEST_F(ZorvEntityMenuTest, TransformsOfOneLineWithTypedValuesAndUndo)
{
    // Grip 1 is the start point (0, 0): the base of every transform.
    struct Row {
        const char* name;
        UINT item;
        const wchar_t* typed;
        CZorvGePoint2d start, end;
    } rows[] = {
        {"move to a typed point", kMove, L"20,5", {20, 5}, {30, 10}},
        {"rotate by a typed angle", kRotate, L"90", {0, 0}, {-5, 10}},
        {"scale by a typed factor", kScale, L"2", {0, 0}, {20, 10}},
        {"mirror by the line to a typed point", kMirrorLine, L"10,0", {0, 0}, {10, -5}},
    };
    CZorvDbLine* line = addLine(0, 0, 10, 5);
    // One tracker serves all the rows, so each row has to undo its change before the next starts
    // from the same line.
    CZorvLineTracker t(view, line, ZorvDb::kTransNone, false);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        {
            // The answers are queued before the menu is called, because the command asks for its
            // value while Menu is still running and has finished when Menu returns.
            CZorvInputScript s;
            Type(s, r.typed);
            Enter(s);
            EXPECT_EQ(Menu(t, r.item, 1), 0);
        }
        ExpectNear(line->StartPoint(), r.start, 1e-9);
        ExpectNear(line->EndPoint(), r.end, 1e-9);
        // The grips follow the line.
        ExpectNear(line->getGripPoint(2), r.end, 1e-9);
        // Each transform leaves exactly one record, so the single Undo below restores both ends
        // and empties the list.
        ASSERT_EQ(undo->UndoList().size(), 1u);
        ASSERT_TRUE(undo->Undo());
        ExpectNear(line->StartPoint(), CZorvGePoint2d(0, 0), 1e-9);
        ExpectNear(line->EndPoint(), CZorvGePoint2d(10, 5), 1e-9);
        EXPECT_TRUE(undo->UndoList().empty());
    }
    // A factor of 0 or a text that is no number scales nothing and records nothing.
    for (const wchar_t* typed : {L"0", L"abc"}) {
        CZorvInputScript s;
        Type(s, typed);
        Enter(s);
        // A factor of 0 would put both ends on the base point, and no inverse scaling could take
        // that back. The handler still returns 0, as it does after a successful scale.
        EXPECT_EQ(Menu(t, kScale, 1), 0);
        ExpectNear(line->EndPoint(), CZorvGePoint2d(10, 5), 1e-9);
        EXPECT_TRUE(undo->UndoList().empty());
    }
}

TEST_F(ZorvEntityMenuTest, CopyPlacedWithAClickOrATypedPointStaysInTheDrawing)
{
    CZorvDbLine* line = addLine(0, 0, 10, 5);
    CZorvLineTracker t(view, line, ZorvDb::kTransNone, false);
    // Collects the live entities other than the source line. It is run again after each step
    // because a copy is a new object, and an undone copy drops out since liveEntities skips erased
    // ones. An entity that is no line shows up as null.
    auto copies = [&] {
        std::vector<CZorvDbLine*> out;
        for (CZorvDbEntity* e : liveEntities())
            if (e != line) out.push_back(dynamic_cast<CZorvDbLine*>(e));
        return out;
    };
    {
        CZorvInputScript s;
        Click(s, 5, 20);
        EXPECT_EQ(Menu(t, kCopy, 1), 0);
    }
    auto now = copies();
    ASSERT_EQ(now.size(), 1u);
    ASSERT_NE(now[0], nullptr);
    // The click lands within a pixel of (5, 20).
    ExpectNear(now[0]->StartPoint(), CZorvGePoint2d(5, 20), 0.1);
    // Only the placement suffers from pixel rounding; the offset from start to end must stay
    // exactly (10, 5). It is added to the origin because ExpectNear compares points, not vectors.
    ExpectNear(CZorvGePoint2d(0, 0) + (now[0]->EndPoint() - now[0]->StartPoint()), CZorvGePoint2d(10, 5), 1e-9);
    ExpectNear(line->EndPoint(), CZorvGePoint2d(10, 5), 1e-9);
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(copies().empty());
    {
        CZorvInputScript s;
        // A typed point passes through no pixels, so the tight tolerance applies: the start lands
        // on (-4, 3) and the end on (-4 + 10, 3 + 5) = (6, 8).
        Type(s, L"-4,3");
        Enter(s);
        EXPECT_EQ(Menu(t, kCopy, 1), 0);
    }
    now = copies();
    ASSERT_EQ(now.size(), 1u);
    ExpectNear(now[0]->StartPoint(), CZorvGePoint2d(-4, 3), 1e-9);
    ExpectNear(now[0]->EndPoint(), CZorvGePoint2d(6, 8), 1e-9);
    // Esc places nothing.
    {
        CZorvInputScript s;
        Esc(s);
        EXPECT_EQ(Menu(t, kCopy, 1), 0);
    }
    // The copy from the typed point was not undone, so one copy remains; Esc must not add a
    // second.
    EXPECT_EQ(copies().size(), 1u);
}

TEST_F(ZorvEntityMenuTest, EraseUnSelectAndGreyedExplode)
{
    CZorvDbLine* line = addLine(0, 0, 10, 5);
    CZorvLineTracker t(view, line, ZorvDb::kTransNone, false);
    // -1 comes back when the line is unselected here or erased below, while 0 comes back when it
    // stays as it was. A new command that removes the entity has to keep to this difference.
    EXPECT_EQ(Menu(t, kUnSelect, 0), -1);
    EXPECT_FALSE(line->isErased());
    // A greyed item cannot be chosen.
    EXPECT_EQ(Menu(t, kExplode, 0), 0);
    EXPECT_FALSE(line->isErased());
    EXPECT_EQ(Menu(t, kErase, 0), -1);
    EXPECT_TRUE(line->isErased());
    // Erasing only marks the line, so the pointer stays usable and Undo clears the mark on the
    // same object.
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(line->isErased());
}

// In block coordinates the two lines are (0, 0)-(2, 0) and (1, -1)-(1, 1). Exploding the insert
// placed at (10, 10) must leave them in the drawing, shifted by that position.
TEST_F(ZorvEntityMenuTest, ExplodeOfABlockInsertFromItsMenuAndUndo)
{
    auto* block = new CZorvDbBlockTableRecord(db.get());
    block->setName(L"mark");
    block->setOwnerId(db->blockTable()->objectId());
    ASSERT_TRUE(db->blockTable()->add(block));
    block->initDisplayRec();
    // Each add overwrites this id, and nothing below reads it.
    CZorvDbObjectId id;
    db->addEntityToBlock(block, new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(2, 0)), id);
    db->addEntityToBlock(block, new CZorvDbLine(CZorvGePoint2d(1, -1), CZorvGePoint2d(1, 1)), id);
    auto* insert = new CZorvDbBlockInsert(db.get());
    db->addEntity(insert, id);
    insert->SetBlockTableRecord(block);
    insert->SetPosition(CZorvGePoint2d(10, 10));
    // The grips are set last, once the insert has its block and position, so that they belong to
    // the placed insert.
    insert->setGripPoints();
    CZorvDbBlockInsertTracker t(view, insert, ZorvDb::kTransNone, false);
    EXPECT_EQ(Menu(t, kExplode, 0), -1);
    ASSERT_FALSE(shown.empty());
    // Explode is enabled for a block insert, while the popup of a plain line shows it grey.
    EXPECT_EQ(shown.back().state[kExplode], 0u);
    EXPECT_TRUE(insert->isErased());
    auto now = liveEntities();
    // Only the two pieces count: the block's own lines belong to its record and not to the current
    // space, and the erased insert is skipped.
    ASSERT_EQ(now.size(), 2u);
    auto* first = dynamic_cast<CZorvDbLine*>(now[0]);
    ASSERT_NE(first, nullptr);
    // The first line moves from (0, 0)-(2, 0) to (10, 10)-(12, 10).
    ExpectNear(first->StartPoint(), CZorvGePoint2d(10, 10));
    ExpectNear(first->EndPoint(), CZorvGePoint2d(12, 10));
    // One Undo removes both pieces and brings the insert back as the same object; the empty list
    // at the end shows that explode was a single step.
    ASSERT_TRUE(undo->Undo());
    now = liveEntities();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0], insert);
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvEntityMenuTest, DivideALineIntoAPolylineWithGrips)
{
    CZorvDbLine* line = addLine(0, 0, 8, 0);
    CZorvLineTracker t(view, line, ZorvDb::kTransNone, false);
    CZorvInputScript script;
    // The value popup: 4 typed into its edit, then Enter.
    script.Do([] {
        // This runs while the popup is open. If the active window does not hold the edit, the
        // parent of the focused control is tried instead. OK is posted and not sent, so this step
        // returns before the popup handles it.
        HWND popup = ::GetActiveWindow();
        HWND edit = ::GetDlgItem(popup, IDC_ZORV_VALUE_EDIT);
        if (!edit && ::GetFocus()) {
            popup = ::GetParent(::GetFocus());
            edit = ::GetDlgItem(popup, IDC_ZORV_VALUE_EDIT);
        }
        if (!edit) {
            ADD_FAILURE() << "no value popup";
            return;
        }
        ::SetWindowTextW(edit, L"4");
        ::PostMessageW(popup, WM_COMMAND, IDOK, 0);
    });
    // Dividing the line of length 8 by 4 gives segments of length 2, so the polyline has five
    // vertices and vertex 1 lies at x = 2.
    EXPECT_EQ(Menu(t, kDivide, 0), -1);
    EXPECT_TRUE(line->isErased());
    // The new polyline is in the drawing, and selected with grips when polylines have a tracker.
    CZorvDbPolyline* pl = nullptr;
    // The menu call does not return the new polyline, so it is looked up among the live entities
    // of the current space.
    for (const CZorvDbObjectId& id : db->blockTable()->currentSpace()->entities())
        if (auto* p = dynamic_cast<CZorvDbPolyline*>(id.getPObject()); p && !p->isErased()) pl = p;
    ASSERT_NE(pl, nullptr);
    // Asks the handler whether it can make a tracker for polylines at all; a null result means
    // that none can be selected. The probe belongs to this test and does not add to the handler's
    // count, which is 1 for the new polyline alone.
    std::unique_ptr<CZorvDbEntityTracker> probe(handler->CreateTracker(view, pl, ZorvDb::kTransNone, false));
    EXPECT_EQ(handler->TrackerCount(), probe ? 1u : 0u);
    probe.reset();
    EXPECT_EQ(pl->NumVerts(), 5u);
    CZorvGePoint2d p;
    ASSERT_TRUE(pl->GetPointAt(1, p));
    EXPECT_NEAR(p.x, 2.0, 1e-9);
    // The selection is dropped before Undo erases the polyline that its tracker refers to.
    handler->ClearTracker(false);
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(line->isErased());
    EXPECT_TRUE(pl->isErased());
}

TEST_F(ZorvEntityMenuTest, TextPropertiesApplyACaseOnlyChangeWithoutARecord)
{
    auto* text = new CZorvDbText(CZorvGePoint2d(2, 2), L"abc", CZorvDbObjectId(), 2.0, 0.0);
    CZorvDbObjectId id;
    db->addEntity(text, id);
    text->setGripPoints();
    CKindTracker t(view, text, CZorvDbEntityTracker::kText);
    // Makes an input step that types the given value and confirms the dialog. It captures only the
    // pointer, so the text must outlive the script, as string literals do.
    auto answer = [](const wchar_t* value) {
        return [value] {
            HWND dlg = ::GetActiveWindow();
            HWND edit = ::GetDlgItem(dlg, IDC_ZORV_TEXTPROP_VALUE);
            if (!edit && ::GetFocus()) {
                dlg = ::GetParent(::GetFocus());
                edit = ::GetDlgItem(dlg, IDC_ZORV_TEXTPROP_VALUE);
            }
            if (!edit) {
                ADD_FAILURE() << "no text property dialog";
                return;
            }
            ::SetWindowTextW(edit, value);
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        };
    };
    {
        CZorvInputScript script;
        script.Do(answer(L"ABC"));
        EXPECT_EQ(Menu(t, kTextProperties, 0), 0);
    }
    EXPECT_EQ(std::wstring(text->textString()), L"ABC");
    // The text did change from abc to ABC, yet there is nothing to undo; the comparison that
    // decides about a record ignores case.
    EXPECT_TRUE(undo->UndoList().empty());
    {
        CZorvInputScript script;
        script.Do(answer(L"xyz"));
        EXPECT_EQ(Menu(t, kTextProperties, 0), 0);
    }
    EXPECT_EQ(std::wstring(text->textString()), L"xyz");
    ASSERT_EQ(undo->UndoList().size(), 1u);
    ASSERT_TRUE(undo->Undo());
    // Undo goes back to ABC, the text just before the recorded change, and not to the abc the
    // entity was built with.
    EXPECT_EQ(std::wstring(text->textString()), L"ABC");
}

TEST_F(ZorvEntityMenuTest, TextPropertiesWithAStyleTheDrawingLacksKeepTheStyle)
{
    auto* text = new CZorvDbText(CZorvGePoint2d(2, 2), L"abc", CZorvDbObjectId(), 2.0, 0.0);
    CZorvDbObjectId id;
    db->addEntity(text, id);
    text->setGripPoints();
    // Kept for comparison after the dialog, because an unknown style name must leave the entity's
    // style untouched.
    const CZorvDbObjectId style = text->textStyle();
    CKindTracker t(view, text, CZorvDbEntityTracker::kText);
    {
        CZorvInputScript script;
        // The list selection is cleared with index -1 before the unknown name is typed, so the
        // combo no longer points at an existing style. The height changes in the same dialog,
        // which shows that the unknown name does not block the other fields.
        script.Do([] {
            HWND dlg = ::GetActiveWindow();
            if (!::GetDlgItem(dlg, IDC_ZORV_TEXTPROP_STYLE) && ::GetFocus()) dlg = ::GetParent(::GetFocus());
            HWND combo = ::GetDlgItem(dlg, IDC_ZORV_TEXTPROP_STYLE);
            HWND height = ::GetDlgItem(dlg, IDC_ZORV_TEXTPROP_HEIGHT);
            if (!combo || !height) {
                ADD_FAILURE() << "no text property dialog";
                return;
            }
            ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ::SetWindowTextW(combo, L"NoSuchStyle");
            ::SetWindowTextW(height, L"3");
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(Menu(t, kTextProperties, 0), 0);
    }
    EXPECT_DOUBLE_EQ(text->height(), 3.0);
    EXPECT_EQ(text->textStyle(), style);
    // Only the height was recorded.
    ASSERT_EQ(undo->UndoList().size(), 1u);
    // A change of text height is recorded under the scale kind; code that reads the undo list
    // finds it there.
    EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kScale);
    ASSERT_TRUE(undo->Undo());
    EXPECT_DOUBLE_EQ(text->height(), 2.0);
}

} // namespace
