#pragma once
// CCustomToolTipCtrl: the 3D view's tooltip. Its label and description are those of the active
// view of the active document window; a label with line feeds is drawn as several lines.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "mfcui/ctooltipctrl.h"
#include "mfcwnd/gdiobject.h"

class CDC;

class CCustomToolTipCtrl : public CToolTipCtrl {
public:
    // The drawing parameters of the feature pack's tooltips that the label drawing reads.
    struct Params {
        BOOL boldLabel = TRUE;
        BOOL drawDescription = TRUE;
    };

    CCustomToolTipCtrl();

    // Measures (calcOnly) or draws the label in `rect` of `dc`; returns the size it takes:
    // the rectangle's width and the text's height. The description becomes the view's.
    CSize OnDrawLabel(CDC* dc, CRect rect, BOOL calcOnly);

    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(const CString& description) { m_strDescription = description; }
    Params m_Params;

private:
    CFont m_font;
    CFont m_boldFont;
    CString m_strDescription;
};
