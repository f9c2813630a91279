/*
 * Runs a modeless dialog for rearranging a frame's toolbars, with pages for commands, toolbars and
 * options. Create builds the pages, starts the drag helper on the command list and registers the
 * object as the one open dialog; from then on the object belongs to its Qt dialog and is deleted
 * with it. The command list comes from the frame's menus. The toolbar list is rebuilt from the
 * frame's bars after each change, and bars are looked up again by id whenever they are needed.
 * Creating, renaming and deleting apply to user toolbars of a CMDIFrameWndEx.
 */
#include "mfcui/cmfctoolbarscustomizedialog.h"

#include "mfcui/afxres.h"
#include "mfcui/afxres.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/zorvresources.h"
#include "mfcui/ctoolbar.h"
#include "mfcui/winmenu.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvtoolbardrag.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// The single slot for the open dialog, returned by reference so that Create can fill it and the
// destructor can empty it.
CMFCToolBarsCustomizeDialog*& OpenDialog()
{
    static CMFCToolBarsCustomizeDialog* open = nullptr;
    return open;
}

// A menu item's text as a command's name: without "&" marks and the shortcut after a tab.
std::string CommandName(std::string text)
{
    // "&Save\tCtrl+S" becomes "Save".
    if (auto tab = text.find('\t'); tab != std::string::npos)
        text.erase(tab);
    std::erase(text, '&');
    return text;
}

// Whether a menu command is one a toolbar button can stand for: not a recent file or a window.
bool IsButtonCommand(UINT id)
{
    return id != 0 && !(id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16) && id < 0xFE00;
}

// Walks submenus to any depth and adds their commands in menu order. The caller's `seen` set spans
// the whole walk, so an id found twice is listed where it first appears.
void CollectCommands(HMENU menu, std::vector<std::pair<UINT, std::string>>& into, std::set<UINT>& seen)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            CollectCommands(sub, into, seen);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        if (!IsButtonCommand(id) || !seen.insert(id).second)
            continue;
        std::string name = CommandName(GetMenuStringUtf8(menu, static_cast<UINT>(i), MF_BYPOSITION));
        if (!name.empty())
            into.emplace_back(id, std::move(name));
    }
}

} // namespace

CMFCToolBarsCustomizeDialog::CMFCToolBarsCustomizeDialog(CFrameWnd* frame, BOOL scanMenus, UINT flags)
    : m_frame(frame), m_bScanMenus(scanMenus), m_nFlags(flags)
{
}

CMFCToolBarsCustomizeDialog::~CMFCToolBarsCustomizeDialog()
{
    m_drag.reset();
    if (OpenDialog() == this)
        OpenDialog() = nullptr;
    if (m_dialog) {
        // The destroyed handler deletes this object, so it is cut off before the dialog is deleted
        // here; otherwise the destructor would be entered a second time. When the dialog goes
        // first, the handler has already cleared m_dialog and this block is skipped.
        QObject::disconnect(m_dialog, nullptr, nullptr, nullptr);
        delete m_dialog;
    }
}

CMFCToolBarsCustomizeDialog* CMFCToolBarsCustomizeDialog::GetOpen()
{
    return OpenDialog();
}

// After TRUE the object deletes itself when the dialog closes, so it must come from new and the
// caller must not delete it afterwards through an old pointer. After FALSE nothing was built by
// this call and no ownership has passed.
BOOL CMFCToolBarsCustomizeDialog::Create()
{
    // One dialog at a time: if another object's dialog is open it is brought to the front, and
    // this call still returns FALSE.
    if (CMFCToolBarsCustomizeDialog* open = OpenDialog()) {
        if (open != this && open->m_dialog) {
            open->m_dialog->raise();
            open->m_dialog->activateWindow();
        }
        return FALSE;
    }
    if (!m_frame || !m_frame->QtWindow() || m_dialog)
        return FALSE;
    m_dialog = new QDialog(m_frame->QtWindow());
    m_dialog->setObjectName("ZorvCustomizeDialog");
    m_dialog->setWindowTitle("Customize");
    m_dialog->setModal(false);
    // Closing deletes the dialog instead of hiding it, and that sets off the destroyed handler
    // below.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(m_dialog);
    m_pages = new QTabWidget(m_dialog);
    layout->addWidget(m_pages);
    BuildCommandsPage();
    BuildToolbarsPage();
    BuildOptionsPage();
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    // The help button is there only when the flags ask for it; this program has no help for it.
    m_close = new QPushButton("Close", m_dialog);
    m_close->setObjectName("ZorvCustomizeClose");
    // The dialog's one button of its own is its default: Enter closes it, as Esc does (a button
    // of a page that has the focus takes Enter for itself).
    m_close->setDefault(true);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    QObject::connect(m_close, &QPushButton::clicked, m_dialog, &QDialog::close);
    // The dialog ends its own life: closed, or gone with its frame.
    QObject::connect(m_dialog, &QObject::destroyed, [this] {
        // Cleared first so that the destructor does not delete a dialog already being destroyed.
        // Nothing may use the object after the next statement.
        m_dialog = nullptr;
        delete this;
    });
    // Needs m_commands, so it comes after the commands page is built.
    m_drag = std::make_unique<CZorvToolbarDrag>(m_frame, m_commands);
    OpenDialog() = this;
    m_dialog->resize(520, 380);
    m_dialog->show();
    return TRUE;
}

void CMFCToolBarsCustomizeDialog::BuildCommandsPage()
{
    auto* page = new QWidget();
    auto* grid = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel("Categories:", page));
    m_categories = new QListWidget(page);
    m_categories->setObjectName("ZorvCustomizeCategories");
    left->addWidget(m_categories);
    auto* right = new QVBoxLayout();
    right->addWidget(new QLabel("Commands:", page));
    m_commands = new QListWidget(page);
    m_commands->setObjectName("ZorvCustomizeCommands");
    m_commands->setIconSize(QSize(16, 16));
    right->addWidget(m_commands);
    grid->addLayout(left, 2);
    grid->addLayout(right, 3);
    auto* column = new QVBoxLayout(page);
    column->addLayout(grid);
    auto* hint = new QLabel("To add a button, drag a command onto a toolbar. To remove one, drag it off the toolbar.", page);
    hint->setWordWrap(true);
    column->addWidget(hint);
    m_pages->addTab(page, "Commands");

    if (m_bScanMenus && m_frame) {
        // The frame's current menu is preferred, with its default menu as the fallback; with
        // neither, the loop below does not run.
        HMENU menu = m_frame->GetMenu() ? m_frame->GetMenu() : m_frame->GetDefaultMenu();
        Category all{"All Commands", {}};
        // "All Commands" has its own `seen` set beside the one made for each menu. A command in
        // both File and Edit is thus listed in both categories but once here.
        std::set<UINT> allSeen;
        for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
            HMENU popup = ::GetSubMenu(menu, i);
            // A top-level entry without a popup makes no category, and its command is not
            // collected.
            if (!popup)
                continue;
            Category category{CommandName(GetMenuStringUtf8(menu, static_cast<UINT>(i), MF_BYPOSITION)), {}};
            std::set<UINT> seen;
            CollectCommands(popup, category.commands, seen);
            CollectCommands(popup, all.commands, allSeen);
            if (!category.commands.empty())
                m_categoryList.push_back(std::move(category));
        }
        // Sorted by byte value, so capitals come before small letters; equal names stay in menu
        // order. The other categories keep the order of their menus.
        std::stable_sort(all.commands.begin(), all.commands.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
        m_categoryList.push_back(std::move(all));
    }
    for (const Category& category : m_categoryList)
        m_categories->addItem(QString::fromStdString(category.name));
    // Connected before the first row is chosen, so that choosing it fills the command list.
    QObject::connect(m_categories, &QListWidget::currentRowChanged, m_categories, [this](int row) { ShowCategory(row); });
    if (!m_categoryList.empty())
        m_categories->setCurrentRow(0);
}

void CMFCToolBarsCustomizeDialog::ShowCategory(int row)
{
    // Cleared before the range check, so row -1 (no category) leaves an empty list.
    m_commands->clear();
    if (row < 0 || static_cast<std::size_t>(row) >= m_categoryList.size())
        return;
    for (const auto& [id, name] : m_categoryList[static_cast<std::size_t>(row)].commands) {
        auto* item = new QListWidgetItem(CToolBar::CommandImage(id), QString::fromStdString(name), m_commands);
        // The command id travels with the item, since the text shown is not unique.
        item->setData(Qt::UserRole, id);
        item->setToolTip(QString::fromStdString(AfxCommandPrompt(id)));
    }
}

void CMFCToolBarsCustomizeDialog::BuildToolbarsPage()
{
    auto* page = new QWidget();
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel("Toolbars:", page));
    m_toolbars = new QListWidget(page);
    m_toolbars->setObjectName("ZorvCustomizeToolbars");
    left->addWidget(m_toolbars);
    row->addLayout(left, 1);
    auto* buttons = new QVBoxLayout();
    auto make = [&](const char* text, const char* name) {
        auto* button = new QPushButton(text, page);
        button->setObjectName(name);
        buttons->addWidget(button);
        return button;
    };
    m_new = make("&New...", "ZorvCustomizeNew");
    m_rename = make("Rena&me...", "ZorvCustomizeRename");
    m_delete = make("&Delete", "ZorvCustomizeDelete");
    m_reset = make("&Reset", "ZorvCustomizeReset");
    buttons->addStretch();
    row->addLayout(buttons);
    m_pages->addTab(page, "Toolbars");

    QObject::connect(m_new, &QPushButton::clicked, m_new, [this] { OnNewToolbar(); });
    QObject::connect(m_rename, &QPushButton::clicked, m_rename, [this] { OnRenameToolbar(); });
    QObject::connect(m_delete, &QPushButton::clicked, m_delete, [this] { OnDeleteToolbar(); });
    QObject::connect(m_reset, &QPushButton::clicked, m_reset, [this] { OnResetToolbar(); });
    QObject::connect(m_toolbars, &QListWidget::currentRowChanged, m_toolbars, [this](int) { UpdateToolbarButtons(); });
    QObject::connect(m_toolbars, &QListWidget::itemChanged, m_toolbars, [this](QListWidgetItem* item) {
        // FillToolbars sets flags, check state and id on items already in the list, and each step
        // signals a change. Without this guard a half-built item would show or hide a bar.
        if (m_filling)
            return;
        if (CControlBar* bar = m_frame->GetControlBar(item->data(Qt::UserRole).toUInt()))
            m_frame->ShowControlBar(bar, item->checkState() == Qt::Checked);
    });
    // The check boxes follow bars shown or hidden elsewhere.
    QObject::connect(m_pages, &QTabWidget::currentChanged, m_pages, [this](int) { FillToolbars(); });
    FillToolbars();
}

void CMFCToolBarsCustomizeDialog::BuildOptionsPage()
{
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    m_textLabels = new QCheckBox("Show text &labels on the toolbars", page);
    m_textLabels->setObjectName("ZorvCustomizeTextLabels");
    // The box is made in any case and only hidden without the flag, so the code below needs no
    // null check.
    m_textLabels->setVisible((m_nFlags & AFX_CUSTOMIZE_TEXT_LABELS) != 0);
    column->addWidget(m_textLabels);
    column->addStretch();
    m_pages->addTab(page, "Options");
    // One customizable toolbar with labels is enough to tick the box, while toggling it applies to
    // all customizable toolbars.
    bool labels = false;
    for (CControlBar* bar : m_frame->ControlBars())
        if (auto* toolbar = dynamic_cast<CToolBar*>(bar); toolbar && toolbar->IsCustomizable() && toolbar->AreTextLabels())
            labels = true;
    // Set before the signal is connected. If one toolbar of three has labels, the box opens
    // ticked; connected earlier, that alone would turn labels on for the other two.
    m_textLabels->setChecked(labels);
    QObject::connect(m_textLabels, &QCheckBox::toggled, m_textLabels, [this](bool on) {
        for (CControlBar* bar : m_frame->ControlBars())
            if (auto* toolbar = dynamic_cast<CToolBar*>(bar); toolbar && toolbar->IsCustomizable())
                toolbar->EnableTextLabels(on);
    });
}

void CMFCToolBarsCustomizeDialog::FillToolbars()
{
    // Remembered by id because the items are about to be deleted; 0 stands for no selection.
    const UINT selected = m_toolbars->currentItem() ? m_toolbars->currentItem()->data(Qt::UserRole).toUInt() : 0;
    m_filling = true;
    m_toolbars->clear();
    for (CControlBar* bar : m_frame->ControlBars()) {
        auto* toolbar = dynamic_cast<CToolBar*>(bar);
        // Listed are toolbars that stand on their own, have a Qt toolbar and, as checked next, a
        // title to show.
        if (!toolbar || toolbar->IsInsidePane() || !toolbar->QtToolBar())
            continue;
        const QString name = toolbar->QtToolBar()->windowTitle();
        if (name.isEmpty())
            continue;
        auto* item = new QListWidgetItem(name, m_toolbars);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(toolbar->IsBarVisible() ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, toolbar->GetBarId());
        if (toolbar->GetBarId() == selected)
            m_toolbars->setCurrentItem(item);
    }
    // The bar selected before may be gone, so the first row takes over.
    if (!m_toolbars->currentItem() && m_toolbars->count() > 0)
        m_toolbars->setCurrentRow(0);
    m_filling = false;
    // Run on the finished list in any case, because the row signals may have come while it was
    // half filled, or not at all.
    UpdateToolbarButtons();
}

// Goes from the row's id to the frame's bar on each call, so the list holds no toolbar pointers.
// Null when no row is selected or the bar is not a CToolBar.
CToolBar* CMFCToolBarsCustomizeDialog::SelectedToolbar() const
{
    QListWidgetItem* item = m_toolbars->currentItem();
    return item ? dynamic_cast<CToolBar*>(m_frame->GetControlBar(item->data(Qt::UserRole).toUInt())) : nullptr;
}

// Null for a frame of another class; New, Rename and Delete then stay disabled, while Reset can
// still work.
CMDIFrameWndEx* CMFCToolBarsCustomizeDialog::FrameEx() const
{
    return dynamic_cast<CMDIFrameWndEx*>(m_frame);
}

void CMFCToolBarsCustomizeDialog::UpdateToolbarButtons()
{
    CMDIFrameWndEx* frame = FrameEx();
    CToolBar* bar = SelectedToolbar();
    const bool user = frame && bar && frame->IsUserDefinedToolbar(bar);
    // New needs an empty slot among the frame's user toolbars: with a capacity of 10 and 10 in
    // use, it is disabled.
    bool freeId = false;
    for (int i = 0; frame && i < frame->GetUserToolbarCapacity(); ++i)
        freeId = freeId || frame->GetUserToolBarByIndex(i) == nullptr;
    m_new->setEnabled(m_bUserToolbars && freeId);
    m_rename->setEnabled(m_bUserToolbars && user);
    m_delete->setEnabled(m_bUserToolbars && user);
    // The counterpart of Rename and Delete: only a toolbar that is not the user's and has a
    // resource id can be reset.
    m_reset->setEnabled(bar && !user && bar->IsCustomizable() && bar->GetResourceId() != 0);
}

void CMFCToolBarsCustomizeDialog::OnNewToolbar()
{
    CMDIFrameWndEx* frame = FrameEx();
    if (!frame || !m_new->isEnabled())
        return;
    // The suggested name counts the slots in use, so two user toolbars give "Custom 3". The user
    // may change it; cancelling or leaving it empty creates nothing.
    int used = 0;
    for (int i = 0; i < frame->GetUserToolbarCapacity(); ++i)
        used += frame->GetUserToolBarByIndex(i) ? 1 : 0;
    std::string name = "Custom " + std::to_string(used + 1);
    if (!CZorvModal::TextInput("New Toolbar", "Toolbar name:", name) || name.empty())
        return;
    // The frame hears of it as of any new toolbar, and may give it more (a customise button).
    auto* bar = reinterpret_cast<CToolBar*>(
        m_frame->SendMessage(AFX_WM_CREATETOOLBAR, 0, reinterpret_cast<LPARAM>(name.c_str())));
    // Refilled before the result is checked, so the list matches the frame even when no toolbar
    // came back.
    FillToolbars();
    if (!bar)
        return;
    // The refill kept the old selection, so the new toolbar is found by its id and selected, ready
    // for Rename or Delete.
    for (int i = 0; i < m_toolbars->count(); ++i)
        if (m_toolbars->item(i)->data(Qt::UserRole).toUInt() == bar->GetBarId())
            m_toolbars->setCurrentRow(i);
}

void CMFCToolBarsCustomizeDialog::OnRenameToolbar()
{
    CMDIFrameWndEx* frame = FrameEx();
    CToolBar* bar = SelectedToolbar();
    if (!frame || !bar || !frame->IsUserDefinedToolbar(bar))
        return;
    // The input starts with the current title. Cancelling or clearing it keeps the old name.
    std::string name = bar->QtToolBar()->windowTitle().toStdString();
    if (!CZorvModal::TextInput("Rename Toolbar", "Toolbar name:", name) || name.empty())
        return;
    bar->SetWindowText(name.c_str());
    FillToolbars();
}

void CMFCToolBarsCustomizeDialog::OnDeleteToolbar()
{
    CMDIFrameWndEx* frame = FrameEx();
    CToolBar* bar = SelectedToolbar();
    if (!frame || !bar || !frame->IsUserDefinedToolbar(bar))
        return;
    const std::string question =
        "Are you sure you want to delete the '" + bar->QtToolBar()->windowTitle().toStdString() + "' toolbar?";
    // Any answer but OK leaves the toolbar alone.
    if (CZorvModal::MessageBox(question, std::string(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // `bar` must not be used after this call; the refill drops its row and selects the first one
    // left.
    frame->DeleteToolBar(bar);
    FillToolbars();
}

void CMFCToolBarsCustomizeDialog::OnResetToolbar()
{
    // User toolbars and those without a resource id are kept out by the button's disabled state,
    // not by this check.
    if (CToolBar* bar = SelectedToolbar(); bar && bar->IsCustomizable())
        bar->RestoreOriginalState();
}
