#pragma once
// CZorvAtomicFile: saving without risk to the file being replaced. Everything is written to a
// temporary file in the same folder; only a complete, flushed write replaces the target (the
// previous file is kept as its backup first, when asked). A write that fails, or a file that is
// never committed, leaves the target as it was and removes the temporary file. The framework's
// documents and the drawing library save through it.
#include "mfc/afxfile.h"

#include <string>

class CZorvAtomicFile : public CFile {
public:
    CZorvAtomicFile() = default;
    ~CZorvAtomicFile() override;

    // Creates the temporary file beside `path` (UTF-8); GetFilePathA() then answers `path`.
    bool OpenFor(const std::string& path);
    // Asks Commit to keep the previous target as its backup (ZorvBackupPath).
    void KeepBackupOnCommit(bool keep = true) { m_keepBackup = keep; }
    // Flushes and closes the temporary file, keeps the previous target as its backup when
    // asked (here or by KeepBackupOnCommit), and moves the temporary file into place. False
    // (target unchanged) on any failure.
    bool Commit(bool keepBackup = false);
    // Closes and removes the temporary file.
    void Discard();

    const std::string& TemporaryPath() const { return m_temp; }
    const std::string& FailureReason() const { return m_reason; }

private:
    std::string m_target;
    std::string m_temp;
    std::string m_reason;
    bool m_keepBackup = false;
};

// The backup name of a path: its file name's extension replaced by ".bak" (".bak"
// appended when the file name has none); the folder is never touched.
std::string ZorvBackupPath(const std::string& path);
// Keeps the file at `path` as its backup (an older backup is replaced); false when there was
// nothing to keep or it could not be moved.
bool ZorvMakeBackup(const std::string& path);
