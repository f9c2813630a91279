#pragma once
// Document templates: which document, frame and view classes go together for one kind of file,
// with the resource id of their menu, accelerators and document string
// ("window title\ndoc name\nfile new name\nfilter name\nfilter ext\nfile type id\nfile type name").
// CMultiDocTemplate opens each document in a frame of its own (MDI).
#include "mfc/cmdtarget.h"
#include "mfc/cstring.h"
#include "mfcui/zorvresources.h"
#include "win/winuser.h"

#include <string>
#include <vector>

struct CRuntimeClass;
class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    CDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    ~CDocTemplate() override;

    // Loads the document string, menu and accelerators of the resource id.
    virtual void LoadTemplate();
    BOOL GetDocString(CStringA& text, DocStringIndex index) const;
    // The file dialog's pattern of a filter extension text: ".ifc" gives "*.ifc", and several
    // extensions separated by ";" (".ifc;.xml") give "*.ifc;*.xml".
    static std::string FilterPattern(const std::string& extensions);
    // The first extension of such a text, without its dot ("ifc").
    static std::string FirstExtension(const std::string& extensions);
    UINT GetResourceId() const { return m_nIDResource; }
    HMENU GetSharedMenu() const { return m_hMenuShared; }
    const std::vector<ACCEL>& GetAccelerators() const { return m_accelerators; }

    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
    // Opens the file (null: a new empty document) in a new frame; nullptr on failure.
    virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* doc);

    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);
    const std::vector<CDocument*>& Documents() const { return m_docs; }
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);

protected:
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    std::string m_strDocStrings;
    HMENU m_hMenuShared = nullptr;
    std::vector<ACCEL> m_accelerators;
    std::vector<CDocument*> m_docs;
    UINT m_nUntitledCount = 0;
};

class CMultiDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
};
