/*
 * Keeps one drawing database per document and keeps _gpDatabase in step with it. Each change of
 * database goes through ReplaceDatabase, which detaches the old drawing before it is freed.
 * Opening reads into a separate database that takes over only on success, and a failed save can
 * lead DoSave into a Save As round through m_saveAsInstead.
 */
#include "zorvdrawdoc.h"

#include "mfcui/cwinapp.h"
#include "mfcui/zorvmodal.h"
#include "zorvdrawframes.h"
#include "zorvdrawsample.h"

#include <cctype>
#include <string>

namespace {
// Shared by all documents: the framework creates them by runtime class without arguments, so the
// choice has to be stored before any exists.
bool g_newHoldsSample = false;
} // namespace

IMPLEMENT_DYNCREATE(CZorvDrawDoc, CDocument)

BEGIN_MESSAGE_MAP(CZorvDrawDoc, CDocument)
END_MESSAGE_MAP()

void CZorvDrawDoc::SetNewDrawingsHoldSample(bool sample) { g_newHoldsSample = sample; }

CZorvDrawDoc::CZorvDrawDoc() : m_db(std::make_unique<CZorvDbDatabase>(true)) {}

// Goes through ReplaceDatabase so that the global pointer and the main frame let go of the drawing
// before it is destroyed.
CZorvDrawDoc::~CZorvDrawDoc() { ReplaceDatabase(nullptr); }

void CZorvDrawDoc::ReplaceDatabase(std::unique_ptr<CZorvDbDatabase> db)
{
    // Nothing may keep the drawing that goes: neither the current-database pointer nor the
    // controls bound to it.
    if (_gpDatabase == m_db.get()) _gpDatabase = nullptr;
    // The frame is told while the old database is still alive; the assignment after it destroys
    // that database.
    if (auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd())) frame->ReleaseDrawing(m_db.get());
    m_db = std::move(db);
}

// Leaves an empty database rather than none, so Database() stays usable after the contents are
// dropped.
void CZorvDrawDoc::DeleteContents() { ReplaceDatabase(std::make_unique<CZorvDbDatabase>(true)); }

BOOL CZorvDrawDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument()) return FALSE;
    // Set after the base call, which may empty the document through DeleteContents and so exchange
    // m_db.
    _gpDatabase = m_db.get();
    if (g_newHoldsSample) ZorvDrawFillSample(*m_db);
    return TRUE;
}

BOOL CZorvDrawDoc::OnOpenDocument(const char* path)
{
    // The current drawing stays untouched until the read has succeeded. The new database is the
    // global one during the read; on failure the previous pointer is put back, and the reason is
    // fetched before db goes out of scope.
    auto db = std::make_unique<CZorvDbDatabase>(true);
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = db.get();
    if (!path || !db->ReadFrom(CStringW(path))) {
        _gpDatabase = previous;
        std::string text = std::string("The drawing could not be opened: ") + (path ? path : "");
        const std::wstring why = db->LastFileError();
        if (!why.empty()) text += "\n" + std::string(CStringA(CStringW(why.c_str())).GetString());
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // _gpDatabase already points to the new database here, so ReplaceDatabase does not clear it.
    // Moving the unique_ptr keeps the address.
    ReplaceDatabase(std::move(db));
    _gpDatabase = m_db.get();
    SetModifiedFlag(FALSE);
    TellReadDamage(path);
    return TRUE;
}

void CZorvDrawDoc::TellReadDamage(const char* path) const
{
    const std::vector<std::wstring>& damage = m_db->ReadDamage();
    if (damage.empty()) return;
    // The first few, each on its own line; a drawing damaged all over is not listed whole.
    constexpr std::size_t kListed = 5;
    std::string text = std::string("The drawing was opened, but it is damaged: ") + path;
    for (std::size_t i = 0; i < damage.size() && i < kListed; ++i)
        text += "\n" + std::string(CStringA(CStringW(damage[i].c_str())).GetString()) + ".";
    // With 8 entries, 5 are listed and the tail says 3 more; with exactly 5 there is no tail.
    if (damage.size() > kListed) text += "\n... and " + std::to_string(damage.size() - kListed) + " more like these.";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CZorvDrawDoc::OnSaveDocument(const char* path)
{
    if (!path || !m_db->SaveAs(CStringW(path))) {
        // A target the user cannot replace here: another name may do.
        const auto kind = path ? m_db->LastFileFailure() : CZorvDbDatabase::FileFailure::kOther;
        if (kind == CZorvDbDatabase::FileFailure::kReadOnly || kind == CZorvDbDatabase::FileFailure::kNotPermitted ||
            kind == CZorvDbDatabase::FileFailure::kNotAFile) {
            std::string why = CStringA(CStringW(m_db->LastFileError().c_str())).GetString();
            if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
            const std::string text = std::string("The drawing could not be saved: ") + path + "\n" + why +
                                     ".\n\nSave the drawing under another name?";
            // Either answer returns FALSE, as nothing was saved. The flag alone tells DoSave
            // whether to ask for another name.
            m_saveAsInstead = AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
            return FALSE;
        }
        std::string text = std::string("The drawing could not be saved: ") + (path ? path : "");
        const std::wstring why = m_db->LastFileError();
        if (!why.empty()) text += "\n" + std::string(CStringA(CStringW(why.c_str())).GetString());
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CZorvDrawDoc::DoSave(const char* path, BOOL replace)
{
    m_saveAsInstead = false;
    BOOL saved = CDocument::DoSave(path, replace);
    // After a target that cannot be replaced: Save As, for as long as the user agrees to choose
    // another file.
    while (!saved && m_saveAsInstead) {
        // Cleared before each round, so cancelling the file dialog ends the loop: nothing is saved
        // and no new wish is set. The null path makes the framework ask for a name.
        m_saveAsInstead = false;
        saved = CDocument::DoSave(nullptr, replace);
    }
    return saved;
}
