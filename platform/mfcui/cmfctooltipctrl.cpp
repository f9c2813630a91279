/*
 * Keeps the drawing parameters of one tooltip control and, in the manager, a map from type bits to
 * control class and parameters, with default-constructed parameters wherever none are set.
 */
#include "mfcui/cmfctooltipctrl.h"

IMPLEMENT_DYNAMIC(CMFCToolTipCtrl, CToolTipCtrl)

CMFCToolTipCtrl::CMFCToolTipCtrl(const CMFCToolTipInfo* params)
{
    SetParams(params);
}

void CMFCToolTipCtrl::SetParams(const CMFCToolTipInfo* params)
{
    m_Params = params ? *params : CMFCToolTipInfo();
}

void CTooltipManager::SetTooltipParams(UINT types, CRuntimeClass* controlClass, const CMFCToolTipInfo* params)
{
    // Each set bit gets its own entry: 0x0006 stores under 2 and 4, so the getters need a single
    // bit, not a mask.
    for (UINT bit = 1; bit <= AFX_TOOLTIP_TYPE_ALL && bit != 0; bit <<= 1) {
        if (!(types & bit))
            continue;
        if (params)
            m_entries[bit] = Entry{controlClass, *params};
        else
            m_entries.erase(bit);
    }
}

CMFCToolTipInfo CTooltipManager::GetTooltipParams(UINT type) const
{
    const auto it = m_entries.find(type);
    return it == m_entries.end() ? CMFCToolTipInfo() : it->second.params;
}

CRuntimeClass* CTooltipManager::GetTooltipClass(UINT type) const
{
    const auto it = m_entries.find(type);
    return it == m_entries.end() ? nullptr : it->second.controlClass;
}
