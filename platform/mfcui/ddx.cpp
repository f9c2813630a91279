/*
 * Moves values between a dialog's controls and its members, and checks them, for one exchange pass
 * whose direction is m_bSaveAndValidate. Each exchange function looks its control up through the
 * CDataExchange, which remembers it, and then either reads the control or fills it. Numbers go
 * through templates that read the control's text, parse it strictly and store the result only on
 * success. A refusal shows a message, puts the focus back on the remembered control and throws, so
 * nothing after it in the pass runs. The range and length checks rely on that remembered control,
 * so a check has to follow the exchange of its own value.
 */
#include "mfcui/ddx.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "mfcui/winstdctrls.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvresources.h"
#include "win/unicodeconv.h"

namespace {

// A text the program registered under the id wins over the built-in English one. An id known to
// neither gives an empty text.
std::string Message(UINT id)
{
    if (auto text = zorvres::FindString(id))
        return *text;
    switch (id) {
    case AFX_IDP_PARSE_INT: return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL: return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON: return "Please select a button.";
    case AFX_IDP_PARSE_BYTE: return "Please enter an integer between 0 and 255.";
    case AFX_IDP_PARSE_UINT: return "Please enter a positive integer.";
    default: return {};
    }
}

// "%1" and "%2" replaced, as the framework's message formatting does.
std::string Formatted(UINT id, const std::string& a = {}, const std::string& b = {})
{
    std::string text = Message(id);
    std::string out;
    // One pass over the template, so a "%1" inside an inserted argument is not replaced again.
    // With "1" and "10" the integer range text becomes "Please enter an integer between 1 and
    // 10."; a percent sign not followed by 1 or 2 is copied as it is.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? a : b;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Does not return, because Fail throws. Callers depend on this: the assignment after a refused
// parse is never reached. The message box comes first, so the focus is set after the box has
// closed and not lost to it.
void Refuse(CDataExchange* dx, UINT id, const std::string& a = {}, const std::string& b = {})
{
    AfxMessageBox(Formatted(id, a, b).c_str(), MB_ICONEXCLAMATION);
    dx->Fail();
}

std::string ControlText(HWND hwnd)
{
    int n = GetWindowTextLengthW(hwnd);
    // One more than the length leaves room for the terminator that GetWindowTextW writes; the
    // resize below then cuts the text to the characters really copied.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(0, got)));
    return unicode::WideToUtf8(text);
}

void SetControlText(HWND hwnd, const std::string& utf8)
{
    std::wstring w = unicode::Utf8ToWide(utf8);
    // Only a changed text is written, so the control is not told of a change that is none.
    if (ControlText(hwnd) != utf8)
        SetWindowTextW(hwnd, w.c_str());
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view DdxTrimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads the whole trimmed text as one decimal number. `value` is written only on success. Empty
// text, trailing characters ("12a") and numbers beyond the range of T are refused.
template <typename T>
bool ParseInteger(const std::string& text, T& value)
{
    std::string_view s = DdxTrimmed(text);
    // std::from_chars does not accept a leading plus sign, so it is taken off here.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    // For an unsigned member "-1" is refused and never wraps round to a large number.
    if constexpr (std::is_unsigned_v<T>) {
        if (s.front() == '-')
            return false;
    }
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // The end check is what refuses "12a": from_chars stops successfully after 12, with the "a"
    // still unread.
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = v;
    return true;
}

// Parses as double for both kinds and narrows at the end. from_chars ignores the locale, so the
// decimal separator is a point whatever the user's settings are.
template <typename T>
bool ParseReal(const std::string& text, T& value)
{
    std::string_view s = DdxTrimmed(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars also accepts words such as "inf" and "nan" as numbers, hence the separate test
    // for a finite value.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return false;
    // A text can be a valid double and still not fit a float: "1e39" is above the largest float,
    // about 3.4e38, and is refused before the cast.
    if constexpr (std::is_same_v<T, float>) {
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return false;
    }
    value = static_cast<T>(v);
    return true;
}

template <typename T>
void TextInteger(CDataExchange* dx, int id, T& value, UINT message)
{
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate) {
        // Parsed into a local, so the member keeps its old value when the text is refused.
        T v{};
        if (!ParseInteger(ControlText(hwnd), v))
            Refuse(dx, message);
        value = v;
    } else {
        SetControlText(hwnd, std::to_string(value));
    }
}

template <typename T>
void TextReal(CDataExchange* dx, int id, T& value, int digits)
{
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate) {
        T v{};
        if (!ParseReal(ControlText(hwnd), v))
            Refuse(dx, AFX_IDP_PARSE_REAL);
        value = v;
    } else {
        SetControlText(hwnd, ZorvFormatDouble(static_cast<double>(value), digits));
    }
}

// Both bounds are inclusive, and nothing is checked while the controls are being filled. The
// bounds come a second time as text because integers and reals are formatted differently for the
// message.
template <typename T>
void MinMax(CDataExchange* dx, T value, T minimum, T maximum, UINT message, const std::string& lo, const std::string& hi)
{
    if (!dx->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    Refuse(dx, message, lo, hi);
}

} // namespace

// Writes `digits` significant digits in the shorter of fixed and exponent notation, without
// trailing zeros and independent of the locale. to_chars adds no terminator, so the string is
// built from the range it returns.
std::string ZorvFormatDouble(double value, int digits)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND hwnd = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (!hwnd) {
        std::fprintf(stderr, "dialog data exchange: no control %d in the dialog\n", id);
        return nullptr;
    }
    // The edit mark is cleared for every control found, and PrepareEditCtrl sets it again
    // afterwards. Without this a check after a non-edit control would still see the mark of an
    // earlier edit control.
    m_idLastControl = hwnd;
    m_bEditLastControl = FALSE;
    return hwnd;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND hwnd = PrepareCtrl(id);
    if (hwnd)
        m_bEditLastControl = TRUE;
    return hwnd;
}

void CDataExchange::Fail()
{
    // The focus moves only when reading from the controls. IsWindow guards against a control
    // destroyed in the meantime, for example while the message box was open.
    if (m_bSaveAndValidate && m_idLastControl && ::IsWindow(m_idLastControl)) {
        ::SetFocus(m_idLastControl);
        // Selects the whole text, so the user's next typing replaces the refused entry.
        if (m_bEditLastControl)
            ::SendMessageW(m_idLastControl, EM_SETSEL, 0, -1);
    }
    throw CZorvDataExchangeFailure{};
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    TextInteger(dx, id, value, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    TextInteger(dx, id, value, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    TextInteger(dx, id, value, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* dx, int id, unsigned long& value)
{
    TextInteger(dx, id, value, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    TextReal(dx, id, value, 15);
}

// Six digits suit a float: 0.1f widened to double would show as 0.100000001490116 with fifteen
// digits, but shows as 0.1 with six.
void DDX_Text(CDataExchange* dx, int id, float& value)
{
    TextReal(dx, id, value, 6);
}

void DDX_Text(CDataExchange* dx, int id, CStringA& value)
{
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = ControlText(hwnd).c_str();
    else
        SetControlText(hwnd, value.GetString());
}

void DDX_Text(CDataExchange* dx, int id, CStringW& value)
{
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = unicode::Utf8ToWide(ControlText(hwnd)).c_str();
    else
        SetControlText(hwnd, unicode::WideToUtf8(value.GetString()));
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    // The states are 0 unchecked, 1 checked and 2 indeterminate. A member outside 0 to 2, such as
    // 7, is shown as unchecked.
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(hwnd, BM_GETCHECK, 0, 0));
    else
        SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// Walks the sibling windows from the first button in their order and counts only radio buttons. If
// the second of three is checked, the member becomes 1. Filling the controls sets every button of
// the group, so -1 clears them all.
void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = dx->PrepareCtrl(id);
    if (!first)
        return;
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        auto style = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
        // The next control with WS_GROUP starts another group and ends the walk. The first button
        // is exempt because it normally carries that style itself.
        if (h != first && (style & WS_GROUP))
            break;
        DWORD type = style & BS_TYPEMASK;
        // Other controls between the buttons, such as a label, are passed over without using up an
        // index.
        if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)
            continue;
        if (dx->m_bSaveAndValidate) {
            if (SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            SendMessageW(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // This returns before PrepareCtrl, so on later passes the remembered control stays that of the
    // exchange before.
    if (control.m_hWnd)
        return;
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (!control.SubclassWindow(hwnd))
        std::fprintf(stderr, "dialog data exchange: control %d is already attached to another object\n", id);
}

// The index is zero-based; -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    else
        SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {
// Reading takes the combo's text, whether or not it is in the list. Filling looks for a list
// entry: the exact way needs the whole string to match, the other accepts the first entry that
// begins with it.
void ComboString(CDataExchange* dx, int id, std::string& value, bool exact)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate) {
        value = ControlText(hwnd);
        return;
    }
    std::wstring w = unicode::Utf8ToWide(value);
    LRESULT found = SendMessageW(hwnd, exact ? CB_FINDSTRINGEXACT : CB_SELECTSTRING, static_cast<WPARAM>(-1),
        reinterpret_cast<LPARAM>(w.c_str()));
    // CB_FINDSTRINGEXACT only reports the position, so the entry is selected here; CB_SELECTSTRING
    // has already selected it.
    if (exact && found >= 0)
        SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    // The low two style bits hold the combo's kind. A pure drop-down list has no edit field to
    // take a free text, so it is left out.
    if (found < 0 && (GetWindowLongPtrW(hwnd, GWL_STYLE) & 3) != CBS_DROPDOWNLIST)
        SetWindowTextW(hwnd, w.c_str()); // an editable combo shows a text that is not in its list
}
} // namespace

void DDX_CBString(CDataExchange* dx, int id, CStringA& value)
{
    std::string s = value.GetString();
    ComboString(dx, id, s, false);
    // The member is written back only when reading, so filling the controls leaves it untouched.
    if (dx->m_bSaveAndValidate)
        value = s.c_str();
}

void DDX_CBString(CDataExchange* dx, int id, CStringW& value)
{
    std::string s = unicode::WideToUtf8(value.GetString());
    ComboString(dx, id, s, false);
    if (dx->m_bSaveAndValidate)
        value = unicode::Utf8ToWide(s).c_str();
}

void DDX_CBStringExact(CDataExchange* dx, int id, CStringA& value)
{
    std::string s = value.GetString();
    ComboString(dx, id, s, true);
    if (dx->m_bSaveAndValidate)
        value = s.c_str();
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
    else
        SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(hwnd, TBM_GETPOS, 0, 0));
    else
        SendMessageW(hwnd, TBM_SETPOS, TRUE, value);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum)
{
    MinMax(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minimum, long maximum)
{
    MinMax(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum)
{
    MinMax(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

void DDV_MinMaxDWord(CDataExchange* dx, unsigned long value, unsigned long minimum, unsigned long maximum)
{
    MinMax(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
}

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minimum, double maximum)
{
    MinMax(dx, value, minimum, maximum, AFX_IDP_PARSE_REAL_RANGE, ZorvFormatDouble(minimum, 15),
        ZorvFormatDouble(maximum, 15));
}

void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minimum, float maximum)
{
    MinMax(dx, value, minimum, maximum, AFX_IDP_PARSE_REAL_RANGE, ZorvFormatDouble(minimum, 6),
        ZorvFormatDouble(maximum, 6));
}

namespace {
// When reading, a text that is too long is refused. When filling, the limit is set on the edit
// control itself, so typing stops there; this needs the edit exchange of the same value just
// before.
void MaxChars(CDataExchange* dx, int length, int maxChars)
{
    if (dx->m_bSaveAndValidate) {
        if (length > maxChars)
            Refuse(dx, AFX_IDP_PARSE_STRING_SIZE, std::to_string(maxChars));
    } else if (dx->m_idLastControl && dx->m_bEditLastControl) {
        SendMessageW(dx->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
}
} // namespace

void DDV_MaxChars(CDataExchange* dx, const CStringA& value, int maxChars)
{
    // Counts wide characters, not UTF-8 bytes, to match what the edit control limits: "é" is two
    // bytes but counts as one.
    MaxChars(dx, static_cast<int>(unicode::Utf8ToWide(value.GetString()).size()), maxChars);
}

void DDV_MaxChars(CDataExchange* dx, const CStringW& value, int maxChars)
{
    MaxChars(dx, value.GetLength(), maxChars);
}
