/*
 * Loads SHX font bytes into memory, checks their header and finds the byte range of a glyph by its
 * code. A load clears the object, resolves the path, reads the file and hands the bytes to the
 * parser, which sets the kind, cell height and table positions that the glyph search relies on.
 * Reads go through bounds-checked little-endian helpers. A process-wide cache, guarded by one
 * mutex, sits in front and hands out immutable fonts by path and kind.
 */
#include "zorvdb/dbobject/dbentity/zorvshxfont.h"

#include "mfc/afxfile.h"
#include "mfc/zorvregularfile.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <tuple>

namespace {
// Folds only A to Z, whatever the locale; other bytes, such as those of UTF-8 sequences, stay as
// they are.
std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Font files are small; anything beyond this is not a font.
constexpr std::size_t kMaxFontBytes = 64 * 1024 * 1024;

// A font file as it was when it was read: the same file, of the same size, changed last at the
// same times.
using ShxFileIdentity = std::tuple<dev_t, ino_t, off_t, long, long, long, long>;
// The change time (ctim) is included because a rewrite that puts the old modification time back
// still moves it; nanoseconds tell apart two writes within one second.
ShxFileIdentity ShxIdentityOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec,
            st.st_ctim.tv_nsec};
}

// A cached font with the identity its file had just before it was read; the entry counts only
// while a fresh stat gives the same identity.
struct ShxSharedFont {
    ShxFileIdentity identity;
    std::shared_ptr<const CZorvShxFont> font;
};
std::mutex g_shxSharedMutex;
// Built on first use, so it does not depend on the order of static initialisation. Callers must
// hold g_shxSharedMutex while they touch the map.
std::map<std::pair<std::string, bool>, ShxSharedFont>& ShxSharedFonts()
{
    static std::map<std::pair<std::string, bool>, ShxSharedFont> fonts;
    return fonts;
}
} // namespace

std::shared_ptr<const CZorvShxFont> CZorvShxFont::Shared(const std::string& path, bool big, std::string& failure)
{
    failure.clear();
    struct stat st {};
    std::string resolved = path;
    // The exact path is tried first, so the folder is scanned only when that stat fails.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        resolved = ResolvePath(path);
        if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0) {
            failure = "there is no such file";
            return nullptr;
        }
    }
    const std::pair<std::string, bool> key(resolved, big);
    // Taken before the file is read: if the file changes in between, the entry keeps the older
    // identity and the next call loads it again.
    const ShxFileIdentity identity = ShxIdentityOf(st);
    {
        std::lock_guard<std::mutex> lock(g_shxSharedMutex);
        const auto it = ShxSharedFonts().find(key);
        if (it != ShxSharedFonts().end() && it->second.identity == identity) return it->second.font;
    }
    // Loading runs without the lock, so a slow read does not hold up other threads. Two threads
    // may then load the same font; the later one replaces the entry, and the earlier font lives on
    // through its shared pointers. A failed load is not cached, so the next call tries again.
    auto font = std::make_shared<CZorvShxFont>();
    if (!font->Load(resolved, big)) {
        failure = font->LoadFailure();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_shxSharedMutex);
    ShxSharedFonts()[key] = {identity, font};
    return font;
}

std::string CZorvShxFont::ResolvePath(const std::string& path)
{
    if (path.empty()) return {};
    // Nothing is opened here: a pipe of that name would make an open wait.
    if (CFile::Exists(path.c_str())) return path;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // For "fonts/TXT.SHX" the folder is "fonts" and the wanted name "txt.shx"; only the last part
    // is matched without regard to case. If several names match, the first one readdir returns
    // wins.
    const std::string wanted = LowerAscii(slash == std::string::npos ? path : path.substr(slash + 1));
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (LowerAscii(entry->d_name) == wanted) {
            found = folder + "/" + entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

void CZorvShxFont::Clear()
{
    m_data.clear();
    m_failure.clear();
    m_name.clear();
    m_kind = kNone;
    m_cellHeight = 0;
    m_count = 0;
    m_index = m_first = 0;
    m_ranges.clear();
}

bool CZorvShxFont::Load(const std::string& path, bool big)
{
    Clear();
    const std::string resolved = ResolvePath(path);
    if (resolved.empty()) {
        m_failure = "there is no such file";
        return false;
    }
    std::string read;
    if (!ZorvReadRegularFile(resolved.c_str(), read, kMaxFontBytes, &m_failure)) return false;
    if (read.empty()) {
        m_failure = "it is empty";
        return false;
    }
    // LoadBytes starts by clearing the object, so the name and the failure text can only be set
    // after it returns.
    const bool ok = LoadBytes(std::vector<unsigned char>(read.begin(), read.end()), big);
    if (ok) m_name = resolved;
    else m_failure = big ? "it holds no big font" : "it holds no stroke font";
    return ok;
}

// The bytes must be in m_data before parse runs, since the helpers read from there. A refused
// parse may already have set ranges, a kind or a count, hence the second Clear.
bool CZorvShxFont::LoadBytes(std::vector<unsigned char> bytes, bool big)
{
    Clear();
    m_data = std::move(bytes);
    if (!parse(big)) {
        Clear();
        return false;
    }
    return true;
}

bool CZorvShxFont::u16At(std::size_t pos, unsigned& v) const
{
    // Subtracting from the size, instead of adding to pos, keeps a huge pos from wrapping round
    // and passing the check.
    if (pos > m_data.size() || m_data.size() - pos < 2) return false;
    v = static_cast<unsigned>(m_data[pos] | (m_data[pos + 1] << 8));
    return true;
}

bool CZorvShxFont::i16At(std::size_t pos, int& v) const
{
    unsigned u = 0;
    if (!u16At(pos, u)) return false;
    // The bytes FE FF read as 65534 and become -2, so stored counts above 32767 turn negative and
    // fail the sign tests in parse.
    v = static_cast<std::int16_t>(u);
    return true;
}

bool CZorvShxFont::u32At(std::size_t pos, std::uint32_t& v) const
{
    unsigned lo = 0, hi = 0;
    if (!u16At(pos, lo) || !u16At(pos + 2, hi)) return false;
    v = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
    return true;
}

bool CZorvShxFont::parse(bool big)
{
    unsigned char b = 0;
    if (big) {
        int n = 0, r = 0;
        if (!i16At(27, n) || !i16At(29, r) || n <= 0 || r < 0) return false;
        for (int i = 0; i < r; ++i) {
            unsigned first = 0, last = 0;
            if (!u16At(31 + 4 * static_cast<std::size_t>(i), first) || !u16At(33 + 4 * static_cast<std::size_t>(i), last))
                return false;
            m_ranges.emplace_back(first, last);
        }
        // The index follows the ranges, 4 bytes each: with r = 2 it starts at 39, and n = 10
        // entries of 8 bytes then need at least 119 bytes of data.
        m_index = 31 + 4 * static_cast<std::size_t>(r);
        if (m_index + 8 * static_cast<std::size_t>(n) > m_data.size()) return false;
        m_count = n;
        // Entry 0 describes the font: a name ended by NUL, then the cell height.
        std::uint32_t off = 0;
        if (!u32At(m_index + 4, off)) return false;
        // The scan stops at the NUL or at the end of the data; in the latter case the height byte
        // cannot be read either and the font is refused.
        std::size_t p = off;
        while (ByteAt(p, b) && b != 0) ++p;
        if (!ByteAt(p + 1, b)) return false;
        m_cellHeight = b;
        m_kind = kBigFont;
    } else {
        if (m_data.size() < 13) return false;
        if (m_data[11] == 'u') {
            int n = 0, l = 0;
            // At least 6 is required so that the height position, 31 + l - 6, cannot fall before
            // byte 31. With l = 12 the height is at 37 and the first record at 43.
            if (!i16At(25, n) || !i16At(29, l) || n <= 0 || l < 6) return false;
            if (!ByteAt(31 + static_cast<std::size_t>(l) - 6, b)) return false;
            m_cellHeight = b;
            m_count = n;
            m_first = 31 + static_cast<std::size_t>(l);
            m_kind = kUnifont;
        } else {
            int n = 0;
            unsigned len0 = 0;
            if (!i16At(28, n) || n <= 0) return false;
            m_index = 30;
            m_first = 30 + 4 * static_cast<std::size_t>(n);
            // Definitions start after n index entries of 4 bytes: n = 3 gives 42. The height is
            // the fourth byte from the end of the first definition, so a len0 of 10 puts it at 48,
            // and a len0 under 4 would point before the definition.
            if (m_first > m_data.size() || !u16At(m_index + 2, len0) || len0 < 4) return false;
            if (!ByteAt(m_first + len0 - 4, b)) return false;
            m_cellHeight = b;
            m_count = n;
            m_kind = kShapes;
        }
    }
    return m_cellHeight > 0;
}

bool CZorvShxFont::isLeadByte(unsigned byte) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [byte](const auto& r) { return r.first <= byte && byte <= r.second; });
}

bool CZorvShxFont::Find(unsigned code, Shape& out) const
{
    // Stored codes have 16 bits, so 0x10041 is looked up as 0x0041.
    code &= 0xFFFF;
    auto fits = [this](std::size_t offset, std::size_t count) {
        return offset <= m_data.size() && count <= m_data.size() - offset;
    };
    switch (m_kind) {
    case kShapes: {
        // The index holds no offsets, so a position is the sum of the lengths before it: from 42,
        // lengths 10 and 7 put the third definition at 59.
        std::size_t pos = m_first;
        for (int i = 0; i < m_count; ++i) {
            unsigned c = 0, len = 0;
            if (!u16At(m_index + 4 * static_cast<std::size_t>(i), c) || !u16At(m_index + 4 * static_cast<std::size_t>(i) + 2, len))
                return false;
            if (c == code) {
                // A length of 0 is refused before len - 1 could wrap round; `out` is written only
                // on success.
                if (len == 0 || !fits(pos, len)) return false;
                out.offset = pos + 1;
                out.count = len - 1;
                return true;
            }
            pos += len;
        }
        return false;
    }
    // Records lie one after another, each with a 4-byte head of code and length, so the walk
    // itself needs every head up to the match to be readable.
    case kUnifont: {
        std::size_t pos = m_first;
        for (int i = 0; i < m_count; ++i) {
            unsigned c = 0, len = 0;
            if (!u16At(pos, c) || !u16At(pos + 2, len)) return false;
            if (c == code) {
                if (len == 0 || !fits(pos + 4, len)) return false;
                out.offset = pos + 5;
                out.count = len - 1;
                return true;
            }
            pos += 4 + static_cast<std::size_t>(len);
        }
        return false;
    }
    case kBigFont: {
        for (int i = 0; i < m_count; ++i) {
            // Each entry carries an absolute offset, so no lengths are summed and a bad offset in
            // one entry does not disturb the others.
            const std::size_t e = m_index + 8 * static_cast<std::size_t>(i);
            unsigned c = 0, len = 0;
            std::uint32_t off = 0;
            if (!u16At(e, c) || !u16At(e + 2, len) || !u32At(e + 4, off)) return false;
            if (c == code) {
                if (len == 0 || !fits(off, len - 1)) return false;
                out.offset = off;
                out.count = len - 1;
                return true;
            }
        }
        return false;
    }
    case kNone: break;
    }
    return false;
}
