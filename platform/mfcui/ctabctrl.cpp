/*
 * Forwards the tab control's calls to the CZorvTabWidget found from the window handle, which holds
 * the tabs, their images, data and selection; apart from the tooltip pointer, the class keeps no
 * tab state of its own. The work here is translation: mask bits choose which TCITEM fields count,
 * text passes between UTF-8 and QString, and Qt rectangles become RECTs. The widget is looked up
 * anew on each call, so nothing works until Create has made the window.
 */
#include "mfcui/ctabctrl.h"

#include "mfcui/zorvcommoncontrols.h"
#include "mfcui/zorvtabwidget.h"

// Declares w in the calling function and returns `fail` from that function when there is no
// widget. It must therefore stand as a statement of its own before the first use of w, never as
// the body of an if.
#define ZORV_TAB(fail)                                       \
    CZorvTabWidget* w = ZorvTabWidgetOf(m_hWnd);              \
    if (!w)                                                  \
        return fail;

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterCommonControls();
    return CWnd::Create(WC_TABCONTROLW, L"", style, rect, parent, id);
}

// The other InsertItem overloads end here. A field whose mask bit is missing is replaced by a
// neutral value: empty text, image -1, data 0.
LONG CTabCtrl::InsertItem(UINT mask, int item, LPCSTR text, int image, LPARAM data)
{
    ZORV_TAB(-1)
    return w->Insert(item, (mask & TCIF_TEXT) && text ? QString::fromUtf8(text) : QString(),
                     (mask & TCIF_IMAGE) ? image : -1, (mask & TCIF_PARAM) ? data : 0);
}

LONG CTabCtrl::InsertItem(int item, LPCSTR text)
{
    return InsertItem(TCIF_TEXT, item, text, -1, 0);
}

LONG CTabCtrl::InsertItem(int item, LPCWSTR text)
{
    // The temporary UTF-8 bytes live until the call returns, so the pointer passed on is valid
    // throughout it.
    return InsertItem(item, QString::fromWCharArray(text ? text : L"").toUtf8().constData());
}

LONG CTabCtrl::InsertItem(int item, LPCSTR text, int image)
{
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, item, text, image, 0);
}

LONG CTabCtrl::InsertItem(int item, TCITEM* tab)
{
    if (!tab)
        return -1;
    return InsertItem(tab->mask, item, tab->pszText, tab->iImage, tab->lParam);
}

BOOL CTabCtrl::DeleteItem(int item)
{
    ZORV_TAB(FALSE)
    return w->Remove(item);
}

BOOL CTabCtrl::DeleteAllItems()
{
    ZORV_TAB(FALSE)
    w->RemoveAll();
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    ZORV_TAB(0)
    return w->Count();
}

CStringA CTabCtrl::GetItemText(int item) const
{
    ZORV_TAB(CStringA())
    if (item < 0 || item >= w->Count())
        return CStringA();
    return CStringA(w->Bar()->tabText(item).toUtf8().constData());
}

BOOL CTabCtrl::GetItem(int item, TCITEM* tab) const
{
    ZORV_TAB(FALSE)
    if (!tab || item < 0 || item >= w->Count())
        return FALSE;
    if ((tab->mask & TCIF_TEXT) && tab->pszText && tab->cchTextMax > 0) {
        const QByteArray text = w->Bar()->tabText(item).toUtf8();
        // One byte is kept for the terminator, and the loop then steps back so that a UTF-8
        // character is not cut in half. For "aé" (bytes 61 C3 A9) and cchTextMax 3, n starts at 2,
        // byte 2 is a continuation byte, n drops to 1 and the caller gets "a".
        int n = std::min(static_cast<int>(text.size()), tab->cchTextMax - 1);
        while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        std::copy(text.constData(), text.constData() + n, tab->pszText);
        tab->pszText[n] = '\0';
    }
    if (tab->mask & TCIF_IMAGE)
        tab->iImage = w->Image(item);
    if (tab->mask & TCIF_PARAM)
        tab->lParam = w->Data(item);
    return TRUE;
}

BOOL CTabCtrl::SetItem(int item, TCITEM* tab)
{
    ZORV_TAB(FALSE)
    if (!tab || item < 0 || item >= w->Count())
        return FALSE;
    if ((tab->mask & TCIF_TEXT) && tab->pszText)
        w->Bar()->setTabText(item, QString::fromUtf8(tab->pszText));
    if (tab->mask & TCIF_IMAGE)
        w->SetImage(item, tab->iImage);
    if (tab->mask & TCIF_PARAM)
        w->SetData(item, tab->lParam);
    return TRUE;
}

int CTabCtrl::GetCurSel() const
{
    ZORV_TAB(-1)
    return w->Current();
}

int CTabCtrl::SetCurSel(int item)
{
    ZORV_TAB(-1)
    return w->SetCurrent(item);
}

BOOL CTabCtrl::GetItemRect(int item, LPRECT rect) const
{
    ZORV_TAB(FALSE)
    const QRect r = w->TabRect(item);
    if (!rect || r.isNull())
        return FALSE;
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

// The same steps run with the sign reversed, so the two directions undo each other. With a
// 20-pixel bar at the top, the window rectangle 0,0,200,100 gives the display area 2,22,198,98,
// and larger TRUE turns that back. Without a widget the bar counts as 20 pixels high.
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const
{
    if (!rect)
        return;
    CZorvTabWidget* w = ZorvTabWidgetOf(m_hWnd);
    const int bar = w ? w->BarHeight() : 20;
    const bool bottom = (GetStyle() & TCS_BOTTOM) != 0;
    const int sign = larger ? -1 : 1;
    constexpr int border = 2;
    rect->left += sign * border;
    rect->right -= sign * border;
    if (bottom) {
        rect->top += sign * border;
        rect->bottom -= sign * (bar + border);
    } else {
        rect->top += sign * (bar + border);
        rect->bottom -= sign * border;
    }
}

// The flags are filled in even when no tab is hit or the control has no widget; the answer is then
// -1.
int CTabCtrl::HitTest(TCHITTESTINFO* info) const
{
    if (!info)
        return -1;
    CZorvTabWidget* w = ZorvTabWidgetOf(m_hWnd);
    const int tab = w ? w->TabAt(QPoint(info->pt.x, info->pt.y)) : -1;
    info->flags = tab >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
    return tab;
}

CImageList* CTabCtrl::SetImageList(CImageList* list)
{
    ZORV_TAB(nullptr)
    CImageList* old = w->m_images;
    // The old list is handed back to the caller, not deleted here; the icons are refreshed after
    // the swap so that they come from the new list.
    w->m_images = list;
    w->RefreshIcons();
    return old;
}

CImageList* CTabCtrl::GetImageList() const
{
    ZORV_TAB(nullptr)
    return w->m_images;
}
