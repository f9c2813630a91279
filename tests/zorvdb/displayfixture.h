#pragma once
// A host view for the display tests: a window of a given client size bound to the current
// display record of a database, with a persistent device context on it.
#include "hostviews.h"
#include "testentity.h"

#include "gdi/zorvwindowdc.h"
#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"

#include <QImage>

#include <memory>

class ZorvDbDisplayTest : public ZorvDbTest {
protected:
    void SetUp() override
    {
        ZorvDbTest::SetUp();
        CZorvDbDisplayTableRecord::ForgetRememberedClient();
        CZorvDbDatabase::ResetCoordinateReadout();
        db = std::make_unique<CZorvDbDatabase>(true);
        _gpDatabase = db.get();
    }
    void TearDown() override
    {
        if (rec()) rec()->setView(nullptr, nullptr);
        dc.reset();
        // A view deletes itself when its window goes.
        if (view) view->DestroyWindow();
        view = nullptr;
        db.reset();
        ZorvDbTest::TearDown();
    }
    // Makes the view (client w x h), binds it and maps the record onto it.
    void bind(int w, int h, bool map = true)
    {
        view = new CTestDrawView;
        ASSERT_TRUE(view->Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, w, h), nullptr, 0));
        dc = std::make_unique<CClientDC>(view);
        db->setViewDC(dc.get());
        rec()->setView(view, dc.get());
        if (map) rec()->MakeUpDisplayWindow(dc.get());
    }
    CZorvDbDisplayTableRecord* rec() { return db ? db->displayTable()->getCurrentRecord() : nullptr; }
    CZorvDbRect* addRect(double l, double b, double r, double t, int color = -1, const wchar_t* layer = nullptr)
    {
        auto* e = new CZorvDbRect(db.get());
        e->left = l;
        e->top = b;
        e->right = r;
        e->bottom = t;
        if (color >= 0) e->setColor(color);
        if (layer) e->setLayer(CStringW(layer));
        CZorvDbObjectId id;
        db->addEntity(e, id);
        return e;
    }
    QImage* surface() { return view ? ZorvWindowSurface(view->m_hWnd) : nullptr; }

    std::unique_ptr<CZorvDbDatabase> db;
    CTestDrawView* view = nullptr;
    std::unique_ptr<CClientDC> dc;
};
