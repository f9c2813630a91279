/*
 * Holds a tree of property rows, each with a value and the original it is compared against, and
 * keeps that tree in step with the grid showing it. A parent owns its sub-items, and the grid
 * pointer is handed down through a whole branch when it joins or leaves a grid. Setters store
 * first and then call Redraw, which does nothing for a property outside a grid. An edit runs from
 * the in-place editor's text through OnUpdateValue and TextToVar into the value, and from there to
 * the grid's change notice.
 */
#include "mfcui/cmfcpropertygridproperty.h"

#include "mfcui/cmfcpropertygridctrl.h"

#include <algorithm>

// A value list leaves m_bGroup FALSE, so IsGroup says no for it although it holds sub-items; only
// a plain group answers TRUE.
CMFCPropertyGridProperty::CMFCPropertyGridProperty(const char* groupName, DWORD_PTR data, BOOL isValueList)
    : m_strName(groupName ? groupName : ""), m_dwData(data), m_bGroup(!isValueList), m_bIsValueList(isValueList)
{
}

// Value and original start out equal, so a new row is not modified until one of them changes.
CMFCPropertyGridProperty::CMFCPropertyGridProperty(const char* name, const COleVariant& value, const char* description,
    DWORD_PTR data, const char*, const char*, const char*)
    : m_varValue(value), m_varValueOrig(value), m_strName(name ? name : ""), m_strDescr(description ? description : ""),
      m_dwData(data)
{
}

// Selection and edit let go of this property before anything else is taken apart, while its fields
// and sub-items are still whole.
CMFCPropertyGridProperty::~CMFCPropertyGridProperty()
{
    if (m_pWndList)
        m_pWndList->Forget(this);
    // The rows go first, this one's with every one below it in one step; then the sub-items.
    if (m_pWndList)
        m_pWndList->DropItems(this);
    std::vector<CMFCPropertyGridProperty*> subs;
    // The list is emptied before the loop and each sub-item loses its parent pointer, so a
    // sub-item's own destructor does not try to erase itself from the list being walked.
    subs.swap(m_subItems);
    for (CMFCPropertyGridProperty* sub : subs) {
        sub->m_pParent = nullptr;
        delete sub;
    }
    // Reached with a parent only when this property is deleted on its own, not as part of its
    // parent's destruction.
    if (m_pParent)
        std::erase(m_pParent->m_subItems, this);
}

void CMFCPropertyGridProperty::SetGrid(CMFCPropertyGridCtrl* grid)
{
    m_pWndList = grid;
    for (CMFCPropertyGridProperty* sub : m_subItems)
        sub->SetGrid(grid);
}

BOOL CMFCPropertyGridProperty::AddSubItem(CMFCPropertyGridProperty* prop)
{
    // A property has one owner at most: one that already has a parent or a grid is refused, since
    // two owners would both delete it.
    if (!prop || prop == this || prop->m_pParent || prop->m_pWndList)
        return FALSE;
    // A property cannot hold one of its own ancestors.
    for (CMFCPropertyGridProperty* p = m_pParent; p; p = p->m_pParent)
        if (p == prop)
            return FALSE;
    m_subItems.push_back(prop);
    prop->m_pParent = this;
    // In a grid the whole new branch learns of it first; rows are built only if this property has
    // a row to hang them under.
    if (m_pWndList) {
        prop->SetGrid(m_pWndList);
        if (m_item)
            m_pWndList->BuildItems(prop, m_item);
    }
    return TRUE;
}

BOOL CMFCPropertyGridProperty::RemoveSubItem(CMFCPropertyGridProperty*& prop, BOOL deleteIt)
{
    auto it = std::find(m_subItems.begin(), m_subItems.end(), prop);
    if (!prop || it == m_subItems.end())
        return FALSE;
    if (deleteIt) {
        delete prop; // takes itself out of the sub-items
    } else {
        // A sub-item that lives on must lose its selection, edit, rows and grid pointer, in that
        // order: the first two steps need the grid that the third clears.
        if (m_pWndList) {
            m_pWndList->Forget(prop);
            m_pWndList->DropItems(prop);
            prop->SetGrid(nullptr);
        }
        m_subItems.erase(it);
        prop->m_pParent = nullptr;
    }
    prop = nullptr;
    return TRUE;
}

CMFCPropertyGridProperty* CMFCPropertyGridProperty::GetSubItem(int index) const
{
    return index >= 0 && index < GetSubItemsCount() ? m_subItems[static_cast<std::size_t>(index)] : nullptr;
}

CMFCPropertyGridProperty* CMFCPropertyGridProperty::FindSubItemByData(DWORD_PTR data) const
{
    if (m_dwData == data)
        return const_cast<CMFCPropertyGridProperty*>(this);
    for (CMFCPropertyGridProperty* sub : m_subItems)
        if (CMFCPropertyGridProperty* found = sub->FindSubItemByData(data))
            return found;
    return nullptr;
}

void CMFCPropertyGridProperty::SetName(const char* name, BOOL redraw)
{
    m_strName = name ? name : "";
    if (redraw)
        Redraw();
}

void CMFCPropertyGridProperty::SetDescription(const char* description)
{
    m_strDescr = description ? description : "";
    Redraw();
}

void CMFCPropertyGridProperty::SetValue(const COleVariant& value)
{
    m_varValue = value;
    Redraw();
}

void CMFCPropertyGridProperty::SetOriginalValue(const COleVariant& value)
{
    m_varValueOrig = value;
    Redraw();
}

void CMFCPropertyGridProperty::ResetOriginalValue()
{
    m_varValue = m_varValueOrig;
    for (CMFCPropertyGridProperty* sub : m_subItems)
        sub->ResetOriginalValue();
    Redraw();
}

BOOL CMFCPropertyGridProperty::IsModified() const
{
    // A plain group is not modified even when its rows are. A value list is as soon as one
    // sub-item is, because their values make up its own.
    if (m_bGroup)
        return FALSE;
    if (m_bIsValueList)
        return std::any_of(m_subItems.begin(), m_subItems.end(), [](auto* sub) { return sub->IsModified(); });
    return m_varValue != m_varValueOrig;
}

CStringA CMFCPropertyGridProperty::FormatProperty()
{
    // Sub-items are joined in order and value lists nest: 10 and 20 give "10, 20". The separator
    // depends on text already gathered, so an empty first value puts no comma before the second.
    if (m_bIsValueList) {
        std::string text;
        for (CMFCPropertyGridProperty* sub : m_subItems) {
            if (!text.empty())
                text += ", ";
            text += sub->FormatProperty().GetString();
        }
        return CStringA(text.c_str());
    }
    return CStringA(m_varValue.ToText().c_str());
}

void CMFCPropertyGridProperty::Enable(BOOL enable)
{
    m_bEnabled = enable;
    // Disabling the row being edited drops the edit without committing its text.
    if (!enable && m_pWndList && m_pWndList->GetEditedProperty() == this)
        m_pWndList->EndEditItem(FALSE);
    Redraw();
}

void CMFCPropertyGridProperty::Show(BOOL show, BOOL)
{
    m_bVisible = show;
    Redraw();
}

void CMFCPropertyGridProperty::Expand(BOOL expand)
{
    m_bExpanded = expand;
    Redraw();
}

BOOL CMFCPropertyGridProperty::IsSelected() const
{
    return m_pWndList && m_pWndList->GetCurSel() == this;
}

void CMFCPropertyGridProperty::Redraw()
{
    if (m_pWndList)
        m_pWndList->SyncItem(this);
}

BOOL CMFCPropertyGridProperty::AddOption(const char* option, BOOL insertUnique)
{
    std::string text = option ? option : "";
    if (insertUnique && std::find(m_options.begin(), m_options.end(), text) != m_options.end())
        return FALSE;
    m_options.push_back(text);
    return TRUE;
}

const char* CMFCPropertyGridProperty::GetOption(int index) const
{
    return index >= 0 && index < GetOptionCount() ? m_options[static_cast<std::size_t>(index)].c_str() : nullptr;
}

BOOL CMFCPropertyGridProperty::TextToVar(const CStringA& text)
{
    // The conversion works on a copy, so text that FromText refuses leaves the stored value as it
    // was.
    COleVariant value = m_varValue;
    if (!value.FromText(text.GetString()))
        return FALSE;
    m_varValue = value;
    return TRUE;
}

BOOL CMFCPropertyGridProperty::OnUpdateValue()
{
    if (!m_pWndInPlace)
        return FALSE;
    CStringA text;
    m_pWndInPlace->GetWindowText(text);
    // Compared before TextToVar runs, because that call replaces the value FormatProperty reads.
    // Text that is accepted but unchanged returns TRUE without a notice to the grid.
    bool changed = FormatProperty() != text;
    BOOL accepted = TextToVar(text);
    if (accepted && changed && m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    return accepted;
}

void CMFCPropertyGridProperty::OnSelectCombo()
{
    OnUpdateValue();
}
