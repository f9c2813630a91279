#pragma once
// CStepMappedFile: a file mapped read-only into memory for the life of the object.
#include <cstddef>
#include <string>

class CStepMappedFile {
public:
    CStepMappedFile() = default;
    CStepMappedFile(const CStepMappedFile&) = delete;
    CStepMappedFile& operator=(const CStepMappedFile&) = delete;
    ~CStepMappedFile();

    // Maps the whole file; false (with `error` set) when it cannot be opened or mapped.
    // An empty file maps to an empty range.
    bool Open(const std::string& path, std::string* error = nullptr);
    void Close();
    // Lets go of the file's pages held in memory; they are read again from the file system's
    // cache when next touched (the mapping and its addresses stay).
    void DropResident();

    const char* Begin() const { return m_data; }
    const char* End() const { return m_data + m_size; }
    std::size_t Size() const { return m_size; }

private:
    const char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};
