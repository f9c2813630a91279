/*
 * Puts four checkable Qt buttons over the message pane of a status bar and reports clicks on them
 * to the frame as commands. Create makes the panes and buttons, then sends itself a WM_SIZE, and
 * OnSize gives the buttons their places. The state accessors look a button up by id and do
 * nothing, or return false or null, when there is none.
 */
#include "zorvdb/dbdialog/zorvdbstatusbar.h"

#include "mfcui/afxres.h"
#include "mfcui/cframewnd.h"
#include "mfcwnd/wndmsgmap.h"

#include <QPushButton>
#include <QStatusBar>

namespace {

// Index i stands for the same button here, in kTexts, in m_buttons and in ButtonRects, so the four
// must keep one order.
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

BEGIN_MESSAGE_MAP(CZorvDbStatusbar, CStatusBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CZorvDbStatusbar::~CZorvDbStatusbar()
{
    // The buttons are also children of the Qt bar. If it was destroyed first, the QPointers are
    // null and delete does nothing.
    for (auto& b : m_buttons) delete b.data();
}

// Uses only the pane's right edge: at 1000 the buttons span 650-850, 850-900, 900-950 and
// 950-1000.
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
    for (int i = 0; i < 4; ++i) {
        // Children of the bar with no place yet: OnSize places them.
        auto* button = new QPushButton(QString::fromUtf8(kTexts[i]), bar);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        if (i == 0) {
            // Flat, as a flat button is drawn: a thin frame, sunk while it is pressed.
            button->setFlat(true);
            button->setStyleSheet("QPushButton { border: 1px solid palette(dark); background: palette(button); }"
                                  "QPushButton:checked { background: palette(mid); }");
        }
        button->setGeometry(0, 0, 0, 0);
        button->show();
        const UINT cmd = kIds[i];
        QObject::connect(button, &QPushButton::clicked, [this, cmd] {
            // The owner (the frame) gets the button's id as a command.
            if (CFrameWnd* frame = GetDockingFrame(); frame && frame->m_hWnd) frame->SendMessage(WM_COMMAND, cmd, 0);
        });
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
    // Set before the message below, since OnSize leaves the buttons alone until then.
    m_created = true;
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(bar->width(), bar->height()));
    return TRUE;
}

void CZorvDbStatusbar::OnSize(UINT type, int cx, int cy)
{
    CStatusBar::OnSize(type, cx, cy);
    if (cx == cy || !m_created) return;
    CRect pane;
    GetItemRect(0, &pane);
    const std::array<CRect, 4> rects = ButtonRects(pane);
    for (std::size_t i = 0; i < 4; ++i)
        if (QPushButton* b = m_buttons[i].data()) {
            const CRect& r = rects[i];
            b->setGeometry(r.left, r.top, r.Width(), r.Height());
            b->raise();
        }
}

void CZorvDbStatusbar::setSyle()
{
    for (int pane = 1; pane <= 3; ++pane) SetPaneStyle(pane, SBPS_NOBORDERS | SBPS_DISABLED);
}

bool CZorvDbStatusbar::GetCheck(UINT id) const
{
    QPushButton* b = Button(id);
    return b && b->isChecked();
}

// Qt emits clicked for click() but not for setChecked(), so this changes the state without sending
// a command, while Click does send one.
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
