/*
 * Keeps a document's views, path, title and modified flag, and moves its data between files and
 * Serialize. The save commands go through DoSave, which settles the name, to OnSaveDocument, which
 * writes. Closing asks SaveModified first, then OnCloseDocument destroys the frames, and each view
 * that goes calls back into RemoveView. With auto-delete on, the document deletes itself at the
 * end of that chain, so a caller must not touch it after OnCloseDocument or after removing its
 * last view.
 */
#include "mfcui/cdocument.h"

#include "mfc/afxfile.h"
#include "mfc/zorvatomicfile.h"
#include "mfcui/afxres.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cview.h"
#include "mfcui/cwinapp.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvresources.h"
#include "win/zorvmodalscope.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Views that outlive the document must not keep a pointer to it, and the template must drop it
    // from its list.
    for (CView* v : m_views)
        v->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title)
{
    m_strTitle = title ? title : "";
    // A frame holding several of the views is refreshed once for each of them.
    for (CView* v : m_views)
        if (CFrameWnd* frame = v->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(const char* path, BOOL addToMRU)
{
    m_strPathName = path ? path : "";
    std::string p = m_strPathName.GetString();
    // Both separators count, so "plans/house.ifc" and "plans\\house.ifc" give the title
    // "house.ifc". An empty path clears the title and adds nothing to the recent files.
    auto slash = p.find_last_of("/\\");
    SetTitle(slash == std::string::npos ? p.c_str() : p.substr(slash + 1).c_str());
    if (addToMRU && !p.empty())
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(p.c_str());
}

void CDocument::AddView(CView* view)
{
    // A view is listed once; adding it again changes nothing.
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
    // The last view takes an auto-delete document with it, so `this` may be gone when the call
    // returns. While OnCloseDocument is running, m_bClosing leaves the ending to its own loop.
    if (m_views.empty() && m_bAutoDelete && !m_bClosing)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const
{
    // A POSITION here is a view's index plus one, which leaves null free to mean "no more views".
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& pos) const
{
    // With two views, position 1 returns the first and moves to 2; position 2 returns the second
    // and becomes null. A position beyond the list, as after views were removed, ends the walk
    // with nullptr.
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > m_views.size()) {
        pos = nullptr;
        return nullptr;
    }
    CView* view = m_views[index - 1];
    pos = index < m_views.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return view;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    for (CView* v : std::vector<CView*>(m_views))
        if (v != sender)
            v->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument()
{
    // With the path emptied, the next save asks for a name. The title is left alone, as the
    // template may have set it just before.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path)
{
    CFile file;
    // Tested before DeleteContents, so a file that cannot be opened leaves the present contents in
    // place.
    if (!path || !file.Open(path, CFile::modeRead)) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    // The document counts as modified while it is being read; the flag is cleared once the file
    // has been read without an error.
    SetModifiedFlag(TRUE);
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    ar.Close();
    // Asked after the archive is closed, so that errors from its last steps count too. What was
    // read up to the error is dropped.
    if (file.HasError()) {
        DeleteContents();
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path)
{
    // Written to a temporary file beside the target, which replaces the target only once it is
    // complete and flushed: a save that fails leaves the previous file as it was.
    CZorvAtomicFile file;
    if (!path || !file.OpenFor(path)) {
        // The user learns why: a folder of that name, a read-only file, a missing folder.
        std::string text = AfxLoadString(AFX_IDP_FAILED_TO_SAVE_DOC);
        if (path && !file.FailureReason().empty())
            text += std::string("\n") + path + ": " + file.FailureReason() + ".";
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    bool written = true;
    // The archive is closed before the flush, so that what it still holds reaches the file, and it
    // is gone before Commit replaces the target.
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        ar.Close();
        file.Flush();
    } catch (...) {
        // A document that gives up half way leaves the previous file as it was.
        written = false;
    }
    // The order of the tests matters: Commit runs when Serialize finished and the file has no
    // error, so an incomplete file does not replace the target.
    if (!written || file.HasError() || !file.Commit()) {
        file.Discard();
        // Why, when the file says: a full disk, a folder moved away meanwhile.
        std::string text = AfxLoadString(AFX_IDP_FAILED_TO_SAVE_DOC);
        if (!file.FailureReason().empty()) text += std::string("\n") + path + ": " + file.FailureReason() + ".";
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::Serialize(CArchive&) {}

void CDocument::OnCloseDocument()
{
    // Destroying the frames below can lead back here; the second call must not start another round
    // or delete the document twice.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // Destroy the frames of all views (each view leaves the list as its window goes).
    while (!m_views.empty()) {
        // Taken from the front anew each time, since one frame may take several views with it.
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame)
            frame->DestroyWindow();
        else
            ::DestroyWindow(view->m_hWnd);
        // A view still listed after its window was destroyed is removed by hand; otherwise the
        // loop would meet it forever.
        if (!m_views.empty() && m_views.front() == view)
            RemoveView(view);
    }
    m_bClosing = false;
    DeleteContents();
    // Must stay the last step, as no member may be used after it. Without auto-delete the document
    // lives on, emptied.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    std::string prompt = AfxLoadString(AFX_IDP_ASK_TO_SAVE);
    std::string name = m_strPathName.IsEmpty() ? m_strTitle.GetString() : m_strPathName.GetString();
    auto at = prompt.find("%1");
    if (at != std::string::npos)
        prompt.replace(at, 2, name);
    switch (AfxMessageBox(prompt.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    // A cancelled Save As or a failed write returns FALSE here, which stops the closing just as
    // Cancel does. Answering No returns TRUE and leaves the flag set.
    case IDYES: return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Another frame still shows the document: this one may go.
    for (CView* v : m_views)
        if (v->GetParentFrame() != frame)
            return TRUE;
    // The views are all in this frame, so the document would close with it and the user is asked.
    return SaveModified();
}

BOOL CDocument::DoSave(const char* path, BOOL replace)
{
    std::string target = path ? path : "";
    if (target.empty()) {
        ZorvFileDialogRequest request;
        request.open = false;
        request.initialName = m_strTitle.GetString();
        if (m_pDocTemplate) {
            CStringA filter, ext;
            m_pDocTemplate->GetDocString(filter, CDocTemplate::filterName);
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
            // The dialog gets a filter when both texts are there. The name "IFC files" with ".ifc"
            // gives "IFC files|*.ifc||" and the default extension "ifc".
            if (!filter.IsEmpty() && !ext.IsEmpty()) {
                request.filter = std::string(filter.GetString()) + "|" + CDocTemplate::FilterPattern(ext.GetString()) + "||";
                request.defaultExt = CDocTemplate::FirstExtension(ext.GetString());
            }
        }
        if (!CZorvModal::FileDialog(request, target))
            return FALSE;
    }
    if (!OnSaveDocument(target.c_str()))
        return FALSE;
    // Without `replace` the file is written but the document keeps its own path and title.
    if (replace)
        SetPathName(target.c_str());
    return TRUE;
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The document's own handlers come first; the template gets what they leave.
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo);
}

void CDocument::OnFileClose()
{
    // Chosen from inside a modal loop that works on one of the document's windows (a command
    // waiting in its view): the loops end as cancelled first, and the command goes to that
    // window's frame again from the program's loop.
    for (CView* v : m_views) {
        CFrameWnd* frame = v->GetParentFrame();
        const HWND window = frame ? frame->m_hWnd : v->m_hWnd;
        if (!ZorvModalScopeOpenIn(window))
            continue;
        // The lambda holds the window handle and not the document, which may be deleted before the
        // loops have ended. IsWindow covers a window that went in the meantime.
        ZorvEndModalScopesThen([window] {
            if (::IsWindow(window))
                ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
        });
        return;
    }
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}
