/*
 * Notes Ctrl going down and up in m_bCtrlDown as the key messages pass, then hands each message on
 * to the base list control.
 */
#include "zorvdb/dbdialog/clistctrllayer.h"

#include "mfcwnd/wndmsgmap.h"

BEGIN_MESSAGE_MAP(CListCtrlLayer, CListCtrl)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
END_MESSAGE_MAP()

void CListCtrlLayer::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_CONTROL) m_bCtrlDown = true;
    CListCtrl::OnKeyDown(key, repeat, flags);
}

void CListCtrlLayer::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_CONTROL) m_bCtrlDown = false;
    CListCtrl::OnKeyUp(key, repeat, flags);
}
