#pragma once
// Host memory. Every host object and image buffer comes from here, so that exhaustion can be
// simulated and leaks counted.

#include <cstddef>
#include <cstdint>

void* HD_AllocateMemory(std::size_t size) noexcept;  // null when the host is out of memory
void HD_ReleaseMemory(void* block) noexcept;

namespace HT_Allocation_Faults {
// The next `n` allocations succeed, every later one fails, until clear().
void fail_after(std::int64_t n);
// The next `n` allocations succeed, the one after them fails, and the later ones succeed again:
// shows what a single failure leaves behind, which a caller that fails on every later
// allocation as well would hide.
void fail_only(std::int64_t n);
void clear();
// Blocks allocated and not yet released (for leak checks).
std::int64_t live_blocks();
// Allocations asked for so far, failed ones included: a clean run tells a sweep where to stop.
std::int64_t requests();
}  // namespace HT_Allocation_Faults
