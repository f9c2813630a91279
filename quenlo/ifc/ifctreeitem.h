#pragma once
// InsertCheckedTreeItem: how the IFC model puts its items into the tree control.
#include "mfc/ctreectrl.h"
#include "mfc/cstring.h"

// Inserts an item under `parent` as its last child with the text, the item data and the
// children flag (1 when `children` is not 0), checks it, and returns it.
HTREEITEM InsertCheckedTreeItem(CTreeCtrl* tree, HTREEITEM parent, DWORD_PTR data, CStringA text, int children);
// The same without checking the item.
HTREEITEM InsertTreeItem(CTreeCtrl* tree, HTREEITEM parent, DWORD_PTR data, CStringA text, int children);
