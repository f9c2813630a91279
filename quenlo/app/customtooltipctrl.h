#pragma once
// CCustomToolTipCtrl: the 3D view's tooltip. Its label and description are those of the active
// view of the active document window; a label with line feeds is drawn as several lines.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "mfcui/cmfctooltipctrl.h"
#include "mfcwnd/gdiobject.h"

class CDC;

class CCustomToolTipCtrl : public CMFCToolTipCtrl {
public:
    CCustomToolTipCtrl();

    // Measures (calcOnly) or draws the label in `rect` of `dc`; returns the size it takes:
    // the rectangle's width and the text's height. The description becomes the view's.
    CSize OnDrawLabel(CDC* dc, CRect rect, BOOL calcOnly);

    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(const CString& description) { m_strDescription = description; }
    // The tip shows the active view's label (and its description, when descriptions are
    // drawn); with an empty label there is no tip, whatever the tool's own text.
    std::wstring TextToShow(const std::wstring& toolText) const override;

private:
    CFont m_font;
    CFont m_boldFont;
    CString m_strDescription;
};
