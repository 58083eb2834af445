/*
 * Checks the ownership rules of the host's basic objects: allocation that fails with null,
 * reference counts that delete at zero, and attributes shared until written. Allocation faults are
 * process-wide state, so the tests that set them run in a fixture that clears them afterwards.
 */
#include <gtest/gtest.h>

#include "host/memory.h"
#include "host/object.h"
#include "host/rendition.h"

namespace {

struct Tracked : HT_Counted {
    explicit Tracked(bool* gone) : gone(gone) {}
    // Writes through the caller's flag, which must therefore outlive the object.
    ~Tracked() override { *gone = true; }
    bool* gone;
};

class Allocator : public ::testing::Test {
protected:
    void TearDown() override { HT_Allocation_Faults::clear(); }
};

TEST_F(Allocator, ExhaustedHostAnswersNullAndConstructsNothing) {
    bool gone = false;
    std::int64_t before = HT_Allocation_Faults::live_blocks();
    HT_Allocation_Faults::fail_after(0);
    Tracked* t = new Tracked(&gone);
    // A plain new yields null here instead of throwing, and the constructor is then skipped, so
    // callers have to test the pointer.
    EXPECT_EQ(nullptr, t);
    EXPECT_FALSE(HT_Make<Tracked>(&gone));
    EXPECT_EQ(before, HT_Allocation_Faults::live_blocks());
}

TEST_F(Allocator, FailsAfterTheGivenNumberOfAllocations) {
    HT_Allocation_Faults::fail_after(2);
    void* a = HD_AllocateMemory(8);
    void* b = HD_AllocateMemory(8);
    void* c = HD_AllocateMemory(8);
    EXPECT_NE(nullptr, a);
    EXPECT_NE(nullptr, b);
    // Two allocations are allowed, so a and b succeed and the third request is the first to fail.
    EXPECT_EQ(nullptr, c);
    HD_ReleaseMemory(a);
    HD_ReleaseMemory(b);
}

TEST(SmartPointer, LastReferenceDeletes) {
    bool gone = false;
    {
        HT_Smart_Pointer<Tracked> a = HT_Make<Tracked>(&gone);
        HT_Smart_Pointer<Tracked> b = a;
        EXPECT_EQ(2, a->reference_count());
        a.reset();
        EXPECT_FALSE(gone);
        // Moving hands over the one remaining reference: b becomes empty and the count stays 1
        // instead of rising to 2.
        HT_Smart_Pointer<Tracked> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(1, c->reference_count());
    }
    EXPECT_TRUE(gone);
}

TEST(Rendition, CopiesShareAttributesUntilOneChanges) {
    HT_Rendition a;
    a.modify().line_weight = 5;
    HT_Rendition b = a;
    EXPECT_TRUE(a.shares_attributes_with(b));
    b.set_color(HT_RGB32::rgb(255, 0, 0), false);
    EXPECT_FALSE(a.shares_attributes_with(b));
    EXPECT_EQ(HT_RGB32::rgb(0, 0, 0), a.color());
    EXPECT_EQ(HT_RGB32::rgb(255, 0, 0), b.color());
    EXPECT_EQ(5, b.line_weight());
}

TEST(ContourSet, PointInsideByEvenOdd) {
    HT_Contour_Set_Data clip({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{25, 25}, {75, 25}, {75, 75}, {25, 75}}});
    EXPECT_TRUE(clip.point_inside(10, 10));
    // A ray to the right from (50, 50) crosses the inner edge at x = 75 and the outer at x = 100;
    // two crossings are even, hence outside. From (10, 10) it crosses one edge.
    EXPECT_FALSE(clip.point_inside(50, 50));  // in the hole
    EXPECT_FALSE(clip.point_inside(150, 50));
}

}  // namespace
