/*
 * Produces the tip's text and drawing from whichever view is active at the time of each call, so
 * no label is cached here. OnDrawLabel serves both the measuring and the drawing pass, and leaves
 * the description it read behind for the next call.
 */
#include "app/customtooltipctrl.h"

#include "app/ifcbrowserview.h"

#include "gdi/gdidefs.h"
#include "mfcui/cwinapp.h"
#include "mfcwnd/dc.h"

#include <QString>

CCustomToolTipCtrl::CCustomToolTipCtrl()
{
    // The size is in tenths of a point, so 90 is 9 points.
    m_font.CreatePointFont(90, L"Sans");
    LOGFONTW bold{};
    m_font.GetLogFont(&bold);
    bold.lfWeight = FW_BOLD;
    m_boldFont.CreateFontIndirect(&bold);
}

CSize CCustomToolTipCtrl::OnDrawLabel(CDC* dc, CRect rect, BOOL calcOnly)
{
    CString label;
    CString description;
    if (CQerdIfcBrowserView* view = CQerdIfcBrowserView::GetActive()) {
        label = view->GetToolTipLabel();
        description = view->GetToolTipDescription();
    }
    if (!dc)
        return CSize(rect.Width(), 0);

    // Bold depends on the description stored by an earlier call, because this call stores its own
    // only at the end.
    const bool bold = m_Params.m_bBoldLabel && m_Params.m_bDrawDescription && !m_strDescription.IsEmpty();
    CFont* old = dc->SelectObject(bold ? &m_boldFont : &m_font);
    CSize size(rect.Width(), 0);
    // Without DT_SINGLELINE, DrawText breaks at line feeds; with DT_CALCRECT it only measures,
    // changing the local copy of the rectangle.
    if (label.Find('\n') >= 0) {
        UINT format = DT_NOPREFIX | (calcOnly ? DT_CALCRECT : 0);
        size.cy = dc->DrawText(label, &rect, format);
    } else if (calcOnly) {
        size.cy = dc->GetTextExtent(label).cy;
    } else {
        UINT format = DT_NOCLIP | DT_SINGLELINE;
        if (!m_Params.m_bDrawDescription)
            format |= DT_VCENTER;
        size.cy = dc->DrawText(label, &rect, format);
    }
    if (old)
        dc->SelectObject(old);
    SetDescription(description);
    return size;
}

std::wstring CCustomToolTipCtrl::TextToShow(const std::wstring&) const
{
    const CQerdIfcBrowserView* view = CQerdIfcBrowserView::GetActive();
    if (!view || view->GetToolTipLabel().IsEmpty())
        return std::wstring();
    // Label "Wall" with description "Level 1" becomes two lines, decoded from UTF-8 at the end.
    CString text = view->GetToolTipLabel();
    if (m_Params.m_bDrawDescription && !view->GetToolTipDescription().IsEmpty())
    {
        text += "\n";
        text += view->GetToolTipDescription();
    }
    return QString::fromUtf8(text.GetString()).toStdWString();
}
