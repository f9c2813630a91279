#pragma once
// CZorvShxFont: one SHX stroke-font file held in memory for the text explosion: a shape file
// or a unifont file (the normal font of a style) or a big font (double-byte characters).
//
// The file is outside input: every count, length and offset is checked against the bytes that
// are there. A file whose header does not fit, or whose cell height is 0, is no font at all; a
// glyph whose definition runs past the end of the file is a missing glyph.
#include "zorvdb/zorvexport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZORVDB_EXPORT CZorvShxFont {
public:
    enum Kind { kNone, kShapes, kUnifont, kBigFont };
    // Where the bytes of one glyph lie in the file.
    struct Shape {
        std::size_t offset = 0;
        std::size_t count = 0;
    };

    // Reads the file at `path` as a normal font (big false) or a big font; false when it
    // cannot be read or is no valid font (the font is then empty, and LoadFailure tells why).
    // Only a regular file is read: a pipe or a device is refused at once.
    bool Load(const std::string& path, bool big);
    // Why the last Load failed ("it is empty", "it is a pipe (FIFO), not a file"...); empty
    // after a Load that succeeded.
    const std::string& LoadFailure() const { return m_failure; }
    // The same from bytes in memory.
    bool LoadBytes(std::vector<unsigned char> bytes, bool big);
    void Clear();

    Kind kind() const { return m_kind; }
    // The path the font was loaded from (empty for a font made from bytes).
    const std::string& name() const { return m_name; }
    bool isValid() const { return m_kind != kNone; }
    // The height of the font's character cell in shape units (never 0 for a valid font).
    int cellHeight() const { return m_cellHeight; }
    // Big font: the first escape range holding `byte`.
    bool isLeadByte(unsigned byte) const;
    // The glyph of `code` (codes compared as 16-bit values); false when the font has none.
    bool Find(unsigned code, Shape& out) const;
    // The byte at `pos`; false past the end of the file.
    bool ByteAt(std::size_t pos, unsigned char& b) const
    {
        if (pos >= m_data.size()) return false;
        b = m_data[pos];
        return true;
    }
    std::size_t size() const { return m_data.size(); }

    // The font at `path` as Load reads it, shared: a font read before is handed out again as
    // long as its file is the same (the same file, size and times of change), so that texts
    // drawn one after another read their fonts once. Null, with the reason in `failure`, when
    // Load would fail. Safe to call from several threads.
    static std::shared_ptr<const CZorvShxFont> Shared(const std::string& path, bool big, std::string& failure);

    // The existing file for `path` (of any kind: Load tells what cannot be read): the path
    // itself, or a file of the same folder whose name differs only in letter case; empty when
    // there is none.
    static std::string ResolvePath(const std::string& path);

private:
    bool parse(bool big);
    bool u16At(std::size_t pos, unsigned& v) const;
    bool i16At(std::size_t pos, int& v) const;
    bool u32At(std::size_t pos, std::uint32_t& v) const;

    std::vector<unsigned char> m_data;
    std::string m_name;
    std::string m_failure;
    Kind m_kind = kNone;
    int m_cellHeight = 0;
    int m_count = 0;
    // Shape file: the index and the first definition; unifont: the first record; big font:
    // the index.
    std::size_t m_index = 0;
    std::size_t m_first = 0;
    std::vector<std::pair<unsigned, unsigned>> m_ranges;
};
