#pragma once
// Memos: titled notes about a model, each with its author, its messages and the camera from
// which the model was looked at. A document keeps its memos in a memo store, a map from title to
// an owned CMemo. Memos are read from the XML file beside a model and added while the program
// runs; nothing writes them back.
//
// Memo file: the document element "Root" (exact name) holds "Memo" elements; a memo holds
// "Title", "User", "Messages" (each child one message: its first three child nodes, whatever
// their names, are author, date and content) and "ViewPort" ("Proj", "At", "Up", "Eye", "Size":
// three child nodes each; "Center": two; "Twist": one). Every name but "Root" is compared
// without regard to case. A value element or message with fewer child nodes than it needs reads
// the missing values as 0 and the missing texts as empty.
#include "app/memoviewport.h"
#include "mfc/cmapstringtoptr.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

#include <vector>

class CTreeCtrl;

// One message of a memo.
struct CMemoMessage {
    CStringA author;
    CStringA date;
    CStringA content;
};

// One memo.
struct CMemo {
    CStringA title;
    CStringA user;
    MemoViewPort viewport;
    std::vector<CMemoMessage> messages;
};

// Reads every "Memo" of the file at `path` into `store`. False, with the XML loader's message,
// when the file cannot be read or is not a memo file (its document element is not "Root");
// the store is unchanged then.
bool LoadMemoFile(CMapStringToPtr& store, const CStringA& path);
// Reads one memo from the child nodes of a "Memo" element into `store` (a memo without a title
// is dropped; one whose title is stored already replaces it).
void ReadMemo(CMapStringToPtr& store, const IXMLDOMNodeListPtr& children);
// Sets the values that the child nodes of a "ViewPort" element name; the others stay.
void ReadViewPort(MemoViewPort& viewport, const IXMLDOMNodeListPtr& children);
// Stores a new memo with one message under `title` (replacing a memo of that title).
void AddMemo(CMapStringToPtr& store, const CStringA& title, const CStringA& user, const CMemoMessage& message,
             const MemoViewPort& viewport);
// Stores `memo` (owned by the store from now on) under its title, freeing one it replaces.
void StoreMemo(CMapStringToPtr& store, CMemo* memo);
// Empties `tree` and adds one top-level row per memo: its title, the memo as the row's data.
void FillMemoTree(CTreeCtrl* tree, const CMapStringToPtr& store);
// Frees the memos of `store` and empties it.
void FreeMemoStore(CMapStringToPtr& store);
