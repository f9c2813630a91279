#pragma once
// ZorvDbObjectPool: the memory of database objects (entities, records, tables). A drawing holds
// objects by the hundred thousand, made and destroyed together when it is read and closed, so
// they come from large blocks of the library's own, carved by size (16-byte steps) and handed
// out and taken back per thread without a lock; a freed object's memory serves the next object
// of its size. Blocks are 2 MiB and asked to be backed by huge pages, so a drawing read costs
// few page faults. Memory once taken is kept for later objects, not given back to the system.
// Blocks from 64 KiB up (the arrays of long polylines) are powers of two, from the same huge
// pages, shared by all threads under a lock and kept for the next block of their size (those of
// 2 MiB and more up to 256 MiB in all; beyond that they go back to the system). Other blocks
// larger than 4 KiB, and everything in a build with AddressSanitizer (so that it still sees
// every use after free), use the global allocator.
//
// ZorvDbPoolAllocator hands the same memory to containers that grow with the drawing (the
// blocks of identifier sets), so that a drawing read after
// another one closed reuses its memory instead of faulting in fresh pages and searching the
// global heap.
#include "zorvdb/zorvexport.h"

#include <cstddef>
#include <new>

class ZORVDB_EXPORT ZorvDbObjectPool {
public:
    // The smallest of the large blocks.
    static constexpr std::size_t kLargeBlockBytes = std::size_t(64) << 10;

    static void* Allocate(std::size_t bytes);
    // `bytes` must be the size given to Allocate.
    static void Release(void* p, std::size_t bytes) noexcept;
    // Bytes of the blocks taken from the system so far (all threads).
    static std::size_t BytesReserved();
};

template <typename T>
struct ZorvDbPoolAllocator {
    using value_type = T;
    ZorvDbPoolAllocator() = default;
    template <typename U>
    ZorvDbPoolAllocator(const ZorvDbPoolAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(ZorvDbObjectPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ZorvDbObjectPool::Release(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const ZorvDbPoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

// For arrays that may grow long and may be made on one thread and freed on another (a
// polyline's vertex arrays, also built on worker threads): their large blocks come from the
// pool's large blocks, which all threads share; smaller ones from the global allocator.
template <typename T>
struct ZorvDbLargeArrayAllocator {
    using value_type = T;
    ZorvDbLargeArrayAllocator() = default;
    template <typename U>
    ZorvDbLargeArrayAllocator(const ZorvDbLargeArrayAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes >= ZorvDbObjectPool::kLargeBlockBytes ? ZorvDbObjectPool::Allocate(bytes)
                                                                            : ::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= ZorvDbObjectPool::kLargeBlockBytes) ZorvDbObjectPool::Release(p, bytes);
        else ::operator delete(p);
    }
    template <typename U>
    bool operator==(const ZorvDbLargeArrayAllocator<U>&) const noexcept
    {
        return true;
    }
};
