/*
 * Lists an MDI frame's child windows in a modal dialog and runs commands on the ones selected.
 * Fill copies the frame's children into m_windows and makes one list row for each, so a row number
 * is an index into m_windows; Selected turns the selected rows back into windows and drops those
 * the frame no longer has. Changes of the selection run UpdateButtons. Saving and closing may
 * change titles or the set of windows, so both end with a new Fill.
 */
#include "mfcui/zorvwindowsdialog.h"

#include "mfcui/afxres.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/zorvmodal.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QMdiSubWindow* SubWindowOf(CMDIChildWnd* child)
{
    return child ? qobject_cast<QMdiSubWindow*>(child->QtWidget()) : nullptr;
}

// Compares pointers only and never reads through `child`, so it may be asked about a window that
// has since been destroyed.
bool IsOpen(CMDIFrameWnd* frame, CMDIChildWnd* child)
{
    const auto& children = frame->Children();
    return std::find(children.begin(), children.end(), child) != children.end();
}

} // namespace

CZorvWindowsDialog::CZorvWindowsDialog(CMDIFrameWnd* frame) : m_frame(frame)
{
    m_dialog = new QDialog(frame ? frame->QtWindow() : nullptr);
    m_dialog->setObjectName("ZorvWindowsDialog");
    m_dialog->setWindowTitle("Windows");
    auto* row = new QHBoxLayout(m_dialog);
    auto* left = new QVBoxLayout();
    auto* label = new QLabel("&Select window:", m_dialog);
    label->setObjectName("ZorvWindowsLabel");
    left->addWidget(label);
    m_list = new QListWidget(m_dialog);
    m_list->setObjectName("ZorvWindowsList");
    // The label's mnemonic (S underlined, Alt+S) moves the focus to the list.
    label->setBuddy(m_list);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(m_list);
    row->addLayout(left, 1);
    auto* buttons = new QVBoxLayout();
    row->addLayout(buttons);
    auto add = [&](const char* text, const char* name, bool needsSelection, auto action) {
        auto* button = new QPushButton(text, m_dialog);
        button->setObjectName(name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
        // would take Enter away from Activate.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, m_dialog, action);
        if (needsSelection)
            m_needSelection.push_back(button);
        return button;
    };
    m_activate = add("&Activate", "ZorvWindowsActivate", true, [this] {
        std::vector<CMDIChildWnd*> chosen = Selected();
        if (chosen.size() != 1)
            return;
        m_frame->MDIActivate(chosen.front());
        m_dialog->accept();
    });
    // Enter activates the window selected, as the button says.
    m_activate->setDefault(true);
    add("&OK", "ZorvWindowsOk", false, [this] { m_dialog->accept(); });
    add("&Save", "ZorvWindowsSave", true, [this] {
        // Selected answers a copy, so a window that went away while an earlier one was saved has
        // to be skipped by asking IsOpen again.
        for (CMDIChildWnd* child : Selected())
            if (IsOpen(m_frame, child))
                child->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE, 0), 0);
        Fill();
    });
    add("&Close Window(s)", "ZorvWindowsClose", true, [this] { OnClose(); });
    add("Casca&de", "ZorvWindowsCascade", true, [this] { Cascade(m_frame, Selected()); });
    add("Tile &Horizontally", "ZorvWindowsTileHorz", true, [this] { Tile(m_frame, Selected(), true); });
    add("Tile &Vertically", "ZorvWindowsTileVert", true, [this] { Tile(m_frame, Selected(), false); });
    add("Mi&nimize", "ZorvWindowsMinimize", true, [this] {
        for (CMDIChildWnd* child : Selected())
            if (QMdiSubWindow* sub = SubWindowOf(child))
                sub->showMinimized();
    });
    buttons->addStretch();
    m_activate->setDefault(true);
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, m_dialog, [this] { UpdateButtons(); });
    // A click on a disabled button does nothing, so a double click acts only while exactly one
    // window is selected.
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, m_dialog, [this] { m_activate->click(); });
    // Comes last: it ends in UpdateButtons, which needs the list, m_activate and m_needSelection.
    Fill();
}

CZorvWindowsDialog::~CZorvWindowsDialog()
{
    delete m_dialog;
}

int CZorvWindowsDialog::DoModal()
{
    return CZorvModal::RunDialog(*m_dialog) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CZorvWindowsDialog::Fill()
{
    // Taken before the rows go, so a refill keeps the selection; when there is none, the active
    // window is selected.
    std::vector<CMDIChildWnd*> keep = Selected();
    if (keep.empty())
        keep.push_back(m_frame->MDIGetActive());
    m_list->clear();
    // Set before any row is added: selecting a row signals UpdateButtons, which looks the row up
    // here.
    m_windows = m_frame->Children();
    for (CMDIChildWnd* child : m_windows) {
        CStringW title;
        child->GetWindowText(title);
        auto* item = new QListWidgetItem(QString::fromWCharArray(title.GetString()), m_list);
        item->setSelected(std::find(keep.begin(), keep.end(), child) != keep.end());
    }
    UpdateButtons();
}

std::vector<CMDIChildWnd*> CZorvWindowsDialog::Selected() const
{
    std::vector<CMDIChildWnd*> chosen;
    // Both bounds are tested because signals can arrive while Fill has the list and m_windows at
    // different lengths.
    for (int row = 0; row < m_list->count() && static_cast<std::size_t>(row) < m_windows.size(); ++row)
        if (m_list->item(row)->isSelected() && IsOpen(m_frame, m_windows[static_cast<std::size_t>(row)]))
            chosen.push_back(m_windows[static_cast<std::size_t>(row)]);
    return chosen;
}

void CZorvWindowsDialog::UpdateButtons()
{
    const std::size_t count = Selected().size();
    for (QPushButton* button : m_needSelection)
        button->setEnabled(count > 0);
    // Activate is also in m_needSelection, so this must follow the loop: with two windows selected
    // the loop enables it and this disables it again.
    m_activate->setEnabled(count == 1);
}

void CZorvWindowsDialog::OnClose()
{
    // Each closes as its own close box would close it (a modified document asks first).
    for (CMDIChildWnd* child : Selected())
        if (IsOpen(m_frame, child))
            child->SendMessage(WM_CLOSE);
    // Windows that stayed open would otherwise be selected again; now Fill falls back to the
    // active one.
    m_list->clearSelection();
    Fill();
}

void CZorvWindowsDialog::Cascade(CMDIFrameWnd* frame, const std::vector<CMDIChildWnd*>& windows)
{
    QMdiArea* area = frame ? frame->MdiArea() : nullptr;
    if (!area || windows.empty())
        return;
    const QRect space = area->viewport()->rect();
    int step = 0;
    if (QMdiSubWindow* first = SubWindowOf(windows.front()))
        step = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first)
            + first->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, first);
    step = std::max(step, 20);
    const int offset = step * static_cast<int>(windows.size() - 1);
    // In an 800 by 600 area, four windows and a step of 30 give an offset of 90, so each window is
    // 710 by 510 and the last, at (90, 90), ends in the area's corner. With many windows the size
    // stops shrinking at half the area.
    const QSize size(std::max(space.width() - offset, space.width() / 2), std::max(space.height() - offset, space.height() / 2));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = SubWindowOf(windows[i]);
        if (!sub)
            continue;
        sub->showNormal();
        sub->setGeometry(QRect(QPoint(step * static_cast<int>(i), step * static_cast<int>(i)), size));
        sub->raise();
    }
}

void CZorvWindowsDialog::Tile(CMDIFrameWnd* frame, const std::vector<CMDIChildWnd*>& windows, bool horizontally)
{
    QMdiArea* area = frame ? frame->MdiArea() : nullptr;
    if (!area || windows.empty())
        return;
    const QRect space = area->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = SubWindowOf(windows[static_cast<std::size_t>(i)]);
        if (!sub)
            continue;
        sub->showNormal();
        QRect cell;
        if (horizontally) {
            // Each edge is computed from the whole height, so rounding leaves no gap: a height of
            // 100 for three windows gives tops 0, 33 and 66 and heights 33, 33 and 34.
            const int top = space.height() * i / count;
            cell = QRect(0, top, space.width(), space.height() * (i + 1) / count - top);
        } else {
            const int left = space.width() * i / count;
            cell = QRect(left, 0, space.width() * (i + 1) / count - left, space.height());
        }
        sub->setGeometry(cell);
    }
}
