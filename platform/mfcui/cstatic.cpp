/*
 * Shows a static control in one of two ways, chosen by its type bits at creation. Text, bitmap and
 * icon types get a CZorvStaticLabel, a QLabel that Qt paints; frames, rectangles and owner-drawn
 * types have no widget and are drawn by CStaticImpl::Paint on WM_PAINT. Text comes in at creation
 * or by WM_SETTEXT, passes through ShowText, which works out the mnemonic, and reaches the label's
 * SetText, which grabs the shortcut and measures the baseline. Clicks that Qt delivers to the
 * label go back through ZorvControlOf and become the same commands as mouse messages to the
 * window.
 */
#include "mfcui/cstatic.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcutEvent>
#include <QStyleOption>
#include <QStyle>
#include <QTextLayout>

#include "gdi/wingdi.h"
#include "win/unicodeconv.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The type is a number in the low bits, not a set of flags, so it has to be masked and compared
// whole.
DWORD StaticTypeOf(DWORD style)
{
    return style & SS_TYPEMASK;
}

bool IsLabel(DWORD style)
{
    DWORD t = StaticTypeOf(style);
    return t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT || t == SS_SIMPLE || t == SS_LEFTNOWORDWRAP
        || t == SS_BITMAP || t == SS_ICON;
}

// The first control after `hwnd` among its siblings (going round to the first) that takes the
// focus with Tab: where the mnemonic of a static sends the focus.
HWND NextTabStopAfter(HWND hwnd)
{
    HWND parent = ::GetParent(hwnd);
    if (!parent)
        return nullptr;
    HWND h = ::GetWindow(hwnd, GW_HWNDNEXT);
    for (int guard = 0; guard < 10000; ++guard) {
        if (!h)
            h = ::GetWindow(parent, GW_CHILD);
        // Back at the start means no sibling qualifies. With a tab stop A, the label and a
        // disabled B in that order, the walk goes to B, runs off the end, starts again at A and
        // returns it.
        if (!h || h == hwnd)
            return nullptr;
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
        if ((style & WS_TABSTOP) && ::IsWindowVisible(h) && ::IsWindowEnabled(h))
            return h;
        h = ::GetWindow(h, GW_HWNDNEXT);
    }
    return nullptr;
}

// A label that tells its window about clicks (Qt input does not pass through our queue).
class CZorvStaticLabel : public QLabel {
public:
    explicit CZorvStaticLabel(HWND hwnd) : m_hwnd(hwnd) {}

    // `text` is what the label reads; `marked` the same with its mnemonic ("&S": S underlined,
    // "&&": one "&"), or empty when the label has none.
    void SetText(const QString& text, const QString& marked = QString())
    {
        setText(text);
        m_marked = marked;
        // Alt and the underlined letter move the focus to the control after the label.
        if (m_shortcut)
            releaseShortcut(m_shortcut);
        const QKeySequence key = QKeySequence::mnemonic(marked);
        // 0 means no shortcut. The old one was released first, or its letter would go on moving
        // the focus.
        m_shortcut = marked.isEmpty() ? 0 : grabShortcut(key);
        // Tests read the mnemonic's letter.
        setProperty("zorvMnemonic", key.isEmpty() ? QString() : key.toString(QKeySequence::PortableText));
        KeepBaseline();
    }

protected:
    bool event(QEvent* event) override
    {
        // The id tells this label's shortcut from others. The event is consumed even when no
        // control can take the focus.
        if (event->type() == QEvent::Shortcut && m_shortcut
            && static_cast<QShortcutEvent*>(event)->shortcutId() == m_shortcut) {
            if (HWND next = NextTabStopAfter(m_hwnd))
                ::SetFocus(next);
            return true;
        }
        return QLabel::event(event);
    }
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        // A new font may have another ascent, so the shift is worked out again.
        if (event->type() == QEvent::FontChange)
            KeepBaseline();
    }
    void paintEvent(QPaintEvent* event) override
    {
        // Plain labels, and pictures, whose text is empty, need no special drawing.
        if ((m_shift == 0 && m_marked.isEmpty()) || text().isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        // Draws the frame alone; QLabel's own painting would put the text down a second time.
        QFrame::paintEvent(event);
        QPainter painter(this);
        int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
        QString shown = text();
        if (!m_marked.isEmpty()) {
            // The marked text laid out as the plain one, its mnemonic underlined.
            shown = m_marked;
            flags |= Qt::TextShowMnemonic;
            QStyleOption option;
            option.initFrom(this);
            // Some styles hide the underline until Alt is pressed; the shortcut works either way.
            if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
                flags |= Qt::TextHideMnemonic;
        }
        // Raising the top edge by m_shift lifts top-aligned text by as many pixels.
        style()->drawItemText(&painter, contentsRect().adjusted(0, -m_shift, 0, 0), flags, palette(), isEnabled(),
            shown, foregroundRole());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && Notify())
            PostNotify(STN_CLICKED);
        else
            QLabel::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && Notify())
            PostNotify(STN_DBLCLK);
        else
            QLabel::mouseDoubleClickEvent(event);
    }

private:
    // The text sits on its own font's baseline, as the system's font linking puts characters
    // that another font draws (Korean in a Latin dialog font): the taller line of that font
    // would push the text down and cut its feet in a label as high as one line.
    void KeepBaseline()
    {
        int shift = 0;
        // Centred and bottom-aligned text is not placed from the top, so it takes no shift.
        if (!text().isEmpty() && !(alignment() & (Qt::AlignVCenter | Qt::AlignBottom))) {
            QTextLayout layout(text(), font());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            // Wide enough to keep ordinary text from wrapping, so the line's ascent takes in the
            // fonts the whole text needs.
            if (line.isValid())
                line.setLineWidth(1e6);
            layout.endLayout();
            // With a line ascent of 14 and a font ascent of 11 the shift is 3. A line no taller
            // than the font gives 0, never a push downwards.
            if (line.isValid())
                shift = std::max(0, static_cast<int>(std::lround(line.ascent() - QFontMetricsF(font()).ascent())));
        }
        m_shift = shift;
        // Tests read where the text is drawn.
        setProperty("zorvBaselineShift", shift);
        update();
    }

    bool Notify() const { return (GetWindowLongPtrW(m_hwnd, GWL_STYLE) & SS_NOTIFY) != 0; }
    // Looked up by handle; if the control is gone the click is dropped.
    void PostNotify(int code)
    {
        if (auto* self = ZorvControlOf(m_hwnd))
            self->NotifyCommand(code);
    }
    HWND m_hwnd;
    int m_shift = 0; // pixels the text is drawn above the top of the label
    QString m_marked;
    int m_shortcut = 0;
};

class CStaticImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    QWidget* CreateWidget(const CREATESTRUCTW& cs) override
    {
        DWORD style = static_cast<DWORD>(cs.style);
        if (!IsLabel(style))
            return nullptr; // frames, rectangles, owner-drawn: GDI on the backing image
        auto* label = new CZorvStaticLabel(m_hwnd);
        // The alignment has to be set before the text: KeepBaseline reads it only when the text or
        // the font changes.
        switch (StaticTypeOf(style)) {
        case SS_CENTER: label->setAlignment(Qt::AlignHCenter | Qt::AlignTop); break;
        case SS_RIGHT: label->setAlignment(Qt::AlignRight | Qt::AlignTop); break;
        default: label->setAlignment(Qt::AlignLeft | Qt::AlignTop); break;
        }
        if (style & SS_CENTERIMAGE)
            label->setAlignment((label->alignment() & ~Qt::AlignTop) | Qt::AlignVCenter);
        label->setWordWrap(StaticTypeOf(style) != SS_SIMPLE && StaticTypeOf(style) != SS_LEFTNOWORDWRAP);
        // Otherwise QLabel would guess, and text that looks like HTML would lose its tags.
        label->setTextFormat(Qt::PlainText);
        if (style & SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // setFrameStyle replaces the whole style, so WS_BORDER wins over SS_SUNKEN.
        if (style & WS_BORDER)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        return label;
    }

    void OnCreated(const CREATESTRUCTW& cs) override
    {
        DWORD style = static_cast<DWORD>(cs.style);
        if (StaticTypeOf(style) == SS_BITMAP || StaticTypeOf(style) == SS_ICON) {
            // The template names the picture by resource id ("#326" or the number itself).
            UINT id = 0;
            // An id made with MAKEINTRESOURCE is a small number in the pointer itself and must not
            // be read as a string.
            if (cs.lpszName && IS_INTRESOURCE(cs.lpszName)) {
                id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(cs.lpszName));
            } else if (cs.lpszName) {
                std::wstring name = cs.lpszName;
                if (!name.empty() && name[0] == L'#')
                    name.erase(0, 1);
                // A name that does not start with a number makes stoul throw; id 0 then means no
                // picture.
                try {
                    id = name.empty() ? 0 : static_cast<UINT>(std::stoul(name));
                } catch (...) {
                    id = 0;
                }
            }
            // The name was an id, not a caption, so it is not kept as the text.
            StoreText(L"");
            if (id)
                ShowImage(ZorvResourceImage(id));
            return;
        }
        ShowText(ToQt(cs.lpszName));
    }

    // A label's text: without SS_NOPREFIX "&&" is a literal ampersand and a single "&" marks the
    // mnemonic, not shown but underlining the character after it; with it the text is shown as
    // it stands.
    void ShowText(const QString& text)
    {
        auto* label = dynamic_cast<CZorvStaticLabel*>(Widget());
        if (!label)
            return;
        if (Style() & SS_NOPREFIX) {
            label->SetText(text);
            return;
        }
        QString out;
        bool marked = false;
        // Builds the plain text and learns whether a mnemonic exists. "&Save && exit" gives "Save
        // & exit" and is marked by the S; "A && B" gives "A & B" and stays unmarked, since what
        // follows the first "&" is no letter or digit.
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
                marked = marked || text[i + 1].isLetterOrNumber();
                out += text[++i];
                continue;
            }
            // An "&" that gets here is the last character, with nothing to mark, and is dropped.
            if (text[i] != QLatin1Char('&'))
                out += text[i];
        }
        // A lone "&" at the end marks nothing.
        QString shown = text;
        if (shown.endsWith(QLatin1Char('&')) && !shown.endsWith(QLatin1String("&&")))
            shown.chop(1);
        label->SetText(out, marked ? shown : QString());
    }

    void ShowImage(const QImage& image)
    {
        if (auto* label = qobject_cast<QLabel*>(Widget())) {
            label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
            if (StaticTypeOf(Style()) == SS_BITMAP && !image.isNull() && !(Style() & SS_CENTERIMAGE)) {
                // A bitmap static takes the size of its picture.
                SetWindowPos(m_hwnd, nullptr, 0, 0, image.width(), image.height(),
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }

    // Runs just for types without a widget. EndPaint must be reached for every type, even one that
    // draws nothing, as it closes what BeginPaint opened. The stock brushes belong to the system
    // and are not deleted.
    void Paint()
    {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(m_hwnd, &ps);
        RECT rc{};
        GetClientRect(m_hwnd, &rc);
        DWORD style = Style();
        switch (StaticTypeOf(style)) {
        case SS_OWNERDRAW: {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_STATIC;
            dis.CtlID = static_cast<UINT>(Id());
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = IsWindowEnabled(m_hwnd) ? 0 : ODS_DISABLED;
            dis.hwndItem = m_hwnd;
            dis.hDC = dc;
            dis.rcItem = rc;
            ZorvOwnerDraw(m_hwnd, dis);
            break;
        }
        case SS_BLACKRECT: FillRect(dc, &rc, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
        case SS_GRAYRECT: FillRect(dc, &rc, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))); break;
        case SS_WHITERECT: FillRect(dc, &rc, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); break;
        case SS_BLACKFRAME: FrameRect(dc, &rc, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
        case SS_GRAYFRAME:
        case SS_ETCHEDFRAME: FrameRect(dc, &rc, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))); break;
        case SS_WHITEFRAME: FrameRect(dc, &rc, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); break;
        default: break;
        }
        EndPaint(m_hwnd, &ps);
    }

    UINT DialogCode() const override { return DLGC_STATIC; }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_SETTEXT:
            result = DefWindowProcW(m_hwnd, message, wParam, lParam);
            // A bitmap static keeps its picture: setText on a QLabel would throw the pixmap away.
            // Types without a widget are repainted, since an owner may draw the text.
            if (dynamic_cast<CZorvStaticLabel*>(Widget()) && StaticTypeOf(Style()) != SS_BITMAP)
                ShowText(ToQt(reinterpret_cast<LPCWSTR>(lParam)));
            else
                InvalidateRect(m_hwnd, nullptr, TRUE);
            return true;
        case STM_SETIMAGE:
        case STM_SETICON:
            result = reinterpret_cast<LRESULT>(m_image);
            // STM_SETICON has its handle in wParam, STM_SETIMAGE in lParam, where wParam is the
            // picture's kind. The former handle has already gone into result.
            m_image = reinterpret_cast<HGDIOBJ>(message == STM_SETICON ? wParam : lParam);
            ShowImage(ZorvBitmapImage(m_image));
            return true;
        case STM_GETIMAGE:
        case STM_GETICON: result = reinterpret_cast<LRESULT>(m_image); return true;
        case WM_PAINT:
            if (Widget())
                return false;
            Paint();
            return true;
        case WM_LBUTTONDOWN:
            if (Style() & SS_NOTIFY)
                NotifyCommand(STN_CLICKED);
            return true;
        case WM_LBUTTONDBLCLK:
            if (Style() & SS_NOTIFY)
                NotifyCommand(STN_DBLCLK);
            return true;
        case WM_ENABLE:
            // An owner-drawn static has to be drawn again, with or without ODS_DISABLED.
            InvalidateRect(m_hwnd, nullptr, TRUE);
            if (Style() & SS_NOTIFY)
                NotifyCommand(wParam ? STN_ENABLE : STN_DISABLE);
            return true;
        default: return false;
        }
    }

private:
    // The handle last set by a message, not owned: nothing here deletes it, and whoever sets a new
    // one gets the old one back.
    HGDIOBJ m_image = nullptr;
};

CZorvControlImpl* MakeStatic(HWND hwnd)
{
    return new CStaticImpl(hwnd);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, MakeStatic);
}

} // namespace

void ZorvRegisterStaticClass()
{
    ZorvRegisterControlClass(WC_STATICW, StaticProc);
}

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterStaticClass();
    return CWnd::Create(WC_STATICW, text, style, rect, parent, id);
}

// The text is UTF-8; null becomes an empty caption.
BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    std::wstring w = unicode::Utf8ToWide(text ? text : "");
    return Create(w.c_str(), style, rect, parent, id);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}
