#pragma once
// CQerdDocumentPanes: what the document and the 3D view ask of the program's docking panes (the
// IFC Tree pane with its property dialog, the XML Window pane, the Memo pane and the Parameter
// Relations figure). The main frame installs the object that reaches its panes; until then, and
// for every request a pane cannot serve yet, the defaults below do nothing.
#include "mfc/cmapstringtoptr.h"
#include "mfc/cstring.h"
#include "win/winuser.h"

class CTemplate;
class CTreeCtrl;

class CQerdDocumentPanes {
public:
    virtual ~CQerdDocumentPanes() = default;

    // The IFC Tree pane's property dialog shows the template's parameters (with the view's
    // expanded-attributes flag).
    virtual void FillTemplateProperties(CTemplate* tpl, CMapStringToPtr* tables, BOOL expanded)
    {
        (void)tpl, (void)tables, (void)expanded;
    }
    // The IFC Tree pane's model tree, given the lines-at-root style and emptied, ready to be
    // filled by the model of document `owner`; nullptr when there is no such pane. An element
    // of another document shown highlighted is unhighlighted first.
    virtual CTreeCtrl* PrepareIfcTree(const void* owner)
    {
        (void)owner;
        return nullptr;
    }
    // Whether the IFC Tree pane shows the model of document `owner` (PrepareIfcTree was last
    // asked for it); true when there is no such pane, so that nothing is filled for it.
    virtual bool ShowsModelOf(const void* owner)
    {
        (void)owner;
        return true;
    }
    // The IFC Tree pane's tree was filled: each item's check box tells whether its element is
    // shown (a document shown again may have erased some).
    virtual void IfcTreeFilled() {}
    // The IFC Tree pane's grid shows nothing (the active document has no template).
    virtual void ClearProperties() {}
    // Whether the Memo pane shows the memos of document `owner` (true when there is none).
    virtual bool ShowsMemosOf(const void* owner)
    {
        (void)owner;
        return true;
    }
    // What a document hands the panes is about to be freed: the rows showing `tables`, and the
    // tree items (with the rows of their elements and memos) that document `owner` filled. The
    // panes forget them so that nothing they show points into freed objects. Either may be null.
    virtual void ForgetDocument(const void* owner, CMapStringToPtr* tables) { (void)owner, (void)tables; }
    // The XML Window pane shows the file at `path`.
    virtual void LoadXml(const CString& path) { (void)path; }
    // The Memo pane's tree, given the lines-at-root style, ready to be filled with the memos of
    // document `owner` (ForgetDocument empties it again; the messages of another document's
    // memo go at once); nullptr when there is no such pane.
    virtual CTreeCtrl* PrepareMemoTree(const void* owner)
    {
        (void)owner;
        return nullptr;
    }
    // The IFC Tree pane labels its rows in `language` (1 Korean, 0 English).
    virtual void SetLanguage(int language) { (void)language; }
    // The Parameter Relations figure rebuilds itself from the tables in `language`.
    virtual void BuildFigure(CMapStringToPtr* tables, int language) { (void)tables, (void)language; }
    // The window of the Parameter Relations figure (wheel turns over it go to it); nullptr when none.
    virtual HWND GetFigureWindow() { return nullptr; }
};

// The installed panes (never null: a do-nothing object until the frame installs its own).
CQerdDocumentPanes& QerdDocumentPanes();
// Installs `panes` (not owned; nullptr puts the do-nothing object back).
void QerdSetDocumentPanes(CQerdDocumentPanes* panes);
