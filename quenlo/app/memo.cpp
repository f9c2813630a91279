/*
 * Turns memo XML into CMemo objects and keeps them in a map that owns them through untyped
 * pointers. LoadMemoFile passes each memo element to ReadMemo, which fills a new memo, with
 * ReadViewPort for the camera, and gives it to StoreMemo. AddMemo ends in StoreMemo too, so
 * replacing a title is handled in one place. FillMemoTree puts the same pointers into tree rows
 * without owning them, so the tree has to be refilled or emptied after a memo is replaced or the
 * store is freed.
 */
#include "app/memo.h"

#include "mfc/ctreectrl.h"
#include "msxml/xmldomnode.h"
#include "msxml/xmldomnodelist.h"
#include "parametric/xmlbase.h"
#include "shell/xmlnodeaccess.h"

namespace {

// The child node at `index` of `list`, or null.
IXMLDOMNodePtr ChildAt(const IXMLDOMNodeListPtr& list, long index)
{
    // The length is tested first, so an index past the end gives null without asking the list for
    // it.
    return index < XmlNodeAccess::Length(list) ? list->item(index) : IXMLDOMNodePtr();
}

// Reads the first `count` child nodes of `node` as numbers into `values` (missing ones: 0).
void ReadValues(const IXMLDOMNodePtr& node, double* const* values, long count)
{
    // Values are matched by position, not by name. An "At" element with just the two children 4
    // and 5 sets atX to 4, atY to 5 and atZ to 0, overwriting what atZ held.
    const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(node);
    for (long i = 0; i < count; ++i) {
        const IXMLDOMNodePtr child = ChildAt(children, i);
        *values[i] = child ? XmlNodeAccess::Number(child) : 0.0;
    }
}

CStringA TextAt(const IXMLDOMNodeListPtr& list, long index)
{
    const IXMLDOMNodePtr node = ChildAt(list, index);
    return node ? XmlNodeAccess::Text(node) : CStringA();
}

} // namespace

// Memos are added to what the store already holds. When two in the file share a title, the later
// one stays.
bool LoadMemoFile(CMapStringToPtr& store, const CStringA& path)
{
    XMLBase xml;
    // This return comes before anything touches the store, which is why a failed load leaves it as
    // it was.
    if (!xml.Load(path, "Root")) return false;
    const IXMLDOMNodeListPtr children = xml.GetChildren();
    for (long i = 0; i < XmlNodeAccess::Length(children); ++i) {
        const IXMLDOMNodePtr node = children->item(i);
        if (XmlNodeAccess::IsElement(node) && XmlNodeAccess::NameIs(node, "Memo"))
            ReadMemo(store, XmlNodeAccess::Children(node));
    }
    return true;
}

void ReadMemo(CMapStringToPtr& store, const IXMLDOMNodeListPtr& children)
{
    // The memo belongs to this function until StoreMemo takes it over, so the way out for an
    // untitled memo must delete it.
    auto* memo = new CMemo();
    for (long i = 0; i < XmlNodeAccess::Length(children); ++i) {
        const IXMLDOMNodePtr node = children->item(i);
        if (!XmlNodeAccess::IsElement(node)) continue;
        if (XmlNodeAccess::NameIs(node, "Title")) {
            memo->title = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "User")) {
            memo->user = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "Messages")) {
            // Messages are appended, so a second "Messages" element adds to the first, whereas a
            // repeated "Title" or "User" replaces the earlier text.
            const IXMLDOMNodeListPtr messages = XmlNodeAccess::Children(node);
            for (long m = 0; m < XmlNodeAccess::Length(messages); ++m) {
                // Comments and stray text between the messages are no messages.
                if (!XmlNodeAccess::IsElement(messages->item(m))) continue;
                const IXMLDOMNodeListPtr parts = XmlNodeAccess::Children(messages->item(m));
                memo->messages.push_back(CMemoMessage{TextAt(parts, 0), TextAt(parts, 1), TextAt(parts, 2)});
            }
        } else if (XmlNodeAccess::NameIs(node, "ViewPort")) {
            ReadViewPort(memo->viewport, XmlNodeAccess::Children(node));
        }
    }
    // The title is the key in the store, and it can be judged only after all children are read,
    // since "Title" may come last.
    if (memo->title.IsEmpty()) {
        delete memo;
        return;
    }
    StoreMemo(store, memo);
}

void ReadViewPort(MemoViewPort& vp, const IXMLDOMNodeListPtr& children)
{
    for (long i = 0; i < XmlNodeAccess::Length(children); ++i) {
        const IXMLDOMNodePtr node = children->item(i);
        if (!XmlNodeAccess::IsElement(node)) continue;
        if (XmlNodeAccess::NameIs(node, "Proj")) {
            // The table holds the addresses of the fields to fill, in the order of the child
            // nodes. The count passed to ReadValues must not exceed the table's length.
            double* v[] = {&vp.projX, &vp.projY, &vp.projZ};
            ReadValues(node, v, 3);
        } else if (XmlNodeAccess::NameIs(node, "At")) {
            double* v[] = {&vp.atX, &vp.atY, &vp.atZ};
            ReadValues(node, v, 3);
        } else if (XmlNodeAccess::NameIs(node, "Up")) {
            double* v[] = {&vp.upX, &vp.upY, &vp.upZ};
            ReadValues(node, v, 3);
        } else if (XmlNodeAccess::NameIs(node, "Eye")) {
            double* v[] = {&vp.eyeX, &vp.eyeY, &vp.eyeZ};
            ReadValues(node, v, 3);
        } else if (XmlNodeAccess::NameIs(node, "Size")) {
            double* v[] = {&vp.sizeX, &vp.sizeY, &vp.sizeZ};
            ReadValues(node, v, 3);
        } else if (XmlNodeAccess::NameIs(node, "Center")) {
            // Only two values are read here; the viewport's field named unused is never set by
            // this function.
            double* v[] = {&vp.centerX, &vp.centerY};
            ReadValues(node, v, 2);
        } else if (XmlNodeAccess::NameIs(node, "Twist")) {
            double* v[] = {&vp.twist};
            ReadValues(node, v, 1);
        }
    }
}

void AddMemo(CMapStringToPtr& store, const CStringA& title, const CStringA& user, const CMemoMessage& message,
             const MemoViewPort& viewport)
{
    auto* memo = new CMemo();
    memo->title = title;
    memo->user = user;
    memo->viewport = viewport;
    memo->messages.push_back(message);
    StoreMemo(store, memo);
}

void StoreMemo(CMapStringToPtr& store, CMemo* memo)
{
    if (!memo) return;
    void* previous = nullptr;
    // The test against memo itself lets a memo be stored again under its title without being
    // freed. A different memo under that title is deleted before SetAt overwrites the last pointer
    // to it.
    if (store.Lookup(memo->title, previous) && previous != memo) delete static_cast<CMemo*>(previous);
    store.SetAt(memo->title, memo);
}

void FillMemoTree(CTreeCtrl* tree, const CMapStringToPtr& store)
{
    if (!tree) return;
    // The old rows go first, since their data may point to memos that have been freed.
    tree->DeleteAllItems();
    for (const auto& entry : store) {
        const auto* memo = static_cast<const CMemo*>(entry.value);
        if (!memo) continue;
        const HTREEITEM item = tree->InsertItem(memo->title.GetString(), TVI_ROOT, TVI_LAST);
        tree->SetItemData(item, reinterpret_cast<DWORD_PTR>(memo));
    }
}

void FreeMemoStore(CMapStringToPtr& store)
{
    // The map knows its values only as void pointers, so RemoveAll would leak the memos. The cast
    // gives delete the real type, and the entries are removed right after so that no dangling
    // pointer stays.
    for (const auto& entry : store) delete static_cast<CMemo*>(entry.value);
    store.RemoveAll();
}
