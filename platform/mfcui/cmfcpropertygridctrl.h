#pragma once
// CMFCPropertyGridCtrl: a two-column list of named values in groups (a property grid). It is a
// child window of ours presented by a Qt tree (names on the left, values on the right, groups
// that expand and collapse) with an optional header and a description area under it showing
// the selected row's name and description (it gives way to the rows: at most a third of a short
// grid, none where a line of it would not fit). A row's value is edited in place: clicking the value
// of an enabled row opens an editor (a drop-down for rows with options); Enter commits it
// through the row's OnUpdateValue (which may refuse and keep the editor open), Escape cancels.
// A committed change is announced to the grid's owner with AFX_WM_PROPERTY_CHANGED (wParam the
// grid's id, lParam the row). A name or value cut short by its column shows whole in a tip over
// it while the pointer rests on it.
#include "mfcui/cmfcpropertygridproperty.h"
#include "mfcui/zorvcelltip.h"
#include "mfcwnd/wnd.h"
#include "mfcwnd/wndmsgmap.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class CFont;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Sent to the owner when the user changed a row's value.
inline constexpr UINT AFX_WM_PROPERTY_CHANGED = 0xC0F1;

class CMFCPropertyGridCtrl : public CWnd {
public:
    CMFCPropertyGridCtrl();
    ~CMFCPropertyGridCtrl() override;

    // Makes the grid's window; properties added before keep their place.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Top-level properties: the grid takes ownership. Returns the index, -1 when refused (null,
    // a sub-item of another property, or one already in a grid).
    int AddProperty(CMFCPropertyGridProperty* prop, BOOL redraw = TRUE, BOOL adjustLayout = TRUE);
    // Deletes `prop` (a top-level property or a sub-item in this grid) and sets it to null.
    BOOL DeleteProperty(CMFCPropertyGridProperty*& prop, BOOL redraw = TRUE, BOOL adjustLayout = TRUE);
    // Deletes every property.
    void RemoveAll();
    int GetPropertyCount() const { return static_cast<int>(m_props.size()); }
    CMFCPropertyGridProperty* GetProperty(int index) const;
    // The first property (top-level first, then, with `searchSubItems`, depth first) carrying `data`.
    CMFCPropertyGridProperty* FindItemByData(DWORD_PTR data, BOOL searchSubItems = TRUE) const;

    // Selection
    CMFCPropertyGridProperty* GetCurSel() const { return m_pSel; }
    void SetCurSel(CMFCPropertyGridProperty* prop, BOOL redraw = TRUE);
    virtual void OnChangeSelection(CMFCPropertyGridProperty*, CMFCPropertyGridProperty*) {}

    // Look
    void EnableHeaderCtrl(BOOL enable = TRUE, const char* leftColumn = "Property", const char* rightColumn = "Value");
    BOOL IsHeaderCtrl() const { return m_bHeaderCtrl; }
    void EnableDescriptionArea(BOOL enable = TRUE);
    BOOL IsDescriptionArea() const { return m_bDescriptionArea; }
    void SetVSDotNetLook(BOOL set = TRUE);
    BOOL IsVSDotNetLook() const { return m_bVSDotNetLook; }
    void MarkModifiedProperties(BOOL mark = TRUE, BOOL redraw = TRUE);
    BOOL IsMarkModifiedProperties() const { return m_bMarkModified; }
    void SetLeftColumnWidth(int width);
    int GetLeftColumnWidth() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return m_pFont; }
    void AdjustLayout();
    void ExpandAll(BOOL expand = TRUE);
    // The description area's text: the selected row's name, a line feed, its description.
    std::string GetDescriptionText() const;

    // Editing
    BOOL EditItem(CMFCPropertyGridProperty* prop, LPPOINT clickPoint = nullptr);
    // Ends the edit in progress: with `updateData` the row's OnUpdateValue decides (FALSE keeps
    // the editor open); without, the edit is dropped. TRUE when no edit is open afterwards.
    BOOL EndEditItem(BOOL updateData = TRUE);
    CMFCPropertyGridProperty* GetEditedProperty() const { return m_pEdited; }
    // The Qt editor of the edit in progress (nullptr when none).
    QWidget* GetInPlaceWidget() const;
    // Tells the owner a row's value changed (and shows it).
    virtual void OnPropertyChanged(CMFCPropertyGridProperty* prop) const;

    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    CWnd* GetOwner() const;

    // The Qt widgets presenting the grid (nullptr before Create).
    QWidget* QtWidget() const;
    QTreeWidget* QtTree() const;
    // The tip that shows a name or value cut short by its column whole, under the pointer.
    CZorvCellTip* GetCellTip() const { return m_cellTip; }
    QTreeWidgetItem* QtItemOf(const CMFCPropertyGridProperty* prop) const { return prop ? prop->m_item : nullptr; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    friend class CMFCPropertyGridProperty;
    friend class ZorvPropertyGridDelegate;

    void BuildItems(CMFCPropertyGridProperty* prop, QTreeWidgetItem* parentItem);
    void SyncItem(CMFCPropertyGridProperty* prop);
    void SyncAll(CMFCPropertyGridProperty* prop);
    // A property is going: its rows leave the tree, and selection and edit let go of it.
    void Forget(CMFCPropertyGridProperty* prop);
    void DropItems(CMFCPropertyGridProperty* prop);
    void UpdateDescription();
    void OnCurrentChanged(QTreeWidgetItem* current);
    void OnItemClicked(QTreeWidgetItem* item, int column);
    static CMFCPropertyGridProperty* PropOf(const QTreeWidgetItem* item);
    QWidget* CreateEditor(QWidget* parent, CMFCPropertyGridProperty* prop);
    void OnEditorKey(int key);
    void OnEditorFocusLost();
    void OnComboSelected();

    std::vector<CMFCPropertyGridProperty*> m_props;
    CMFCPropertyGridProperty* m_pSel = nullptr;
    CMFCPropertyGridProperty* m_pEdited = nullptr;
    std::unique_ptr<CZorvPropertyInPlaceEdit> m_pInPlace;
    CWnd* m_pOwner = nullptr;
    CFont* m_pFont = nullptr;
    BOOL m_bHeaderCtrl = TRUE;
    std::string m_strLeftHeader = "Property";
    std::string m_strRightHeader = "Value";
    BOOL m_bDescriptionArea = TRUE;
    BOOL m_bVSDotNetLook = FALSE;
    BOOL m_bMarkModified = FALSE;
    int m_nLeftColumnWidth = 0; // 0: half the width
    bool m_bEnding = false;
    bool m_bSelecting = false;
    QPointer<QWidget> m_container;
    QPointer<QTreeWidget> m_tree;
    QPointer<QLabel> m_description;
    QPointer<QWidget> m_editor;
    QPointer<QObject> m_delegate;
    QPointer<CZorvCellTip> m_cellTip;
    std::vector<QMetaObject::Connection> m_connections;
};
