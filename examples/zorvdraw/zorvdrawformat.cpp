/*
 * Runs the library's dialogs on a drawing and carries the user's choice into the drawing's current
 * properties. Menu commands open a dialog modally, while combo picks set the property directly.
 * The picture run opens dialogs of the same kinds without a modal loop, grabs each one into a PNG
 * and closes it. In both uses a dialog gets its database or starting values before it opens.
 */
#include "zorvdrawformat.h"

#include "win/tchar.h"
#include "zorvdb/dbdialog/ctoolbarlayerprop.h"
#include "zorvdb/dbdialog/dlgcolor.h"
#include "zorvdb/dbdialog/dlglayer.h"
#include "zorvdb/dbdialog/dlglinewidth.h"
#include "zorvdb/dbdialog/dlgloadedlinetype.h"
#include "zorvdb/dbdialog/dlgselectlinetype.h"
#include "zorvdb/dbdialog/dlgtextstyle.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <memory>

bool ZorvDrawRunFormatCommand(UINT id, CZorvDbDatabase* db, CWnd* parent)
{
    if (!db) return false;
    switch (id) {
    // Two command ids lead to the same layer dialog.
    case ID_ZORV_LAYERPROP_LAYERS:
    case ID_FORMAT_LAYER: {
        CDlgLayer dlg(parent);
        dlg.setDatabase(db);
        return dlg.DoModal() == IDOK;
    }
    case ID_FORMAT_COLOR: {
        CDlgColor dlg(parent);
        // Without a current colour record the dialog keeps its own starting selection.
        if (CZorvDbColorTableRecord* current = db->colorTable()->currentRecord()) dlg.m_nSelColor = current->colorIndex();
        // OK with no colour text counts as a cancel. Otherwise the text is read as a number: "30"
        // sets colour 30.
        if (dlg.DoModal() != IDOK || dlg.m_strColor.IsEmpty()) return false;
        return db->setCurrentColor(_wtoi(dlg.m_strColor.GetString()));
    }
    case ID_FORMAT_LINETYPE: {
        CDlgLoadedLineType dlg(parent);
        dlg.setDatabase(db);
        if (dlg.DoModal() != IDOK || !dlg.getSelLinetypeRec()) return false;
        return db->setCurrentLinetype(dlg.getSelLinetypeRec()->getName());
    }
    case ID_FORMAT_LINEWIDTH: {
        CDlgLineWidth dlg(parent);
        // One field carries the current weight in and the chosen one out, so it must be set before
        // DoModal().
        dlg.m_lineWeight = db->currentLineWeight();
        if (dlg.DoModal() != IDOK) return false;
        db->settings().lineWeight = dlg.m_lineWeight;
        return true;
    }
    case ID_FORMAT_TEXTSTYLE: {
        CDlgTextStyle dlg(parent);
        dlg.setDatabase(db);
        return dlg.DoModal() == IDOK;
    }
    default: return false;
    }
}

bool ZorvDrawApplyPropertyPick(CZorvDbDatabase* db, WPARAM what, LPARAM value)
{
    // `value` holds a pointer whose type depends on `what`: a table record for 0 to 2, a wide
    // string for 3. Zero is refused because the cases below use the pointer unchecked.
    if (!db || !value) return false;
    switch (what) {
    case 0: return db->setCurrentColor(reinterpret_cast<CZorvDbColorTableRecord*>(value)->colorIndex());
    case 1: return db->setCurrentLayer(reinterpret_cast<CZorvDbLayerTableRecord*>(value)->getName());
    case 2: return db->setCurrentLinetype(reinterpret_cast<CZorvDbLTypeTableRecord*>(value)->getName());
    case 3: db->settings().lineWeight = _wtoi(reinterpret_cast<const wchar_t*>(value)); return true;
    default: return false;
    }
}

namespace {

bool SaveDialog(CDialog& dlg, UINT templateId, CWnd* parent, const QDir& folder, const char* name)
{
    if (!dlg.Create(templateId, parent)) return false;
    dlg.ShowWindow(SW_SHOW);
    // Lets Qt handle the pending show and paint events before the window is grabbed.
    QApplication::processEvents();
    QWidget* host = dlg.HostWidget();
    const bool saved = host && host->grab().save(folder.filePath(QString("zorvdraw-dialog-%1.png").arg(name)));
    dlg.DestroyWindow();
    return saved;
}

} // namespace

int ZorvDrawSaveDialogPictures(CZorvDbDatabase* db, CWnd* parent, const std::string& folder)
{
    if (!db) return 0;
    const QDir dir(QString::fromStdString(folder));
    QDir().mkpath(dir.absolutePath());
    // Each saved picture adds 1, so the six dialogs give at most 6, and one that fails does not
    // stop the rest.
    int saved = 0;
    {
        CDlgLayer dlg(parent);
        dlg.setDatabase(db);
        saved += SaveDialog(dlg, 815, parent, dir, "layer");
    }
    {
        CDlgColor dlg(parent);
        dlg.m_nSelColor = 172;
        dlg.m_bDefaultBk = true;
        saved += SaveDialog(dlg, 812, parent, dir, "color");
    }
    {
        CDlgLoadedLineType dlg(parent);
        dlg.setDatabase(db);
        saved += SaveDialog(dlg, 818, parent, dir, "linetype");
    }
    {
        CDlgSelectLinetype dlg(parent);
        dlg.m_pDatabase = db;
        // The path starts from the program's own folder, so it does not depend on the working
        // directory.
        dlg.m_strPath = CStringW(QDir(QApplication::applicationDirPath()).filePath("ZorvLib.lin").toUtf8().constData());
        saved += SaveDialog(dlg, 817, parent, dir, "loadlinetype");
    }
    {
        CDlgLineWidth dlg(parent);
        dlg.m_lineWeight = ZorvDb::kLnWtByLayer;
        saved += SaveDialog(dlg, 816, parent, dir, "linewidth");
    }
    {
        CDlgTextStyle dlg(parent);
        dlg.setDatabase(db);
        saved += SaveDialog(dlg, 824, parent, dir, "textstyle");
    }
    return saved;
}
