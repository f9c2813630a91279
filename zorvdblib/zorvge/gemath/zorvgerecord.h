#pragma once
// Raw little-endian fields of the geometry records, written and read through a CFile.
//
// A field is read into a scratch value first and stored only when all of its bytes arrived,
// so a record read from a short file leaves the fields it did not reach unchanged; the file
// remembers the short read (CFile::HadShortRead) for the owner to check once at the end.
#include "mfc/afxfile.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace ZorvGeRecord {

template <typename T>
inline T toLittleEndian(T value)
{
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
            unsigned char t = bytes[i];
            bytes[i] = bytes[sizeof(T) - 1 - i];
            bytes[sizeof(T) - 1 - i] = t;
        }
        std::memcpy(&value, bytes, sizeof(T));
    }
    return value;
}

template <typename T>
inline void write(CFile* file, T value)
{
    if (file == nullptr)
        return;
    T le = toLittleEndian(value);
    file->Write(&le, static_cast<UINT>(sizeof(T)));
}

// Returns true when the whole field was read; otherwise `value` keeps what it held.
template <typename T>
inline bool read(CFile* file, T& value)
{
    if (file == nullptr)
        return false;
    T scratch{};
    if (file->Read(&scratch, static_cast<UINT>(sizeof(T))) != sizeof(T))
        return false;
    value = toLittleEndian(scratch);
    return true;
}

} // namespace ZorvGeRecord
