#include "zorvdb/zorvdbobjectpool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVDB_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVDB_POOL_OFF 1
#endif
#endif

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 256;
constexpr std::size_t kMaxPooled = kGranule * kClasses;
constexpr std::size_t kChunkBytes = std::size_t(2) << 20;
constexpr std::size_t kSlabBytes = std::size_t(64) << 10;
// Large blocks (the arrays of long polylines): powers of two from 64 KiB, taken from huge-page
// chunks and kept for the next array of their size; blocks of a chunk or more are kept up to
// this many bytes and given back to the system beyond it.
constexpr std::size_t kLargeMin = ZorvDbObjectPool::kLargeBlockBytes;
constexpr std::size_t kLargeClasses = 48;
constexpr std::size_t kLargeKeptBytes = std::size_t(256) << 20;

std::atomic<std::size_t> g_reserved{0};

#ifndef ZORVDB_POOL_OFF
struct FreeBlock {
    FreeBlock* next;
    // The block after next when this one was freed: only a hint of what to ask the memory for
    // early (it may have been handed out since; a prefetch of it is harmless), never followed.
    FreeBlock* after;
};
static_assert(sizeof(FreeBlock) <= kGranule);

// Chunks are shared by all threads and carved into slabs of one size class each.
struct Shared {
    std::mutex mutex;
    char* chunk = nullptr;
    char* chunkEnd = nullptr;
};

Shared& TheShared()
{
    // Never destroyed: objects may still be freed while the program ends.
    static Shared* shared = new Shared;
    return *shared;
}

// Per thread, per size class: freed blocks and the rest of the current slab. Plain pointers
// only, so that nothing of it is destroyed before the last object is freed.
struct Local {
    FreeBlock* free[kClasses];
    char* next[kClasses];
    char* end[kClasses];
};
thread_local Local t_local{};

// `bytes` (a multiple of the chunk size) from the system, on a 2 MiB boundary so that every
// 2 MiB of it can be one huge page (a page fault costs as much as clearing a huge page).
char* NewChunk(std::size_t bytes = kChunkBytes)
{
    // The size and one chunk more, trimmed to the boundary.
    void* raw = ::mmap(nullptr, bytes + kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kChunkBytes - 1) & ~(kChunkBytes - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + bytes;
    const std::uintptr_t rawEnd = start + bytes + kChunkBytes;
    if (rawEnd > tail) ::munmap(reinterpret_cast<void*>(tail), rawEnd - tail);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    g_reserved.fetch_add(bytes, std::memory_order_relaxed);
    return reinterpret_cast<char*>(aligned);
}

// Large blocks, shared by all threads: one list of free blocks per power of two.
struct LargeBlocks {
    std::mutex mutex;
    FreeBlock* free[kLargeClasses] = {};
    std::size_t kept = 0;
};

LargeBlocks& TheLargeBlocks()
{
    static LargeBlocks* large = new LargeBlocks; // never destroyed, as the shared chunks
    return *large;
}

// The power of two that holds `bytes` (at least kLargeMin), and its list.
std::size_t LargeClass(std::size_t bytes, std::size_t& size)
{
    size = kLargeMin;
    std::size_t c = 0;
    while (size < bytes) {
        size <<= 1;
        ++c;
    }
    return c;
}

void* AllocateLarge(std::size_t bytes)
{
    std::size_t size = 0;
    const std::size_t c = LargeClass(bytes, size);
    if (c >= kLargeClasses) throw std::bad_alloc();
    LargeBlocks& large = TheLargeBlocks();
    std::lock_guard<std::mutex> lock(large.mutex);
    if (FreeBlock* block = large.free[c]) {
        large.free[c] = block->next;
        if (size >= kChunkBytes) large.kept -= size;
        return block;
    }
    if (size >= kChunkBytes) return NewChunk(size);
    // A chunk cut into blocks of this size: the first is handed out, the others wait.
    char* chunk = NewChunk();
    for (std::size_t at = kChunkBytes - size; at > 0; at -= size) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + at);
        block->next = large.free[c];
        large.free[c] = block;
    }
    return chunk;
}

void ReleaseLarge(void* p, std::size_t bytes)
{
    std::size_t size = 0;
    const std::size_t c = LargeClass(bytes, size);
    LargeBlocks& large = TheLargeBlocks();
    std::lock_guard<std::mutex> lock(large.mutex);
    if (size >= kChunkBytes) {
        if (large.kept + size > kLargeKeptBytes) {
            ::munmap(p, size);
            g_reserved.fetch_sub(size, std::memory_order_relaxed);
            return;
        }
        large.kept += size;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = large.free[c];
    large.free[c] = block;
}

void Refill(Local& local, std::size_t c)
{
    Shared& shared = TheShared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.chunkEnd - shared.chunk < static_cast<std::ptrdiff_t>(kSlabBytes)) {
        shared.chunk = NewChunk();
        shared.chunkEnd = shared.chunk + kChunkBytes;
    }
    local.next[c] = shared.chunk;
    local.end[c] = shared.chunk + kSlabBytes;
    shared.chunk += kSlabBytes;
}
#endif

} // namespace

#ifndef ZORVDB_POOL_OFF
namespace {
// Asks for the first cache lines of a block that is about to be written.
inline void PrefetchBlock(const void* block, std::size_t size)
{
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kMaxLines = 4;
    const auto* bytes = static_cast<const char*>(block);
    for (std::size_t at = 0; at < size && at < kLine * kMaxLines; at += kLine) __builtin_prefetch(bytes + at, 1, 3);
}

// What the common case of Allocate leaves: a size class whose slab is used up, a large block,
// a size the pool does not keep.
[[gnu::noinline]] void* AllocateRest(std::size_t bytes)
{
    if (bytes <= kMaxPooled) {
        const std::size_t c = (bytes - 1) / kGranule;
        const std::size_t size = (c + 1) * kGranule;
        Local& local = t_local;
        if (!local.next[c] || local.end[c] - local.next[c] < static_cast<std::ptrdiff_t>(size)) Refill(local, c);
        void* p = local.next[c];
        local.next[c] += size;
        return p;
    }
    if (bytes >= kLargeMin) return AllocateLarge(bytes);
    return ::operator new(bytes);
}
} // namespace
#endif

void* ZorvDbObjectPool::Allocate(std::size_t bytes)
{
#ifndef ZORVDB_POOL_OFF
    if (bytes == 0) bytes = 1;
    // The common case, kept short: a freed block of the size, or the next one of the slab.
    if (bytes <= kMaxPooled) {
        const std::size_t c = (bytes - 1) / kGranule;
        Local& local = t_local;
        const std::size_t size = (c + 1) * kGranule;
        if (FreeBlock* block = local.free[c]) {
            // The freed blocks of a drawing closed have long left the cache: the one after the
            // next is asked for now, while this object and the next are made, so that neither
            // the allocations nor the construction of their objects wait on memory (one block
            // ahead was too short a time for the memory to answer).
            local.free[c] = block->next;
            if (FreeBlock* ahead = block->after) PrefetchBlock(ahead, size);
            return block;
        }
        char* p = local.next[c];
        if (p && local.end[c] - p >= static_cast<std::ptrdiff_t>(size)) {
            local.next[c] = p + size;
            return p;
        }
    }
    return AllocateRest(bytes);
#else
    return ::operator new(bytes);
#endif
}

void ZorvDbObjectPool::Release(void* p, [[maybe_unused]] std::size_t bytes) noexcept
{
    if (!p) return;
#ifndef ZORVDB_POOL_OFF
    if (bytes == 0) bytes = 1;
    if (bytes <= kMaxPooled) {
        const std::size_t c = (bytes - 1) / kGranule;
        auto* block = static_cast<FreeBlock*>(p);
        Local& local = t_local;
        FreeBlock* next = local.free[c];
        block->next = next;
        // (The block freed before is usually still in the cache: blocks are freed in runs.)
        block->after = next ? next->next : nullptr;
        local.free[c] = block;
        return;
    }
    if (bytes >= kLargeMin) {
        ReleaseLarge(p, bytes);
        return;
    }
#endif
    ::operator delete(p);
}

std::size_t ZorvDbObjectPool::BytesReserved() { return g_reserved.load(std::memory_order_relaxed); }
