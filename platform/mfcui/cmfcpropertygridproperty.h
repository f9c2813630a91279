#pragma once
// CMFCPropertyGridProperty: one row of a property grid, or a group of rows. A row has a name, a
// value (COleVariant), a description shown in the grid's description area, item data, an
// enabled flag and optionally a list of options offered in a drop-down. A group holds sub-items
// (rows or groups) and can be expanded or collapsed. A row whose value differs from its
// original value is modified (the grid shows it in bold when marking is on).
//
// Editing: the grid opens an in-place editor (m_pWndInPlace) on a row; when the user commits it
// (Enter, or the editor losing focus) the grid calls OnUpdateValue, which reads the editor's
// text, takes it over as the value and tells the grid (the grid notifies its owner). A derived
// row may refuse: returning FALSE keeps the editor open with whatever text it holds then.
#include "mfc/atltypes.h"
#include "mfcui/colevariant.h"
#include "mfcui/zorvpropertyinplaceedit.h"

#include <string>
#include <vector>

class CMFCPropertyGridCtrl;
class QTreeWidgetItem;

class CMFCPropertyGridProperty {
public:
    // A group named `groupName`. With `isValueList` its sub-items' values make up its own value.
    explicit CMFCPropertyGridProperty(const char* groupName, DWORD_PTR data = 0, BOOL isValueList = FALSE);
    explicit CMFCPropertyGridProperty(const CStringA& groupName, DWORD_PTR data = 0, BOOL isValueList = FALSE)
        : CMFCPropertyGridProperty(groupName.GetString(), data, isValueList)
    {
    }
    // A row: name, value, description (nullptr: none) and item data. The remaining arguments
    // (edit mask, template, valid characters) are accepted and not used.
    CMFCPropertyGridProperty(const char* name, const COleVariant& value, const char* description = nullptr,
        DWORD_PTR data = 0, const char* editMask = nullptr, const char* editTemplate = nullptr,
        const char* validChars = nullptr);
    CMFCPropertyGridProperty(const CStringA& name, const COleVariant& value, const char* description = nullptr,
        DWORD_PTR data = 0)
        : CMFCPropertyGridProperty(name.GetString(), value, description, data)
    {
    }
    // Deletes the sub-items (and leaves the grid it is in).
    virtual ~CMFCPropertyGridProperty();
    CMFCPropertyGridProperty(const CMFCPropertyGridProperty&) = delete;
    CMFCPropertyGridProperty& operator=(const CMFCPropertyGridProperty&) = delete;

    // Sub-items (groups only): the property takes ownership. FALSE for a row, for itself, or for
    // a property that already has a parent or is in a grid.
    BOOL AddSubItem(CMFCPropertyGridProperty* prop);
    // Takes `prop` out of the sub-items (deleting it with `deleteIt`, and setting `prop` to null).
    BOOL RemoveSubItem(CMFCPropertyGridProperty*& prop, BOOL deleteIt = TRUE);
    int GetSubItemsCount() const { return static_cast<int>(m_subItems.size()); }
    CMFCPropertyGridProperty* GetSubItem(int index) const;
    CMFCPropertyGridProperty* GetParent() const { return m_pParent; }
    BOOL IsGroup() const { return m_bGroup; }
    // The first among this property and its sub-items (depth first) carrying `data`.
    CMFCPropertyGridProperty* FindSubItemByData(DWORD_PTR data) const;

    // Name, description, data
    void SetName(const char* name, BOOL redraw = TRUE);
    void SetName(const CStringA& name, BOOL redraw = TRUE) { SetName(name.GetString(), redraw); }
    const char* GetName() const { return m_strName.c_str(); }
    void SetDescription(const char* description);
    const char* GetDescription() const { return m_strDescr.c_str(); }
    void SetData(DWORD_PTR data) { m_dwData = data; }
    DWORD_PTR GetData() const { return m_dwData; }

    // Value
    virtual void SetValue(const COleVariant& value);
    const COleVariant& GetValue() const { return m_varValue; }
    void SetOriginalValue(const COleVariant& value);
    const COleVariant& GetOriginalValue() const { return m_varValueOrig; }
    // Takes the original value back (not modified any more).
    void ResetOriginalValue();
    BOOL IsModified() const;
    // The value as the grid shows it.
    virtual CStringA FormatProperty();

    // State
    void Enable(BOOL enable = TRUE);
    BOOL IsEnabled() const { return m_bEnabled; }
    void AllowEdit(BOOL allow = TRUE) { m_bAllowEdit = allow; }
    BOOL IsAllowEdit() const { return m_bAllowEdit; }
    void Show(BOOL show = TRUE, BOOL adjustLayout = TRUE);
    BOOL IsVisible() const { return m_bVisible; }
    void Expand(BOOL expand = TRUE);
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL IsSelected() const;
    BOOL IsInPlaceEditing() const { return m_bInPlaceEdit; }
    void Redraw();

    // Options (a drop-down list in the editor)
    BOOL AddOption(const char* option, BOOL insertUnique = TRUE);
    void RemoveAllOptions() { m_options.clear(); }
    int GetOptionCount() const { return static_cast<int>(m_options.size()); }
    const char* GetOption(int index) const;

    // Editing. OnUpdateValue takes the editor's text over (TextToVar) and, when it changed the
    // value, tells the grid (OnPropertyChanged); FALSE keeps the editor open.
    virtual BOOL OnUpdateValue();
    virtual BOOL TextToVar(const CStringA& text);
    virtual BOOL OnEndEdit() { return TRUE; }
    // The user clicked the row's name (client point of the grid) or chose an option.
    virtual void OnClickName(CPoint) {}
    virtual void OnSelectCombo();

    CMFCPropertyGridCtrl* GetGrid() const { return m_pWndList; }

protected:
    // The open in-place editor (nullptr when the row is not being edited).
    CZorvPropertyInPlaceEdit* m_pWndInPlace = nullptr;
    CMFCPropertyGridCtrl* m_pWndList = nullptr;
    BOOL m_bInPlaceEdit = FALSE;
    COleVariant m_varValue;
    COleVariant m_varValueOrig;
    std::string m_strName;
    std::string m_strDescr;
    DWORD_PTR m_dwData = 0;

private:
    friend class CMFCPropertyGridCtrl;
    void SetGrid(CMFCPropertyGridCtrl* grid);

    BOOL m_bGroup = FALSE;
    BOOL m_bIsValueList = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bAllowEdit = TRUE;
    BOOL m_bVisible = TRUE;
    BOOL m_bExpanded = TRUE;
    CMFCPropertyGridProperty* m_pParent = nullptr;
    std::vector<CMFCPropertyGridProperty*> m_subItems;
    std::vector<std::string> m_options;
    QTreeWidgetItem* m_item = nullptr; // the grid's row, while the grid shows it
};
