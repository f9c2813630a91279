// The command line: prompts in the message window, finished lines in the history window, the
// typed value of a line checked against the kind of its prompt, typed command names.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"

#include <cmath>
#include <cwchar>

namespace {

// Counted without the terminator: the buffer in OnComposition is one character longer.
constexpr int kMaxImeChars = 255;

// At least one digit is required, so a lone sign or decimal point is no number even if the numeric
// test lets it pass.
bool IsNumber(const CStringW& v) { return !v.IsEmpty() && _isNumericValue(v) && v.FindOneOf(L"0123456789") >= 0; }

// A single keyword letter.
bool IsLetter(const CStringW& v) { return v.GetLength() == 1 && std::iswalpha(static_cast<wint_t>(v[0])); }

// Letters of the one-shot snaps only (intersection, centre, nearest), in either case: what the
// point loops took as snaps, not as a value.
bool IsSnapLetters(const CStringW& v)
{
    // Without this test an empty line would pass the loop below and count as snap letters.
    if (v.IsEmpty()) return false;
    for (int i = 0; i < v.GetLength(); ++i)
        if (std::wcschr(L"ICNicn", v[i]) == nullptr) return false;
    return true;
}

} // namespace

// Gives an empty string when the window does not exist, so callers treat a missing window like an
// empty line.
CStringW CZorvCommandHandler::MessageText() const
{
    CStringW text;
    if (m_msgWindow && m_msgWindow->m_hWnd) m_msgWindow->GetWindowText(text);
    return text;
}

void CZorvCommandHandler::SetMessageText(const CStringW& text)
{
    if (m_msgWindow && m_msgWindow->m_hWnd) m_msgWindow->SetWindowText(text.GetString());
}

// A negative number leaves the current prompt standing. setMsg goes first because it checks the
// old line against the old prompt and then resets m_currentPrompt to 0; the new number may
// therefore be stored only at the end.
void CZorvCommandHandler::SetPrompt(int n)
{
    if (n < 0 || !m_msgWindow) return;
    setMsg();
    SetMessageText(m_prompts ? m_prompts->getPrompt(n) : CStringW());
    m_msgWindow->SendMessage(WM_PAINT, 0, 0);
    m_currentPrompt = n;
}

// Shows free text under no prompt number: m_currentPrompt stays 0 after setMsg, so the next setMsg
// files the line without checking a value.
void CZorvCommandHandler::Prompt(CStringW text)
{
    if (!m_msgWindow) return;
    setMsg();
    SetMessageText(text);
    m_msgWindow->SendMessage(WM_PAINT, 0, 0);
}

void CZorvCommandHandler::AppendHistory(const CStringW& line)
{
    CStringW h;
    // The window's own text is the base while the window exists, and m_history stands in without
    // it. Both hold the same text when this method ends.
    if (m_historyWindow && m_historyWindow->m_hWnd) m_historyWindow->GetWindowText(h);
    else h = m_history;
    // A separator is added only where the text does not already end in one: a followed by b gives
    // a, a line break, b, with no blank line at the start.
    if (!h.IsEmpty() && h[h.GetLength() - 1] != L'\n') h += L"\n";
    h += line;
    if (m_historyWindow && m_historyWindow->m_hWnd) {
        m_historyWindow->SetWindowText(h.GetString());
        m_historyWindow->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        m_historyWindow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    m_history = h;
}

// Closes the current line: checks its value, files it in the history, empties the window and drops
// the prompt number. False means that the value did not fit its prompt; the line is filed all the
// same, with the reason under it.
bool CZorvCommandHandler::setMsg()
{
    bool ok = true;
    // Must precede the check, because isValidValue reads m_msgLine through getInputValue.
    m_msgLine = MessageText();
    if (m_currentPrompt != 0 && m_prompts) {
        const CStringW p = m_prompts->getPrompt(m_currentPrompt);
        CStringW typed = m_msgLine;
        // This cut serves to see whether anything was typed after the prompt: with the prompt
        // Radius: and the line Radius: 5 it leaves 5. The value that gets checked is found anew,
        // behind the colon.
        if (!p.IsEmpty() && m_msgLine.Find(p) >= 0) typed = m_msgLine.Mid(p.GetLength());
        if (!typed.Trim().IsEmpty() && !isValidValue(typed)) {
            ok = false;
            m_msgLine = m_msgLine + L"\n" + m_prompts->getPrompt(ZorvDb::kPromptInvalidValue);
        }
    }
    // A line that holds nothing is not worth a line of history.
    if (!m_msgLine.IsEmpty()) AppendHistory(m_msgLine);
    SetMessageText(CStringW());
    m_currentPrompt = 0;
    return ok;
}

void CZorvCommandHandler::RejectTypedValue(int prompt)
{
    const CStringW why = m_prompts ? m_prompts->getPrompt(ZorvDb::kPromptInvalidValue) : CStringW();
    const CStringW line = MessageText() + L"\n" + why;
    m_msgLine = line;
    AppendHistory(line);
    // The line is emptied and the prompt number reset before SetPrompt, whose call to setMsg would
    // otherwise check and file the same line a second time.
    SetMessageText(CStringW());
    m_currentPrompt = 0;
    SetPrompt(prompt);
}

// The argument is not used: the value comes from m_msgLine and the kind from m_currentPrompt, so
// both must still belong to the line being checked. Without a prompt table the kind is 0.
bool CZorvCommandHandler::isValidValue(CStringW)
{
    const int kind = m_prompts ? m_prompts->getPromptKind(static_cast<ZorvDb::PromptId>(m_currentPrompt)) : 0;
    switch (kind) {
    case ZorvDb::kKindReal: {
        double v = 0;
        return getInputValue(v);
    }
    case ZorvDb::kKindText: {
        CStringW v;
        return getInputValue(v);
    }
    case ZorvDb::kKindPoint: {
        CZorvGePoint2d p = m_database ? m_database->lastPoint() : CZorvGePoint2d();
        // `p` is thrown away; what counts is whether the text parses. Snap letters are let through
        // because they stay on the line after the point loop has acted on them.
        return getInputValue(p) || IsSnapLetters(getInputValue());
    }
    case ZorvDb::kKindInteger: {
        int v = 0;
        return getInputValue(v);
    }
    default: {
        // Prompts of no kind still take numbers, points and keyword letters in their loops
        // (rotation, scale, ratio, dimension points ...): only other text does not fit.
        const CStringW v = getInputValue();
        CZorvGePoint2d p;
        bool numeric = false;
        // The origin serves as base since only the form matters here: 12, R, 3,4 and 5<30 fit, abc
        // does not.
        return IsNumber(v) || IsLetter(v) || ParsePoint(v, CZorvGePoint2d(), p, numeric);
    }
    }
}

// Takes what follows the first colon, trimmed, or the whole line if there is none: Radius: 5 gives
// 5. Later colons stay in the value, so a prompt that takes input should hold one colon, at its
// end.
CStringW CZorvCommandHandler::getInputValue() const
{
    const int colon = m_msgLine.Find(L':');
    CStringW v = colon < 0 ? m_msgLine : m_msgLine.Mid(colon + 1);
    v.Trim(L" \t");
    return v;
}

bool CZorvCommandHandler::getInputValue(int& value)
{
    const CStringW v = getInputValue();
    value = 0;
    if (!IsNumber(v)) return false;
    value = ZorvDbWtoi(v.GetString());
    return true;
}

bool CZorvCommandHandler::getInputValue(double& value)
{
    const CStringW v = getInputValue();
    value = 0.0;
    if (!IsNumber(v)) return false;
    value = std::wcstod(v.GetString(), nullptr);
    // A number too large for a double is read as infinity. The result is then false although
    // `value` has been written, so callers go by the result.
    return std::isfinite(value);
}

bool CZorvCommandHandler::getInputValue(CStringW& value)
{
    value = getInputValue();
    return !value.IsEmpty();
}

// Reads x,y and distance<angle, with a leading @ making x,y relative to `base`. False with
// `numeric` set means a bare number, which the caller may take in its own way; `point` is written
// only on true.
bool CZorvCommandHandler::ParsePoint(const CStringW& text, const CZorvGePoint2d& base, CZorvGePoint2d& point,
                                     bool& numeric) const
{
    numeric = false;
    CStringW v = text;
    v.Trim(L" \t");
    const bool relative = !v.IsEmpty() && v[0] == L'@';
    if (relative) v = v.Mid(1);
    const int comma = v.Find(L',');
    if (comma >= 0) {
        CStringW left = v.Left(comma);
        CStringW right = v.Mid(comma + 1);
        left.Trim(L" \t");
        right.Trim(L" \t");
        if (right.IsEmpty()) return false;
        // An empty left side counts as 0, an empty right side is an error. With base 10,10 the
        // text ,5 gives 0,5 and @,5 gives 10,15.
        if (!left.IsEmpty() && !IsNumber(left)) return false;
        if (!IsNumber(right)) return false;
        const double x = left.IsEmpty() ? 0.0 : std::wcstod(left.GetString(), nullptr);
        const double y = std::wcstod(right.GetString(), nullptr);
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        point = relative ? CZorvGePoint2d(base.x + x, base.y + y) : CZorvGePoint2d(x, y);
        return true;
    }
    const int lt = v.Find(L'<');
    // The sign must have something before it, so <30 is not read as polar.
    if (lt > 0) {
        CStringW left = v.Left(lt);
        CStringW right = v.Mid(lt + 1);
        if (!IsNumber(left) || !IsNumber(right)) return false;
        const double d = std::wcstod(left.GetString(), nullptr);
        const double a = _degreeToRadian(std::wcstod(right.GetString(), nullptr));
        // The negated comparison also catches a distance that is not a number. Polar input counts
        // from `base` with or without @: 5<90 from 10,10 gives 10,15.
        if (!(d > 0.0) || !std::isfinite(d) || !std::isfinite(a)) return false;
        point = CZorvGePoint2d(base.x + d * std::cos(a), base.y + d * std::sin(a));
        return true;
    }
    numeric = IsNumber(v);
    return false;
}

bool CZorvCommandHandler::getInputValue(CZorvGePoint2d& value)
{
    const CStringW v = getInputValue();
    // Without a separator the value is set to the origin, while a malformed pair further down
    // leaves it alone. After false the argument must therefore not be relied on.
    if (v.Find(L',') < 0 && v.Find(L'<') < 0) {
        value = CZorvGePoint2d(0, 0);
        return false;
    }
    const CZorvGePoint2d base = m_database ? m_database->lastPoint() : CZorvGePoint2d();
    bool numeric = false;
    CZorvGePoint2d p;
    if (!ParsePoint(v, base, p, numeric)) return false;
    value = p;
    return true;
}

bool CZorvCommandHandler::onKeyDown(UINT key, UINT, UINT)
{
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_SPACE) return false;
    // At the text prompt a space belongs to the text, so it is reported as handled and the line is
    // not closed.
    if (key == VK_SPACE && m_currentPrompt == ZorvDb::kPromptText) return true;
    CStringW s = MessageText();
    s.Trim();
    if (key == VK_ESCAPE) {
        CStringW line;
        if (s.IsEmpty()) line = L"Cancel";
        else line.Format(L"%s Cancel", s.GetString());
        SetMessageText(line);
        // With the prompt number at 0 setMsg checks no value, so the cancelled line is filed
        // without a complaint and the result is true.
        m_currentPrompt = 0;
        return setMsg();
    }
    // Enter or Space on an empty line repeats the command last stored by SetLastCommand.
    if (s.IsEmpty()) return RunCommand(m_lastCommand);
    // Files and empties the line before the command starts and shows prompts of its own; `s` keeps
    // the name for the lookup.
    setMsg();
    const unsigned long id = getCommandId(s);
    if (id != 0) return RunCommand(id);
    // An unknown name is added to the history (not written over it).
    CStringW t;
    t.Format(L"%s %s", m_prompts ? m_prompts->getPrompt(ZorvDb::kPromptUnknownCommand).GetString() : L"", s.GetString());
    AppendHistory(t);
    SetMessageText(CStringW());
    m_currentPrompt = 0;
    return false;
}

void CZorvCommandHandler::SetLastCommand(unsigned long id)
{
    m_lastCommand = id;
    CStringW h = m_history;
    if (!h.IsEmpty() && h[h.GetLength() - 1] != L'\n') h += L"\n";
    h += m_msgLine;
    m_history = h;
    if (m_historyWindow && m_historyWindow->m_hWnd) {
        m_historyWindow->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        m_historyWindow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    SetMessageText(CStringW());
    m_currentPrompt = 0;
}

void CZorvCommandHandler::OnComposition(WPARAM, LPARAM lParam)
{
    // Composition messages without a finished result string are left alone, so half-composed text
    // does not reach the line.
    if (!(lParam & GCS_RESULTSTR) || !m_dispWindow || !m_dispWindow->m_hWnd) return;
    HIMC context = ::ImmGetContext(m_dispWindow->m_hWnd);
    if (!context) return;
    // The result is bounded: what does not fit is dropped.
    wchar_t buffer[kMaxImeChars + 1] = {};
    const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, buffer, kMaxImeChars * sizeof(wchar_t));
    // The call reports bytes and writes no terminator, so the count is halved to find the place
    // for it: 6 bytes end the text at index 3. A negative error code leaves the zeroed buffer, and
    // nothing is appended.
    if (bytes > 0) buffer[std::min<LONG>(bytes / static_cast<LONG>(sizeof(wchar_t)), kMaxImeChars)] = 0;
    SetMessageText(MessageText() + buffer);
    ::ImmReleaseContext(m_dispWindow->m_hWnd, context);
}
