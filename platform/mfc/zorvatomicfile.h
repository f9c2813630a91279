#pragma once
// CZorvAtomicFile: saving without risk to the file being replaced. Everything is written to a
// temporary file in the same folder; only a complete, flushed write replaces the target (the
// previous file is kept as its backup first, when asked). A write that fails, or a file that is
// never committed, leaves the target as it was and removes the temporary file. A target that is
// a symbolic link is written through: the file the link names is replaced (its backup beside
// it) and the link stays. OpenFor refuses a target that may not be replaced: a read-only file,
// a file or folder this user may not write, a folder or anything else that is not a file. The
// framework's documents and the drawing library save through it.
//
// The temporary file is written through the descriptor mkstemp made it with (never opened again
// by name), and the folder is held open while the file is written: the temporary file is
// replaced into, or removed from, that folder even when it was renamed meanwhile. A folder that
// was renamed or removed while the file was written is not written into: Commit fails and says
// so, and PreviousFile tells where the file that was to be replaced is.
#include "mfc/afxfile.h"

#include <string>

class CZorvAtomicFile : public CFile {
public:
    // Why the last OpenFor or Commit failed, as far as the user can act on it: a file whose
    // permissions (or file system) allow no writing, a file or folder the system does not let
    // this user write, a name that is a folder or another thing that is not a file, a full disk,
    // an exceeded quota.
    enum Failure { kNoFailure, kReadOnly, kNotPermitted, kNotAFile, kDiskFull, kQuotaExceeded, kOtherFailure };

    // What became of the file that was to be replaced, once OpenFor or Commit failed.
    enum Previous {
        kNoPrevious,    // there was none
        kPreviousKept,  // it is where it was, as it was
        kPreviousMoved, // it went with its folder, which was renamed or moved
        kPreviousGone,  // it is no longer there (removed, with its folder or on its own)
    };

    CZorvAtomicFile() = default;
    ~CZorvAtomicFile() override;
    CZorvAtomicFile(const CZorvAtomicFile&) = delete;
    CZorvAtomicFile& operator=(const CZorvAtomicFile&) = delete;

    // Creates the temporary file beside the file `path` names (UTF-8; through symbolic links);
    // GetFilePathA() then answers `path` as given. False, with the reason, when the target may
    // not be replaced (see the failures above) or the temporary file cannot be made.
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
    // The file that Commit replaces: `path` with its symbolic links followed.
    const std::string& TargetPath() const { return m_target; }
    const std::string& FailureReason() const { return m_reason; }
    Failure FailureKind() const { return m_failure; }
    // After a failure: what became of the file that was to be replaced.
    Previous PreviousFile() const;
    // The kind of a system error number (ENOSPC a full disk, EDQUOT an exceeded quota, EROFS
    // read-only, EACCES and EPERM not permitted).
    static Failure FailureOf(int errorNumber);

private:
    std::string m_target;
    std::string m_temp;
    std::string m_reason;
    Failure m_failure = kNoFailure;
    bool m_keepBackup = false;
    // The target's folder, held open while the file is written, and where it was;
    // the names of the target and of the temporary file in it; the target as OpenFor found it.
    int m_folder = -1;
    std::string m_folderPath, m_targetName, m_tempName;
    unsigned long long m_tempDevice = 0, m_tempInode = 0;
    bool m_targetExisted = false;
    unsigned long long m_targetDevice = 0, m_targetInode = 0;
    void fail(Failure kind, const std::string& reason);
    // Empty while the folder is where it was; otherwise why the file cannot go there.
    std::string folderChanged() const;
    void closeFolder();
};

// The backup name of a path: its file name's extension replaced by ".bak" (".bak"
// appended when the file name has none); the folder is never touched.
std::string ZorvBackupPath(const std::string& path);
// The name `path` ends at once its symbolic links are followed (the last one may name nothing
// yet); `path` itself when it is no link. False, with the reason, for links that go round or
// cannot be read.
bool ZorvFollowLinks(const std::string& path, std::string& target, std::string* reason = nullptr);
// Keeps the file at `path` (through symbolic links) as its backup (an older backup is
// replaced); false when there was no file to keep (nothing, or a folder) or it could not be
// moved.
bool ZorvMakeBackup(const std::string& path);
