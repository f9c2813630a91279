/*
 * Each of the three builders turns a list of glyphs into the bytes of one font file: its
 * signature, a header, and the definitions in the order given. Every builder puts a description of
 * its own, code 0, before the glyphs and counts it as an entry, so two glyphs make a count of 3.
 * Numbers go through the two little-endian helpers and glyphs through one wrapping step; the
 * finished vector can be used as it is or put on disk.
 */
#pragma once
// Small SHX stroke fonts made in memory for the tests: shape files, unifont files and big
// fonts with glyphs given as their shape bytes (without the empty name and the terminator).
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace shxtest {

struct Glyph {
    unsigned code;
    std::vector<unsigned char> bytes;
};

inline void U16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Low half first, so that with U16 the four bytes are little-endian: 0x12345678 comes out as 78 56
// 34 12.
inline void U32(std::vector<unsigned char>& out, std::uint32_t v)
{
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}

// The leading 0 is the empty name and the last 0 ends the shape, so three shape bytes make a
// definition of five. The sizes written in the tables include both.
inline std::vector<unsigned char> Definition(const Glyph& g)
{
    std::vector<unsigned char> d{0};
    d.insert(d.end(), g.bytes.begin(), g.bytes.end());
    d.push_back(0);
    return d;
}

// "AutoCAD-86 shapes 1.0": shape 0 describes the font (cell height `cell`).
inline std::vector<unsigned char> ShapeFile(int cell, const std::vector<Glyph>& glyphs)
{
    const std::string sig = "AutoCAD-86 shapes 1.0\r\n\x1a";
    std::vector<unsigned char> out(sig.begin(), sig.end());
    std::vector<std::vector<unsigned char>> defs;
    defs.push_back({'t', 0, static_cast<unsigned char>(cell), 0, 0, 0});
    std::vector<unsigned> codes{0};
    for (const Glyph& g : glyphs) {
        defs.push_back(Definition(g));
        codes.push_back(g.code);
    }
    U16(out, 0);
    U16(out, 255);
    U16(out, static_cast<unsigned>(defs.size()));
    // The index holds code and size but no offset: a definition is found by adding up the sizes
    // before it, so both loops must run in the same order.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        U16(out, codes[i]);
        U16(out, static_cast<unsigned>(defs[i].size()));
    }
    for (const auto& d : defs) out.insert(out.end(), d.begin(), d.end());
    return out;
}

// "AutoCAD-86 unifont 1.0".
inline std::vector<unsigned char> Unifont(int cell, const std::vector<Glyph>& glyphs)
{
    const std::string sig = "AutoCAD-86 unifont 1.0\r\n\x1a";
    std::vector<unsigned char> out(sig.begin(), sig.end());
    const std::vector<unsigned char> info{'u', 0, static_cast<unsigned char>(cell), 0, 0, 0, 0, 0};
    U16(out, static_cast<unsigned>(glyphs.size() + 1));
    U16(out, 0);
    U16(out, static_cast<unsigned>(info.size()));
    out.insert(out.end(), info.begin(), info.end());
    // There is no index here: each glyph's code and size stand directly before its definition.
    for (const Glyph& g : glyphs) {
        const auto d = Definition(g);
        U16(out, g.code);
        U16(out, static_cast<unsigned>(d.size()));
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

// "AutoCAD-86 bigfont 1.0" with the escape ranges given.
inline std::vector<unsigned char> BigFont(int cell, const std::vector<std::pair<unsigned, unsigned>>& ranges,
                                          const std::vector<Glyph>& glyphs)
{
    const std::string sig = "AutoCAD-86 bigfont 1.0\r\n\x1a";
    std::vector<unsigned char> out(sig.begin(), sig.end());
    std::vector<std::vector<unsigned char>> defs;
    defs.push_back({0, 'b', 0, static_cast<unsigned char>(cell), 0, 0, 0, 0});
    std::vector<unsigned> codes{0};
    for (const Glyph& g : glyphs) {
        defs.push_back(Definition(g));
        codes.push_back(g.code);
    }
    // The length of one index entry below: 2 bytes of code, 2 of size and 4 of offset.
    U16(out, 8);
    U16(out, static_cast<unsigned>(defs.size()));
    U16(out, static_cast<unsigned>(ranges.size()));
    for (const auto& [first, last] : ranges) {
        U16(out, first);
        U16(out, last);
    }
    // Offsets count from the start of the file, past the index still to be written. With one range
    // and two glyphs, 35 bytes are out and the index takes 24, so the definitions start at 59.
    std::uint32_t offset = static_cast<std::uint32_t>(out.size() + 8 * defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i) {
        U16(out, codes[i]);
        // The description's name starts after its NUL: its offset skips that byte.
        U16(out, static_cast<unsigned>(defs[i].size()));
        U32(out, i == 0 ? offset + 1 : offset);
        offset += static_cast<std::uint32_t>(defs[i].size());
    }
    for (const auto& d : defs) out.insert(out.end(), d.begin(), d.end());
    return out;
}

// The file is closed even after a short write, and a failed close counts as a failure too.
inline bool Write(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace shxtest
