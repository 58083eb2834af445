#pragma once
// The raster kernels are compiled for several instruction sets and one is picked at run time:
// a test of them runs once with each that this processor has, so that every one is checked.

#include <gtest/gtest.h>
#include <hwy/targets.h>

namespace trv8::test {

template <class F>
void for_each_vector_target(F&& f) {
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(hwy::TargetName(target));
        f();
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace trv8::test
