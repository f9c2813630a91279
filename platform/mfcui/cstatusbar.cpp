/*
 * Puts a Qt status bar behind an MFC-style bar window and keeps its panes in parallel vectors of
 * ids, styles, labels and texts that share one index. Create must succeed before SetIndicators can
 * build the panes, since that needs the QStatusBar. From then on the texts are the lasting record
 * and the labels show what is visible now: the update pass blanks or refills a label from its
 * stored text. Layout changes of the bar or its message pane go back to the window as WM_SIZE.
 */
#include "mfcui/cstatusbar.h"

#include "mfcui/cframewnd.h"
#include "mfcui/zorveventwatch.h"
#include "mfcui/zorvresources.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!CreateBar(parent, style, id))
        return FALSE;
    auto* bar = new QStatusBar();
    m_widget = bar;
    bar->installEventFilter(new CZorvEventWatch(bar, {QEvent::Resize, QEvent::Move}, [this] { NotifySize(); }));
    if (QMainWindow* window = m_pDockSite->QtWindow())
        window->setStatusBar(bar);
    return TRUE;
}

void CStatusBar::NotifySize()
{
    if (m_hWnd && m_widget)
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_widget->width(), m_widget->height()));
}

// An unknown pane yields an all-zero rectangle; a null rect is ignored.
void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT{0, 0, 0, 0};
    if (index < 0 || static_cast<std::size_t>(index) >= m_labels.size())
        return;
    // RECT's right and bottom lie one past the last pixel, while QRect::right() is left + width -
    // 1, hence the sums: left 10 and width 50 give right 60, not 59.
    const QRect r = m_labels[static_cast<std::size_t>(index)]->geometry();
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_styles.size())
        return;
    const auto i = static_cast<std::size_t>(index);
    m_styles[i] = style;
    QLabel* label = m_labels[i];
    label->setFrameShape((style & SBPS_NOBORDERS) ? QFrame::NoFrame : QFrame::StyledPanel);
    if (style & SBPS_DISABLED)
        label->setText(QString());
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_styles.size() ? m_styles[static_cast<std::size_t>(index)] : 0;
}

// Replaces the whole set of panes. A count of 0 is valid, even with null ids, and leaves the bar
// without panes; a failed check leaves the old panes untouched.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    auto* bar = qobject_cast<QStatusBar*>(m_widget.data());
    if (!bar || count < 0 || (count > 0 && !ids))
        return FALSE;
    for (QLabel* label : m_labels)
        delete label;
    m_ids.assign(ids, ids + count);
    m_styles.assign(m_ids.size(), SBPS_NORMAL);
    m_labels.clear();
    m_texts.assign(m_ids.size(), std::string());
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        auto* label = new QLabel();
        // Id 0 makes the stretching pane on the left, which takes the spare width. Other ids
        // become permanent widgets at the right, which temporary status messages do not cover.
        if (m_ids[i] == 0) {
            bar->addWidget(label, 1);
            label->installEventFilter(new CZorvEventWatch(label, {QEvent::Resize, QEvent::Move}, [this] { NotifySize(); }));
        } else {
            m_texts[i] = AfxLoadString(m_ids[i]);
            label->setText(QString::fromStdString(m_texts[i]));
            label->setAlignment(Qt::AlignCenter);
            // The width is fixed from the full text plus 8 pixels, so the pane keeps its place
            // when OnUpdateCmdUI blanks it.
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 8);
            bar->addPermanentWidget(label);
        }
        m_labels.push_back(label);
    }
    if (!m_ids.empty() && m_ids[0] == 0)
        SetPaneText(0, AfxLoadString(0xE001 /* idle message */).c_str());
    return TRUE;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_ids.size() ? m_ids[static_cast<std::size_t>(index)] : 0;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_labels.size())
        return FALSE;
    m_texts[static_cast<std::size_t>(index)] = text ? text : "";
    auto* label = m_labels[static_cast<std::size_t>(index)];
    label->setText(QString::fromUtf8(text ? text : ""));
    // Shown at once, so a text set before a long operation is on the screen while it runs.
    if (update && label->isVisible())
        label->repaint();
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_texts.size())
        return std::string();
    return m_texts[static_cast<std::size_t>(index)];
}

// The second argument is not used: DoUpdate gets FALSE, so an indicator that no handler enables or
// disables stays shown.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == 0)
            continue;
        CCmdUI ui;
        ui.m_nID = m_ids[i];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        ui.DoUpdate(target, FALSE);
        if (ui.m_bTextSet)
            m_texts[i] = ui.m_strText;
        // A disabled indicator shows no text (CAP without caps lock).
        bool on = (!ui.m_bEnableChanged || ui.m_bEnabled) && !(m_styles[i] & SBPS_DISABLED);
        // Only the label is blanked; m_texts keeps the string, so it comes back once the indicator
        // is enabled again.
        m_labels[i]->setText(on ? QString::fromStdString(m_texts[i]) : QString());
    }
}
