#include "zorvdraweditpictures.h"

#include "zorvdrawview.h"

#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/zorvdbdatabase.h"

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
    // A small spoke and a ring beside the drawing, turned six times about (0, 0).
    auto* spoke = new CZorvDbLine(CZorvGePoint2d(20, 0), CZorvGePoint2d(60, 0));
    auto* ring = new CZorvDbCircle(CZorvGePoint2d(70, 0), 10.0);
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
