#pragma once
// The toolbar customisation dialog of a frame, modeless. Its pages:
// - Commands: the categories (with menu scanning, one per top-level menu of the frame, then
//   "All Commands") and the commands of the chosen one with their pictures. A command dragged
//   onto a customisable toolbar becomes a button there; a button dragged off one is removed.
// - Toolbars: every toolbar of the frame with a show/hide check box; New... makes a user toolbar
//   (when the dialog allows them and the frame has a free id), Rename... and Delete for user
//   toolbars, Reset gives a toolbar loaded from a resource its buttons again.
// - Options: text labels under the buttons of the customisable toolbars (AFX_CUSTOMIZE_TEXT_LABELS).
// Only one is open at a time. Once shown (Create) it lives until it is closed, then deletes itself.
#include "win/windef.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFrameWnd;
class CMDIFrameWndEx;
class CToolBar;
class CZorvToolbarDrag;
class QCheckBox;
class QListWidget;
class QPushButton;
class QTabWidget;

#define AFX_CUSTOMIZE_MENU_SHADOWS 0x0001
#define AFX_CUSTOMIZE_TEXT_LABELS 0x0002
#define AFX_CUSTOMIZE_MENU_ANIMATIONS 0x0004
#define AFX_CUSTOMIZE_NOHELP 0x0008

class CMFCToolBarsCustomizeDialog {
public:
    CMFCToolBarsCustomizeDialog(CFrameWnd* frame, BOOL scanMenus = FALSE,
        UINT flags = AFX_CUSTOMIZE_MENU_SHADOWS | AFX_CUSTOMIZE_TEXT_LABELS | AFX_CUSTOMIZE_MENU_ANIMATIONS);
    virtual ~CMFCToolBarsCustomizeDialog();
    CMFCToolBarsCustomizeDialog(const CMFCToolBarsCustomizeDialog&) = delete;
    CMFCToolBarsCustomizeDialog& operator=(const CMFCToolBarsCustomizeDialog&) = delete;

    // Lets the Toolbars page make, rename and delete user toolbars (the frame must allow them).
    void EnableUserDefinedToolbars(BOOL enable = TRUE) { m_bUserToolbars = enable; }
    // Shows the dialog. FALSE (and nothing shown) when one is open already: that one comes to
    // the front; the caller still owns this one then.
    BOOL Create();

    // The open dialog, or nullptr.
    static CMFCToolBarsCustomizeDialog* GetOpen();
    CFrameWnd* GetFrame() const { return m_frame; }
    QDialog* QtDialog() const { return m_dialog; }
    QTabWidget* Pages() const { return m_pages; }
    QListWidget* Categories() const { return m_categories; }
    QListWidget* Commands() const { return m_commands; }
    QListWidget* Toolbars() const { return m_toolbars; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* RenameButton() const { return m_rename; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* ResetButton() const { return m_reset; }
    QCheckBox* TextLabelsCheck() const { return m_textLabels; }
    QPushButton* CloseButton() const { return m_close; }

private:
    void BuildCommandsPage();
    void BuildToolbarsPage();
    void BuildOptionsPage();
    void ShowCategory(int row);
    // Fills the toolbar list anew, keeping the selected bar selected.
    void FillToolbars();
    CToolBar* SelectedToolbar() const;
    void UpdateToolbarButtons();
    void OnNewToolbar();
    void OnRenameToolbar();
    void OnDeleteToolbar();
    void OnResetToolbar();
    CMDIFrameWndEx* FrameEx() const;

    CFrameWnd* m_frame;
    BOOL m_bScanMenus;
    UINT m_nFlags;
    BOOL m_bUserToolbars = FALSE;
    QPointer<QDialog> m_dialog;
    QTabWidget* m_pages = nullptr;
    QListWidget* m_categories = nullptr;
    QListWidget* m_commands = nullptr;
    QListWidget* m_toolbars = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_reset = nullptr;
    QCheckBox* m_textLabels = nullptr;
    QPushButton* m_close = nullptr;
    // The categories and their commands (id, text), in the order shown.
    struct Category {
        std::string name;
        std::vector<std::pair<UINT, std::string>> commands;
    };
    std::vector<Category> m_categoryList;
    std::unique_ptr<CZorvToolbarDrag> m_drag;
    bool m_filling = false;
};
