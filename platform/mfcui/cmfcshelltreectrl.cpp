/*
 * Fills a tree with folders one level at a time. The root is inserted once, by Create, the first
 * message or SelectPath, and Fill reads a folder's children when it is expanded or a path leads
 * through it. Two maps keyed by item handle hold each folder's full path and whether it was read;
 * they must be cleared together with the items, as Refresh does.
 */
#include "mfcui/cmfcshelltreectrl.h"

#include <QDir>
#include <QFileInfo>

#include "mfcui/zorvcommoncontrols.h"

namespace {

// Gives paths one spelling: "/usr\lib/../bin/" becomes "/usr/bin". Empty input stays empty, since
// making it absolute would yield the current directory.
std::string Normalise(QString path)
{
    path.replace('\\', '/');
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString();
}

} // namespace

BOOL CMFCShellTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ZorvRegisterCommonControls();
    if (!CTreeCtrl::Create(style, rect, parent, id))
        return FALSE;
    EnsureRoot();
    return TRUE;
}

LRESULT CMFCShellTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dialog's tree attached to this object fills itself at its first message.
    if (!m_rooted && message != WM_DESTROY && message != WM_NCDESTROY)
        EnsureRoot();
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

void CMFCShellTreeCtrl::EnsureRoot()
{
    if (m_rooted)
        return;
    // Set before the insertion, so a message that reaches WindowProc meanwhile does not add a
    // second root.
    m_rooted = true;
    AddFolder(TVI_ROOT, "/", "/");
}

HTREEITEM CMFCShellTreeCtrl::AddFolder(HTREEITEM parent, const std::string& name, const std::string& path)
{
    // The last argument gives every new folder an expand button before anyone knows whether it has
    // children; Fill takes it away if there are none.
    HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_CHILDREN, name.c_str(), 0, 0, 0, 0, 0, parent, TVI_LAST, 1);
    if (item) {
        m_paths[item] = path;
        m_filled[item] = false;
    }
    return item;
}

void CMFCShellTreeCtrl::Fill(HTREEITEM item)
{
    auto filled = m_filled.find(item);
    auto path = m_paths.find(item);
    // A folder is read once. Later expansions keep the items already there, until Refresh.
    if (filled == m_filled.end() || filled->second || path == m_paths.end())
        return;
    filled->second = true;
    const QDir dir(QString::fromStdString(path->second));
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : folders)
        AddFolder(item, f.fileName().toStdString(), Normalise(f.absoluteFilePath()));
    if (folders.isEmpty())
        SetHasChildren(item, FALSE);
}

BOOL CMFCShellTreeCtrl::OnItemExpanding(HTREEITEM item, BOOL expand)
{
    if (expand)
        Fill(item);
    return FALSE;
}

BOOL CMFCShellTreeCtrl::SelectPath(LPCSTR path, BOOL)
{
    const std::string target = Normalise(QString::fromUtf8(path ? path : ""));
    if (target.empty() || !QFileInfo(QString::fromStdString(target)).isDir())
        return FALSE;
    EnsureRoot();
    HTREEITEM at = GetRootItem();
    // The root item stands for "/", so only the names below it are walked: "/usr/lib" gives "usr",
    // then "lib". Each level is filled before its children are searched.
    const QStringList parts = QString::fromStdString(target).split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        Fill(at);
        HTREEITEM found = nullptr;
        for (HTREEITEM c = GetChildItem(at); c && !found; c = GetNextSiblingItem(c))
            if (QString::fromUtf8(GetItemText(c).GetString()) == part)
                found = c;
        if (!found) {
            // A hidden folder is not listed, but a path through it is still shown.
            auto parentPath = m_paths[at];
            const std::string childPath = Normalise(QString::fromStdString(parentPath) + "/" + part);
            found = AddFolder(at, part.toStdString(), childPath);
        }
        if (!found)
            return FALSE;
        at = found;
    }
    // Opens the ancestors from the nearest one up to the root, skipping those already open.
    for (HTREEITEM p = GetParentItem(at); p; p = GetParentItem(p))
        if (!GetItemState(p, TVIS_EXPANDED))
            Expand(p, TVE_EXPAND);
    SelectItem(at);
    EnsureVisible(at);
    // The selection is read back, so TRUE means the folder really became the selected item.
    return GetSelectedItem() == at;
}

BOOL CMFCShellTreeCtrl::SelectPath(LPCWSTR path, BOOL refresh)
{
    return SelectPath(QString::fromWCharArray(path ? path : L"").toUtf8().constData(), refresh);
}

BOOL CMFCShellTreeCtrl::GetItemPath(CStringA& path, HTREEITEM item) const
{
    if (!item)
        item = GetSelectedItem();
    auto it = m_paths.find(item);
    // Entries in m_paths outlast items deleted singly, so the handle is also checked against the
    // tree.
    if (!item || it == m_paths.end() || !IsItem(item))
        return FALSE;
    path = it->second.c_str();
    return TRUE;
}

BOOL CMFCShellTreeCtrl::GetItemPath(CStringW& path, HTREEITEM item) const
{
    CStringA utf8;
    if (!GetItemPath(utf8, item))
        return FALSE;
    path = utf8;
    return TRUE;
}

void CMFCShellTreeCtrl::Refresh()
{
    DeleteAllItems();
    m_paths.clear();
    m_filled.clear();
    // Lowered only after the old items are gone; a message during the deletion would otherwise
    // insert a root in the middle of it.
    m_rooted = false;
    EnsureRoot();
}
