/*
 * Implements the Win32 combo box on a QComboBox. CComboBox calls arrive as CB_ messages, ComboProc
 * passes them to the shared control procedure with a factory for CComboImpl, and
 * CComboImpl::Handle applies them to the widget. User actions come the other way: Qt signals and
 * the popup overrides become CBN_ notifications to the parent. Two pieces of state tie the paths
 * together: m_lastSel, the selection last recorded, and m_choicePending, which tells a pick from a
 * dismissed list. A notification may destroy the combo, so callbacks hold the HWND and look the
 * implementation up again through ComboOf.
 */
#include "mfcui/ccombobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>

#include "win/unicodeconv.h"
#include "winhost/zorvembeddedwidget.h"

#include <algorithm>
#include <string>

namespace {

// Item data sits under its own role, apart from the item text that Find and sorting compare.
constexpr int kDataRole = Qt::UserRole + 1;

class CComboImpl;
CComboImpl* ComboOf(HWND hwnd);

bool OwnerDrawn(DWORD style)
{
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// The item painter of an owner-drawn combo's list.
class CZorvOwnerDrawDelegate : public QStyledItemDelegate {
public:
    CZorvOwnerDrawDelegate(HWND hwnd, QObject* parent) : QStyledItemDelegate(parent), m_hwnd(hwnd) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // A handle, not a pointer to the implementation: paint and sizeHint resolve it at each call
    // and fall back to Qt's behaviour when no combo answers.
    HWND m_hwnd;
};

class CZorvComboWidget : public QComboBox {
public:
    explicit CZorvComboWidget(HWND hwnd) : m_hwnd(hwnd) {}
    void showPopup() override;
    void PlaceListBelow();
    void hidePopup() override;
    bool PopupOpen() const { return m_popup; }
    // Set when the list opens. UserChose clears it for a pick, or the timer started by hidePopup
    // clears it for a dismissal; whichever runs first decides which notifications go out.
    bool m_choicePending = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HWND m_hwnd;
    // Tracks the open list so that a hidePopup call with no list open sends no notification.
    bool m_popup = false;
};

// Offers left-button clicks in an owner-drawn combo's dropped list to the combo's object first
// (CComboBox::OnDroppedListButtonDown); a click it takes is swallowed with its button-up.
class CZorvDroppedListFilter : public QObject {
public:
    CZorvDroppedListFilter(HWND hwnd, QAbstractItemView* view) : QObject(view), m_hwnd(hwnd), m_view(view) {}

protected:
    // Returning true keeps the event from the list. A double click is offered just like a press; a
    // release is held back only if the press before it was taken.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (type == QEvent::MouseButtonRelease) {
            // The flag is read and cleared together, so one taken press swallows one release and
            // the next click starts afresh.
            const bool swallow = m_swallowRelease;
            m_swallowRelease = false;
            return swallow;
        }
        auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(m_hwnd));
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_view->indexAt(at);
        if (!combo || !index.isValid())
            return false;
        const QRect r = m_view->visualRect(index);
        // QRect::right() is left + width - 1, while a CRect's right edge is exclusive. A row at
        // left 0 with width 100 must therefore give 100, not 99; the same goes for the bottom.
        const CRect itemRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        QPointer<QAbstractItemView> guard(m_view);
        CZorvEmbeddedNotifyScope scope;
        if (!combo->OnDroppedListButtonDown(index.row(), CPoint(at.x(), at.y()), itemRect))
            return false;
        if (guard) {
            // Moves the list's highlight to the clicked row. The combo's own selection stays as it
            // was, because no choice is made.
            m_view->setCurrentIndex(index);
            m_view->viewport()->update(r);
        }
        m_swallowRelease = true;
        return true;
    }

private:
    HWND m_hwnd;
    QAbstractItemView* m_view;
    bool m_swallowRelease = false;
};

class CComboImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    QWidget* CreateWidget(const CREATESTRUCTW& cs) override
    {
        DWORD style = static_cast<DWORD>(cs.style);
        auto* combo = new CZorvComboWidget(m_hwnd);
        // The low two bits of the style hold the combo's kind. An owner-drawn combo gets no edit
        // field even if its kind asks for one, since its field is painted by the owner.
        bool editable = (style & 3) == CBS_DROPDOWN || (style & 3) == CBS_SIMPLE;
        combo->setEditable(editable && !OwnerDrawn(style));
        // By default Qt adds typed text to the list when Return is pressed; here items come in
        // through messages alone.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(30);
        combo->setFocusPolicy(Qt::StrongFocus);
        if (OwnerDrawn(style)) {
            combo->setItemDelegate(new CZorvOwnerDrawDelegate(m_hwnd, combo));
            // Installed after the popup's own filter, so it is asked first.
            QAbstractItemView* view = combo->view();
            view->viewport()->installEventFilter(new CZorvDroppedListFilter(m_hwnd, view));
        }
        HWND hwnd = m_hwnd;
        // activated reports a user's choice and stays silent for setCurrentIndex, which is why
        // CB_SETCURSEL sends the parent nothing.
        QObject::connect(combo, &QComboBox::activated, combo, [hwnd](int) {
            if (auto* self = ComboOf(hwnd))
                self->UserChose();
        });
        // This signal also fires for changes made by the program, so it refreshes the window text
        // without notifying.
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [hwnd](int) {
            if (auto* self = ComboOf(hwnd))
                self->SyncText();
        });
        if (QLineEdit* edit = combo->lineEdit()) {
            // textEdited does not fire for setText, so a WM_SETTEXT that reaches the edit field is
            // not reported as typing.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [hwnd](const QString&) {
                if (auto* self = ComboOf(hwnd)) {
                    self->SyncText();
                    self->NotifyCommand(CBN_EDITUPDATE);
                    // The parent may have destroyed the combo while answering CBN_EDITUPDATE; the
                    // second notification needs the same object to be still there.
                    if (ComboOf(hwnd) == self)
                        self->NotifyCommand(CBN_EDITCHANGE);
                }
            });
        }
        return combo;
    }

    void OnCreated(const CREATESTRUCTW& cs) override
    {
        Combo()->setCurrentIndex(-1);
        m_lastSel = -1;
        SyncText();
        // The height a program gives a combo is that of its dropped list; the window itself is
        // as high as its selection field.
        KeepFieldHeight(cs.cy);
    }

    int FieldHeight() const { return std::max(Combo()->sizeHint().height(), 12); }

    // Splits a requested height into the dropped list's row count and the window's real height.
    // With a field of 24, rows of 16 and a request of 200, the list shows (200 - 24) / 16 = 11
    // rows; a request of 60 gives 2, raised to 5. A request no taller than the field leaves the
    // row count alone.
    void KeepFieldHeight(int requested)
    {
        if (m_sizing)
            return;
        int field = FieldHeight();
        if (requested > field) {
            m_dropHeight = requested;
            // As many items as the dropped list's height holds (at least a few).
            Combo()->setMaxVisibleItems(std::max(5, (requested - field) / std::max(1, m_itemHeight)));
        }
        RECT rc{};
        GetClientRect(m_hwnd, &rc);
        if (rc.bottom == field)
            return;
        // SetWindowPos brings WM_SIZE back into this method. Without the flag, the field's own
        // height would be handled as a new request.
        m_sizing = true;
        SetWindowPos(m_hwnd, nullptr, 0, 0, rc.right, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_sizing = false;
    }

    CZorvComboWidget* Combo() const { return static_cast<CZorvComboWidget*>(Widget()); }
    // Without strings, an owner-drawn combo's lParam is the item's data, not a text pointer, and
    // must not be read as one.
    bool HasStrings() const { return !OwnerDrawn(Style()) || (Style() & CBS_HASSTRINGS); }

    // Keeps the window text equal to what the combo shows: the typed text if editable, which need
    // match no item, otherwise the selected item's text, or empty with no selection.
    void SyncText()
    {
        if (!Combo())
            return;
        StoreText(FromQt(Combo()->isEditable() ? Combo()->currentText()
                                                : Combo()->currentIndex() >= 0 ? Combo()->itemText(Combo()->currentIndex())
                                                                               : QString()));
    }

    // The user picked an item (from the list or with a key).
    void UserChose()
    {
        CZorvComboWidget* c = Combo();
        int sel = c->currentIndex();
        // Consuming the flag here stops the timer queued by hidePopup from also reporting a
        // cancelled list.
        bool fromPopup = c->m_choicePending;
        c->m_choicePending = false;
        SyncText();
        HWND hwnd = m_hwnd;
        // Picking the already selected row from the list sends CBN_SELENDOK and CBN_CLOSEUP but no
        // CBN_SELCHANGE. A choice made without the list sends CBN_SELCHANGE alone, even if the
        // index equals m_lastSel.
        bool changed = sel != m_lastSel || !fromPopup;
        m_lastSel = sel;
        // The parent may destroy the combo in answer to any of these.
        for (int code : {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}) {
            if ((code != CBN_SELCHANGE && !fromPopup) || (code == CBN_SELCHANGE && !changed))
                continue;
            if (ZorvControlOf(hwnd) != this)
                return;
            NotifyCommand(code);
        }
    }

    // Heights asked of the owner once, before the first drawing.
    void Measure()
    {
        if (m_measured || !OwnerDrawn(Style()))
            return;
        // Set before the owner is asked, so a handler that queries the item height gets the
        // current value instead of starting a second round.
        m_measured = true;
        for (int itemId : {-1, 0}) {
            MEASUREITEMSTRUCT mis{};
            mis.CtlType = ODT_COMBOBOX;
            mis.CtlID = static_cast<UINT>(Id());
            mis.itemID = static_cast<UINT>(itemId);
            RECT rc{};
            GetClientRect(m_hwnd, &rc);
            mis.itemWidth = static_cast<UINT>(std::max<LONG>(0, rc.right));
            // The current height goes in as the proposal, so an owner that leaves the field
            // untouched keeps it.
            mis.itemHeight = static_cast<UINT>(itemId < 0 ? m_fieldHeight : m_itemHeight);
            // Row 0 stands for the whole list, so its data is passed along; an empty list passes
            // 0.
            mis.itemData = itemId >= 0 && Combo()->count() > 0 ? ItemData(0) : 0;
            ZorvOwnerMeasure(m_hwnd, mis);
            (itemId < 0 ? m_fieldHeight : m_itemHeight) = static_cast<int>(mis.itemHeight);
        }
    }

    int ItemHeight()
    {
        Measure();
        return m_itemHeight;
    }

    ULONG_PTR ItemData(int index) const
    {
        // An index outside the list yields an invalid variant, which converts to 0.
        return static_cast<ULONG_PTR>(Combo()->itemData(index, kDataRole).toULongLong());
    }

    // Draws item `index` (-1: nothing) into an image of `size`.
    QImage DrawItemImage(int index, const QSize& size, UINT state)
    {
        // Makes sure the owner has been asked for its heights before its first DrawItem.
        Measure();
        return ZorvPaintThroughDc(size, [&](HDC dc) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_COMBOBOX;
            dis.CtlID = static_cast<UINT>(Id());
            dis.itemID = static_cast<UINT>(index);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = state | (IsWindowEnabled(m_hwnd) ? 0 : ODS_DISABLED);
            dis.hwndItem = m_hwnd;
            dis.hDC = dc;
            // The rectangle is relative to the image, so the owner draws from 0,0; the callers
            // then place the image in the list or field.
            dis.rcItem = RECT{0, 0, size.width(), size.height()};
            dis.itemData = index >= 0 && index < Combo()->count() ? ItemData(index) : 0;
            ZorvOwnerDraw(m_hwnd, dis);
        });
    }

    // An index of -1 (CB_ADDSTRING) appends, or finds the sorted place under CBS_SORT.
    // CB_INSERTSTRING arrives already clamped to 0..count, so its position is used as given, even
    // in a sorted combo.
    int Insert(int index, LPARAM lParam)
    {
        CZorvComboWidget* c = Combo();
        QString text;
        ULONG_PTR data = 0;
        if (HasStrings())
            text = ToQt(reinterpret_cast<LPCWSTR>(lParam));
        else
            data = static_cast<ULONG_PTR>(lParam);
        if (index < 0 || index > c->count()) {
            index = c->count();
            if ((Style() & CBS_SORT) && HasStrings()) {
                index = 0;
                // Equal texts count as smaller, so a newcomer goes after them: adding "pear" to
                // "apple", "Pear" gives index 2.
                while (index < c->count() && QString::compare(c->itemText(index), text, Qt::CaseInsensitive) <= 0)
                    ++index;
            }
        }
        // Qt selects the first item put into an empty combo. Blocking the signals keeps that
        // passing selection out of the window text until it is undone below.
        QSignalBlocker block(c);
        c->insertItem(index, text);
        c->setItemData(index, QVariant::fromValue<qulonglong>(data), kDataRole);
        if (c->currentIndex() != m_lastSel && m_lastSel < 0)
            c->setCurrentIndex(-1); // inserting never selects
        // Inserting at or above the selected item shifts its index, so it is read back: selection
        // 2 becomes 3 after an insert at 0.
        m_lastSel = c->currentIndex();
        return index;
    }

    int Find(int startAfter, LPCWSTR what, bool exact) const
    {
        CZorvComboWidget* c = Combo();
        int n = c->count();
        if (n == 0 || !what)
            return CB_ERR;
        QString w = ToQt(what);
        // The search starts after startAfter and tries that item last. With 5 items and startAfter
        // 3 the order is 4, 0, 1, 2, 3; a value outside the list starts at 0.
        int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
        for (int k = 0; k < n; ++k) {
            int i = (start + k) % n;
            QString t = c->itemText(i);
            // Both comparisons ignore case. An empty prefix matches the first item tried.
            if (exact ? QString::compare(t, w, Qt::CaseInsensitive) == 0 : t.startsWith(w, Qt::CaseInsensitive))
                return i;
        }
        return CB_ERR;
    }

    // Changes the selection without notifying; Key sends CBN_SELCHANGE itself. SyncText is called
    // here as well because setCurrentIndex emits no signal when the index stays the same. An index
    // of -1 clears the selection.
    void Select(int index)
    {
        CZorvComboWidget* c = Combo();
        c->setCurrentIndex(index);
        m_lastSel = c->currentIndex();
        SyncText();
        c->update();
    }

    // Moves the selection by a key; the parent hears CBN_SELCHANGE when it moved.
    bool Key(WPARAM vk)
    {
        CZorvComboWidget* c = Combo();
        int n = c->count();
        int cur = c->currentIndex();
        int next = cur;
        switch (vk) {
        // With nothing selected cur is -1, so both Down and Up land on item 0.
        case VK_DOWN: case VK_RIGHT: next = std::min(n - 1, cur + 1); break;
        case VK_UP: case VK_LEFT: next = cur < 0 ? 0 : std::max(0, cur - 1); break;
        case VK_HOME: next = 0; break;
        case VK_END: next = n - 1; break;
        case VK_NEXT: next = std::min(n - 1, cur + 10); break;
        case VK_PRIOR: next = std::max(0, cur - 10); break;
        case VK_F4: SendMessageW(m_hwnd, CB_SHOWDROPDOWN, !c->PopupOpen(), 0); return true;
        default: return false;
        }
        // An empty list must stop here, since next may then be 0 or -1 without any item behind it.
        // At either end the key is still consumed, but nothing is sent.
        if (n == 0 || next == cur)
            return true;
        // Selecting first lets the parent read the new item while it handles CBN_SELCHANGE. No
        // member is touched after the notification, as the parent may destroy the combo.
        Select(next);
        NotifyCommand(CBN_SELCHANGE);
        return true;
    }

    // Asks a dialog to leave arrow keys and characters to the combo instead of using them for
    // navigation.
    UINT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        CZorvComboWidget* c = Combo();
        if (!c)
            return false;
        int n = c->count();
        // Indexes travel in an unsigned WPARAM; the cast turns -1 back into a negative number for
        // the range checks below.
        auto index = static_cast<int>(wParam);
        switch (message) {
        case CB_ADDSTRING: result = Insert(-1, lParam); return true;
        case CB_INSERTSTRING: result = Insert(index < 0 ? n : std::min(index, n), lParam); return true;
        case CB_DELETESTRING:
            if (index < 0 || index >= n) {
                result = CB_ERR;
                return true;
            }
            {
                QSignalBlocker block(c);
                c->removeItem(index);
            }
            // Removing an item above the selection shifts it, so the index is read back: 3 becomes
            // 2 when item 0 goes.
            m_lastSel = c->currentIndex();
            SyncText();
            result = c->count();
            return true;
        case CB_RESETCONTENT: {
            QSignalBlocker block(c);
            c->clear();
            m_lastSel = -1;
            SyncText();
            return true;
        }
        case CB_GETCOUNT: result = n; return true;
        case CB_GETCURSEL: result = c->currentIndex(); return true;
        case CB_SETCURSEL:
            if (index < 0 || index >= n) {
                // Any index out of range clears the selection and reports CB_ERR, including a
                // deliberate -1.
                Select(-1);
                result = CB_ERR;
            } else {
                Select(index);
                result = index;
            }
            return true;
        // The caller's buffer must hold the text plus a terminating null, one more than
        // CB_GETLBTEXTLEN reports. Without strings, the item's data is written there instead.
        case CB_GETLBTEXT: {
            if (index < 0 || index >= n || !lParam) {
                result = CB_ERR;
                return true;
            }
            if (!HasStrings()) {
                *reinterpret_cast<ULONG_PTR*>(lParam) = ItemData(index);
                result = sizeof(ULONG_PTR);
                return true;
            }
            std::wstring t = FromQt(c->itemText(index));
            auto* out = reinterpret_cast<wchar_t*>(lParam);
            std::copy(t.begin(), t.end(), out);
            out[t.size()] = 0;
            result = static_cast<LRESULT>(t.size());
            return true;
        }
        case CB_GETLBTEXTLEN:
            // The length is taken after the same conversion CB_GETLBTEXT uses, because wchar_t and
            // QString units can differ in number.
            result = index < 0 || index >= n ? CB_ERR
                : HasStrings()                   ? static_cast<LRESULT>(FromQt(c->itemText(index)).size())
                                                 : static_cast<LRESULT>(sizeof(ULONG_PTR));
            return true;
        case CB_GETITEMDATA:
            // CB_ERR is -1, so stored data of -1 looks the same as a bad index.
            result = index < 0 || index >= n ? CB_ERR : static_cast<LRESULT>(ItemData(index));
            return true;
        case CB_SETITEMDATA:
            if (index < 0 || index >= n) {
                result = CB_ERR;
                return true;
            }
            c->setItemData(index, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)), kDataRole);
            result = 0;
            return true;
        case CB_FINDSTRING: result = Find(index, reinterpret_cast<LPCWSTR>(lParam), false); return true;
        case CB_FINDSTRINGEXACT: result = Find(index, reinterpret_cast<LPCWSTR>(lParam), true); return true;
        case CB_SELECTSTRING: {
            int found = Find(index, reinterpret_cast<LPCWSTR>(lParam), false);
            // With no match the selection stays where it was.
            if (found >= 0)
                Select(found);
            result = found;
            return true;
        }
        case CB_SETITEMHEIGHT:
            // Counts both heights as settled, so Measure will not ask the owner later and
            // overwrite this one. If nothing was measured before, the other height stays at 16.
            m_measured = true;
            if (static_cast<int>(wParam) < 0)
                m_fieldHeight = static_cast<int>(lParam);
            else
                m_itemHeight = static_cast<int>(lParam);
            c->update();
            result = 0;
            return true;
        case CB_GETITEMHEIGHT:
            Measure();
            result = static_cast<int>(wParam) < 0 ? m_fieldHeight : m_itemHeight;
            return true;
        case CB_SHOWDROPDOWN:
            // Acts only on a change of state, so asking twice for an open list sends CBN_DROPDOWN
            // once.
            if (wParam && !c->PopupOpen())
                c->showPopup();
            else if (!wParam && c->PopupOpen())
                c->hidePopup();
            result = TRUE;
            return true;
        case CB_GETDROPPEDSTATE: result = c->PopupOpen() ? TRUE : FALSE; return true;
        case CB_LIMITTEXT:
            if (QLineEdit* e = c->lineEdit())
                e->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
            result = TRUE;
            return true;
        case WM_SETTEXT: {
            // Stores the new window text first. In a combo without an edit field, SyncText below
            // replaces it with the selected item's text, so a text that matches no item does not
            // stick.
            DefWindowProcW(m_hwnd, message, wParam, lParam);
            QString text = ToQt(reinterpret_cast<LPCWSTR>(lParam));
            if (c->isEditable()) {
                c->setEditText(text);
                result = TRUE;
            } else {
                int found = Find(-1, reinterpret_cast<LPCWSTR>(lParam), true);
                if (found >= 0)
                    Select(found);
                SyncText();
                result = found >= 0 ? TRUE : CB_ERR;
            }
            return true;
        }
        case WM_KEYDOWN: return Key(wParam);
        // Corrects the window's height, then reports the message as not handled.
        case WM_SIZE: KeepFieldHeight(static_cast<short>(HIWORD(lParam))); return false;
        case WM_CHAR:
            if (QLineEdit* e = c->lineEdit()) {
                auto ch = static_cast<char32_t>(wParam);
                // Backspace edits the text; the other control codes, such as 0x0D for Return, and
                // 0x7F are consumed without inserting anything.
                if (ch == 0x08)
                    e->backspace();
                else if (ch >= 0x20 && ch != 0x7F)
                    e->insert(QString::fromUcs4(&ch, 1));
                else
                    return true;
                SyncText();
                HWND hwnd = m_hwnd;
                NotifyCommand(CBN_EDITUPDATE);
                if (ZorvControlOf(hwnd) == this)
                    NotifyCommand(CBN_EDITCHANGE);
            }
            return true;
        case WM_SETFOCUS: NotifyCommand(CBN_SETFOCUS); return true;
        case WM_KILLFOCUS: NotifyCommand(CBN_KILLFOCUS); return true;
        case WM_LBUTTONDOWN:
            if (GetFocus() != m_hwnd)
                SetFocus(m_hwnd);
            return true;
        default: return false;
        }
    }

    // The field height as measured by the owner or set by message. The window's real height comes
    // from FieldHeight() instead.
    int m_fieldHeight = 16;
    int m_itemHeight = 16;

private:
    bool m_measured = false;
    bool m_sizing = false;
    // Lets UserChose recognise a repeated pick; code that changes the selection or shifts its
    // index must update it.
    int m_lastSel = -1;
    int m_dropHeight = 0;
};

// Gives null when the handle has no control or one of another kind, so callers test the result
// before use.
CComboImpl* ComboOf(HWND hwnd)
{
    return dynamic_cast<CComboImpl*>(ZorvControlOf(hwnd));
}

void CZorvOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CComboImpl* self = ComboOf(m_hwnd);
    if (!self) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    UINT state = (option.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
    if (option.state & QStyle::State_HasFocus)
        state |= ODS_FOCUS;
    // The owner paints into a separate image of the row's size, which is then copied to the row's
    // place in the list.
    QImage image = self->DrawItemImage(index.row(), option.rect.size(), state);
    if (!image.isNull())
        painter->drawImage(option.rect.topLeft(), image);
}

QSize CZorvOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CComboImpl* self = ComboOf(m_hwnd);
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    // The owner decides the row's height, measured on first demand; the width remains Qt's.
    if (self)
        hint.setHeight(self->ItemHeight());
    return hint;
}

void CZorvComboWidget::showPopup()
{
    if (auto* self = ComboOf(m_hwnd)) {
        // Sent before the list is shown, so the parent can still fill it.
        self->NotifyCommand(CBN_DROPDOWN);
        self->Measure();
    }
    if (!ComboOf(m_hwnd))
        return; // the parent destroyed it
    m_popup = true;
    m_choicePending = true;
    QComboBox::showPopup();
    PlaceListBelow();
}

void CZorvComboWidget::PlaceListBelow()
{
    // The list drops down from the combo's lower edge, as a drop-down list does, and opens upward
    // only when the screen has no room below; some styles would put the current entry over the
    // combo and so lay a long list over the window's title.
    QWidget* list = view() ? view()->window() : nullptr;
    // Moves the list only when it is visible in a popup window of its own; otherwise the move
    // would shift the window that holds the combo.
    if (!list || list == window() || !list->isVisible())
        return;
    const QPoint below = mapToGlobal(QPoint(0, height()));
    const QPoint above = mapToGlobal(QPoint(0, 0));
    const QScreen* screen = this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    int y = below.y();
    // QRect::bottom() is the last row inside, hence the + 1. With the combo at 900 to 924, a list
    // of 200 and a screen of 0 to 1040, 924 + 200 exceeds 1040 and 900 - 200 = 700 fits, so the
    // list opens at 700. If neither side has room it stays below.
    if (!room.isEmpty() && y + list->height() > room.bottom() + 1 && above.y() - list->height() >= room.top())
        y = above.y() - list->height();
    list->move(below.x(), y);
}

void CZorvComboWidget::hidePopup()
{
    QComboBox::hidePopup();
    if (!m_popup)
        return;
    m_popup = false;
    // A choice (activated) follows at once when the user picked an item; otherwise the list was
    // dismissed.
    QPointer<CZorvComboWidget> guard(this);
    HWND hwnd = m_hwnd;
    // The zero timer waits for the event loop, by which time a pick has run UserChose and cleared
    // the flag. A flag still set therefore means the list was dismissed.
    QTimer::singleShot(0, this, [guard, hwnd] {
        if (!guard || !guard->m_choicePending)
            return;
        guard->m_choicePending = false;
        if (auto* self = ComboOf(hwnd)) {
            self->NotifyCommand(CBN_SELENDCANCEL);
            if (ComboOf(hwnd) == self)
                self->NotifyCommand(CBN_CLOSEUP);
        }
    });
}

void CZorvComboWidget::paintEvent(QPaintEvent* event)
{
    CComboImpl* self = ComboOf(m_hwnd);
    if (!self || !OwnerDrawn(static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE)))) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws just the frame and arrow; text and icon are emptied because the owner's
    // image fills the field.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // ODS_COMBOBOXEDIT tells the owner that this is the selection field and not a row of the list.
    // With no selection the item index passed on is -1.
    UINT state = ODS_COMBOBOXEDIT | (hasFocus() ? (ODS_SELECTED | ODS_FOCUS) : 0);
    QImage image = self->DrawItemImage(currentIndex(), field.size(), state);
    if (!image.isNull())
        painter.drawImage(field.topLeft(), image);
}

CZorvControlImpl* MakeCombo(HWND hwnd)
{
    return new CComboImpl(hwnd);
}

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, MakeCombo);
}

std::wstring ComboWide(const char* text)
{
    // A null narrow string becomes an empty one, so searching for it matches the first item tried,
    // whereas a null wide string makes Find return CB_ERR.
    return unicode::Utf8ToWide(text ? text : "");
}

} // namespace

void ZorvRegisterComboBoxClass()
{
    ZorvRegisterControlClass(WC_COMBOBOXW, ComboProc);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterComboBoxClass();
    return CWnd::Create(WC_COMBOBOXW, L"", style, rect, parent, id);
}

int CComboBox::AddString(const char* text)
{
    std::wstring w = ComboWide(text);
    // The converted string lives until SendMessage returns, which is long enough because Insert
    // copies the text.
    return AddString(w.c_str());
}

int CComboBox::InsertString(int index, const char* text)
{
    std::wstring w = ComboWide(text);
    return InsertString(index, w.c_str());
}

void CComboBox::GetLBText(int index, CStringW& text) const
{
    int n = GetLBTextLen(index);
    if (n < 0) {
        text.Empty();
        return;
    }
    // The length excludes the terminating null, so room is added for it and dropped afterwards:
    // "Red" reports 3 and needs a buffer of 4.
    std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
    GetLBText(index, buffer.data());
    buffer.resize(static_cast<std::size_t>(n));
    text = buffer.c_str();
}

void CComboBox::GetLBText(int index, CStringA& text) const
{
    CStringW w;
    GetLBText(index, w);
    // The narrow result is UTF-8. A bad index leaves the wide string empty, and so this one too.
    text = CStringA(unicode::WideToUtf8(w.GetString()).c_str());
}

int CComboBox::FindString(int startAfter, const char* prefix) const
{
    std::wstring w = ComboWide(prefix);
    return FindString(startAfter, w.c_str());
}

int CComboBox::FindStringExact(int startAfter, const char* text) const
{
    std::wstring w = ComboWide(text);
    return FindStringExact(startAfter, w.c_str());
}

int CComboBox::SelectString(int startAfter, const char* prefix)
{
    std::wstring w = ComboWide(prefix);
    return SelectString(startAfter, w.c_str());
}

BOOL CComboBox::OnDroppedListButtonDown(int, CPoint, const CRect&)
{
    // Declining lets the event filter pass the click on, so the list makes its usual choice unless
    // a derived class overrides this.
    return FALSE;
}
