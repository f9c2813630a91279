#pragma once
// Saving a drawing through the kinds of file a host may hand the library: memory, a file that
// cannot seek, a pipe, and a file on disk through SaveAs. Every route writes the same bytes but
// for the header's folder and file title, which come from the file's name.
#include "mfc/afxfile.h"
#include "zorvdb/zorvdbdatabase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace drawingsaves {

// A memory file that cannot seek, as a pipe or a socket: every seek fails and the position is
// never known.
class CNoSeekMemFile : public CMemFile {
public:
    ULONGLONG Seek(LONGLONG, UINT) override
    {
        SetError(ESPIPE);
        return 0;
    }
    ULONGLONG GetPosition() const override { return 0; }
};

inline std::vector<unsigned char> SaveToMemory(CZorvDbDatabase& db)
{
    CMemFile out;
    EXPECT_TRUE(db.Save(out)) << CStringA(db.LastFileError().c_str()).GetString();
    return out.Data();
}

inline std::vector<unsigned char> SaveWithoutSeeking(CZorvDbDatabase& db)
{
    CNoSeekMemFile out;
    EXPECT_TRUE(db.Save(out)) << CStringA(db.LastFileError().c_str()).GetString();
    return out.Data();
}

// The bytes `db` writes through a pipe: its write end opened as a file by its name under
// /proc/self/fd, its read end drained by a thread while the drawing is saved.
inline std::vector<unsigned char> SaveThroughPipe(CZorvDbDatabase& db)
{
    int fds[2] = {-1, -1};
    EXPECT_EQ(::pipe(fds), 0);
    std::vector<unsigned char> got;
    std::thread reader([&] {
        unsigned char buffer[1 << 16];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof(buffer))) > 0;) got.insert(got.end(), buffer, buffer + n);
    });
    {
        CFile file;
        const bool opened =
            file.Open(("/proc/self/fd/" + std::to_string(fds[1])).c_str(), CFile::modeCreate | CFile::modeWrite);
        // The file holds a descriptor of its own: the reader sees the end once it is closed.
        ::close(fds[1]);
        EXPECT_TRUE(opened);
        if (opened) {
            EXPECT_TRUE(db.Save(file)) << CStringA(db.LastFileError().c_str()).GetString();
            file.Close();
            EXPECT_FALSE(file.HasError());
        }
    }
    reader.join();
    ::close(fds[0]);
    return got;
}

inline std::vector<unsigned char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Whether two saves of one drawing are the same but for the header's file title (156 to 222)
// and folder (262 to 774).
inline bool SameSave(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size() || a.size() < 774) return false;
    const auto same = [&](std::size_t from, std::size_t to) {
        return std::equal(a.begin() + static_cast<std::ptrdiff_t>(from), a.begin() + static_cast<std::ptrdiff_t>(to),
                          b.begin() + static_cast<std::ptrdiff_t>(from));
    };
    return same(0, 156) && same(222, 262) && same(774, a.size());
}

} // namespace drawingsaves
