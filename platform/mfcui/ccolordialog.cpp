/*
 * Wraps the modal colour query: the constructor fills the structure, and DoModal replaces its
 * colour only on acceptance, with the top byte cleared.
 */
#include "mfcui/ccolordialog.h"

#include "mfcui/zorvmodal.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    m_cc.lStructSize = sizeof m_cc;
    m_cc.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_cc.rgbResult = initial;
    m_cc.Flags = flags | CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    COLORREF chosen = m_cc.rgbResult;
    if (!CZorvModal::ColorDialog(m_cc.rgbResult, chosen))
        return IDCANCEL;
    m_cc.rgbResult = chosen & 0x00FFFFFF;
    return IDOK;
}
