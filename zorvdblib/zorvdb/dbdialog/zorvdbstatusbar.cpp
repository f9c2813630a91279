#include "zorvdb/dbdialog/zorvdbstatusbar.h"

#include "mfcui/afxres.h"
#include "mfcui/cframewnd.h"

#include <QPushButton>
#include <QStatusBar>

namespace {

constexpr UINT kIds[4] = {ID_ZORV_STATUS_MESSAGE, ID_ZORV_STATUS_GRID, ID_ZORV_STATUS_SNAP, ID_ZORV_STATUS_ORTHO};
const char* const kTexts[4] = {"", "Grid", "Snap", "Orth"};
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

int IndexOf(UINT id)
{
    for (int i = 0; i < 4; ++i)
        if (kIds[i] == id) return i;
    return -1;
}

} // namespace

CZorvDbStatusbar::~CZorvDbStatusbar()
{
    for (auto& b : m_buttons) delete b.data();
}

std::array<CRect, 4> CZorvDbStatusbar::ButtonRects(const CRect& pane)
{
    const int x = pane.right - 350;
    return {CRect(x, 1, x + 200, 20), CRect(x + 200, 1, x + 250, 20), CRect(x + 250, 1, x + 300, 20),
            CRect(x + 300, 1, x + 350, 20)};
}

BOOL CZorvDbStatusbar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!CStatusBar::Create(parent, style, id)) return FALSE;
    if (!SetIndicators(kIndicators, 4)) return FALSE;
    auto* bar = qobject_cast<QStatusBar*>(QtWidget());
    if (!bar) return FALSE;
    const std::array<CRect, 4> rects = ButtonRects(CRect(0, 0, 350, 20));
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kTexts[i]));
        button->setCheckable(true);
        button->setFlat(i == 0);
        button->setFixedSize(rects[static_cast<std::size_t>(i)].Width(), rects[static_cast<std::size_t>(i)].Height());
        button->setFocusPolicy(Qt::NoFocus);
        const UINT cmd = kIds[i];
        QObject::connect(button, &QPushButton::clicked, [this, cmd] {
            // The owner (the frame) gets the button's id as a command.
            if (CFrameWnd* frame = GetDockingFrame(); frame && frame->m_hWnd) frame->SendMessage(WM_COMMAND, cmd, 0);
        });
        // In the message pane, just before the indicators.
        bar->addWidget(button);
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
    m_created = true;
    return TRUE;
}

void CZorvDbStatusbar::setSyle()
{
    // Our indicator panes are drawn without borders; disabled panes show no text.
}

bool CZorvDbStatusbar::GetCheck(UINT id) const
{
    QPushButton* b = Button(id);
    return b && b->isChecked();
}

void CZorvDbStatusbar::SetCheck(UINT id, bool checked)
{
    if (QPushButton* b = Button(id)) b->setChecked(checked);
}

void CZorvDbStatusbar::Click(UINT id)
{
    if (QPushButton* b = Button(id)) b->click();
}

QPushButton* CZorvDbStatusbar::Button(UINT id) const
{
    const int i = IndexOf(id);
    return i < 0 ? nullptr : m_buttons[static_cast<std::size_t>(i)].data();
}
