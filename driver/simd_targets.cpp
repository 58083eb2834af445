// Which of the instruction sets the raster kernels are compiled for this processor runs: what
// Highway's dispatch asks of its runtime library. That library (1.0.3) also measures the
// timer's resolution whenever it is loaded, about 4 ms of every job's start, so the answers
// are given here instead, from the features each target is compiled with (the compiler's
// processor check includes the system's saving of the wider registers).
#include <hwy/targets.h>

#include <atomic>
#include <cstdint>

#if HWY_ARCH_X86 && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#endif

namespace hwy {
namespace {

#if HWY_ARCH_X86 && (defined(__GNUC__) || defined(__clang__))
// Not among the names every compiler's processor check knows; AVX's check covers the registers.
bool has_f16c() {
    unsigned a, b, c, d;
    return __get_cpuid(1, &a, &b, &c, &d) && (c >> 29 & 1);
}
#endif

std::int64_t detected_targets() {
    std::int64_t targets = HWY_SCALAR | HWY_EMU128;
#if HWY_ARCH_X86 && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    const bool ssse3 = __builtin_cpu_supports("sse2") && __builtin_cpu_supports("ssse3");
    const bool sse4 = ssse3 && __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2") &&
                      __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("aes");
    const bool avx2 = sse4 && __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") &&
                      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                      __builtin_cpu_supports("fma") && has_f16c();
    const bool avx3 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
    if (ssse3) targets |= HWY_SSSE3;
    if (sse4) targets |= HWY_SSE4;
    if (avx2) targets |= HWY_AVX2;
    if (avx3) targets |= HWY_AVX3;
#endif
    return targets;
}

std::atomic<std::int64_t> targets_for_test{0};

}  // namespace

std::int64_t SupportedTargets() {
    if (const std::int64_t mock = targets_for_test.load()) return mock;
    static const std::int64_t targets = detected_targets();
    return targets;
}

void SetSupportedTargetsForTest(std::int64_t targets) {
    targets_for_test.store(targets);
    GetChosenTarget().DeInit();  // the next dispatch chooses again
}

ChosenTarget& GetChosenTarget() {
    static ChosenTarget chosen;
    return chosen;
}

}  // namespace hwy
