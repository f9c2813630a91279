#pragma once
// The list of the layer dialog: remembers whether the Ctrl key is down, so that a Ctrl-click
// only changes the selection.
#include "mfcui/clistctrl.h"
#include "zorvdb/zorvexport.h"

class ZORVDB_EXPORT CListCtrlLayer : public CListCtrl {
public:
    bool m_bCtrlDown = false;

protected:
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};
