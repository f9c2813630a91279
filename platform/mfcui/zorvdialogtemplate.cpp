/*
 * Builds dialog item records, keeps the registered templates in one process-wide map, and works
 * out the metrics that turn dialog units into pixels. For the metrics, ZorvDialogBaseUnits creates
 * the font, has ZorvFontBaseUnits measure it and deletes it again. The resulting pair is what
 * ZorvMapDialogRect scales by, with ZorvMulDiv doing the rounding.
 */
#include "mfcui/zorvdialogtemplate.h"

#include "gdi/wingdi.h"
#include "gdi/zorvgdifont.h"
#include "win/unicodeconv.h"

#include <QFontMetricsF>

#include <climits>
#include <cmath>
#include <map>

namespace {

// A function-local static is built on first use, so templates can be registered from static
// initialisers in other files whatever their order. The map's sorting gives RegisteredDialogs its
// increasing ids.
std::map<UINT, ZorvDialogTemplate>& Dialogs()
{
    static std::map<UINT, ZorvDialogTemplate> map;
    return map;
}

// Leaves `hidden` and `initStrings` at their defaults; a caller that needs them sets them on the
// returned item.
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

// Button kinds are values in the low style bits, not separate flags, so `style` must not bring a
// second BS_ kind: the OR would yield a different one.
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

// WS_GROUP on a text starts a new group, which ends the arrow-key group of the controls before it.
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

// Has no WS_TABSTOP of its own, unlike the check box; a radio button that Tab should reach gets it
// through `style`.
ZorvDialogItem ZorvDialogItem::AutoRadioButton(std::string text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("BUTTON", std::move(text), id, BS_AUTORADIOBUTTON | style, x, y, cx, cy);
}

// A non-zero `style` replaces CBS_SIMPLE instead of joining it, because the combo box kinds are
// values too; it must therefore carry its own kind.
ZorvDialogItem ZorvDialogItem::ComboBox(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("COMBOBOX", "", id, WS_TABSTOP | (style ? style : CBS_SIMPLE), x, y, cx, cy);
}

ZorvDialogItem ZorvDialogItem::ListBox(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make("LISTBOX", "", id, LBS_NOTIFY | WS_BORDER | style, x, y, cx, cy);
}

// Rounds the magnitudes and puts the sign back last, so halves go away from zero: 5 * 6 / 4 is (30
// + 2) / 4 = 8, and -5 * 6 / 4 is -8. A result of -1 can also be a genuine quotient.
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

HFONT ZorvCreateDialogFont(const std::string& fontName, int pointSize)
{
    if (!CZorvGdiFontEngine::Available())
        return nullptr;
    if (pointSize <= 0)
        pointSize = 8;
    // Points at 96 pixels per inch, as the dialog manager asks for them (a character height).
    const std::wstring face = unicode::Utf8ToWide(fontName.empty() ? std::string("MS Shell Dlg") : fontName);
    LOGFONTW lf{};
    // Negative means character height, not cell height: 8 points give 768 / 72 = 10.67, so -11.
    lf.lfHeight = -ZorvMulDiv(pointSize, 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // copy() writes no terminator; the zeroed structure supplies it, as the last element is never
    // written.
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

SIZE ZorvFontBaseUnits(HFONT font)
{
    LOGFONTW lf{};
    if (!font || !CZorvGdiFontEngine::Available() || GetObjectW(font, sizeof lf, &lf) != sizeof lf)
        return SIZE{0, 0};
    const QFontMetricsF metrics(CZorvGdiFontEngine::MakeFont(lf, 1.0, 1.0));
    // The average width of the 52 letters, rounded; the character cell holds every glyph: the
    // ascent and the descent each rounded up, as the system's metrics of outline fonts are.
    const int letters = static_cast<int>(std::lround(
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))));
    // The small subtraction keeps floating-point noise just above a whole number from adding a
    // pixel.
    const auto cell = static_cast<LONG>(std::ceil(metrics.ascent() - 1e-6) + std::ceil(metrics.descent() - 1e-6));
    // Halves the width of a letter pair, rounding up: 338 pixels give 338 / 26 = 13, then 14 / 2 =
    // 7.
    return SIZE{(letters / 26 + 1) / 2, cell};
}

SIZE ZorvDialogBaseUnits(const std::string& fontName, int pointSize)
{
    if (pointSize <= 0)
        pointSize = 8;
    HFONT font = ZorvCreateDialogFont(fontName, pointSize);
    SIZE units = ZorvFontBaseUnits(font);
    if (font)
        DeleteObject(font);
    // {0, 0} from the measurement leads to the proportional fallback: 10 points give 7.5 and
    // 16.25, so 8 x 16.
    if (units.cx > 0 && units.cy > 0)
        return units;
    // No fonts (no GUI application): the shell dialog font's units at 96 dpi, 6 x 13 at 8 points.
    return SIZE{static_cast<LONG>(std::lround(6.0 * pointSize / 8.0)), static_cast<LONG>(std::lround(13.0 * pointSize / 8.0))};
}

// Scales each edge on its own, so a size is the difference of two rounded edges. With base 6 x 13,
// left 7 becomes 11 (10.5) and right 57 becomes 86 (85.5).
RECT ZorvMapDialogRect(const RECT& r, SIZE base)
{
    auto bx = static_cast<int>(base.cx);
    auto by = static_cast<int>(base.cy);
    return RECT{ZorvMulDiv(r.left, bx, 4), ZorvMulDiv(r.top, by, 8), ZorvMulDiv(r.right, bx, 4), ZorvMulDiv(r.bottom, by, 8)};
}

namespace zorvres {

// A second registration under the same id overwrites the template in place, so a pointer from
// FindDialog then shows the new content.
void RegisterDialog(UINT id, ZorvDialogTemplate dialog)
{
    Dialogs()[id] = std::move(dialog);
}

// The pointer belongs to the map and holds until ClearDialogs; registering other ids does not move
// it.
const ZorvDialogTemplate* FindDialog(UINT id)
{
    auto it = Dialogs().find(id);
    return it == Dialogs().end() ? nullptr : &it->second;
}

std::vector<UINT> RegisteredDialogs()
{
    std::vector<UINT> ids;
    for (const auto& entry : Dialogs())
        ids.push_back(entry.first);
    return ids;
}

void ClearDialogs()
{
    Dialogs().clear();
}

} // namespace zorvres
