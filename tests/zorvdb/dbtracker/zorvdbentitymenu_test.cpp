// The entity context menu: the popup by tracker kind with its greying, and its commands on a
// line (the menu is answered through the framework's modal seam).
#include "../dbcommand/commandfixture.h"
#include "support/qttestapp.h"
#include "../entityfixture.h"

#include "mfcui/zorvmodal.h"
#include "zorvdb/dbdialog/zorvdbdialogresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbtracker/zorvdbentitymenu.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbtracker/zorvlinetracker.h"
#include "zorvdb/dbundo/zorvundohandler.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace ZorvEntityMenu;

const ZorvDbEntityClass kPolylineClass = ZorvDbEntityRegistry::Find(ZorvDb::kPolyline);

// A tracker of any kind for the menu: the base tracker with the kind set.
class CKindTracker : public CZorvDbEntityTracker {
public:
    CKindTracker(CWnd* wnd, CZorvDbEntity* e, int kind) : CZorvDbEntityTracker(wnd, e, ZorvDb::kTransNone, false)
    {
        m_type = kind;
    }
};

struct Shown {
    std::vector<UINT> ids;           // the items in order (0 for a separator)
    std::map<UINT, UINT> state;      // MF_GRAYED | MF_DISABLED bits by id
};

class ZorvEntityMenuTest : public ZorvCommandTest {
protected:
    void SetUp() override
    {
        // Dialogs need the widget application.
        ZorvTestQtApp(true);
        ZorvCommandTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kPolyline, kPolylineClass);
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
        ZorvModalHandlers h;
        h.popupMenu = [this](HMENU menu, POINT) -> UINT {
            Shown s;
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                const UINT id = ::GetMenuItemID(menu, i);
                s.ids.push_back(id);
                if (id) s.state[id] = ::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED);
            }
            shown.push_back(s);
            return choice;
        };
        old = CZorvModal::SetHandlers(h);
    }
    void TearDown() override
    {
        CZorvModal::SetHandlers(old);
        ZorvCommandTest::TearDown();
    }
    CZorvDbLine* addLine(double x1, double y1, double x2, double y2)
    {
        auto* l = new CZorvDbLine(CZorvGePoint2d(x1, y1), CZorvGePoint2d(x2, y2));
        CZorvDbObjectId id;
        db->addEntity(l, id);
        l->setGripPoints();
        return l;
    }
    int Menu(CZorvDbEntityTracker& t, UINT id, int grip)
    {
        choice = id;
        return t.TrackMenuHandle(view, CPoint(10, 10), grip);
    }

    CZorvUndoHandler* undo = nullptr;
    ZorvModalHandlers old;
    UINT choice = 0;
    std::vector<Shown> shown;
};

TEST_F(ZorvEntityMenuTest, PopupAndGreyingByTrackerKind)
{
    CZorvDbLine* line = addLine(0, 0, 10, 5);
    CZorvDbLine* loose = new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1));
    loose->setGripPoints();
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
        shown.clear();
        EXPECT_EQ(Menu(t, 0, 0), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].ids.front(), r.first);
        EXPECT_EQ(shown[0].ids.size(), r.size);
        for (const auto& [id, state] : r.expected) EXPECT_EQ(shown[0].state[id], state) << "item " << id;
    }
    delete loose;
}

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
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(line->EndPoint().x, 10, 1e-9);
}

TEST_F(ZorvEntityMenuTest, EraseUnSelectAndGreyedExplode)
{
    CZorvDbLine* line = addLine(0, 0, 10, 5);
    CZorvLineTracker t(view, line, ZorvDb::kTransNone, false);
    EXPECT_EQ(Menu(t, kUnSelect, 0), -1);
    EXPECT_FALSE(line->isErased());
    // A greyed item cannot be chosen.
    EXPECT_EQ(Menu(t, kExplode, 0), 0);
    EXPECT_FALSE(line->isErased());
    EXPECT_EQ(Menu(t, kErase, 0), -1);
    EXPECT_TRUE(line->isErased());
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(line->isErased());
}

TEST_F(ZorvEntityMenuTest, DivideALineIntoAPolylineWithGrips)
{
    CZorvDbLine* line = addLine(0, 0, 8, 0);
    CZorvLineTracker t(view, line, ZorvDb::kTransNone, false);
    CZorvInputScript script;
    // The value popup: 4 typed into its edit, then Enter.
    script.Do([] {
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
    EXPECT_EQ(Menu(t, kDivide, 0), -1);
    EXPECT_TRUE(line->isErased());
    // The new polyline is in the drawing, and selected with grips when polylines have a tracker.
    CZorvDbPolyline* pl = nullptr;
    for (const CZorvDbObjectId& id : db->blockTable()->currentSpace()->entities())
        if (auto* p = dynamic_cast<CZorvDbPolyline*>(id.getPObject()); p && !p->isErased()) pl = p;
    ASSERT_NE(pl, nullptr);
    std::unique_ptr<CZorvDbEntityTracker> probe(handler->CreateTracker(view, pl, ZorvDb::kTransNone, false));
    EXPECT_EQ(handler->TrackerCount(), probe ? 1u : 0u);
    probe.reset();
    EXPECT_EQ(pl->NumVerts(), 5u);
    CZorvGePoint2d p;
    ASSERT_TRUE(pl->GetPointAt(1, p));
    EXPECT_NEAR(p.x, 2.0, 1e-9);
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
    EXPECT_TRUE(undo->UndoList().empty());
    {
        CZorvInputScript script;
        script.Do(answer(L"xyz"));
        EXPECT_EQ(Menu(t, kTextProperties, 0), 0);
    }
    EXPECT_EQ(std::wstring(text->textString()), L"xyz");
    ASSERT_EQ(undo->UndoList().size(), 1u);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(std::wstring(text->textString()), L"ABC");
}

} // namespace
