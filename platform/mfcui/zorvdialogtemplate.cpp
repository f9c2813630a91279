#include "mfcui/zorvdialogtemplate.h"

#include <climits>
#include <cmath>
#include <map>

namespace {

std::map<UINT, ZorvDialogTemplate>& Dialogs()
{
    static std::map<UINT, ZorvDialogTemplate> map;
    return map;
}

ZorvDialogItem Make(std::string className, std::string text, UINT id, DWORD style, int x, int y, int cx, int cy,
    DWORD exStyle = 0)
{
    ZorvDialogItem item;
    item.className = std::move(className);
    item.text = std::move(text);
    item.id = id;
    item.style = style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.exStyle = exStyle;
    return item;
}

} // namespace

ZorvDialogItem ZorvDialogItem::Control(std::string text, UINT id, std::string className, DWORD style, int x, int y,
    int cx, int cy, DWORD exStyle)
{
    return Make(std::move(className), std::move(text), id, style, x, y, cx, cy, exStyle);
}

ZorvDialogItem ZorvDialogItem::PushButton(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("BUTTON", std::move(text), id, BS_PUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::DefPushButton(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("BUTTON", std::move(text), id, BS_DEFPUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::EditText(UINT id, int x, int y, int cx, int cy, DWORD style, DWORD exStyle)
{
    return Make("EDIT", "", id, ES_LEFT | WS_BORDER | WS_TABSTOP | style, x, y, cx, cy, exStyle);
}

ZorvDialogItem ZorvDialogItem::LText(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("STATIC", std::move(text), id, SS_LEFT | WS_GROUP | style, x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::CText(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("STATIC", std::move(text), id, SS_CENTER | WS_GROUP | style, x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::RText(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("STATIC", std::move(text), id, SS_RIGHT | WS_GROUP | style, x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::GroupBox(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("BUTTON", std::move(text), id, BS_GROUPBOX | style, x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::AutoCheckBox(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("BUTTON", std::move(text), id, BS_AUTOCHECKBOX | WS_TABSTOP | style, x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::AutoRadioButton(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("BUTTON", std::move(text), id, BS_AUTORADIOBUTTON | style, x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::ComboBox(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("COMBOBOX", "", id, WS_TABSTOP | (style ? style : CBS_SIMPLE), x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::ListBox(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("LISTBOX", "", id, LBS_NOTIFY | WS_BORDER | style, x, y, cx, cy);
}

int ZorvMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long p = static_cast<long long>(a) * b;
    bool negative = (p < 0) != (c < 0);
    long long ap = p < 0 ? -p : p;
    long long ac = c < 0 ? -static_cast<long long>(c) : c;
    long long q = (ap + ac / 2) / ac;
    long long r = negative ? -q : q;
    if (r > INT_MAX || r < INT_MIN)
        return -1;
    return static_cast<int>(r);
}

SIZE ZorvDialogBaseUnits(const std::string&, int pointSize)
{
    if (pointSize <= 0)
        pointSize = 8;
    // "MS Shell Dlg" 8 pt at 96 dpi: 6 x 13 pixels; other fonts are treated alike.
    return SIZE{static_cast<LONG>(std::lround(6.0 * pointSize / 8.0)), static_cast<LONG>(std::lround(13.0 * pointSize / 8.0))};
}

RECT ZorvMapDialogRect(const RECT& r, SIZE base)
{
    auto bx = static_cast<int>(base.cx);
    auto by = static_cast<int>(base.cy);
    return RECT{ZorvMulDiv(r.left, bx, 4), ZorvMulDiv(r.top, by, 8), ZorvMulDiv(r.right, bx, 4), ZorvMulDiv(r.bottom, by, 8)};
}

namespace zorvres {

void RegisterDialog(UINT id, ZorvDialogTemplate dialog)
{
    Dialogs()[id] = std::move(dialog);
}

const ZorvDialogTemplate* FindDialog(UINT id)
{
    auto it = Dialogs().find(id);
    return it == Dialogs().end() ? nullptr : &it->second;
}

void ClearDialogs()
{
    Dialogs().clear();
}

} // namespace zorvres
