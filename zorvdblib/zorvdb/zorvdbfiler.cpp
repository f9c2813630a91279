#include "zorvdb/zorvdbfiler.h"

#include "mfc/afxfile.h"
#include "mfc/utf16io.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the drawing file is little-endian");

namespace {
constexpr std::size_t kReadBufferBytes = 256 * 1024;
constexpr std::size_t kWriteBufferBytes = 64 * 1024;
} // namespace

CZorvDbFiler::CZorvDbFiler(CFile* file, bool reading) : m_file(file), m_reading(reading)
{
    if (!m_reading) m_buffer.resize(kWriteBufferBytes);
    if (!m_file) {
        fail(L"no file");
        return;
    }
    if (m_reading) {
        m_length = m_file->GetLength();
        m_position = m_file->GetPosition();
        const std::uint64_t left = m_length > m_position ? m_length - m_position : 0;
        m_buffer.resize(static_cast<std::size_t>(left < kReadBufferBytes ? left : kReadBufferBytes));
    }
}

void CZorvDbFiler::fail(const wchar_t* reason)
{
    if (!m_ok) return;
    m_ok = false;
    m_error = reason && *reason ? reason : L"file error";
}

void CZorvDbFiler::failWrite(int errorNumber)
{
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
    if (m_reading || m_end == 0) return;
    writeThrough(m_buffer.data(), m_end);
    m_end = 0;
}

void CZorvDbFiler::writeBytesSlow(const void* data, std::size_t count)
{
    if (failed() || count == 0) return;
    m_position += count;
    if (m_end + count > m_buffer.size()) {
        flush();
        if (count >= m_buffer.size()) {
            writeThrough(data, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_end, data, count);
    m_end += count;
}


void CZorvDbFiler::writeZeros(std::size_t count)
{
    static const unsigned char zeros[512] = {};
    while (count > 0 && !failed()) {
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
    return bytes.size() / 2;
}

bool CZorvDbFiler::fill()
{
    m_begin = 0;
    m_end = 0;
    const std::uint64_t left = m_length > m_position ? m_length - m_position : 0;
    const std::size_t want = static_cast<std::size_t>(left < m_buffer.size() ? left : m_buffer.size());
    if (want == 0) return false;
    const UINT got = m_file->Read(m_buffer.data(), static_cast<UINT>(want));
    m_end = got;
    return got == want;
}

bool CZorvDbFiler::readBytesSlow(void* data, std::size_t count)
{
    if (failed()) return false;
    if (count == 0) return true;
    if (count > remaining()) {
        fail(L"the file ends before its last record");
        return false;
    }
    auto* out = static_cast<unsigned char*>(data);
    while (count > 0) {
        if (m_begin == m_end && !fill()) {
            fail(L"the file ends before its last record");
            return false;
        }
        const std::size_t n = std::min(count, m_end - m_begin);
        std::memcpy(out, m_buffer.data() + m_begin, n);
        m_begin += n;
        m_position += n;
        out += n;
        count -= n;
    }
    return true;
}


bool CZorvDbFiler::skip(std::size_t count)
{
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
    for (std::size_t i = 0; i < units && !terminated; ++i) terminated = in[2 * i] == 0 && in[2 * i + 1] == 0;
    if (!terminated) {
        fail(L"a text field holds no terminator");
        return false;
    }
    const std::wstring w = utf16::DecodeFixed(in, units);
    const std::size_t n = w.size() < units ? w.size() : units - 1;
    std::memcpy(out, w.data(), n * sizeof(wchar_t));
    out[n] = 0;
    return true;
}

bool CZorvDbFiler::readUnits(std::wstring& out, std::size_t count)
{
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
    if (count > remaining() / minBytes) {
        fail(what && *what ? what : L"a count is larger than the data that follows");
        return false;
    }
    return true;
}
