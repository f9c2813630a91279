#pragma once
// The layer-property toolbar: one layer, colour, linetype and line-width combo each, laid over
// the placeholder buttons of toolbar 830. The combos show the selected entity's properties, or
// the drawing's current ones when nothing is selected; a pick is reported by the combo itself.
//
// The host creates the bar, loads toolbar 830 into it, calls CreateControl, gives each combo its
// database (setDatabase, makeList), then calls selectedEntity or nonSelectedEntity whenever the
// selection changes, and handles message 81 in its view.
#include "gdi/wingdi.h"
#include "mfcui/ctoolbar.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbdialog/zorvdbcombo.h"
#include "zorvdb/zorvexport.h"

class CZorvDbDatabase;
class CZorvDbEntity;

#define IDR_ZORV_LAYERPROP_TOOLBAR 830
#define ID_ZORV_LAYERPROP_LAYERS 30086
#define IDC_ZORV_LAYERPROP_LAYER 30087
#define IDC_ZORV_LAYERPROP_COLOR 30094
#define IDC_ZORV_LAYERPROP_LINETYPE 30100
#define IDC_ZORV_LAYERPROP_LINEWIDTH 30107

class ZORVDB_EXPORT CToolbarLayerProp : public CMFCToolBar {
public:
    CToolbarLayerProp();

    CLayerCB m_cboLayer;
    CColorCB m_cboColor;
    CLinetypeCB m_cboLinetype;
    CLinewidthCB m_cboLinewidth;
    bool m_bCreated = false;
    CFont m_font;
    LOGFONTW m_logFont{};

    // Creates the four combos over their buttons; FALSE when the bar has no buttons to cover.
    BOOL CreateControl();
    void selectedEntity(CZorvDbEntity* entity);
    void nonSelectedEntity(CZorvDbDatabase* db);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

// Registers toolbar 830 with the framework's resource tables (done by the bar's constructor).
ZORVDB_EXPORT void ZorvDbRegisterLayerPropToolBar();
