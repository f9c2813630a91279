/*
 * Runs the tree and list of the template manager and keeps one result, the foundation flag.
 * OnInitDialog scans the template folder once and builds the tree, with AddParts reading each
 * template list for its children. From then on the tree selection drives the list: each change
 * goes through OnTemplateSelChanged, which has PartFolderOf turn the item's text into a folder and
 * lists the part files found there. Buttons and double clicks end in the same two methods,
 * OnApplyPart and OnDeletePart, which change only the tree and the flag. The template folder is
 * read at initialisation, so it has to be set before the dialog opens.
 */
#include "app/panes/dlgtemplatemgr.h"

#include "app/panes/panedialogs.h"
#include "app/res/resource.h"
#include "mfc/cfilefind.h"
#include "mfcui/ddx.h"
#include "mfcwnd/wndmsgmap.h"
#include "msxml/xmldomnode.h"
#include "msxml/xmldomnodelist.h"
#include "parametric/xmlbase.h"
#include "shell/messagebox.h"
#include "shell/modulefolder.h"
#include "shell/xmlnodeaccess.h"
#include "win/pathutil.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// `path` lies inside `folder` (both made absolute, links followed as far as they exist).
bool Inside(const fs::path& folder, const fs::path& path)
{
    // The comparison goes component by component, not by text prefix: with base "/a/Template", the
    // target "/a/Template2/x" fails at "Template2", although the strings begin alike.
    // weakly_canonical resolves links in the part of a path that exists, so a link leading out is
    // compared by its destination. If either path cannot be resolved, the answer is false.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (b->empty()) continue; // a trailing separator
        if (t == target.end() || *b != *t) return false;
    }
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgTemplateMgr, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TEMPLATE_TREE, &CDlgTemplateMgr::OnTreeSelChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_TEMPLATE_TREE, &CDlgTemplateMgr::OnTreeDblClk)
    ON_NOTIFY(NM_DBLCLK, IDC_PART_LIST, &CDlgTemplateMgr::OnListDblClk)
    ON_BN_CLICKED(IDC_APPLY_PART, &CDlgTemplateMgr::OnApplyPartButton)
    ON_BN_CLICKED(IDC_DELETE_PART, &CDlgTemplateMgr::OnDeletePartButton)
END_MESSAGE_MAP()

CDlgTemplateMgr::CDlgTemplateMgr(CWnd* parent) : CDialog(IDD_TEMPLATE_MANAGER, parent)
{
    EnsurePaneDialogs();
    // The executable's folder up to its last separator, whatever the executable is called.
    m_strTemplateFolder = pathutil::Join(GetModuleFolder(), "Template").c_str();
}

void CDlgTemplateMgr::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TEMPLATE_TREE, m_wndTree);
    DDX_Control(dx, IDC_PART_LIST, m_wndList);
}

BOOL CDlgTemplateMgr::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_wndTree and m_wndList to their controls;
    // neither can be filled before it.
    CDialog::OnInitDialog();
    CFileFind finder;
    const std::string pattern = pathutil::Join(m_strTemplateFolder.Str(), "*.xml");
    // FindNextFile returns FALSE on the last match but still makes it the current file, so the
    // body handles the file first and the loop tests `more` afterwards.
    for (BOOL more = finder.FindFile(pattern.c_str()); more;) {
        more = finder.FindNextFile();
        if (finder.IsDirectory()) continue;
        const CStringA name = finder.GetFileName();
        // The search is case-sensitive: "TEMPLATE_A.xml" is taken, "Template_A.xml" is passed
        // over. The tree shows "TEMPLATE_A", while AddParts gets the full name because it has to
        // open the file.
        if (name.Find("TEMPLATE") < 0) continue;
        const int dot = name.ReverseFind('.');
        const HTREEITEM item = m_wndTree.InsertItem((dot >= 0 ? name.Left(dot) : name).GetString(), TVI_ROOT, TVI_LAST);
        AddParts(item, name);
    }
    return TRUE;
}

BOOL CDlgTemplateMgr::PreTranslateMessage(MSG* msg)
{
    // Returning TRUE marks the key as handled, so the dialog's own key handling never turns it
    // into OK or Cancel.
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgTemplateMgr::AddParts(HTREEITEM item, const CStringA& fileName)
{
    XMLBase xml;
    const CStringA path = pathutil::Join(m_strTemplateFolder.Str(), fileName.Str()).c_str();
    // A list that does not load keeps its tree item, just without children.
    if (!xml.Load(path, "Zed-Ev_PARAMETRICS")) return;
    const IXMLDOMNodeListPtr parts = xml.GetRoot()->selectNodes("PART");
    for (long i = 0; i < XmlNodeAccess::Length(parts); ++i) {
        CStringA name = XmlNodeAccess::AttributeText(parts->item(i), 0);
        // The extension is cut before the comparison, so "boaji2.ifc" and "BOAJI2" are both left
        // out. The cut name is also what OnTemplateSelChanged later uses as the folder name.
        const int dot = name.ReverseFind('.');
        if (dot >= 0) name = name.Left(dot);
        if (name.CompareNoCase("BOAJI2") == 0) continue;
        m_wndTree.InsertItem(name.GetString(), item, TVI_LAST);
    }
}

// Writes `folder` only on success and `error` only on failure. The entry comes from file content,
// so its form is checked first and the resolved location afterwards.
bool CDlgTemplateMgr::PartFolderOf(const std::string& templateFolder, const std::string& entry, std::string& folder,
                                   std::string& error)
{
    const std::string relative = pathutil::ToSlashes(entry);
    const fs::path entryPath(relative);
    bool dots = false;
    for (const fs::path& part : entryPath)
        if (part == "..") dots = true;
    const fs::path parts = fs::path(templateFolder) / "Template_Part";
    // Joining with an absolute path discards the left side: on a POSIX system, parts / "/tmp" is
    // just "/tmp". That is why the entry itself is tested as well as the result. Any ".." is
    // refused, even in "A/../B", which would stay inside.
    const fs::path candidate = parts / entryPath;
    if (relative.empty() || entryPath.is_absolute() || entryPath.has_root_name() || dots ||
        !Inside(templateFolder, candidate)) {
        error = "The part folder of \"" + entry + "\" lies outside the template folder; its part files are not listed.";
        return false;
    }
    folder = candidate.string();
    return true;
}

void CDlgTemplateMgr::OnTemplateSelChanged()
{
    const HTREEITEM item = m_wndTree.GetSelectedItem();
    const CStringA text = item ? m_wndTree.GetItemText(item) : CStringA();
    // Emptied before the checks, so a missing selection or a refused entry leaves no files of the
    // previous entry on show. Each tree item's text is tried as a folder name, template lists and
    // applied part files included; where no such folder exists the list stays empty.
    m_wndList.DeleteAllItems();
    if (!item) return;

    std::string folder;
    std::string error;
    if (!PartFolderOf(m_strTemplateFolder.Str(), text.Str(), folder, error)) {
        ShowMessageBox(error, "Template Manager", MB_OK | MB_ICONWARNING);
        return;
    }
    CFileFind finder;
    const std::string pattern = pathutil::Join(folder, "*.ifc");
    for (BOOL more = finder.FindFile(pattern.c_str()); more;) {
        more = finder.FindNextFile();
        if (finder.IsDirectory()) continue;
        // Each one found goes on top: the list shows them in the reverse of the search order.
        m_wndList.InsertItem(0, CStringA(finder.GetFileName()).GetString());
    }
}

void CDlgTemplateMgr::OnApplyPart()
{
    // Only the first selected row is applied.
    POSITION pos = m_wndList.GetFirstSelectedItemPosition();
    if (!pos) return;
    const int index = m_wndList.GetNextSelectedItem(pos);
    if (index < 0) return;
    const CStringA text = m_wndList.GetItemText(index, 0);
    HTREEITEM parent = m_wndTree.GetSelectedItem();
    // The text keeps its ".ifc" ending, by which OnDeletePart later recognises an applied part.
    // Without a tree selection the part goes to the top level.
    m_wndTree.InsertItem(text.GetString(), parent ? parent : TVI_ROOT, TVI_LAST);
    if (parent) m_wndTree.Expand(parent, TVE_EXPAND);
    // Set anew at each apply: "CHOSEOK0.ifc" followed by another part ends as false, and
    // GetTemplateToLoad then gives "02.xml".
    m_bFoundation = text == "CHOSEOK0.ifc";
}

void CDlgTemplateMgr::OnDeletePart()
{
    const HTREEITEM item = m_wndTree.GetSelectedItem();
    const CStringA text = item ? m_wndTree.GetItemText(item) : CStringA();
    // The ending tells applied parts from the other items, whose extensions were cut when the tree
    // was filled. It is compared without regard to case.
    if (item && text.GetLength() >= 3 && text.Right(3).CompareNoCase("ifc") == 0) {
        m_wndTree.DeleteItem(item);
        return;
    }
    ShowMessageBox("This is not part", std::string(), MB_OK);
}

void CDlgTemplateMgr::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    OnTemplateSelChanged();
    if (result) *result = 0;
}

void CDlgTemplateMgr::OnTreeDblClk(NMHDR*, LRESULT* result)
{
    OnDeletePart();
    // Zero lets the tree go on with its default double-click handling.
    if (result) *result = 0;
}

void CDlgTemplateMgr::OnListDblClk(NMHDR*, LRESULT* result)
{
    OnApplyPart();
    if (result) *result = 0;
}

void CDlgTemplateMgr::OnApplyPartButton() { OnApplyPart(); }
void CDlgTemplateMgr::OnDeletePartButton() { OnDeletePart(); }
