#pragma once
// CDocument: the data of one open file, shown by one or more views. Its path and title are
// UTF-8. Opening reads the file through a CArchive given to Serialize; saving writes through one.
// A document made by its template deletes itself when its last view goes (auto-delete).
#include "mfc/carchive.h"
#include "mfc/cmdtarget.h"
#include "mfc/cstring.h"
#include "mfcui/cruntimeclass.h"

#include <vector>

class CDocTemplate;
class CView;
class CFrameWnd;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    const CStringA& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* title);
    const CStringA& GetPathName() const { return m_strPathName; }
    // Sets the path, the title (the file name) and, with `addToMRU`, the recent-file list.
    virtual void SetPathName(const char* path, BOOL addToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // Views
    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& pos) const;
    const std::vector<CView*>& Views() const { return m_views; }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // The framework's steps
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* path);
    virtual BOOL OnSaveDocument(const char* path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);
    // Asks whether a modified document is saved first; FALSE: the user cancelled.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Saves under `path`, or asks for a name (Save As) when it is null or the document has none.
    virtual BOOL DoSave(const char* path, BOOL replace = TRUE);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    BOOL m_bAutoDelete = TRUE;

protected:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    CStringA m_strTitle;
    CStringA m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    BOOL m_bModified = FALSE;
    bool m_bClosing = false;

    friend class CDocTemplate;
    DECLARE_MESSAGE_MAP()
};
