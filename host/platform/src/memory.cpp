/*
 * Wraps malloc and free with counts of requests and live blocks, and lets a shared countdown make
 * chosen allocations fail.
 */
#include "host/memory.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<std::int64_t> g_allowed{-1};  // -1: no fault set
std::atomic<bool> g_single{false};         // the fault ends with the failure it causes
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_requests{0};
}  // namespace

void* HD_AllocateMemory(std::size_t size) noexcept {
    ++g_requests;
    std::int64_t allowed = g_allowed.load();
    // A failed exchange reloads the countdown, so concurrent requests each use up one step.
    while (allowed >= 0) {
        if (allowed == 0) {
            if (g_single.load()) g_allowed.compare_exchange_strong(allowed, -1);
            return nullptr;
        }
        if (g_allowed.compare_exchange_weak(allowed, allowed - 1)) break;
    }
    // malloc(0) may answer null, which would look like a failure.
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
// With n = 2, two requests succeed and later ones fail until the fault is changed.
void fail_after(std::int64_t n) {
    g_single = false;
    g_allowed = n < 0 ? 0 : n;
}
void fail_only(std::int64_t n) {
    g_single = true;
    g_allowed = n < 0 ? 0 : n;
}
void clear() { g_allowed = -1; }
std::int64_t live_blocks() { return g_live.load(); }
std::int64_t requests() { return g_requests.load(); }
}  // namespace HT_Allocation_Faults
