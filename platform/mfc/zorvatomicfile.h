#pragma once
// CZorvAtomicFile: saving without risk to the file being replaced. Everything is written to a
// temporary file in the same folder; only a complete, flushed write replaces the target (the
// previous file is kept as its backup first, when asked). A write that fails, or a file that is
// never committed, leaves the target as it was and removes the temporary file. A read-only
// target is never replaced: OpenFor refuses it. The framework's documents and the drawing
// library save through it.
#include "mfc/afxfile.h"

#include <string>

class CZorvAtomicFile : public CFile {
public:
    // Why the last OpenFor or Commit failed, as far as the user can act on it.
    enum Failure { kNoFailure, kReadOnly, kDiskFull, kQuotaExceeded, kOtherFailure };

    CZorvAtomicFile() = default;
    ~CZorvAtomicFile() override;

    // Creates the temporary file beside `path` (UTF-8); GetFilePathA() then answers `path`.
    // False (kReadOnly) when `path` is an existing file that may not be written.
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
    Failure FailureKind() const { return m_failure; }
    // The kind of a system error number (ENOSPC a full disk, EDQUOT an exceeded quota).
    static Failure FailureOf(int errorNumber);

private:
    std::string m_target;
    std::string m_temp;
    std::string m_reason;
    Failure m_failure = kNoFailure;
    bool m_keepBackup = false;
    void fail(Failure kind, const std::string& reason);
};

// The backup name of a path: its file name's extension replaced by ".bak" (".bak"
// appended when the file name has none); the folder is never touched.
std::string ZorvBackupPath(const std::string& path);
// True when `path` is an existing file that may not be written: none of its write permissions
// is set (so that even a user who could overrule them is refused), or the system refuses this
// user to write it.
bool ZorvIsReadOnlyFile(const std::string& path);
// Keeps the file at `path` as its backup (an older backup is replaced); false when there was
// nothing to keep or it could not be moved.
bool ZorvMakeBackup(const std::string& path);
