#pragma once
// The feature pack's tooltips: the drawing parameters of a tooltip (CMFCToolTipInfo), the
// tooltip control that carries them (CMFCToolTipCtrl), and the application's tooltip manager
// (CTooltipManager), which keeps the parameters and control class per kind of tooltip so that
// the program's tooltips share them.
#include "mfcui/ctooltipctrl.h"
#include "mfcui/cruntimeclass.h"

#include <map>

// Kinds of tooltips (the bits of the manager's type mask).
#define AFX_TOOLTIP_TYPE_DEFAULT 0x0001
#define AFX_TOOLTIP_TYPE_TOOLBAR 0x0002
#define AFX_TOOLTIP_TYPE_TAB 0x0004
#define AFX_TOOLTIP_TYPE_MINIFRAME 0x0008
#define AFX_TOOLTIP_TYPE_DOCKBAR 0x0010
#define AFX_TOOLTIP_TYPE_EDIT 0x0020
#define AFX_TOOLTIP_TYPE_BUTTON 0x0040
#define AFX_TOOLTIP_TYPE_TOOLBOX 0x0080
#define AFX_TOOLTIP_TYPE_PLANNER 0x0100
#define AFX_TOOLTIP_TYPE_RIBBON 0x0200
#define AFX_TOOLTIP_TYPE_CAPTIONBAR 0x0400
#define AFX_TOOLTIP_TYPE_ALL 0xFFFF

class CMFCToolTipInfo {
public:
    // The seven flags, in this order, then the description width, the gradient angle and the
    // colours (-1: the look's own).
    BOOL m_bBalloonTooltip = FALSE;
    BOOL m_bBoldLabel = TRUE;
    BOOL m_bDrawIcon = TRUE;
    BOOL m_bDrawDescription = TRUE;
    BOOL m_bRoundedCorners = FALSE;
    BOOL m_bDrawSeparator = FALSE;
    BOOL m_bVislManagerTheme = FALSE;
    int m_nMaxDescrWidth = 200;
    int m_nGradientAngle = -1;
    COLORREF m_clrFill = static_cast<COLORREF>(-1);
    COLORREF m_clrFillGradient = static_cast<COLORREF>(-1);
    COLORREF m_clrText = static_cast<COLORREF>(-1);
    COLORREF m_clrBorder = static_cast<COLORREF>(-1);

    bool operator==(const CMFCToolTipInfo&) const = default;
};

class CMFCToolTipCtrl : public CToolTipCtrl {
    DECLARE_DYNAMIC(CMFCToolTipCtrl)
public:
    // The parameters of `params`, or the manager's defaults for `nullptr`.
    explicit CMFCToolTipCtrl(const CMFCToolTipInfo* params = nullptr);
    void SetParams(const CMFCToolTipInfo* params);
    const CMFCToolTipInfo& GetParams() const { return m_Params; }

protected:
    CMFCToolTipInfo m_Params;
};

class CTooltipManager {
public:
    // Sets the control class and parameters of every kind of tooltip in `types` (a mask of
    // AFX_TOOLTIP_TYPE_*); a null `params` gives those kinds the defaults again.
    void SetTooltipParams(UINT types, CRuntimeClass* controlClass = nullptr, const CMFCToolTipInfo* params = nullptr);
    // The parameters of one kind of tooltip (the defaults when none were set).
    CMFCToolTipInfo GetTooltipParams(UINT type) const;
    CRuntimeClass* GetTooltipClass(UINT type) const;

private:
    struct Entry {
        CRuntimeClass* controlClass = nullptr;
        CMFCToolTipInfo params;
    };
    std::map<UINT, Entry> m_entries;
};
