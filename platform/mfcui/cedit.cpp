/*
 * Presents a Qt text widget as a Win32 edit control. The CEdit methods send edit messages to the
 * window; EditProc hands them to the control code, and CEditImpl::Handle answers them on a
 * QLineEdit or, for a multi-line edit, a QPlainTextEdit. In the other direction, a change in the
 * widget reaches TextChanged, which stores the window text and then notifies the parent. A
 * multi-line widget counts a line break as one character while the window text holds CR LF, so
 * texts and positions are converted on the way in and out.
 */
#include "mfcui/cedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "mfcui/cdialog.h"
#include "mfcui/zorvcontrolwnd.h"
#include "mfcui/zorvwidgetinput.h"
#include "win/unicodeconv.h"
#include "win/zorvinput.h"
#include "winhost/zorvhostwidget.h"

#include <algorithm>
#include <vector>

namespace {

QString ToCrLf(QString text)
{
    // Pairs are reduced to LF first, so that a text already holding CR LF does not end up with CR
    // CR LF: "a\r\nb\nc" becomes "a\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString FromCrLf(QString text)
{
    // Pairs go first, so CR LF makes one break and not two; a lone CR then becomes a break as
    // well: "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Keys typed into an edit on the screen, passed on as our keyboard input (WM_KEYDOWN, WM_CHAR,
// WM_KEYUP through the queue) instead of being taken by the widget at once, keys with Ctrl or
// Alt too: the loop's pre-translation gives the frames' accelerators their turn first, as it
// does over a view (what is typed here is read by the program, a command line, not kept as a
// text: Ctrl+Z undoes the drawing). The edit's own keys with Ctrl or Alt (cut, copy, paste,
// select all, moves by word) and focus moves with Tab stay the widget's.
class CZorvEditKeyRouter : public QObject {
public:
    // The widget is passed as `parent` and so owns the router, which goes when the widget goes.
    CZorvEditKeyRouter(HWND hwnd, QObject* parent) : QObject(parent), m_hwnd(hwnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false leaves an event to the widget; returning true keeps it from the widget.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        // A disabled edit takes no keys, as a disabled window gets no input.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->isEnabled())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers as the key has them (a key before may have left Ctrl held).
        CZorvHostWidget::SyncModifiers(key->modifiers());
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            // A modifier pressed by itself is not passed on; the widget gets it.
            if (key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt || key->key() == Qt::Key_Shift
                || key->key() == Qt::Key_Meta)
                return false;
            const int vk = CZorvHostWidget::VirtualKeyFor(key->key(), key->modifiers());
            // A key without a virtual-key code cannot be sent as WM_KEYDOWN, so it stays with the
            // widget, like the edit's own shortcuts.
            if (!vk || ZorvEditKeepsKey(static_cast<UINT>(vk), false))
                return false;
        } else if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            return false;
        }
        // The result decides who has the key: once it is injected, the widget must not type it
        // too.
        return CZorvHostWidget::InjectKey(m_hwnd, key, event->type() == QEvent::KeyPress);
    }

private:
    HWND m_hwnd;
};

// A multi-line edit as Win32 makes it. In a dialog, Enter without the want-return style is the
// dialog's (it presses the default button, the Error view's OK among them); Ctrl+Enter then
// breaks the line instead.
class CZorvMultiLineEdit : public QPlainTextEdit {
public:
    explicit CZorvMultiLineEdit(HWND hwnd) : m_hwnd(hwnd) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Read at each key, so a style changed after creation takes effect.
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE));
        if (enter && !(style & ES_WANTRETURN) && ZorvIsDialogWindow(GetParent(m_hwnd))) {
            if (!(event->modifiers() & Qt::ControlModifier)) {
                event->ignore(); // on to the dialog's window, whose manager presses the button
                return;
            }
            // In a read-only edit Ctrl+Enter is still taken, but changes nothing.
            if (!isReadOnly())
                insertPlainText(QStringLiteral("\n"));
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    HWND m_hwnd;
};

// The control behind one edit window. Its widget is chosen at creation from ES_MULTILINE, so of
// Line() and Multi() at most one is non-null, and the methods branch on that. With neither, they
// do nothing or give empty results.
class CEditImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    void RouteKeys()
    {
        // Installed once, however often it is called; a second filter would pass each key on
        // twice. The widget must exist by now, or nothing is installed.
        if (QWidget* w = Widget(); w && !m_router) {
            m_router = new CZorvEditKeyRouter(m_hwnd, w);
            w->installEventFilter(m_router);
        }
    }

    // WM_VSCROLL of a multi-line edit: by line, by page, to the top or the bottom.
    void ScrollVertically(int code)
    {
        auto* m = Multi();
        if (!m)
            return;
        QScrollBar* bar = m->verticalScrollBar();
        // Codes not listed, the thumb positions among them, are ignored.
        switch (code) {
        case SB_LINEUP: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case SB_LINEDOWN: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case SB_PAGEUP: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case SB_PAGEDOWN: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case SB_TOP: bar->setValue(bar->minimum()); break;
        case SB_BOTTOM: bar->setValue(bar->maximum()); break;
        default: break;
        }
    }

    // The first line shown (a multi-line edit scrolls by lines).
    int FirstVisibleLine() const
    {
        auto* m = Multi();
        return m ? m->verticalScrollBar()->value() : 0;
    }

    QWidget* CreateWidget(const CREATESTRUCTW& cs) override
    {
        DWORD style = static_cast<DWORD>(cs.style);
        HWND hwnd = m_hwnd;
        // Holds the window handle and looks the control up at each signal, so a late signal does
        // not reach a deleted object.
        auto changed = [hwnd] {
            if (auto* self = dynamic_cast<CEditImpl*>(ZorvControlOf(hwnd)))
                self->TextChanged();
        };
        // ES_LEFT is zero and cannot be tested, so left is what remains; ES_CENTER wins when both
        // other bits are set.
        Qt::Alignment align = (style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
        if (style & ES_MULTILINE) {
            auto* edit = new CZorvMultiLineEdit(hwnd);
            edit->setReadOnly(style & ES_READONLY);
            // Tab moves the focus on and is not typed into the text.
            edit->setTabChangesFocus(true);
            // Either horizontal scroll style lets lines run on past the edge; without them they
            // wrap at the widget's width.
            edit->setLineWrapMode((style & ES_AUTOHSCROLL) || (style & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                                                 : QPlainTextEdit::WidgetWidth);
            edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            edit->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit, changed);
            return edit;
        }
        auto* edit = new QLineEdit;
        edit->setReadOnly(style & ES_READONLY);
        edit->setAlignment(align | Qt::AlignVCenter);
        edit->setMaxLength(32767);
        if (style & ES_PASSWORD)
            edit->setEchoMode(QLineEdit::Password);
        if (style & ES_NUMBER)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        edit->setFrame((style & WS_BORDER) || (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
        QObject::connect(edit, &QLineEdit::textChanged, edit, changed);
        return edit;
    }

    void OnCreated(const CREATESTRUCTW& cs) override
    {
        QString text = ToQt(cs.lpszName);
        // The text given at creation is no edit by the user: the parent gets no EN_UPDATE or
        // EN_CHANGE for it, and the edit starts unmodified.
        m_quiet = true;
        SetText(text);
        m_quiet = false;
        SetModified(false);
    }

    QLineEdit* Line() const { return qobject_cast<QLineEdit*>(Widget()); }
    QPlainTextEdit* Multi() const { return qobject_cast<QPlainTextEdit*>(Widget()); }

    // The text as the widget holds it: line breaks in a multi-line edit are single LF characters
    // here, unlike in the window text.
    QString Text() const
    {
        if (auto* l = Line())
            return l->text();
        if (auto* m = Multi())
            return m->toPlainText();
        return {};
    }

    void SetText(const QString& text)
    {
        if (auto* l = Line()) {
            l->setText(text);
        } else if (auto* m = Multi()) {
            m->setPlainText(FromCrLf(text));
        }
        // A text the widget refused (a validator) still leaves the window text in step.
        StoreText(FromQt(Multi() ? ToCrLf(Text()) : Text()));
    }

    void TextChanged()
    {
        // Stored before the notifications, so a parent that reads the window text in answer to
        // EN_CHANGE finds the new one. While m_quiet is set the text is stored without telling the
        // parent.
        StoreText(FromQt(Multi() ? ToCrLf(Text()) : Text()));
        if (m_quiet)
            return;
        // Copied to the stack, because `this` may be deleted during the first notification and
        // m_hwnd could not be read after it.
        HWND hwnd = m_hwnd;
        NotifyCommand(EN_UPDATE);
        // The parent may have destroyed the edit in answer.
        if (ZorvControlOf(hwnd) == this)
            NotifyCommand(EN_CHANGE);
    }

    void SetModified(bool modified)
    {
        // The modified state is kept by the widget, which also sets it when the user types.
        if (auto* l = Line())
            l->setModified(modified);
        else if (auto* m = Multi())
            m->document()->setModified(modified);
    }

    bool Modified() const
    {
        if (auto* l = Line())
            return l->isModified();
        if (auto* m = Multi())
            return m->document()->isModified();
        return false;
    }

    // Goes by the window style, which EM_SETREADONLY changes together with the widget's own state.
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }

    void Selection(int& start, int& end) const
    {
        if (auto* l = Line()) {
            // QLineEdit reports -1 as the start when nothing is selected, so the caret position
            // stands for both ends then.
            if (l->hasSelectedText()) {
                start = l->selectionStart();
                end = start + static_cast<int>(l->selectedText().size());
            } else {
                start = end = l->cursorPosition();
            }
        } else if (auto* m = Multi()) {
            QTextCursor c = m->textCursor();
            start = c.selectionStart();
            end = c.selectionEnd();
            // Positions count CRLF as two characters in the window text.
            start = CrLfPosition(start);
            end = CrLfPosition(end);
        } else {
            start = end = 0;
        }
    }

    int CrLfPosition(int plainPos) const
    {
        // Adds one for each line break before the position: in "ab\ncd", position 3 (before the c)
        // becomes 4, as the window text is "ab\r\ncd".
        QString plain = Multi()->toPlainText().left(plainPos);
        return plainPos + static_cast<int>(plain.count(QLatin1Char('\n')));
    }

    int PlainPosition(int crlfPos) const
    {
        // The way back from CrLfPosition: for "ab\ncd" and 4, a and b count 1 each and the break
        // 2, which stops at plain position 3. A position between CR and LF (here 3) also lands
        // after the break, and one past the end gives the end.
        QString plain = Multi()->toPlainText();
        int p = 0;
        int c = 0;
        while (p < plain.size() && c < crlfPos) {
            c += plain[p] == QLatin1Char('\n') ? 2 : 1;
            ++p;
        }
        return p;
    }

    void SetSelection(int start, int end)
    {
        // Counted in the widget's characters, so in a multi-line edit it is compared with
        // positions already converted by PlainPosition.
        int length = static_cast<int>(Text().size());
        if (auto* l = Line()) {
            // A negative start removes the selection and leaves the caret where it is.
            if (start < 0) {
                l->deselect();
                return;
            }
            // A negative end means the end of the text, so (0, -1) selects everything.
            if (end < 0 || end > length)
                end = length;
            start = std::min(start, length);
            // An end before the start gives a negative length, which selects backwards: (5, 2)
            // starts at 5 with length -3.
            l->setSelection(start, end - start);
            if (start == end)
                l->setCursorPosition(start);
        } else if (auto* m = Multi()) {
            QTextCursor c = m->textCursor();
            if (start < 0) {
                c.clearSelection();
                m->setTextCursor(c);
                return;
            }
            int s = PlainPosition(start);
            int e = end < 0 ? length : PlainPosition(end);
            // The first call sets the anchor, the second moves the caret while the anchor stays,
            // so the caret ends at `end`.
            c.setPosition(std::min(s, length));
            c.setPosition(std::min(e, length), QTextCursor::KeepAnchor);
            m->setTextCursor(c);
        }
    }

    void ReplaceSelection(const QString& text)
    {
        if (auto* l = Line()) {
            int limit = l->maxLength();
            // The selected characters will be replaced, so they count as free. With a limit of 10
            // and 8 characters of which 3 are selected, 5 fit; a text of 6 loses its last
            // character and the parent gets EN_MAXTEXT.
            int room = limit - static_cast<int>(l->text().size() - l->selectedText().size());
            QString t = text.left(std::max(0, room));
            l->insert(t);
            if (t.size() < text.size())
                NotifyCommand(EN_MAXTEXT);
        } else if (auto* m = Multi()) {
            QString plain = FromCrLf(text);
            // The widget keeps no limit of its own, so m_limit is applied here, with a line break
            // counted as one character. The text may already be longer than the limit, hence the
            // lower bound of 0 below.
            int room = m_limit - static_cast<int>(m->toPlainText().size() - m->textCursor().selectedText().size());
            QString t = plain.left(std::max(0, room));
            m->insertPlainText(t);
            if (t.size() < plain.size())
                NotifyCommand(EN_MAXTEXT);
        }
    }

    // A character typed into the edit (WM_CHAR).
    void Char(char32_t ch)
    {
        DWORD style = Style();
        // Comes before the read-only test, since selecting does not change the text.
        if (ch == 0x01) { // Ctrl+A
            SetSelection(0, -1);
            return;
        }
        if (ReadOnly())
            return;
        // With a selection, Backspace removes the selection; otherwise it removes the character
        // before the caret.
        if (ch == 0x08) {
            if (auto* l = Line())
                l->backspace();
            else if (auto* m = Multi())
                m->textCursor().deletePreviousChar();
            return;
        }
        if (ch == '\r' || ch == '\n') {
            // Enter breaks the line when the edit is multi-line and wants returns; in other edits
            // the character is dropped.
            if ((style & ES_MULTILINE) && (style & ES_WANTRETURN))
                ReplaceSelection(QStringLiteral("\n"));
            return;
        }
        // The remaining control characters, Tab among them, are not inserted.
        if (ch < 0x20 || ch == 0x7F)
            return;
        if ((style & ES_NUMBER) && !(ch >= '0' && ch <= '9'))
            return; // the edit refuses it (Win32 beeps)
        // A character above U+FFFF becomes two UTF-16 units here.
        QString s = QString::fromUcs4(&ch, 1);
        if (style & ES_UPPERCASE)
            s = s.toUpper();
        else if (style & ES_LOWERCASE)
            s = s.toLower();
        // Goes through ReplaceSelection so that typing replaces the selection and obeys the length
        // limit.
        ReplaceSelection(s);
    }

    // Returns whether the edit took the key; FALSE leaves it to the caller, such as Up and Down in
    // a single-line edit.
    bool Key(WPARAM vk)
    {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        if (auto* l = Line()) {
            switch (vk) {
            case VK_LEFT: l->cursorBackward(shift); return true;
            case VK_RIGHT: l->cursorForward(shift); return true;
            case VK_HOME: l->home(shift); return true;
            case VK_END: l->end(shift); return true;
            case VK_DELETE:
                if (!ReadOnly())
                    l->del();
                // Delete counts as taken in a read-only edit too, though nothing is removed.
                return true;
            default: return false;
            }
        }
        if (auto* m = Multi()) {
            // textCursor() returns a copy, so moves have no effect on the widget until
            // setTextCursor below hands it back.
            QTextCursor c = m->textCursor();
            auto mode = shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
            switch (vk) {
            case VK_LEFT: c.movePosition(QTextCursor::Left, mode); break;
            case VK_RIGHT: c.movePosition(QTextCursor::Right, mode); break;
            case VK_UP: c.movePosition(QTextCursor::Up, mode); break;
            case VK_DOWN: c.movePosition(QTextCursor::Down, mode); break;
            case VK_HOME: c.movePosition(QTextCursor::StartOfLine, mode); break;
            case VK_END: c.movePosition(QTextCursor::EndOfLine, mode); break;
            case VK_DELETE:
                if (!ReadOnly())
                    c.deleteChar();
                break;
            default: return false;
            }
            m->setTextCursor(c);
            return true;
        }
        return false;
    }

    UINT DialogCode() const override
    {
        UINT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
        // An edit that wants returns claims all keys; otherwise the dialog would take Enter for
        // its default button.
        if ((Style() & ES_MULTILINE) && (Style() & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }

    // Answers a window message: true means it was dealt with, with `result` as the reply where one
    // is set; false leaves it to the default handling.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_SETTEXT: {
            bool multi = Multi() != nullptr;
            // As in Win32, setting the text of a multi-line edit sends no EN_CHANGE, while a
            // single-line edit does send it.
            m_quiet = multi;
            SetText(ToQt(reinterpret_cast<LPCWSTR>(lParam)));
            m_quiet = false;
            SetModified(false);
            result = TRUE;
            return true;
        }
        case WM_CHAR: Char(static_cast<char32_t>(wParam)); return true;
        case WM_KEYDOWN: return Key(wParam);
        case WM_SETFOCUS: NotifyCommand(EN_SETFOCUS); return true;
        case WM_KILLFOCUS: NotifyCommand(EN_KILLFOCUS); return true;
        case WM_LBUTTONDOWN:
            if (GetFocus() != m_hwnd)
                SetFocus(m_hwnd);
            return true;
        case EM_GETSEL: {
            int s = 0, e = 0;
            Selection(s, e);
            // Either pointer may be null. The full positions go through the pointers; the packed
            // return value has 16 bits for each, so a position of 70000 shows as 65535 there.
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(e);
            result = MAKELONG(std::min(s, 0xFFFF), std::min(e, 0xFFFF));
            return true;
        }
        // The cast to int brings back the -1 that callers pass for "none" or "to the end".
        case EM_SETSEL: SetSelection(static_cast<int>(wParam), static_cast<int>(lParam)); return true;
        case EM_REPLACESEL: ReplaceSelection(ToQt(reinterpret_cast<LPCWSTR>(lParam))); return true;
        case EM_LIMITTEXT: {
            // Zero asks for the largest limit. A single-line edit is still held to 32767, while a
            // multi-line edit has the limit applied in ReplaceSelection.
            int limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(wParam);
            m_limit = limit;
            if (auto* l = Line())
                l->setMaxLength(std::min(limit, 32767));
            return true;
        }
        case EM_GETLIMITTEXT:
            result = Line() ? Line()->maxLength() : m_limit;
            return true;
        case EM_SETREADONLY: {
            DWORD style = Style();
            // Both the style and the widget must change: Char and Key look at the style, while
            // input Qt handles itself looks at the widget.
            style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
            SetWindowLongPtrW(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
            if (auto* l = Line())
                l->setReadOnly(wParam != 0);
            else if (auto* m = Multi())
                m->setReadOnly(wParam != 0);
            result = TRUE;
            return true;
        }
        case EM_GETMODIFY: result = Modified() ? TRUE : FALSE; return true;
        case EM_SETMODIFY: SetModified(wParam != 0); return true;
        case EM_GETLINECOUNT:
            // Counts lines by their breaks, so a wrapped line counts once and an empty text gives
            // 1. EM_GETLINE numbers the lines the same way.
            result = Multi() ? Multi()->document()->blockCount() : 1;
            return true;
        case EM_GETLINE: {
            QString line;
            if (auto* m = Multi()) {
                // A number beyond the last line gives an empty line and a result of 0.
                QTextBlock b = m->document()->findBlockByNumber(static_cast<int>(wParam));
                line = b.isValid() ? b.text() : QString();
            } else {
                line = Text();
            }
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            if (!buffer) {
                result = 0;
                return true;
            }
            // The first unit of the buffer carries its size.
            int max = static_cast<int>(static_cast<WORD>(buffer[0]));
            std::wstring w = FromQt(line);
            // Copies what fits and adds no terminating null: a size of 4 and the line "abcdef"
            // give "abcd" and the result 4. The caller must go by the returned count.
            int n = std::min<int>(max, static_cast<int>(w.size()));
            std::copy_n(w.data(), n, buffer);
            result = n;
            return true;
        }
        case EM_CANUNDO:
            result = Line() ? Line()->isUndoAvailable() : Multi() && Multi()->document()->isUndoAvailable();
            return true;
        case EM_UNDO:
            if (auto* l = Line())
                l->undo();
            else if (auto* m = Multi())
                m->undo();
            result = TRUE;
            return true;
        case EM_SCROLLCARET:
            if (auto* m = Multi())
                m->ensureCursorVisible();
            return true;
        case WM_VSCROLL: ScrollVertically(LOWORD(wParam)); return true;
        case EM_GETFIRSTVISIBLELINE: result = FirstVisibleLine(); return true;
        default: return false;
        }
    }

private:
    // Set while the program puts in a text whose change the parent is not told about.
    bool m_quiet = false;
    // The limit for a multi-line edit; QLineEdit keeps its own maximum length.
    int m_limit = 0x7FFFFFFE;
    // Owned by the widget; non-null once the keys are routed.
    CZorvEditKeyRouter* m_router = nullptr;
};

CZorvControlImpl* MakeEdit(HWND hwnd)
{
    // Given to ZorvControlProc as the function that makes the control object for an edit window.
    return new CEditImpl(hwnd);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, MakeEdit);
}

} // namespace

void ZorvRegisterEditClass()
{
    ZorvRegisterControlClass(WC_EDITW, EditProc);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The window class must be registered before a window of it can be made, so each creation asks
    // for it.
    ZorvRegisterEditClass();
    return CWnd::Create(WC_EDITW, L"", style, rect, parent, id);
}

void CEdit::RouteKeysThroughQueue()
{
    // Has an effect once the window has its edit control; with no CEditImpl behind the handle the
    // call does nothing.
    if (auto* edit = dynamic_cast<CEditImpl*>(ZorvControlOf(m_hWnd)))
        edit->RouteKeys();
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    // Setting the selection does not by itself ask for scrolling, so the caret is brought into
    // view with a message of its own.
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& start, int& end) const
{
    // Read through the pointers and not from the packed result, which would cap positions at
    // 65535. The zeros stand if the message is not answered.
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo)
{
    // A null text counts as empty, which deletes the selection.
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : L""));
}

void CEdit::ReplaceSel(const char* text, BOOL canUndo)
{
    std::wstring w = unicode::Utf8ToWide(text ? text : "");
    ReplaceSel(w.c_str(), canUndo);
}

int CEdit::GetLine(int index, LPWSTR buffer, int maxLength) const
{
    if (!buffer || maxLength <= 0)
        return 0;
    // EM_GETLINE reads the buffer's size from its first unit, which is why at least one unit is
    // required above; the size is capped to what 16 bits hold. The line comes back without a
    // terminating null.
    buffer[0] = static_cast<wchar_t>(std::min(maxLength, 0xFFFF));
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

void CEdit::GetWindowText(CStringA& text) const
{
    // The window text is UTF-16 and is handed out as UTF-8; a multi-line edit's breaks come out as
    // CR LF.
    CStringW w;
    CWnd::GetWindowText(w);
    text = CStringA(unicode::WideToUtf8(w.GetString()).c_str());
}

void CEdit::SetWindowText(const char* text)
{
    std::wstring w = unicode::Utf8ToWide(text ? text : "");
    CWnd::SetWindowText(w.c_str());
}
