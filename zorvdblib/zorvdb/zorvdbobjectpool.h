#pragma once
// ZorvDbObjectPool: the memory of database objects (entities, records, tables). A drawing holds
// objects by the hundred thousand, made and destroyed together when it is read and closed, so
// they come from large blocks of the library's own, carved by size (16-byte steps) and handed
// out and taken back per thread without a lock; a freed object's memory serves the next object
// of its size. Blocks are 2 MiB and asked to be backed by huge pages, so a drawing read costs
// few page faults. Memory once taken is kept for later objects, not given back to the system.
// Objects larger than 1 KiB, and every object in a build with AddressSanitizer (so that it
// still sees every use after free), use the global allocator.
#include "zorvdb/zorvexport.h"

#include <cstddef>

class ZORVDB_EXPORT ZorvDbObjectPool {
public:
    static void* Allocate(std::size_t bytes);
    // `bytes` must be the size given to Allocate.
    static void Release(void* p, std::size_t bytes) noexcept;
    // Bytes of the blocks taken from the system so far (all threads).
    static std::size_t BytesReserved();
};
