#pragma once
// The entity context menu in the headless command host: the menu is answered through the
// framework's modal seam (the popup shown is kept with the greying of its items), the value
// popup is answered through the input script, and a tracker of any kind can stand in for one.
#include "../dbcommand/commandfixture.h"
#include "support/qttestapp.h"
#include "../entityfixture.h"

#include "mfcui/zorvmodal.h"
#include "zorvdb/dbdialog/zorvdbdialogresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbtracker/zorvdbentitymenu.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbundo/zorvundohandler.h"

#include <map>
#include <memory>
#include <vector>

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

    // Answers the value popup with `text` and OK.
    static void AnswerValue(CZorvInputScript& script, const wchar_t* text)
    {
        script.Do([text] {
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
            ::SetWindowTextW(edit, text);
            ::PostMessageW(popup, WM_COMMAND, IDOK, 0);
        });
    }
    template <typename T>
    T* add(T* e)
    {
        CZorvDbObjectId id;
        db->addEntity(e, id);
        e->setGripPoints();
        return e;
    }
    std::vector<CZorvDbEntity*> liveEntities()
    {
        std::vector<CZorvDbEntity*> out;
        for (const CZorvDbObjectId& id : db->blockTable()->currentSpace()->entities())
            if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased()) out.push_back(e);
        return out;
    }
    static void ExpectNear(const CZorvGePoint2d& p, const CZorvGePoint2d& q, double tol = 1e-9)
    {
        EXPECT_NEAR(p.x, q.x, tol);
        EXPECT_NEAR(p.y, q.y, tol);
    }

    CZorvUndoHandler* undo = nullptr;
    ZorvModalHandlers old;
    UINT choice = 0;
    std::vector<Shown> shown;
};
