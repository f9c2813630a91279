#pragma once
// CZorvDrawDoc: one drawing. It owns the drawing database, opens ".qdx" files into a fresh one
// and saves through the library's atomic save (a temporary file that replaces the drawing only
// when complete; the previous file is kept as ".bak"). A read-only drawing is never replaced:
// the user is told and may save under another name instead. A drawing opened with damage the
// library left out (a hatch whose boundaries are missing) is opened, and the user told what.
#include "mfcui/cdocument.h"
#include "zorvdb/zorvdbdatabase.h"

#include <memory>
#include <string>
#include <vector>

class CZorvDrawDoc : public CDocument {
    DECLARE_DYNCREATE(CZorvDrawDoc)
public:
    CZorvDrawDoc();
    ~CZorvDrawDoc() override;

    CZorvDbDatabase* Database() const { return m_db.get(); }

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* path) override;
    BOOL OnSaveDocument(const char* path) override;
    BOOL DoSave(const char* path, BOOL replace = TRUE) override;
    void DeleteContents() override;

    // A new drawing holds the sample drawing (start switch "--sample").
    static void SetNewDrawingsHoldSample(bool sample);

protected:
    // The document's database becomes `db`; what was bound to the old one lets it go first.
    void ReplaceDatabase(std::unique_ptr<CZorvDbDatabase> db);
    // Tells the user what the drawing just opened from `path` holds damaged (nothing when the
    // read found nothing).
    void TellReadDamage(const char* path) const;
    std::unique_ptr<CZorvDbDatabase> m_db;
    // The user chose to save under another name after a save to a read-only file.
    bool m_saveAsInstead = false;
    DECLARE_MESSAGE_MAP()
};
