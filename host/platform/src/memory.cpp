#include "host/memory.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<std::int64_t> g_allowed{-1};  // -1: no fault set
std::atomic<std::int64_t> g_live{0};
}  // namespace

void* HD_AllocateMemory(std::size_t size) noexcept {
    std::int64_t allowed = g_allowed.load();
    while (allowed >= 0) {
        if (allowed == 0) return nullptr;
        if (g_allowed.compare_exchange_weak(allowed, allowed - 1)) break;
    }
    void* block = std::malloc(size ? size : 1);
    if (block) ++g_live;
    return block;
}

void HD_ReleaseMemory(void* block) noexcept {
    if (!block) return;
    --g_live;
    std::free(block);
}

namespace HT_Allocation_Faults {
void fail_after(std::int64_t n) { g_allowed = n < 0 ? 0 : n; }
void clear() { g_allowed = -1; }
std::int64_t live_blocks() { return g_live.load(); }
}  // namespace HT_Allocation_Faults
