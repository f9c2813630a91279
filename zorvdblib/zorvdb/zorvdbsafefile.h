#pragma once
// CZorvDbSafeFile: saving without risk to the file being replaced. Everything is written to a
// temporary file in the same folder; only a complete, flushed write replaces the target (the
// previous file is kept as its backup first). A write that fails, or a file that is never
// committed, leaves the target as it was and removes the temporary file.
#include "mfc/afxfile.h"

#include <string>

class CZorvDbSafeFile : public CFile {
public:
    CZorvDbSafeFile() = default;
    ~CZorvDbSafeFile() override;

    // Creates the temporary file beside `path` (UTF-8); GetFilePathA() then answers `path`.
    bool OpenFor(const std::string& path);
    // Flushes and closes the temporary file, keeps the previous target as its backup when
    // asked, and moves the temporary file into place. False (target unchanged) on any failure.
    bool Commit(bool keepBackup);
    // Closes and removes the temporary file.
    void Discard();

    const std::string& TemporaryPath() const { return m_temp; }
    const std::string& FailureReason() const { return m_reason; }

private:
    std::string m_target;
    std::string m_temp;
    std::string m_reason;
};

// The backup name of a drawing path: its file name's extension replaced by ".bak" (".bak"
// appended when the file name has none); the folder is never touched.
std::string ZorvDbBackupPath(const std::string& path);
// Keeps the file at `path` as its backup (an older backup is replaced); false when there was
// nothing to keep or it could not be moved.
bool ZorvDbMakeBackup(const std::string& path);
