#pragma once
// Checks that a record fits in what is left of the file before it is read.
//
// A record that cannot fit (a corrupt count, a truncated file) is refused before anything is
// allocated or read: the curve keeps its value, and the file is left at its end with a short
// read remembered (CFile::HadShortRead), so the owner sees the failure when it checks.
#include "mfc/afxfile.h"

namespace ZorvGeRecordLimit {

// Bytes between the file's position and its end.
inline ULONGLONG bytesLeft(CFile* file)
{
    ULONGLONG const length = file->GetLength();
    ULONGLONG const position = file->GetPosition();
    return length > position ? length - position : 0;
}

// Moves to the end and records a short read there.
inline void refuse(CFile* file)
{
    file->SeekToEnd();
    unsigned char scratch = 0;
    file->Read(&scratch, 1);
}

// True when `size` bytes are left; otherwise the record is refused (see above). A null file
// holds nothing.
inline bool fits(CFile* file, ULONGLONG size)
{
    if (file == nullptr)
        return false;
    if (bytesLeft(file) >= size)
        return true;
    refuse(file);
    return false;
}

} // namespace ZorvGeRecordLimit
