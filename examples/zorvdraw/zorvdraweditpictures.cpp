/*
 * Stages two editing scenes on the open drawing and saves pictures of them: a context menu on a
 * selected polyline, and a polar array made through its dialog. Both work through the view's
 * command handler, as interactive use does, and place their entities relative to the window size
 * and zoom. The entities stay in the drawing afterwards.
 */
#include "zorvdraweditpictures.h"

#include "zorvdrawview.h"

#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvqtmenu.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

// A polyline in the upper left of the view, selected with grips, and its context menu opened
// as a right click on its last vertex opens it; the picture shows the menu over the main window.
bool SaveEntityMenuPicture(CZorvDrawView* view, const QDir& dir)
{
    CZorvDbDatabase* db = view->Database();
    CZorvDbDisplayTableRecord* rec = view->Record();
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    QMainWindow* window = frame ? frame->QtWindow() : nullptr;
    if (!db || !rec || !window) return false;
    CRect client;
    view->GetClientRect(&client);
    auto at = [&](double fx, double fy) {
        return CPoint(static_cast<int>(client.Width() * fx), static_cast<int>(client.Height() * fy));
    };
    // Fractions of the client area with y running downwards, so the four points zigzag from low to
    // high. In a client area of 1000 x 500 pixels, d is (280, 30). GetLogicalPoint turns them into
    // drawing coordinates.
    const CPoint a = at(0.04, 0.22), b = at(0.12, 0.06), c = at(0.2, 0.22), d = at(0.28, 0.06);
    auto* pl = new CZorvDbPolyline(0, db);
    for (const CPoint& p : {a, b, c, d}) pl->AppendVertex(rec->GetLogicalPoint(p), 0.0, -1.0, -1.0);
    CZorvDbObjectId id;
    db->addEntity(pl, id);
    pl->setGripPoints();
    view->Redraw();
    view->Handler()->DoDragEntity(pl, d);
    view->Redraw();
    bool saved = false;
    ZorvModalHandlers shots;
    // Called in place of showing the menu. popup() returns at once where exec() would wait for the
    // user, so the menu can be drawn, grabbed and closed here; the rounds of processEvents let it
    // paint. The result 0 means that no command was chosen.
    shots.popupMenu = [&](HMENU menu, POINT screen) -> UINT {
        QMenu qmenu;
        ZorvFillQMenu(&qmenu, menu);
        qmenu.popup(QPoint(screen.x, screen.y));
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        QPixmap picture = window->grab();
        QPainter painter(&picture);
        // The menu is a window of its own and is missing from the main window's grab, so it is
        // painted in at its position relative to that window.
        painter.drawPixmap(window->mapFromGlobal(qmenu.pos()), qmenu.grab());
        painter.end();
        saved = picture.save(dir.filePath("zorvdraw-entity-menu.png"));
        qmenu.close();
        return 0;
    };
    // The handler refers to locals of this function, so the old handlers must be put back before
    // it returns.
    const ZorvModalHandlers old = CZorvModal::SetHandlers(shots);
    view->OpenEntityMenu(d);
    CZorvModal::SetHandlers(old);
    view->Handler()->ClearTracker(false);
    view->Redraw();
    return saved;
}

} // namespace

// Answers how many pictures were saved, from 0 to 3. A step that cannot go on returns the count
// reached so far.
int ZorvDrawSaveEditPictures(CZorvDrawView* view, const std::string& folder)
{
    CZorvCommandHandler* h = view ? view->Handler() : nullptr;
    CZorvDbDatabase* db = view ? view->Database() : nullptr;
    if (!h || !db) return 0;
    const QDir dir(QString::fromStdString(folder));
    QDir().mkpath(dir.absolutePath());
    int saved = SaveEntityMenuPicture(view, dir) ? 1 : 0;
    // A spoke and a ring, turned six times about the middle of the view.
    CZorvDbDisplayTableRecord* rec = view->Record();
    if (!rec) return saved;
    CRect client;
    view->GetClientRect(&client);
    const CZorvGePoint2d c = rec->GetLogicalPoint(CPoint(client.Width() / 2, client.Height() / 2));
    // One tenth of the view's width in drawing units, so the figure looks the same size at any
    // zoom. With u = 40 the spoke runs from 12 to 48 right of the centre, and the ring, centred at
    // 60 with radius 12, touches its end.
    const double u = rec->GetLogicalPoint(CPoint(0, 0)).distanceTo(rec->GetLogicalPoint(CPoint(client.Width() / 10, 0)));
    auto* spoke = new CZorvDbLine(c + CZorvGeVector2d(0.3 * u, 0), c + CZorvGeVector2d(1.2 * u, 0));
    auto* ring = new CZorvDbCircle(c + CZorvGeVector2d(1.5 * u, 0), 0.3 * u);
    CZorvDbObjectId id;
    db->addEntity(spoke, id);
    db->addEntity(ring, id);
    spoke->setGripPoints();
    ring->setGripPoints();
    unsigned long option = 0;
    // The code goes on while the dialog is open, so its fields can be filled in from here as a
    // user would do it.
    h->DoCommand(ZorvDb::kCmdArray, option);
    CDlgArray* dlg = h->arrayDialog();
    if (!dlg) return saved;
    dlg->m_selection = {spoke, ring};
    dlg->m_strCount = L"2 Entities Selected.";
    // FALSE copies the members into the controls; TRUE would overwrite the values just set with
    // what the controls hold.
    dlg->UpdateData(FALSE);
    dlg->SelectTab(1);
    dlg->m_pPolar->m_cboMethod.SetCurSel(1);
    // Selecting a combo box entry from code sends no change notification, so the method is applied
    // by hand.
    dlg->m_pPolar->ApplyMethod();
    // Six items 60 degrees apart make the full circle, 6 x 60 = 360, around the centre c.
    dlg->m_pPolar->m_nItems = 6;
    dlg->m_pPolar->m_nBetween = 60;
    dlg->m_pPolar->m_dCentreX = c.x;
    dlg->m_pPolar->m_dCentreY = c.y;
    dlg->m_pPolar->UpdateData(FALSE);
    dlg->updatePreview();
    QApplication::processEvents();
    // The dialog has to be pictured before the OK handler below finishes with it; the last picture
    // then shows the drawing after OK.
    if (QWidget* host = dlg->HostWidget(); host && host->grab().save(dir.filePath("zorvdraw-dialog-array.png"))) ++saved;
    dlg->OnBnClickedOk();
    view->Invalidate(TRUE);
    QApplication::processEvents();
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (QMainWindow* window = frame ? frame->QtWindow() : nullptr)
        if (window->grab().save(dir.filePath("zorvdraw-polar-array.png"))) ++saved;
    return saved;
}
