/*
 * Implements a Win32-style list box on top of a QListWidget. The CListBox methods turn their
 * arguments into LB_ messages; ListProc hands these to the shared control procedure together with
 * a factory for the implementation object, whose Handle answers them from the widget. Rows,
 * selection and item data live in the widget. Qt's signals go the other way and become LBN_
 * notifications if LBS_NOTIFY is set. Edits made by messages hold a quiet flag, which keeps Qt's
 * selection signal from being reported as a user's change.
 */
#include "mfcui/clistbox.h"

#include <QListWidget>

#include "win/unicodeconv.h"

#include <algorithm>
#include <string>

namespace {

// Keeps the caller's item data clear of the roles Qt uses itself, which lie below Qt::UserRole.
constexpr int kItemDataRole = Qt::UserRole + 1;

class CListBoxImpl;
// Declared ahead because the lambdas in CreateWidget call it, while its dynamic_cast needs the
// complete class.
CListBoxImpl* ListOf(HWND hwnd);

class CListBoxImpl : public CZorvControlImpl {
public:
    using CZorvControlImpl::CZorvControlImpl;

    QWidget* CreateWidget(const CREATESTRUCTW& cs) override
    {
        DWORD style = static_cast<DWORD>(cs.style);
        auto* list = new QListWidget;
        // Extended selection wins if both multiple-selection bits are set.
        list->setSelectionMode((style & LBS_EXTENDEDSEL)    ? QAbstractItemView::ExtendedSelection
                : (style & LBS_MULTIPLESEL)                   ? QAbstractItemView::MultiSelection
                                                              : QAbstractItemView::SingleSelection);
        list->setFocusPolicy(Qt::StrongFocus);
        list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // The handlers capture the handle, not `this`, and look the object up at each signal, so
        // the null check covers a handle that no longer names a list box.
        HWND hwnd = m_hwnd;
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [hwnd] {
            if (auto* self = ListOf(hwnd); self && !self->m_quiet && (self->Style() & LBS_NOTIFY))
                self->NotifyCommand(LBN_SELCHANGE);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [hwnd](QListWidgetItem*) {
            if (auto* self = ListOf(hwnd); self && (self->Style() & LBS_NOTIFY))
                self->NotifyCommand(LBN_DBLCLK);
        });
        return list;
    }

    QListWidget* List() const { return qobject_cast<QListWidget*>(Widget()); }
    bool Multiple() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

    // Answers the row the text landed in. An index outside 0..count means append or, with
    // LBS_SORT, the sorted place. The scan passes rows that are smaller or equal without regard to
    // case: with "apple" and "Cherry" present, "Banana" gets row 1, and so would a second "APPLE".
    // It relies on the rows already being in order.
    int Insert(int index, LPCWSTR text)
    {
        QListWidget* l = List();
        QString t = ToQt(text);
        if (index < 0 || index > l->count()) {
            index = l->count();
            if (Style() & LBS_SORT) {
                index = 0;
                while (index < l->count() && QString::compare(l->item(index)->text(), t, Qt::CaseInsensitive) <= 0)
                    ++index;
            }
        }
        Quiet q(this);
        auto* item = new QListWidgetItem(t);
        item->setData(kItemDataRole, QVariant::fromValue<qulonglong>(0));
        l->insertItem(index, item);
        return index;
    }

    // Searches in a circle, trying the row `startAfter` itself last. With 5 rows and startAfter 2
    // the order is 3, 4, 0, 1, 2; startAfter 4 gives start 5, which the modulo turns into 0. A
    // startAfter outside the list begins at row 0. Case is ignored, and without `exact` a matching
    // prefix is enough.
    int Find(int startAfter, LPCWSTR what, bool exact) const
    {
        QListWidget* l = List();
        int n = l->count();
        if (n == 0 || !what)
            return LB_ERR;
        QString w = ToQt(what);
        int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
        for (int k = 0; k < n; ++k) {
            int i = (start + k) % n;
            QString t = l->item(i)->text();
            if (exact ? QString::compare(t, w, Qt::CaseInsensitive) == 0 : t.startsWith(w, Qt::CaseInsensitive))
                return i;
        }
        return LB_ERR;
    }

    // Makes `index` the sole selected and current row; an index outside the list leaves neither a
    // selection nor a current row. It is silent, so a caller acting for the user must send the
    // notification itself.
    void SelectOnly(int index)
    {
        QListWidget* l = List();
        Quiet q(this);
        l->clearSelection();
        if (index >= 0 && index < l->count()) {
            l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            l->scrollToItem(l->item(index));
        } else {
            l->setCurrentRow(-1, QItemSelectionModel::Clear);
        }
    }

    // Answers true for the four keys handled here, even if the selection cannot move. Without a
    // current row (-1), Down gives min(n - 1, 0), which is the first row, and Up goes to row 0 as
    // well.
    bool Key(WPARAM vk)
    {
        QListWidget* l = List();
        int n = l->count();
        int cur = l->currentRow();
        int next = cur;
        switch (vk) {
        case VK_DOWN: next = std::min(n - 1, cur + 1); break;
        case VK_UP: next = cur < 0 ? 0 : std::max(0, cur - 1); break;
        case VK_HOME: next = 0; break;
        case VK_END: next = n - 1; break;
        default: return false;
        }
        // At either end, or in an empty list, nothing changes and no notification goes out.
        if (n == 0 || next == cur)
            return true;
        SelectOnly(next);
        // SelectOnly kept Qt's signal quiet, so the user's change is reported once from here.
        if (Style() & LBS_NOTIFY)
            NotifyCommand(LBN_SELCHANGE);
        return true;
    }

    UINT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        QListWidget* l = List();
        if (!l)
            return false;
        int n = l->count();
        // Not an index for every message: LB_GETSELITEMS passes a capacity here, and LB_SETSEL the
        // new state.
        auto index = static_cast<int>(wParam);
        switch (message) {
        case LB_ADDSTRING: result = Insert(-1, reinterpret_cast<LPCWSTR>(lParam)); return true;
        // Clamped to 0..n first, so Insert does not reach its sorted branch: an explicit position
        // holds even with LBS_SORT, and -1 appends.
        case LB_INSERTSTRING: result = Insert(index < 0 ? n : std::min(index, n), reinterpret_cast<LPCWSTR>(lParam)); return true;
        case LB_DELETESTRING: {
            if (index < 0 || index >= n) {
                result = LB_ERR;
                return true;
            }
            Quiet q(this);
            // takeItem passes ownership of the item to the caller, so it is deleted here. The
            // answer is the count left.
            delete l->takeItem(index);
            result = l->count();
            return true;
        }
        case LB_RESETCONTENT: {
            Quiet q(this);
            l->clear();
            return true;
        }
        case LB_GETCOUNT: result = n; return true;
        // With multiple selection this is the current row, selected or not. In single mode the
        // selection itself is asked, since a current row can exist while nothing is selected.
        case LB_GETCURSEL:
            if (Multiple())
                result = l->currentRow();
            else
                result = l->selectedItems().isEmpty() ? LB_ERR : l->row(l->selectedItems().front());
            return true;
        case LB_SETCURSEL:
            if (Multiple()) {
                result = LB_ERR;
                return true;
            }
            // An index of -1 clears the selection and still answers LB_ERR, so that answer alone
            // does not tell a caller that the clearing failed.
            SelectOnly(index);
            result = index >= 0 && index < n ? index : LB_ERR;
            return true;
        case LB_GETSEL:
            result = index < 0 || index >= n ? LB_ERR : (l->item(index)->isSelected() ? 1 : 0);
            return true;
        case LB_SETSEL: {
            if (!Multiple()) {
                result = LB_ERR;
                return true;
            }
            Quiet q(this);
            // The row comes in lParam; -1 stands for all rows.
            int which = static_cast<int>(lParam);
            if (which == -1) {
                for (int i = 0; i < n; ++i)
                    l->item(i)->setSelected(wParam != 0);
            } else if (which >= 0 && which < n) {
                l->item(which)->setSelected(wParam != 0);
            } else {
                result = LB_ERR;
                return true;
            }
            result = 0;
            return true;
        }
        case LB_GETSELCOUNT:
            result = Multiple() ? static_cast<LRESULT>(l->selectedItems().size()) : LB_ERR;
            return true;
        case LB_GETSELITEMS: {
            if (!Multiple() || !lParam) {
                result = LB_ERR;
                return true;
            }
            // Filling stops at the caller's capacity, in ascending row order. With rows 1, 3 and 4
            // selected and room for 2, it writes 1 and 3 and answers 2.
            auto* out = reinterpret_cast<int*>(lParam);
            int k = 0;
            for (int i = 0; i < n && k < index; ++i)
                if (l->item(i)->isSelected())
                    out[k++] = i;
            result = k;
            return true;
        }
        // No capacity is passed, so the buffer must hold LB_GETTEXTLEN + 1 characters. Both
        // messages measure the FromQt result, which keeps their lengths in step.
        case LB_GETTEXT: {
            if (index < 0 || index >= n || !lParam) {
                result = LB_ERR;
                return true;
            }
            std::wstring t = FromQt(l->item(index)->text());
            auto* out = reinterpret_cast<wchar_t*>(lParam);
            std::copy(t.begin(), t.end(), out);
            out[t.size()] = 0;
            result = static_cast<LRESULT>(t.size());
            return true;
        }
        case LB_GETTEXTLEN:
            result = index < 0 || index >= n ? LB_ERR : static_cast<LRESULT>(FromQt(l->item(index)->text()).size());
            return true;
        case LB_GETITEMDATA:
            result = index < 0 || index >= n ? LB_ERR : static_cast<LRESULT>(l->item(index)->data(kItemDataRole).toULongLong());
            return true;
        case LB_SETITEMDATA:
            if (index < 0 || index >= n) {
                result = LB_ERR;
                return true;
            }
            l->item(index)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
            result = 0;
            return true;
        case LB_FINDSTRING: result = Find(index, reinterpret_cast<LPCWSTR>(lParam), false); return true;
        case LB_FINDSTRINGEXACT: result = Find(index, reinterpret_cast<LPCWSTR>(lParam), true); return true;
        case LB_SELECTSTRING: {
            int found = Find(index, reinterpret_cast<LPCWSTR>(lParam), false);
            if (found >= 0 && !Multiple())
                SelectOnly(found);
            result = found;
            return true;
        }
        case LB_GETTOPINDEX: {
            QListWidgetItem* top = l->itemAt(0, 0);
            result = top ? l->row(top) : 0;
            return true;
        }
        case LB_SETTOPINDEX:
            if (index < 0 || index >= n) {
                result = LB_ERR;
                return true;
            }
            l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
            result = 0;
            return true;
        // The height of row 0 stands for all rows; an empty list answers the font's height
        // instead.
        case LB_GETITEMHEIGHT:
            result = n > 0 ? l->visualItemRect(l->item(0)).height() : l->fontMetrics().height();
            return true;
        case LB_GETITEMRECT: {
            if (index < 0 || index >= n || !lParam) {
                result = LB_ERR;
                return true;
            }
            // QRect::right() and bottom() name the last pixel inside, while RECT's edges lie one
            // past it: left 0 and width 100 give right() 99, stored as 100.
            QRect r = l->visualItemRect(l->item(index));
            *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            result = 0;
            return true;
        }
        case WM_KEYDOWN: return Key(wParam);
        case WM_SETFOCUS:
            if (Style() & LBS_NOTIFY)
                NotifyCommand(LBN_SETFOCUS);
            return true;
        case WM_KILLFOCUS:
            if (Style() & LBS_NOTIFY)
                NotifyCommand(LBN_KILLFOCUS);
            return true;
        default: return false;
        }
    }

    // Program changes to the selection send no notification.
    struct Quiet {
        explicit Quiet(CListBoxImpl* self) : m_self(self), m_was(self->m_quiet) { self->m_quiet = true; }
        // Puts back the earlier value, not false, so nested scopes stay quiet until the outermost
        // one ends.
        ~Quiet() { m_self->m_quiet = m_was; }
        CListBoxImpl* m_self;
        bool m_was;
    };
    bool m_quiet = false;
};

CListBoxImpl* ListOf(HWND hwnd)
{
    return dynamic_cast<CListBoxImpl*>(ZorvControlOf(hwnd));
}

CZorvControlImpl* MakeList(HWND hwnd)
{
    return new CListBoxImpl(hwnd);
}

LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ZorvControlProc(hwnd, message, wParam, lParam, MakeList);
}

// Reads the bytes as UTF-8; null gives an empty text.
std::wstring WideOfAnsi(const char* text)
{
    return unicode::Utf8ToWide(text ? text : "");
}

} // namespace

// Runs again on every CListBox::Create, so it has to bear being repeated.
void ZorvRegisterListBoxClass()
{
    ZorvRegisterControlClass(WC_LISTBOXW, ListProc);
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterListBoxClass();
    return CWnd::Create(WC_LISTBOXW, L"", style, rect, parent, id);
}

int CListBox::AddString(const char* text)
{
    // A named local, so that the pointer sent with the message stays valid until the call returns.
    std::wstring w = WideOfAnsi(text);
    return AddString(w.c_str());
}

int CListBox::InsertString(int index, const char* text)
{
    std::wstring w = WideOfAnsi(text);
    return InsertString(index, w.c_str());
}

// Asks for the length first, then fetches the text into a buffer with one extra place for the
// terminator, which resize drops again. A bad index makes the length LB_ERR, which is negative,
// and empties `text`.
void CListBox::GetText(int index, CStringW& text) const
{
    int n = GetTextLen(index);
    if (n < 0) {
        text.Empty();
        return;
    }
    std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
    GetText(index, buffer.data());
    buffer.resize(static_cast<std::size_t>(n));
    text = buffer.c_str();
}

void CListBox::GetText(int index, CStringA& text) const
{
    CStringW w;
    GetText(index, w);
    text = CStringA(unicode::WideToUtf8(w.GetString()).c_str());
}

int CListBox::FindStringExact(int startAfter, const char* text) const
{
    std::wstring w = WideOfAnsi(text);
    return FindStringExact(startAfter, w.c_str());
}
