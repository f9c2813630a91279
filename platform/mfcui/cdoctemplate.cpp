/*
 * Ties one kind of file to its document, frame and view classes and opens documents of that kind.
 * Opening a file makes the document, then a frame whose views attach to it, then reads the data,
 * and gives the views their first update last. The list of open documents and each document's
 * pointer back to its template are set together when a document is added and cleared together when
 * it is removed. The strings, menu and accelerators are empty until LoadTemplate has run.
 */
#include "mfcui/cdoctemplate.h"

#include "mfcui/ccreatecontext.h"
#include "mfcui/cdocument.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cruntimeclass.h"
#include "mfcui/cwinapp.h"
#include "mfcui/winmenu.h"
#include "win/winuser.h"

#include <algorithm>

CDocTemplate::CDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
    : m_nIDResource(idResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // The documents are not deleted here. Clearing their pointer keeps a document that outlives
    // the template from calling RemoveDocument on it in its destructor.
    for (CDocument* d : std::vector<CDocument*>(m_docs))
        d->m_pDocTemplate = nullptr;
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
}

void CDocTemplate::LoadTemplate()
{
    m_strDocStrings = AfxLoadString(m_nIDResource);
    // A repeated load keeps the menu it already has, while the strings are read again.
    if (!m_hMenuShared)
        m_hMenuShared = ZorvLoadMenu(m_nIDResource);
    if (const auto* table = zorvres::FindAccelerators(m_nIDResource))
        m_accelerators = *table;
}

BOOL CDocTemplate::GetDocString(CStringA& text, DocStringIndex index) const
{
    // Walks to the field by skipping `index` line breaks: in "A\nB\nC", index 1 moves start to 2,
    // the next break is at 3, and the text is "B".
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = m_strDocStrings.find('\n', start);
        // Too few fields gives FALSE. A field that is there but empty gives TRUE with an empty
        // text, so callers that need a name test both.
        if (start == std::string::npos) {
            text.Empty();
            return FALSE;
        }
        ++start;
    }
    std::size_t end = m_strDocStrings.find('\n', start);
    text = m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str();
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* obj = m_pDocClass->CreateObject();
    // An object of another class is deleted and reported as a failure, the same as no object at
    // all.
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (!doc) {
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    if (!m_pFrameClass)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* obj = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (!frame) {
        delete obj;
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    CWnd* parent = app ? app->m_pMainWnd : nullptr;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, parent, &context)) {
        // A frame whose window never came up is still ours to delete.
        if (!frame->m_hWnd)
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* doc)
{
    // The name is the template's "file new" name, then its document name, then the general
    // untitled string. The count is added to it, so "Plan" gives "Plan1", then "Plan2"; closing a
    // document does not free its number.
    CStringA name;
    if (!GetDocString(name, fileNewName) || name.IsEmpty())
        GetDocString(name, docName);
    if (name.IsEmpty())
        name = AfxLoadString(0xE002 /* untitled */).c_str();
    ++m_nUntitledCount;
    std::string title = std::string(name.GetString()) + std::to_string(m_nUntitledCount);
    doc->SetTitle(title.c_str());
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    m_docs.push_back(doc);
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc), m_docs.end());
    if (doc->m_pDocTemplate == this)
        doc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::SaveAllModified()
{
    for (CDocument* d : std::vector<CDocument*>(m_docs))
        if (!d->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document can delete it, which takes it off m_docs. The loop therefore walks a copy
    // and skips a document that has left the list meanwhile.
    for (CDocument* d : std::vector<CDocument*>(m_docs))
        if (std::find(m_docs.begin(), m_docs.end(), d) != m_docs.end())
            d->OnCloseDocument();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE; // a failure below must not delete it behind our back
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (!path) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow(); // takes the document with its last view
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Set after the read succeeded, so a file that failed to open enters neither the title nor
        // the recent files.
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

std::string CDocTemplate::FilterPattern(const std::string& extensions)
{
    std::string pattern;
    std::size_t start = 0;
    // For ".ifc;.xml" the first pass adds "*.ifc" and moves start to 5; the second ends at 9, adds
    // ";*.xml" and moves start to 10, past the size, which ends the loop. Empty pieces are
    // skipped.
    while (start <= extensions.size()) {
        std::size_t end = extensions.find(';', start);
        if (end == std::string::npos)
            end = extensions.size();
        const std::string ext = extensions.substr(start, end - start);
        if (!ext.empty())
            pattern += (pattern.empty() ? "*" : ";*") + ext;
        start = end + 1;
    }
    return pattern;
}

std::string CDocTemplate::FirstExtension(const std::string& extensions)
{
    const std::string first = extensions.substr(0, extensions.find(';'));
    // A text without a leading dot, or a dot alone, gives an empty extension.
    return first.size() > 1 && first[0] == '.' ? first.substr(1) : std::string();
}
