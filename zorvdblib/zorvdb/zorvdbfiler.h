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
#include <cstring>
#include <initializer_list>
#include <memory>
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

    // Fields are gathered in the buffer; only a full buffer goes to the file (a field never
    // costs more than a copy). Once the filer has failed, nothing more reaches the file.
    void writeBytes(const void* data, std::size_t count)
    {
        if (count <= static_cast<std::size_t>(m_limit - m_cursor)) {
            std::memcpy(m_cursor, data, count);
            m_cursor += count;
            return;
        }
        writeBytesSlow(data, count);
    }
    void writeU8(std::uint8_t v) { writeBytes(&v, 1); }
    void writeU16(std::uint16_t v) { writeBytes(&v, 2); }
    void writeU32(std::uint32_t v) { writeBytes(&v, 4); }
    void writeI32(std::int32_t v) { writeU32(static_cast<std::uint32_t>(v)); }
    void writeU64(std::uint64_t v) { writeBytes(&v, 8); }
    void writeF64(double v) { writeBytes(&v, 8); }
    // A record of `Bytes` bytes whose fields `put(p)` stores at their places from `p`: written
    // straight into the buffer when it has room (one check for the whole record), else put
    // together aside and written as writeBytes writes. (Fields stored one by one where they go:
    // a record put together in a local array and then copied costs a reload of pieces just
    // stored, which the processor cannot hand on from its store queue.)
    template <std::size_t Bytes, typename Put>
    void writeRecord(Put&& put)
    {
        unsigned char* at = m_cursor;
        if (Bytes <= static_cast<std::size_t>(m_limit - at)) {
            put(at);
            m_cursor = at + Bytes;
            return;
        }
        unsigned char aside[Bytes];
        put(aside);
        writeBytesSlow(aside, Bytes);
    }
    void writeZeros(std::size_t count);
    // A text field of `units` UTF-16 code units: the text (cut so that a terminator fits, never
    // splitting a surrogate pair), a terminator, zero units up to the end of the field.
    void writeText(const wchar_t* text, std::size_t units);
    // A whole text as UTF-16 units without terminator; answers the number of units written.
    std::size_t writeUnits(const wchar_t* text);

    // Reads are served from the buffer, which is filled from the file in large pieces.
    bool readBytes(void* data, std::size_t count)
    {
        if (count <= static_cast<std::size_t>(m_limit - m_cursor)) {
            std::memcpy(data, m_cursor, count);
            m_cursor += count;
            return true;
        }
        return readBytesSlow(data, count);
    }
    // The next `count` bytes where the buffer holds them (the reader moves past them), or null
    // when it holds fewer (or the filer has failed): then readBytes gathers them. A record's
    // fixed part is taken from the buffer in place: copied to the stack first, its fields would
    // be loaded back from stores of other sizes, which the processor cannot forward.
    const unsigned char* readInPlace(std::size_t count)
    {
        if (count > static_cast<std::size_t>(m_limit - m_cursor)) return nullptr;
        const unsigned char* at = m_cursor;
        m_cursor += count;
        return at;
    }
    bool readU8(std::uint8_t& v) { return readScalar(v); }
    bool readU16(std::uint16_t& v) { return readScalar(v); }
    bool readU32(std::uint32_t& v) { return readScalar(v); }
    bool readI32(std::int32_t& v) { return readScalar(v); }
    bool readU64(std::uint64_t& v) { return readScalar(v); }
    bool readF64(double& v) { return readScalar(v); }
    bool skip(std::size_t count);
    // Reads a text field of `units` code units into `out` (room for `units` wide characters);
    // a field without a terminator fails the file.
    bool readText(wchar_t* out, std::size_t units);
    // Reads `count` UTF-16 units (no terminator) as a wide text.
    bool readUnits(std::wstring& out, std::size_t count);
    // Checks that `count` records of at least `minBytes` bytes each can still be in the file.
    bool checkCount(std::uint64_t count, std::uint64_t minBytes, const wchar_t* what);
    // Checks that every value read is a finite number (a coordinate of infinity or NaN is
    // damage, never something the library writes); otherwise the file fails with `what`.
    bool checkFinite(std::initializer_list<double> values, const wchar_t* what);

    // Bytes left to read (reading) or written so far (writing).
    std::uint64_t remaining() const
    {
        const std::uint64_t at = position();
        return m_length > at ? m_length - at : 0;
    }
    std::uint64_t position() const { return m_bufferStart + static_cast<std::uint64_t>(m_cursor - m_buffer.get()); }

    // Hands buffered bytes to the file (writing); call before checking the file's own state.
    void flush();

    // The colour index of the colour record that entities name one after another, worked out
    // once for the rest of this file operation (no record is renamed while a drawing is written).
    bool knownColorIndex(const void* record, std::int32_t& index) const
    {
        if (record != m_colorRecord) return false;
        index = m_colorIndex;
        return true;
    }
    void setKnownColorIndex(const void* record, std::int32_t index)
    {
        m_colorRecord = record;
        m_colorIndex = index;
    }

    bool failed() const { return !m_ok; }
    const std::wstring& error() const { return m_error; }
    // The system's error number of a failed write (ENOSPC, EDQUOT...), 0 for other failures.
    int errorNumber() const { return m_errorNumber; }
    // Records the first failure; later ones are ignored.
    void fail(const wchar_t* reason);
    // Records a failed write of the file (its error number tells a full disk from others).
    void failWrite(int errorNumber);

private:
    CFile* m_file;
    bool m_reading;
    bool m_ok = true;
    bool fill();
    void writeThrough(const void* data, std::size_t count);
    void writeBytesSlow(const void* data, std::size_t count);
    bool readBytesSlow(void* data, std::size_t count);
    // A failed read leaves the target unchanged.
    template <typename T>
    bool readScalar(T& v)
    {
        T scratch;
        if (!readBytes(&scratch, sizeof(T))) return false;
        v = scratch;
        return true;
    }

    const void* m_colorRecord = nullptr;
    std::int32_t m_colorIndex = 0;
    std::uint64_t m_length = 0;
    std::wstring m_error;
    int m_errorNumber = 0;
    // Reading and writing go through one buffer: reads are served from it, writes gathered in it.
    // Reading, the cursor is the next byte to hand out and the limit the end of what the buffer
    // holds; writing, the cursor is where the next field goes and the limit the buffer's end.
    // A failed filer has cursor and limit together, so that every field takes the slow path.
    // (Not cleared when made: only what was written or read is ever handed on.)
    // (From the library's pool: a buffer made for every save and read would otherwise fault in
    // fresh pages each time.)
    struct PooledBuffer {
        std::size_t bytes;
        void operator()(unsigned char* p) const noexcept;
    };
    void makeBuffer(std::size_t bytes);
    std::unique_ptr<unsigned char[], PooledBuffer> m_buffer{nullptr, PooledBuffer{0}};
    std::size_t m_bufferSize = 0;
    unsigned char* m_cursor = nullptr;
    unsigned char* m_limit = nullptr;
    // The position in the file of the buffer's first byte.
    std::uint64_t m_bufferStart = 0;
};
