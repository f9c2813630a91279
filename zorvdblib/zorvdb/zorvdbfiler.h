#pragma once
// CZorvDbFiler: the drawing file as the database's objects see it while a drawing is saved or
// read. It writes and reads little-endian fields and fixed UTF-16LE text fields through a CFile,
// and it remembers the first failure: a write error, a short read, a count larger than the data
// that is left, a text field without terminator, an unknown class type. Once it has failed,
// reads answer false and leave their targets unchanged, so readers stop early and never loop
// on data that is not there.
#include "zorvdb/zorvexport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CFile;

class ZORVDB_EXPORT CZorvDbFiler {
public:
    CZorvDbFiler(CFile* file, bool reading);
    CZorvDbFiler(const CZorvDbFiler&) = delete;
    CZorvDbFiler& operator=(const CZorvDbFiler&) = delete;

    CFile* file() const { return m_file; }
    bool isReading() const { return m_reading; }

    void writeBytes(const void* data, std::size_t count);
    void writeU8(std::uint8_t v) { writeBytes(&v, 1); }
    void writeU16(std::uint16_t v);
    void writeU32(std::uint32_t v);
    void writeI32(std::int32_t v) { writeU32(static_cast<std::uint32_t>(v)); }
    void writeU64(std::uint64_t v);
    void writeF64(double v);
    void writeZeros(std::size_t count);
    // A text field of `units` UTF-16 code units: the text (cut so that a terminator fits, never
    // splitting a surrogate pair), a terminator, zero units up to the end of the field.
    void writeText(const wchar_t* text, std::size_t units);
    // A whole text as UTF-16 units without terminator; answers the number of units written.
    std::size_t writeUnits(const wchar_t* text);

    bool readBytes(void* data, std::size_t count);
    bool readU8(std::uint8_t& v);
    bool readU16(std::uint16_t& v);
    bool readU32(std::uint32_t& v);
    bool readI32(std::int32_t& v);
    bool readU64(std::uint64_t& v);
    bool readF64(double& v);
    bool skip(std::size_t count);
    // Reads a text field of `units` code units into `out` (room for `units` wide characters);
    // a field without a terminator fails the file.
    bool readText(wchar_t* out, std::size_t units);
    // Reads `count` UTF-16 units (no terminator) as a wide text.
    bool readUnits(std::wstring& out, std::size_t count);
    // Checks that `count` records of at least `minBytes` bytes each can still be in the file.
    bool checkCount(std::uint64_t count, std::uint64_t minBytes, const wchar_t* what);

    // Bytes left to read (reading) or written so far (writing).
    std::uint64_t remaining() const { return m_length > m_position ? m_length - m_position : 0; }
    std::uint64_t position() const { return m_position; }

    // Hands buffered bytes to the file (writing); call before checking the file's own state.
    void flush();

    bool failed() const { return !m_error.empty(); }
    const std::wstring& error() const { return m_error; }
    // Records the first failure; later ones are ignored.
    void fail(const wchar_t* reason);

private:
    CFile* m_file;
    bool m_reading;
    bool fill();
    void writeThrough(const void* data, std::size_t count);

    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;
    std::wstring m_error;
    // Reading and writing go through one buffer: reads are served from it, writes gathered in it.
    std::vector<unsigned char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};
