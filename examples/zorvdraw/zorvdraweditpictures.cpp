#include "zorvdraweditpictures.h"

#include "zorvdrawview.h"

#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QWidget>

int ZorvDrawSaveEditPictures(CZorvDrawView* view, const std::string& folder)
{
    CZorvCommandHandler* h = view ? view->Handler() : nullptr;
    CZorvDbDatabase* db = view ? view->Database() : nullptr;
    if (!h || !db) return 0;
    const QDir dir(QString::fromStdString(folder));
    QDir().mkpath(dir.absolutePath());
    // A spoke and a ring, turned six times about the middle of the view.
    CZorvDbDisplayTableRecord* rec = view->Record();
    if (!rec) return 0;
    CRect client;
    view->GetClientRect(&client);
    const CZorvGePoint2d c = rec->GetLogicalPoint(CPoint(client.Width() / 2, client.Height() / 2));
    const double u = rec->GetLogicalPoint(CPoint(0, 0)).distanceTo(rec->GetLogicalPoint(CPoint(client.Width() / 10, 0)));
    auto* spoke = new CZorvDbLine(c + CZorvGeVector2d(0.3 * u, 0), c + CZorvGeVector2d(1.2 * u, 0));
    auto* ring = new CZorvDbCircle(c + CZorvGeVector2d(1.5 * u, 0), 0.3 * u);
    CZorvDbObjectId id;
    db->addEntity(spoke, id);
    db->addEntity(ring, id);
    spoke->setGripPoints();
    ring->setGripPoints();
    unsigned long option = 0;
    h->DoCommand(ZorvDb::kCmdArray, option);
    CDlgArray* dlg = h->arrayDialog();
    if (!dlg) return 0;
    int saved = 0;
    dlg->m_selection = {spoke, ring};
    dlg->m_strCount = L"2 Entities Selected.";
    dlg->UpdateData(FALSE);
    dlg->SelectTab(1);
    dlg->m_pPolar->m_cboMethod.SetCurSel(1);
    dlg->m_pPolar->ApplyMethod();
    dlg->m_pPolar->m_nItems = 6;
    dlg->m_pPolar->m_nBetween = 60;
    dlg->m_pPolar->m_dCentreX = c.x;
    dlg->m_pPolar->m_dCentreY = c.y;
    dlg->m_pPolar->UpdateData(FALSE);
    dlg->updatePreview();
    QApplication::processEvents();
    if (QWidget* host = dlg->HostWidget(); host && host->grab().save(dir.filePath("zorvdraw-dialog-array.png"))) ++saved;
    dlg->OnBnClickedOk();
    view->Invalidate(TRUE);
    QApplication::processEvents();
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (QMainWindow* window = frame ? frame->QtWindow() : nullptr)
        if (window->grab().save(dir.filePath("zorvdraw-polar-array.png"))) ++saved;
    return saved;
}
