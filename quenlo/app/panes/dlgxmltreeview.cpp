/*
 * Shows XML documents as rows of a three-column tree-list. OnInitDialog creates the control by
 * hand instead of taking it from the dialog template, and OnSize keeps it fitted to the pane.
 * LoadXml parses a file into m_xml, then FillNode walks the nodes recursively and appends rows at
 * the top level. Rows from earlier files stay, so loading the same file twice shows it twice.
 */
#include "app/panes/dlgxmltreeview.h"

#include "app/panes/panedialogs.h"
#include "app/res/resource.h"
#include "msxml/xmldomnamednodemap.h"
#include "msxml/xmldomnode.h"
#include "msxml/xmldomnodelist.h"
#include "mfcwnd/wndmsgmap.h"

namespace {

// Column indexes, used both to insert the columns and to address cells; they must stay 0, 1, 2 in
// the order LoadXml inserts them.
constexpr int kContents = 0;
constexpr int kValue = 1;
constexpr int kAttribute = 2;

} // namespace

BEGIN_MESSAGE_MAP(CDlgXMLTreeview, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgXMLTreeview::CDlgXMLTreeview(CWnd* parent) : CDialog(IDD_XML_WINDOW, parent)
{
    EnsurePaneDialogs();
}

BOOL CDlgXMLTreeview::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT client{};
    GetClientRect(&client);
    // The window class has to be registered before Create can make a window of it.
    CTreeListCtrl::RegisterClass();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                        TVS_EDITLABELS | TVS_FULLROWSELECT;
    if (m_wndTree.Create(style, client, this, IDC_XML_VIEW))
        m_wndTree.SetExtendedStyle(0, TVS_EX_GRIDLINES | TVS_EX_ALTERNATEROWS | TVS_EX_CELLSELECT | TVS_EX_FULLROWSELECT);
    m_bInitialized = TRUE;
    return TRUE;
}

BOOL CDlgXMLTreeview::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgXMLTreeview::OnSize(UINT, int, int)
{
    Default();
    // Size messages also arrive while the dialog is being created, before the tree exists.
    if (!m_bInitialized || !m_wndTree.GetSafeHwnd()) return;
    RECT client{};
    GetClientRect(&client);
    // Leaves a margin of 3 pixels on each side: a client area 200 wide gives a tree 194 wide.
    m_wndTree.MoveWindow(client.left + 3, client.top + 3, client.right - client.left - 6,
                         client.bottom - client.top - 6, TRUE);
}

bool CDlgXMLTreeview::LoadXml(const CStringA& path)
{
    if (path.IsEmpty() || !m_wndTree.GetSafeHwnd()) return false;
    // Loading comes before any change to the control, so a failed file adds neither columns nor
    // rows.
    if (!m_xml.Load(path, "Zed-Ev_PARAMETRICS")) return false;
    // The three columns come with the first file; later files share them.
    if (m_wndTree.GetColumnCount() == 0) {
        m_wndTree.InsertColumn(kContents, "Contents", LVCFMT_LEFT);
        m_wndTree.InsertColumn(kValue, "Value", LVCFMT_LEFT);
        m_wndTree.InsertColumn(kAttribute, "Attribute", LVCFMT_LEFT);
    }
    FillNode(m_xml.GetChildren(), TVI_ROOT);
    return true;
}

void CDlgXMLTreeview::FillNode(const IXMLDOMNodeListPtr& nodes, HTREEITEM parent)
{
    if (!nodes) return;
    // `current` is the row that receives text and attribute cells. It starts as the parent's row:
    // for <A>5</A> the element makes row A, the recursion passes A as `parent`, and the text node
    // writes 5 into A's Value cell.
    HTREEITEM current = parent;
    for (long i = 0; i < nodes->length(); ++i) {
        const IXMLDOMNodePtr node = nodes->item(i);
        if (!node) continue;
        switch (node->nodeType()) {
        case NODE_ELEMENT: {
            current = m_wndTree.InsertItem(node->nodeName().c_str(), parent, TVI_LAST);
            // Attributes are not among an element's child nodes, so the recursion would not meet
            // them; the first one is read here.
            const IXMLDOMNamedNodeMapPtr attributes = node->attributes();
            if (current && attributes && attributes->length() > 0) {
                if (const IXMLDOMNodePtr first = attributes->item(0))
                    m_wndTree.SetItemText(current, kAttribute, first->text().c_str());
            }
            break;
        }
        case NODE_ATTRIBUTE:
            if (current != TVI_ROOT) m_wndTree.SetItemText(current, kAttribute, node->text().c_str());
            break;
        case NODE_TEXT:
            // Text at the top level has no row to belong to and is dropped.
            if (current != TVI_ROOT) m_wndTree.SetItemText(current, kValue, node->text().c_str());
            break;
        case NODE_COMMENT:
            current = m_wndTree.InsertItem(node->text().c_str(), parent, TVI_LAST);
            break;
        default:
            // CDATA sections, entity references, processing instructions and the rest show nothing.
            if (node->nodeType() > NODE_NOTATION) current = m_wndTree.InsertItem(node->nodeName().c_str(), parent, TVI_LAST);
            break;
        }
        // If a row could not be inserted, the node's children hang under the parent's row instead
        // of being lost.
        if (!current) current = parent;
        FillNode(node->childNodes(), current);
    }
}
