/*
 * Appends items to a tree control; the checked variant inserts through the plain one and then sets
 * the check.
 */
#include "ifc/ifctreeitem.h"

HTREEITEM InsertTreeItem(CTreeCtrl* tree, HTREEITEM parent, DWORD_PTR data, CStringA text, int children)
{
    if (tree == nullptr)
        return nullptr;
    return tree->InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN, text.GetString(), 0, 0, 0, 0,
                            static_cast<LPARAM>(data), parent, TVI_LAST, children != 0 ? 1 : 0);
}

HTREEITEM InsertCheckedTreeItem(CTreeCtrl* tree, HTREEITEM parent, DWORD_PTR data, CStringA text, int children)
{
    const HTREEITEM item = InsertTreeItem(tree, parent, data, text, children);
    // A null item also covers a null tree, so SetCheck is not reached without a control.
    if (item != nullptr)
        tree->SetCheck(item, TRUE);
    return item;
}
