/*
 * Sets up a parent window with one tree-list control in it and records what the control tells its
 * parent. The constructor prepares the application and both windows with a fixed font and row
 * height, so tests can reckon in pixels. Messages sent to the control come back as WM_NOTIFY to
 * ParentProc, which turns each into a plain note, appends it to notes and returns what the test's
 * answer function decides. ParentProc reaches the current object through a global pointer, so only
 * one environment can be in use at a time.
 */
#include "treelisttestenv.h"

#include "app/panes/treelist/treelistwnd.h"

#include <QApplication>

#include <cstdlib>

#include "gdi/wingdi.h"
#include "win/zorvinput.h"

namespace {
// Set by the constructor and cleared by the destructor. ParentProc is called by the window system
// without an object, so it checks this for null before use.
TreeListTestEnv* g_env = nullptr;
}

void EnsureTreeListApp()
{
    if (!QCoreApplication::instance()) {
        // The last argument 0 keeps a platform already chosen in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QApplication refers to argc and argv for as long as it lives, so they are static like
        // the application itself.
        static int argc = 1;
        static char name[] = "test_app_treelist";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
}

TreeListTestEnv::TreeListTestEnv(DWORD style, int width, int height)
{
    EnsureTreeListApp();
    ZorvResetWindowState();
    // Set before the windows are created, because creating them already calls ParentProc.
    g_env = this;
    WNDCLASSW wc{};
    // Registered only if the class is not known yet, as each test builds a new environment in the
    // same process.
    if (!GetClassInfoW(nullptr, L"TreeListTestParent", &wc)) {
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = L"TreeListTestParent";
        RegisterClassW(&wc);
    }
    m_parent = CreateWindowExW(0, L"TreeListTestParent", L"", WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    CTreeListCtrl::RegisterClass();
    m_tree = CreateWindowExW(0, TREELIST_CLASSW, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, m_parent,
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(10)), nullptr, nullptr);
    m_ctrl.Attach(m_tree);
    m_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"DejaVu Sans Mono");
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
    // Set after the font, so that rows are 16 pixels high whatever the font would call for.
    Send(TVM_SETITEMHEIGHT, 16, 0);
}

TreeListTestEnv::~TreeListTestEnv()
{
    // The wrapper lets go of the window before the reset. The font is deleted only after that,
    // when the control no longer needs it, and g_env goes last so that a notification during the
    // reset still finds this object.
    m_ctrl.Detach();
    ZorvResetWindowState();
    if (m_font)
        DeleteObject(m_font);
    g_env = nullptr;
}

HTREEITEM TreeListTestEnv::Insert(const char* text, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT;
    // The structure wants a writable pointer because it also serves for reading texts.
    ins.item.pszText = const_cast<char*>(text);
    return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

std::string TreeListTestEnv::Text(HTREEITEM item, int column)
{
    char buffer[300] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_SUBITEM;
    tv.hItem = item;
    tv.cChildren = column;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    // A refused read gives "<bad>", which a test can tell from an empty cell.
    if (!Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)))
        return "<bad>";
    return buffer;
}

std::vector<UINT> TreeListTestEnv::Codes() const
{
    std::vector<UINT> codes;
    for (const auto& n : notes)
        codes.push_back(n.code);
    return codes;
}

LRESULT TreeListTestEnv::ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && g_env && lParam) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Notifications from other windows are answered with 0 and not recorded.
        if (hdr->hwndFrom != g_env->m_tree)
            return 0;
        TreeListNote note;
        note.code = hdr->code;
        const UINT code = hdr->code;
        // These codes come with an NMTREEVIEWA. The structure behind lParam depends on the code,
        // so it is cast only for codes listed here or below; others, such as TVN_KEYDOWN, leave
        // just their code in the note.
        const bool treeView = code == TVN_SELCHANGING || code == TVN_SELCHANGED || code == TVN_ITEMEXPANDING ||
            code == TVN_ITEMEXPANDED || code == TVN_DELETEITEM || code == TVN_BEGINDRAG || code == TVN_BEGINRDRAG ||
            code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK || code == NM_RDBLCLK || code == TVN_SINGLEEXPAND;
        if (treeView) {
            auto* nm = reinterpret_cast<NMTREEVIEWA*>(lParam);
            note.item = CTreeListWnd::H(nm->itemNew.hItem);
            note.oldItem = CTreeListWnd::H(nm->itemOld.hItem);
            note.column = nm->itemNew.cChildren;
            note.action = nm->action;
            // A deletion names its item in itemOld; it is copied so that tests find it in item as
            // usual.
            if (code == TVN_DELETEITEM)
                note.item = note.oldItem;
        } else if (code == TVN_BEGINLABELEDIT || code == TVN_ENDLABELEDIT || code == TVN_GETDISPINFO ||
                   code == TVN_SETDISPINFO) {
            auto* nm = reinterpret_cast<NMTVDISPINFOA*>(lParam);
            note.item = CTreeListWnd::H(nm->item.hItem);
            note.column = nm->item.cChildren;
            // Kept apart from the text, since a null pointer (a cancelled edit) and an empty
            // string both leave text empty.
            note.hasText = nm->item.pszText != nullptr;
            if (nm->item.pszText)
                note.text = nm->item.pszText;
        }
        // Recorded before the answer runs, so that notes caused by a message sent from inside it
        // come later. The answer gets the local note, as such nested notes may move the vector's
        // elements.
        g_env->notes.push_back(note);
        return g_env->answer ? g_env->answer(note, hdr) : 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
