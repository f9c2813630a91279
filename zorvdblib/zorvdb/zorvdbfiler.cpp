/*
 * Moves a drawing's bytes between a CFile and one pooled buffer. The header's inline calls serve
 * whatever fits between m_cursor and m_limit; the rest lands in the slow functions here, which
 * flush or refill the buffer and go on. A failure closes that gap, so later fields reach the slow
 * path and stop there. A writer must call flush() at the end, because destroying the filer only
 * releases the buffer.
 */
#include "zorvdb/zorvdbfiler.h"

#include "mfc/afxfile.h"
#include "mfc/utf16io.h"
#include "zorvdb/zorvdbobjectpool.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

// Scalars are copied as they lie in memory, so the machine's byte order is the file's.
static_assert(std::endian::native == std::endian::little, "the drawing file is little-endian");

namespace {
constexpr std::size_t kReadBufferBytes = 256 * 1024;
constexpr std::size_t kWriteBufferBytes = 4 * 1024 * 1024;
} // namespace

CZorvDbFiler::CZorvDbFiler(CFile* file, bool reading) : m_file(file), m_reading(reading)
{
    // Made before the file is checked, so that a writer without a file still has a valid cursor
    // for fail() to close the limit on.
    if (!m_reading) {
        makeBuffer(kWriteBufferBytes);
        m_cursor = m_buffer.get();
        m_limit = m_cursor + m_bufferSize;
    }
    if (!m_file) {
        fail(L"no file");
        return;
    }
    if (m_reading) {
        m_length = m_file->GetLength();
        m_bufferStart = m_file->GetPosition();
        const std::uint64_t left = m_length > m_bufferStart ? m_length - m_bufferStart : 0;
        makeBuffer(static_cast<std::size_t>(left < kReadBufferBytes ? left : kReadBufferBytes));
        // Nothing read yet: the buffer is empty until the first field asks for it.
        m_cursor = m_buffer.get();
        m_limit = m_cursor;
    }
}

// The deleter carries the size because the pool wants it back together with the pointer.
void CZorvDbFiler::PooledBuffer::operator()(unsigned char* p) const noexcept { ZorvDbObjectPool::Release(p, bytes); }

void CZorvDbFiler::makeBuffer(std::size_t bytes)
{
    m_bufferSize = bytes;
    m_buffer = std::unique_ptr<unsigned char[], PooledBuffer>(
        static_cast<unsigned char*>(ZorvDbObjectPool::Allocate(bytes)), PooledBuffer{bytes});
}

void CZorvDbFiler::fail(const wchar_t* reason)
{
    if (!m_ok) return;
    m_ok = false;
    m_error = reason && *reason ? reason : L"file error";
    // Every later field takes the slow path, which sees the failure.
    m_limit = m_cursor;
}

void CZorvDbFiler::failWrite(int errorNumber)
{
    // Checked before the number is stored, so that m_errorNumber never belongs to a later failure
    // than m_error.
    if (failed()) return;
    m_errorNumber = errorNumber;
    if (errorNumber == ENOSPC) fail(L"the disk is full");
#ifdef EDQUOT
    else if (errorNumber == EDQUOT) fail(L"the disk quota is exceeded");
#endif
    else fail(L"the file could not be written");
}

void CZorvDbFiler::writeThrough(const void* data, std::size_t count)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (count > 0 && !failed()) {
        // CFile counts in UINT: a larger size_t would be cut by the cast, so at most 1 GiB goes in
        // one call.
        const UINT chunk = static_cast<UINT>(count > 0x40000000u ? 0x40000000u : count);
        m_file->Write(p, chunk);
        if (m_file->HasError()) {
            failWrite(m_file->ErrorNumber());
            return;
        }
        p += chunk;
        count -= chunk;
    }
}

void CZorvDbFiler::flush()
{
    const std::size_t held = static_cast<std::size_t>(m_cursor - m_buffer.get());
    if (m_reading || held == 0) return;
    writeThrough(m_buffer.get(), held);
    // Start and cursor change together, so position() stays the same: 0 + 100 held bytes becomes
    // 100 + 0.
    m_bufferStart += held;
    m_cursor = m_buffer.get();
    // After a failure the limit must follow the cursor back; left where it was, it would reopen
    // room for the fast path.
    m_limit = failed() ? m_cursor : m_cursor + m_bufferSize;
}

void CZorvDbFiler::writeBytesSlow(const void* data, std::size_t count)
{
    if (failed() || count == 0) return;
    flush();
    if (failed()) return;
    // A piece as large as the buffer gains nothing from a copy and goes straight out.
    // m_bufferStart is moved by hand, since the cursor does not count these bytes. Anything
    // smaller fits, as the buffer was just emptied.
    if (count >= m_bufferSize) {
        writeThrough(data, count);
        m_bufferStart += count;
        return;
    }
    std::memcpy(m_cursor, data, count);
    m_cursor += count;
}

void CZorvDbFiler::writeZeros(std::size_t count)
{
    static const unsigned char zeros[512] = {};
    while (count > 0 && !failed()) {
        // For example, 1200 zeros go out as 512, 512 and 176.
        const std::size_t chunk = count < sizeof(zeros) ? count : sizeof(zeros);
        writeBytes(zeros, chunk);
        count -= chunk;
    }
}

void CZorvDbFiler::writeText(const wchar_t* text, std::size_t units)
{
    if (units == 0) return;
    BYTE buffer[1024];
    std::vector<BYTE> big;
    BYTE* out = buffer;
    if (utf16::FieldBytes(units) > sizeof(buffer)) {
        big.resize(utf16::FieldBytes(units));
        out = big.data();
    }
    utf16::EncodeFixed(text ? std::wstring_view(text) : std::wstring_view(), units, out);
    writeBytes(out, utf16::FieldBytes(units));
}

std::size_t CZorvDbFiler::writeUnits(const wchar_t* text)
{
    const std::vector<BYTE> bytes = utf16::EncodeLE(text ? std::wstring_view(text) : std::wstring_view());
    writeBytes(bytes.data(), bytes.size());
    // Counts UTF-16 units, not characters: one beyond U+FFFF counts twice. This is the count
    // readUnits needs to read the text back.
    return bytes.size() / 2;
}

bool CZorvDbFiler::fill()
{
    // Taken before the cursor is reset, as position() depends on it. The file is not sought, so
    // its own position must still be at the end of the previous piece.
    m_bufferStart = position();
    m_cursor = m_buffer.get();
    m_limit = m_cursor;
    const std::uint64_t left = m_length > m_bufferStart ? m_length - m_bufferStart : 0;
    const std::size_t want = static_cast<std::size_t>(left < m_bufferSize ? left : m_bufferSize);
    if (want == 0) return false;
    const UINT got = m_file->Read(m_buffer.get(), static_cast<UINT>(want));
    m_limit = m_cursor + got;
    // A short read counts as failure even if some bytes came, because the length promised them.
    return got == want;
}

bool CZorvDbFiler::readBytesSlow(void* data, std::size_t count)
{
    if (failed()) return false;
    if (count == 0) return true;
    // The whole request is measured first, so a count beyond the file's end fails before anything
    // is copied.
    if (count > remaining()) {
        fail(L"the file ends before its last record");
        return false;
    }
    auto* out = static_cast<unsigned char*>(data);
    while (count > 0) {
        if (m_cursor == m_limit && !fill()) {
            fail(L"the file ends before its last record");
            return false;
        }
        // A field may straddle two fills: with 100 bytes held and 300 asked for, 100 are copied,
        // the buffer is refilled and 200 follow.
        const std::size_t n = std::min(count, static_cast<std::size_t>(m_limit - m_cursor));
        std::memcpy(out, m_cursor, n);
        m_cursor += n;
        out += n;
        count -= n;
    }
    return true;
}

bool CZorvDbFiler::skip(std::size_t count)
{
    // Skipped bytes are read and dropped rather than sought over, which keeps buffer and file in
    // step and makes a skip past the end fail.
    unsigned char scratch[256];
    while (count > 0) {
        const std::size_t chunk = count < sizeof(scratch) ? count : sizeof(scratch);
        if (!readBytes(scratch, chunk)) return false;
        count -= chunk;
    }
    return true;
}

bool CZorvDbFiler::readText(wchar_t* out, std::size_t units)
{
    if (units == 0) return true;
    BYTE buffer[1024];
    std::vector<BYTE> big;
    BYTE* in = buffer;
    if (utf16::FieldBytes(units) > sizeof(buffer)) {
        big.resize(utf16::FieldBytes(units));
        in = big.data();
    }
    if (!readBytes(in, utf16::FieldBytes(units))) return false;
    bool terminated = false;
    // Looked for in the raw units, before decoding, which would hide whether the field had an end.
    for (std::size_t i = 0; i < units && !terminated; ++i) terminated = in[2 * i] == 0 && in[2 * i + 1] == 0;
    if (!terminated) {
        fail(L"a text field holds no terminator");
        return false;
    }
    const std::wstring w = utf16::DecodeFixed(in, units);
    // Leaves room for the terminator inside `out`; what lies behind it there is not cleared.
    const std::size_t n = w.size() < units ? w.size() : units - 1;
    std::memcpy(out, w.data(), n * sizeof(wchar_t));
    out[n] = 0;
    return true;
}

bool CZorvDbFiler::readUnits(std::wstring& out, std::size_t count)
{
    // Comes before the allocation, so a damaged count cannot claim more memory than the file has
    // bytes left.
    if (count * 2 > remaining()) {
        fail(L"the file ends before its last record");
        return false;
    }
    std::vector<BYTE> bytes(count * 2);
    if (!readBytes(bytes.data(), bytes.size())) return false;
    out = utf16::DecodeLE(bytes.data(), bytes.size());
    return true;
}

bool CZorvDbFiler::checkFinite(std::initializer_list<double> values, const wchar_t* what)
{
    if (failed()) return false;
    for (double v : values)
        if (!std::isfinite(v)) {
            fail(what && *what ? what : L"a record holds a value that is not a finite number");
            return false;
        }
    return true;
}

bool CZorvDbFiler::checkCount(std::uint64_t count, std::uint64_t minBytes, const wchar_t* what)
{
    if (failed()) return false;
    if (minBytes == 0) minBytes = 1;
    // Divides because count * minBytes could overflow. With 100 bytes left and 24 per record the
    // quotient is 4, so a count of 5 fails. The minimum of 1 above keeps the divisor from being
    // zero.
    if (count > remaining() / minBytes) {
        fail(what && *what ? what : L"a count is larger than the data that follows");
        return false;
    }
    return true;
}
