/*
 * Implements the header control as a GDI window class: a row of captioned cells whose right edges
 * can be dragged. Each window's state lives in one map from WM_NCCREATE to WM_NCDESTROY, and
 * HeaderProc looks it up for the messages in between. Mouse input is turned into an item or
 * divider index and reported to the parent synchronously through Notify. A drag changes the stored
 * width only at its end, once the parent has agreed.
 */
#include "mfcui/zorvheaderctrl.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gdi/wingdi.h"
#include "win/winuser.h"

namespace {

// How near a divider (in pixels, either side) a press starts a drag.
constexpr int kDividerGrip = 4;

// Text is kept as the bytes the ANSI messages bring and is drawn with DrawTextA. Apply keeps
// `width` from going negative.
struct HeaderItem {
    std::string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM data = 0;
    int image = -1;
};

// The font and image list are borrowed handles, not deleted here. The two trackStart fields mean
// something only while `tracking` is not -1.
struct Header {
    std::vector<HeaderItem> items;
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;
    int tracking = -1; // the item whose right divider is dragged
    int trackStartX = 0;
    int trackStartWidth = 0;
};

// Map nodes do not move, so a Header pointer stays good while other header windows come and go,
// until its own entry is erased.
std::map<HWND, Header>& Headers()
{
    static std::map<HWND, Header> headers;
    return headers;
}

Header* Find(HWND hwnd)
{
    auto it = Headers().find(hwnd);
    return it == Headers().end() ? nullptr : &it->second;
}

// `index` must be valid; it is not checked here. The left edge is the sum of the widths before it:
// with widths 50, 80 and 30, item 1 spans 50 to 130.
RECT ItemRect(HWND hwnd, const Header& h, int index)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += h.items[static_cast<std::size_t>(i)].width;
    return RECT{x, 0, x + h.items[static_cast<std::size_t>(index)].width, client.bottom};
}

// Returns the parent's answer, or 0 without a parent, which the tracking code reads as consent.
// The structures sit on the stack, so they last only for the call; the parent can change `data`
// through pitem, and callers read it back.
LRESULT Notify(HWND hwnd, UINT code, int item, int button, HDITEMA* data)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return 0;
    NMHEADERA nm{};
    nm.hdr.hwndFrom = hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = data;
    return SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The divider under x (the item it ends), or -1.
int DividerAt(HWND hwnd, const Header& h, int x)
{
    // Searches from the right so that a collapsed item can be pulled open again: with widths 50, 0
    // and 30, a press at 50 finds item 1, not item 0.
    for (int i = static_cast<int>(h.items.size()) - 1; i >= 0; --i) {
        RECT r = ItemRect(hwnd, h, i);
        if (x >= r.right - kDividerGrip && x <= r.right + kDividerGrip)
            return i;
    }
    return -1;
}

// The right edge is excluded, so a shared edge belongs to the item on its right and an item of
// zero width is never hit.
int ItemAt(HWND hwnd, const Header& h, int x)
{
    for (int i = 0; i < static_cast<int>(h.items.size()); ++i) {
        RECT r = ItemRect(hwnd, h, i);
        if (x >= r.left && x < r.right)
            return i;
    }
    return -1;
}

// Copies only the fields named in the mask; the others keep their values, which for a new item are
// HeaderItem's defaults.
void Apply(HeaderItem& item, const HDITEMA& in)
{
    if (in.mask & HDI_WIDTH)
        item.width = std::max(0, in.cxy);
    if (in.mask & HDI_TEXT)
        item.text = in.pszText ? in.pszText : "";
    if (in.mask & HDI_FORMAT)
        item.format = in.fmt;
    if (in.mask & HDI_LPARAM)
        item.data = in.lParam;
    if (in.mask & HDI_IMAGE)
        item.image = in.iImage;
}

void Paint(HWND hwnd, Header& h)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Covers the whole client area, as WM_ERASEBKGND paints nothing and the items may not reach
    // the right end.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, h.font ? h.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    // Only this first selection yields the original pen; the loop below just swaps the two new
    // ones.
    HGDIOBJ oldPen = SelectObject(dc, shadow);
    for (int i = 0; i < static_cast<int>(h.items.size()); ++i) {
        const HeaderItem& item = h.items[static_cast<std::size_t>(i)];
        RECT r = ItemRect(hwnd, h, i);
        SelectObject(dc, light);
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right - 1, r.top);
        SelectObject(dc, shadow);
        MoveToEx(dc, r.right - 1, r.top, nullptr);
        LineTo(dc, r.right - 1, r.bottom - 1);
        // LineTo leaves out its end point, so going to r.left - 1 includes the corner pixel at
        // r.left.
        LineTo(dc, r.left - 1, r.bottom - 1);
        RECT text{r.left + 6, r.top, r.right - 6, r.bottom};
        UINT align = (item.format & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
            : (item.format & HDF_JUSTIFYMASK) == HDF_CENTER       ? DT_CENTER
                                                                  : DT_LEFT;
        DrawTextA(dc, item.text.c_str(), -1, &text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // The pens must be out of the device context before they are deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(shadow);
    DeleteObject(light);
    EndPaint(hwnd, &ps);
}

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Creates the state before the default handling, so later messages find it. A message without
    // state goes to DefWindowProcW.
    if (message == WM_NCCREATE) {
        Headers()[hwnd] = Header{};
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    Header* h = Find(hwnd);
    if (!h)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const int count = static_cast<int>(h->items.size());
    switch (message) {
    case WM_NCDESTROY:
        // `h` dangles from here on, so only the window handle is used afterwards.
        Headers().erase(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_PAINT:
        Paint(hwnd, *h);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        h->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(h->font);
    case WM_SYSCOLORCHANGE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case HDM_GETITEMCOUNT:
        return count;
    case HDM_INSERTITEMA: {
        const auto* in = reinterpret_cast<const HDITEMA*>(lParam);
        if (!in)
            return -1;
        // An index past the end appends: with three items, 10 becomes 3. The caller gets the
        // position actually used.
        int index = std::clamp(static_cast<int>(wParam), 0, count);
        HeaderItem item;
        Apply(item, *in);
        h->items.insert(h->items.begin() + index, item);
        InvalidateRect(hwnd, nullptr, TRUE);
        return index;
    }
    case HDM_DELETEITEM: {
        int index = static_cast<int>(wParam);
        if (index < 0 || index >= count)
            return FALSE;
        h->items.erase(h->items.begin() + index);
        // Deleting shifts the indices, so a drag still under way could otherwise resize a
        // different item.
        h->tracking = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEMA: {
        auto* out = reinterpret_cast<HDITEMA*>(lParam);
        int index = static_cast<int>(wParam);
        if (!out || index < 0 || index >= count)
            return FALSE;
        const HeaderItem& item = h->items[static_cast<std::size_t>(index)];
        if (out->mask & HDI_WIDTH)
            out->cxy = item.width;
        if (out->mask & HDI_FORMAT)
            out->fmt = item.format;
        if (out->mask & HDI_LPARAM)
            out->lParam = item.data;
        if (out->mask & HDI_IMAGE)
            out->iImage = item.image;
        if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
            // Leaves room for the terminator: a buffer of 4 receives "Wid" from "Width".
            std::size_t n = std::min(item.text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
            item.text.copy(out->pszText, n);
            out->pszText[n] = '\0';
        }
        return TRUE;
    }
    case HDM_SETITEMA: {
        const auto* in = reinterpret_cast<const HDITEMA*>(lParam);
        int index = static_cast<int>(wParam);
        if (!in || index < 0 || index >= count)
            return FALSE;
        Apply(h->items[static_cast<std::size_t>(index)], *in);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!out || index < 0 || index >= count)
            return FALSE;
        *out = ItemRect(hwnd, *h, index);
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        // Dividers win over items, so the few pixels inside an item's edge report the divider.
        // Only x is tested.
        int divider = DividerAt(hwnd, *h, info->pt.x);
        info->iItem = divider >= 0 ? divider : ItemAt(hwnd, *h, info->pt.x);
        info->flags = divider >= 0 ? HHT_ONDIVIDER : info->iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
        return info->iItem;
    }
    case HDM_SETIMAGELIST: {
        HIMAGELIST old = h->images;
        h->images = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_LBUTTONDOWN: {
        const int x = GET_X_LPARAM(lParam);
        int divider = DividerAt(hwnd, *h, x);
        if (divider >= 0) {
            HDITEMA data{};
            data.mask = HDI_WIDTH;
            data.cxy = h->items[static_cast<std::size_t>(divider)].width;
            // A non-zero answer refuses the drag. Capture is taken only after consent, and keeps
            // the moves coming when the pointer leaves the window.
            if (Notify(hwnd, HDN_BEGINTRACKA, divider, 0, &data) == 0) {
                h->tracking = divider;
                h->trackStartX = x;
                // Read after the notification, so a width the parent wrote there becomes the
                // starting width.
                h->trackStartWidth = data.cxy;
                SetCapture(hwnd);
            }
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (h->tracking >= 0 && h->tracking < count) {
            HDITEMA data{};
            data.mask = HDI_WIDTH;
            // Measured from the press, not from the last move, so clamping at 0 builds up no
            // error: width 50 pressed at x 48 and moved to 70 gives 72.
            data.cxy = std::max(0, h->trackStartWidth + GET_X_LPARAM(lParam) - h->trackStartX);
            Notify(hwnd, HDN_TRACKA, h->tracking, 0, &data);
        }
        return 0;
    case WM_LBUTTONUP: {
        const int x = GET_X_LPARAM(lParam);
        if (h->tracking >= 0) {
            int item = h->tracking;
            // Reset before ReleaseCapture, which sends WM_CAPTURECHANGED back to this procedure at
            // once; the index is already saved in `item`.
            h->tracking = -1;
            ReleaseCapture();
            if (item < static_cast<int>(h->items.size())) {
                HDITEMA data{};
                data.mask = HDI_WIDTH;
                data.cxy = std::max(0, h->trackStartWidth + x - h->trackStartX);
                // The parent may change the width itself or refuse it (non-zero).
                if (Notify(hwnd, HDN_ENDTRACKA, item, 0, &data) == 0) {
                    // The parent may have destroyed the window or deleted items while handling the
                    // notification, so state and index are checked afresh.
                    if (Header* again = Find(hwnd); again && item < static_cast<int>(again->items.size())) {
                        again->items[static_cast<std::size_t>(item)].width = data.cxy;
                        InvalidateRect(hwnd, nullptr, TRUE);
                    }
                }
            }
            return 0;
        }
        int item = ItemAt(hwnd, *h, x);
        // Reached only when no drag was under way; a release that ends one is not also a click.
        if (item >= 0 && (GetWindowLongW(hwnd, GWL_STYLE) & HDS_BUTTONS))
            Notify(hwnd, HDN_ITEMCLICKA, item, 0, nullptr);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int x = GET_X_LPARAM(lParam);
        int divider = DividerAt(hwnd, *h, x);
        if (divider >= 0)
            Notify(hwnd, HDN_DIVIDERDBLCLICKA, divider, 0, nullptr);
        else if (int item = ItemAt(hwnd, *h, x); item >= 0)
            Notify(hwnd, HDN_ITEMDBLCLICKA, item, 0, nullptr);
        return 0;
    }
    // When another window takes the capture, the drag is dropped without HDN_ENDTRACKA and the
    // stored width stays as it was.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            h->tracking = -1;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

void ZorvRegisterHeaderControl()
{
    WNDCLASSW wc{};
    // An existing class of this name is kept, so repeated calls are harmless.
    if (GetClassInfoW(nullptr, WC_HEADERW, &wc))
        return;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and neither double-click
    // notification would be sent.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = HeaderProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_HEADERW;
    RegisterClassW(&wc);
}
